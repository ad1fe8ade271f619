#pragma once
// The edit menu (`ScreenEditMenu`): its underlay (a glass panel behind the engine's seven rows,
// the row names' darker column, hairlines between rows and the cursor's row lit), the music
// rate set back to 1 each time the menu opens, and the last chart edited, kept in four theme
// preferences so that the menu opens on it again, also after a restart.

#include <string>
#include <string_view>
#include "core/screen_names.hpp"
#include "operator/context.hpp"

namespace qlv::EditMenu {

inline constexpr const char* kScreen = kScreenEditMenu;

// The style a steps type is played in: its words after the first two, lower-cased
// ("StepsType_Dance_Single" gives "single").
std::string StyleNameOf(std::string_view steps_type);

// Makes the stored song current and, when the stored chart is valid for the current game, joins
// its players, sets its style and gives player 1 (and player 2 for couple and routine) its
// chart, or none where the song no longer has it.
void RestoreLastChart(const OperatorContext& cx);
// Stores the current song, player 1's chart and the style's type, and saves the preferences;
// nothing without a song, a chart or a style.
void RememberLastChart(const OperatorContext& cx);

void InstallEditMenu(const OperatorContext& cx);

}  // namespace qlv::EditMenu
