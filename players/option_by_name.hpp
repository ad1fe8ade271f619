#pragma once
// Setting a player's option by its row's name and a value's text, as a scenario or an operator
// would type it: the row's save runs as if the player had picked that choice.

#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class System;

// "SpeedMod" takes a speed with its kind ("C450", "M600", "1.5x"); "SpeedModType" a kind,
// converting the speed; a SelectMultiple row a comma-separated list of the values to turn on
// (every other off; empty: none); any other row one of its values or shown choices. Answers why
// nothing changed, or nothing when the option was set.
std::optional<std::string> SetOptionByName(System& sys, PlayerNumber pn, const std::string& row,
                                           const std::string& value);

}  // namespace qlv
