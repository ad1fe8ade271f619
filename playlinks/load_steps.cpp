#include "playlinks/load_steps.hpp"

#include "core/system.hpp"
#include "look/play_link.hpp"
#include "playlinks/card_screen.hpp"
#include "playlinks/card_words.hpp"
#include "playlinks/embed.hpp"
#include "playlinks/managed.hpp"
#include "playlinks/module.hpp"
#include "playlinks/route.hpp"

namespace qlv {
namespace {

void DefineCardQuestions(System& sys) {
  sys.functions.define(fn::PlayLink::CardUp, [&sys] { return playlinks::CardUp(sys); });
  sys.functions.define(fn::PlayLink::CardGone, [&sys] { return playlinks::CardGone(sys); });
  sys.functions.define(fn::PlayLink::Holding,
                       [&sys] { return sys.part<playlinks::PlayLinkModule>().holding; });
}

void HandBusyCheck(System& sys) {
  if (!sys.svc.playlinks) return;
  sys.keep(sys.svc.playlinks->set_busy_check([&sys] { return playlinks::PlayLinkBusy(sys); }));
}

}  // namespace

void RegisterPlayLinksLoadSteps(System& sys) {
  constexpr Subsystem links = Subsystem::PlayLinks;
  sys.load_steps.add(links, LoadPhase::Definitions, "PlayLinkCard", DefineCardQuestions);
  sys.load_steps.add(links, LoadPhase::Definitions, "ManagedOptions",
                     playlinks::InstallManagedOptions);
  sys.load_steps.add(links, LoadPhase::Definitions, "PlayLinkBusy", HandBusyCheck, Repeat::Once);
  // The wraps are the outermost of their steps: the product's phase, after every other folder.
  sys.load_steps.add(links, LoadPhase::Product, "PlayLinkRoute", playlinks::InstallRoute);
  sys.load_steps.add(links, LoadPhase::Product, "Embed", playlinks::InstallEmbed);
  sys.load_steps.add(links, LoadPhase::Screens, "PlayLinkCardScreens",
                     playlinks::InstallCardScreens, Repeat::Once);
}

}  // namespace qlv
