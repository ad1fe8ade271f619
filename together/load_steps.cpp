#include "together/load_steps.hpp"

#include "core/system.hpp"
#include "together/context.hpp"
#include "together/fallback/plain_screen.hpp"
#include "together/lobby.hpp"

namespace qlv {
namespace {

using together::TogetherContext;

template <void (*Piece)(const TogetherContext&)>
constexpr auto Step = ContextStep<TogetherContext, Piece>;

}  // namespace

void RegisterTogetherLoadSteps(System& sys) {
  constexpr Subsystem t = Subsystem::Together;
  // The plain screen first: the theme's lobby, registered after it, stands over it.
  sys.load_steps.add(t, LoadPhase::Screens, "PlainPlayTogether", Step<together::InstallPlainScreen>,
                     Repeat::Once);
  sys.load_steps.add(t, LoadPhase::Screens, "PlayTogetherLobby", Step<together::InstallLobby>,
                     Repeat::Once);
}

}  // namespace qlv
