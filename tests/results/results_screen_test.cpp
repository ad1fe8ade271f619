/*
 * Drives the results screens through the test harness and checks what they record, draw and hold,
 * and how they end. A test first sets the play statistics, modes or preferences, then opens the
 * screen, then looks up actors by name in the top screen's layers or reads the stage records in
 * the shared system state. Leaving matters as much as opening, since the count of played stages
 * moves only when the screen is left. Later tests cover a preference that is switched for the
 * length of one call, and compare where high score texts are drawn in screen coordinates.
 */
#include "results/results_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "host/songs/courses.hpp"
#include "look/glow_text.hpp"
#include "results/context.hpp"
#include "results/later_subsystems.hpp"
#include "results/native_language.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

struct ResultsScreen : tests::ScreenTest {
  void Join(std::initializer_list<PlayerNumber> players) { join_on_demo_song(players); }
  void Open() {
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  // The second of running time lets the screen finish leaving before a test reads the counters.
  void LeaveByStart() {
    host.input.press(PlayerNumber::P1, "Start");
    run_for(1);
  }
  // Null means that either the layer or the name is absent. The pointer belongs to the screen now
  // on top, so it has to be looked up again after another Open.
  const scene::Actor* InLayer(std::string_view name, ScreenLayer layer = ScreenLayer::In) const {
    const scene::Actor* in = host.screens.top()->layer(layer);
    return in ? tests::FindOrNullIn(*in, name) : nullptr;
  }
};

// Records are filed under PlayedThisGame + 1. With nothing played both players and the stage write
// index 1, and opening again writes index 1 once more. Leaving by Start raises the count to 1, so
// the next opening writes index 2.
TEST_F(ResultsScreen, BothPlayersRecordsAndTheStagesShareOneIndexAndTheNextStageTheNext) {
  Join({PlayerNumber::P1, PlayerNumber::P2});
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  // The statistics are set before Open because the records are filled from them when the screen
  // comes up.
  host.game.mutable_stage_stats(PlayerNumber::P1).percent_dp = 0.75;
  host.game.mutable_stage_stats(PlayerNumber::P2).grade = "Grade_Tier03";
  Open();
  ASSERT_EQ(sys.global().Stages.PlayedThisGame, 0);
  const GlobalStageRecord& stage = sys.global().Stages.Stats.at(1);
  EXPECT_EQ(stage.song, "Quorlavine Demo/Night Drive");
  EXPECT_DOUBLE_EQ(stage.MusicRate, 1.5);
  const PlayerStageRecord& p1 = sys.player(PlayerNumber::P1).Stages.Stats.at(1);
  const PlayerStageRecord& p2 = sys.player(PlayerNumber::P2).Stages.Stats.at(1);
  EXPECT_EQ(p1.profile, "[GUEST]");
  EXPECT_DOUBLE_EQ(*p1.score, 0.75);
  EXPECT_EQ(p2.grade, "Grade_Tier03");
  EXPECT_EQ(p1.difficulty, "Difficulty_Medium");
  // Stops the test before the next line dereferences an empty value.
  ASSERT_TRUE(p1.timingwindows);
  EXPECT_TRUE((*p1.timingwindows)[4]);
  // Built and shown again for the same stage: the same records, no count.
  Open();
  EXPECT_EQ(sys.global().Stages.PlayedThisGame, 0);
  EXPECT_EQ(sys.global().Stages.Stats.size(), 1u);
  LeaveByStart();
  EXPECT_EQ(sys.global().Stages.PlayedThisGame, 1);
  Open();
  EXPECT_TRUE(sys.global().Stages.Stats.count(2));
  EXPECT_TRUE(sys.player(PlayerNumber::P2).Stages.Stats.count(2));
}

TEST_F(ResultsScreen, TheEntranceCallsOutTheClearOrTheFail) {
  Join({PlayerNumber::P1, PlayerNumber::P2});
  struct Case {
    bool p1_failed, p2_failed;
    const char* text;
    Color glow;
  };
  // One player who passed is enough for CLEARED; FAILED needs both to have failed.
  for (const Case& c : {Case{true, false, "CLEARED", Look::Colors.Cyan},
                        Case{false, false, "CLEARED", Look::Colors.Cyan},
                        Case{true, true, "FAILED", Look::Colors.Pink}}) {
    host.game.mutable_stage_stats(PlayerNumber::P1).failed = c.p1_failed;
    host.game.mutable_stage_stats(PlayerNumber::P2).failed = c.p2_failed;
    Open();
    // dynamic_cast gives null for a null pointer as well as for another type, so the ASSERT below
    // catches both a missing actor and one that is not a text.
    const auto* text = dynamic_cast<const scene::Text*>(InLayer("Text"));
    const auto* glow = dynamic_cast<const scene::Text*>(InLayer("Glow"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(text->text(), c.text);
    const Color g = glow->state().corners[0];
    // The alpha is replaced by 1 because the glow's own alpha is not under test; only red, green
    // and blue are compared.
    EXPECT_EQ((Color{g.r, g.g, g.b, 1}), c.glow);
  }
}

TEST_F(ResultsScreen, RightAfterTheBowTheBlackLiftsSoonerAndNothingIsCalledOut) {
  Join({PlayerNumber::P1});
  sys.functions.define(fn::Intro::JustBowed, [] { return true; });
  Open();
  EXPECT_EQ(InLayer("CallOut"), nullptr);
  const scene::Actor* black = InLayer("Black");
  ASSERT_NE(black, nullptr);
  run_for(0.1);
  EXPECT_LT(black->state().corners[0].a, 1);  // fading after 0.05 s
  // An empty function takes the definition away again, and the screen then opens as if there had
  // been no bow.
  sys.functions.define(fn::Intro::JustBowed, {});
  Open();
  EXPECT_NE(InLayer("CallOut"), nullptr);
  // 0.15 s lies between the two waits: a black that lifts after 0.05 s would already be fading,
  // while one that waits 0.2 s is still fully opaque.
  run_for(0.15);
  EXPECT_DOUBLE_EQ(InLayer("Black")->state().corners[0].a, 1);  // still waiting its 0.2 s
}

// Each ending must release both the input redirect and the message subscription. The redirect is
// tested by a Start that has no effect, the subscription by a broadcast before and after the end.
TEST_F(ResultsScreen, WhatTheScreenHoldsIsGivenBackHoweverItEnds) {
  Join({PlayerNumber::P1});
  int heard = 0;
  // A piece that takes player 1's input and listens while the results stand.
  DefinePiece(sys.context<ResultsContext>(), Piece::OnlineCards,
              [this, &heard](std::optional<PlayerNumber>) {
                auto piece = std::make_unique<scene::Frame>();
                // Runs once for each opening, so every round of the loop takes the input and
                // subscribes afresh. A subscription left over from the round before would raise
                // the next count to 2.
                piece->on("On", [this, &heard](scene::Actor&) {
                  HoldWhileStanding(sys.context<ResultsContext>(),
                                    sys.svc.screens.redirect_input(PlayerNumber::P1));
                  HoldWhileStanding(
                      sys.context<ResultsContext>(),
                      sys.svc.messages.subscribe("Probe", [&heard](const Value&) { ++heard; }));
                });
                return piece;
              });
  const std::function<void()> endings[] = {
      [this] { host.screens.go_next(); },
      [this] { host.screens.set_new_screen("ScreenSelectMusic"); },
      [this] { host.screens.go_to("ScreenSelectMusic"); },
      [this] {
        // The metric is set first so that going back has a known screen to go to.
        host.theme.set_metric("ScreenEvaluationStage", "PrevScreen", Value("ScreenSelectMusic"));
        host.screens.go_back();
      },
  };
  for (std::size_t i = 0; i < std::size(endings); ++i) {
    Open();
    // Reset after Open, so the two checks in this round count only this round's broadcasts.
    heard = 0;
    host.messages.broadcast("Probe");
    EXPECT_EQ(heard, 1) << i;
    // Player 1's Start does not leave while the input is taken.
    host.input.press(PlayerNumber::P1, "Start");
    host.frame();
    EXPECT_EQ(host.screens.top_screen_name(), "ScreenEvaluationStage") << i;
    endings[i]();
    run_for(1);
    host.messages.broadcast("Probe");
    // Still 1 after the second broadcast: the listener went away with the screen.
    EXPECT_EQ(heard, 1) << i;
  }
}

TEST_F(ResultsScreen, ControlAndRReplaysTheSongInEventModeAsANewStage) {
  Join({PlayerNumber::P1});
  host.game.set_temporary_event_mode(true);
  ASSERT_TRUE(host.theme_prefs.set("KeyboardFeatures", Value(true)));
  Open();
  host.input.queue(KeyEvent{PressType::FirstPress, "Key_r", "r"});  // without Control: nothing
  host.frame();
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenEvaluationStage");
  // Control is pressed and no release is queued, so it is still held when the r behind it in the
  // queue is handled.
  host.input.queue(KeyEvent{PressType::FirstPress, "Key_left ctrl", ""});
  host.input.queue(KeyEvent{PressType::FirstPress, "Key_r", "r"});
  run_for(1);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenGameplay");
  // The replay counts the finished stage as played, so the new attempt gets an index of its own
  // and does not overwrite the old records.
  EXPECT_EQ(sys.global().Stages.PlayedThisGame, 1);
}

TEST_F(ResultsScreen, TheDateLineGoesOnIntoTheNextDayWhileTheScreenStands) {
  Join({PlayerNumber::P1});
  host.calendar.set(Date{2026, 12, 31});
  host.calendar.set_time({23, 59, 0});
  Open();
  const auto* line =
      dynamic_cast<const scene::Text*>(InLayer("DateTime", ScreenLayer::Decorations));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "2026/12/31 23:59");
  // The clock starts at 23:59:00, so 60 s reach midnight and the extra half second leaves time for
  // the line to update. The pointer stays good because the same screen stands throughout.
  run_for(60.5);
  EXPECT_EQ(line->text(), "2027/01/01 00:00");
  const double h = host.display.height();
  EXPECT_DOUBLE_EQ(InLayer("DateTimeAF", ScreenLayer::Decorations)->state().y, h - 17);
  host.screens.set_new_screen("ScreenEvaluationSummary");
  EXPECT_DOUBLE_EQ(InLayer("DateTimeAF", ScreenLayer::Decorations)->state().y, h - 20);
}

TEST_F(ResultsScreen, ACoursesResultsAreTitledAndRecordedByTheCourse) {
  Join({PlayerNumber::P1});
  host.game.set_play_mode(PlayMode::Nonstop);
  host.game.set_course_mode(true);
  ASSERT_TRUE(host::StartCourse(host.game, host.songs,
                                *host.courses.find("Quorlavine Demo/After Dark"), host.log));
  host.screens.set_new_screen("ScreenEvaluationNonstop");
  host.frame();
  EXPECT_EQ(find<scene::Text>("TitleAndBanner/Title").text(), "After Dark");
  // A course has many charts but gives one record: meter and difficulty come from the player's
  // trail, steps from the trail's first entry, and the song field holds the course.
  const Trail* trail = host.game.current_trail(PlayerNumber::P1);
  ASSERT_TRUE(trail);
  const PlayerStageRecord& r = sys.player(PlayerNumber::P1).Stages.Stats.at(1);
  EXPECT_EQ(r.meter, trail->meter);
  EXPECT_EQ(r.difficulty, trail->difficulty);
  EXPECT_EQ(r.stepartist, "Quorlavine");  // the course's scripter
  EXPECT_EQ(r.steps, trail->entries.front().steps);
  EXPECT_EQ(sys.global().Stages.Stats.at(1).song, "Quorlavine Demo/After Dark");
}

TEST_F(ResultsScreen, TheSummarysHeaderNamesTheGameMode) {
  Join({PlayerNumber::P1});
  sys.global().GameMode = "ITG";
  for (bool timer : {false, true}) {
    host.prefs.set("MenuTimer", Value(timer));
    host.screens.set_new_screen("ScreenEvaluationSummary");
    host.frame();
    const auto* mode =
        dynamic_cast<const scene::Text*>(InLayer("Header/GameModeText", ScreenLayer::Decorations));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->text(), host.theme.get_string("ScreenSelectPlayMode", "ITG"));
    // With the timer on, the text stands 60 units further in from the right edge than without it.
    EXPECT_DOUBLE_EQ(mode->state().x, host.display.width() - (timer ? 70 : 10));
    EXPECT_NE(InLayer("Header/Header", ScreenLayer::Decorations), nullptr);  // the plain header
  }
}

// The preference must be true while the callback runs and have its old value afterwards, whether
// the callback returns or throws. The callback's result is passed through to the caller.
TEST(NativeLanguage, TheSwitchIsSetBackOnEveryPath) {
  host::Host host;
  ASSERT_TRUE(host.prefs.set("ShowNativeLanguage", Value(false)));
  const bool during = WithNativeLanguage(
      host.prefs, [&host] { return host.prefs.get("ShowNativeLanguage").as_bool(); });
  EXPECT_TRUE(during);
  EXPECT_EQ(host.prefs.get("ShowNativeLanguage"), Value(false));
  EXPECT_THROW(
      WithNativeLanguage(host.prefs, []() -> int { throw std::runtime_error("unreadable"); }),
      std::runtime_error);
  EXPECT_EQ(host.prefs.get("ShowNativeLanguage"), Value(false));
  // A preference the engine lacks is left alone.
  { ScopedEnginePreference none(host.prefs, "NoSuchPreference", Value(1)); }
  EXPECT_FALSE(host.prefs.exists("NoSuchPreference"));
}

}  // namespace
}  // namespace qlv::Results

namespace qlv {
namespace {

struct Box {
  double left, top, right, bottom;
};
// Where a text or quad is drawn on the screen.
Box OnScreen(const scene::Actor& a, double width, double height) {
  const scene::Matrix m = a.world_transform();
  // Alignment is a fraction of the size: a text 100 wide with halign 0.5 runs from -50 to 50
  // before the transform.
  const double x0 = -a.state().halign * width, y0 = -a.state().valign * height;
  const scene::Point3 p = m.apply({x0, y0, 0}), q = m.apply({x0 + width, y0 + height, 0});
  // The minimum and maximum keep left below right even if a negative zoom swaps the corners. Only
  // two opposite corners are mapped, so the box fits actors that are not rotated.
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}
Box OnScreen(const scene::Text& t) {
  return OnScreen(t, t.width(), t.height());
}
// Goes depth first with a parent before its children, and searches below a match too, so the
// results are in tree order.
void Collect(scene::Actor& a, std::string_view name, std::vector<scene::Actor*>& out) {
  if (a.name() == name) out.push_back(&a);
  for (std::size_t i = 0; i < a.child_count(); ++i) Collect(*a.child_at(i), name, out);
}

struct HighScoresOnResults : tests::ScreenTest {
  // Gathers matches from all the harness's trees. The pointers do not own the actors, so they must
  // be fetched again once another screen is set.
  std::vector<scene::Actor*> all(std::string_view name) const {
    std::vector<scene::Actor*> out;
    for (scene::Actor* tree : trees()) Collect(*tree, name, out);
    return out;
  }
};

TEST_F(HighScoresOnResults, TheNewScoresRowStandsUnderTheChartsLinesAndEveryRowInItsPane) {
  for (const tests::ScreenShape shape : {tests::kLandscape, tests::kPortrait}) {
    SCOPED_TRACE(shape.width);
    // The size is set before the screen is opened, so that the screen is laid out for this shape.
    host.display.set_size(shape.width, shape.height);
    join_on_demo_song({PlayerNumber::P1, PlayerNumber::P2});
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
    const std::vector<scene::Actor*> lines = all("DifficultyLine");
    const std::vector<scene::Actor*> backings = all("LowerQuad");
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(backings.empty());
    double lowest_line = 0;
    // y grows downwards, so the lowest line is the one with the largest bottom. The cast is
    // unchecked: whatever is named DifficultyLine has to be a text.
    for (const scene::Actor* line : lines)
      lowest_line = std::max(lowest_line, OnScreen(static_cast<const scene::Text&>(*line)).bottom);
    double backing_right = 0;
    // Takes the furthest right edge among all backings, so it is one limit shared by both players'
    // dates.
    for (const scene::Actor* q : backings)
      backing_right =
          std::max(backing_right, OnScreen(*q, q->state().width, q->state().height).right);
    const std::vector<scene::Actor*> firsts = all("HighScoreEntry1");
    ASSERT_FALSE(firsts.empty());
    for (const scene::Actor* row : firsts) {
      const auto& rank = tests::FindIn<scene::Text>(*row, "Rank");
      EXPECT_GE(OnScreen(rank).top, lowest_line);
    }
    for (const scene::Actor* date : all("Date"))
      EXPECT_LE(OnScreen(static_cast<const scene::Text&>(*date)).right, backing_right + 0.5);
  }
}

TEST_F(HighScoresOnResults, TheColumnsHeldLabelReadsAsLargeAsTheCountsBesideIt) {
  join_on_demo_song({PlayerNumber::P1});
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  const std::vector<scene::Actor*> misses = all("HeldMiss");
  ASSERT_FALSE(misses.empty());
  // The first count found stands for all of them. Heights are compared after zoom, since that is
  // what the player sees, and the label may be up to 5% smaller.
  const double count = static_cast<const scene::Text&>(*misses.front()).zoomed_height();
  int labels_seen = 0;
  for (const scene::Actor* labels : all("Labels"))
    if (const auto* held = tests::FindOrNullIn<scene::Text>(*labels, "Held")) {
      ++labels_seen;
      EXPECT_GE(held->zoomed_height(), count * 0.95);
    }
  // Label groups without a "Held" text are passed over, so this makes sure that at least one was
  // really compared.
  EXPECT_GT(labels_seen, 0);
}

}  // namespace
}  // namespace qlv
