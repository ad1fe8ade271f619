#include "frontend/title_reset.hpp"

#include "core/event_style.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

void InstallTitleReset(System& sys) {
  sys.keep(sys.svc.screens.add_screen_begin_listener([&sys](const std::string& screen) {
    if (screen != "ScreenTitleMenu" && screen != "ScreenTitleJoin") return;
    InitializeTessaline(sys);
    // Under the event style the title menu draws a new theme colour at every visit.
    if (screen == "ScreenTitleMenu" && sys.tl().ZUDI10 &&
        ThemePrefText(sys, "VisualStyle") == "ZUDI10")
      sys.tl().ZUDI10->MaybeRandomizeColor(sys);
  }));
}

}  // namespace qlv
