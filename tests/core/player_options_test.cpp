#include "core/player_options.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

constexpr std::array<bool, 5> kAll{true, true, true, true, true};
constexpr std::array<bool, 5> kNoDecentsNorWayOffs{true, true, true, false, false};

struct PlayerOptionsOwner : ::testing::Test {
  void SetUp() override {
    sys.load();
    host.game.join_player(P1);
  }
  const PlayerOptions& engine() { return host.game.player_options(P1, ModsLevel::Current); }
  host::Host host;
  System sys{host.services()};
};

TEST_F(PlayerOptionsOwner, TheEngineJudgesByTheWindowsTheRecordHolds) {
  struct Case {
    const char* mode;
    std::array<bool, 5> set, engine;
  };
  const Case cases[] = {
      {"Casual", kNoDecentsNorWayOffs, kNoDecentsNorWayOffs},
      {"Casual", kAll, kAll},
      {"FA+", kNoDecentsNorWayOffs, kNoDecentsNorWayOffs},
      {"ITG", kNoDecentsNorWayOffs, kAll},  // every window, whatever the record says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    sys.global().GameMode = c.mode;
    SetTimingWindows(sys, P1, c.set);
    EXPECT_EQ(sys.player(P1).ActiveModifiers.TimingWindows, c.set);
    EXPECT_EQ(engine().timing_windows, c.engine);
    EXPECT_EQ(EngineTimingWindows(sys, P1), c.engine);
  }
}

TEST_F(PlayerOptionsOwner, AStoredTextReachesTheEngineAndTheCopyOnlyWhereItShould) {
  host.prefs.set("DefaultModifiers", "FailAtEnd");
  sys.global().GameMode = "Casual";
  SetTimingWindows(sys, P1, kNoDecentsNorWayOffs);
  LoadStoredOptions(sys, P1, "1.5x, Overhead");
  EXPECT_EQ(engine().speed, 1.5);
  EXPECT_EQ(engine().fail_type, FailType::EndOfSong);
  EXPECT_EQ(engine().timing_windows, kNoDecentsNorWayOffs);
  const std::optional<std::string> copy = sys.player(P1).PlayerOptionsString;
  EXPECT_EQ(copy, host.game.player_options_text(P1, ModsLevel::Preferred));

  // The engine's options drift (a speed change); song selection brings them back to the copy,
  // which stays as it was.
  PlayerOptions drifted = engine();
  drifted.speed = 3;
  drifted.timing_windows = kAll;
  host.game.set_player_options(P1, ModsLevel::Preferred, drifted);
  RestoreStoredOptions(sys, P1);
  EXPECT_EQ(engine().speed, 1.5);
  EXPECT_EQ(engine().timing_windows, kNoDecentsNorWayOffs);
  EXPECT_EQ(sys.player(P1).PlayerOptionsString, copy);

  // The stage's start keeps the engine's own options string in the copy, not the words the
  // theme shows for it (which here would add the timing scale).
  host.prefs.set("TimingWindowScale", 0.8);
  sys.player(P1).PlayerOptionsString.reset();
  KeepStoredOptions(sys, P1);
  EXPECT_EQ(sys.player(P1).PlayerOptionsString,
            host.game.player_options_text(P1, ModsLevel::Preferred));
  EXPECT_NE(sys.player(P1).PlayerOptionsString->find("1.5x"), std::string::npos);
}

}  // namespace
}  // namespace qlv
