/*
 * Drives the profile select screen inside a full Host and checks what its codes do to joined
 * sides, chosen profiles and the screen that follows. A test fetches the screen, gives a side a
 * code with SetProfileIndex, then calls Finish or Cancel and runs the loop until the next screen
 * is on top. Join and Unjoin take effect in the SetProfileIndex call itself; the other codes are
 * checked after Finish. The outcome is read from the Host's shared state: game, profiles, prefs,
 * messages and log.
 */
#include "host/screens/profile_select_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

struct ProfileSelectScreenTest : ::testing::Test {
  Host host;
  ProfileInfo ana, bo;
  void SetUp() override {
    // Made in this order, Ana is position 1 with id 00000000 and Bo is position 2 with id
    // 00000001. The codes in the tests below rely on it.
    ana = *host.profiles.find_or_create("Ana");
    bo = *host.profiles.find_or_create("Bo");
    host.theme.set_metric("ScreenSelectProfile", "NextScreen", Value("ScreenSelectStyle"));
    host.theme.set_metric("ScreenSelectProfile", "TimerSeconds", Value(1));
    host.screens.set_new_screen("ScreenSelectProfile");
  }
  ProfileSelectScreen& screen() {
    auto* s = dynamic_cast<ProfileSelectScreen*>(host.screens.top());
    EXPECT_TRUE(s);
    return *s;
  }
  std::string chosen(PlayerNumber pn) {
    const auto& p = host.profiles.chosen(pn);
    return p ? p->display_name : "none";
  }
};

TEST_F(ProfileSelectScreenTest, JoinAndUnjoinActAtOnce) {
  host.messages.clear_history();
  screen().SetProfileIndex(P2, ProfileCode::Join);
  EXPECT_TRUE(host.game.is_side_joined(P2));
  EXPECT_EQ(host.messages.count("PlayerJoined"), 1);
  screen().SetProfileIndex(P2, ProfileCode::Unjoin);
  EXPECT_FALSE(host.game.is_side_joined(P2));
  EXPECT_EQ(host.messages.count("PlayerUnjoined"), 1);
}

TEST_F(ProfileSelectScreenTest, TheFinishGivesEachJoinedSideTheProfileItsCodeNames) {
  struct Case {
    int code;
    const char* plays;
    const char* remembered;
  };
  const Case cases[] = {
      {1, "Ana", "00000000"},
      {2, "Bo", "00000001"},
      {3, "none", ""},  // no such position: no profile, with a warning
      {ProfileCode::None, "none", ""},
      {ProfileCode::Card, "none", ""},  // no memory cards on the host
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each row starts from the opposite state, with no remembered id and Ana already chosen. So
    // "none" shows that Finish took the choice away, and an empty preference that it stored no id.
    host.prefs.set("DefaultLocalProfileIDP1", Value(""));
    host.screens.set_new_screen("ScreenSelectProfile");
    host.game.join_player(P1);
    host.profiles.choose(P1, ana);
    screen().SetProfileIndex(P1, c.code);
    screen().Finish();
    screen().Finish();  // once
    host.loop.run_for(0.5);
    EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectStyle");
    EXPECT_EQ(chosen(P1), c.plays);
    // Codes count from one and ids from zero, so code 2 leaves 00000001 here.
    EXPECT_EQ(host.prefs.get("DefaultLocalProfileIDP1").to_plain_text(), c.remembered);
  }
  EXPECT_TRUE(host.log.contains(LogLevel::Warn, "no local profile at position 3"));
}

TEST_F(ProfileSelectScreenTest, ASideThatDidNotJoinGetsNothingAndCancelGoesBack) {
  host.game.join_player(P1);
  host.profiles.choose(P2, bo);
  screen().SetProfileIndex(P1, 2);
  screen().Finish();
  EXPECT_EQ(chosen(P2), "Bo");  // untouched
  host.screens.set_new_screen("ScreenSelectProfile");
  screen().Cancel();
  host.loop.run_for(0.5);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenTitleMenu");
}

TEST_F(ProfileSelectScreenTest, ButtonsAndTheTimersEndDoNothingByThemselves) {
  host.game.join_player(P1);
  host.screens.press(P1, "Start");
  host.screens.press(P1, "Back");
  // Two seconds outlast the one second that SetUp gives TimerSeconds.
  host.loop.run_for(2);  // the timer runs out
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectProfile");
  EXPECT_EQ(host.messages.count("MenuTimerExpired"), 1);
}

TEST(HostProfilesIds, AProfileKnowsItsIdGuidAndSongsPlayed) {
  Host host;
  const ProfileInfo ana = *host.profiles.find_or_create("Ana");
  const ProfileInfo bo = *host.profiles.find_or_create("Bo");
  EXPECT_EQ(ana.id, "00000000");
  EXPECT_EQ(ana.guid.size(), 16u);
  EXPECT_NE(ana.guid, bo.guid);
  // Written after both profiles were made, so the 12 below has to come from the file, not from the
  // ProfileInfo held in bo.
  ASSERT_TRUE(host.files.write(bo.dir + "Stats.ini", "[General]\nTotalSongsPlayed=12\n"));
  const auto all = host.profiles.local_profiles();
  EXPECT_EQ(all[0].guid, ana.guid);  // kept in the profile
  EXPECT_EQ(all[0].total_songs, 0);
  EXPECT_EQ(all[1].id, "00000001");
  EXPECT_EQ(all[1].total_songs, 12);
}

}  // namespace
}  // namespace qlv::host
