#pragma once
// What the gameplay screen's entrance decides and prepares, beside the build that the stage show
// plays: each stage's preparation (the player's options string, the measure counter's stream
// segments, again for each song of a course), whether the screen opens with the build or as a
// restart (counted, to pick the restart sound), and `GameplayReloadCheck`: true once the
// entrance is over (at once without a build), false again as the screen goes off at its song's
// end.

#include <string>

namespace qlv {

class System;

// The build's length up to the HUD's landing and the half second after it: 4 beats at 130.9
// beats a minute, then 0.6 s.
inline constexpr double kEntranceSeconds = 4 * 60.0 / 130.9 + 0.6;

// The stage's preparation for the player's song: the options string and, with a measure
// counter, the stream segments of the chart (entry counter of the trail in course mode).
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
// The restarts counted so far on this system.
const RestartCount& Restarts(const System& sys);

// The gameplay screens' entrance behaviours.
void InstallEntrance(System& sys);

}  // namespace qlv
