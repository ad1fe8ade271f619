#include "app/load_steps.hpp"

#include "core/system.hpp"
#include "frontend/load_steps.hpp"

namespace qlv::app {

void RegisterLoadSteps(System& sys) {
  RegisterCoreLoadSteps(sys);
  RegisterFrontendLoadSteps(sys);
}

}  // namespace qlv::app
