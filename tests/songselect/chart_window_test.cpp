#include "songselect/chart_window.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qlv {
namespace {

// A song's charts by short name: "B", "E", "M", "H", "C" for the five difficulties, "e1",
// "e2", ... for edits (each with a description of its own).
struct Charts {
  std::vector<Steps> store;
  std::vector<const Steps*> list;
  explicit Charts(const std::vector<std::string>& names) {
    static const std::map<char, const char*> kDifficulty = {
        {'B', "Difficulty_Beginner"}, {'E', "Difficulty_Easy"},      {'M', "Difficulty_Medium"},
        {'H', "Difficulty_Hard"},     {'C', "Difficulty_Challenge"}, {'e', "Difficulty_Edit"}};
    store.reserve(names.size());
    for (const std::string& n : names) {
      Steps s;
      s.difficulty = kDifficulty.at(n[0]);
      s.description = n;
      s.meter = static_cast<int>(store.size()) + 1;
      store.push_back(s);
    }
    for (const Steps& s : store) list.push_back(&s);
  }
  const Steps* operator[](const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const Steps& s : store)
      if (s.description == name) return &s;
    return nullptr;
  }
  // The window as names, "-" for an empty position.
  std::vector<std::string> Names(const ChartWindow& w) const {
    std::vector<std::string> out;
    for (const Steps* s : w) out.push_back(s ? s->description : "-");
    return out;
  }
};

using Names = std::vector<std::string>;

// "e1", "e2", ...
std::string Edit(std::size_t n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "e%zu", n);
  return buf;
}

TEST(ChartWindow, GridRows) {
  const Names all = {"B", "E", "M", "H", "C", "e1", "e2", "e3"};
  struct Case {
    const char* what;
    Names charts;
    Names players;  // one entry per joined player, "" for one without a chart
    Names rows;     // the first five positions
    std::size_t size;
  };
  const Case cases[] = {
      {"only Easy and Hard", {"E", "H"}, {"E"}, {"-", "E", "-", "H", "-"}, 5},
      {"on the second of three edits", all, {"e2"}, {"M", "H", "C", "e1", "e2"}, 5},
      {"on the first edit", all, {"e1"}, {"E", "M", "H", "C", "e1"}, 5},
      {"Beginner and the third edit", all, {"B", "e3"}, {"B", "E", "M", "e2", "e3"}, 5},
      {"Challenge and the first edit", all, {"C", "e1"}, {"E", "M", "H", "C", "e1"}, 5},
      {"Beginner and Medium beside edits", all, {"B", "M"}, {"B", "E", "M", "H", "C"}, 5},
      {"no Easy, on the first edit",
       {"B", "M", "H", "C", "e1"},
       {"e1"},
       {"-", "M", "H", "C", "e1"},
       5},
      {"a player without a chart", all, {""}, {"B", "E", "M", "H", "C"}, 5},
      {"nobody joined", all, {}, {"B", "E", "M", "H", "C"}, 5},
      {"no edits at all", {"B", "E", "M", "H", "C"}, {"H", "B"}, {"B", "E", "M", "H", "C"}, 5},
      {"an edit and a player without a chart", all, {"e2", ""}, {"B", "E", "M", "H", "C"}, 8},
  };
  for (const Case& c : cases) {
    Charts charts(c.charts);
    std::vector<const Steps*> players;
    for (const std::string& p : c.players) players.push_back(charts[p]);
    const ChartWindow window = StepsToDisplay(charts.list, players);
    EXPECT_EQ(window.size(), c.size) << c.what;
    Names first(charts.Names(window));
    first.resize(5);
    EXPECT_EQ(first, c.rows) << c.what;
  }
}

TEST(ChartWindow, TheLaterOfTwoChartsOfOneDifficultyHoldsTheRow) {
  Charts charts({"M", "M2", "e1"});
  charts.store[1].difficulty = "Difficulty_Medium";
  const ChartWindow window = StepsToDisplay(charts.list, std::vector<const Steps*>{charts["M"]});
  EXPECT_EQ(window[2], charts["M2"]);
  // Two players, one on the chart that lost its row: every slot is offered, and the first one
  // is nowhere in it.
  const ChartWindow two =
      StepsToDisplay(charts.list, std::vector<const Steps*>{charts["M"], charts["e1"]});
  EXPECT_FALSE(PositionOf(two, charts["M"]).has_value());
  EXPECT_EQ(PositionOf(two, charts["e1"]), 5u);
}

TEST(ChartWindow, AnEditMatchedByItsTextsAndMeter) {
  // Two edits equal in description, name and meter: the first is the one the window ends on.
  Charts charts({"B", "E", "M", "H", "C", "e1", "e1"});
  charts.store[6].meter = charts.store[5].meter;
  const ChartWindow window =
      StepsToDisplay(charts.list, std::vector<const Steps*>{&charts.store[6]});
  EXPECT_EQ(window.back(), &charts.store[5]);
}

TEST(ChartWindow, Tabs) {
  struct Case {
    const char* what;
    std::size_t tabs, charts;
    int current;  // the player's chart, from 1; 0 for none
    int first;    // the chart on the first tab; 0 when the first tab is empty
    int empty;    // empty tabs at the start (or all)
  };
  const Case cases[] = {
      {"3 charts on 10 tabs", 10, 3, 2, 0, 7},
      {"12 charts, on chart 6", 10, 12, 6, 1, 0},
      {"12 charts, on chart 7", 10, 12, 7, 3, 0},
      {"20 charts, on chart 14", 10, 20, 14, 9, 0},
      {"20 charts, on chart 15", 10, 20, 15, 11, 0},
      {"20 charts, on chart 3", 10, 20, 3, 1, 0},
      {"exactly as many as tabs", 10, 10, 9, 1, 0},
      {"9 tabs, 15 charts, on chart 8", 9, 15, 8, 3, 0},
      {"many charts, the player's missing", 10, 20, 0, 0, 10},
  };
  for (const Case& c : cases) {
    Names names;
    for (std::size_t i = 0; i < c.charts; ++i) names.push_back(Edit(i + 1));
    Charts charts(names);
    const Steps* cur = c.current ? charts.list[static_cast<std::size_t>(c.current - 1)] : nullptr;
    const ChartWindow w = TabbedStepsToDisplay(c.tabs, charts.list, cur);
    ASSERT_EQ(w.size(), c.tabs) << c.what;
    for (std::size_t i = 0; i < c.tabs; ++i) {
      if (static_cast<int>(i) < c.empty) {
        EXPECT_EQ(w[i], nullptr) << c.what << " tab " << i + 1;
        continue;
      }
      const std::size_t chart = c.first ? static_cast<std::size_t>(c.first - 1) + i
                                        : i - static_cast<std::size_t>(c.empty);
      EXPECT_EQ(w[i], charts.list[chart]) << c.what << " tab " << i + 1;
    }
    if (cur && c.charts >= c.tabs) {
      EXPECT_TRUE(PositionOf(w, cur).has_value()) << c.what;
    }
  }
  // The player's chart stands on the fifth or sixth tab while the list allows.
  Names twenty;
  for (std::size_t i = 0; i < 20; ++i) twenty.push_back(Edit(i + 1));
  Charts charts(twenty);
  EXPECT_EQ(PositionOf(TabbedStepsToDisplay(10, charts.list, charts.list[13]), charts.list[13]),
            5u);
}

}  // namespace
}  // namespace qlv
