/*
 * Chooses the dance names the menus use for calm, groove and loud, and holds them in the stage
 * context. MenuDanceSets lets the player's own dance fill all three; without one it copies what
 * Mix returns. Mix fills the held sets only while they are empty, from WebMix or from DrawMix with
 * a seed made of the date and time, and ForgetMix empties them again.
 */
#include "stage/stage_dances.hpp"

#include <optional>

#include "look/show/dances.hpp"
#include "platform/calendar.hpp"
#include "platform/display.hpp"
#include "stage/context.hpp"
#include "stage/show_random.hpp"

namespace qlv::Stage {
namespace {

struct HeldMix {
  std::optional<MixSets> sets;
};

// The day of the year, from 1.
int DayOfYear(const Date& d) {
  // Days before each month in a common year: 1 March of a leap year is 59 + 1 + 1 = 61. A month
  // outside 1 to 12 counts as January, so the index stays inside the table.
  static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int month = d.month >= 1 && d.month <= 12 ? d.month : 1;
  return kBefore[month - 1] + d.day + (leap && month > 2 ? 1 : 0);
}

}  // namespace

MixSets WebMix() {
  return {{"Dance_Loop"}, {"Dance_Loop", "Robot"}, {"Shuffle", "RunningMan2"}};
}

MixSets DrawMix(const StageContext& cx, unsigned long long seed) {
  std::vector<std::string> calm, groove, loud;
  for (const Dances::DanceSheet& d : Dances::List(cx.system)) {
    // Shuffle is put in the loud set below in any case, so keeping it in the pool could list it
    // twice.
    if (d.name == "Idle_Loop" || d.name == "Shuffle") continue;
    if (d.mood == "calm")
      calm.push_back(d.name);
    else if (d.mood == "groove")
      groove.push_back(d.name);
    else if (d.mood == "loud")
      loud.push_back(d.name);
  }
  ShowRandom random(seed);
  const auto take = [&random](std::vector<std::string>& pool, std::vector<std::string>& into) {
    if (pool.empty()) return false;
    const int at = random.Whole(1, static_cast<int>(pool.size())) - 1;
    into.push_back(pool[static_cast<std::size_t>(at)]);
    pool.erase(pool.begin() + at);
    return true;
  };
  MixSets sets;
  // A groove lent to the calm set has left its pool, so the groove set may end up with fewer than
  // two dances, even none.
  if (!take(calm, sets.calm)) take(groove, sets.calm);
  take(groove, sets.groove);
  take(groove, sets.groove);
  sets.loud.push_back("Shuffle");
  take(loud, sets.loud);
  return sets;
}

const MixSets& Mix(const StageContext& cx) {
  HeldMix& held = cx.part<HeldMix>();
  if (!held.sets) {
    if (cx.display.platform_name() == "Web") {
      held.sets = WebMix();
    } else {
      const TimeOfDay t = cx.calendar.time_of_day();
      // Seconds since the year began, one day ahead as days count from 1: day 61 at 13:05:09 gives
      // 5317509.
      const unsigned long long seed =
          ((static_cast<unsigned long long>(DayOfYear(cx.calendar.today())) * 24 +
            static_cast<unsigned long long>(t.hour)) *
               60 +
           static_cast<unsigned long long>(t.minute)) *
              60 +
          static_cast<unsigned long long>(t.second);
      held.sets = DrawMix(cx, seed);
    }
  }
  return *held.sets;
}

void ForgetMix(const StageContext& cx) {
  cx.part<HeldMix>().sets.reset();
}

MixSets MenuDanceSets(const StageContext& cx) {
  if (std::optional<std::string> chosen = Dances::Chosen(cx.system))
    return {{*chosen}, {*chosen}, {*chosen}};
  return Mix(cx);
}

}  // namespace qlv::Stage
