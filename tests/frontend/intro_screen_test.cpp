// The intro as the first screen plays it: the song, the skip rule, the landing and the
// hand-over to the title screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/intro/intro.hpp"
#include "frontend/intro/timeline.hpp"
#include "intro_fixture.hpp"
#include "look/show/show.hpp"

namespace qlv {
namespace {

ButtonEvent Button(const std::string& game_button, PressType type = PressType::FirstPress) {
  ButtonEvent b = FirstPressOf(PlayerNumber::P1, game_button);
  b.type = type;
  return b;
}

struct IntroScreenTest : FrontendFixture {
  void SetUp() override {
    FrontendFixture::SetUp();
    host.screens.start();
    ASSERT_EQ(top_screen(), "ScreenInit");
  }
  double Beat() const { return Show::state(sys).beat; }
  void UntilBeat(double beat) {
    run_until(
        "beat " + std::to_string(beat), [&] { return Beat() >= beat; }, 60 * 90);
  }
  // The intro's frame on the screen.
  const scene::Actor& IntroFrame() { return find("Intro"); }
  bool StartSoundPlayed() const {
    const std::vector<std::string> names = host.sounds.played_names();
    return std::find(names.begin(), names.end(), "Common/start") != names.end();
  }
};

TEST_F(IntroScreenTest, PlaysTheThemesSongOverTheStage) {
  EXPECT_EQ(host.music.path(), Intro::SongPath(sys));
  IntroFrame();  // on the screen from the first frame (find fails the test otherwise)
  host.frame();
  UntilBeat(10);
  // The beat comes from the song's timing file: 121.08 beats a minute.
  EXPECT_NEAR(host.music.seconds(), Beat() * 60 / Intro::kBpm, 0.02);
}

TEST_F(IntroScreenTest, LeftAloneItFadesTheSongAndLandsOnTheTitleScreen) {
  UntilBeat(137.9);
  EXPECT_DOUBLE_EQ(host.music.volume(), 1);
  UntilBeat(141);
  EXPECT_NEAR(host.music.volume(), Intro::SongVolume(Beat()), 1e-9);
  EXPECT_LT(host.music.volume(), 0.3);
  UntilBeat(144);
  // The ending begins on the frame the song reaches its end; the song stops 0.05 s later.
  EXPECT_TRUE(sys.product.IntroLanded);
  EXPECT_EQ(host.music.path(), Intro::SongPath(sys));
  run_frames(6);
  EXPECT_EQ(top_screen(), "ScreenPressStart");
  EXPECT_TRUE(host.music.path().empty());
  EXPECT_FALSE(StartSoundPlayed());
}

TEST_F(IntroScreenTest, WhatSkipsAndWhatDoesNot) {
  struct Case {
    std::string name;
    InputEvent event;
    bool skips;
  };
  const std::vector<Case> cases{
      {"Up", Button("Up"), true},
      {"Down", Button("Down"), true},
      {"Select", Button("Select"), true},
      {"a key of no button", KeyEvent{PressType::FirstPress, "Key_q", "q"}, true},
      {"a tap", TouchEvent{TouchEvent::Kind::Tap, 100, 100}, true},
      {"a click", MouseEvent{MouseEvent::Kind::Press, 10, 10, "Mouse_left"}, true},
      {"a repeat", Button("Up", PressType::Repeat), false},
      {"a release", Button("Up", PressType::Release), false},
      {"a key's repeat", KeyEvent{PressType::Repeat, "Key_q", "q"}, false},
      {"the mouse moving", MouseEvent{MouseEvent::Kind::Move, 10, 10, ""}, false},
      {"Start", Button("Start"), false},
      {"Back", Button("Back"), false},
      {"MenuLeft", Button("MenuLeft"), false},
      {"MenuRight", Button("MenuRight"), false},
      {"Left", Button("Left"), false},
      {"Right", Button("Right"), false},
      {"a coin", Button("Coin"), false},
      {"the operator button", Button("Operator"), false},
  };
  for (const Case& c : cases) {
    Intro::Run run;
    EXPECT_EQ(run.skip(sys, c.event), c.skips) << c.name;
    EXPECT_EQ(run.leaving(), c.skips) << c.name;
    EXPECT_FALSE(run.landed()) << c.name;
    // A second press while leaving does nothing.
    if (c.skips) {
      EXPECT_FALSE(run.skip(sys, c.event)) << c.name;
    }
    host.screens.set_new_screen("ScreenInit");
  }
  EXPECT_FALSE(sys.product.IntroLanded);
}

TEST_F(IntroScreenTest, ASkipDimsTheSongFadesTheFrameAndGoesOn) {
  UntilBeat(30);
  host.input.press(PlayerNumber::P1, "Up");
  host.frame();
  EXPECT_TRUE(StartSoundPlayed());
  EXPECT_EQ(top_screen(), "ScreenInit");  // leaving over the fade
  host.frame();
  EXPECT_DOUBLE_EQ(host.music.volume(), 0);
  const scene::Actor& frame = IntroFrame();
  // Half-way through the 0.4 s fade the frame is half transparent; the beat goes on meanwhile.
  const double beat = Beat();
  run_frames(11);
  EXPECT_GT(Beat(), beat);
  EXPECT_NEAR(frame.state().corner(scene::Corner::TopLeft).a, 0.5, 0.05);
  run_frames(14);
  EXPECT_EQ(top_screen(), "ScreenPressStart");
  EXPECT_TRUE(host.music.path().empty());
  EXPECT_FALSE(sys.product.IntroLanded);
}

TEST_F(IntroScreenTest, StartIsTheScreensOwnAndEndsItWithoutLanding) {
  UntilBeat(60);
  host.input.press(PlayerNumber::P1, "Start");
  run_frames(30);
  EXPECT_FALSE(StartSoundPlayed());  // the skip rule did not take it
  EXPECT_EQ(top_screen(), "ScreenPressStart");
  EXPECT_TRUE(host.music.path().empty());
  EXPECT_FALSE(sys.product.IntroLanded);
}

TEST_F(IntroScreenTest, EveryOwnButtonEndsTheScreenThroughItsCancel) {
  for (const char* button : {"Back", "MenuLeft", "MenuRight", "Left", "Right", "Start"}) {
    SCOPED_TRACE(button);
    host.screens.set_new_screen("ScreenInit");
    run_frames(30);
    host.input.press(PlayerNumber::P1, button);
    run_frames(2);
    EXPECT_FALSE(StartSoundPlayed());  // the skip rule did not take it
    EXPECT_EQ(host.music.volume(), 0);
    // The frame fades over 0.4 s, then the screen after the intro comes.
    EXPECT_LT(IntroFrame().state().corner(scene::Corner::TopLeft).a, 1);
    run_frames(28);
    EXPECT_EQ(top_screen(), "ScreenPressStart");
    EXPECT_TRUE(host.music.path().empty());
    EXPECT_FALSE(sys.product.IntroLanded);
  }
}

TEST_F(IntroScreenTest, InPayModeStartWantsACredit) {
  ASSERT_TRUE(host.prefs.set("CoinMode", "CoinMode_Pay"));
  ASSERT_TRUE(host.prefs.set("CoinsPerCredit", 2));
  struct Case {
    const char* button;
    int coins;
    bool ends;
  };
  for (const Case& c : {Case{"Start", 1, false}, Case{"Start", 2, true}, Case{"Back", 0, true}}) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.coins));
    host.game.InsertCoin(-host.game.coins());
    host.game.InsertCoin(c.coins);
    host.screens.set_new_screen("ScreenInit");
    run_frames(5);
    host.input.press(PlayerNumber::P1, c.button);
    run_frames(30);
    EXPECT_EQ(top_screen() != "ScreenInit", c.ends);
    EXPECT_EQ(host.music.path() == Intro::SongPath(sys), !c.ends);
    EXPECT_FALSE(StartSoundPlayed());
    EXPECT_EQ(host.game.coins(), c.coins);  // the intro takes no coin
  }
}

TEST_F(IntroScreenTest, TheSongsClockStandingStillDoesNotStopTheIntro) {
  UntilBeat(20);
  host.music.hold();
  UntilBeat(144);
  run_frames(6);
  EXPECT_EQ(top_screen(), "ScreenPressStart");
  EXPECT_TRUE(sys.product.IntroLanded);
}

}  // namespace
}  // namespace qlv
