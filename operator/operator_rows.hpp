#pragma once
// The operator pages' own rows (`OperatorMenuOptionRows` and `offsetMS`): each is built afresh
// whenever a page that lists it is built, so it shows the stored value of that moment. Every
// row is one choice for all players; all but the stage dance are saved when their page is
// left, the stage dance as its choice changes (so the menu stage dances the new dance at once).
//
// A page lists one of these rows by its call, as the screen configuration writes it after
// "lua," ("OperatorMenuOptionRows.Theme()", "OperatorMenuOptionRows.LongAndMarathonTime("Long")",
// "offsetMS("GlobalOffsetSeconds", -1000, 1000)",
// "OperatorMenuOptionRows.ThemePref("RainbowMode")"); the row source answers those texts.

#include <optional>
#include <string>
#include <string_view>

#include "operator/context.hpp"
#include "platform/option_rows.hpp"

namespace qlv::OperatorRows {

OptionRowDefinition Theme(const OperatorContext& cx);
OptionRowDefinition EditorNoteskin(const OperatorContext& cx);
OptionRowDefinition OtherGamesSongs(const OperatorContext& cx);
OptionRowDefinition DefaultFailType(const OperatorContext& cx);
// kind "Long" or "Marathon": the row "<kind> Time" over "<kind>VerSongSeconds".
OptionRowDefinition LongAndMarathonTime(const OperatorContext& cx, const std::string& kind);
OptionRowDefinition MusicWheelSpeed(const OperatorContext& cx);
OptionRowDefinition VideoRenderer(const OperatorContext& cx);
OptionRowDefinition StageQuality(const OperatorContext& cx);
OptionRowDefinition StageDance(const OperatorContext& cx);
OptionRowDefinition MemoryCards(const OperatorContext& cx);
OptionRowDefinition CustomSongsMaxSeconds(const OperatorContext& cx);
OptionRowDefinition CustomSongsMaxMegabytes(const OperatorContext& cx);
OptionRowDefinition CustomSongsLoadTimeout(const OperatorContext& cx);
// The row of a theme preference that has choices, as the theme preference service offers it:
// its choices as text, opening on the service's choice for the current value; a choice made
// goes to the service at once (which sets the key and broadcasts "ThemePrefChanged"), a choice
// left as it opened is not made again. Nothing without the service, or for a key without a
// row there.
std::optional<OptionRowDefinition> ThemePref(const OperatorContext& cx, const std::string& key);
// A row over an engine preference in seconds, whose choices are whole milliseconds from low to
// high, widened to take in the stored value.
OptionRowDefinition OffsetMs(const OperatorContext& cx, const std::string& pref, int low, int high);

// The row a page's line names by its call; nothing for a text that is no such call.
std::optional<OptionRowDefinition> RowForCall(const OperatorContext& cx, std::string_view call);

// The fail word of `DefaultModifiers` changed to the one of a fail type ("Immediate",
// "ImmediateContinue", "Off"); nothing when the text is to stay as it is.
std::optional<std::string> WithFailWord(const std::string& modifiers, const std::string& type);

// Seconds as M:SS ("2:30").
std::string MinutesSeconds(int seconds);

// Answers the pages' rows ahead of the player rows' source.
void InstallOperatorRowSource(const OperatorContext& cx);

// What the theme row does with the chosen theme: nothing (the current one), switch at once (one
// of this system's family), or ask about resetting the engine's preferences first.
enum class ThemeSwitch { Nothing, Switch, AskFirst };
ThemeSwitch HowToSwitch(const OperatorContext& cx, const std::string& name);

}  // namespace qlv::OperatorRows
