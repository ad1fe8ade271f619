#pragma once
// The option-row contract: what an options screen of the engine takes for one row, and how it
// uses it.
//
// An options screen builds each row it lists from an `OptionRowDefinition`:
// - as the row is built, and again whenever one of its `ReloadRowMessages` is broadcast, it
//   calls `LoadSelections` for each player with one false per choice and shows the entries the
//   answer marks;
// - each time a player's selection changes it calls `NotifyOfSelection` (when the row has one)
//   with the newly selected entry; false means the row's choices stay as they are;
// - a row that exports on change is saved (`SaveSelections`) after every change of a player's
//   selection; every row is saved for each player as the screen is left by Start; leaving by
//   Back saves nothing;
// - only the players of `EnabledForPlayers` change the row;
// - after a player's left or right press has reached the row under the cursor, the screen
//   broadcasts "MenuLeftP1" / "MenuRightP1" (or P2);
// - each time a row gains a player's cursor it broadcasts "OptionRowChanged" {Title: the row's
//   title text, Name: the row's name, Player};
// - its rows stand in its row container "Container", one frame per row named after the row (the
// exit
//   row "Exit"), holding the row's graphic "Frame", its "Title" text and one text per player
//   ("ItemP1", "ItemP2") showing the player's choice, written as the row is built and whenever
//   the player's selection moves to another entry (so a text the system writes over a row of
//   one choice stays);
// - it loads the graphics of its rows and cursors by name from the graphics source.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_abilities.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

namespace scene {
class Frame;
}  // namespace scene

enum class RowLayout { ShowAllInRow, ShowOneInRow };
enum class RowSelect { SelectOne, SelectMultiple };

std::string_view EngineName(RowLayout layout);  // "ShowAllInRow", "ShowOneInRow"
std::string_view EngineName(RowSelect select);  // "SelectOne", "SelectMultiple"

// One entry per shown choice, entry i standing for choice i.
using Selections = std::vector<bool>;

struct OptionRowDefinition {
  std::string Name;
  std::vector<std::string> Choices;
  // What the row stores, entry i belonging to choice i; absent: the choices themselves.
  std::optional<std::vector<Value>> Values;
  RowLayout LayoutType = RowLayout::ShowAllInRow;
  RowSelect SelectType = RowSelect::SelectOne;
  bool OneChoiceForAllPlayers = false;
  bool ExportOnChange = false;
  bool HideOnDisable = false;
  // Who may change the row; empty: both players.
  std::function<std::vector<PlayerNumber>()> EnabledForPlayers;
  std::vector<std::string> ReloadRowMessages;
  std::vector<std::string> BroadcastOnExport;
  // Told of a player's new selection, `choice` counted from 1. May be empty.
  std::function<bool(const OptionRowDefinition& row, PlayerNumber pn, int choice)>
      NotifyOfSelection;
  std::function<Selections(const OptionRowDefinition& row, Selections list, PlayerNumber pn)>
      LoadSelections;
  std::function<void(const OptionRowDefinition& row, const Selections& list, PlayerNumber pn)>
      SaveSelections;

  std::size_t size() const { return Choices.size(); }
  // What entry i (from 0) stores: its value, else its choice text; nil past the end.
  Value value_at(std::size_t i) const;
  // The players who may change the row now.
  std::vector<PlayerNumber> enabled_players() const;
};

// The row of that name; nothing when no row has it.
using OptionRowSource = std::function<std::optional<OptionRowDefinition>(const std::string&)>;

// A graphic of the options screens by name ("OptionRow Frame", "OptionRowExit Frame",
// "OptionsCursorP1 Left", ...); null when there is none.
using RowGraphicSource = std::function<std::unique_ptr<scene::Frame>(const std::string& name)>;

// Where the engine's options screens get their rows.
class OptionRowService {
 public:
  virtual ~OptionRowService() = default;
  // The source set last is asked; when its handle goes, the one before it is asked again.
  [[nodiscard]] virtual Subscription set_row_source(OptionRowSource source) = 0;
  // A source of the rows' graphics: every source lives while its handle does, and a graphic
  // comes from the latest source that has one of that name.
  [[nodiscard]] virtual Subscription set_row_graphics(RowGraphicSource source) = 0;
};

// An options screen as the system reaches it on top (ask the top screen for it).
class OptionListScreen {
 public:
  virtual ~OptionListScreen() = default;
  // The rows, the exit row not counted.
  virtual std::size_t row_count() const = 0;
  virtual std::string row_name(std::size_t i) const = 0;
  // The row under the player's cursor, from 0; row_count() on the exit row.
  virtual std::size_t current_row(PlayerNumber pn) const = 0;
  // Puts the player's cursor on a row (from 0; row_count() is the exit row), as a press would.
  virtual void set_current_row(PlayerNumber /*pn*/, std::size_t /*row*/) {}
  // Lays the rows and cursors out again (a row hidden while nobody may change it, a row shown
  // again), keeping every text.
  virtual void redraw() = 0;
  // Leaves for that screen as Start on the exit row leaves for the next: every row taken.
  virtual void leave_taking_rows(const std::string& /*screen*/) {}
  // Where the rows stand in the container: the left edge, the width, the first row's middle,
  // the spacing and how many rows are shown at once.
  struct RowPlace {
    double left = 0, width = 0, top = 0, spacing = 0;
    int shown = 10;
  };
  virtual void place_rows(const RowPlace& place) = 0;
  // The row container (its rows as described above), and the screen's overlay layer; null
  // when the screen has none.
  virtual scene::Frame* container() const = 0;
  virtual scene::Frame* overlay() const = 0;
};
QLV_SCREEN_ABILITY(OptionListScreen, OptionList);

}  // namespace qlv
