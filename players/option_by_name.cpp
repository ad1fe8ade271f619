/*
 * Turns a row's name and a typed value into the save that the row runs for a picked choice. The
 * row is built fresh, the text is matched to its entries, and the marked list goes to the row's
 * SaveSelections. The two speed rows take another path: the modifiers are written first, then the
 * SpeedMod row is saved. Problems come back as text.
 */
#include "players/option_by_name.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/state_table.hpp"
#include "core/system.hpp"
#include "players/player_option_rows.hpp"
#include "players/speed.hpp"

namespace qlv {

namespace {

std::optional<std::string> SetSpeed(System& sys, PlayerNumber pn, const std::string& text) {
  // Without a leading letter the speed is a multiple: "1.5x" and "1.5" both give X and 1.5, while
  // "C450" gives C and 450. A lone "C" leaves an empty number, which ReadNumber refuses.
  std::string letter = "X", number = text;
  if (!text.empty() && (text[0] == 'C' || text[0] == 'M' || text[0] == 'X')) {
    letter = text.substr(0, 1);
    number = text.substr(1);
  } else if (!text.empty() && text.back() == 'x') {
    number = text.substr(0, text.size() - 1);
  }
  const auto kind = FindSpeedKind(letter);
  const auto speed = ReadNumber(number);
  if (!kind || !speed || !SpeedInRange(*kind, *speed))
    return "a speed is C or M from 5 to 2000, or a multiple from 0.05x to 20x: " + text;
  // Written only once kind, number and range have passed, so a refused text leaves the old speed
  // whole.
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  mods.SpeedModType = letter;
  mods.SpeedMod = *speed;
  return std::nullopt;
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // An empty list gives no items, but a trailing comma gives an empty last one: "a," becomes "a"
  // and "".
  while (start <= list.size() && !list.empty()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

std::optional<std::size_t> EntryOf(const OptionRowDefinition& row, const std::string& text) {
  for (std::size_t i = 0; i < row.size(); ++i)
    if (row.value_at(i).to_plain_text() == text || row.Choices[i] == text) return i;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SetOptionByName(System& sys, PlayerNumber pn, const std::string& name,
                                           const std::string& value) {
  const auto row = BuildOptionRow(sys, name);
  if (!row) return "no option row is called " + name;
  if (name == "SpeedMod") {
    if (auto problem = SetSpeed(sys, pn, value)) return problem;
  } else if (name == "SpeedModType") {
    if (!FindSpeedKind(value)) return "a speed's kind is X, C or M: " + value;
    SetSpeedModType(sys, pn, value);
  }
  if (name == "SpeedMod" || name == "SpeedModType") {
    const auto speed = BuildOptionRow(sys, "SpeedMod");
    // The speed is already stored, so no entry is looked up by text: the save gets a list with
    // each entry marked.
    speed->SaveSelections(*speed, Selections(speed->size(), true), pn);
    return std::nullopt;
  }
  Selections list(row->size(), false);
  if (row->SelectType == RowSelect::SelectMultiple) {
    for (const std::string& item : Split(value)) {
      const auto i = EntryOf(*row, item);
      // One unknown item ends the call before the save, so a list is not half applied.
      if (!i) return name + " has no choice " + item;
      list[*i] = true;
    }
  } else {
    const auto i = EntryOf(*row, value);
    if (!i) return name + " has no choice " + value;
    list[*i] = true;
  }
  bool enabled = false;
  for (PlayerNumber p : row->enabled_players()) enabled = enabled || p == pn;
  if (!enabled) return name + " cannot be changed for " + std::string(ShortName(pn)) + " now";
  const std::vector<PlayerNumber> players =
      row->OneChoiceForAllPlayers ? std::vector<PlayerNumber>(kPlayers.begin(), kPlayers.end())
                                  : std::vector<PlayerNumber>{pn};
  for (PlayerNumber p : players) row->SaveSelections(*row, list, p);
  return std::nullopt;
}

}  // namespace qlv
