#include "frontend/title_reset.hpp"

#include "core/system.hpp"

namespace qlv {

void InstallTitleReset(System& sys) {
  if (!sys.first_install("TitleReset")) return;
  sys.svc.screens.add_screen_begin_listener([&sys](const std::string& screen) {
    if (screen == "ScreenTitleMenu" || screen == "ScreenTitleJoin") InitializeTessaline(sys);
  });
}

}  // namespace qlv
