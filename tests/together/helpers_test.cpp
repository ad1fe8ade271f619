/*
 * Checks the session helpers in two ways: the device label as a plain function, the others through
 * the system's function registry or its branches. A fake session stands in for the multiplayer
 * service, so a test sets its fields and asks again, and the helper has to answer from the values
 * of that moment, with no message broadcast in between. The last test builds a harness of its own
 * that has no service at all.
 */
#include "together/helpers.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "platform/multiplayer.hpp"
#include "tests/screen_harness.hpp"
#include "tests/together/standings_session.hpp"

namespace qlv::together {
namespace {

TEST(SessionHelperNames, DevicesAndStandings) {
  MultiplayerLobbyDevice device;
  device.Name = "Cabinet";
  // With no players the label is the bare device name. Otherwise the players follow in brackets,
  // and one without a name reads as P and its number, so {"", 2} becomes P2.
  EXPECT_EQ(DeviceLabelOf(device), "Cabinet");
  device.Players = {{"Ada", 1}, {"", 2}};
  EXPECT_EQ(DeviceLabelOf(device), "Cabinet  (Ada, P2)");
  device.Players = {{"", 1}, {"", 2}};
  EXPECT_EQ(DeviceLabelOf(device), "Cabinet  (P1, P2)");
}

struct WithHelperSession {
  tests::StandingsSession session;
};

// The session's struct comes first among the bases because C++ builds bases in that order and
// destroys them in reverse: the session exists before ScreenTest takes its address and outlives
// it.
struct HelpersOnTheSystem : WithHelperSession, tests::ScreenTest {
  HelpersOnTheSystem()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.multiplayer = &session; }}) {}
  FunctionRegistry& f() { return sys.functions; }
};

TEST_F(HelpersOnTheSystem, StandingsAreNamedByNameElseByDeviceAndSlot) {
  struct Case {
    std::string name, device;
    std::optional<int> slot;
    std::string shown, suffix;
  };
  // Without a name the device is shown and the slot moves to the suffix: Cabinet with slot 2 gives
  // "Cabinet" and " P2". With no slot the suffix is still one space, not an empty string.
  for (const Case& c :
       {Case{"Ada", "Cabinet", 2, "Ada", ""}, Case{"", "Cabinet", 2, "Cabinet", " P2"},
        Case{"", "", std::nullopt, "", " "}}) {
    MultiplayerStanding e;
    e.Name = c.name;
    e.Device = c.device;
    e.Slot = c.slot;
    EXPECT_EQ(PlayerName(f(), e), (std::pair<std::string, std::string>{c.shown, c.suffix}))
        << c.name << c.device;
  }
}

TEST_F(HelpersOnTheSystem, ColoursAndPlacesOfTheFallbackAndTheTheme) {
  EXPECT_EQ(WarningColor(f()), ColorFromHex("#ff6b6b"));
  EXPECT_EQ(LeaderColor(f()), ColorFromHex("#ffd54a"));
  EXPECT_EQ(AccentColor(f()), ColorFromHex("#3d7dff"));  // the look's Blue, set last
  EXPECT_DOUBLE_EQ(f().call(fn::Together::SongSelectBannerY), 52);
  EXPECT_DOUBLE_EQ(f().call(fn::Together::OptionsBannerY), 26);
}

TEST_F(HelpersOnTheSystem, TheSessionStagesRateFollowingAndLockedCharts) {
  struct Case {
    const char* what;
    bool active, in_stage;
    std::optional<bool> controller, managed;
    bool locked;
    std::optional<double> rate;
    bool following, chart_locked;
  };
  // A rate needs both an active session and a stage. Following also needs the controller to be
  // exactly false, so an unset value does not follow. A locked chart needs managed to be true and
  // the lock set; the last two rows each drop one of these.
  const std::vector<Case> cases = {
      {"outside a session", false, true, false, true, true, std::nullopt, false, false},
      {"in a room, no stage", true, false, false, true, true, std::nullopt, false, false},
      {"a stage another device controls", true, true, false, std::nullopt, false, 1.5, true, false},
      {"a service without IsController", true, true, std::nullopt, std::nullopt, false, 1.5, false,
       false},
      {"this device controls it", true, true, true, std::nullopt, false, 1.5, false, false},
      {"a managed room's locked charts", true, true, true, true, true, 1.5, false, true},
      {"managed, not locked", true, true, true, true, false, 1.5, false, false},
      {"locked, unmanaged", true, true, true, false, true, 1.5, false, false},
  };
  // One session serves all rows, so each row sets every field it depends on and nothing carries
  // over from the row before.
  for (const Case& c : cases) {
    session.active = c.active;
    session.in_stage = c.in_stage;
    session.controller = c.controller;
    session.managed = c.managed;
    session.stage.Rate = 1.5;
    session.stage.Locked.Difficulty = c.locked;
    EXPECT_EQ(f().call(fn::Together::StageRate), c.rate) << c.what;
    EXPECT_EQ(f().call(fn::Together::Following), c.following) << c.what;
    EXPECT_EQ(f().call(fn::Together::ChartLocked), c.chart_locked) << c.what;
    EXPECT_EQ(f().call(fn::Together::InMultiplayerSession), c.active) << c.what;
  }
}

TEST_F(HelpersOnTheSystem, SongsAreChosenOnceAPlayerAndAStyleAreSet) {
  EXPECT_EQ(f().call(fn::Together::SongSelectScreen), std::nullopt);
  host.game.join_player(PlayerNumber::P1);
  EXPECT_EQ(f().call(fn::Together::SongSelectScreen), std::nullopt);  // no style chosen yet
  ASSERT_TRUE(host.game.set_style("single"));
  EXPECT_EQ(f().call(fn::Together::SongSelectScreen),
            std::optional<std::string>("ScreenSelectMusic"));
}

TEST_F(HelpersOnTheSystem, AfterAProfileSaveASessionGoesBackToSongSelection) {
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  host.game.set_stages_left(PlayerNumber::P1, 0);  // the set's stages are used up
  sys.global().Stages.Remaining = 1;
  session.active = false;
  const std::string alone = sys.branch.ask("AfterProfileSave");
  // The answer outside a session has to differ, or the next check would pass even if the session
  // changed nothing.
  EXPECT_NE(alone, "ScreenSelectMusic");
  session.active = true;
  EXPECT_EQ(sys.branch.ask("AfterProfileSave"), "ScreenSelectMusic");
  sys.reload();  // the scripts run again: the fresh step is wrapped once
  EXPECT_EQ(sys.branch.ask("AfterProfileSave"), "ScreenSelectMusic");
}

TEST_F(HelpersOnTheSystem, WithoutTheServiceThereIsNoSession) {
  // The fixture's own harness has the fake installed, so a second one is built without it. The
  // functions must still answer there: no session and no rate.
  tests::ScreenHarness bare({.without = {.multiplayer = true}});
  bare.load();
  EXPECT_FALSE(bare.sys.functions.call(fn::Together::InMultiplayerSession));
  EXPECT_EQ(bare.sys.functions.call(fn::Together::StageRate), std::nullopt);
}

}  // namespace
}  // namespace qlv::together
