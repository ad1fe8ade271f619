/*
 * An actor command that requeues itself reads the menu timer until it reaches zero, then hands
 * over to the caller's callback.
 */
#include "core/menu_timer_poll.hpp"

#include <memory>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "scene/actor.hpp"

namespace qlv {

namespace {
constexpr const char* kPoll = "MenuTimerPoll";
}  // namespace

bool MenuTimerRuns(const System& sys) {
  return EnginePrefBool(sys, "MenuTimer") && sys.svc.menu_timer && sys.svc.menu_timer->active();
}

void WatchMenuTimer(System& sys, scene::Actor& actor, double period,
                    std::function<void()> ran_out) {
  if (!MenuTimerRuns(sys)) return;
  MenuTimer& timer = *sys.svc.menu_timer;
  auto check = [&timer, period, ran_out = std::move(ran_out)](scene::Actor& a) {
    if (timer.seconds_left() > 0) {
      a.sleep(period).queuecommand(kPoll);
      return;
    }
    if (ran_out) ran_out();
  };
  actor.on(kPoll, check);
  // Called directly, not queued, so a timer already at 0 calls ran_out before WatchMenuTimer
  // returns.
  check(actor);
}

}  // namespace qlv
