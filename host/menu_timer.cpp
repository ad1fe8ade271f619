#include "host/menu_timer.hpp"

#include <algorithm>
#include <string>

#include "host/clock.hpp"
#include "host/devices/display.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/screen.hpp"
#include "platform/messages.hpp"
#include "platform/preferences.hpp"
#include "scene/text.hpp"

namespace qlv::host {

TimerPlace TimerPlaceOn(double screen_width, const Value& x, const Value& y) {
  return {x.is_number() ? x.as_number() : screen_width - 24, y.is_number() ? y.as_number() : 18};
}

HostMenuTimer::HostMenuTimer(HostScreenManager& screens, EnginePreferences& prefs,
                             const TickClock& clock, MessageBus& messages,
                             const HostDisplay& display)
    : screens_(screens), prefs_(prefs), clock_(clock), display_(display), messages_(messages) {
  begin_listener_ =
      screens_.add_screen_begin_listener([this](const std::string& screen) { begin(screen); });
}

void HostMenuTimer::begin(const std::string& screen) {
  screen_.clear();
  paused_ = stopped_ = hidden_ = ran_out_ = false;
  ticks_left_ = 0;
  last_tick_ = clock_.ticks();
  text_ = {};
  shown_ = -1;
  const Value on = prefs_.get("MenuTimer");
  if (!on.is_bool() || !on.as_bool()) return;
  const Value seconds = screens_.metric(screen, "TimerSeconds");
  if (!seconds.is_number() || !(seconds.as_number() > 0)) return;
  screen_ = screen;
  ticks_left_ = TickClock::TicksIn(std::min(seconds.as_number(), 1e9));
  text_due_ = true;
}

bool HostMenuTimer::active() const {
  return !screen_.empty() && !stopped_ && screens_.top_screen_name() == screen_;
}

double HostMenuTimer::seconds_left() const {
  if (screen_.empty() || screens_.top_screen_name() != screen_) return 0;
  return TickClock::SecondsOf(std::max<std::int64_t>(ticks_left_, 0));
}

void HostMenuTimer::set_seconds(double seconds) {
  if (screen_.empty()) return;
  ticks_left_ = seconds > 0 ? TickClock::TicksIn(std::min(seconds, 1e9)) : 0;
  ran_out_ = false;
}

void HostMenuTimer::advance() {
  const std::int64_t passed = clock_.ticks() - last_tick_;
  last_tick_ = clock_.ticks();
  if (!active()) return;
  show();
  if (paused_ || screens_.is_leaving()) return;
  ticks_left_ = std::max<std::int64_t>(ticks_left_ - passed, 0);
  show();
  if (ticks_left_ > 0 || ran_out_) return;
  ran_out_ = true;
  Value params = Value::table();
  params.as_table().set("Screen", screen_);
  messages_.broadcast("MenuTimerExpired", params);
  if (HostScreen* top = screens_.top();
      top && top->screen_name() == screen_ && !screens_.is_leaving())
    top->timer_ran_out();
}

void HostMenuTimer::show() {
  HostScreen* top = screens_.top();
  if (!top || !top->root()) return;
  if (text_due_) {
    text_due_ = false;
    const TimerPlace at = TimerPlaceOn(display_.width(), screens_.metric(screen_, "TimerX"),
                                       screens_.metric(screen_, "TimerY"));
    text_ = top->root()
                ->add(scene::Text::make("QLV Numbers 64")
                          .name("Timer")
                          .zoom(0.4)
                          .xy(at.x, at.y)
                          .diffuse(Color{0.9, 0.93, 1, 1}))
                .ref();
  }
  scene::Actor* text = text_.get();
  if (!text) return;
  text->visible(!hidden_);
  // Whole seconds, rounded up: the count shows 1 until it reaches 0.
  const std::int64_t whole =
      (ticks_left_ + TickClock::kTicksPerSecond - 1) / TickClock::kTicksPerSecond;
  if (whole == shown_) return;
  shown_ = whole;
  static_cast<scene::Text*>(text)->settext(std::to_string(whole));
}

}  // namespace qlv::host
