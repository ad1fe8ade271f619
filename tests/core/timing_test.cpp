/*
 * Checks how a hit's offset in seconds becomes a judgment window, and how the engine's own
 * judgment events are told apart from plain messages. The fixture loads a System on a host and
 * puts it in "ITG" mode; the tests then change preferences or the mode and ask the timing
 * functions again. A window is a base width times the engine's TimingWindowScale, plus a small
 * add. GetTimingWindow takes that add from the mode's record, while the W0 and W010 tests take the
 * engine's TimingWindowAdd.
 */
#include "core/timing.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_mode.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

// Widths are products and sums of decimals that a double cannot hold exactly, so they are compared
// within this many seconds.
constexpr double kEps = 1e-12;

JudgmentEvent Judgment(PlayerNumber pn, TapResult tap, double offset,
                       std::optional<HoldResult> hold = std::nullopt) {
  JudgmentEvent e;
  e.player = pn;
  e.tap = tap;
  e.offset = offset;
  e.hold = hold;
  return e;
}

// sys is built from host.services(), so host has to be declared first: members are constructed in
// order and destroyed in reverse.
struct TimingTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};

  void SetUp() override {
    sys.load();
    SetMode("ITG");
  }
  // A switch of game mode, with the engine preferences the mode imposes.
  void SetMode(const std::string& mode) {
    // The mode is stored before the preferences are applied, because ApplyGameModePreferences is
    // given nothing but sys to find it in.
    sys.global().GameMode = mode;
    ApplyGameModePreferences(sys);
  }
};

TEST_F(TimingTest, WindowsOfTheItgRecordFollowTheScale) {
  struct Case {
    double scale;
    std::vector<double> windows;
  };
  // The scale acts on the base width and not on the add of 0.0015: window 1 is 0.0215 * 1.0 +
  // 0.0015 = 0.023, and at 0.8 it is 0.0172 + 0.0015 = 0.0187.
  const std::vector<Case> cases{
      {1.0, {0.023, 0.0445, 0.1035, 0.1365, 0.1815}},
      {0.8, {0.0187, 0.0359, 0.0831, 0.1095, 0.1455}},
  };
  for (const Case& c : cases) {
    host.prefs.set("TimingWindowScale", c.scale);
    // Windows count from 1 and the vector from 0, so NumJudgmentsAvailable() must not exceed the
    // five widths listed above.
    for (int n = 1; n <= NumJudgmentsAvailable(); ++n) {
      EXPECT_NEAR(GetTimingWindow(sys, n), c.windows[static_cast<std::size_t>(n - 1)], kEps)
          << "scale " << c.scale << " window " << n;
      EXPECT_NEAR(GetTimingWindow(sys, n, "ITG"), GetTimingWindow(sys, n), kEps);
    }
  }
}

TEST_F(TimingTest, WindowsTakeTheRecordsAddNotTheEngines) {
  // If the engine's add were used, window 1 would shrink to 0.0215 here; 0.023 shows that the
  // record's 0.0015 is still in it.
  host.prefs.set("TimingWindowAdd", 0.0);
  EXPECT_NEAR(GetTimingWindow(sys, 1, "ITG"), 0.023, kEps);
  // Window 1 of "FA+" is the inner Fantastic band, equal to W0 once the add is in place.
  EXPECT_NEAR(GetTimingWindow(sys, 1, "FA+"), 0.015, kEps);
  EXPECT_NEAR(GetTimingWindow(sys, 2, "FA+"), 0.023, kEps);
  // The current mode decides without a mode argument.
  sys.global().GameMode = "FA+";
  EXPECT_NEAR(GetTimingWindow(sys, 1), 0.015, kEps);
  // A number just outside 1 to 5 gives a width of zero.
  EXPECT_EQ(GetTimingWindow(sys, 0), 0);
  EXPECT_EQ(GetTimingWindow(sys, 6), 0);
}

TEST_F(TimingTest, OffsetsFallInTheFirstWideEnoughWindow) {
  struct Case {
    double offset;
    int window;
  };
  // The sign of the offset does not matter. 0.0229 fits window 1 (0.023), 0.0231 moves on to
  // window 2, and offsets past the last width of 0.1815 stay in window 5.
  for (const Case& c : std::vector<Case>{{0.0, 1},
                                         {0.0229, 1},
                                         {-0.0229, 1},
                                         {0.0231, 2},
                                         {-0.05, 3},
                                         {0.12, 4},
                                         {-0.18, 5},
                                         {0.2, 5},
                                         {5.0, 5}})
    EXPECT_EQ(DetermineTimingWindow(sys, c.offset), c.window) << c.offset;

  // The same offset in the "FA+" mode's narrower windows.
  sys.global().GameMode = "FA+";
  EXPECT_EQ(DetermineTimingWindow(sys, 0.0229), 2);
  EXPECT_EQ(DetermineTimingWindow(sys, -0.05), 4);
}

TEST_F(TimingTest, WorstJudgmentSkipsMisses) {
  using Offsets = std::vector<SequentialOffset>;
  struct Case {
    const char* what;
    Offsets offsets;
    int worst;
  };
  // An entry without an offset is a miss and is passed over, so a list of misses gives 1 like an
  // empty one. -0.09 lies between 0.0445 and 0.1035, hence 3.
  const std::vector<Case> cases{
      {"empty", {}, 1},
      {"only misses", {{1.0, std::nullopt, false}, {2.0, std::nullopt, true}}, 1},
      {"one decent", {{1.0, 0.12, false}}, 4},
      {"misses and a great",
       {{1.0, std::nullopt, false}, {2.0, 0.01, false}, {3.0, -0.09, false}},
       3},
      {"a note that needed no step counts", {{1.0, 0.01, false}, {2.0, 0.19, true}}, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(GetWorstJudgment(sys, c.offsets), c.worst) << c.what;
}

TEST_F(TimingTest, W0AndW010Tests) {
  struct Case {
    const char* what;
    const char* mode;
    JudgmentEvent event;
    bool w0, w010;
  };
  const auto P1 = PlayerNumber::P1;
  // In "ITG" W0 reaches to 0.015 and W010 to 0.010, so 0.012 is W0 alone. A hold result or another
  // player's event fails both tests however small the offset.
  const std::vector<Case> cases{
      {"itg outer fantastic", "ITG", Judgment(P1, TapResult::W1, 0.012), true, false},
      {"itg inner fantastic", "ITG", Judgment(P1, TapResult::W1, -0.009), true, true},
      {"itg w0 edge", "ITG", Judgment(P1, TapResult::W1, 0.0149), true, false},
      {"itg past w0", "ITG", Judgment(P1, TapResult::W1, 0.0151), false, false},
      {"itg excellent", "ITG", Judgment(P1, TapResult::W2, 0.005), false, false},
      {"fa+ inner", "FA+", Judgment(P1, TapResult::W1, 0.005), false, true},
      {"casual", "Casual", Judgment(P1, TapResult::W1, 0.005), false, false},
      {"hold result", "ITG", Judgment(P1, TapResult::W1, 0.001, HoldResult::Held), false, false},
      {"other player", "ITG", Judgment(PlayerNumber::P2, TapResult::W1, 0.001), false, false},
      {"no player", "ITG", JudgmentEvent{}, false, false},
  };
  for (const Case& c : cases) {
    SetMode(c.mode);
    EXPECT_EQ(IsW0Judgment(sys, c.event, P1), c.w0) << c.what;
    EXPECT_EQ(IsW010Judgment(sys, c.event, P1), c.w010) << c.what;
  }
}

TEST_F(TimingTest, JudgmentTestsTakeTheEnginesScaleAndAdd) {
  const auto P1 = PlayerNumber::P1;
  host.prefs.set("TimingWindowScale", 0.8);  // W0 0.0123 s, W010 0.0083 s
  EXPECT_TRUE(IsW0Judgment(sys, Judgment(P1, TapResult::W1, 0.0122), P1));
  EXPECT_FALSE(IsW0Judgment(sys, Judgment(P1, TapResult::W1, 0.0124), P1));
  EXPECT_TRUE(IsW010Judgment(sys, Judgment(P1, TapResult::W1, -0.0082), P1));
  EXPECT_FALSE(IsW010Judgment(sys, Judgment(P1, TapResult::W1, -0.0084), P1));

  // The add is the engine's, not the record's.
  host.prefs.set("TimingWindowScale", 1.0);
  host.prefs.set("TimingWindowAdd", 0.0);
  // Without the add W0 is 0.0135 and W010 is 0.0085, so 0.014 and 0.009 just miss while 0.0084
  // still fits.
  EXPECT_FALSE(IsW0Judgment(sys, Judgment(P1, TapResult::W1, 0.014), P1));
  EXPECT_FALSE(IsW010Judgment(sys, Judgment(P1, TapResult::W1, 0.009), P1));
  EXPECT_TRUE(IsW010Judgment(sys, Judgment(P1, TapResult::W1, 0.0084), P1));
}

TEST_F(TimingTest, EveryW010InItgModeIsAlsoW0) {
  const auto P1 = PlayerNumber::P1;
  for (double scale : {0.5, 0.8, 1.0, 1.5}) {
    host.prefs.set("TimingWindowScale", scale);
    // Sweeps -0.04 to 0.04 s. The widest W0 here, at scale 1.5, is 0.0135 * 1.5 + 0.0015 =
    // 0.02175, so the sweep crosses the edges at each scale.
    for (int i = -400; i <= 400; ++i) {
      const JudgmentEvent params = Judgment(P1, TapResult::W1, i * 0.0001);
      if (IsW010Judgment(sys, params, P1)) {
        EXPECT_TRUE(IsW0Judgment(sys, params, P1)) << scale << " " << i;
      }
    }
  }
}

TEST_F(TimingTest, AnEngineJudgmentIsTheEventItsMessageCarries) {
  EXPECT_EQ(EngineJudgment(sys), nullptr) << "outside a delivery";
  const JudgmentEvent judged = Judgment(PlayerNumber::P1, TapResult::W2, 0.03);
  const Value params = JudgmentParams(judged);
  // The results are compared by address: the first delivery has to hand back judged itself and not
  // a copy, so judged must outlive the broadcasts.
  std::vector<const JudgmentEvent*> seen;
  auto sub = host.messages.subscribe("Judgment",
                                     [&](const Value&) { seen.push_back(EngineJudgment(sys)); });
  host.messages.broadcast("Judgment", params, Payload::Of(judged));
  // The same params without a payload give nullptr, so a judgment is not rebuilt from the
  // message's fields.
  host.messages.broadcast_from_script("Judgment", params);
  host.messages.broadcast("Judgment", params);
  // A record of another kind is no judgment.
  const int other = 3;
  host.messages.broadcast("Judgment", params, Payload::Of(other));
  EXPECT_EQ(seen, (std::vector<const JudgmentEvent*>{&judged, nullptr, nullptr, nullptr}));
  EXPECT_EQ(EngineJudgment(sys), nullptr) << "after the delivery";
}

TEST_F(TimingTest, HumanAndAutoplayPlayers) {
  struct Case {
    PlayerController controller;
    bool human, autoplay;
  };
  // Cpu is neither human nor autoplay, so the two functions are not each other's opposite.
  for (const Case& c : std::vector<Case>{{PlayerController::Human, true, false},
                                         {PlayerController::Autoplay, false, true},
                                         {PlayerController::Cpu, false, false}}) {
    host.game.set_controller(PlayerNumber::P2, c.controller);
    EXPECT_EQ(IsHumanPlayer(sys, PlayerNumber::P2), c.human);
    EXPECT_EQ(IsAutoplay(sys, PlayerNumber::P2), c.autoplay);
  }
}

}  // namespace
}  // namespace qlv
