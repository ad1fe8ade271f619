/*
 * Enters the play links' set-up in the system's load order, sorted by phase: functions that others
 * call by name under definitions, wraps under the product phase and screens under their own. Each
 * step is a plain function on the links' context, which ContextStep turns into what the load order
 * takes.
 */
#include "playlinks/load_steps.hpp"

#include "core/system.hpp"
#include "look/play_link.hpp"
#include "platform/play_links.hpp"
#include "playlinks/card_screen.hpp"
#include "playlinks/card_words.hpp"
#include "playlinks/context.hpp"
#include "playlinks/embed.hpp"
#include "playlinks/managed.hpp"
#include "playlinks/module.hpp"
#include "playlinks/other_games.hpp"
#include "playlinks/route.hpp"

namespace qlv {
namespace {

using playlinks::PlayLinksContext;

// The answers are worked out at each call, so they follow the present state. The lambdas hold cx
// by reference, so it must outlive the definitions.
void DefineCardQuestions(const PlayLinksContext& cx) {
  cx.functions.define(fn::PlayLink::CardUp, [&cx] { return playlinks::CardUp(cx); });
  cx.functions.define(fn::PlayLink::CardGone, [&cx] { return playlinks::CardGone(cx); });
  cx.functions.define(fn::PlayLink::Holding,
                      [&cx] { return cx.part<playlinks::PlayLinkModule>().holding; });
}

// With no link service there is nothing to hand the check to, and the step does nothing.
void HandBusyCheck(const PlayLinksContext& cx) {
  if (!cx.playlinks) return;
  cx.keep(cx.playlinks->set_busy_check([&cx] { return playlinks::PlayLinkBusy(cx); }));
}

// The function is a template argument, so each piece gets its own step with no object to keep.
template <void (*Piece)(const PlayLinksContext&)>
constexpr auto Step = ContextStep<PlayLinksContext, Piece>;

}  // namespace

void RegisterPlayLinksLoadSteps(System& sys) {
  constexpr Subsystem links = Subsystem::PlayLinks;
  sys.load_steps.add(links, LoadPhase::Definitions, "PlayLinkCard", Step<DefineCardQuestions>);
  sys.load_steps.add(links, LoadPhase::Definitions, "ManagedOptions",
                     Step<playlinks::InstallManagedOptions>);
  sys.load_steps.add(links, LoadPhase::Definitions, "OtherGames",
                     Step<playlinks::DefineOtherGames>);
  sys.load_steps.add(links, LoadPhase::Definitions, "PlayLinkBusy", Step<HandBusyCheck>,
                     Repeat::Once);
  // The wraps are the outermost of their steps: the product's phase, after every other folder.
  sys.load_steps.add(links, LoadPhase::Product, "PlayLinkRoute", Step<playlinks::InstallRoute>);
  sys.load_steps.add(links, LoadPhase::Product, "Embed", Step<playlinks::InstallEmbed>);
  sys.load_steps.add(links, LoadPhase::Screens, "PlayLinkCardScreens",
                     Step<playlinks::InstallCardScreens>, Repeat::Once);
  sys.load_steps.add(links, LoadPhase::Screens, "OtherGamesScreens",
                     Step<playlinks::InstallOtherGamesScreens>, Repeat::Once);
}

}  // namespace qlv
