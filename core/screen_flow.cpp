// Placeholder until the screen flow lands.
#include "core/screen_flow.hpp"

#include "core/system.hpp"

namespace qlv {
void InstallStockBranch(System&) {}
void InstallScreenFlow(System&) {}
std::string SelectMusicOrCourse(System&) {
  return "ScreenSelectMusic";
}
bool EnoughCreditsToContinue(System&) {
  return false;
}
int SongStageCost(System&) {
  return 1;
}
}  // namespace qlv
