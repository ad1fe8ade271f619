// The aids that follow each judgment: error-bar windows, positions and which hits draw; the
// measure counter over streams, rests and lookaheads; subtractive points and percent; target
// and pacemaker values; which columns flash for which judgments; the danger flash's looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ex_score.hpp"
#include "core/state_table.hpp"
#include "gameplay/aids/error_bar.hpp"
#include "gameplay/aids/measure_counter.hpp"
#include "gameplay/aids/miss_flashes.hpp"
#include "gameplay/aids/player_flashes.hpp"
#include "gameplay/aids/subtractive_scoring.hpp"
#include "gameplay/aids/target_score.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// Checks the rules behind the aids that react to judgments, as plain calls on hand-made facts with
// no screen. Most tests walk a table of cases and then check a few edges one by one. The error-bar
// tests share the window sizes built here and change the trim, the split or the windows for each
// case. SubtractiveCount and the danger flag carry state from call to call, so the order of the
// calls in their tests matters.
ErrorBarFacts ItgFacts() {
  ErrorBarFacts f;
  f.sizes = {0.023, 0.0445, 0.1035, 0.1365, 0.1815};
  // The split divides the first window and does not widen it: its outer half ends at 0.023, the
  // same as sizes[0].
  f.fa_plus_w1 = 0.015;
  f.fa_plus_w2 = 0.023;
  return f;
}

// Trimming cuts the list after the named window, the split adds one entry (5 + 1 = 6), and a
// window turned off is left out. The last entry is therefore the widest one shown, and the scale
// is taken from it.
TEST(ErrorBar, WindowsAndScaleByTrimAndTheFaPlusSplit) {
  struct Case {
    const char* what;
    std::string trim;
    bool fa_plus;
    std::array<bool, 5> windows;
    std::size_t count;
    double widest;
  };
  const std::vector<Case> cases{
      {"all five", "Off", false, {true, true, true, true, true}, 5, 0.1815},
      {"trimmed at Great", "Great", false, {true, true, true, true, true}, 3, 0.1035},
      {"trimmed at Excellent", "Excellent", false, {true, true, true, true, true}, 2, 0.0445},
      {"the split Fantastic", "Off", true, {true, true, true, true, true}, 6, 0.1815},
      {"Way Offs off", "Off", false, {true, true, true, true, false}, 4, 0.1365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorBarFacts f = ItgFacts();
    f.trim = c.trim;
    f.fa_plus = c.fa_plus;
    f.windows = c.windows;
    const std::vector<BarWindow> w = BarWindows(f);
    ASSERT_EQ(w.size(), c.count);
    EXPECT_EQ(w.back().size, c.widest);
    // The widest window reaches 80 units from the middle, so 0.1815 s gives about 440.8 units a
    // second. Trimming to a narrower window magnifies the bar.
    EXPECT_NEAR(BarScale(w), 80 / c.widest, 1e-9);
  }
  ErrorBarFacts f = ItgFacts();
  // A hit 0.023 s late lands about 10.1 units right of the middle.
  EXPECT_NEAR(0.023 * BarScale(BarWindows(f)), 10.14, 0.01);
  f.fa_plus = true;
  EXPECT_EQ(BarWindows(f)[0].size, 0.015);
  EXPECT_EQ(BarWindows(f)[1].size, 0.023);
  // The threshold is the narrowest window in use: the split's inner 0.015, then 0.023 without the
  // split, then 0.0445 once the first window is off.
  EXPECT_EQ(TextThreshold(f), 0.015);
  f.fa_plus = false;
  EXPECT_EQ(TextThreshold(f), 0.023);
  f.windows[0] = false;
  EXPECT_EQ(TextThreshold(f), 0.0445);
  // With no windows there is no widest one to divide by, and the scale is 0.
  EXPECT_EQ(BarScale({}), 0);
}

// An early hit can be judged twice, first with early_hit set and later as a final result whose
// early_result tells what the first was. The final Decent after an early Decent does not draw
// again, but a final Great after it does. Trimming applies to early hits too.
TEST(ErrorBar, WhichHitsDraw) {
  struct Case {
    const char* what;
    TapResult tap;
    std::optional<HoldResult> hold;
    TapResult early_result;
    bool early_hit;
    std::string trim;
    bool draws;
  };
  const std::vector<Case> cases{
      {"a Fantastic", TapResult::W1, std::nullopt, TapResult::None, false, "Off", true},
      {"a hold's result", TapResult::W1, HoldResult::Held, TapResult::None, false, "Off", false},
      {"an early Decent", TapResult::W4, std::nullopt, TapResult::None, true, "Off", true},
      {"its final Decent", TapResult::W4, std::nullopt, TapResult::W4, false, "Off", false},
      {"its final Great", TapResult::W3, std::nullopt, TapResult::W4, false, "Off", true},
      {"a trimmed Decent", TapResult::W4, std::nullopt, TapResult::None, false, "Great", false},
      {"a trimmed early Way Off", TapResult::W5, std::nullopt, TapResult::None, true, "Great",
       false},
      {"a Great trimmed at Excellent", TapResult::W3, std::nullopt, TapResult::None, false,
       "Excellent", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorBarFacts f = ItgFacts();
    f.trim = c.trim;
    JudgmentEvent e;
    e.tap = c.tap;
    // An event with a hold result draws nothing, even though its tap is a Fantastic.
    e.hold = c.hold;
    e.early_result = c.early_result;
    EXPECT_EQ(ErrorBarDraws(e, c.early_hit, true, f), c.draws);
  }
  // Under "FA+" the "Great" trim reaches one result further: W4 is kept and W5 is the first to go.
  EXPECT_FALSE(TrimmedResult(TapResult::W4, "Great", "FA+"));
  EXPECT_TRUE(TrimmedResult(TapResult::W5, "Great", "FA+"));
}

// Segments count from 0 over the windows really shown. With the split, window 0 is the inner half
// and window 1 the outer; without it, window 1 is segment 0. When the second window is off, a
// Great (window 3) moves down to segment 1. A window that is trimmed or off has no segment.
TEST(ErrorBar, TheSegmentOfTheWindowHit) {
  struct Case {
    const char* what;
    bool fa_plus;
    std::string trim;
    std::array<bool, 5> windows;
    int window;
    std::optional<std::size_t> segment;
  };
  const std::array<bool, 5> all{true, true, true, true, true};
  const std::vector<Case> cases{
      {"a Fantastic", false, "Off", all, 1, 0},
      {"a Way Off", false, "Off", all, 5, 4},
      {"the split Fantastic's inner half", true, "Off", all, 0, 0},
      {"the split Fantastic's outer half", true, "Off", all, 1, 1},
      {"an Excellent after the split", true, "Off", all, 2, 2},
      {"a Great after a window turned off", false, "Off", {true, false, true, true, true}, 3, 1},
      {"a trimmed Decent", false, "Great", all, 4, std::nullopt},
      {"a window turned off", false, "Off", {true, false, true, true, true}, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorBarFacts f = ItgFacts();
    f.fa_plus = c.fa_plus;
    f.trim = c.trim;
    f.windows = c.windows;
    EXPECT_EQ(BarSegment(f, c.window), c.segment);
  }
}

// A record holds the start measure, the end measure and whether it is a break. The end is
// exclusive, since the next record starts on the same measure, so a length is end minus start: 20
// - 4 = 16.
std::vector<SegmentRecord> Chart() {
  // A 4-measure intro break, a 16-measure stream, a 4-measure break and a 32-measure stream.
  return {{0, 4, true}, {4, 20, false}, {20, 24, true}, {24, 56, false}};
}

// The index counts segments from 1. A rest counts down by whole measures: at 3.75 the measure is
// 3, and 4 - 3 leaves "(1)"; at -0.25 it is -1, which gives "(5)". A stream counts up from 1, so
// 19.5 in the stream from 4 reads 16/16.
TEST(MeasureCounter, CountsStreamsRestsAndLookaheads) {
  const std::vector<SegmentRecord> chart = Chart();
  struct Case {
    const char* what;
    double m;
    std::size_t index;
    std::vector<CounterText> texts;  // the main counter and three lookaheads
  };
  const std::vector<Case> cases{
      {"the lead-in's last beats",
       -0.25,
       1,
       {{"(5)", 0.5}, {"16", 0.45}, {"(4)", 0.4}, {"32", 0.45}}},
      {"the intro rest", 0, 1, {{"(4)", 0.5}, {"16", 0.45}, {"(4)", 0.4}, {"32", 0.45}}},
      {"its last measure", 3.75, 1, {{"(1)", 0.5}, {"16", 0.45}, {"(4)", 0.4}, {"32", 0.45}}},
      {"the first stream", 4, 2, {{"1/16", 1.0}, {"(4)", 0.4}, {"32", 0.45}, {"", std::nullopt}}},
      {"its end", 19.5, 2, {{"16/16", 1.0}, {"(4)", 0.4}, {"32", 0.45}, {"", std::nullopt}}},
      {"the last stream",
       24,
       4,
       {{"1/32", 1.0}, {"", std::nullopt}, {"", std::nullopt}, {"", std::nullopt}}},
      {"past the end",
       60,
       5,
       {{"", std::nullopt}, {"", std::nullopt}, {"", std::nullopt}, {"", std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Text 0 is the running segment and the other three look ahead, giving a segment's whole
    // length and not its progress. An index past the last segment gives an empty text.
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(GetTextForMeasure(c.m, chart, c.index + k, k > 0), c.texts[k]) << "text " << k;
  }
  // The chart opens on a stream, so there is no rest record to count down in the lead-in, and the
  // one-measure gap from 16 to 17 has no record either. The counter has to make both up from the
  // streams' starts.
  const std::vector<SegmentRecord> opening{{0, 16, false}, {17, 33, false}};
  EXPECT_EQ(GetTextForMeasure(-0.25, opening, 1, false), (CounterText{"(1)", 0.5}));
  EXPECT_EQ(GetTextForMeasure(-0.25, opening, 2, true), (CounterText{"16", 0.45}))
      << "the lead-in rest takes the first place";
  EXPECT_EQ(GetTextForMeasure(16, opening, 2, false), (CounterText{"16", 0.5}))
      << "the one-measure gap before a stream shows its length in grey";
  // The second segment ends at measure 20, and the end counts from that measure on, not from the
  // quarter before it.
  EXPECT_TRUE(IsEndOfStream(20, chart, 2));
  EXPECT_FALSE(IsEndOfStream(19.75, chart, 2));
  EXPECT_FALSE(IsEndOfStream(0, {}, 1));
  // Beats are cut to whole ones before the division: 21.5 becomes 21, and 21 / 4 = 5.25 rather
  // than 5.375.
  EXPECT_EQ(MeasureOfBeat(21.5), 5.25);
  EXPECT_EQ(MeasureOfBeat(-3), -0.75);
}

// Each step gives what is shown after one judgment: a count, the percent, or neither when nothing
// has been counted. The switch to the percent lasts, so the Excellent after the Great no longer
// counts. In FA+ mode the counted result is the Great, and Excellents pass without a count.
TEST(SubtractiveScoring, CountsExcellentsThenShowsThePercentLost) {
  using T = TapResult;
  struct Step {
    T tap;
    std::optional<HoldResult> hold;
    bool failing;
    std::optional<int> count;
    bool percent;
  };
  struct Case {
    const char* what;
    bool fa_plus;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"three Excellents, then a Great",
       false,
       {{T::W2, {}, false, 1, false},
        {T::W2, {}, false, 2, false},
        {T::W2, {}, false, 3, false},
        {T::W3, {}, false, {}, true},
        {T::W2, {}, false, {}, true}}},
      {"a held hold whose head was an Excellent adds nothing; dropping one switches",
       false,
       {{T::W2, HoldResult::Held, false, {}, false}, {T::W1, HoldResult::LetGo, false, {}, true}}},
      {"a mine avoided changes nothing, one hit switches",
       false,
       {{T::AvoidMine, {}, false, {}, false}, {T::HitMine, {}, false, {}, true}}},
      {"failing, even a Fantastic shows the percent", false, {{T::W1, {}, true, {}, true}}},
      {"FA+: Excellents count nothing, Greats are counted",
       true,
       {{T::W2, {}, false, {}, false}, {T::W3, {}, false, 1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new counter for each case, because a switch to the percent in one would carry over into
    // the next.
    SubtractiveCount count(c.fa_plus);
    for (const Step& s : c.steps) {
      const SubtractiveCount::Shown shown = count.judge(s.tap, s.hold, s.failing);
      EXPECT_EQ(shown.count, s.count);
      EXPECT_EQ(shown.percent, s.percent);
    }
  }
  // Ten is the highest count shown; one more switches to the percent.
  SubtractiveCount eleven;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(eleven.judge(T::W2, {}, false).count, i + 1);
  EXPECT_TRUE(eleven.judge(T::W2, {}, false).percent) << "the eleventh Excellent";

  PlayerStageStats twelve;
  twelve.tap_note_scores[T::W2] = 12;
  // One counter is rebuilt several times to show that rebuild starts afresh from the totals.
  // Twelve Excellents switch it to the percent, yet three bring back the count of 3, which judge
  // alone would not do.
  SubtractiveCount sought;
  EXPECT_TRUE(sought.rebuild(twelve, 0).percent);
  PlayerStageStats three;
  three.tap_note_scores[T::W2] = 3;
  EXPECT_EQ(sought.rebuild(three, 0).count, 3);
  EXPECT_TRUE(sought.rebuild(three, 1).percent) << "a let-go hold";
  EXPECT_FALSE(sought.rebuild(PlayerStageStats{}, 0).count);
}

// The percent kept is what is still within reach: with 95 of the first 100 points earned out of
// 1000, 5 are lost and 99.5 remains. For the EX score the kept share is cut to two decimals before
// it is taken from 100: 34.5 / 35 gives 98.57, so 1.43 is lost.
TEST(SubtractiveScoring, PercentKeptAndTheExPercentLost) {
  EXPECT_EQ(PercentKept(1000, 100, 95), 99.5);
  EXPECT_EQ(PercentKept(1000, 100, -50), 90) << "negative points count as 0";
  EXPECT_EQ(PercentKept(0, 0, 0), 100) << "a chart with nothing possible loses nothing";
  ExCounts c;
  c.W0 = 9;
  c.W1 = 1;
  c.Held = 1;
  c.LetGo = 1;
  c.HitMine = 1;
  // Turns each count into its best outcome: the one W1 joins the nine W0, the let-go hold joins
  // the held one, and the mine hit is dropped.
  const ExCounts perfect = PerfectExCounts(c);
  EXPECT_EQ(perfect.W0, 10);
  EXPECT_EQ(perfect.W1, 0);
  EXPECT_EQ(perfect.Held, 2);
  EXPECT_EQ(perfect.LetGo, 0);
  EXPECT_EQ(perfect.HitMine, 0);
  const ExWeights w;
  const RadarValues chart{.taps_and_holds = 10, .holds = 2, .mines = 4};
  // Ten W0 at 3.5 points and two held holds at 1 point come to 37.
  EXPECT_EQ(ExScoreOf(perfect, chart, w, false).points, 10 * 3.5 + 2);
  // A perfect play with the mines removed loses nothing: those mines count as hit in the best
  // points too.
  const ExScoreResult played = ExScoreOf(perfect, chart, w, true);
  EXPECT_EQ(ExPercentLost(ExScoreOf(PerfectExCounts(perfect), chart, w, true).points, played.points,
                          played.possible),
            0);
  // One W1 outside W0 on a chart of 35 possible points: 0.5 lost.
  EXPECT_NEAR(ExPercentLost(35, 34.5, 35), 100 - std::floor(34.5 / 35 * 10000) / 100, 1e-9);
  // With nothing possible the loss is 0 and no division takes place.
  EXPECT_EQ(ExPercentLost(3, 3, 0), 0);
}

// Values 1 to 16 name the grade tiers from the bottom up, so the tier is 17 minus the value: 11 is
// tier 6, at 0.92. Value 17 takes the machine's best and 18 the personal best. When that best is
// 0, or the value is 0 or 19, the target falls back to 0.92.
TEST(TargetScore, TargetsByGradeBestAndMachineBest) {
  GradeTiers tiers{1.00, 0.99, 0.98, 0.96, 0.94, 0.92, 0.89, 0.86, 0.83,
                   0.80, 0.76, 0.72, 0.68, 0.64, 0.60, 0.55, 0.0};
  struct Case {
    int value;
    double machine, personal, target;
  };
  const std::vector<Case> cases{
      {11, 0, 0, 0.92},      {16, 0, 0, 1.00},         {1, 0, 0, 0.55},
      {17, 0.97, 0.9, 0.97}, {18, 0.97, 0.925, 0.925}, {18, 0, 0, 0.92},
      {17, 0, 0, 0.92},      {0, 0, 0, 0.92},          {19, 0, 0, 0.92},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TargetShare(c.value, tiers, c.machine, c.personal), c.target) << c.value;
  EXPECT_EQ(TierOf(1.0, false, tiers), 1);
  // A share takes the first tier whose bound it reaches: 0.925 misses 0.94 and reaches 0.92, the
  // sixth. With the flag set the result is 0, even for a full share.
  EXPECT_EQ(TierOf(0.925, false, tiers), 6);
  EXPECT_EQ(TierOf(0.1, false, tiers), 17);
  EXPECT_EQ(TierOf(1.0, true, tiers), 0);
  // The height is not linear. These points lie on height × 100^(share - 1), so half the share
  // gives a tenth of the height and a share of 0 still leaves a hundredth.
  EXPECT_NEAR(ShareHeight(1, 350), 350, 1e-9);
  EXPECT_NEAR(ShareHeight(0.5, 100), 10, 1e-9);
  EXPECT_NEAR(ShareHeight(0, 100), 1, 1e-9);
}

// The pace is actual points minus the target's share of the points so far, as a percent of all
// possible points: (500 - 0.96 × 500) / 1000 gives +2.00. The flag is set when the player is
// behind, and an exact tie is not behind. With nothing possible the text is "+0.00".
TEST(TargetScore, ThePacemakersText) {
  struct Case {
    double actual, so_far, possible, target;
    Pace pace;
  };
  const std::vector<Case> cases{
      {0, 0, 1000, 0.96, {"+0.00", false}},
      {500, 500, 1000, 0.96, {"+2.00", false}},
      {1000, 1000, 1000, 0.96, {"+4.00", false}},
      {0, 100, 1000, 0.96, {"-9.60", true}},
      {480, 500, 1000, 0.96, {"+0.00", false}},
      // Over 20000 points a difference under 0.1995% shows three decimals.
      {9610, 10000, 20000, 0.96, {"+0.050", false}},
      {0, 0, 0, 0.96, {"+0.00", false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaceOf(c.actual, c.so_far, c.possible, c.target), c.pace) << c.actual;
}

// A rectangle to keep clear is left, top, right, bottom. The graph first takes its usual place and
// gives way only when a rectangle overlaps it, by getting shorter, by getting narrower or by
// moving. If no room is found it keeps the usual place, overlap and all.
TEST(TargetScore, WhereTheGraphsAndThePacemakerStand) {
  TargetPlaceFacts four_three{640, 480, false, true, false, 160, 256, {}, {}};
  const TargetGraphPlace a = PlaceTargetGraph(four_three, P1);
  const TargetGraphPlace b = PlaceTargetGraph(four_three, P2);
  EXPECT_TRUE(a.small);
  EXPECT_EQ(a.x + a.width, 320) << "two small graphs meet at the centre on 4:3";
  EXPECT_EQ(b.x, 320);
  TargetPlaceFacts centred{854, 480, true, false, true, 427, 256, {}, {}};
  // The right edge of the centred notes (427 plus half of 256) and a gap of 20.
  EXPECT_EQ(PlaceTargetGraph(centred, P1).x, 427 + 128 + 20);
  TargetPlaceFacts over_card = four_three;
  over_card.keep_clear = {{300, 285, 400, 400}};
  const TargetGraphPlace above = PlaceTargetGraph(over_card, P2);
  EXPECT_EQ(above.bottom, 281) << "stops above the song card";
  EXPECT_EQ(above.bottom - above.height, b.bottom - b.height) << "keeps its top";
  over_card.keep_clear = {{300, 150, 400, 400}};
  EXPECT_EQ(PlaceTargetGraph(over_card, P2), b) << "too little room above and nowhere else";
  over_card.keep_clear = {{400, 285, 500, 400}};
  EXPECT_EQ(PlaceTargetGraph(over_card, P2), b) << "a card beside it";
  TargetPlaceFacts alone{854, 480, true, false, false, 213.5, 256, {}, {}};
  const TargetGraphPlace full = PlaceTargetGraph(alone, P1);
  EXPECT_FALSE(full.small);
  EXPECT_EQ(full.width, 300);
  EXPECT_EQ(full.x, 500);
  EXPECT_EQ(full.bottom, 432);
  // Where its place is taken it stands where it covers nothing, as tall as it can.
  {
    // One player: the tally beside the notes and the song card at the foot; the graph goes
    // right of the tally, its labels above the card.
    TargetPlaceFacts one = alone;
    // The stretches are the room left and right of the notes: the field's edges, 85.5 and 341.5,
    // each moved out by 14.
    one.stretches = {{0, 71.5}, {355.5, 854}};
    const TargetKeepClear tally{351, 83, 565, 190}, card{384, 356, 824, 456};
    one.keep_clear = {tally, card};
    const TargetGraphPlace g = PlaceTargetGraph(one, P1);
    // This comes to 851 - 570 - 4 = 277, down from the usual 300.
    EXPECT_DOUBLE_EQ(g.width, (854 - 3) - (565 + 2 + 3) - 4) << "narrowed to the room";
    EXPECT_DOUBLE_EQ(g.x, 565 + 2 + 3 + 2);
    EXPECT_DOUBLE_EQ(g.bottom, 356 - 2 - 30) << "the labels end above the card";
    // Only the foot moves up, to 324. The top stays at 82, which leaves a height of 242.
    EXPECT_DOUBLE_EQ(g.bottom - g.height, 432 - 350) << "never above its own top";
    EXPECT_DOUBLE_EQ(g.bar, g.width / 4);
    // Upright, the centred field's small graph goes under the tally.
    TargetPlaceFacts upright{640, 1138, false, false, true, 320, 256, {{0, 178}, {462, 640}}, {}};
    // The tally ends at 207, so the graph's top comes at 211, and the tall screen leaves room for
    // the full 350 below it.
    upright.keep_clear = {{458, 75, 628, 207}};
    const TargetGraphPlace u = PlaceTargetGraph(upright, P1);
    EXPECT_TRUE(u.small);
    EXPECT_DOUBLE_EQ(u.x, 580);
    EXPECT_DOUBLE_EQ(u.height, 350);
    EXPECT_DOUBLE_EQ(u.bottom - u.height, 207 + 2 + 2);
    // Two players with the versus column in the middle: player 2's graph beside their notes'
    // outer edge, narrowed to the stretch.
    TargetPlaceFacts two{854, 480, true, true, false, 640, 256, {{0, 71}, {782, 854}}, {}};
    // The column covers the middle from top to bottom, so shortening the graph cannot clear it,
    // and the stretch from 782 to 854 has to hold it.
    two.keep_clear = {{352, 0, 502, 480}};
    const TargetGraphPlace v = PlaceTargetGraph(two, P2);
    EXPECT_DOUBLE_EQ(v.width, 72 - 2 - 2 - 4);
    EXPECT_DOUBLE_EQ(v.x, 782 + 2 + 2);
    EXPECT_EQ(v.bottom, 429);
    EXPECT_EQ(v.height, 350);
  }
  // The text stands at a fixed distance from one of the two positions given: 200 + 64 and 650 - 64
  // for P1, 650 + 128 for P2. The flags decide which position and which height are used.
  EXPECT_EQ(PlacePacemaker(P1, 200, 650, false, false, false), (PacePlace{264, 56}));
  EXPECT_EQ(PlacePacemaker(P2, 200, 650, true, true, false), (PacePlace{778, 84}));
  EXPECT_EQ(PlacePacemaker(P1, 200, 650, false, true, false), (PacePlace{586, 56}));
  EXPECT_EQ(PlacePacemaker(P1, 427, 427, false, true, true), (PacePlace{573, 56}));
}

// The mapping turns a column of the chart into the one the player sees. Plain columns map to
// themselves for any count tried here, but a turn has no mapping for six columns, nor do both
// turns together. The caller must therefore handle an empty result.
TEST(MissFlashes, WhichColumnsAndColoursFlash) {
  EXPECT_EQ(FlashColumnMapping(false, false, 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(FlashColumnMapping(true, false, 4), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(FlashColumnMapping(false, true, 4), (std::vector<int>{2, 1, 4, 3}));
  EXPECT_EQ(FlashColumnMapping(true, false, 8)->front(), 8);
  EXPECT_FALSE(FlashColumnMapping(true, true, 4));
  EXPECT_FALSE(FlashColumnMapping(true, false, 6));
  EXPECT_EQ(FlashColumnMapping(false, false, 6)->size(), 6u);
  ActiveModifiers miss_only;
  // With one option on, a missed hold flashes as a miss does, while a let-go hold and a mine hit
  // do not.
  miss_only.FlashMiss = true;
  struct Case {
    TapResult tap;
    std::optional<HoldResult> hold;
    bool flashes;
  };
  const std::vector<Case> cases{{TapResult::Miss, {}, true},
                                {TapResult::None, HoldResult::MissedHold, true},
                                {TapResult::W3, {}, false},
                                {TapResult::HitMine, {}, false},
                                {TapResult::None, HoldResult::LetGo, false}};
  for (const Case& c : cases) EXPECT_EQ(FlashFor(c.tap, c.hold, miss_only).has_value(), c.flashes);
  EXPECT_EQ(FlashFor(TapResult::Miss, {}, miss_only)->fade, 0.165);
  ActiveModifiers excellent;
  excellent.FlashExcellent = true;
  EXPECT_TRUE(FlashFor(TapResult::W2, HoldResult::Held, excellent))
      << "a hold's end carries its head's Excellent";
  EXPECT_EQ(FlashFor(TapResult::W2, {}, excellent)->color, (Color{0.88, 0.61, 0.09, 0.66}));
}

TEST(PlayerFlashes, DangerLooksNiceEndingsAndFullCombos) {
  // The flag lives between the calls, which must stay in this order: the first Alive after danger
  // gives OutOfDanger, and the same call again gives Hide.
  bool danger = false;
  EXPECT_EQ(DangerLookFor(HealthState::Danger, false, danger), DangerLook::Danger);
  EXPECT_EQ(DangerLookFor(HealthState::Alive, false, danger), DangerLook::OutOfDanger);
  EXPECT_EQ(DangerLookFor(HealthState::Alive, false, danger), DangerLook::Hide);
  EXPECT_EQ(DangerLookFor(HealthState::Dead, false, danger), DangerLook::Dead);
  // With the second argument set, danger gives no look at all, but death still shows.
  EXPECT_FALSE(DangerLookFor(HealthState::Danger, true, danger));
  EXPECT_EQ(DangerLookFor(HealthState::Dead, true, danger), DangerLook::Dead);
  // Either the number is 69 or the percent ends in 69 before its sign; "96.96%" holds the digits 6
  // and 9 next to each other but ends in 96.
  EXPECT_TRUE(NiceEnding(std::nullopt, "96.69%"));
  EXPECT_FALSE(NiceEnding(std::nullopt, "96.96%"));
  EXPECT_TRUE(NiceEnding(69, "50.00%"));
  EXPECT_FALSE(NiceEnding(std::nullopt, "50.00%"));
  // The grade is the position, from 1, of the first flag set, and it counts only up to the limit.
  // With a limit of 3 a combo that holds at position 4 alone gives no grade.
  EXPECT_EQ(FullComboGrade({false, false, true, true}, 3), 3);
  EXPECT_EQ(FullComboGrade({true, true, true, true}, 3), 1);
  EXPECT_FALSE(FullComboGrade({false, false, false, true}, 3));
}

}  // namespace
}  // namespace qlv
