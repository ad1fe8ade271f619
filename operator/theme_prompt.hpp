#pragma once
// The question asked before the machine switches to a theme outside this system's family
// (`ScreenPromptToResetPreferencesToStock`): reset the engine preferences this system manages
// to the engine's own defaults and switch, switch without resetting, or go back to the operator
// page. The theme is the one the theme row left in `TL.NextTheme`.

#include <cstddef>
#include "core/screen_names.hpp"
#include "operator/context.hpp"

namespace qlv::ThemePrompt {

inline constexpr const char* kScreen = kScreenPromptToResetPreferencesToStock;

enum Choice : std::size_t { Yes = 0, No = 1, Cancel = 2 };

// The focus after a Left (-1) or Right (+1), wrapping at both ends.
std::size_t Moved(std::size_t focus, int direction);

void InstallThemePrompt(const OperatorContext& cx);

}  // namespace qlv::ThemePrompt
