#include "app/scenario.hpp"

namespace qlv::app {

std::string_view DemoScenario() {
  return R"(# The built-in demo: start-up, PRESS START, the title menu, one set of three stages.
size 854x480
date 2026-12-25
until screen ScreenPressStart 10
press P1 Start
expect screen ScreenTitleMenu
)";
}

}  // namespace qlv::app
