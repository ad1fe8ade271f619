/*
 * Checks the list of dance sheets and how a stored preference picks one of them. List gives the
 * sheets of a loaded system, Get looks one up by name, Choices turns the list into the values of
 * the option row, and Chosen holds the StageDance preference against the list. ParseDanceList is
 * tested on bare text and needs no system.
 */
#include "look/show/dances.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

TEST(Dances, TheListNamesEverySheetInItsOrder) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  const std::vector<Dances::DanceSheet>& list = Dances::List(sys);
  ASSERT_EQ(list.size(), 14u);
  EXPECT_EQ(list.front().name, "Dance_Loop");
  EXPECT_EQ(list[1].name, "Idle_Loop");
  EXPECT_EQ(list.back().name, "SideToSide");
  // Every sheet is among the theme's graphics.
  for (const Dances::DanceSheet& d : list)
    EXPECT_TRUE(host.files.exists(sys.svc.theme.graphic_path("_Quorlavine/dancers/" + d.sheet)))
        << d.sheet;
  const Dances::DanceSheet* shuffle = Dances::Get(sys, "Shuffle");
  ASSERT_NE(shuffle, nullptr);
  EXPECT_EQ(shuffle->sheet, "Shuffle 8x4.png");
  EXPECT_EQ(shuffle->frames, 32);
  EXPECT_EQ(shuffle->beats, 4);
  EXPECT_EQ(shuffle->width, 160);
  EXPECT_DOUBLE_EQ(shuffle->grow, 1.0293);
  // Names match by exact case. Mix is a choice on the row but not a sheet, so it has no entry
  // either.
  EXPECT_EQ(Dances::Get(sys, "shuffle"), nullptr);
  EXPECT_EQ(Dances::Get(sys, "Mix"), nullptr);
  EXPECT_EQ(Dances::Get(sys, ""), nullptr);
  const Dances::DanceSheet* idle = Dances::Get(sys, "Idle_Loop");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->frames, 30);
  EXPECT_EQ(idle->beats, 5);
  EXPECT_EQ(idle->mood, "calm");
}

TEST(Dances, ChoicesAreMixThenEveryDanceButTheSway) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  const std::vector<std::string> choices = Dances::Choices(sys);
  // One is added and one left out: 14 sheets, plus Mix, less Idle_Loop, make 14 again.
  ASSERT_EQ(choices.size(), 14u);
  EXPECT_EQ(choices.front(), "Mix");
  EXPECT_EQ(choices[1], "Dance_Loop");
  EXPECT_EQ(std::count(choices.begin(), choices.end(), "Idle_Loop"), 0);
}

TEST(Dances, AListEntryThatIsNoDanceIsPassedOver) {
  std::vector<std::string> problems;
  const auto list = Dances::ParseDanceList(
      R"([{"name": "A", "sheet": "A 8x4.png", "frames": 32, "beats": 4},
          {"name": "B", "sheet": "B 8x4.png", "frames": 0, "beats": 4},
          {"sheet": "C 8x4.png", "frames": 8, "beats": 4}, 7])",
      &problems);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "A");
  // The refused entries are the one with 0 frames, the one without a name and the bare 7, which is
  // no object. Each adds one problem.
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_TRUE(Dances::ParseDanceList("{", &problems).empty());
}

TEST(Dances, ChosenIsAKnownDanceOtherThanMix) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  struct Case {
    const char* pref;
    std::optional<std::string> chosen;
  };
  for (const Case& c :
       {Case{"Shuffle", "Shuffle"}, Case{"Mix", std::nullopt}, Case{"", std::nullopt},
        Case{"Moonwalk", std::nullopt}, Case{"shuffle", std::nullopt},
        // The sway is no choice on the row, but the list has it.
        Case{"Idle_Loop", "Idle_Loop"}}) {
    // A name that the list lacks gives nullopt, not some default dance; so does an empty one.
    SetThemePref(sys, "StageDance", c.pref);
    EXPECT_EQ(Dances::Chosen(sys), c.chosen) << c.pref;
  }
}

}  // namespace
}  // namespace qlv
