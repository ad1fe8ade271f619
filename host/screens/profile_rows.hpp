#pragma once
// The engine's rows of the profile edit page ("profile,<Name>" in a page's line): each shows
// one setting of the local profile the profile manager works on (`Profiles::edit_local_profile`)
// and writes a changed choice into the profile's "Editable.ini" at once, the file's other bytes
// kept (a file that cannot be read back is reported and left as it is). The rows:
// - WeightPounds: Unset, or 5 to 500 lb in steps of 5;
// - GoalType: Calories, Time or None (stored 0, 1, 2);
// - GoalCalories: Unset, or 30 to 1000 calories in steps of 10;
// - GoalSeconds: Unset, or 5 to 60 minutes, stored in seconds;
// - IgnoreStepCountCalories: Off or On (stored 0, 1).
// A stored value none of the choices has is shown as one more choice, so that leaving the page
// keeps it.

#include <optional>
#include <string>

#include "platform/option_rows.hpp"

namespace qlv::host {

class HostProfiles;

// The row of that name; nothing for another name, or while no local profile is being edited.
std::optional<OptionRowDefinition> ProfileRow(HostProfiles& profiles, const std::string& name);

}  // namespace qlv::host
