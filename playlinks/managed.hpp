#pragma once
// The options a managed room forces on a player for one stage (`ApplyManagedOptions`): the
// player's own are captured before they are forced and put back afterwards, and while they are
// forced the profile's settings file is written from the capture. A capture belongs to the
// profile loaded when it was taken.

#include <memory>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "core/state_table.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"
#include "playlinks/context.hpp"

namespace qlv::playlinks {

struct ManagedCapture {
  std::string profile;  // the profile identity when it was taken
  std::shared_ptr<const ActiveModifiers> mods;
  std::optional<PlayerOptions> options;  // the engine's options kept (`KeptOptions`)
  int primary = 1, secondary = 5;
};

// The side's profile's GUID, a zero character and its folder.
std::string ProfileIdentity(const PlayLinksContext& cx, PlayerNumber pn);
// The side's capture when it belongs to the profile loaded now.
const ManagedCapture* ManagedOptionsFor(const PlayLinksContext& cx, PlayerNumber pn);
// "catalog_begin", "catalog_end", "capture", "apply", "restore_rate", "discard", "restore".
void ApplyManagedOptions(const PlayLinksContext& cx, PlayerNumber pn, const Value& rows,
                         const std::string& action);

namespace fn {
inline constexpr Overridable<void(PlayerNumber, const Value& rows, const std::string& action)>
    ApplyManagedOptions{"ApplyManagedOptions"};
}  // namespace fn

// Defines the hook and the profile hooks' view of the captures (a load step).
void InstallManagedOptions(const PlayLinksContext& cx);

}  // namespace qlv::playlinks
