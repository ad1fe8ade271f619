#pragma once
// The host's menu timer: one countdown for the screen on top, set up as each screen begins from
// its "TimerSeconds" configuration value while the engine preference "MenuTimer" is on, counted
// in clock ticks while that screen is on top and not leaving, and drawn as a text named "Timer"
// (whole seconds, rounded up) unless hidden: at the screen's "TimerX" and "TimerY" configuration
// values, else at the header's right end, right of the header's pad icons. Running out broadcasts
// "MenuTimerExpired" {Screen} and tells the screen's class (HostScreen::timer_ran_out). A screen
// laid over another has a timer of its own; the one beneath keeps its count, which goes on from
// where it stood once that screen is on top again.

#include <cstdint>
#include <string>
#include <vector>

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
  void pause() override { count_.paused = true; }
  void resume() override { count_.paused = false; }
  bool paused() const override { return count_.paused; }
  void stop() override { count_.stopped = true; }
  void set_hidden(bool hidden) override { count_.hidden = hidden; }

  // The frame's count, before the screens' update: the ticks since the last call come off a
  // running timer, and the one that reaches 0 runs out.
  void advance();
  bool hidden() const { return count_.hidden; }

 private:
  // One screen's count.
  struct Count {
    std::string screen;  // the screen whose timer this is; empty for none
    std::int64_t ticks_left = 0;
    bool paused = false, stopped = false, hidden = false, ran_out = false;
    scene::ActorRef text;   // the "Timer" text on the screen, once added
    bool text_due = false;  // the screen that began has no text yet
    std::int64_t shown = -1;
  };
  // As a screen begins: that screen's timer, or none.
  void begin(const std::string& screen);
  // A laid screen went: the count of the one beneath goes on.
  void resume_beneath();
  void show();

  HostScreenManager& screens_;
  EnginePreferences& prefs_;
  const TickClock& clock_;
  const HostDisplay& display_;
  MessageBus& messages_;
  Subscription begin_listener_, resume_listener_;
  Count count_;
  std::vector<Count> beneath_;  // the counts of the screens beneath, the bottom one first
  std::int64_t last_tick_ = 0;
};

}  // namespace qlv::host
