/*
 * Builds the list of noteskins to offer from the engine's names for the current game.
 * NoteSkinChoices gathers the names, the stock names and the preference, and OrderNoteSkins does
 * the filtering and ordering on plain lists, without needing a system.
 */
#include "players/noteskin_list.hpp"

#include <algorithm>
#include <array>

#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

namespace {

constexpr std::array<const char*, 5> kOwnNoteSkins{
    "quorlavine", "quorlavine-note", "quorlavine-vivid", "quorlavine-rainbow", "quorlavine-flat"};

bool HidesStock(const std::string& game) {
  return game == "dance" || game == "pump" || game == "kb7" || game == "techno";
}

}  // namespace

std::vector<std::string> OrderNoteSkins(std::vector<std::string> names,
                                        const std::vector<std::string>& stock, bool hide_stock) {
  // Kept whole because names is cut down below, and hiding must never leave the player with an
  // empty list.
  const std::vector<std::string> all = names;
  if (hide_stock) {
    for (const std::string& s : stock)
      if (auto it = std::find(names.begin(), names.end(), s); it != names.end()) names.erase(it);
    if (names.empty()) names = all;
  }
  std::vector<std::string> out;
  // Walks the fixed order, not the engine's: "a", "quorlavine-note", "quorlavine" becomes
  // "quorlavine", "quorlavine-note", "a".
  for (const char* own : kOwnNoteSkins)
    if (auto it = std::find(names.begin(), names.end(), own); it != names.end()) {
      out.push_back(*it);
      // Erased only after the copy, as erasing invalidates the iterator; it also keeps the name
      // out of the remainder appended below.
      names.erase(it);
    }
  out.insert(out.end(), names.begin(), names.end());
  return out;
}

std::vector<std::string> NoteSkinChoices(const System& sys) {
  const NoteSkins* skins = sys.svc.noteskins;
  if (!skins) return {};
  const std::string game = sys.svc.style.current_game().value_or("");
  return OrderNoteSkins(skins->names(game), skins->stock_names(game),
                        ThemePrefBool(sys, "HideStockNoteSkins") && HidesStock(game));
}

}  // namespace qlv
