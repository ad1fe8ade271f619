// The step statistics pane and its density graph: where the pane is refused and placed in
// both shapes with one and two players, its counts and their dimmed zeros, the time formats
// and the time left, the graph's sampling, scrolling, peak text and life line, and the pane on
// the gameplay screen.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/aids/density_pane_graph.hpp"
#include "gameplay/aids/step_statistics.hpp"
#include "gameplay/aids/upper_nps_graph.hpp"
#include "gameplay/aids/versus_column.hpp"
#include "gameplay/hud.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"
#include "tests/judgment_messages.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// Builds the facts the way a screen of W by H would give them, so a case only names its shape. 854
// by 480 is 1.78 and wide, 640 by 480 is 1.33 and not, and 1200 by 480 is 2.5 and ultrawide as
// well. Fields not set here keep their defaults, and the tests below change them one at a time.
PaneFacts Facts(double W, double H, const char* style, bool centred, int humans) {
  PaneFacts f;
  f.W = W;
  f.H = H;
  f.wide = W / H > 1.556;
  // Strictly greater, so 1120 by 480, which is exactly 7 / 3, stays on the ordinary side; a case
  // below depends on this.
  f.ultrawide = W / H > 21.0 / 9.0;
  f.style = style;
  f.centred = centred;
  // The std::string makes this a comparison of characters; == on two const char pointers would
  // compare addresses.
  f.field_width = std::string(style) == "double" ? 512 : 256;
  f.human_players = humans;
  return f;
}

TEST(StepStatisticsPane, IsRefusedWhereThereIsNoRoomAndPlacedBesideTheNotes) {
  using K = PanePlace::Kind;
  struct Case {
    const char* what;
    PaneFacts facts;
    PlayerNumber pn;
    // Empty means the pane must be refused, and then width and cx are not looked at.
    std::optional<K> kind;
    double width = 0, cx = 0;
  };
  // Each of these four starts from the 16:9 single case that does get a pane and changes one flag,
  // so that flag alone explains the refusal.
  PaneFacts none = Facts(854, 480, "single", false, 1);
  none.step_statistics = false;
  PaneFacts together = Facts(854, 480, "single", false, 1);
  together.multiplayer = true;
  PaneFacts casual = Facts(854, 480, "single", false, 1);
  casual.casual = true;
  PaneFacts hidden = Facts(854, 480, "single", false, 1);
  hidden.tournament_hides = true;
  // The expected numbers follow from the screen and the field. At 16:9 a side pane is 854 / 2 =
  // 427 wide, centred at 427 + 213.5 = 640.5 for player 1. With centred notes the strip is 427 -
  // 128 = 299 wide. For ultrawide versus it is 1200 / 5 = 240, centred 120 in from the edge. For
  // double, 171 is (854 - 512) / 2.
  const std::vector<Case> cases{
      {"single 16:9, player 1: the other half", Facts(854, 480, "single", false, 1), P1, K::Side,
       427, 640.5},
      {"single 16:9, player 2", Facts(854, 480, "single", false, 1), P2, K::Side, 427, 213.5},
      {"portrait: centred and not wide", Facts(640, 1138, "single", true, 1), P1, std::nullopt},
      {"4:3 centred", Facts(640, 480, "single", true, 1), P1, std::nullopt},
      {"16:9 centred: the strip right of the notes", Facts(854, 480, "single", true, 1), P1,
       K::Centred, 299, 427 + 128 + 149.5},
      {"versus 16:9", Facts(854, 480, "versus", false, 2), P1, std::nullopt},
      {"versus ultrawide: a fifth at the outer edge", Facts(1200, 480, "versus", false, 2), P2,
       K::UltrawideTwo, 240, 1200 - 120},
      {"versus at exactly 21:9 is not ultrawide", Facts(1120, 480, "versus", false, 2), P2,
       std::nullopt},
      {"double 16:9: at the middle", Facts(854, 480, "double", true, 1), P1, K::Double, 171, 427},
      {"double 4:3", Facts(640, 480, "double", true, 1), P1, std::nullopt},
      {"double ultrawide", Facts(1200, 480, "double", true, 1), P1, std::nullopt},
      {"solo", Facts(854, 480, "solo", false, 1), P1, std::nullopt},
      {"the option not on", none, P1, std::nullopt},
      {"playing together", together, P1, std::nullopt},
      {"Casual", casual, P1, std::nullopt},
      {"tournament mode hiding it", hidden, P1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PanePlace> p = PlacePane(c.facts, c.pn);
    // Fatal, because the lines below dereference both optionals once they know the place exists.
    ASSERT_EQ(p.has_value(), c.kind.has_value());
    if (!p) continue;
    EXPECT_EQ(p->kind, *c.kind);
    EXPECT_NEAR(p->width, c.width, 1e-9);
    EXPECT_NEAR(p->cx, c.cx, 1e-9);
    // The height follows the screen only, whatever the kind: 240 + 80 = 320 on a screen 480 high.
    EXPECT_EQ(p->y, c.facts.H / 2 + 80);
  }
  // Zoom and raise are not in the table, so the ultrawide and the centred place are checked for
  // them separately.
  const std::optional<PanePlace> ultra = PlacePane(Facts(1200, 480, "versus", false, 2), P1);
  ASSERT_TRUE(ultra);
  EXPECT_EQ(ultra->zoom, 0.725);
  EXPECT_EQ(ultra->raise, 55);
  const std::optional<PanePlace> at169 = PlacePane(Facts(854, 480, "single", true, 1), P1);
  ASSERT_TRUE(at169);
  // The zoom grows by 0.1 between the ratios 1.6 and 16:9. 854 / 480 is a hair over 16:9, so the
  // result is about 0.9258 and not 0.925: the line runs on past 16:9 instead of stopping there.
  EXPECT_NEAR(at169->zoom, 0.825 + (854.0 / 480 - 1.6) / (16.0 / 9 - 1.6) * 0.1, 1e-9);
}

TEST(StepStatisticsPane, CountsPadTheirZerosAndDimThem) {
  // Four digits is the least width, also for an empty or negative total; 12000 needs its five.
  EXPECT_EQ(CountWidth(800), 4);
  EXPECT_EQ(CountWidth(12000), 5);
  EXPECT_EQ(CountWidth(0), 4);
  EXPECT_EQ(CountWidth(-1), 4);
  // The second value is how many leading zeros are dimmed. A count of 0 dims three of its four, so
  // its last digit stays lit as the number itself.
  EXPECT_EQ(PadCount(0, 4), (PaddedCount{"0000", 3}));
  EXPECT_EQ(PadCount(42, 4), (PaddedCount{"0042", 2}));
  // Holds start at three digits and, unlike the tap counts, 12000 gives four, the length of the
  // "10k+" that stands for such a total below.
  EXPECT_EQ(HoldsWidth(7, 120, 0), 3);
  EXPECT_EQ(HoldsWidth(12000, 0, 0), 4);
  EXPECT_EQ(HoldsWidth(-1, -1, -1), 3);
  struct Case {
    int done, possible, width;
    DoneText text;
  };
  const std::vector<Case> cases{
      {0, 7, 3, {"000/007", 2, 3, 3}},       {0, 120, 3, {"000/120", 2, 3, 1}},
      {42, 125, 3, {"042/125", 1, 3, 1}},    {0, -1, 3, {"000/???", 2, 3, 4}},
      {5, 12000, 4, {"0005/10k+", 3, 4, 1}}, {12345, 9999, 4, {"12345/9999", 0, 5, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(DoneOutOf(c.done, c.possible, c.width), c.text) << c.done;
}

TEST(StepStatisticsPane, TimeIsWrittenInTheTotalsFormat) {
  struct Case {
    double seconds;
    TimeFormat format;
    const char* text;
  };
  // Seconds are cut, not rounded: 208.64 is 3:28, where rounding would give 3:29. The format comes
  // from outside the value, so 599 in a longer format keeps its leading zero as 09:59. Negative
  // time is written as zero.
  const std::vector<Case> cases{
      {208.64, TimeFormat::MSS, "3:28"},    {380, TimeFormat::MSS, "6:20"},
      {660, TimeFormat::MMSS, "11:00"},     {599, TimeFormat::MMSS, "09:59"},
      {3600, TimeFormat::HMMSS, "1:00:00"}, {36000, TimeFormat::HHMMSS, "10:00:00"},
      {-5, TimeFormat::MSS, "0:00"},
  };
  for (const Case& c : cases) {
    char out[32];
    FormatTime(c.seconds, c.format, out);
    EXPECT_STREQ(out, c.text) << c.seconds;
  }
  // Each limit belongs to the longer format: 599 is still M:SS, while 600 already has two minute
  // digits.
  EXPECT_EQ(TimeFormatFor(599), TimeFormat::MSS);
  EXPECT_EQ(TimeFormatFor(600), TimeFormat::MMSS);
  EXPECT_EQ(TimeFormatFor(3600), TimeFormat::HMMSS);
  EXPECT_EQ(TimeFormatFor(36000), TimeFormat::HHMMSS);
  // 9:30 at 1.5 is 380 s; 100 s in at that rate leaves 380 - 100 / 1.5.
  EXPECT_NEAR(RemainingSeconds(380, 0, 100, 1.5), 380 - 100 / 1.5, 1e-9);
  // A position before the start, here -2, must not add to the time left.
  EXPECT_EQ(RemainingSeconds(380, 0, -2, 1.5), 380);
  // The second argument is time already gone: 100 of it leaves 280 even at position 0.
  EXPECT_EQ(RemainingSeconds(380, 100, 0, 1), 280);
  // Past the end the time left stops at 0 and does not go negative.
  EXPECT_EQ(RemainingSeconds(380, 0, 1000, 1), 0);
  // A rate of 0 must still give a plain 0, though dividing by it would not.
  EXPECT_EQ(RemainingSeconds(0, 0, 10, 0), 0);
}

TEST(PaneDensityGraph, SamplesScrollsAndWritesThePeak) {
  // 0.4 is 60 / 150. The other inputs give 0.25, which is also the answer when there is no value
  // to work from.
  EXPECT_NEAR(LifeSampleRate(150), 0.4, 1e-9);
  EXPECT_NEAR(LifeSampleRate(120), 0.25, 1e-9);
  EXPECT_EQ(LifeSampleRate(59), 0.25);
  EXPECT_EQ(LifeSampleRate(std::nullopt), 0.25);
  // A ten-minute song: 2.5 widths; still before 60 s, moving from then, stopped 180 s before
  // the end.
  EXPECT_FALSE(PaneScrollOffset(50, 0, 600, 1000, 400));
  // At 160 s the graph has been moving for 160 - 60 = 100 s, at 1000 / 600 units a second, so it
  // has gone about 166.7.
  EXPECT_NEAR(*PaneScrollOffset(160, 0, 600, 1000, 400), 100 * 1000.0 / 600, 1e-9);
  // 600 - 180 = 420 is the last moment of movement; one second later there is no offset to apply.
  EXPECT_FALSE(PaneScrollOffset(421, 0, 600, 1000, 400));
  EXPECT_FALSE(PaneScrollOffset(100, 0, 180, 400, 400));  // three minutes: never
  EXPECT_FALSE(PaneScrollOffset(100, 0, 0, 400, 100));    // no length: never
  // The rate multiplies the peak, 10 * 1.5 = 15, and a whole number gets no decimals.
  EXPECT_EQ(PanePeakText("Peak NPS", 10, 1.5), "Peak NPS: 15");
  // 8.125 is exact in binary, so this pins a half being rounded up; rounding halves to even would
  // write 8.12.
  EXPECT_EQ(PanePeakText("Peak NPS", 8.125, 1), "Peak NPS: 8.13");
  EXPECT_EQ(PanePeakText("Peak NPS", 12.5, 1), "Peak NPS: 12.5");
}

TEST(PaneDensityGraph, TheLifeLineHasRoomForEverySampleInView) {
  struct Case {
    const char* what;
    double seconds, period;
    std::size_t room;
  };
  // The room is the number of samples, rounded up, plus two: 95 / 0.4 = 237.5 becomes 238 + 2 =
  // 240. The ten-minute song counts only four minutes, 240 / 0.25 + 2 = 962. A zero or a NaN gives
  // the bare 2; a NaN needs care because it fails every ordered comparison and has no valid
  // conversion to a size.
  const std::vector<Case> cases{
      {"a 95 s song at 0.4 s", 95, 0.4, 240},
      {"a minute at 0.25 s", 60, 0.25, 242},
      {"ten minutes: the window's four", 600, 0.25, 962},
      {"no length", 0, 0.25, 2},
      {"no period", 60, 0, 2},
      {"a period that is no number", 60, std::nan(""), 2},
      {"a length that is no number", std::nan(""), 0.25, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(LifeLineRoom(c.seconds, c.period), c.room) << c.what;
}

TEST(PaneDensityGraph, TheLifeLineCondensesSteadyRunsAndTrimsAtTheWindow) {
  LifeLine line;
  // Ten samples at one height, from x 0 to 90, must leave only the two ends.
  for (int i = 0; i < 10; ++i) line.add(i * 10.0, 0);
  EXPECT_EQ(line.points().size(), 2u) << "a flat run is one segment";
  line.add(100, 50);
  EXPECT_EQ(line.points().size(), 3u) << "a drop starts a new segment";
  // The cut falls inside the flat run, so the first point moves to 45 and the line still begins
  // exactly at the window's edge.
  line.trim(45);
  ASSERT_FALSE(line.points().empty());
  EXPECT_EQ(line.points().front().x, 45);
  EXPECT_EQ(line.points().front().y, 0);
  // Now the flat run is gone and the cut lies halfway along the drop from (90, 0) to (100, 50), so
  // the new first point is interpolated to a height of 25.
  line.trim(95);
  EXPECT_NEAR(line.points().front().x, 95, 1e-9);
  EXPECT_NEAR(line.points().front().y, 25, 1e-9) << "cut on the drop's segment";
}

TEST(VersusColumn, IsBuiltOnlyBetweenTwoVersusFieldsOnAWideScreen) {
  struct Case {
    const char* what;
    VersusFacts facts;
    bool built;
  };
  // The flags are, in order, wide, ultrawide, playing together and somebody showing counts. The
  // first case has all it needs and each later one spoils a single condition.
  const std::vector<Case> cases{
      {"versus 16:9", {"versus", true, false, false, true}, true},
      {"versus 4:3", {"versus", false, false, false, true}, false},
      {"versus ultrawide", {"versus", true, true, false, true}, false},
      {"playing together", {"versus", true, false, true, true}, false},
      {"nobody shows counts", {"versus", true, false, false, false}, false},
      {"single", {"single", true, false, false, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(VersusColumnBuilt(c.facts), c.built) << c.what;
  // Four digits have 0.8, and each further digit takes off 0.12, so longer counts are squeezed
  // sideways.
  EXPECT_EQ(VersusCountsZoomX(4), 0.8);
  EXPECT_NEAR(VersusCountsZoomX(5), 0.68, 1e-9);
  EXPECT_NEAR(VersusCountsZoomX(6), 0.56, 1e-9);
}

TEST(UpperNpsGraph, StandsUnderThePlates) {
  EXPECT_EQ(UpperGraphBaseline(0), 71);
  // The baseline is the plate's height plus 31: 52 gives 83 and 64 gives 95. With no plates it is
  // 71, not 31.
  EXPECT_EQ(UpperGraphBaseline(52), 83) << "landscape plates";
  EXPECT_EQ(UpperGraphBaseline(64), 95) << "portrait plates";
}

TEST(UpperNpsGraph, WidthProgressAndSharedScale) {
  // 226 is 256 - 30. Double's 512 and solo's 384 give the same width, so the graph does not grow
  // with the field.
  EXPECT_EQ(UpperGraphWidth(256, StyleType::OnePlayerOneSide, "single"), 226);
  EXPECT_EQ(UpperGraphWidth(512, StyleType::OnePlayerTwoSides, "double"), 226);
  EXPECT_EQ(UpperGraphWidth(384, StyleType::OnePlayerOneSide, "solo"), 226);
  // Progress is held between nothing and the full width: before the start 0, halfway 113, after
  // the end 226.
  EXPECT_EQ(PlayedWidth(-1, 0, 100, 226), 0);
  EXPECT_EQ(PlayedWidth(50, 0, 100, 226), 113);
  EXPECT_EQ(PlayedWidth(200, 0, 100, 226), 226);
  // A song of no length shows no progress, which also avoids dividing by zero.
  EXPECT_EQ(PlayedWidth(5, 0, 0, 226), 0);
  // A player's own peak over the larger of the two: 6 against 12 is drawn at half height, and 12
  // against 6 stays at 1. A missing own peak or a zero on the other side leaves the scale at 1.
  EXPECT_EQ(SharedScale(6, 12), 0.5);
  EXPECT_EQ(SharedScale(12, 6), 1);
  EXPECT_EQ(SharedScale(std::nullopt, 6), 1);
  EXPECT_EQ(SharedScale(6, 0), 1);
}

// Empty on purpose: TEST_F takes the suite's name from its fixture.
struct PaneOnScreen : tests::OnSongSelection {};

TEST_F(PaneOnScreen, IsBuiltBesideALonePlayerAndCountsTheirJudgments) {
  run_until_screen("ScreenSelectMusic", 300);
  host.screens.set_new_screen("ScreenGameplay");
  run_until_screen("ScreenGameplay", 300);
  run_for(0.2);
  auto& pane = find<scene::Frame>("StepStatsPaneP1");
  EXPECT_GT(pane.state().x, host.display.width() / 2);
  EXPECT_TRUE(Hud::State(sys).StepStats.at(PlayerNumber::P1));
  EXPECT_FALSE(has("JudgeBoxP1")) << "a player with a pane has no tally";
  EXPECT_FALSE(has("SongCard")) << "the pane carries the song's details";
  auto& first = find<scene::Text>("StepStatsPaneP1/BannerAndData/TapNoteJudgments/Count1");
  EXPECT_EQ(first.text(), "0000");
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = TapResult::W1;
  e.offset = 0.01;
  e.add_note({1, NoteType::Tap, TapResult::W1, false});
  tests::BroadcastJudgment(host.messages, e);
  EXPECT_EQ(first.text(), "0001");
  // The same text object is read before and after, so the pane must reset its counts in place and
  // not be rebuilt.
  host.messages.broadcast("ReplayReset");
  EXPECT_EQ(first.text(), "0000");
  auto& holds = find<scene::Text>("StepStatsPaneP1/BannerAndData/HoldsMinesRolls/Holds");
  // Read after the reset, so any change comes from the hold judged next.
  const std::string before = holds.text();
  e.hold = HoldResult::Held;
  // The event from above is reused, with its single note turned into a hold head to match the Held
  // result.
  e.notes[0].type = NoteType::HoldHead;
  tests::BroadcastJudgment(host.messages, e);
  // Only a change is asked for, since the full text also contains the chart's own total.
  EXPECT_NE(holds.text(), before);
  EXPECT_TRUE(has("StepStatsPaneP1/DensityGraph/Scroller/LifeLine_AMV"));
  // The time's labels follow their numbers a blank apart, never touching them.
  auto& total = find<scene::Text>("StepStatsPaneP1/BannerAndData/Time/Total");
  const double blank = scene::Text::make("Common Normal").settext(" ").width() * 0.833;
  // Without this, a blank measured as zero would let a label that touches its number pass.
  ASSERT_GT(blank, 0);
  for (const char* label : {"RemainingLabel", "SongLabel"}) {
    auto& text = find<scene::Text>(std::string("StepStatsPaneP1/BannerAndData/Time/") + label);
    EXPECT_GE(text.state().x, total.width() + blank) << label;
  }
}

// Two players in versus, with the graphs at the top or not, in each screen shape.
struct Shape {
  // Becomes part of each test's name, where GoogleTest does not accept spaces or punctuation.
  const char* name;
  double W, H;
};
// GoogleTest finds this by argument lookup, so it must stay in Shape's namespace; otherwise a
// failing parameter is printed as raw bytes.
void PrintTo(const Shape& shape, std::ostream* os) {
  *os << shape.name;
}

struct TwoPlayersOnScreen : tests::ScreenTest, ::testing::WithParamInterface<Shape> {
  // The size, players, style and modifiers are all set before any screen opens, so the screens are
  // built from them. It returns void because ASSERT_TRUE demands that; a failure there leaves
  // Play, not the test that called it.
  void Play(bool graphs_at_top) {
    host.display.set_size(GetParam().W, GetParam().H);
    host.game.join_player(P1);
    host.game.join_player(P2);
    ASSERT_TRUE(host.game.set_style("versus"));
    for (PlayerNumber pn : {P1, P2}) sys.player(pn).ActiveModifiers.NPSGraphAtTop = graphs_at_top;
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_until_screen("ScreenSelectMusic", 300);
    host.screens.set_new_screen("ScreenGameplay");
    run_until_screen("ScreenGameplay", 300);
    run_for(0.2);
  }
  // Sends the message a judged tap would send, for one player, so counts can be checked without
  // timing any input.
  void Judge(PlayerNumber pn, TapResult result) {
    JudgmentEvent e;
    e.player = pn;
    e.tap = result;
    e.add_note({1, NoteType::Tap, result, false});
    tests::BroadcastJudgment(host.messages, e);
  }
  // The same limit as in Facts: of the three shapes only 854 by 480 passes it.
  bool Wide() const { return GetParam().W / GetParam().H > 1.556; }
};

TEST_P(TwoPlayersOnScreen, TheVersusColumnStandsOnlyOnAWideScreenAndCountsEachSide) {
  Play(true);
  // Compared with Wide() so that the narrow shapes check the column's absence, and the shared
  // state must agree with what is on screen.
  EXPECT_EQ(has("VersusStepStatistics"), Wide());
  EXPECT_EQ(Hud::State(sys).VersusStats.has_value(), Wide());
  if (!Wide()) return;
  EXPECT_EQ(find<scene::Frame>("VersusStepStatistics").state().x, GetParam().W / 2);
  auto& p1 = find<scene::Text>("VersusStepStatistics/TapNoteJudgmentsP1/Count1");
  auto& p2 = find<scene::Text>("VersusStepStatistics/TapNoteJudgmentsP2/Count1");
  // The column's frame stands at the middle of the screen, so the sign of a child's x tells its
  // side.
  EXPECT_LT(find<scene::Frame>("VersusStepStatistics/TapNoteJudgmentsP1").state().x, 0);
  EXPECT_GT(find<scene::Frame>("VersusStepStatistics/TapNoteJudgmentsP2").state().x, 0);
  // Remembered instead of written out, because the padding depends on the chart.
  const std::string zero = p2.text();
  Judge(P1, TapResult::W1);
  Judge(P1, TapResult::W1);
  // stoi reads decimal and ignores leading zeros, so the padding does not matter here either.
  EXPECT_EQ(std::stoi(p1.text()), 2);
  EXPECT_EQ(p2.text(), zero);
  // Each side's score over its counts, as the graphs at the top ask.
  EXPECT_TRUE(has("VersusStepStatistics/ScoreP1"));
  EXPECT_TRUE(has("VersusStepStatistics/ScoreP2"));
}

TEST_P(TwoPlayersOnScreen, TheUpperGraphsStandOverEachFieldAndDarkenWhatWasPlayed) {
  Play(true);
  auto& g1 = find<scene::Frame>("UpperNPSGraphP1");
  auto& g2 = find<scene::Frame>("UpperNPSGraphP2");
  const double width = find<scene::Quad>("UpperNPSGraphP1/Background").state().width;
  // The drawn background must have the width the function gives, which ties the unit test above to
  // the real screen.
  EXPECT_EQ(width, UpperGraphWidth(256, StyleType::TwoPlayersTwoSides, "versus"));
  // Left of the middle for player 1, right of it for player 2, clear of each other.
  EXPECT_LE(g1.state().x + width, GetParam().W / 2);
  EXPECT_GE(g2.state().x, GetParam().W / 2);
  EXPECT_EQ(g1.state().y, g2.state().y);
  // Both play one chart: one scale.
  EXPECT_EQ(find<scene::Actor>("UpperNPSGraphP1/Density").state().zoom_y,
            find<scene::Actor>("UpperNPSGraphP2/Density").state().zoom_y);
  auto& played = find<scene::Quad>("UpperNPSGraphP1/ProgressQuad");
  // The quad is live, so its width is copied now to compare after four more seconds of play.
  const double early = played.state().width;
  run_for(4);
  EXPECT_GT(played.state().width, early);
  // The dark part must never run past the graph's own edge.
  EXPECT_LE(played.state().width, width);
}

TEST_P(TwoPlayersOnScreen, WithoutTheOptionNoUpperGraphIsBuilt) {
  // Set to false explicitly for both players, so the test does not lean on the modifier's default.
  Play(false);
  EXPECT_FALSE(has("UpperNPSGraphP1"));
  EXPECT_FALSE(has("UpperNPSGraphP2"));
}

// Every TEST_P above runs once for each shape, and the lambda ends the test's name with the
// shape's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Shapes, TwoPlayersOnScreen,
                         ::testing::Values(Shape{"Wide", 854, 480}, Shape{"FourThree", 640, 480},
                                           Shape{"Portrait", 640, 1138}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qlv
