#pragma once
// The title picture's prompt, shared by the intro's last picture and the title screens, so that
// one carries straight on from the other (the logo's place is the transitions' TitleLogo).

#include <string>

#include "scene/frame.hpp"

namespace qlv {

class System;

// The logo art's height over its width.
inline constexpr double LOGO_ASPECT = 493.0 / 1096.0;

// The prompt's line: on the riser's face (on the floor below the pad on a portrait screen),
// never lower than 78 above the screen's bottom.
double PromptY(const System& sys);

// The prompt's words. In the arcade form a paying machine without a whole credit asks for
// credits; otherwise "Tap" where players mostly tap, else "Press".
std::string PromptWords(const System& sys, bool arcade);

// The prompt at (cx, PromptY), children "Shade", "Prompt" (a glowing text) and "Tagline"; every
// piece fully opaque.
scene::Frame TitlePrompt(const System& sys, const std::string& words);

}  // namespace qlv
