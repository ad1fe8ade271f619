/*
 * Decides which row a player has, how a name is shortened and what the waiting text says, without
 * drawing anything. Keys made by RowKeyInto are what AssignRows matches against the map of the
 * previous drawing. FittedNames answers from its cache and calls FitStandingName on a miss, with
 * text widths coming from the caller's function. State lives on between calls just in that map and
 * that cache.
 */
#include "together/standings_rows.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/screen_names.hpp"
#include "platform/multiplayer.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"

namespace qlv::together {
namespace {

bool Continuation(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// The kept part less its last whole character.
std::string_view DropLastCharacter(std::string_view kept) {
  // For "né" (6E C3 A9) the loop steps over A9, the last decrement takes C3, and "n" is left.
  std::size_t end = kept.size();
  while (end > 0 && Continuation(static_cast<unsigned char>(kept[end - 1]))) --end;
  // A lead byte before its continuation bytes goes with them; a run of stray continuation bytes
  // with nothing before them goes whole.
  if (end > 0) --end;
  return kept.substr(0, end);
}

std::string StringOr(const ThemeResources& theme, const char* section, const char* key) {
  return theme.has_string(section, key) ? theme.get_string(section, key) : std::string(key);
}

}  // namespace

std::string RowKey(const MultiplayerStanding& entry) {
  std::string key;
  RowKeyInto(entry, key);
  return key;
}

void RowKeyInto(const MultiplayerStanding& entry, std::string& into) {
  char text[32];
  // The P keeps peer 1, slot 12 ("1P12") apart from peer 11, slot 2 ("11P2"). Two full-length ints
  // and the P take at most 23 characters, so the buffer cannot cut the key.
  const int n = entry.Slot ? std::snprintf(text, sizeof text, "%dP%d", entry.Peer, *entry.Slot)
                           : std::snprintf(text, sizeof text, "%d", entry.Peer);
  into.assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void AssignRows(RowMap& map, const std::vector<std::string_view>& keys, std::vector<int>& rows) {
  const std::size_t count = std::min(keys.size(), kMaxRows);
  rows.assign(count, 0);
  std::array<bool, kMaxRows + 1> taken{};
  for (std::size_t i = 0; i < count; ++i) {
    auto it = map.find(keys[i]);
    // The range tests must precede the look into `taken`, which they guard. A repeated key finds
    // its row taken and waits for the second pass.
    if (it == map.end() || it->second < 1 || it->second > static_cast<int>(kMaxRows) ||
        taken[static_cast<std::size_t>(it->second)])
      continue;
    rows[i] = it->second;
    taken[static_cast<std::size_t>(it->second)] = true;
  }
  // With keys A, B, C and a map holding B at 1 and C at 3, the first pass gives 0, 1, 3 and this
  // one gives A row 2. `next` stays within kMaxRows, because an entry still without a row means a
  // row is still free.
  int next = 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i] != 0) continue;
    while (taken[static_cast<std::size_t>(next)]) ++next;
    rows[i] = next;
    taken[static_cast<std::size_t>(next)] = true;
  }
  // The map becomes this drawing's: entries kept in place where they stay, so a steady board
  // allocates nothing.
  for (auto it = map.begin(); it != map.end();) {
    // Only the first `count` keys are searched, so a key past the cap loses its row too.
    const auto at = std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count),
                              std::string_view(it->first));
    if (at == keys.begin() + static_cast<std::ptrdiff_t>(count))
      it = map.erase(it);
    else
      ++it;
  }
  for (std::size_t i = 0; i < count; ++i) {
    auto it = map.find(keys[i]);
    if (it == map.end())
      map.emplace(std::string(keys[i]), rows[i]);
    else
      it->second = rows[i];
  }
}

std::string FitStandingName(std::string_view name, std::string_view suffix, double room,
                            const Measure& measure) {
  std::string text;
  text.append(name).append(suffix);
  std::string_view kept = name;
  // The suffix counts towards the width but is not cut, so the result can still be wider than the
  // room. A name of one multi-byte character can go whole, leaving "..." and the suffix.
  while (kept.size() > 1 && measure(text) > room) {
    kept = DropLastCharacter(kept);
    text.assign(kept).append("...").append(suffix);
  }
  return text;
}

const std::string& FittedNames::fit(std::string_view name, std::string_view suffix, double room,
                                    double zoom, const Measure& measure) {
  // Rooms of 80.2 and 80.9 share the key 80 and so the fit made first. Infinity and NaN become 0,
  // as converting them to an integer is undefined.
  const long whole = std::isfinite(room) ? static_cast<long>(std::floor(room)) : 0;
  const KeyView view{name, suffix, whole, zoom};
  auto it = fitted_.find(view);
  if (it != fitted_.end()) return it->second;
  std::string fitted = FitStandingName(name, suffix, room, measure);
  // Clearing before the insert keeps the returned reference valid; references from earlier calls
  // end here, so a caller should use the result before fitting another name.
  if (fitted_.size() >= kMostFitted) fitted_.clear();
  return fitted_
      .emplace(Key{std::string(name), std::string(suffix), whole, zoom}, std::move(fitted))
      .first->second;
}

int CountdownNumber(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  // Clamping comes before the cast because a double outside int's range has no defined conversion.
  // 2.01 gives 3, and -0.5 gives 0.
  return static_cast<int>(std::ceil(std::clamp(seconds, -1e6, 1e6)));
}

// Order matters: a controlling device in a money room still gets LeaderStartsNow, and a
// controller's name counts just when the stage is neither managed nor in a money room.
WaitingLine SecondWaitingLine(const WaitingFacts& facts) {
  if (facts.controls) return WaitingLine::LeaderStartsNow;
  if (facts.money_room) return WaitingLine::GameplayStarts;
  if (facts.managed) return WaitingLine::ManagedStarts;
  if (!facts.controller.empty()) return WaitingLine::WaitingForController;
  return WaitingLine::None;
}

std::string WaitingText(const ThemeResources& theme, const WaitingFacts& facts) {
  std::string text = FormatPrintf(StringOr(theme, kScreenMultiplayer, "WaitingForPlayers"),
                                  {Value(facts.ready), Value(facts.expected)});
  std::string second;
  switch (SecondWaitingLine(facts)) {
    case WaitingLine::LeaderStartsNow:
      second = StringOr(theme, kScreenMultiplayer, "LeaderStartsNow");
      break;
    case WaitingLine::GameplayStarts:
      second = StringOr(theme, "QLVMoneyMatch", "GameplayStarts");
      break;
    case WaitingLine::ManagedStarts:
      second = StringOr(theme, kScreenMultiplayer, "ManagedStarts");
      break;
    case WaitingLine::WaitingForController:
      second = FormatPrintf(StringOr(theme, kScreenMultiplayer, "WaitingForController"),
                            {Value(facts.controller)});
      break;
    case WaitingLine::None:
      break;
  }
  // A theme string that is present but empty adds no blank line, the same as None.
  if (!second.empty()) text.append("\n").append(second);
  return text;
}

}  // namespace qlv::together
