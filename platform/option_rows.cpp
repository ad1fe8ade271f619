/*
 * Turns row enums into engine names and fills in what a row definition leaves unset.
 */
#include "platform/option_rows.hpp"

namespace qlv {

std::string_view EngineName(RowLayout layout) {
  return layout == RowLayout::ShowAllInRow ? "ShowAllInRow" : "ShowOneInRow";
}

std::string_view EngineName(RowSelect select) {
  return select == RowSelect::SelectOne ? "SelectOne" : "SelectMultiple";
}

Value OptionRowDefinition::value_at(std::size_t i) const {
  // A present Values never falls back to Choices: with two values and three choices, entry 2 gives
  // nil.
  if (Values) return i < Values->size() ? (*Values)[i] : Value();
  return i < Choices.size() ? Value(Choices[i]) : Value();
}

std::vector<PlayerNumber> OptionRowDefinition::enabled_players() const {
  if (!EnabledForPlayers) return {kPlayers.begin(), kPlayers.end()};
  return EnabledForPlayers();
}

}  // namespace qlv
