#pragma once
// The player option rows: the table of row descriptions `Overrides`, the generic row that
// fills in what a description leaves out, `CustomOptionRow`, and `ApplyMods`, which puts a
// player's stored options into effect without the options screen.
//
// A row stores into the player's `ActiveModifiers`: a SelectOne row its value under the row's
// name, a SelectMultiple row one truth value under each value's name. Each call of
// `CustomOptionRow` builds the row afresh, so it reflects the song, style, screen shape,
// preferences and installed noteskins of that moment.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/option_rows.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;
struct ActiveModifiers;

// One entry of `Overrides`: the functions that make the shown choices and the stored values
// as the row is built, and the rest of the row as it will stand (its flags and callbacks; an
// empty load or save is the generic one of its select type).
struct RowDescription {
  std::function<std::vector<std::string>()> Choices;
  std::function<std::vector<Value>()> Values;
  OptionRowDefinition row;
};

// The row descriptions by row name, kept per system.
struct Overrides {
  std::map<std::string, RowDescription, std::less<>> rows;
  // True only while `ApplyMods` runs.
  bool applying = false;
};
Overrides& OptionRowOverrides(System& sys);

// Fills `Overrides` with every row and defines `CustomOptionRow` over the core's stock one.
void InstallOptionRows(System& sys);
// Offers the rows to the engine's options screens.
void InstallOptionRowSource(System& sys);

// The row of that name; nothing when no row has it.
std::optional<OptionRowDefinition> BuildOptionRow(System& sys, std::string_view name);

// Puts the player's stored options into effect: every row loads and saves once.
void ApplyMods(System& sys, PlayerNumber pn);

// The engine's options level a row reads and writes: the stage level on the editor's options
// screen, else the preferred level.
ModsLevel OptionsLevel(const System& sys);
// The player's engine options at that level, changed by `change` and set back.
void ChangePlayerOptions(System& sys, PlayerNumber pn,
                         const std::function<void(PlayerOptions&)>& change);

// ---- The record by name ----------------------------------------------------------------------

// A key of the record as a value (a list of truth values for the timing windows); nil for an
// absent optional or a key the record does not have.
Value GetMod(const ActiveModifiers& mods, std::string_view key);
// Stores a value under a key when it has the key's kind (a whole number for an int field);
// false, and nothing changes, otherwise. Nil clears an optional key.
bool SetMod(ActiveModifiers& mods, std::string_view key, const Value& value);
// Whether the record has a key of that name.
bool HasMod(std::string_view key);

// ---- Generic loads and saves -----------------------------------------------------------------

Selections GenericLoad(System& sys, const OptionRowDefinition& row, Selections list,
                       PlayerNumber pn);
void GenericSave(System& sys, const OptionRowDefinition& row, const Selections& list,
                 PlayerNumber pn);
// The first marked entry (from 0); nothing when none is marked.
std::optional<std::size_t> FirstMarked(const Selections& list);
// The first marked entry that is one of the row's (from 0); nothing otherwise.
std::optional<std::size_t> MarkedEntry(const OptionRowDefinition& row, const Selections& list);
// Marks entry i (from 0) of a list of at least i + 1 entries.
Selections Marked(Selections list, std::size_t i);

// ---- Small helpers the row families share ----------------------------------------------------

// "TLPlayerOptions" strings.
std::string OptionString(const System& sys, const std::string& key);
// Every player's messages carry the engine's name for the player.
Value PlayerParams(PlayerNumber pn);
// A number written with "%g".
std::string FormatG(double n);
// Numbers from `from` to `to` by `step`, each written with a printf format.
std::vector<std::string> NumberTexts(int from, int to, const char* format);
std::vector<Value> TextValues(std::initializer_list<const char*> texts);
// Whether the current style is one in which two players share the sides.
bool RoutineStyle(const System& sys);
// Whether the screen is wider than 16:10 less 0.044.
bool WideScreen(const System& sys);
// A whole text that reads as a finite decimal number ("1.5", "-25", "1e3"); nothing for any
// other text (blanks, hexadecimal, "inf" and "nan" included).
std::optional<double> ReadNumber(std::string_view text);

// Each family adds its rows.
void AddSpeedAndLookRows(System& sys, Overrides& o);
void AddGameplayAidRows(System& sys, Overrides& o);
void AddGameRows(System& sys, Overrides& o);

}  // namespace qlv
