/*
 * Checks at startup that the engine, the game type and the visual style can be used, and picks the
 * screen to open when one of them cannot. InstallStartupChecks hooks the initial screen's begin,
 * where RunStartupChecks shows the messages and hands back a target, and the hook makes the
 * switch.
 */
#include "frontend/startup_checks.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/screen_names.hpp"
#include "core/support_checks.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "core/utilities.hpp"

namespace qlv {

namespace {

// Keeps a missing text as nil among the format arguments, distinct from an empty string.
Value TextOrNil(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value();
}

}  // namespace

std::string UnsupportedVersionMessage(const System& sys) {
  return FormatPrintf(sys.svc.theme.get_string(kScreenInit, "UnsupportedKEVersion"),
                      {TextOrNil(sys.svc.engine.family_name()),
                       TextOrNil(sys.svc.engine.version_text()), MinimumVersionString()});
}

std::string UnsupportedGameMessage(const System& sys) {
  return FormatPrintf(sys.svc.theme.get_string(kScreenInit, "UnsupportedGame"),
                      {TextOrNil(sys.svc.style.current_game())});
}

bool VisualStyleCanRender(const System& sys) {
  // Render-to-texture support is asked about only for the style that needs it; other styles pass
  // at once.
  return ThemePrefText(sys, "VisualStyle") != "Zavur" || SupportsRenderToTexture(sys);
}

std::string VisualStyleMessage(const System& sys) {
  return sys.svc.theme.get_string(kScreenThemeOptions, "ZavurRequiresRenderToTexture");
}

std::optional<std::string> RunStartupChecks(System& sys) {
  std::optional<std::string> target;
  auto fail = [&](const std::string& message, const char* screen) {
    SM(sys, message);
    // Overwrites an earlier target: if the version and the style both fail, both messages are
    // shown and the theme options screen is returned.
    target = screen;
  };

  if (!KestruneVersionIsSupported(sys)) fail(UnsupportedVersionMessage(sys), kScreenSystemOptions);
  if (!CurrentGameIsSupported(sys)) fail(UnsupportedGameMessage(sys), kScreenSystemOptions);
  if (!VisualStyleCanRender(sys)) fail(VisualStyleMessage(sys), kScreenThemeOptions);
  return target;
}

void InstallStartupChecks(System& sys) {
  ScreenBehaviour checks;
  checks.begin = [&sys] {
    // Every failing check asks for its screen; the last one asked is where the operator lands,
    // so the switch is made once, after all of them.
    if (std::optional<std::string> target = RunStartupChecks(sys))
      sys.svc.screens.set_new_screen(*target);
  };
  sys.keep(sys.svc.screens.add_behaviour(kScreenInit, std::move(checks)));
}

}  // namespace qlv
