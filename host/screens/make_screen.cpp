#include "host/screens/make_screen.hpp"

#include "host/screens/attract_screen.hpp"
#include "host/screens/choice_screen.hpp"
#include "host/screens/gameplay_screen.hpp"
#include "host/screens/join_screen.hpp"
#include "host/screens/menu_screen.hpp"
#include "host/screens/options_screen.hpp"
#include "host/screens/profile_screen.hpp"
#include "host/screens/profile_select_screen.hpp"
#include "host/screens/results_screen.hpp"
#include "host/screens/song_select_screen.hpp"
#include "host/screens/style_select_screen.hpp"

namespace qlv::host {

std::unique_ptr<HostScreen> MakeScreen(const std::string& screen_class, const std::string& screen,
                                       HostScreenManager& manager) {
  if (screen_class == "songselect") return std::make_unique<SongSelectScreen>(screen, manager);
  if (screen_class == "gameplay") return std::make_unique<GameplayScreen>(screen, manager);
  if (screen_class == "options") return std::make_unique<OptionsScreen>(screen, manager);
  if (screen_class == "profileload")
    return std::make_unique<HostProfileScreen>(screen, manager, HostProfileScreen::Kind::Load);
  if (screen_class == "profilesave")
    return std::make_unique<HostProfileScreen>(screen, manager, HostProfileScreen::Kind::Save);
  if (screen_class == "profileselect")
    return std::make_unique<ProfileSelectScreen>(screen, manager);
  if (screen_class == "results") return std::make_unique<ResultsScreen>(screen, manager);
  if (screen_class == "choice") return std::make_unique<HostChoiceScreen>(screen, manager);
  if (screen_class == "menu") return std::make_unique<MenuScreen>(screen, manager);
  if (screen_class == "attract") return std::make_unique<AttractScreen>(screen, manager);
  if (screen_class == "rainbow") return std::make_unique<RainbowScreen>(screen, manager);
  if (screen_class == "styleselect") return std::make_unique<StyleSelectScreen>(screen, manager);
  if (screen == "ScreenPressStart" || screen == "ScreenTitleMenu" || screen == "ScreenTitleJoin")
    return std::make_unique<JoinScreen>(screen, manager);
  return std::make_unique<HostScreen>(screen, manager);
}

}  // namespace qlv::host
