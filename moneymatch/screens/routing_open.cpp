// The entry point the earlier screens call by its name, kept apart from the routing's other
// steps: its name is declared beside song selection's other later-subsystem calls.
#include "moneymatch/screens/routing.hpp"
#include "songselect/wheel_menu.hpp"

namespace qlv::moneymatch {

void DefineOpen(const MoneyMatchContext& cx) {
  cx.functions.define(fn::MoneyMatch::Open, [&cx](const std::string& back) { Open(cx, back); });
}

}  // namespace qlv::moneymatch
