#pragma once
// The wheel menu's table of entries and the assessment that decides which buttons show: sorts,
// favourites and playlists, styles and play modes, switching profiles, the text-entry search,
// the library, the rankings, money matches, an outside score service's board and the tools. A
// category's button replaces the menu's buttons with its own entries.
//
// An entry's condition is absent (shown), a value fixed when the menu is built with the screen,
// or a function asked at every assessment; a category's entries are a list fixed at build (its
// entries' functions still asked each time) or a function that rebuilds them at each assessment.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/overridable.hpp"
#include "platform/input.hpp"
#include "platform/music_wheel.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

namespace fn {
namespace MoneyMatch {
// Money matches are available to an account here.
inline constexpr Overridable<bool()> Available{"QLV.MoneyMatch.Available"};
// Goes on to the matches screen, whose Back returns to `back`.
inline constexpr Overridable<void(const std::string& back)> Open{"QLV.MoneyMatch.Open"};
}  // namespace MoneyMatch
// Whether an account feature is on for the player, or for anyone here without one.
inline constexpr Overridable<bool(const std::string& key, std::optional<PlayerNumber>)> Feature{
    "QLV.Feature"};
// The outside score service's board overlay's input callback: defined by the rankings.
inline constexpr Overridable<bool(const InputEvent&)> ArrowCloudBoardInput{
    "QLV.ArrowCloudBoardInput"};
namespace Rankings {
// The rankings exist: defined by that subsystem.
inline constexpr Overridable<bool()> Exists{"QLV.Rankings"};
}  // namespace Rankings
}  // namespace fn

// A button: its kind (empty for a category and GoBack) and its name.
struct SortMenuItem {
  std::string kind, name;
  friend bool operator==(const SortMenuItem&, const SortMenuItem&) = default;
};

struct SortMenuEntry;
using SortMenuList = std::vector<SortMenuEntry>;

struct SortMenuEntry {
  SortMenuItem item;
  // Shows while it holds: absent or true shows, false hides, a function is asked each time.
  std::variant<std::monostate, bool, std::function<bool()>> condition{};
  // A category's entries: fixed at build, or rebuilt at each assessment (nothing: none).
  std::variant<std::monostate, SortMenuList, std::function<std::optional<SortMenuList>()>>
      entries{};
  bool is_category() const;
  bool shown() const;
};

// What a chosen button hands to the actions.
struct SortMenuFocus {
  std::string kind;
  std::optional<std::string> sort_by{};      // kind SortBy
  std::optional<std::string> change{};       // kinds ChangeStyle and ChangePlayMode
  std::optional<std::string> new_overlay{};  // every other kind
};
SortMenuFocus FocusOf(const SortMenuItem& item);

// The menu's state, shared by its frame, its card and its actions.
struct SortMenuState {
  std::vector<SortMenuItem> items;
  bool mixed = false;  // more than one distinct non-empty kind among the items
  int cursor = 1;      // from 1
  int top_row = 0;     // rows scrolled past
  int rows_shown = 1;
  double card_h = 0;
  bool show_cursor = true;
  bool by_touch = false;
  bool showing = false;  // the card is up
  std::string current_sort;
  std::optional<std::string> open_category;
  std::string last_category;
};

// The table, in order, with its value conditions fixed now.
SortMenuList SortMenuEntries(System& sys);
// The style entries for the current style and players.
SortMenuList StyleEntries(System& sys);
// The machine's playlists, each human player's, then the favourites as one Preferred entry.
SortMenuList PlaylistEntries(System& sys);

// The entries of a category that show now, in order (its function's list rebuilt).
std::vector<SortMenuItem> ShownEntries(const SortMenuEntry& category);
// Steps 1 to 6 of the assessment: the buttons, `mixed`, the current sort and the cursor.
void AssessAvailableChoices(System& sys, const SortMenuList& table, SortMenuState& state);
// Opens the category, or closes it when it is the open one; the scroll goes back to the top.
void ToggleCategory(SortMenuState& state, const std::string& category);

}  // namespace qlv
