#pragma once
// A screen's codes: named button presses the engine reports to the screen's display objects as
// the message "CodeMessage" {Name, PlayerNumber}. The screen configuration lists a screen's
// codes in "Codes" (names split by commas) and, for each, the game buttons that enter it in
// "Code<Name>" (split by "|"); a code without such a value is entered by the button of its own
// name ("MenuLeft").

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv::host {

inline constexpr std::string_view kCodeMessage = "CodeMessage";

// The codes a first press of `button` enters, in the order listed; `metric` reads the screen's
// configuration value of a key.
std::vector<std::string> CodesEntered(const std::function<Value(const std::string& key)>& metric,
                                      std::string_view button);

// Codes that are presses in turn: each a name and the game buttons that enter it, one after
// another. Each player's last presses are kept; a press that ends a code's buttons enters it,
// and that player's presses start afresh.
class CodeSequences {
 public:
  using Code = std::pair<std::string, std::vector<std::string>>;
  void set(std::vector<Code> codes);
  // The codes of "CodeNames" (names split by commas), each "Code<Name>" the buttons pressed in
  // turn (split by commas); `text` reads the screen's configuration text of a key.
  void read(const std::function<std::optional<std::string>(const std::string& key)>& text);
  // The code this first press enters, if any.
  std::optional<std::string> press(PlayerNumber pn, const std::string& button);
  bool empty() const { return codes_.empty(); }

 private:
  std::vector<Code> codes_;
  std::array<std::vector<std::string>, 2> pressed_;
};

}  // namespace qlv::host
