/*
 * Places, words and builds the title prompt for the screen's shape and the machine's credits.
 * TitlePrompt gets its height from PromptY but takes its words from the caller, who can get them
 * from PromptWords.
 */
#include "frontend/title_picture.hpp"

#include <algorithm>

#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "scene/sprite.hpp"

namespace qlv {

double PromptY(const System& sys) {
  const bool portrait = IsPortraitScreen(sys);
  const double y = Look::StagePoint(sys, 0.5, portrait ? 0.86 : 0.765).y;
  // y grows downwards, so the smaller value is the higher place: on a screen 720 high the prompt
  // goes no lower than 642.
  return std::min(y, sys.svc.display.height() - 78);
}

std::string PromptWords(const System& sys, bool arcade) {
  // Only the arcade form in pay mode looks at the credits; in any other case the touch or key
  // wording is used, even with none.
  if (arcade && sys.svc.machine.coin_mode() == CoinMode::Pay && GetCredits(sys).Credits <= 0)
    return sys.svc.theme.get_string(kScreenLogo, "EnterCreditsToPlay");
  return sys.svc.theme.get_string(kScreenPressStart, Look::TouchFirst(sys) ? "Tap" : "Press");
}

scene::Frame TitlePrompt(const System& sys, const std::string& words) {
  const double w = sys.svc.display.width();
  const bool portrait = IsPortraitScreen(sys);
  scene::Frame f = scene::Frame::make();
  f.name("TitlePrompt").xy(w / 2, PromptY(sys));
  Color shade = Look::Colors.Night;
  shade.a = 0.6;
  scene::Sprite& s = f.add(
      scene::Sprite::make(Look::Texture(sys, "shade.png")).name("Shade").y(16).diffuse(shade));
  s.zoomto(std::min(w, 760.0), 100);
  f.add(Look::GlowText({.font = Look::Fonts.Display32,
                        .text = words,
                        .color = Look::Colors.Text,
                        .glow = Look::Colors.Cyan,
                        .maxwidth = 0.9 * w,
                        .Name = "Prompt"}));
  // Children are placed from the frame's own origin, so this line stays 34 below the prompt
  // wherever PromptY puts it.
  f.add(Look::GlowText({.font = Look::Fonts.Wide16,
                        .text = sys.svc.theme.get_string(kScreenPressStart, "Tagline"),
                        .color = Look::Colors.Dim,
                        .glow = Look::Colors.Violet,
                        .glow_alpha = 0.5,
                        .zoom = portrait ? 0.8 : 1,
                        .maxwidth = 0.92 * w,
                        .Name = "Tagline"}))
      .y(34);
  return f;
}

}  // namespace qlv
