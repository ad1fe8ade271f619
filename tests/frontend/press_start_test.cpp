/*
 * Checks the press-start underlay: how its picture comes in, what its words say, and how it
 * leaves. Most tests set the product and transition state, build the tree through Build and then
 * move time with For, which leaves the rest of the host standing still. The credit test opens a
 * real screen as well, because the words have to react to broadcast messages there.
 */
#include "frontend/press_start.hpp"

#include <gtest/gtest.h>

#include <string>

#include "frontend/later_subsystems.hpp"
#include "intro_fixture.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

struct PressStartTest : FrontendFixture {
  std::unique_ptr<scene::Frame> root;
  // Reads the state as it is now, so a test sets flags and records beforehand. A second call
  // replaces the tree, and references taken from Part before it must not be used any more.
  void Build(bool arcade) {
    root = PressStart::Underlay(sys, arcade);
    root->init();
  }
  const scene::Actor& Part(std::string_view name) { return tests::FindIn(*root, name); }
  // Time passes for the tree alone.
  void For(double seconds) {
    // Steps in whole frames of 1/60 s. The small margin stops rounding in the sum from adding a
    // frame: For(0.25) runs 15.
    for (double t = 0; t < seconds - 1e-9; t += 1 / 60.0) root->update(1 / 60.0);
  }
  // One coin makes one credit here. Nothing is broadcast, so an open screen still has to be told.
  void Coins(CoinMode mode, int coins) {
    host.prefs.set("CoinMode", std::string(EngineName(mode)));
    host.prefs.set("CoinsPerCredit", 1);
    host.game.set_coins(coins);
  }
};

TEST_F(PressStartTest, TheLogoStandsWhereTheIntroLeftIt) {
  Build(false);
  const Transitions::LogoPlace place = Transitions::TitleLogo(sys);
  const scene::Actor& logo = Part("Logo");
  EXPECT_EQ(logo.state().x, place.x);
  EXPECT_EQ(logo.state().y, place.y);
  const scene::Actor& plain = Part("Plain");
  // The drawn width is compared, whatever size the plain logo's texture has.
  EXPECT_NEAR(plain.state().width * plain.state().zoom_x, place.width, 1e-6);
}

TEST_F(PressStartTest, HowThePictureComesIn) {
  struct Case {
    std::string name;
    std::function<void()> set_up;
    double logo_now, words_at_0_3, words_at_0_6, bottom_at_0_45;
  };
  // The last number in each row is the bottom line at 0.45 s, although it is checked between the
  // two for the words. Coming fresh, the words run 0.3 s later than coming back from the menu:
  // both show 0.625, one at 0.6 s and the other at 0.3 s.
  const std::vector<Case> cases{
      {"after a complete intro", [&] { sys.product.IntroLanded = true; }, 1, 1, 1, 0},
      {"back from the title menu",
       [&] {
         Transitions::Records(sys).left = {"ScreenTitleMenu", true};
       },
       1, 0.625, 1, 0.875},
      {"fresh",
       [&] {
         Transitions::Records(sys).left = {"ScreenInit", false};
       },
       0, 0, 0.625, 0},
  };
  for (const Case& c : cases) {
    // Clears what the previous row left behind; otherwise the landed intro of the first row would
    // still hold in the next two.
    sys.product.IntroLanded = false;
    Transitions::Records(sys).left = {};
    c.set_up();
    Build(false);
    // Read before any time passes, so it shows whether the logo stands there from the start or
    // fades in.
    EXPECT_DOUBLE_EQ(Alpha(Part("Logo")), c.logo_now) << c.name;
    For(0.3);
    EXPECT_NEAR(Alpha(Part("TitlePrompt")), c.words_at_0_3, 0.03) << c.name;
    For(0.15);
    EXPECT_NEAR(Alpha(Part("Bottom")), c.bottom_at_0_45, 0.03) << c.name;
    For(0.15);
    EXPECT_NEAR(Alpha(Part("TitlePrompt")), c.words_at_0_6, 0.03) << c.name;
    For(1);
    EXPECT_DOUBLE_EQ(Alpha(Part("Logo")), 1) << c.name;
    EXPECT_DOUBLE_EQ(Part("Logo").state().zoom_x, 1) << c.name;
    EXPECT_DOUBLE_EQ(Alpha(Part("Bottom")), 1) << c.name;
  }
}

TEST_F(PressStartTest, TheWordsAskForCreditsOnlyInTheArcadeForm) {
  Coins(CoinMode::Pay, 0);
  // On the attract screen, where the underlay hears the engine's messages.
  host.screens.set_new_screen("ScreenLogo");
  // Kept across the messages on purpose: the words of this same actor must change, without the
  // screen being built again.
  const scene::Actor* prompt = &find("Prompt");
  EXPECT_EQ(TextOf(*prompt), "Insert credits to play");
  // A coin that makes a credit changes the words at once.
  host.game.set_coins(1);
  host.messages.broadcast("CoinsChanged");
  EXPECT_EQ(TextOf(*prompt), "Press Start");
  host.game.set_coins(0);
  host.messages.broadcast("CoinsChanged");
  EXPECT_EQ(TextOf(*prompt), "Insert credits to play");
  Coins(CoinMode::Free, 0);
  host.messages.broadcast("CoinModeChanged");
  EXPECT_EQ(TextOf(*prompt), "Press Start");
  Build(true);
  EXPECT_EQ(tests::FindOrNullIn(*root, "Bottom"),
            nullptr);  // the system layer's credit line is there instead
  // At home the words never ask for credits.
  Coins(CoinMode::Pay, 0);
  Build(false);
  EXPECT_EQ(TextOf(Part("Prompt")), "Press Start");
}

TEST_F(PressStartTest, TheBottomLineFollowsTheOnlineState) {
  bool online = false;
  sys.functions.define(fn::Online, [&online] { return online; });
  Build(false);
  // The online state is asked for during an update, so one of no length is enough to refresh the
  // word and the dot.
  root->update(0);
  const auto& word = static_cast<const scene::Text&>(Part("Online"));
  EXPECT_EQ(word.text(), "Offline");
  EXPECT_EQ(word.state().corner(scene::Corner::TopLeft).g, Look::Colors.Dim.g);
  online = true;
  root->update(0);
  EXPECT_EQ(word.text(), "Online");
  EXPECT_EQ(word.state().corner(scene::Corner::TopLeft).g, Look::Colors.Green.g);
  EXPECT_EQ(Part("Dot").state().corner(scene::Corner::TopLeft).g, Look::Colors.Green.g);
  EXPECT_EQ(static_cast<const scene::Text&>(Part("Version")).text(), "Quorlavine 1.3.0");
  // VersionLine asks for the brand at each call, so the new name shows without building again.
  sys.functions.define_default(fn::ProductBrand, [] { return std::string("Brand"); });
  EXPECT_EQ(PressStart::VersionLine(sys), "Brand 1.3.0");
}

TEST_F(PressStartTest, StartGlidesTheLogoIntoTheHeader) {
  // With the intro landed the logo is fully there at once, so Off can follow straight after Build.
  sys.product.IntroLanded = true;
  Build(false);
  root->playcommand("Off");
  EXPECT_FALSE(sys.product.IntroLanded);
  For(Transitions::LogoSeconds);
  const Transitions::LogoPlace header = Transitions::HeaderLogo(sys);
  const Transitions::LogoPlace title = Transitions::TitleLogo(sys);
  const scene::Actor& logo = Part("Logo");
  EXPECT_NEAR(logo.state().x, header.x, 1e-6);
  EXPECT_NEAR(logo.state().y, header.y, 1e-6);
  // Zoom 1 means the title width, so the header size is reached at the ratio of the two widths.
  EXPECT_NEAR(logo.state().zoom_x, header.width / title.width, 1e-6);
  EXPECT_DOUBLE_EQ(Alpha(Part("TitlePrompt")), 0);
  EXPECT_DOUBLE_EQ(Alpha(Part("Bottom")), 0);
}

TEST_F(PressStartTest, TheAttractLoopMovingOnSwellsTheLogoAway) {
  sys.product.IntroLanded = true;
  // The arcade form leaves differently: the logo stays on its place in the loop's picture, swells
  // to 1.08 and is gone after 0.25 s.
  Build(true);
  root->playcommand("Off");
  EXPECT_FALSE(sys.product.IntroLanded);
  For(0.25);
  EXPECT_NEAR(Part("Logo").state().zoom_x, 1.08, 1e-6);
  EXPECT_NEAR(Alpha(Part("Logo")), 0, 1e-9);
  EXPECT_DOUBLE_EQ(Alpha(Part("TitlePrompt")), 0);
}

TEST_F(FrontendFixture, TheJoinScreenResetsTheStateTableAtEveryBuild) {
  for (int build = 0; build < 2; ++build) {
    // 99 is a marker that a reset must overwrite. Two rounds show that the second build resets as
    // well as the first.
    sys.tl().Global->Stages.Remaining = 99;
    host.screens.set_new_screen("ScreenTitleJoin");
    EXPECT_NE(sys.tl().Global->Stages.Remaining, 99) << build;
  }
  // The counter-check: opening ScreenLogo leaves the marker alone, so the reset belongs to the
  // join screen.
  sys.tl().Global->Stages.Remaining = 99;
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_EQ(sys.tl().Global->Stages.Remaining, 99);
}

}  // namespace
}  // namespace qlv
