#pragma once
// The host's menu timer: one countdown for the screen on top, set up as each screen begins from
// its "TimerSeconds" configuration value while the engine preference "MenuTimer" is on, counted
// in clock ticks while that screen is on top and not leaving, and drawn as a text named "Timer"
// (whole seconds, rounded up) unless hidden: at the screen's "TimerX" and "TimerY" configuration
// values, else at the header's right end, right of the header's pad icons. Running out broadcasts
// "MenuTimerExpired" {Screen} and tells the screen's class (HostScreen::timer_ran_out).

#include <cstdint>
#include <string>

#include "platform/menu_timer.hpp"
#include "platform/subscription.hpp"
#include "platform/value.hpp"
#include "scene/actor.hpp"

namespace qlv {
class EnginePreferences;
class MessageBus;
}  // namespace qlv

namespace qlv::host {

class HostDisplay;
class HostScreenManager;
class TickClock;

struct TimerPlace {
  double x = 0, y = 0;
};
// Where the timer's text stands: the configured place, else 24 units in from the right edge and
// 18 down, in the header bar in either screen shape.
TimerPlace TimerPlaceOn(double screen_width, const Value& x, const Value& y);

class HostMenuTimer : public MenuTimer {
 public:
  HostMenuTimer(HostScreenManager& screens, EnginePreferences& prefs, const TickClock& clock,
                MessageBus& messages, const HostDisplay& display);

  bool active() const override;
  double seconds_left() const override;
  void set_seconds(double seconds) override;
  void pause() override { paused_ = true; }
  void resume() override { paused_ = false; }
  bool paused() const override { return paused_; }
  void stop() override { stopped_ = true; }
  void set_hidden(bool hidden) override { hidden_ = hidden; }

  // The frame's count, before the screens' update: the ticks since the last call come off a
  // running timer, and the one that reaches 0 runs out.
  void advance();
  bool hidden() const { return hidden_; }

 private:
  // As a screen begins: that screen's timer, or none.
  void begin(const std::string& screen);
  void show();

  HostScreenManager& screens_;
  EnginePreferences& prefs_;
  const TickClock& clock_;
  const HostDisplay& display_;
  MessageBus& messages_;
  Subscription begin_listener_;
  std::string screen_;  // the screen whose timer this is; empty for none
  std::int64_t ticks_left_ = 0;
  std::int64_t last_tick_ = 0;
  bool paused_ = false, stopped_ = false, hidden_ = false, ran_out_ = false;
  scene::ActorRef text_;   // the "Timer" text on the screen, once added
  bool text_due_ = false;  // the screen that began has no text yet
  std::int64_t shown_ = -1;
};

}  // namespace qlv::host
