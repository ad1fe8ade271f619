#pragma once
// What the look and the front end use of later subsystems, as overridable functions with the
// least stock behaviour (`QLV.MoneyMatch.Live` is `fn::MoneyMatch::Live`). The subsystem that owns
// each defines it over the stock one when it is built.
//
// Money matches: until that subsystem exists no match is ever live or due, none needs anyone,
// and the corners keep their usual texts.

#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

namespace fn::MoneyMatch {
// A match is being played here.
inline constexpr Overridable<bool()> Live{"QLV.MoneyMatch.Live"};
// Live, side by side.
inline constexpr Overridable<bool()> LocalLive{"QLV.MoneyMatch.LocalLive"};
// A screen being built shows the standing of a match: live, or a result is due.
inline constexpr Overridable<bool()> Showing{"QLV.MoneyMatch.Showing"};
// How many matches need something from a player here.
inline constexpr Overridable<int()> NeedsCount{"QLV.MoneyMatch.NeedsCount"};
// Called as the title menu opens the matches screen: its Back returns to the title menu.
inline constexpr Overridable<void()> FromTitle{"QLV.MoneyMatch.FromTitle"};
// What the footer's corner shows under a side in place of its credit text, or nothing.
inline constexpr Overridable<std::optional<std::string>(PlayerNumber)> FooterName{
    "QLV.MoneyMatch.FooterName"};
// The text for the all-capitals fonts: upper case, every middle dot a bullet.
inline constexpr Overridable<std::string(const std::optional<std::string>&)> Caps{
    "QLV.MoneyMatch.Caps"};
}  // namespace fn::MoneyMatch

// The messages of the money matches.
inline constexpr const char* kMoneyMatchChanged = "QLVMoneyMatchChanged";
inline constexpr const char* kNoticeOverHeader = "QLVNoticeOverHeader";

// Defines the stock money-match functions (a load step of the look's).
void InstallMoneyMatchServices(System& sys);

}  // namespace qlv
