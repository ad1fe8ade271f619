/*
 * Checks the choice between ten machine places and a split of eight machine and two personal ones,
 * made from a handful of facts without a screen.
 */
#include "results/high_scores_pane.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qlv::Results {
namespace {

// Makes a list from percent shares in the order given; callers pass them best first.
std::vector<HighScore> Shares(std::initializer_list<double> shares) {
  std::vector<HighScore> list;
  for (double s : shares) {
    HighScore h;
    h.percent_dp = s;
    list.push_back(h);
  }
  return list;
}

TEST(HighScoresPane, TenMachinePlacesUnlessOnlyAPersonalTopTwo) {
  struct Case {
    const char* what;
    HighScoresPaneFacts facts;
    bool eight_plus_two;
  };
  // Places count from zero, with -1 for none, so 2 is the third place. In event mode the share is
  // compared with the list's last kept place: 0.8 equals it and counts as a machine record, while
  // 0.85 misses the third place of 0.88. A share of 0.01 never counts, even above 0.005.
  const Case cases[] = {
      {"a machine record at the third place", {false, 0.9, 2, 5, {}, 10}, false},
      {"no machine record, a personal best", {false, 0.9, -1, 0, {}, 10}, true},
      {"no machine record, personal second", {false, 0.9, -1, 1, {}, 10}, true},
      {"no machine record, personal third", {false, 0.9, -1, 2, {}, 10}, false},
      {"no profile", {false, 0.9, -1, -1, {}, 10}, false},
      {"machine record and personal best", {false, 0.9, 0, 0, {}, 10}, false},
      {"event mode, an empty machine list", {true, 0.9, -1, 0, {}, 10}, true},
      {"event mode, equal to the last kept place",
       {true, 0.8, -1, 0, Shares({0.95, 0.9, 0.8}), 10},
       false},
      {"event mode, below the last of M places",
       {true, 0.85, -1, 0, Shares({0.95, 0.9, 0.88, 0.7}), 3},
       true},
      {"event mode, a share of 0.01 or less", {true, 0.01, -1, 0, Shares({0.005}), 10}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(EightPlusTwo(c.facts), c.eight_plus_two) << c.what;
}

}  // namespace
}  // namespace qlv::Results
