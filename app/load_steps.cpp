/*
 * Gathers the load-step registrations of the subsystem folders into one call, which hands the same
 * System to each folder's function in turn.
 */
#include "app/load_steps.hpp"

#include "core/system.hpp"
#include "frontend/load_steps.hpp"
#include "gameplay/load_steps.hpp"
#include "look/load_steps.hpp"
#include "modes/load_steps.hpp"
#include "moneymatch/load_steps.hpp"
#include "online/load_steps.hpp"
#include "operator/load_steps.hpp"
#include "players/load_steps.hpp"
#include "playlinks/load_steps.hpp"
#include "results/load_steps.hpp"
#include "songselect/load_steps.hpp"
#include "stage/load_steps.hpp"
#include "together/load_steps.hpp"

namespace qlv::app {

// A new folder needs both its include above and a call here; with the include alone the build
// succeeds but its steps are not registered by this function.
void RegisterLoadSteps(System& sys) {
  RegisterCoreLoadSteps(sys);
  RegisterLookLoadSteps(sys);
  RegisterFrontendLoadSteps(sys);
  RegisterPlayersLoadSteps(sys);
  RegisterSongselectLoadSteps(sys);
  RegisterGameplayLoadSteps(sys);
  RegisterResultsLoadSteps(sys);
  RegisterStageLoadSteps(sys);
  RegisterModesLoadSteps(sys);
  RegisterOnlineLoadSteps(sys);
  RegisterMoneyMatchLoadSteps(sys);
  RegisterTogetherLoadSteps(sys);
  RegisterOperatorLoadSteps(sys);
  RegisterPlayLinksLoadSteps(sys);
}

}  // namespace qlv::app
