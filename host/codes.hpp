#pragma once
// A screen's codes: named button presses the engine reports to the screen's display objects as
// the message "CodeMessage" {Name, PlayerNumber}. The screen configuration lists a screen's
// codes in "Codes" (names split by commas) and, for each, the game buttons that enter it in
// "Code<Name>" (split by "|"); a code without such a value is entered by the button of its own
// name ("MenuLeft").

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.hpp"

namespace qlv::host {

inline constexpr std::string_view kCodeMessage = "CodeMessage";

// The codes a first press of `button` enters, in the order listed; `metric` reads the screen's
// configuration value of a key.
std::vector<std::string> CodesEntered(const std::function<Value(const std::string& key)>& metric,
                                      std::string_view button);

}  // namespace qlv::host
