#pragma once
// The layers of the operator menu's screens: the glass under the rows, the info panel beside
// them (with a page's summary on the menu and a setting's recommended value on a settings
// page), the row the cursor comes back to, the checks that keep the operator inside the menu
// while the machine cannot run the game, the work done each time the menu begins, the rows'
// frames and the option screens' disqualification notice.
//
// The menu's layers (`ScreenOptionsService`) also serve its pages of pages, which fall back on
// it; the settings pages (`ScreenOptionsServiceChild`) have their own.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "operator/context.hpp"
#include "scene/frame.hpp"

namespace qlv {
class ThemeResources;
}  // namespace qlv

namespace qlv::OperatorMenu {

inline constexpr const char* kMenu = kScreenOptionsService;

// The title of a settings page's row from its line: an engine configuration row's name, a
// row-making call's only quoted argument when "OptionTitles" has it, else the row's own name;
// nothing for a line of neither kind.
std::optional<std::string> LineTitle(const ThemeResources& theme, const std::string& row,
                                     const std::string& line);
// Every page's summary, by the menu's row name: up to six of its rows' titles, a line each,
// and "..." when it has more. Read from the screen configuration once, as the overlay is built.
std::map<std::string, std::string> PageSummaries(const OperatorContext& cx);

// What the checks found as the operator leaves through Exit: the messages shown, in order, and
// the screen that the last failing check sends the operator to (nothing when all passed).
struct ExitCheck {
  std::vector<std::string> messages;
  std::optional<std::string> screen;
};
ExitCheck CheckOnExit(const OperatorContext& cx);
// Whether Back may leave the menu: the checks in order, up to the first failure; the message
// of the render-to-texture check when that one failed.
bool BackAllowed(const OperatorContext& cx, std::string* message = nullptr);

// The work done as the menu or one of its pages of pages begins.
void Begin(const OperatorContext& cx);

// The frames of the operator screens' rows ("OptionRowSimpleService Frame", ...) and the
// disqualification notice ("ScreenOptions disqualify"); null for any other name.
std::unique_ptr<scene::Frame> Graphic(const OperatorContext& cx, const std::string& name);

void InstallOperatorMenu(const OperatorContext& cx);

}  // namespace qlv::OperatorMenu
