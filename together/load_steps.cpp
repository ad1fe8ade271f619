#include "together/load_steps.hpp"

#include "core/system.hpp"
#include "look/chrome.hpp"
#include "together/context.hpp"
#include "together/fallback/gameplay_standings.hpp"
#include "together/fallback/results_standings.hpp"
#include "together/gameplay_standings.hpp"
#include "together/helpers.hpp"

namespace qlv {
namespace {

using together::TogetherContext;

template <void (*Piece)(const TogetherContext&)>
constexpr auto Step = ContextStep<TogetherContext, Piece>;

// The fallback layer's plain session graphics, which every theme gets; a theme's file of the
// same name, defined later, stands in their place.
void DefinePlainGraphics(const TogetherContext& cx) {
  Look::DefineGraphic(cx.system, "ScreenGameplay Multiplayer",
                      [&cx](System&) -> std::unique_ptr<scene::Actor> {
                        return together::PlainGameplayStandings(cx);
                      });
  Look::DefineGraphic(cx.system, "ScreenEvaluation Multiplayer",
                      [&cx](System&) -> std::unique_ptr<scene::Actor> {
                        return together::PlainResultsStandings(cx);
                      });
}

// This theme's gameplay graphic.
void DefineThemeGraphics(const TogetherContext& cx) {
  Look::DefineGraphic(
      cx.system, "ScreenGameplay Multiplayer",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return together::GameplayStandings(cx); });
}

}  // namespace

void UsePlainSessionGraphics(System& sys) {
  DefinePlainGraphics(sys.context<TogetherContext>());
}

void RegisterTogetherLoadSteps(System& sys) {
  constexpr Subsystem together = Subsystem::Together;
  sys.load_steps.add(together, LoadPhase::Definitions, "MultiplayerHelpers",
                     Step<together::DefineHelpers>);
  sys.load_steps.add(together, LoadPhase::Definitions, "MultiplayerPlainGraphics",
                     Step<DefinePlainGraphics>);
  sys.load_steps.add(together, LoadPhase::Product, "TL-Multiplayer",
                     Step<together::FitHelpersToTheme>);
  sys.load_steps.add(together, LoadPhase::Screens, "MultiplayerGraphics",
                     Step<DefineThemeGraphics>);
}

}  // namespace qlv
