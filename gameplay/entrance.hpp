#pragma once
// How a song opens and closes on the gameplay screen. The entrance layer prepares each stage
// (the player's options string, the measure counter's stream segments) and either plays the
// build into the song (darkness lifting, a flicker on each snare, the song's card, a flash on
// the drop that brings the HUD back) or, for a restart, plays nothing and counts the restart.
// The exit layer is the stage's bow, cleared or failed.
//
// The stage show supplies the build's clock, the song's card and the bow through the functions
// in fn::Intro; the stock definitions keep the build's own clock, show no card and fade to
// black.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

namespace Intro {
// The drop: 4 beats at 130.9 beats a minute.
inline constexpr double kBeat = 60.0 / 130.9;
inline constexpr double kDrop = 4 * kBeat;
// The build's clock runs this long (the screen configuration's MinSecondsToMusic).
inline constexpr double kMusic = 3.4;
// The 16 snares' times: 4 eighths from 0, 4 sixteenths from beat 2, 8 thirty-seconds from 3.
std::array<double, 16> Snares();
// 0.35 for the first snare (i = 1) rising to 1 for the last.
double SnareStrength(int i);
// The flicker's opacity t seconds into the build: each snare heard flashes and dies away with a
// time constant of 0.05 s; 0 without a time or from the drop on.
double SnareFlicker(std::optional<double> t);
}  // namespace Intro

namespace fn::Intro {
// Starts the build's clock now.
inline constexpr Overridable<void()> Begin{"QLV.Intro.Begin"};
// Seconds since Begin while at most kMusic; nothing after that or before any Begin.
inline constexpr Overridable<std::optional<double>()> Time{"QLV.Intro.Time"};
// The song's card, with the commands Appear, Settle and Burst; nothing without one.
inline constexpr Overridable<std::unique_ptr<scene::Frame>()> TitleCard{"QLV.Intro.TitleCard"};
// The bow as the screen's leaving transition starts.
inline constexpr Overridable<std::unique_ptr<scene::Frame>(bool failed)> Bow{"QLV.Intro.Bow"};
}  // namespace fn::Intro

// The stage's preparation for the player's song: the options string and, with a measure
// counter, the stream segments of the chart (entry counter + 1 of the trail in course mode).
void PrepareStage(System& sys, int song_in_course);

// Whether a screen of that name plays the build (the others open without it).
bool IsPlayingScreen(const std::string& screen);

// The count of restarts of the same song in a row, and that song.
struct RestartCount {
  int count = 0;
  std::string song;
};
// Counts a restart of `song`: up by one for the same song, else from 1.
void CountRestart(RestartCount& restarts, const std::string& song);

// Hides every child of the underlay but the stage, the overlay and the note fields; the
// function given back shows each of them again as it was.
std::function<void()> HideHud(System& sys);
// The trees HideHud reaches, as the gameplay layers build them.
void KeepUnderlay(System& sys, scene::Frame* underlay);
void KeepOverlay(System& sys, scene::Frame* overlay);

std::unique_ptr<scene::Frame> GameplayIn(System& sys);
std::unique_ptr<scene::Frame> GameplayOut(System& sys);

// The stock clock, card and bow.
void DefineIntroFunctions(System& sys);

}  // namespace qlv
