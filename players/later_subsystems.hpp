#pragma once
// What the players' subsystem uses of later subsystems (money matches, playing together, play
// links, the online account). Each is an overridable function whose stock definition here is
// that subsystem's absence: no match live, no session, no play link, the account offline. The
// subsystem that owns it defines it over the stock one when it is built.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/overridable.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;
struct ActiveModifiers;

namespace scene {
class Frame;
}

// A player's own options kept while a managed room forces others.
struct ManagedSnapshot {
  std::string profile_dir;
  std::shared_ptr<const ActiveModifiers> mods;
  std::optional<PlayerOptions> options;  // the engine's options kept (`KeptOptions`)
};

namespace fn {
namespace MoneyMatch {
inline constexpr Overridable<bool()> Live{"QLV.MoneyMatch.Live"};
inline constexpr Overridable<bool()> LocalLive{"QLV.MoneyMatch.LocalLive"};
inline constexpr Overridable<PlayerNumber()> ChartSide{"QLV.MoneyMatch.ChartSide"};
inline constexpr Overridable<void()> ApplyRules{"QLV.MoneyMatch.ApplyRules"};
// The match's lines on every player-options page (why options are gone, and side by side who
// picked the song and how long is left); null outside money matches.
inline constexpr Overridable<std::unique_ptr<scene::Frame>()> OptionsLayer{
    "ScreenPlayerOptions overlay/MoneyMatch"};
}  // namespace MoneyMatch
namespace Together {
// The play-together stage's rate while a stage is on; nothing otherwise.
inline constexpr Overridable<std::optional<double>()> StageRate{"MultiplayerStageRate"};
inline constexpr Overridable<bool()> Following{"MultiplayerFollowing"};
inline constexpr Overridable<bool()> ChartLocked{"MultiplayerChartLocked"};
}  // namespace Together
namespace PlayLink {
inline constexpr Overridable<bool()> Ready{"QLV.PlayLink.Ready"};
inline constexpr Overridable<bool(const std::string& value)> OptionsNextChosen{
    "QLV.PlayLink.OptionsNextChosen"};
// The player options opened: the way on starts as the song. Defined only by play links.
inline constexpr Overridable<void()> OptionsOpened{"QLV.PlayLink.OptionsOpened"};
// Writes the link's words on the top options screen's last row and explanations, changing only
// what differs. Defined only by play links.
inline constexpr Overridable<void()> OptionsWords{"QLV.PlayLink.OptionsWords"};
// Back from a link's card: leaves the top options page as Start does, every row taken, but
// towards its previous screen; refuses (changing nothing) while no link is ready. Defined only
// by play links.
inline constexpr Overridable<void()> BackOutOfOptions{"QLV.PlayLink.BackOutOfOptions"};
}  // namespace PlayLink
// The side's managed snapshot when it belongs to the profile loaded in that side's slot.
inline constexpr Overridable<std::optional<ManagedSnapshot>(PlayerNumber)> ManagedOptionsFor{
    "QLV.ManagedOptionsFor"};
// Forgets the side's managed snapshot.
inline constexpr Overridable<void(PlayerNumber)> DropManagedOptions{"QLV.DropManagedOptions"};
// After a player's profile loaded, and after every profile save, with the profile's folder.
inline constexpr Overridable<void(PlayerNumber, const std::string& dir)> ProfileLoaded{
    "QLV.ProfileLoaded"};
inline constexpr Overridable<void(const std::string& dir)> RemoteProfileSaved{
    "QLV.RemoteProfileSaved"};
// Whether players may sign in with an account instead of picking a local profile.
inline constexpr Overridable<bool()> RemoteProfilesOn{"QLV.RemoteProfilesOn"};
// The name of the account a local profile folder signs in as; nothing when not linked.
inline constexpr Overridable<std::optional<std::string>(const std::string& dir)> LinkedName{
    "QLV.LinkedName"};
// Queues the side to sign in after profile selection.
inline constexpr Overridable<void(PlayerNumber)> QueueRemoteSignIn{"QLV.QueueRemoteSignIn"};
// Forgets what a side that signed in on profile selection brings (`QLV.Prepared[pn] = nil`).
inline constexpr Overridable<void(PlayerNumber)> DropPrepared{"QLV.DropPrepared"};
// Brings a local profile kept for an account up to date, then calls done(ok, message); an
// addition of the online account, tested for before use (the stock functions leave it out).
using RefreshDone = std::function<void(bool ok, const std::string& message)>;
using RefreshProgress = std::function<void(const std::string& text)>;
inline constexpr Overridable<void(const std::string& dir, RefreshProgress, RefreshDone)>
    RefreshKeptProfile{"QLV.RefreshKeptProfile"};
}  // namespace fn

// The sides queued to sign in after profile selection, first first.
struct RemoteSignInQueue {
  std::vector<PlayerNumber> sides;
};

// Defines every function above as its subsystem's absence (offline: remote profiles on only as
// "/Save/Quorlavine/remote-profiles-on.txt" remembers, read once; no profile linked).
void DefinePlayersLaterSubsystems(System& sys);

}  // namespace qlv
