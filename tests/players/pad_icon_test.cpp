/*
 * Checks which of a pad's nine panels light for a game, style and side, and then the icon built
 * from that layout. Layouts are compared directly through LayoutFor, while the actor tests send
 * the icon a "Set" command and read the colours of its nine sprites. Panels are numbered row by
 * row from the top left.
 */
#include "players/pad_icon.hpp"

#include <gtest/gtest.h>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "players/load_steps.hpp"
#include "scene/sprite.hpp"

namespace qlv::PadIcon {
namespace {

// Reads nine characters, 'X' for a lit panel; ".X.X.X.X." lights panels 1, 3, 5 and 7. A shorter
// string would be read past its end.
constexpr Layout L(const char* rows) {
  Layout out{};
  for (std::size_t i = 0; i < 9; ++i) out[i] = rows[i] == 'X';
  return out;
}

TEST(PadIconLayout, ByGameStyleAndSide) {
  struct Case {
    const char* game;
    const char* style;
    std::optional<bool> joined;
    const char* layout;
  };
  // A side that has not joined is blank in single and versus, yet dance double still shows its
  // arrows. With no side given, the layout is drawn as for a joined one.
  const Case cases[] = {
      {"pump", "versus", true, "X.X.X.X.X"},   {"dance", "single", true, ".X.X.X.X."},
      {"dance", "single", false, "........."}, {"dance", "double", false, ".X.X.X.X."},
      {"dance", "solo", true, "XXXX.X.X."},    {"kb7", "single", true, ".X.X.X.X."},
      {"techno", "single8", {}, "XXXX.XXXX"},  {"vpx", "single", {}, ".X.XXX.X."},
      {"dance", "solo", {}, "XXXX.X.X."},      {"para", "versus", false, "........."},
      {"pump", "solo", true, "X.X.X.X.X"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayoutFor(c.game, c.style, c.joined), L(c.layout)) << c.game << " " << c.style;
}

struct PadIconTest : ::testing::Test {
  host::Host host;
  // Declared after the host because it is built from the host's services.
  System sys{host.services()};
  void SetUp() override {
    RegisterPlayersLoadSteps(sys);
    sys.load();
    host.game.join_player(PlayerNumber::P1);
    host.game.set_style("single");
  }
};

TEST_F(PadIconTest, PanelsTakeTheOnOrOffColourAndRiseFromTheBottomMiddle) {
  const Color on{1, 0, 0, 1}, off{0, 0, 1, 0.5};
  auto icon = MakePadIcon(sys, {on, off, 2, std::nullopt});
  ASSERT_EQ(icon->child_count(), 9u);
  auto panel = [&](std::size_t i) { return static_cast<scene::Sprite*>(icon->child_at(i)); };
  EXPECT_DOUBLE_EQ(panel(7)->state().x, 0);  // the bottom middle panel is the origin
  EXPECT_DOUBLE_EQ(panel(7)->state().y, 0);
  // y grows downwards, so the top row has the smallest value.
  EXPECT_LT(panel(1)->state().y, panel(4)->state().y);
  EXPECT_LT(panel(3)->state().x, 0);
  Value p2 = Value::table(true);
  p2.as_table().set("Player", Value("PlayerNumber_P2"));
  // P2 has not joined and the style is single, so even the arrow panels take the off colour; the
  // plain "Set" below lights them.
  icon->playcommand("Set", p2);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(panel(i)->state().corners[0], off) << i;
  icon->playcommand("Set");
  EXPECT_EQ(panel(1)->state().corners[0], on);
  EXPECT_EQ(panel(0)->state().corners[0], off);
}

TEST_F(PadIconTest, TheDefaultsAreWhiteAndDarkOrFaint) {
  auto icon = MakePadIcon(sys, {});
  icon->playcommand("Set");
  auto panel = [&](std::size_t i) { return static_cast<scene::Sprite*>(icon->child_at(i)); };
  EXPECT_EQ(panel(1)->state().corners[0], (Color{1, 1, 1, 1}));
  EXPECT_EQ(panel(0)->state().corners[0],
            DarkUI(sys) ? (Color{0.25, 0.25, 0.25, 1}) : (Color{1, 1, 1, 0.3}));
}

}  // namespace
}  // namespace qlv::PadIcon
