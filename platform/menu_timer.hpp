#pragma once
// The engine's menu timer: the countdown a menu screen shows while the engine preference
// "MenuTimer" is on. The screen configuration gives a screen its length ("TimerSeconds"); a
// screen without one has no timer, and neither has any screen while the preference is off.
// The timer counts down while its screen is on top and not leaving. Running out (reaching 0
// while it counts) happens once per screen: the engine broadcasts "MenuTimerExpired" {Screen}
// and the screen's class does what it does when its time is up (a stand-in goes on; a screen
// whose layers take their players' input leaves it to them, which watch `seconds_left`).

#include <string>

namespace qlv {

class MenuTimer {
 public:
  virtual ~MenuTimer() = default;
  // Whether the top screen has a running or paused timer (false once it is stopped).
  virtual bool active() const = 0;
  // The seconds left on the top screen's timer; 0 when it has none.
  virtual double seconds_left() const = 0;
  // Sets the seconds left (a value below 0 counts as 0, which runs out on the next frame while
  // the timer counts). Does nothing without a timer.
  virtual void set_seconds(double seconds) = 0;
  // Holds the count where it is until resume(); a paused timer never runs out.
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual bool paused() const = 0;
  // Ends the timer for the rest of the screen: it keeps its seconds left, never runs out and is
  // not active any more.
  virtual void stop() = 0;
  // Whether the screen draws its timer; a hidden timer still counts.
  virtual void set_hidden(bool hidden) = 0;
};

}  // namespace qlv
