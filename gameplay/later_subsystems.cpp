/*
 * Defines the stock money match layer as an empty pointer, so asking for it still gets an answer.
 */
#include "gameplay/later_subsystems.hpp"

#include "core/system.hpp"
#include "scene/frame.hpp"

namespace qlv {

void DefineGameplayLaterSubsystems(System& sys) {
  sys.functions.define_default(fn::MoneyMatch::GameplayLayer,
                               [] { return std::unique_ptr<scene::Frame>(); });
}

}  // namespace qlv
