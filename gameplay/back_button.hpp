#pragma once
// The gameplay screen's own touch Back: a square of the plates' glass at the left end of the
// plate row, onto which the engine's touch Back is moved. Its job is fixed as the screen
// starts: with one player on a screen that can pause it pauses (two bars; the engine's tap does
// it), otherwise it leaves when held for a second (a chevron, light filling it from the foot):
// in a live money match it asks to forfeit first, in a Workout it gives the song up to its
// results, else it backs out of the song. While it shows, `fn::HudBackShown` is true and the
// system layer's corner Back gives way.

#include <memory>

#include "scene/frame.hpp"

namespace qlv {

class System;

// The job the button has on this screen.
enum class BackJob { Pause, HoldToLeave };
// Pause when the HUD pauses (one human player, a square) and the screen can pause now.
BackJob BackJobOf(bool hud_pauses, bool screen_can_pause);

// The seconds Back is held to leave a song.
inline constexpr double kBackHoldSeconds = 1;
// The share of the hold done, 0 to 1, from the seconds held.
double BackHoldShare(double held);

// What a completed hold does, checked in this order.
enum class LeaveAction { None, MoneyMatchLeave, GiveUp, BackOut };

// The hold to leave: idle, holding, fired. The action runs once, at the first frame the hold
// is whole; a money match clears the fired mark once the finger is lifted (so a player who
// chose to play on can ask again), outside one it stays fired: the screen is leaving.
struct LeaveHold {
  bool fired = false;
  LeaveAction step(double held, bool money_match_live, bool workout_on);
};

// Whether the gameplay screen's own Back is up (the value of `fn::HudBackShown`).
struct HudBackState {
  bool shown = false;
};

class BackButton {
 public:
  // The piece "QLV/BackButton": an empty frame where the HUD has no Back square.
  static std::unique_ptr<scene::Frame> Make(System& sys);
  // Defines `fn::HudBackShown` over the state above.
  static void Define(System& sys);
};

}  // namespace qlv
