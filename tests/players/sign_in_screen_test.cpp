// The sign-in panel on the profile-selection screen itself: opened from the sign-in row, the
// offline ticker's answer, a card at the reader, Back to the list; the screen painted in both
// shapes ("test-pictures/").

#include <gtest/gtest.h>

#include <filesystem>

#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "frontend/load_steps.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "look/load_steps.hpp"
#include "players/later_subsystems.hpp"
#include "players/load_steps.hpp"
#include "players/profile_select.hpp"
#include "players/sign_in.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

constexpr PlayerNumber P1 = PlayerNumber::P1;

struct SignInScreenTest : ::testing::TestWithParam<bool> {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    if (GetParam()) host.display.set_size(640, 1138);
    RegisterLookLoadSteps(sys);
    RegisterFrontendLoadSteps(sys);
    RegisterPlayersLoadSteps(sys);
    sys.load();
    sys.functions.define(fn::RemoteProfilesOn, [] { return true; });
    host.cards.attach(true);
    host.game.join_player(P1);
    host.screens.set_new_screen("ScreenSelectProfile");
    host.loop.run_for(0.6);
  }
  SelectProfile::Screen& screen() { return *SelectProfile::CurrentScreen(sys); }
  void press(const std::string& button) {
    host.screens.press(P1, button);
    host.frame();
  }
  static const scene::Actor* Find(const scene::Actor& a) {
    if (a.name() == "Status" && a.parent() && a.parent()->name() == "SignIn") return &a;
    for (std::size_t i = 0; i < a.child_count(); ++i)
      if (const scene::Actor* found = Find(*a.child_at(i))) return found;
    return nullptr;
  }
  std::string status() {
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (const scene::Actor* found = Find(*tree))
        return static_cast<const scene::Text*>(found)->text();
    ADD_FAILURE() << "no status line";
    return {};
  }
  void picture(const std::string& name) {
    std::filesystem::create_directories("test-pictures");
    const double w = host.display.width(), h = host.display.height();
    host::Painter painter{host.fonts, host.textures, host.log};
    const std::string file =
        "test-pictures/sign_in_screen_" + name + (GetParam() ? "_portrait" : "") + ".png";
    ASSERT_TRUE(painter.paint_png(host.screens.picture_trees(), w, h, int(w), int(h), file));
  }
};

TEST_P(SignInScreenTest, OpensFromTheSignInRowAndBacksOutToTheList) {
  ASSERT_EQ(host.screens.top_screen_name(), "ScreenSelectProfile");
  for (int i = 0; i < 6 && !(screen().focused_row(P1) && screen().focused_row(P1)->remote); ++i)
    press("MenuDown");
  ASSERT_TRUE(screen().focused_row(P1) && screen().focused_row(P1)->remote);
  press("Start");
  ASSERT_TRUE(screen().sign_in && screen().sign_in->IsOpen(P1));
  EXPECT_EQ(status(), "Getting a code…");
  host.loop.run_for(0.5);  // the ticker comes by: offline, no code
  EXPECT_EQ(status(), std::string(kOfflineSignIn) + "  START: try again");
  picture("offline");
  host.cards.present(P1, "CARD-0042");
  EXPECT_EQ(status(), "The card can't be checked: the online service can't be reached.");
  host.loop.run_for(0.3);
  picture("card");
  press("Back");
  host.loop.run_for(0.3);
  EXPECT_FALSE(screen().sign_in->IsOpen(P1));
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectProfile");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SignInScreenTest, ::testing::Values(false, true));

}  // namespace
}  // namespace qlv
