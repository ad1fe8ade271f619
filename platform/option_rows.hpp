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
//   broadcasts "MenuLeftP1" / "MenuRightP1" (or P2).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/subscription.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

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

// Where the engine's options screens get their rows.
class OptionRowService {
 public:
  virtual ~OptionRowService() = default;
  // The source set last is asked; when its handle goes, the one before it is asked again.
  [[nodiscard]] virtual Subscription set_row_source(OptionRowSource source) = 0;
};

}  // namespace qlv
