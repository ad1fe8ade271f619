#pragma once
// The theme options page (`ScreenThemeOptions`): this system's own settings page, where the
// start-up checks send the operator to choose another visual style. It is one of the engine's
// settings pages whose rows are the theme preference service's rows, one for each preference
// with choices, in the order they were declared: its LineNames ask "Branch.ThemeOptionsLines",
// which answers each row's call (`OperatorMenuOptionRows.ThemePref("<key>")`). A choice is
// made as it changes; leaving the page either way saves the theme preferences.

#include <string>

#include "operator/context.hpp"

namespace qlv::ThemeOptions {

// The page's rows, as its LineNames: one call a row, comma-separated; empty without the
// service.
std::string LineNames(const OperatorContext& cx);

// Answers the page's LineNames (at every load, as the screen flow's steps are made again).
void DefineLineNames(const OperatorContext& cx);
// Saves the theme preferences as the page ends.
void InstallThemeOptions(const OperatorContext& cx);

}  // namespace qlv::ThemeOptions
