/*
 * Builds option rows from a table of descriptions and carries their values to and from a player's
 * modifiers by name. InstallOptionRows fills the table, and BuildOptionRow turns one description
 * into a complete row on each request, adding the generic load and save where the description has
 * none. These reach the modifiers through GetMod and SetMod, which walk the field list of
 * ActiveModifiers. ApplyMods runs every row's load and save in turn for one player. The table
 * lives in a part of System, so it has to be filled before a row is asked for.
 */
#include "players/player_option_rows.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "core/later_subsystems.hpp"
#include "core/state_table.hpp"
#include "core/system.hpp"

namespace qlv {

namespace {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// An empty optional becomes nil, and so does a field of a type not listed here.
template <typename T>
Value ToValue(const T& v) {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                std::is_same_v<T, double> || std::is_same_v<T, int>) {
    return Value(v);
  } else if constexpr (IsOptional<T>::value) {
    return v ? ToValue(*v) : Value();
  } else if constexpr (std::is_same_v<T, std::array<bool, 5>>) {
    std::vector<Value> flags(v.begin(), v.end());
    return Value::list(std::move(flags));
  } else {
    return Value();
  }
}

// Types must match exactly, with no conversion from text to number or the like. On a false answer
// out keeps its old value, since the optional and the flag list are filled in a local first.
template <typename T>
bool FromValue(const Value& value, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_text()) return false;
    out = value.as_text();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_bool()) return false;
    out = value.as_bool();
  } else if constexpr (std::is_same_v<T, double>) {
    if (!value.is_number() || !std::isfinite(value.as_number())) return false;
    out = value.as_number();
  } else if constexpr (std::is_same_v<T, int>) {
    // Takes whole numbers up to 1e9 either way, so the cast cannot overflow: 3.0 is stored as 3,
    // 2.5 is refused. NaN fails the first comparison with its own floor and infinity fails the
    // limit.
    if (!value.is_number() || value.as_number() != std::floor(value.as_number()) ||
        std::fabs(value.as_number()) > 1e9)
      return false;
    out = static_cast<int>(value.as_number());
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_nil()) {
      out.reset();
      return true;
    }
    typename T::value_type inner{};
    if (!FromValue(value, inner)) return false;
    out = std::move(inner);
  } else if constexpr (std::is_same_v<T, std::array<bool, 5>>) {
    if (!value.is_table() || value.as_table().array.size() != 5) return false;
    std::array<bool, 5> flags{};
    for (std::size_t i = 0; i < 5; ++i) {
      const Value& flag = value.as_table().array[i];
      if (!flag.is_bool()) return false;
      flags[i] = flag.as_bool();
    }
    out = flags;
  } else {
    return false;
  }
  return true;
}

// Rows that stay per player in a routine style.
bool PerPlayerInRoutine(std::string_view name) {
  for (std::string_view row :
       {"NoteSkin", "NoteSkinVariant", "JudgmentGraphic", "ComboFont", "HoldJudgment"})
    if (row == name) return true;
  return false;
}

// The engine's option called like the row, for the rows that have one.
Value EngineOption(const PlayerOptions& o, std::string_view name) {
  // An empty skin name counts as no option, so the load goes on to the row's first value.
  if (name == "NoteSkin" && !o.noteskin.empty()) return Value(o.noteskin);
  return Value();
}

}  // namespace

// Nil can mean an unknown key as well as an empty field; HasMod tells the two apart.
Value GetMod(const ActiveModifiers& mods, std::string_view key) {
  Value out;
  ForEachField<ActiveModifiers>([&](const auto& entry) {
    if (entry.name == key) out = ToValue(entry.get(mods));
  });
  return out;
}

// False for an unknown key or a value of the wrong type; the modifiers are then unchanged.
bool SetMod(ActiveModifiers& mods, std::string_view key, const Value& value) {
  bool stored = false;
  ForEachField<ActiveModifiers>([&](const auto& entry) {
    if (entry.name == key) stored = FromValue(value, mods.*entry.member);
  });
  return stored;
}

bool HasMod(std::string_view key) {
  bool found = false;
  ForEachField<ActiveModifiers>([&](const auto& entry) { found = found || entry.name == key; });
  return found;
}

Overrides& OptionRowOverrides(System& sys) {
  return sys.part<Overrides>();
}

ModsLevel OptionsLevel(const System& sys) {
  return sys.svc.screens.top_screen_name() == "ScreenEditOptions" ? ModsLevel::Stage
                                                                  : ModsLevel::Preferred;
}

// The change is made on a copy and reaches the engine only through the set at the end. The level
// is read once, so both calls use the same one.
void ChangePlayerOptions(System& sys, PlayerNumber pn,
                         const std::function<void(PlayerOptions&)>& change) {
  const ModsLevel level = OptionsLevel(sys);
  PlayerOptions o = sys.svc.options.player_options(pn, level);
  change(o);
  sys.svc.options.set_player_options(pn, level, o);
}

std::optional<std::size_t> FirstMarked(const Selections& list) {
  const auto it = std::find(list.begin(), list.end(), true);
  if (it == list.end()) return std::nullopt;
  return static_cast<std::size_t>(it - list.begin());
}

// Also refuses a mark past the row's end: in a row of 3 entries, a list whose first mark is at 4
// gives nothing.
std::optional<std::size_t> MarkedEntry(const OptionRowDefinition& row, const Selections& list) {
  const auto i = FirstMarked(list);
  if (!i || *i >= row.size()) return std::nullopt;
  return i;
}

// Grows the list when it is too short, and leaves other marks standing, so the caller passes a
// list without marks to get a single choice.
Selections Marked(Selections list, std::size_t i) {
  if (list.size() <= i) list.resize(i + 1, false);
  list[i] = true;
  return list;
}

Selections GenericLoad(System& sys, const OptionRowDefinition& row, Selections list,
                       PlayerNumber pn) {
  if (row.SelectType == RowSelect::SelectMultiple) {
    const ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
    list.resize(row.size(), false);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Value key = row.value_at(i);
      // In a multiple row each value is itself the name of a modifier, and the entry is marked
      // when that modifier is truthy.
      list[i] = key.is_text() && GetMod(mods, key.as_text()).truthy();
    }
    return list;
  }
  // For a single choice the first truthy one wins: the stored modifier, the engine's option, the
  // row's first value.
  Value wanted = GetMod(sys.player(pn).ActiveModifiers, row.Name);
  if (!wanted.truthy())
    wanted = EngineOption(sys.svc.options.player_options(pn, OptionsLevel(sys)), row.Name);
  if (!wanted.truthy()) wanted = row.value_at(0);
  for (std::size_t i = 0; i < row.size(); ++i)
    if (row.value_at(i) == wanted) return Marked(std::move(list), i);
  // A stored value the row no longer offers falls back to the first entry.
  return Marked(std::move(list), 0);
}

void GenericSave(System& sys, const OptionRowDefinition& row, const Selections& list,
                 PlayerNumber pn) {
  ActiveModifiers& mods = sys.player(pn).ActiveModifiers;
  if (row.SelectType == RowSelect::SelectMultiple) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Value key = row.value_at(i);
      // Entries the list does not reach are stored as false, so a short list turns the rest off.
      if (key.is_text()) SetMod(mods, key.as_text(), Value(i < list.size() && list[i]));
    }
    return;
  }
  // With no usable mark the old value stays.
  if (const auto i = MarkedEntry(row, list)) SetMod(mods, row.Name, row.value_at(*i));
}

std::optional<OptionRowDefinition> BuildOptionRow(System& sys, std::string_view name) {
  const Overrides& overrides = OptionRowOverrides(sys);
  const auto it = overrides.rows.find(name);
  if (it == overrides.rows.end()) return std::nullopt;
  const RowDescription& d = it->second;
  OptionRowDefinition row = d.row;
  // The name comes from the table's key, because the generic load and save use row.Name to find
  // the modifier.
  row.Name = std::string(name);
  row.Choices.clear();
  row.Values.reset();
  // The lists are made by calling the description's functions at each build, so a row reflects the
  // state at that moment. Choices and values are paired by position.
  if (d.Values) {
    std::vector<Value> values = d.Values();
    if (d.Choices) {
      row.Choices = d.Choices();
    } else {
      // Without its own choices the row shows the theme's string for each value's text.
      for (const Value& v : values) row.Choices.push_back(OptionString(sys, v.to_plain_text()));
    }
    row.Values = std::move(values);
  } else if (d.Choices) {
    row.Choices = d.Choices();
  }
  if (RoutineStyle(sys) && !PerPlayerInRoutine(name)) row.OneChoiceForAllPlayers = true;
  // The fallback functions refer to sys, so a built row must not outlive it.
  if (!row.LoadSelections)
    row.LoadSelections = [&sys](const OptionRowDefinition& r, Selections list, PlayerNumber pn) {
      return GenericLoad(sys, r, std::move(list), pn);
    };
  if (!row.SaveSelections)
    row.SaveSelections = [&sys](const OptionRowDefinition& r, const Selections& list,
                                PlayerNumber pn) { GenericSave(sys, r, list, pn); };
  return row;
}

void ApplyMods(System& sys, PlayerNumber pn) {
  Overrides& overrides = OptionRowOverrides(sys);
  // The names are copied first, so the loop holds no iterator into the table while the rows'
  // functions run.
  std::vector<std::string> names;
  for (const auto& entry : overrides.rows) names.push_back(entry.first);
  // Set just for this pass; an exit added inside the loop must clear it too.
  overrides.applying = true;
  for (const std::string& name : names) {
    const auto row = BuildOptionRow(sys, name);
    if (!row) continue;
    // Saving what was just loaded also stores defaults: with the generic functions, an unset
    // single choice loads as entry 0 and the save then writes that entry's value.
    const Selections loaded = row->LoadSelections(*row, Selections(row->size(), false), pn);
    row->SaveSelections(*row, loaded, pn);
  }
  overrides.applying = false;
}

void InstallOptionRows(System& sys) {
  Overrides& overrides = OptionRowOverrides(sys);
  // Emptied first, so a second run does not keep rows from the one before.
  overrides.rows.clear();
  AddSpeedAndLookRows(sys, overrides);
  AddGameplayAidRows(sys, overrides);
  AddGameRows(sys, overrides);
  // The table is read at each call, so rows changed later are seen without defining this again.
  sys.functions.define(fn::CustomOptionRow,
                       [&sys](const std::string& name) { return BuildOptionRow(sys, name); });
}

void InstallOptionRowSource(System& sys) {
  if (OptionRowService* service = sys.svc.option_rows)
    sys.keep(service->set_row_source(
        [&sys](const std::string& name) { return BuildOptionRow(sys, name); }));
}

// ---- Helpers ---------------------------------------------------------------------------------

std::string OptionString(const System& sys, const std::string& key) {
  return sys.svc.theme.get_string("TLPlayerOptions", key);
}

Value PlayerParams(PlayerNumber pn) {
  Value params = Value::table(true);
  params.as_table().set("Player", Value(EngineName(pn)));
  return params;
}

// %g keeps six significant digits and drops trailing zeros: 1.50 gives "1.5", 450 gives "450".
std::string FormatG(double n) {
  return FormatPrintf("%g", {Value(n)});
}

// Both ends are included: 1 to 3 with "%d" gives "1", "2", "3". A from above to gives an empty
// list.
std::vector<std::string> NumberTexts(int from, int to, const char* format) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(FormatPrintf(format, {Value(i)}));
  return out;
}

std::vector<Value> TextValues(std::initializer_list<const char*> texts) {
  std::vector<Value> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

bool RoutineStyle(const System& sys) {
  const Style* style = sys.svc.style.current_style();
  return style && style->type == StyleType::TwoPlayersSharedSides;
}

std::optional<double> ReadNumber(std::string_view text) {
  // strtod would skip leading blanks and accept hexadecimal, "nan" and "inf"; refusing x and n
  // keeps those spellings out.
  if (text.empty() || text.find_first_of(" \t\r\nxXnN") != std::string_view::npos)
    return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The whole text must be used up, so "12a" is refused, and "1e999" overflows to infinity and is
  // refused too. "1e3" passes as 1000.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool WideScreen(const System& sys) {
  const double h = sys.svc.display.height();
  // The limit is 1.6 - 0.044 = 1.556, so 16:10 (1.6) and 16:9 (1.778) are wide and 4:3 (1.333) is
  // not. A height of 0 answers false before the division.
  return h > 0 && sys.svc.display.width() / h > 16.0 / 10.0 - 0.044;
}

}  // namespace qlv
