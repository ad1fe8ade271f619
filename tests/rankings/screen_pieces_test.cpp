// The rankings screen's pieces worked out from what they are given: the layout in both shapes,
// the words of the heading and the board rows, stepping through a list, the panel's foot cut at
// its bottom, and the rival pages' guidance for taking an EX lead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rankings/rankings_screen.hpp"
#include "rankings/rival_pages.hpp"
#include "rankings/screen_panel.hpp"
#include "rankings/screen_rows.hpp"

namespace qlv::rankings {
namespace {

TEST(RankingsLayoutTest, LandscapePutsTheListLeftAndThePanelRight) {
  const RankingsLayout l = LayOutRankings(854, 480, false, 0);
  EXPECT_EQ(l.title_y, 58);
  EXPECT_EQ(l.line_y, 88);
  EXPECT_EQ(l.list_w, 469);  // floor((854 - 72) * 0.6)
  // list_x is the middle of the list, so taking off half the width gives its left edge.
  EXPECT_EQ(l.list_x - l.list_w / 2, 24);
  EXPECT_EQ(l.list_top, 134);
  EXPECT_EQ(l.list_count, 12);
  EXPECT_EQ(l.panel_w, 854 - 469 - 96);
  EXPECT_EQ(l.panel_x + l.panel_w / 2, 854 - 36);
  EXPECT_EQ(l.panel_y - l.panel_h / 2, 134 - 23);
  // The panel's top is at 134 - 23 = 111, which leaves 480 - 54 - 111 = 315, less than the cap of
  // 330.
  EXPECT_EQ(l.panel_h, 330 - 15);  // min(330, 480 - 54 - 111)
  // A tall landscape screen caps the panel at 330.
  EXPECT_EQ(LayOutRankings(1280, 960, false, 0).panel_h, 330);
}

TEST(RankingsLayoutTest, PortraitPutsThePanelOverTheList) {
  const RankingsLayout l = LayOutRankings(480, 854, true, 0);
  EXPECT_EQ(l.title_y, 76);
  EXPECT_EQ(l.line_y, 106);
  EXPECT_EQ(l.panel_w, 432);
  EXPECT_EQ(l.panel_y - l.panel_h / 2, 136);
  // 854 * 0.3 is 256.2, which rounds down to 256 and stays under 290.
  EXPECT_EQ(l.panel_h, 256);  // min(290, floor(854 * 0.3))
  EXPECT_EQ(l.list_w, 432);
  EXPECT_EQ(l.list_top, 136 + 256 + 40);
  EXPECT_EQ(l.list_count, 24);
  // Under a touch Back button the title comes down below it.
  EXPECT_EQ(LayOutRankings(480, 854, true, 90).title_y, 114);
}

TEST(RankingsWordsTest, NamesJoinWithAndBeforeTheLast) {
  struct Case {
    std::vector<std::string> names;
    std::string joined;
  };
  for (const Case& c : std::vector<Case>{{{}, ""},
                                         {{"Anna"}, "Anna"},
                                         {{"Anna", "Bo"}, "Anna and Bo"},
                                         {{"Anna", "Bo", "Cy"}, "Anna, Bo and Cy"},
                                         {{"A", "B", "C", "D"}, "A, B, C and D"}})
    EXPECT_EQ(JoinNames(c.names), c.joined);
}

TEST(RankingsWordsTest, StepsGoRoundBothWays) {
  // Stepping back from the first entry must land on the last, so an unsigned index can't simply be
  // lowered below zero.
  EXPECT_EQ(StepIn(0, -1, 3), 2u);
  EXPECT_EQ(StepIn(2, 1, 3), 0u);
  EXPECT_EQ(StepIn(1, 1, 3), 2u);
  EXPECT_EQ(StepIn(0, 1, 1), 0u);
  // With no entries the answer is still 0, which is then not a valid index into the list.
  EXPECT_EQ(StepIn(0, 1, 0), 0u);
}

TEST(RankingsWordsTest, ChoiceWordsByKeyParameter) {
  EXPECT_EQ(ChoiceWord("lamp", "Choice"), "Lamp");
  EXPECT_EQ(ChoiceWord("band", "Choice"), "Ratings");
  EXPECT_EQ(ChoiceWord("period", "Choice"), "Season");
  EXPECT_EQ(ChoiceWord("pack", "Choice"), "Pack");
  // An unknown or empty key parameter falls back to the word passed in, so a new kind of key still
  // gets a heading.
  EXPECT_EQ(ChoiceWord("colour", "Choice"), "Choice");
  EXPECT_EQ(ChoiceWord("", "Choices"), "Choices");
}

TEST(RankingsPanelTest, TheFootKeepsWholeLinesThatFit) {
  EXPECT_EQ(LinesKept(5, 100, 20), 5);
  // Five lines of 20 need exactly 100; at 99 the fifth would be cut, so it is dropped whole.
  EXPECT_EQ(LinesKept(5, 99, 20), 4);
  EXPECT_EQ(LinesKept(5, 19, 20), 0);
  // A foot that starts below the panel's bottom has negative room, and the count must stop at 0.
  EXPECT_EQ(LinesKept(5, -30, 20), 0);
  EXPECT_EQ(LinesKept(2, 500, 20), 2);
}

TEST(RivalGuidanceTest, TheTargetIsTheLeadPlusOneHundredth) {
  struct Case {
    double left, right;
    const char* ahead;
    std::string words;
  };
  // EX is held in hundredths of a percent: 9900 is 99.00%, so the player behind needs 9901, shown
  // as 99.01%. The side named as ahead decides whose score is the target and who is told to beat
  // it. A leader at 10000 gets other words, because 100.01% can't be reached.
  const std::vector<Case> cases{
      {10000, 10000, "tied",
       "Both have 100% EX: tied at the maximum; neither can take a higher lead."},
      {9500, 9500, "tied",
       "EX is tied. A best at least 0.01 percentage points higher takes the lead; matching a "
       "score stays tied."},
      {9876, 9900, "right",
       "Anna needs at least 99.01% EX to lead (gap + 0.01 percentage points). An equal score "
       "only ties."},
      {9000, 10000, "right", "Bo has 100% EX: it can be tied, not beaten."},
      {9990, 9000, "left",
       "Bo needs at least 99.91% EX to lead (gap + 0.01 percentage points). An equal score only "
       "ties."},
  };
  for (const Case& c : cases) {
    VersusChart chart;
    chart.left_ex = c.left;
    chart.right_ex = c.right;
    chart.ex_ahead = c.ahead;
    EXPECT_EQ(Guidance(chart, "Anna", "Bo"), c.words) << c.left << " " << c.right;
  }
}

}  // namespace
}  // namespace qlv::rankings
