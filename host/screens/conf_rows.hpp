#pragma once
// The engine's own configuration rows of the operator pages ("conf,<Name>" in a page's line):
// each shows an engine preference's choices and writes the chosen one back, saving the
// preferences file at once.

#include <optional>
#include <string>

#include "platform/option_rows.hpp"

namespace qlv::host {

class HostPreferences;

// The configuration row of that name; nothing for a name the engine has no row for.
std::optional<OptionRowDefinition> ConfRow(HostPreferences& prefs, const std::string& name);

}  // namespace qlv::host
