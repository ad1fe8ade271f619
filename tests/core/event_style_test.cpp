/*
 * Checks the colour and faction table that loading puts at sys.tl().ZUDI10, and the colour change
 * it makes on a visit. A visit is InitializeTessaline followed by MaybeRandomizeColor, and its
 * outcome is read from the active colour index, the TessalineColor preference and the host's
 * message history. Whether the colour may change depends on AllowScreenSelectColor. Each test has
 * its own host and loaded system, so neither a drawn colour nor a past message reaches another
 * test.
 */
#include "core/event_style.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

struct EventStyleTest : ::testing::Test {
  void SetUp() override { sys.load(); }
  const Zudi10Table& table() const { return *sys.tl().ZUDI10; }

  // Declared before sys, which is built from its services and destroyed first.
  host::Host host;
  System sys{host.services()};
};

TEST_F(EventStyleTest, LoadAddsTheTableWithItsConstants) {
  ASSERT_NE(sys.tl().ZUDI10, nullptr);
  EXPECT_EQ(table().Colors.front(), "#666000");
  EXPECT_EQ(table().Colors[3], "#36a392");
  EXPECT_EQ(table().Colors.back(), "#954f00");
  EXPECT_EQ(table().TextColor, "#ffffff");
  EXPECT_EQ(table().GetLogo(), "logo_main (doubleres).png");
  // Every load puts a fresh table in.
  auto before = sys.tl().ZUDI10;
  sys.reload();
  EXPECT_NE(sys.tl().ZUDI10, before);
  EXPECT_EQ(sys.tl().ZUDI10->Colors, before->Colors);
}

TEST_F(EventStyleTest, FactionsGoByGroupsOfThree) {
  const auto& names = table().FactionNames;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
  struct Case {
    int index;
    std::string faction;
  };
  // Both ends of each group are tried: 1 to 3 have no faction, 4 to 6 take the first name, and so
  // on up to 12.
  const Case cases[] = {{1, "Unaffiliated"}, {3, "Unaffiliated"}, {4, names[0]},  {6, names[0]},
                        {7, names[1]},       {9, names[1]},       {10, names[2]}, {12, names[2]}};
  for (const Case& c : cases) EXPECT_EQ(table().GetFactionName(c.index), c.faction) << c.index;
  for (const auto& n : names) EXPECT_NE(n, "Unaffiliated");
}

TEST_F(EventStyleTest, ColourStaysWhenPlayersPickTheirOwn) {
  SetThemePref(sys, "AllowScreenSelectColor", true);
  // 7 differs from the 3 expected in the preference, so an index copied from there would show.
  sys.global().SetActiveColorIndex(7);
  host.messages.clear_history();
  for (int visit = 0; visit < 5; ++visit) {
    InitializeTessaline(sys);
    table().MaybeRandomizeColor(sys);
  }
  EXPECT_EQ(sys.global().ActiveColorIndex(), 7);
  EXPECT_EQ(host.messages.count("ColorSelected"), 0);
  EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), 3);
}

TEST_F(EventStyleTest, EachVisitDrawsANewColourAndAnnouncesIt) {
  ASSERT_FALSE(ThemePrefBool(sys, "AllowScreenSelectColor"));
  std::set<int> drawn;
  // With even draws, the chance that 200 visits miss some colour is about 12 x (11/12)^200, less
  // than one in a million.
  const int visits = 200;
  for (int visit = 0; visit < visits; ++visit) {
    host.messages.clear_history();
    InitializeTessaline(sys);
    table().MaybeRandomizeColor(sys);
    int index = sys.global().ActiveColorIndex();
    ASSERT_GE(index, 1);
    ASSERT_LE(index, 12);
    drawn.insert(index);
    EXPECT_EQ(ThemePrefNumber(sys, "TessalineColor"), index);
    ASSERT_EQ(host.messages.count("ColorSelected"), 1);
    for (const auto& [name, params] : host.messages.history()) {
      if (name == "ColorSelected") {
        EXPECT_TRUE(params.is_nil());
      }
    }
  }
  // Every colour comes up over many visits.
  EXPECT_EQ(drawn.size(), 12u);
}

}  // namespace
}  // namespace qlv
