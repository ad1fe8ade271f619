#pragma once
// What gameplay asks of later subsystems, as overridable functions defined here as their
// absence; the subsystem that owns each defines it over this.

#include <memory>

#include "core/overridable.hpp"

namespace qlv {

class System;

namespace scene {
class Frame;
}

namespace fn::MoneyMatch {
// The money match's layer, over everything else of the gameplay overlay: the match's standing
// and the question Back asks during its song. Stock: no money matches, no layer.
inline constexpr Overridable<std::unique_ptr<scene::Frame>()> GameplayLayer{
    "ScreenGameplay overlay/MoneyMatch"};
}  // namespace fn::MoneyMatch

// Defines the stock answers.
void DefineGameplayLaterSubsystems(System& sys);

}  // namespace qlv
