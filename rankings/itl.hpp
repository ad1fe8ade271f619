#pragma once
// What the play modes use of the outside event's mode (the rankings): whether the ITL choice is
// shown, why it cannot be played, and its game command. The rankings define them when they are
// built; until then nothing defines them, and the play-mode cards offer no ITL choice.

#include <optional>
#include <string>

#include "core/overridable.hpp"

namespace qlv::fn::ITL {
// The online-service client is there, its feature "itl_mode" is on and the game is dance.
inline constexpr Overridable<bool()> ModeShown{"QLV.ITL.ModeShown"};
// Why the ITL choice cannot be played ("QLVITL" "NeedsPacks"), or nothing.
inline constexpr Overridable<std::optional<std::string>()> ModeUnavailable{
    "QLV.ITL.ModeUnavailable"};
// The ITL choice's game command.
inline constexpr Overridable<std::string()> Choice{"QLV.ITL.Choice"};
}  // namespace qlv::fn::ITL
