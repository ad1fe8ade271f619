#include "scene/timers.hpp"

#include <algorithm>
#include <utility>

namespace qlv::scene {

struct Timer::Entry {
  Timers* owner = nullptr;  // null once cancelled or once its clock has gone
  Timers::Callback fn;
  TimeUnits period = 1;
  TimeUnits due = 0;
  std::uint64_t order = 0;  // ties between timers due together: the earlier armed first
  bool repeats = false;
  bool waiting = false;
};

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    cancel();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

void Timer::cancel() {
  if (!entry_) return;
  std::shared_ptr<Entry> entry = std::move(entry_);
  if (entry->owner) entry->owner->cancel(*entry);
}

void Timer::restart() {
  if (entry_ && entry_->owner) entry_->owner->arm(*entry_);
}

bool Timer::waiting() const {
  return entry_ && entry_->owner && entry_->waiting;
}

Timers::~Timers() {
  if (gone_) *gone_ = true;
  for (const std::shared_ptr<Timer::Entry>& entry : entries_) {
    entry->owner = nullptr;
    entry->waiting = false;
    // The callback running now is let go by the advance that runs it, once it returns.
    if (entry.get() != calling_) entry->fn = nullptr;
  }
}

Timer Timers::every(double seconds, Callback fn) {
  return add(seconds, true, std::move(fn));
}

Timer Timers::after(double seconds, Callback fn) {
  return add(seconds, false, std::move(fn));
}

Timer Timers::add(double seconds, bool repeats, Callback fn) {
  auto entry = std::make_shared<Timer::Entry>();
  entry->owner = this;
  entry->fn = std::move(fn);
  entry->period = std::max<TimeUnits>(1, UnitsIn(seconds));
  entry->repeats = repeats;
  arm(*entry);
  entries_.push_back(entry);
  return Timer(std::move(entry));
}

void Timers::arm(Timer::Entry& entry) {
  entry.due = now_ + entry.period;
  entry.order = armed_++;
  entry.waiting = true;
}

void Timers::cancel(Timer::Entry& entry) {
  entry.owner = nullptr;
  entry.waiting = false;
  if (!running_) drop_cancelled();
}

void Timers::drop_cancelled() {
  std::erase_if(entries_, [](const std::shared_ptr<Timer::Entry>& entry) {
    if (entry->owner) return false;
    entry->fn = nullptr;
    return true;
  });
}

void Timers::advance_units(TimeUnits units) {
  if (running_) return;
  now_ += std::max<TimeUnits>(0, units);
  bool gone = false;
  gone_ = &gone;
  running_ = true;
  for (;;) {
    // The earliest due; a callback may add, arm or cancel any timer, so look again each time.
    std::size_t next = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Timer::Entry& e = *entries_[i];
      if (!e.waiting || e.due > now_) continue;
      if (next == entries_.size() || e.due < entries_[next]->due ||
          (e.due == entries_[next]->due && e.order < entries_[next]->order))
        next = i;
    }
    if (next == entries_.size()) break;
    // Held for the call: the callback may cancel its own timer or destroy this clock.
    const std::shared_ptr<Timer::Entry> held = entries_[next];
    if (held->repeats)
      held->due += held->period;
    else
      held->waiting = false;
    calling_ = held.get();
    if (held->fn) held->fn();
    if (gone) {
      held->fn = nullptr;
      return;
    }
    calling_ = nullptr;
  }
  running_ = false;
  gone_ = nullptr;
  drop_cancelled();
}

}  // namespace qlv::scene
