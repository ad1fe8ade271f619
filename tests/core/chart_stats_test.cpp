/*
 * Checks how notes per measure become stream and break segments, how those become a breakdown text
 * at four levels of brevity, and how a chart's analysis reaches a player's statistics. The first
 * half feeds plain vectors to the functions and compares results with worked tables. The second
 * half runs a System on a scripted song library: analyses and cues are placed in the library,
 * parsed into the player's Streams, and read back from there. Most tables share the threshold of
 * 16 notes for a stream measure.
 */
#include "core/chart_stats.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"
#include "tests/services_with.hpp"

namespace qlv {
namespace {

// Notes per measure from runs of {count, measures}.
std::vector<int> Runs(std::initializer_list<std::pair<int, int>> runs) {
  // Expands the runs in order: {{16, 3}, {0, 1}} becomes 16, 16, 16, 0.
  std::vector<int> out;
  for (auto [notes, measures] : runs)
    out.insert(out.end(), static_cast<std::size_t>(measures), notes);
  return out;
}

// The 86-measure chart: 2 empty, 12 x 16, 6 empty, 8 x 20, 1 empty, 4 x 16, 40 empty, 10 x 16,
// 3 empty.
std::vector<int> LongChart() {
  // The runs of 16 and 20 both reach the threshold of 16, so the stream measures are 12 + 8 + 4 +
  // 10 = 34 of the 86.
  return Runs({{0, 2}, {16, 12}, {0, 6}, {20, 8}, {0, 1}, {16, 4}, {0, 40}, {16, 10}, {0, 3}});
}
std::vector<int> ShortChart() {
  // 13 measures; the 8 at index 6 is under the threshold and splits the first stream into 3 and 2.
  return {0, 0, 0, 16, 16, 16, 8, 16, 16, 0, 0, 0, 16};
}

// Segments are half-open and count measures from 0: Stream(2, 14) covers measures 2 to 13, twelve
// in all. The last field is true for a break.
SegmentRecord Stream(int a, int b) {
  return {a, b, false};
}
SegmentRecord Break(int a, int b) {
  return {a, b, true};
}

TEST(StreamSequencesTest, WorkedExamples) {
  // Measure 28 is a lone gap between two streams, too short to be a break, so no segment covers
  // it: one stream ends at 28 and the next starts at 29.
  EXPECT_EQ(
      GetStreamSequences(LongChart(), 16),
      (std::vector<SegmentRecord>{Break(0, 2), Stream(2, 14), Break(14, 20), Stream(20, 28),
                                  Stream(29, 33), Break(33, 73), Stream(73, 83), Break(83, 86)}));
  // The same rule leaves out measure 6, while the three empty measures from 9 on make Break(9,
  // 12).
  EXPECT_EQ(GetStreamSequences(ShortChart(), 16),
            (std::vector<SegmentRecord>{Break(0, 3), Stream(3, 6), Stream(7, 9), Break(9, 12),
                                        Stream(12, 13)}));
}

TEST(StreamSequencesTest, EdgesOfStreamsAndBreaks) {
  struct Case {
    const char* what;
    std::vector<int> notes;
    int threshold;
    std::vector<SegmentRecord> segments;
  };
  // A break needs two measures wherever it stands, at the edges as well as between streams. A
  // measure equal to the threshold is stream.
  const std::vector<Case> cases{
      {"no measures", {}, 16, {}},
      {"no stream measure", {15, 15, 0}, 16, {}},
      {"exactly the threshold is stream", {16}, 16, {Stream(0, 1)}},
      {"one short of it is not", {16, 15, 15, 16}, 16, {Stream(0, 1), Break(1, 3), Stream(3, 4)}},
      {"another threshold", {8, 7, 7, 8}, 8, {Stream(0, 1), Break(1, 3), Stream(3, 4)}},
      {"stream from measure 0 to the end", {16, 16, 16}, 16, {Stream(0, 3)}},
      {"one measure before the first stream is no break", {0, 16, 16}, 16, {Stream(1, 3)}},
      {"one measure after the last stream is no break", {16, 16, 0}, 16, {Stream(0, 2)}},
      {"two measures lead and trail",
       {0, 0, 16, 0, 0},
       16,
       {Break(0, 2), Stream(2, 3), Break(3, 5)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetStreamSequences(c.notes, c.threshold), c.segments) << c.what;
}

TEST(BreakdownTextTest, WorkedExamplesAtEveryLevel) {
  struct Case {
    std::vector<int> notes;
    std::array<const char*, 4> texts;
  };
  // Level 0 writes break lengths in brackets and a one-measure gap as a hyphen. Level 1 replaces
  // the lengths with marks: the break of 6 becomes "/" and the one of 40 becomes " | ". Level 2
  // joins streams across a one-measure gap and counts the gap, so 8-4 becomes 8 + 1 + 4 = 13,
  // starred. Level 3 gives the stream measures alone, gaps left out: 34.
  const std::vector<Case> cases{
      {LongChart(), {"12 (6) 8-4 (40) 10", "12/8-4 | 10", "12/13* | 10", "34 Total"}},
      {ShortChart(), {"3-2 (3) 1", "3-2-1", "6*-1", "6 Total"}},
  };
  for (const Case& c : cases)
    for (int level = 0; level < 4; ++level)
      EXPECT_EQ(GenerateBreakdownText(c.notes, level), c.texts[static_cast<std::size_t>(level)])
          << "level " << level;
}

TEST(BreakdownTextTest, MarksAndGaps) {
  struct Case {
    const char* what;
    std::vector<int> notes;
    std::array<const char*, 4> texts;
  };
  // At levels 1 and 2 the mark depends on the break's length: "-" up to 4 measures, "/" from 5 to
  // 31 and " | " from 32. Only a one-measure gap is joined at level 2; with two measures between
  // them, 3 and 2 stay apart. A chart with no stream measure and one with no measures at all get
  // different texts.
  const std::vector<Case> cases{
      {"one-measure gap", Runs({{16, 3}, {0, 1}, {16, 2}}), {"3-2", "3-2", "6*", "5 Total"}},
      {"two-measure gap", Runs({{16, 3}, {0, 2}, {16, 2}}), {"3 (2) 2", "3-2", "3-2", "5 Total"}},
      {"break of 4", Runs({{16, 1}, {0, 4}, {16, 1}}), {"1 (4) 1", "1-1", "1-1", "2 Total"}},
      {"break of 5", Runs({{16, 1}, {0, 5}, {16, 1}}), {"1 (5) 1", "1/1", "1/1", "2 Total"}},
      {"break of 31", Runs({{16, 1}, {0, 31}, {16, 1}}), {"1 (31) 1", "1/1", "1/1", "2 Total"}},
      {"break of 32", Runs({{16, 1}, {0, 32}, {16, 1}}), {"1 (32) 1", "1 | 1", "1 | 1", "2 Total"}},
      {"leading and trailing breaks never show",
       Runs({{0, 40}, {16, 7}, {0, 40}}),
       {"7", "7", "7", "7 Total"}},
      {"one stream gap then a break",
       Runs({{16, 2}, {0, 1}, {16, 2}, {0, 6}, {16, 1}, {0, 1}}),
       {"2-2 (6) 1", "2-2/1", "5*/1", "5 Total"}},
      {"no stream measure",
       Runs({{15, 20}}),
       {"No Streams!", "No Streams!", "No Streams!", "0 Total"}},
      {"no measures", {}, {"Not available!", "Not available!", "Not available!", "Not available!"}},
  };
  for (const Case& c : cases)
    for (int level = 0; level < 4; ++level)
      EXPECT_EQ(GenerateBreakdownText(c.notes, level), c.texts[static_cast<std::size_t>(level)])
          << c.what << " level " << level;
}

TEST(BreakdownTextTest, TotalsMatchTheShortestLevel) {
  // The second number is whatever is not stream, including lone gaps and the lead and trail: 86 -
  // 34 = 52 for the long chart and 13 - 6 = 7 for the short one.
  EXPECT_EQ(TotalStreamAndBreakMeasures(LongChart()), std::make_pair(34, 52));
  EXPECT_EQ(TotalStreamAndBreakMeasures(ShortChart()), std::make_pair(6, 7));
  EXPECT_EQ(TotalStreamAndBreakMeasures({}), std::make_pair(0, 0));
  // The third chart has a one-measure gap, which must count as rest and not as stream: 6 and 1.
  for (const auto& notes : {LongChart(), ShortChart(), Runs({{16, 1}, {0, 1}, {16, 5}})}) {
    const auto [stream, rest] = TotalStreamAndBreakMeasures(notes);
    EXPECT_EQ(GenerateBreakdownText(notes, 3), std::to_string(stream) + " Total");
    // Each measure falls on exactly one side, so the two numbers add up to the chart's length.
    EXPECT_EQ(stream + rest, static_cast<int>(notes.size()));
  }
}

TEST(BreakdownTextTest, TheFirstLevelThatFitsAskingNoFurther) {
  struct Case {
    std::vector<double> widths;  // the text's width at levels 0 to 3
    double fits;
    int level;
    std::vector<int> asked;
  };
  // Levels are tried from 0 up and the search stops at the first width that is not above the
  // limit. In the third case 358 misses 357.5 by half a unit, so the answer is 3; in the fourth,
  // level 1 fits at 200 and level 2 is not asked.
  const Case cases[] = {
      {{200, 150, 100, 50}, 357.5, 0, {0}},
      {{400, 300, 100, 50}, 357.5, 1, {0, 1}},
      {{400, 390, 358, 50}, 357.5, 3, {0, 1, 2}},
      {{300, 200, 221, 50}, 221, 1, {0, 1}},
      {{300, 300, 221, 50}, 221, 2, {0, 1, 2}},  // just as wide fits
      // Too wide even at level 3: left at 3, which is never measured.
      {{900, 800, 700, 600}, 345, 3, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<int> asked;
    const int level = BreakdownLevelThatFits(
        [&](int l) {
          // Records each level measured, so that the test can check the order and that no needless
          // measuring is done.
          asked.push_back(l);
          return c.widths[static_cast<std::size_t>(l)];
        },
        c.fits);
    EXPECT_EQ(level, c.level) << c.fits;
    EXPECT_EQ(asked, c.asked) << c.fits;
  }
}

// A library whose analyses and cues a test sets; it records the minimum time it was asked for.
class ScriptedLibrary : public SongLibrary {
 public:
  const std::vector<const Song*>& songs() const override { return songs_; }
  std::uint64_t revision() const override { return 0; }  // the list stays empty
  const Song* find(const std::string&) const override { return nullptr; }
  // Charts are known by the address of their Steps, so a copy of a chart would not be found. A
  // chart with no entry gives null, which the tests use for a chart that has no analysis.
  const ChartAnalysis* analysis(const Steps& steps) const override {
    auto it = analyses.find(&steps);
    return it == analyses.end() ? nullptr : &it->second;
  }
  // Returns the scripted cues as they are: neither the chart nor the minimum time filters them.
  std::vector<ColumnCue> column_cues(const Steps&, double min_seconds) const override {
    asked_min_seconds = min_seconds;
    return cues;
  }
  // Two beats to the second, whatever the song.
  double second_of_beat(const Song&, const Steps*, double beat) const override { return beat / 2; }

  std::map<const Steps*, ChartAnalysis> analyses;
  std::vector<ColumnCue> cues;
  // Mutable because column_cues() is const; -1 means it has not been asked yet.
  mutable double asked_min_seconds = -1;

 private:
  std::vector<const Song*> songs_;
};

// Fixture with a loaded system on a scripted library that knows two of its three charts. The host
// and the library are declared before the system, which is built on the services of both, so they
// are made first and destroyed last.
struct ChartInfoTest : ::testing::Test {
  host::Host host;
  ScriptedLibrary library;
  System sys{tests::ServicesWith(host.services(), {.songs = &library})};
  Steps first, second, unknown;

  void SetUp() override {
    sys.load();
    ChartAnalysis a;
    a.notes_per_measure = ShortChart();
    // One value for each of the short chart's 13 measures.
    a.nps_per_measure = std::vector<double>(13, 4.5);
    a.peak_nps = 9.25;
    a.crossovers = 3;
    a.footswitches = 1;
    a.sideswitches = 2;
    a.jacks = 7;
    a.brackets = 5;
    library.analyses[&first] = a;
    // Sets just one of the five technique counts, so that a count left over from the first chart
    // would show up after the second is parsed.
    ChartAnalysis b;
    b.notes_per_measure = {16, 16};
    b.nps_per_measure = {8, 8};
    b.peak_nps = 8;
    b.jacks = 1;
    library.analyses[&second] = b;
  }
};

TEST_F(ChartInfoTest, CopiesTheEnginesAnalysis) {
  Streams& s = sys.player(P1).Streams;
  // Planted by hand: parsing a chart's statistics must leave segments and cues alone, which is
  // checked once both charts have been read.
  s.Measures = {Stream(0, 4)};
  s.ColumnCues = {CueRecord{1.0, 2.0, {{0, false}}}};

  ParseChartInfo(sys, first, P1);
  ParseChartInfo(sys, first, P1);  // a second read leaves the same values
  EXPECT_EQ(s.NotesPerMeasure, ShortChart());
  EXPECT_EQ(s.NPSperMeasure, std::vector<double>(13, 4.5));
  EXPECT_EQ(s.PeakNPS, 9.25);
  EXPECT_EQ((std::array{s.Crossovers, s.Footswitches, s.Sideswitches, s.Jacks, s.Brackets}),
            (std::array{3, 1, 2, 7, 5}));
  // These overloads take the notes from the player's Streams, so they describe the chart parsed
  // last for that player.
  EXPECT_EQ(GenerateBreakdownText(sys, P1, 0), "3-2 (3) 1");
  EXPECT_EQ(GetTotalStreamAndBreakMeasures(sys, P1), std::make_pair(6, 7));

  // Another chart replaces all eight values; cues and segments stay.
  ParseChartInfo(sys, second, P1);
  EXPECT_EQ(s.NotesPerMeasure, (std::vector<int>{16, 16}));
  EXPECT_EQ(s.NPSperMeasure, (std::vector<double>{8, 8}));
  EXPECT_EQ(s.PeakNPS, 8);
  EXPECT_EQ((std::array{s.Crossovers, s.Footswitches, s.Sideswitches, s.Jacks, s.Brackets}),
            (std::array{0, 0, 0, 1, 0}));
  EXPECT_EQ(s.Measures, (std::vector<SegmentRecord>{Stream(0, 4)}));
  ASSERT_EQ(s.ColumnCues.size(), 1u);
  EXPECT_EQ(s.ColumnCues[0].startTime, 1.0);
  // The other player's statistics are untouched.
  EXPECT_TRUE(sys.player(PlayerNumber::P2).Streams.NotesPerMeasure.empty());
}

TEST_F(ChartInfoTest, ChartWithoutAnalysisLeavesZeroedStatistics) {
  // The first chart fills the statistics, so the empty values checked below must come from
  // clearing them and not from a fresh player.
  ParseChartInfo(sys, first, P1);
  ParseChartInfo(sys, unknown, P1);
  const Streams& s = sys.player(P1).Streams;
  EXPECT_TRUE(s.NotesPerMeasure.empty());
  EXPECT_TRUE(s.NPSperMeasure.empty());
  EXPECT_EQ(s.PeakNPS, 0);
  EXPECT_EQ(s.Jacks, 0);
  EXPECT_EQ(s.Brackets, 0);
  EXPECT_TRUE(host.log.contains("no analysis"));
  // With the notes cleared, the breakdown takes the branch for a chart with no measures, not the
  // one for a chart without streams.
  EXPECT_EQ(GenerateBreakdownText(sys, P1, 2), "Not available!");
}

TEST_F(ChartInfoTest, ColumnCuesMarkMines) {
  // The second number of each column decides whether it is a mine: the 4 on columns 3 and 2 must
  // come out as true, the 1 on column 0 as false.
  library.cues = {ColumnCue{2.5, 1.75, {{0, 1}, {3, 4}}}, ColumnCue{10.0, 3.0, {{2, 4}}}};
  sys.global().ColumnCueMinTime = 2.0;
  ParseColumnCues(sys, first, P1);
  // The global setting must be handed to the library. The library does not filter, so the 1.75 s
  // cue coming back under a minimum of 2 shows that the parser drops nothing itself.
  EXPECT_EQ(library.asked_min_seconds, 2.0);
  const auto& cues = sys.player(P1).Streams.ColumnCues;
  ASSERT_EQ(cues.size(), 2u);
  EXPECT_EQ(cues[0].startTime, 2.5);
  EXPECT_EQ(cues[0].duration, 1.75);
  ASSERT_EQ(cues[0].columns.size(), 2u);
  EXPECT_EQ(cues[0].columns[0].colNum, 0);
  EXPECT_FALSE(cues[0].columns[0].isMine);
  EXPECT_EQ(cues[0].columns[1].colNum, 3);
  EXPECT_TRUE(cues[0].columns[1].isMine);
  EXPECT_EQ(cues[1].columns[0].colNum, 2);
  EXPECT_TRUE(cues[1].columns[0].isMine);
}

}  // namespace
}  // namespace qlv
