#include "look/load_steps.hpp"

#include "core/system.hpp"
#include "look/show/show.hpp"

namespace qlv {

void RegisterLookLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Look, LoadPhase::Definitions, "LightShow", Show::DefineLightShow);
}

}  // namespace qlv
