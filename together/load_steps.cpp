#include "together/load_steps.hpp"

#include "core/system.hpp"
#include "look/chrome.hpp"
#include "songselect/overlay_shared.hpp"
#include "together/context.hpp"
#include "together/fallback/gameplay_standings.hpp"
#include "together/fallback/plain_screen.hpp"
#include "together/fallback/results_standings.hpp"
#include "together/gameplay_standings.hpp"
#include "together/helpers.hpp"
#include "together/lobby.hpp"
#include "together/session_banners.hpp"
#include "together/song_flow.hpp"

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
  Look::DefineGraphic(
      cx.system, "ScreenPlayerOptions Multiplayer",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return together::PlainOptionsBanner(cx); });
  // Song selection's graphic of that name shows this banner outside a money match's room.
  cx.functions.define(fn::Together::SongSelectBanner,
                      [&cx] { return together::SongSelectBanner(cx); });
}

// This theme's gameplay and options graphics.
void DefineThemeGraphics(const TogetherContext& cx) {
  Look::DefineGraphic(
      cx.system, "ScreenGameplay Multiplayer",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return together::GameplayStandings(cx); });
  Look::DefineGraphic(
      cx.system, "ScreenPlayerOptions Multiplayer",
      [&cx](System&) -> std::unique_ptr<scene::Actor> { return together::OptionsBanner(cx); });
}

}  // namespace

void UsePlainSessionGraphics(System& sys) {
  DefinePlainGraphics(sys.context<TogetherContext>());
}

void RegisterTogetherLoadSteps(System& sys) {
  constexpr Subsystem t = Subsystem::Together;
  sys.load_steps.add(t, LoadPhase::Definitions, "MultiplayerHelpers",
                     Step<together::DefineHelpers>);
  sys.load_steps.add(t, LoadPhase::Definitions, "MultiplayerPlainGraphics",
                     Step<DefinePlainGraphics>);
  sys.load_steps.add(t, LoadPhase::Product, "TL-Multiplayer", Step<together::FitHelpersToTheme>);
  // The plain screen first: the theme's lobby, registered after it, stands over it.
  sys.load_steps.add(t, LoadPhase::Screens, "PlainPlayTogether", Step<together::InstallPlainScreen>,
                     Repeat::Once);
  sys.load_steps.add(t, LoadPhase::Screens, "PlayTogetherLobby", Step<together::InstallLobby>,
                     Repeat::Once);
  sys.load_steps.add(t, LoadPhase::Screens, "MultiplayerGraphics", Step<DefineThemeGraphics>);
  sys.load_steps.add(t, LoadPhase::Screens, "MultiplayerSongFlow", Step<together::InstallSongFlow>,
                     Repeat::Once);
}

}  // namespace qlv
