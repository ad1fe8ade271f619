#include "frontend/title_reset.hpp"

#include <string_view>

#include "core/event_style.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {

void InstallTitleReset(System& sys) {
  for (const char* screen : {kScreenTitleMenu, kScreenTitleJoin}) {
    const bool title_menu = std::string_view(screen) == kScreenTitleMenu;
    ScreenBehaviour reset;
    reset.begin = [&sys, title_menu] {
      InitializeTessaline(sys);
      // Under the event style the title menu draws a new theme colour at every visit.
      if (title_menu && sys.tl().ZUDI10 && ThemePrefText(sys, "VisualStyle") == "ZUDI10")
        sys.tl().ZUDI10->MaybeRandomizeColor(sys);
    };
    sys.keep(sys.svc.screens.add_behaviour(screen, std::move(reset)));
  }
}

}  // namespace qlv
