// The keyboard restart, the tournament's rule and the speeds the gameplay screen sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/system.hpp"
#include "gameplay/entrance.hpp"
#include "gameplay/keyboard_restart.hpp"
#include "gameplay/speed_mods.hpp"
#include "gameplay/tournament_mode.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

// Builds the event for one key. A first press is the default, and tests name the type only for a
// release or a repeat.
KeyEvent Key(std::string_view key, PressType type = PressType::FirstPress) {
  KeyEvent e;
  e.type = type;
  e.key = std::string(key);
  return e;
}

TEST(KeyboardRestart, TheLeftCtrlHeldThenR) {
  const KeyEvent ctrl = Key(kLeftCtrlKey), ctrl_up = Key(kLeftCtrlKey, PressType::Release),
                 r = Key(kRestartKey), r_again = Key(kRestartKey, PressType::Repeat),
                 other = Key("Key_t");
  struct Case {
    const char* what;
    std::vector<KeyEvent> keys;
    int restarts;
  };
  const std::vector<Case> cases{
      {"Ctrl then R", {ctrl, r}, 1},
      {"R before Ctrl", {r, ctrl}, 0},
      {"R after Ctrl was released", {ctrl, ctrl_up, r}, 0},
      {"R held down repeating", {ctrl, r_again}, 0},
      {"another key", {ctrl, other}, 0},
      {"R twice while Ctrl is held", {ctrl, r, r}, 2},
  };
  for (const Case& c : cases) {
    // The caller owns the state of the Ctrl key, and RestartKeyPressed updates it from the events
    // it is given. It starts as released in each case. With Ctrl, R, R the first key sets it and
    // both presses of R then count, which gives 2; a release in between clears it.
    bool held = false;
    int restarts = 0;
    for (const KeyEvent& k : c.keys) restarts += RestartKeyPressed(held, k) ? 1 : 0;
    EXPECT_EQ(restarts, c.restarts) << c.what;
  }
}

TEST(SpeedMods, CommandsAndStepsWithinTheLimits) {
  EXPECT_EQ(SpeedCommand('X', 1.5), "mod,1.50x");
  EXPECT_EQ(SpeedCommand('M', 450), "mod,m450");
  EXPECT_EQ(SpeedCommand('C', 600), "mod,c600");
  struct Case {
    char type;
    double speed;
    bool up;
    std::optional<double> next;
  };
  // X moves by 0.25 up to 10 and down to 0.25; M and C move by 10, with 2000 tested as the top of
  // M and 10 as the bottom of C. A step that would pass a limit gives nothing and is not cut to
  // fit: 9.9 + 0.25 is 10.15, so there is no next speed, though 10 itself would be allowed.
  const std::vector<Case> cases{
      {'X', 9.75, true, 10},          {'X', 9.9, true, std::nullopt},
      {'X', 0.5, false, 0.25},        {'X', 0.25, false, std::nullopt},
      {'M', 1990, true, 2000},        {'M', 2000, true, std::nullopt},
      {'C', 10, false, std::nullopt}, {'C', 20, false, 10},
      {'C', 450, true, 460},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SteppedSpeed(c.type, c.speed, c.up), c.next) << c.type << c.speed << c.up;
}

TEST(TournamentMode, TitlesThatSayNoCmod) {
  struct Case {
    const char* title;
    const char* subtitle;
    const char* translit;
    bool says;
  };
  // The words are found whatever their case, in the subtitle or in the transliterated title. They
  // must be written as "no cmod": with a hyphen, "No C-mod" does not count.
  const std::vector<Case> cases{
      {"Stamina Run", "(No CMOD)", "", true},
      {"Stamina Run", "", "", false},
      {"\xe3\x82\xb9\xe3\x82\xbf", "", "STA no cmod", true},
      {"No C-mod", "", "", false},
  };
  for (const Case& c : cases) {
    Song song;
    song.title = c.title;
    song.subtitle = c.subtitle;
    song.title_translit = c.translit;
    EXPECT_EQ(SaysNoCmod(song), c.says) << c.title << c.subtitle;
  }
}

struct RestartOnScreen : tests::OnSongSelection {
  void SetUp() override {
    tests::OnSongSelection::SetUp();
    // Both preferences are set before the gameplay screen is opened, and a restart needs the two
    // together.
    host.prefs.set("EventMode", true);
    host.theme_prefs.set("KeyboardFeatures", true);
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(kEntranceSeconds + 0.2);  // the build is over
  }
  void Keys(std::initializer_list<std::string_view> keys) {
    // Queues the keys before time moves on, so they reach the screen in the order given.
    for (std::string_view k : keys) host.input.queue(Key(k));
    host.loop.run_for(1.5);  // through the way out
  }
};

TEST_F(RestartOnScreen, CtrlRBacksTheStageOutIntoItselfAsARestart) {
  // Two sounds for two restarts: the first is expected to play restart.ogg, the second 2.ogg.
  ASSERT_TRUE(host.files.write("/Save/Sounds/Song Start/Restart/2.ogg", "x"));
  ASSERT_TRUE(host.files.write("/Save/Sounds/Song Start/Restart/restart.ogg", "x"));
  std::vector<std::string> begun;
  // The listener writes to begun by reference. begun is declared first and therefore outlives the
  // subscription.
  const Subscription watch = host.screens.add_screen_begin_listener(
      [&begun](const std::string& screen) { begun.push_back(screen); });
  ASSERT_TRUE(KeyboardRestartAllowed(sys));
  ASSERT_EQ(host.screens.top_screen_name(), "ScreenGameplay");
  // A mark on the current stage's record. The restart has to make that record anew, so the mark
  // must be gone afterwards.
  sys.player(PlayerNumber::P1).Stages.Stats.at(1).DeathSecond = 12;
  Keys({kLeftCtrlKey, kRestartKey});
  // The same stage's record, made afresh.
  EXPECT_FALSE(sys.player(PlayerNumber::P1).Stages.Stats.at(1).DeathSecond);
  // Exactly one screen has begun since the listener was added, so the way back leads through no
  // other screen.
  EXPECT_EQ(begun, std::vector<std::string>{"ScreenGameplay"});
  EXPECT_EQ(Restarts(sys).count, 1);
  EXPECT_TRUE(sys.global().GameplayReloadCheck);
  const std::vector<std::string> played = host.sounds.played_names();
  EXPECT_NE(std::find(played.begin(), played.end(), "/Save/Sounds/Song Start/Restart/restart.ogg"),
            played.end());
  // The new screen takes the keys afresh; the second restart in a row plays the file named
  // after the count.
  Keys({kRestartKey});
  EXPECT_EQ(Restarts(sys).count, 1);
  Keys({kLeftCtrlKey, kRestartKey});
  EXPECT_EQ(Restarts(sys).count, 2);
  EXPECT_EQ(host.sounds.played_names().back(), "/Save/Sounds/Song Start/Restart/2.ogg");
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

TEST_F(RestartOnScreen, NothingRestartsOutsideEventModeOrWithoutTheKeyboardFeatures) {
  struct Case {
    bool event, keyboard;
  };
  // Each case switches off one of the two preferences and leaves the other on, which shows that
  // either alone is enough to block the keys.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    host.prefs.set("EventMode", c.event);
    host.theme_prefs.set("KeyboardFeatures", c.keyboard);
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(0.2);
    // Counted against the value just before the keys, so the check does not depend on where the
    // count stands.
    const int before = Restarts(sys).count;
    Keys({kLeftCtrlKey, kRestartKey});
    EXPECT_EQ(Restarts(sys).count, before) << c.event << c.keyboard;
  }
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

TEST_F(RestartOnScreen, TheTournamentPieceOnlyWithBothPreferences) {
  EXPECT_FALSE(TournamentMode(sys, PlayerNumber::P1));  // the tournament is off
  host.theme_prefs.set("EnableTournamentMode", true);
  // The piece appears before the test touches EnforceNoCmod, so that preference is already on
  // here; turning it off below takes the piece away again.
  EXPECT_TRUE(TournamentMode(sys, PlayerNumber::P1));
  host.theme_prefs.set("EnforceNoCmod", false);
  EXPECT_FALSE(TournamentMode(sys, PlayerNumber::P1));
  // On a song that does not say so, a C-mod stays.
  host.theme_prefs.set("EnforceNoCmod", true);
  sys.player(PlayerNumber::P1).ActiveModifiers.SpeedModType = "C";
  ApplySpeed(sys, PlayerNumber::P1, 'C', 600, {ModsLevel::Preferred});
  // The piece lives only to the end of this statement, so what it does on On must be done at once.
  // The speed was applied at the preferred level and is read back at the song level.
  TournamentMode(sys, PlayerNumber::P1)->playcommand("On");
  EXPECT_EQ(sys.svc.options.player_options(PlayerNumber::P1, ModsLevel::Song).speed_type, 'C');
}

}  // namespace
}  // namespace qlv
