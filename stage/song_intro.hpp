#pragma once
// How a song begins and ends on the stage. The build into the song (a bar of snares over a
// riser at 130.9 beats a minute, then the drop) and the stage's bow after it (CLEARED or
// FAILED) each have a clock, and while either lasts the light show hears them as if they were
// music: the stage's `Show::Update` lays them over the state it returns.

#include <array>
#include <functional>
#include <optional>

#include "core/screen_names.hpp"
#include "look/show/show.hpp"

namespace qlv {
struct StageContext;
namespace scene {
class Actor;
}
}  // namespace qlv

namespace qlv::Stage {

class SongIntro {
 public:
  static constexpr double kBeat = 60 / 130.9;  // the build's beat, seconds
  static constexpr double kDrop = 4 * kBeat;   // from the build's start to the drop
  static constexpr double kMusic = 3.4;        // from the build's start to the song's music
  static constexpr double kBow = 1.9;          // the bow, from the song's end to dark
  static constexpr int kSnareCount = 16;
  // Snare i (1..16): when it hits, seconds into the build, and how hard (0.35 .. 1).
  static double SnareTime(int i);
  static double SnareStrength(int i);

  explicit SongIntro(const StageContext& cx) : cx_(cx) {}

  // The build starts now (gameplay beginning with it, not a screen reloading).
  void Begin();
  // Seconds into the build while they are at most kMusic; past that the build is over for
  // good; nothing when no build has begun.
  std::optional<double> Time();
  // The song is over: cleared, or failed by everyone; the bow starts now.
  void End(bool all_failed);
  // Seconds into the bow while they are at most kBow + 0.5.
  std::optional<double> BowTime() const;
  bool Failed() const { return failed_; }
  // The stage has just said CLEARED or FAILED (less than kBow + 3 s since the bow began).
  bool JustBowed() const;
  // How many of the build's snares the show has heard.
  int SnaresHeard() const { return snares_heard_; }
  // Whether the show hears the build or the bow now.
  bool Wrapped() const { return wrapped_; }

  // Lays the build or the bow over the state the plain update returned, on every call of the
  // update while wrapped; unwraps once there is nothing left to hear.
  void LayOver(Show::State& state);

 private:
  double Now() const;

  const StageContext& cx_;
  std::optional<double> build_, bow_;  // when each began, by the game clock
  bool failed_ = false;
  int snares_heard_ = 0;
  bool drop_heard_ = false, flare_heard_ = false;
  bool wrapped_ = false;
};

// The screens a song begins on with the build and ends on with the bow; the other gameplay
// screens (the sync machine, practice, the attract's demonstration, the routine's) only fade.
inline constexpr std::array<const char*, 3> kBowingScreens{kScreenGameplay, kScreenGameplayTutorial,
                                                           kScreenGameplayEmbed};
// Whether the screen of that object is one of them.
bool TakesABow(const scene::Actor* screen);
// The screens whose show follows the song's heard cues: those and the routine's.
inline constexpr std::array<const char*, 4> kCueFollowingScreens{
    kScreenGameplay, kScreenGameplayTutorial, kScreenGameplayEmbed, kScreenGameplayShared};

// Hides the gameplay screen's notes and HUD, remembering each piece's visibility: every child
// of its "Underlay" but the 3D "Stage", and its "PlayerP1", "PlayerP2" and "Overlay", each where
// it exists. The function returned gives each hidden piece back the visibility it had.
std::function<void()> HideHud(scene::Actor* screen);

}  // namespace qlv::Stage
