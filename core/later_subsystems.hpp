#pragma once
// What the theme core uses of later subsystems: the play modes' services are overridable
// functions (`QLV.Tutorial.On` is `fn::Tutorial::On`), each defined here as a stock definition
// with the least behaviour the core needs; the subsystem that owns it overrides it when it is
// built.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/overridable.hpp"
#include "platform/option_rows.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

namespace fn {
namespace Tutorial {
inline constexpr Overridable<bool()> On{"QLV.Tutorial.On"};
// Sets up the training song and answers the screen to go to.
inline constexpr Overridable<std::string()> Prepare{"QLV.Tutorial.Prepare"};
}  // namespace Tutorial
namespace Workout {
inline constexpr Overridable<bool()> On{"QLV.Workout.On"};
inline constexpr Overridable<std::string()> AfterResults{"QLV.Workout.AfterResults"};
// The goal's progress, 0 to 1 or past 1 once passed; nothing without a goal.
inline constexpr Overridable<std::optional<double>(PlayerNumber)> Progress{"QLV.Workout.Progress"};
// Whether the course under way ends after this song (an endless course once every goal is met);
// the screen configuration's gameplay setting StopCourseEarly asks it.
inline constexpr Overridable<bool()> StopCourseEarly{"QLV.Workout.StopCourseEarly"};
}  // namespace Workout
namespace MoneyMatch {
// Song selection's two-part selection, while a side-by-side match is live with both sides
// joined: the picker's Start settles the song and chart, the other player's agrees to it; the
// screen configuration's song-selection setting TwoPartSelection asks it.
inline constexpr Overridable<bool()> ConfirmsOnSongSelect{"QLV.MoneyMatch.ConfirmsOnSongSelect"};
}  // namespace MoneyMatch
namespace LateJoin {
// The most stages any joined player has left.
inline constexpr Overridable<int()> MostStagesLeft{"QLV.LateJoin.MostStagesLeft"};
// The players whose own set is over while others play on.
inline constexpr Overridable<std::vector<PlayerNumber>()> Finished{"QLV.LateJoin.Finished"};
// Lets the finished players leave; false when there are none.
inline constexpr Overridable<bool()> LetFinishedGo{"QLV.LateJoin.LetFinishedGo"};
// Forgets the players waiting to join.
inline constexpr Overridable<void()> Forget{"QLV.LateJoin.Forget"};
}  // namespace LateJoin
namespace PlayModes {
// The play mode is a Battle (the engine's Rave or Battle).
inline constexpr Overridable<bool()> IsBattle{"QLV.PlayModes.IsBattle"};
// The play mode is the Survival course mode (the engine's Oni).
inline constexpr Overridable<bool()> IsSurvival{"QLV.PlayModes.IsSurvival"};
// Why a play-mode choice cannot be taken; nothing when it can.
inline constexpr Overridable<std::optional<std::string>(const std::string& choice)> Unavailable{
    "QLV.PlayModes.Unavailable"};
}  // namespace PlayModes
}  // namespace fn

// Defines the stock tutorial, workout, late-join and play-mode functions.
void InstallPlayModeServices(System& sys);

namespace fn {
// The player option row of that name; the players' subsystem defines every row over the stock
// definition, which knows the timing-windows row alone.
inline constexpr Overridable<std::optional<OptionRowDefinition>(const std::string& name)>
    CustomOptionRow{"CustomOptionRow"};
}  // namespace fn

// The timing-windows row's load for a player: in the casual game mode the player's windows
// become {on, on, on, off, off} and entry 2 (index 1) is marked; otherwise every window is on
// again, in the record and in the engine's options, and entry 1 (index 0) is marked. Answers
// the index.
std::size_t LoadTimingWindows(System& sys, PlayerNumber pn);

// Defines the stock option rows.
void InstallStockOptionRows(System& sys);

// The player option row of that name; nothing when no row has it.
std::optional<OptionRowDefinition> CustomOptionRow(System& sys, const std::string& name);

// The picture of a profile: "avatar", then "profile picture" in the profile's folder, then the
// display name in "/Appearance/Avatars/", each as png, jpg, jpeg, bmp or gif; nothing when none
// is there. A display name that could leave the avatars folder is never used as a file name.
std::optional<std::string> GetAvatarPath(const System& sys, const std::string& profile_dir,
                                         const std::string& display_name);
// The same look-up for many profiles at once (a visit of profile selection): the avatars folder
// is listed once as it is made, each profile's folder once per look-up unless its names are
// given (as the profile list read them), and only a name found in a listing is probed.
class AvatarLookup {
 public:
  explicit AvatarLookup(const System& sys);
  std::optional<std::string> path(const std::string& profile_dir, const std::string& display_name,
                                  const std::vector<std::string>* entries = nullptr) const;

 private:
  const System& sys_;
  std::vector<std::string> avatars_;  // the avatars folder's entries, sorted
};
// The avatar picture of the profile in a player's slot, or nothing.
std::optional<std::string> GetPlayerAvatarPath(const System& sys, PlayerNumber pn);

}  // namespace qlv
