#pragma once
// A player's options have one owner: these functions. Between screens they are held typed in
// the player's record (core/state_table.hpp): the theme's own options (`ActiveModifiers`) and
// the engine's options kept as the last stage began (`KeptOptions`, the engine's own
// `PlayerOptions`). Nothing the system passes itself goes through text: the engine's options
// string is read and written only at the profile's settings file (`LoadStoredOptions`,
// `StoredOptionsText`).
//
// The engine's option levels stay a copy beside the record, because the engine plays by them
// and a chart's own scripts may change them during play; the engine owns them. The kept options
// are what song selection puts back over them (`RestoreStoredOptions`). A few of the theme's
// options are the player's choice of one the engine plays by: the speed, the Mini, the visual
// delay, the noteskin and the timing windows. The record holds the choice as its row shows it
// and the settings file keeps it; the row's save (`ApplyMods` for every row) tells the engine,
// which may play otherwise for a while (a speed changed during play, a routine's shared speed,
// every window in "ITG"). The windows are set on both together by `SetTimingWindows`.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.hpp"

namespace qlv {

class System;

// The windows the engine judges the player by: every window in "ITG", the player's own
// (`ActiveModifiers.TimingWindows`) in the other modes.
std::array<bool, 5> EngineTimingWindows(const System& sys, PlayerNumber pn);
// Turns the player's windows on and off: the record's and the engine's together.
void SetTimingWindows(System& sys, PlayerNumber pn, const std::array<bool, 5>& windows);

// The number of an option the theme's record holds as its row's text with a unit (the Mini's
// "35%", the visual delay's "-20ms"): 35, -20. A text that is not a number followed by nothing
// but the unit (or nothing at all) reads as 0. The one reading of such a text, for the rows'
// saves and for what lays itself out by the option.
double OptionNumber(std::string_view text, std::string_view unit);

// The settings file's options text read in: the engine's preferred options from it, with the
// machine's fail type and the player's windows, kept as they then stand.
void LoadStoredOptions(System& sys, PlayerNumber pn, const std::string& text);
// The settings file's options text of the kept options; nothing while none are kept.
std::optional<std::string> StoredOptionsText(const System& sys,
                                             const std::optional<PlayerOptions>& kept);
// Song selection: the kept options back on the engine's preferred level where they drifted
// from them (a chart's scripts changed them during play): the speed, the modifiers and the
// noteskin as kept, the machine's fail type and the player's windows. The visual delay and the
// hide-notes threshold stay as the rows and the game mode set them.
void RestoreStoredOptions(System& sys, PlayerNumber pn);
// The stage's start (and a play link's options taken): the engine's preferred options as they
// stand now are kept.
void KeepStoredOptions(System& sys, PlayerNumber pn);

}  // namespace qlv
