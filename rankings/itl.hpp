#pragma once
// What the play modes use of the outside event's mode (the rankings): whether the ITL choice is
// shown, why it cannot be played, and its game command. The rankings define them when they are
// built; until then nothing defines them, and the play-mode cards offer no ITL choice.

#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/types.hpp"

namespace qlv::fn::ITL {
// The online-service client is there, its feature "itl_mode" is on and the game is dance.
inline constexpr Overridable<bool()> ModeShown{"QLV.ITL.ModeShown"};
// Why the ITL choice cannot be played ("QLVITL" "NeedsPacks"), or nothing.
inline constexpr Overridable<std::optional<std::string>()> ModeUnavailable{
    "QLV.ITL.ModeUnavailable"};
// The ITL choice's game command.
inline constexpr Overridable<std::string()> Choice{"QLV.ITL.Choice"};
}  // namespace qlv::fn::ITL

namespace qlv::fn::ITL {
// After a song: records the player's result into their event file (the rankings' rules decide
// whether it counts); recording the same result again leaves the file as it was.
inline constexpr Overridable<void(PlayerNumber)> Record{"QLV.ITL.Record"};
// Puts a player the event moved from a C-mod to the M-mod of that speed back on the C-mod, once.
inline constexpr Overridable<void(PlayerNumber)> RestoreSpeed{"QLV.ITL.RestoreSpeed"};
// Marks the songs the player's completed quests unlocked in their event file.
inline constexpr Overridable<void(PlayerNumber)> TakeUnlocks{"QLV.ITL.TakeUnlocks"};
}  // namespace qlv::fn::ITL
