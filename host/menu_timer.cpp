/*
 * Runs a countdown for the top screen and writes it on that screen. The screen manager's listeners
 * call begin and resume_beneath, which swap count_ as screens change and keep the counts of
 * covered screens in beneath_, used as a stack. Each advance takes off the ticks passed since
 * last_tick_, shows the rest and reports the end once, until set_seconds arms it again. A count
 * with an empty screen name is no timer.
 */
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

// Each coordinate falls back alone: 24 in from the right edge, 18 down.
TimerPlace TimerPlaceOn(double screen_width, const Value& x, const Value& y) {
  return {x.is_number() ? x.as_number() : screen_width - 24, y.is_number() ? y.as_number() : 18};
}

HostMenuTimer::HostMenuTimer(HostScreenManager& screens, EnginePreferences& prefs,
                             const TickClock& clock, MessageBus& messages,
                             const HostDisplay& display)
    : screens_(screens), prefs_(prefs), clock_(clock), display_(display), messages_(messages) {
  begin_listener_ =
      screens_.add_screen_begin_listener([this](const std::string& screen) { begin(screen); });
  resume_listener_ =
      screens_.add_screen_resume_listener([this](const std::string&) { resume_beneath(); });
}

void HostMenuTimer::begin(const std::string& screen) {
  // A screen laid over the top one keeps that one's count; a switch leaves every count.
  const std::size_t beneath = screens_.screens_beneath();
  // When B covers A, the depth grows to 1 and A's count is pushed. When C then replaces B, the
  // depth is unchanged, so nothing is pushed and B's count is lost.
  if (beneath_.size() > beneath) beneath_.resize(beneath);
  if (beneath_.size() < beneath) beneath_.push_back(count_);
  count_ = Count{};
  last_tick_ = clock_.ticks();
  const Value on = prefs_.get("MenuTimer");
  if (!on.is_bool() || !on.as_bool()) return;
  const Value seconds = screens_.metric(screen, "TimerSeconds");
  if (!seconds.is_number() || !(seconds.as_number() > 0)) return;
  count_.screen = screen;
  count_.ticks_left = TickClock::TicksIn(std::min(seconds.as_number(), 1e9));
  count_.text_due = true;
}

void HostMenuTimer::resume_beneath() {
  if (beneath_.empty()) return;
  count_ = std::move(beneath_.back());
  beneath_.pop_back();
  // Time spent covered is not charged to the count.
  last_tick_ = clock_.ticks();
}

bool HostMenuTimer::active() const {
  return !count_.screen.empty() && !count_.stopped && screens_.top_screen_name() == count_.screen;
}

double HostMenuTimer::seconds_left() const {
  if (count_.screen.empty() || screens_.top_screen_name() != count_.screen) return 0;
  return TickClock::SecondsOf(std::max<std::int64_t>(count_.ticks_left, 0));
}

void HostMenuTimer::set_seconds(double seconds) {
  if (count_.screen.empty()) return;
  count_.ticks_left = seconds > 0 ? TickClock::TicksIn(std::min(seconds, 1e9)) : 0;
  count_.ran_out = false;
}

void HostMenuTimer::advance() {
  const std::int64_t passed = clock_.ticks() - last_tick_;
  // Moved on before the early returns, so time spent paused or leaving is not taken off later.
  last_tick_ = clock_.ticks();
  if (!active()) return;
  // Shown before the pause is looked at, so a count paused from the start still gets its text.
  show();
  if (count_.paused || screens_.is_leaving()) return;
  count_.ticks_left = std::max<std::int64_t>(count_.ticks_left - passed, 0);
  show();
  if (count_.ticks_left > 0 || count_.ran_out) return;
  // Set before the broadcast, so a listener that calls set_seconds does not have its cleared flag
  // overwritten.
  count_.ran_out = true;
  Value params = Value::table();
  params.as_table().set("Screen", count_.screen);
  messages_.broadcast("MenuTimerExpired", params);
  if (HostScreen* top = screens_.top();
      top && top->screen_name() == count_.screen && !screens_.is_leaving())
    top->timer_ran_out();
}

void HostMenuTimer::show() {
  HostScreen* top = screens_.top();
  if (!top || !top->root()) return;
  if (count_.text_due) {
    count_.text_due = false;
    const TimerPlace at = TimerPlaceOn(display_.width(), screens_.metric(count_.screen, "TimerX"),
                                       screens_.metric(count_.screen, "TimerY"));
    count_.text = top->root()
                      ->add(scene::Text::make("QLV Numbers 64")
                                .name("Timer")
                                .zoom(0.4)
                                .xy(at.x, at.y)
                                .diffuse(Color{0.9, 0.93, 1, 1}))
                      .ref();
  }
  scene::Actor* text = count_.text.get();
  // A text that is gone is not made again, as text_due is already false.
  if (!text) return;
  text->visible(!count_.hidden);
  // Whole seconds, rounded up: the count shows 1 until it reaches 0.
  const std::int64_t whole =
      (count_.ticks_left + TickClock::kTicksPerSecond - 1) / TickClock::kTicksPerSecond;
  if (whole == count_.shown) return;
  count_.shown = whole;
  static_cast<scene::Text*>(text)->settext(std::to_string(whole));
}

}  // namespace qlv::host
