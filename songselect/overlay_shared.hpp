#pragma once
// What the pieces of song selection's overlay share: the wide-screen test, colours by
// difficulty and player, the player a message names, and the commands pieces answer.

#include <optional>
#include <string_view>

#include "platform/color.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;

// A screen whose width over height is above 16/10 - 0.044.
bool IsWideScreen(const System& sys);
// The colour of a chart's difficulty through the look's definition in force.
Color ChartColor(const System& sys, std::string_view difficulty);
// The player's colour through the look's definition in force.
Color SideColor(const System& sys, PlayerNumber pn);
// The player a message's `Player` (or `PlayerNumber`) names; nothing without one.
std::optional<PlayerNumber> MessagePlayer(const Value& params);
// "CurrentStepsP1Changed" / "CurrentStepsP2Changed", and the trail's.
const char* StepsChangedMessage(PlayerNumber pn);
const char* TrailChangedMessage(PlayerNumber pn);
// The time a length of seconds takes at the music rate: M:SS, or H:MM:SS past an hour; empty
// for nothing, a length that is not finite or a rate that is not above 0.
std::string LengthText(std::optional<double> seconds, double rate);
// Red, green and blue times the factor; alpha kept.
Color Scaled(Color c, double factor);

}  // namespace qlv

#include <memory>

#include "core/overridable.hpp"

namespace qlv::scene {
class Actor;
}

namespace qlv::fn::MoneyMatch {
// A live online match goes on while this game joins its room again.
inline constexpr Overridable<bool()> Rejoining{"QLV.MoneyMatch.Rejoining"};
// This game is in the room of an online match.
inline constexpr Overridable<bool()> InRoom{"QLV.MoneyMatch.InRoom"};
// Opens the money-match notice that is up and shown, when it can be opened here; false when
// none was. Song selection's menu button asks it first, so that while a notice shows the
// button opens its match instead of the menu.
inline constexpr Overridable<bool()> OpenNotice{"QLV.MoneyMatch.OpenNotice"};
// The layer of a live money match on song selection: the pick's turns and the match's strip.
// Defined by the money matches; without it the overlay's "MoneyMatch" frame stays empty.
inline constexpr Overridable<std::unique_ptr<scene::Actor>()> SongSelectLayer{
    "QLV.MoneyMatch.SongSelectLayer"};
}  // namespace qlv::fn::MoneyMatch

namespace qlv::fn::Rankings {
// The outside score service's board over song selection, which the menu's ArrowCloud entry
// opens. Defined by the rankings.
inline constexpr Overridable<std::unique_ptr<scene::Actor>()> ArrowCloudBoard{
    "QLV.ArrowCloudBoard"};
}  // namespace qlv::fn::Rankings

namespace qlv::fn::Together {
// The playing-together banner of song selection: whose turn it is to pick, what was picked, the
// song's download. Defined by playing together.
inline constexpr Overridable<std::unique_ptr<scene::Actor>()> SongSelectBanner{
    "MultiplayerSongSelectBanner"};
}  // namespace qlv::fn::Together
