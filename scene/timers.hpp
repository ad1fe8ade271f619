#pragma once
// Timers counted in scene time (scene/time.hpp): `every(seconds, fn)` runs fn each time the
// period passes, `after(seconds, fn)` once. The period is rounded to whole units once, as the
// timer is made, and a timer falls due on a count of units, never on a running sum of seconds,
// so an "every 3 s" runs every 180 of the host's ticks for as long as a session lasts.
//
// A `Timers` is one clock with the timers on it; whoever owns it moves it on (an object's update,
// a host device's frame step). Each timer is owned by its `Timer` handle: it ends when the handle
// is cancelled, reset or destroyed, or when its `Timers` goes. Timers due in the same advance run
// earliest first, those due together in the order they were made (or restarted). A timer made
// or restarted from within a callback counts from the advance's time and waits for a later
// advance; one cancelled from within a callback (its own included) runs no more. A repeating
// timer keeps its phase: the next time due is the last one plus the period, whatever the length
// of the advances.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "scene/time.hpp"

namespace qlv::scene {

class Timers;

class Timer {
 public:
  Timer() = default;
  Timer(Timer&& other) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { cancel(); }

  // Ends the timer now; later calls do nothing.
  void cancel();
  // Counts the whole period (or delay) again from now; an `after` that ran runs once more.
  void restart();
  // Made, not cancelled, and due again (an `after` that ran is no longer waiting).
  bool waiting() const;
  explicit operator bool() const { return static_cast<bool>(entry_); }

 private:
  friend class Timers;
  struct Entry;
  explicit Timer(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  std::shared_ptr<Entry> entry_;
};

class Timers {
 public:
  using Callback = std::function<void()>;

  Timers() = default;
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // Runs fn each time that many seconds pass (at least one unit); an empty fn only marks the
  // time, for a handle to ask whether it is still waiting.
  [[nodiscard]] Timer every(double seconds, Callback fn);
  // Runs fn once, that many seconds from now (at least one unit).
  [[nodiscard]] Timer after(double seconds, Callback fn);

  // Moves the clock on by that many seconds (rounded to whole units) or units, and runs what
  // falls due. Called from within a callback it does nothing.
  void advance(double dt) { advance_units(UnitsIn(dt)); }
  void advance_units(TimeUnits units);

  TimeUnits now() const { return now_; }
  // The timers held (waiting or run, not yet cancelled).
  std::size_t size() const { return entries_.size(); }

 private:
  friend class Timer;
  Timer add(double seconds, bool repeats, Callback fn);
  void arm(Timer::Entry& entry);
  void cancel(Timer::Entry& entry);
  void drop_cancelled();

  std::vector<std::shared_ptr<Timer::Entry>> entries_;
  TimeUnits now_ = 0;
  std::uint64_t armed_ = 0;
  bool running_ = false;
  bool* gone_ = nullptr;             // set while running, so a callback may destroy this clock
  Timer::Entry* calling_ = nullptr;  // whose callback runs now
};

}  // namespace qlv::scene
