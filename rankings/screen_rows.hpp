#pragma once
// The kinds of rows the rankings screen and the rival pages build their lists of, and the few
// facts of a board's view both of the screen's pages read.

#include <functional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "rankings/boards.hpp"

namespace qlv::rankings {

// Not selectable; quiet unless warn.
Look::ListRow InfoRow(std::string text, std::string value = {});
Look::ListRow WarnRow(std::string text, std::string value = {});
Look::ListRow DimRow(std::string text, std::string value = {});
// Chosen with Start or a tap.
Look::ListRow ActionRow(std::string text, std::string value, std::string key,
                        std::function<void()> act);
// Holds the cursor with nothing to choose.
Look::ListRow BrowseRow(std::string text, std::string value, std::string key = {});

// The parts that are not empty, with `between` between them.
std::string Joined(const std::vector<std::string>& parts, const char* between);
// The search for the players here is over: a page read, and as many as the board has or
// FIND_PAGES.
bool SearchOver(const RankingsView& view);
// One step through a list of n places from `at`, from the last to the first and back.
std::size_t StepIn(std::size_t at, int d, std::size_t n);
// The place of a value in a list: the last that holds it, the first when none does.
template <typename T, typename Same>
std::size_t PlaceOf(const std::vector<T>& list, Same same) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (same(list[i])) at = i;
  return at;
}

}  // namespace qlv::rankings
