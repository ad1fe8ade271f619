/*
 * Chooses which charts the difficulty grid and the tab strip show. The grid lays the charts out in
 * numbered slots, five for the difficulties and then one for each edit, and cuts a stretch of them
 * that depends on where the joined players stand. The tab strip works on the plain chart list
 * instead and slides along it with the player's chart. The results are pointers into the current
 * song's own charts, so they hold only while that song's chart list stays unchanged.
 */
#include "songselect/chart_window.hpp"

#include <algorithm>
#include <optional>

#include "core/system.hpp"

namespace qlv {
namespace {

constexpr std::size_t kRows = 5;

// The grid slot of a difficulty, 1 (Beginner) to 5 (Challenge); 0 for an edit or another.
std::size_t SlotOf(const std::string& difficulty) {
  static constexpr const char* kNames[] = {"Beginner", "Easy", "Medium", "Hard", "Challenge"};
  std::string_view name = difficulty;
  if (name.starts_with("Difficulty_")) name.remove_prefix(11);
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) return i + 1;
  return 0;
}

// Anything outside the five named difficulties counts as an edit; a null chart does not.
bool IsEdit(const Steps* chart) {
  return chart && SlotOf(chart->difficulty) == 0;
}

// Slots from 1; index 0 is unused.
ChartWindow Slice(const std::vector<const Steps*>& slots, long long from, long long to) {
  // Both ends are included and slots out of range give null, so the window has to - from + 1
  // positions whatever the slots hold.
  ChartWindow out;
  for (long long s = from; s <= to; ++s)
    out.push_back(s >= 1 && s < static_cast<long long>(slots.size())
                      ? slots[static_cast<std::size_t>(s)]
                      : nullptr);
  return out;
}

}  // namespace

ChartWindow StepsToDisplay(std::span<const Steps* const> charts,
                           std::span<const Steps* const> players) {
  std::vector<const Steps*> slots(kRows + 1, nullptr);
  std::vector<const Steps*> edits;
  for (const Steps* chart : charts) {
    if (!chart) continue;
    if (const std::size_t slot = SlotOf(chart->difficulty))
      slots[slot] = chart;  // the later of two charts of one difficulty holds the slot
    else
      edits.push_back(chart);
  }
  const ChartWindow plain = Slice(slots, 1, kRows);
  if (edits.empty()) return plain;
  if (players.size() < 2) {
    const Steps* mine = players.empty() ? nullptr : players.front();
    if (!IsEdit(mine)) return plain;
  } else if (!IsEdit(players[0]) && !IsEdit(players[1])) {
    return plain;
  }
  // The first edit lands in slot 6, straight after Challenge.
  slots.insert(slots.end(), edits.begin(), edits.end());
  const auto last = static_cast<long long>(slots.size()) - 1;
  if (players.size() < 2) {
    const Steps* mine = players.front();
    // The edit is matched by description, name and meter rather than by address. The window ends
    // on it: for the second edit e is 2, giving slots 3 to 7, which are Medium, Hard, Challenge
    // and both edits. With no match e stays 0 and the window is the plain five.
    long long e = 0;
    for (std::size_t i = 0; i < edits.size(); ++i) {
      if (edits[i]->description == mine->description && edits[i]->chart_name == mine->chart_name &&
          edits[i]->meter == mine->meter) {
        e = static_cast<long long>(i) + 1;
        break;
      }
    }
    return Slice(slots, e + 1, e + static_cast<long long>(kRows));
  }
  auto slot_of = [&](const Steps* chart) -> std::optional<long long> {
    if (!chart) return std::nullopt;
    for (long long s = 1; s <= last; ++s)
      if (slots[static_cast<std::size_t>(s)] == chart) return s;
    return std::nullopt;
  };
  const std::optional<long long> p1 = slot_of(players[0]), p2 = slot_of(players[1]);
  if (!p1 || !p2) return Slice(slots, 1, std::max<long long>(last, kRows));
  const long long lo = std::min(*p1, *p2), hi = std::max(*p1, *p2);
  // Five rows cannot span both charts, so the window is split: three slots from the upper chart
  // and two ending on the lower. Slots 1 and 7 give 1, 2, 3, 6 and 7. The distance of at least 5
  // keeps the two parts from overlapping.
  if (hi - lo >= 5) {
    ChartWindow out = Slice(slots, lo, lo + 2);
    for (const Steps* chart : Slice(slots, hi - 1, hi)) out.push_back(chart);
    return out;
  }
  // At least one player is on an edit here, so hi is 6 or more and the window starts at slot 2 or
  // later.
  return Slice(slots, hi - 4, hi);
}

std::vector<const Steps*> PlayableCharts(const System& sys) {
  std::vector<const Steps*> out;
  const Song* song = sys.svc.selection.current_song();
  if (!song) return out;
  const std::string type = CurrentStepsType(sys.svc.style);
  for (const Steps& chart : song->steps)
    if (type.empty() || chart.steps_type == type) out.push_back(&chart);
  return out;
}

ChartWindow StepsToDisplay(const System& sys) {
  if (!sys.svc.selection.current_song()) return ChartWindow(kRows, nullptr);
  std::vector<const Steps*> players;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_side_joined(pn)) players.push_back(sys.svc.selection.current_steps(pn));
  const std::vector<const Steps*> charts = PlayableCharts(sys);
  return StepsToDisplay(charts, players);
}

ChartWindow TabbedStepsToDisplay(std::size_t tabs, std::span<const Steps* const> charts,
                                 const Steps* current) {
  const std::size_t n = charts.size();
  ChartWindow out(tabs, nullptr);
  if (n < tabs) {
    // Too few charts are pushed to the right end: four charts on nine tabs leave the first five
    // tabs empty.
    std::copy(charts.begin(), charts.end(), out.begin() + static_cast<long>(tabs - n));
    return out;
  }
  const auto it = current ? std::find(charts.begin(), charts.end(), current) : charts.end();
  if (it == charts.end()) return out;
  const std::size_t i = static_cast<std::size_t>(it - charts.begin()) + 1;
  // By default the window ends on the last chart; near the start it begins at chart 1, and in
  // between the player's chart takes the sixth tab. With 20 charts on nine tabs, chart 10 gives
  // charts 5 to 13 and chart 15 gives 12 to 20. The fixed fives suit 6 to 12 tabs: fewer could
  // lose the chart, and more could copy past the end.
  std::size_t first = n - tabs + 1;
  if (i <= 5)
    first = 1;
  else if (i + 5 < n)
    first = i - 5;
  std::copy_n(charts.begin() + static_cast<long>(first - 1), tabs, out.begin());
  return out;
}

std::optional<std::size_t> PositionOf(const ChartWindow& window, const Steps* chart) {
  // Without this check a null chart would match the first empty position.
  if (!chart) return std::nullopt;
  const auto it = std::find(window.begin(), window.end(), chart);
  if (it == window.end()) return std::nullopt;
  return static_cast<std::size_t>(it - window.begin());
}

}  // namespace qlv
