#pragma once
// What the online account hands to the money-match model (a later subsystem), as overridable
// functions whose stock definitions are that model's absence: nothing is polled, heard or told.

#include <string>

#include <nlohmann/json.hpp>

#include "core/overridable.hpp"
#include "online/context.hpp"
#include "platform/value.hpp"

namespace qlv::fn::MoneyMatch {
// Reads the matches that are due for a read (the ticker, every 0.25 s).
inline constexpr Overridable<void()> Poll{"QLV.MoneyMatch.Poll"};
// A match as the service sees it, heard on the realtime socket of the account `username`.
// The event's data as it came (untrusted), read once by the model.
inline constexpr Overridable<void(const std::string& username, const nlohmann::json& match)> Heard{
    "QLV.MoneyMatch.Heard"};
// The online-service client's answer for a side's song submitted in a match.
inline constexpr Overridable<void(const std::string& player, const Value& match)> HeardPlay{
    "QLV.MoneyMatch.HeardPlay"};
// The session service's room messages.
inline constexpr Overridable<void()> RoomChanged{"QLV.MoneyMatch.RoomChanged"};
inline constexpr Overridable<void()> UpdatePicker{"QLV.MoneyMatch.UpdatePicker"};
inline constexpr Overridable<void()> StageAborted{"QLV.MoneyMatch.StageAborted"};
inline constexpr Overridable<void()> SongSelected{"QLV.MoneyMatch.SongSelected"};
inline constexpr Overridable<void()> StagePlayed{"QLV.MoneyMatch.StagePlayed"};
// The top screen changed.
inline constexpr Overridable<void(const std::string& screen)> ScreenChanged{
    "QLV.MoneyMatch.ScreenChanged"};
}  // namespace qlv::fn::MoneyMatch

namespace qlv::online {
// Defines the stock functions (a load step of the online account's).
void DefineOnlineLaterSubsystems(const OnlineContext& cx);
}  // namespace qlv::online
