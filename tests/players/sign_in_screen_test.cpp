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
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// In landscape, and in portrait for true.
struct SignInScreenTest : ::testing::WithParamInterface<bool>, tests::ScreenTest {
  // The parameter chooses the shape before the host is built, so both runs go through the same
  // steps on a screen of a different size.
  SignInScreenTest()
      : ScreenTest({.load_steps =
                        [](System& sys) {
                          RegisterLookLoadSteps(sys);
                          RegisterFrontendLoadSteps(sys);
                          RegisterPlayersLoadSteps(sys);
                        },
                    .shape = GetParam() ? tests::kPortrait : tests::kLandscape}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    // The switch, the reader and the player are all in place before the screen is set, since the
    // screen builds its list, with the remote row the test looks for, as it comes on.
    sys.functions.define(fn::RemoteProfilesOn, [] { return true; });
    host.cards.attach(true);
    host.game.join_player(P1);
    host.screens.set_new_screen("ScreenSelectProfile");
    run_for(0.6);
  }
  // Dereferences without a check, so call it while the profile-selection screen is the current
  // one.
  SelectProfile::Screen& screen() { return *SelectProfile::CurrentScreen(sys); }
  // Runs one frame after the press, so a caller can read the result straight away.
  void press(const std::string& button) {
    host.screens.press(P1, button);
    host.frame();
  }
  std::string status() { return find<scene::Text>("SignIn/Status").text(); }
  void picture(const std::string& name) {
    std::filesystem::create_directories("test-pictures");
    const double w = host.display.width(), h = host.display.height();
    host::Painter painter{host.fonts, host.textures, host.log};
    // "offline" in portrait gives "test-pictures/sign_in_screen_offline_portrait.png"; landscape
    // adds no suffix, so the two runs don't overwrite each other's pictures.
    const std::string file =
        "test-pictures/sign_in_screen_" + name + (GetParam() ? "_portrait" : "") + ".png";
    // A failed ASSERT here leaves this helper alone; the calling test is marked failed but goes
    // on.
    ASSERT_TRUE(painter.paint_png(host.screens.picture_trees(), w, h, int(w), int(h), file));
  }
};

TEST_P(SignInScreenTest, OpensFromTheSignInRowAndBacksOutToTheList) {
  ASSERT_EQ(top_screen(), "ScreenSelectProfile");
  // Walks down at most six rows to the remote one. The limit keeps a list without that row from
  // looping forever, and the assertion below then reports it. focused_row can be null, hence the
  // test before `remote` is read.
  for (int i = 0; i < 6 && !(screen().focused_row(P1) && screen().focused_row(P1)->remote); ++i)
    press("MenuDown");
  ASSERT_TRUE(screen().focused_row(P1) && screen().focused_row(P1)->remote);
  press("Start");
  ASSERT_TRUE(screen().sign_in && screen().sign_in->IsOpen(P1));
  EXPECT_EQ(status(), "Getting a code…");
  run_for(0.5);  // the ticker comes by: offline, no code
  EXPECT_EQ(status(), std::string(kOfflineSignIn) + "  START: try again");
  picture("offline");
  // The card arrives while the failed code is still showing, so its message has to replace the
  // offline text and the retry hint.
  host.cards.present(P1, "CARD-0042");
  EXPECT_EQ(status(), "The card can't be checked: the online service can't be reached.");
  run_for(0.3);
  picture("card");
  press("Back");
  run_for(0.3);
  EXPECT_FALSE(screen().sign_in->IsOpen(P1));
  EXPECT_EQ(top_screen(), "ScreenSelectProfile");
}

INSTANTIATE_TEST_SUITE_P(Shapes, SignInScreenTest, ::testing::Values(false, true));

}  // namespace
}  // namespace qlv
