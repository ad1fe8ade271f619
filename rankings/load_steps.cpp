/*
 * Enters the rankings' install functions into the system's load order, each wrapped so that it is
 * called with the rankings context. Four steps run in the Definitions phase, and the screen
 * follows in the Screens phase.
 */
#include "rankings/load_steps.hpp"

#include "core/system.hpp"
#include "rankings/arrowcloud_board.hpp"
#include "rankings/cache.hpp"
#include "rankings/context.hpp"
#include "rankings/itl_mode.hpp"
#include "rankings/itl_record.hpp"
#include "rankings/rankings_screen.hpp"

namespace qlv {
namespace {

using rankings::RankingsContext;

template <void (*Piece)(const RankingsContext&)>
constexpr auto Step = ContextStep<RankingsContext, Piece>;

}  // namespace

void RegisterRankingsLoadSteps(System& sys) {
  constexpr Subsystem rk = Subsystem::Rankings;
  // Repeat::Once keeps a re-run of the scripts from reading the file in again over the answers
  // already held.
  sys.load_steps.add(rk, LoadPhase::Definitions, "RankingsCache", Step<rankings::LoadCache>,
                     Repeat::Once);
  sys.load_steps.add(rk, LoadPhase::Definitions, "OutsideEvent", Step<rankings::itl::InstallEvent>);
  sys.load_steps.add(rk, LoadPhase::Definitions, "OutsideEventMode",
                     Step<rankings::itl::InstallMode>);
  sys.load_steps.add(rk, LoadPhase::Definitions, "OutsideServices",
                     Step<rankings::InstallOutsideServices>);
  sys.load_steps.add(rk, LoadPhase::Screens, "RankingsScreen",
                     Step<rankings::InstallRankingsScreen>);
}

}  // namespace qlv
