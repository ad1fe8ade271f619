#pragma once
// The option rules a ranked play keeps, shared by the money matches' ranked rules and the
// outside event's play mode: the chart's own notes with a fail type that fails, and a C-mod
// played as the M-mod of the same speed on a chart that takes none, put back after the song.

#include <array>
#include <optional>
#include <string_view>

#include "platform/types.hpp"

namespace qlv {

class GameOptions;

namespace moneymatch {

// The modifiers that add or remove notes, in the order they are turned off.
inline constexpr std::array<std::string_view, 23> kNoteMods{
    "Little",  "Wide",    "Big",       "Quick",     "BMRize",  "Skippy",  "Echo",       "Stomp",
    "Planted", "Floored", "Twister",   "HoldRolls", "NoHolds", "NoRolls", "NoMines",    "NoJumps",
    "NoHands", "NoQuads", "NoStretch", "NoLifts",   "NoFakes", "Mines",   "AttackMines"};

// The player options' levels the rules set: preferred, stage and song.
inline constexpr std::array<ModsLevel, 3> kRuledPlayerLevels{ModsLevel::Preferred, ModsLevel::Stage,
                                                             ModsLevel::Song};

// The song options' levels the rate is set at: preferred, stage, song and current.
inline constexpr std::array<ModsLevel, 4> kRuledSongLevels{ModsLevel::Preferred, ModsLevel::Stage,
                                                           ModsLevel::Song, ModsLevel::Current};

// The C-mod speed each player was moved from, held for the running game (the system's keeps)
// until it is put back.
struct MovedSpeeds {
  std::array<std::optional<double>, 2> cmod;
};

// At every ruled level: each note modifier off, and the fail type ImmediateContinue unless it
// already fails at once.
void KeepNotes(GameOptions& options, PlayerNumber pn);
// A music rate of 1 at every ruled song level (and no haste, when asked).
void KeepRateOfOne(GameOptions& options, bool no_haste);
// A player on a C-mod (by the preferred options) plays the M-mod of that speed at every ruled
// level; the speed is remembered and returned. Nothing changes for any other speed.
std::optional<double> PlayOnMMod(GameOptions& options, MovedSpeeds& moved, PlayerNumber pn);
// A player moved by PlayOnMMod is on the C-mod again at every ruled level, once.
void RestoreSpeed(GameOptions& options, MovedSpeeds& moved, PlayerNumber pn);

}  // namespace moneymatch
}  // namespace qlv
