/*
 * Drives the operator's test-pattern and background-fit screens through queued buttons and counted
 * frames, and checks what they draw and store. The stepping, fitting and name-parsing functions
 * are also called directly, with no screen. The page fixtures name their screen as they are built;
 * a test then lets time pass, sends a button and runs at least one frame before it checks. Elapsed
 * time adds up, so a changed wait shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operator/tools/background_fit.hpp"
#include "operator/tools/test_patterns.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Patterns count from 1 to 4, and both directions wrap: one before 1 is 4, and one after 4 is 1.
TEST(TestPatterns, StepRoundBothWays) {
  EXPECT_EQ(TestPatterns::Before(1), 4);
  EXPECT_EQ(TestPatterns::Before(3), 2);
  EXPECT_EQ(TestPatterns::After(4), 1);
  EXPECT_EQ(TestPatterns::After(2), 3);
}

struct TestPatternsPage : tests::ScreenTest {
  TestPatternsPage() : ScreenTest({.screen = "ScreenCRTTestPatterns"}) {}
  std::string picture() const { return find<scene::Sprite>("TestPatterns/Pattern").texture_path(); }
  double caption() const { return find("TestPatterns/Caption").state().corners[0].a; }
};

TEST_F(TestPatternsPage, MenuButtonsStepThroughThePatternsAndTheCaptionShowsEachTime) {
  run_for(0.1);
  EXPECT_NE(picture().find("smpte-color-bars"), std::string::npos);
  EXPECT_EQ(find<scene::Text>("TestPatterns/Caption/Name").text(), "Colour Bars");
  run_for(1);
  EXPECT_DOUBLE_EQ(caption(), 1);
  run_for(1.5);
  EXPECT_DOUBLE_EQ(caption(), 0) << "the caption goes after two seconds";

  host.input.press(P1, "MenuLeft");
  run_frames(1);
  EXPECT_NE(picture().find("aspect-ratio"), std::string::npos) << "the first steps to the last";
  host.input.press(P1, "MenuRight");
  run_for(0.1);
  host.input.press(P1, "MenuRight");
  run_frames(1);
  EXPECT_NE(picture().find("convergence"), std::string::npos);
  EXPECT_LT(caption(), 0.2) << "a second press starts the caption from transparent";
  run_for(2.1);
  EXPECT_DOUBLE_EQ(caption(), 1) << "and it stays the full two seconds";
  EXPECT_EQ(top_screen(), "ScreenCRTTestPatterns");
  host.input.press(P1, "Start");
  run_until_screen("ScreenOptionsService", 120);
}

struct FullScreenTools : tests::ScreenTest {};

TEST_F(FullScreenTools, ShowNoPlayersCreditsOverTheirPicture) {
  for (const char* screen : {"ScreenCRTTestPatterns", "ScreenMapControllers"}) {
    SCOPED_TRACE(screen);
    host.screens.set_new_screen(screen);
    run_until_screen(screen, 120);
    run_frames(2);
    EXPECT_FALSE(find("CreditsP1").state().visible);
    EXPECT_FALSE(find("CreditsP2").state().visible);
  }
}

struct BackgroundFitPage : tests::ScreenTest {
  // The mode goes into the preferences as the host is built, before the screen opens, because the
  // page takes its first focus from the stored value.
  explicit BackgroundFitPage(std::string mode = "FitInside")
      : ScreenTest({.screen = "ScreenSetBGFit", .prefs = {{"BackgroundFitMode", Value(mode)}}}) {}
  std::string pref() const { return host.prefs.get("BackgroundFitMode").as_text(); }
  double zoom(const char* mode) const {
    return find(std::string("BackgroundFit/BackgroundFitMode_") + mode).state().zoom_x;
  }
  // Starts from a first press and overwrites its type, so a Repeat or a Release can come with no
  // press before it. The single frame lets the page handle the event before the caller checks.
  void send(PressType type, const char* button) {
    ButtonEvent e = FirstPressOf(P1, button);
    e.type = type;
    host.input.queue(e);
    run_frames(1);
  }
};

TEST_F(BackgroundFitPage, TheChoicesStandAcrossTheScreen) {
  // Five equal columns across 854: each is 170.8 wide and the first centre is at half that, 85.4,
  // so the third is at 85.4 + 2 * 170.8 = 427. The loop indexes this list by mode, so a new mode
  // needs an entry here.
  const std::vector<double> xs{85.4, 256.2, 427, 597.8, 768.6};
  for (std::size_t i = 0; i < kBackgroundFitModes.size(); ++i) {
    const auto& choice = find(std::string("BackgroundFit/") +
                              std::string(kBackgroundFitModeNames.name(kBackgroundFitModes[i])));
    EXPECT_NEAR(choice.state().x, xs[i], 1e-9);
    EXPECT_DOUBLE_EQ(choice.state().y, 290);
  }
  const auto& screen = find("BackgroundFitMode_FitInside/Example16x9/Screen");
  EXPECT_NEAR(screen.state().width, 85.4, 1e-9);
  EXPECT_NEAR(screen.state().height, 48, 1e-9);
  EXPECT_NEAR(find("BackgroundFitMode_FitInside/Example4x3").state().y, -72, 1e-9);
  EXPECT_NEAR(find("BackgroundFitMode_FitInside/Name").state().y, -120, 1e-9);
  EXPECT_NEAR(find("BackgroundFitMode_FitInside/Example4x3/Label").state().y, 33, 1e-9);
  EXPECT_EQ(find<scene::Text>("BackgroundFitMode_FitInside/Example4x3/Label").text(),
            "Native 4:3 background");
}

TEST(BackgroundFit, EachModeFitsAFourThreeBackgroundIntoAWideScreen) {
  struct Case {
    BackgroundFitMode mode;
    double w, h;
  };
  // A 4 by 3 picture reaches the width of 160 at scale 40 and the height of 90 at scale 30.
  // Fitting inside takes the smaller, 120 by 90; covering takes the larger, 160 by 120; distorting
  // scales each side by its own.
  for (const Case& c : std::vector<Case>{
           {BackgroundFitMode::CoverDistort, 160, 90},
           {BackgroundFitMode::CoverPreserve, 160, 120},
           {BackgroundFitMode::FitInside, 120, 90},
           {BackgroundFitMode::FitInsideAvoidLetter, 120, 90},  // narrower: pillars stay
           {BackgroundFitMode::FitInsideAvoidPillar, 160, 120},
       }) {
    SCOPED_TRACE(std::string(ShortName(c.mode)));
    const FittedSize f = FitBackground(c.mode, 4, 3, 160, 90);
    EXPECT_DOUBLE_EQ(f.width, c.w);
    EXPECT_DOUBLE_EQ(f.height, c.h);
  }
  // A wide background in a 4:3 screen: avoiding letterbox covers, avoiding pillars fits.
  EXPECT_DOUBLE_EQ(FitBackground(BackgroundFitMode::FitInsideAvoidLetter, 16, 9, 120, 90).height,
                   90);
  // Filling the width scales 16 by 9 by 7.5, to 120 by 67.5, with bars above and below.
  EXPECT_DOUBLE_EQ(FitBackground(BackgroundFitMode::FitInsideAvoidPillar, 16, 9, 120, 90).width,
                   120);
  // The name parses with or without its enum prefix; an unknown one gives no value.
  EXPECT_EQ(ParseBackgroundFitMode("BackgroundFitMode_FitInside"), BackgroundFitMode::FitInside);
  EXPECT_EQ(ParseBackgroundFitMode("CoverDistort"), BackgroundFitMode::CoverDistort);
  EXPECT_EQ(ParseBackgroundFitMode("Other"), std::nullopt);
}

TEST_F(BackgroundFitPage, MovingTheFocusSetsThePreferenceAtOnce) {
  run_for(0.3);
  EXPECT_DOUBLE_EQ(zoom("FitInside"), 1.5) << "the stored mode has the focus";
  send(PressType::Repeat, "MenuRight");
  EXPECT_EQ(pref(), "FitInside") << "a held button from before the page moves nothing";
  // This first press goes from FitInside to FitInsideAvoidLetter and the repeat after it one
  // further: MenuDown steps the same way as MenuRight.
  send(PressType::FirstPress, "MenuRight");
  send(PressType::Repeat, "MenuDown");
  EXPECT_EQ(pref(), "FitInsideAvoidPillar") << "once pressed, repeats move";
  send(PressType::FirstPress, "MenuRight");
  EXPECT_EQ(pref(), "FitInsideAvoidPillar") << "no wrap at the end";
  send(PressType::Release, "MenuLeft");
  EXPECT_EQ(pref(), "FitInsideAvoidPillar");
  send(PressType::FirstPress, "MenuUp");
  // The checks above found the preference set after one frame; the zooms get 0.2 s to settle.
  run_for(0.2);
  EXPECT_EQ(pref(), "FitInsideAvoidLetter");
  EXPECT_DOUBLE_EQ(zoom("FitInsideAvoidLetter"), 1.5);
  EXPECT_DOUBLE_EQ(zoom("FitInsideAvoidPillar"), 1);
  EXPECT_DOUBLE_EQ(zoom("FitInside"), 1);
  host.input.press(P1, "Back");
  run_until_screen("ScreenOptionsService", 120);
  EXPECT_EQ(pref(), "FitInsideAvoidLetter") << "leaving keeps the last mode focused";
}

}  // namespace
}  // namespace qlv
