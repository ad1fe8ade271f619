#include "look/show/dances.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

TEST(Dances, ShuffleIsAlwaysThere) {
  const Dances::DanceSheet* shuffle = Dances::Get("Shuffle");
  ASSERT_NE(shuffle, nullptr);
  EXPECT_EQ(shuffle->sheet, "Shuffle 8x4.png");
  EXPECT_EQ(shuffle->frames, 32);
  EXPECT_EQ(shuffle->beats, 4);
  EXPECT_EQ(shuffle->width, 160);
  EXPECT_DOUBLE_EQ(shuffle->grow, 1.0293);
  EXPECT_EQ(Dances::Get("shuffle"), nullptr);
  EXPECT_EQ(Dances::Get("Mix"), nullptr);
  EXPECT_EQ(Dances::Get(""), nullptr);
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
        Case{"Moonwalk", std::nullopt}, Case{"shuffle", std::nullopt}}) {
    SetThemePref(sys, "StageDance", c.pref);
    EXPECT_EQ(Dances::Chosen(sys), c.chosen) << c.pref;
  }
}

}  // namespace
}  // namespace qlv
