#include "playlinks/managed.hpp"

#include <gtest/gtest.h>

#include "platform/json.hpp"
#include "players/profile_settings.hpp"
#include "tests/player_numbers.hpp"
#include "tests/playlinks/play_link_fixture.hpp"

namespace qlv {
namespace {

struct Managed : tests::PlayLinkGame {
  Managed() : PlayLinkGame({.joined = {P1}}) {}
  void SetUp() override {
    PlayLinkGame::SetUp();
    use("Ana");
  }
  void use(const std::string& name) {
    auto profile = host.profiles.find_or_create(name);
    ASSERT_TRUE(profile);
    host.game.set_profile(P1, *profile);
    dir = profile->dir;
  }
  void act(const char* action, const char* rows = "{}") {
    playlinks::ApplyManagedOptions(sys.context<playlinks::PlayLinksContext>(), P1,
                                   tests::JsonValue(rows), action);
  }
  ActiveModifiers& mods() { return sys.player(P1).ActiveModifiers; }
  std::string dir;
};

TEST_F(Managed, ForcedForAStageAndTheirOwnBackAfterIt) {
  mods().SpeedModType = "X";
  mods().SpeedMod = 2;
  PlayerOptions own;
  own.speed = 2;
  own.set("Mirror", 1);
  sys.player(P1).KeptOptions = own;
  sys.player(P1).EvalPanePrimary = 3;
  for (int stage = 1; stage <= 2; ++stage) {
    SCOPED_TRACE(stage);
    act("capture");
    act("apply",
        R"({"SpeedMod": "C600", "Hide": ["HideTargets", "HideCombo"], "TargetScore": 11})");
    EXPECT_EQ(mods().SpeedModType, "C");
    EXPECT_TRUE(mods().HideTargets);
    EXPECT_TRUE(mods().HideCombo);
    EXPECT_EQ(mods().TargetScore, 11);
    sys.player(P1).EvalPanePrimary = 6;
    // A save in the middle of the stage writes the player's own options.
    ASSERT_TRUE(SaveProfileCustom(sys, *host.game.profile(P1), dir));
    const std::string file = *host.files.read(SettingsPath(sys, dir));
    EXPECT_NE(file.find("SpeedModType=X"), std::string::npos) << file;
    EXPECT_EQ(file.find("HideTargets=true"), std::string::npos) << file;
    act("restore");
    EXPECT_EQ(mods().SpeedModType, "X");
    EXPECT_DOUBLE_EQ(mods().SpeedMod, 2);
    EXPECT_FALSE(mods().HideTargets);
    EXPECT_EQ(sys.player(P1).KeptOptions, own);
    EXPECT_EQ(sys.player(P1).EvalPanePrimary, 3);
    EXPECT_EQ(playlinks::ManagedOptionsFor(sys.context<playlinks::PlayLinksContext>(), P1),
              nullptr);
  }
}

// The host's managed room: the rows forced for the next stage are put on as a gameplay screen
// begins (the player's own captured first) and taken off as the stage ends; a stage that begins
// again before it ended keeps the first capture, so the player's own come back.
TEST_F(Managed, TheHostForcesRowsForOneGameplayStage) {
  mods().SpeedModType = "X";
  mods().SpeedMod = 2;
  host.embed.force_next_stage(P1, tests::JsonValue(R"({"SpeedMod": "C600"})"));
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_EQ(mods().SpeedModType, "C");
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 600);
  host.embed.force_next_stage(P1, tests::JsonValue(R"({"SpeedMod": "C450"})"));
  host.embed.stage_begins();  // the stage again, forced anew
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 450);
  host.embed.stage_ends();
  EXPECT_EQ(mods().SpeedModType, "X");
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 2);
  EXPECT_EQ(playlinks::ManagedOptionsFor(sys.context<playlinks::PlayLinksContext>(), P1), nullptr);
  // The next stage is the player's own.
  host.screens.set_new_screen("ScreenGameplay");
  EXPECT_EQ(mods().SpeedModType, "X");
}

TEST_F(Managed, ACaptureBelongsToItsProfile) {
  act("capture");
  use("Bo");
  ActiveModifiers before = mods();
  before.SpeedMod = 777;
  mods() = before;
  EXPECT_EQ(playlinks::ManagedOptionsFor(sys.context<playlinks::PlayLinksContext>(), P1), nullptr);
  act("restore");
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 777);
  // The capture went with the restore, also when it was another profile's.
  use("Ana");
  EXPECT_EQ(playlinks::ManagedOptionsFor(sys.context<playlinks::PlayLinksContext>(), P1), nullptr);
}

TEST_F(Managed, ForcedValuesOfEveryShape) {
  struct Case {
    const char* name;
    const char* rows;
    std::function<bool(const ActiveModifiers&)> holds;
  };
  const Case cases[] = {
      {"a place given as text matches no target", R"({"TargetScore": "3"})",
       [](const ActiveModifiers& m) { return m.TargetScore == 11; }},
      {"a number matches its text", R"({"TiltMultiplier": 1.5})",
       [](const ActiveModifiers& m) { return m.TiltMultiplier == 1.5; }},
      {"a row nobody knows changes nothing", R"({"NoSuchRow": 1})",
       [](const ActiveModifiers& m) { return m.SpeedMod == 250; }},
      {"a several-choice row without a list turns every key off", R"({"Hide": "Targets"})",
       [](const ActiveModifiers& m) { return !m.HideTargets; }},
      {"a speed that is no token", R"({"SpeedMod": "very"})",
       [](const ActiveModifiers& m) { return m.SpeedModType == "M"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mods() = ActiveModifiers{};
    mods().HideTargets = true;
    act("apply", c.rows);
    EXPECT_TRUE(c.holds(mods()));
  }
}

TEST_F(Managed, TheCatalogLeavesNothingBehind) {
  const ActiveModifiers before = mods();
  act("catalog_begin");
  mods().SpeedMod = 5;
  mods().HideCombo = true;
  sys.player(P1).EvalPanePrimary = 9;
  act("catalog_end");
  EXPECT_DOUBLE_EQ(mods().SpeedMod, before.SpeedMod);
  EXPECT_EQ(mods().HideCombo, before.HideCombo);
  EXPECT_EQ(sys.player(P1).EvalPanePrimary, 1);
  // An end without a beginning puts nothing back.
  mods().SpeedMod = 5;
  act("catalog_end");
  EXPECT_DOUBLE_EQ(mods().SpeedMod, 5);
}

}  // namespace
}  // namespace qlv
