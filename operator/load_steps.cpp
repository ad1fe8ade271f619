#include "operator/load_steps.hpp"

#include "core/system.hpp"
#include "operator/operator_rows.hpp"

namespace qlv {

void RegisterOperatorLoadSteps(System& sys) {
  sys.load_steps.add(Subsystem::Operator, LoadPhase::Screens, "OperatorRows",
                     OperatorRows::InstallOperatorRowSource, Repeat::Once);
}

}  // namespace qlv
