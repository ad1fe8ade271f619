/*
 * Checks how the lit row of an option list looks, from a single row frame up to whole screens. The
 * frame test builds one row itself, sends it commands and steps its clock by hand; the tests on
 * screens press buttons on the host and let the harness run frames. Both then read positions,
 * sizes and alphas from actor state, so enough time has to pass before a finished fade or pop can
 * be asserted.
 */
#include "operator/tools/mini_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "look/look.hpp"
#include "platform/dialogs.hpp"
#include "platform/option_rows.hpp"
#include "scene/quad.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

double Alpha(const scene::Actor& a) {
  return a.state().corners[0].a;
}

// The width is not a fixed share of the screen: it grows by about 0.827 per unit, as (720 - 543) /
// (854 - 640) and (955 - 720) / (1138 - 854) both show.
TEST(MiniMenuRow, ItsWidthFollowsTheScreensWidth) {
  EXPECT_DOUBLE_EQ(MiniMenu::RowWidth(640), 543);
  EXPECT_DOUBLE_EQ(MiniMenu::RowWidth(854), 720);
  EXPECT_NEAR(MiniMenu::RowWidth(1138), 955, 1);
}

struct MiniMenuTest : tests::ScreenTest {
  MiniMenuTest() : ScreenTest({.screen = "ScreenOptionsService"}) {}
  // Owned by the test and empty until a test assigns it; focus(), back(), command() and run() all
  // dereference it.
  std::unique_ptr<scene::Frame> row = nullptr;
  scene::Actor& focus() const { return tests::FindIn(*row, "Focus"); }
  scene::Actor& back() const { return tests::FindIn(*row, "Back"); }
  void command(const char* name, std::optional<bool> on = std::nullopt) {
    Value params = Value::table(true);
    if (on) params.as_table().set("on", *on);
    row->playcommand(name, params);
  }
  // Steps at 60 frames a second; the added half rounds the count, so 0.05 s gives three updates
  // and 0.1 s six even if the product falls just short.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) row->update(1.0 / 60);
  }
};

TEST_F(MiniMenuTest, TheRowFrameLightsDimsAndGoesBare) {
  row = MiniMenu::RowFrame(sys.context<OperatorContext>());
  EXPECT_EQ(row->name(), "RowBackground");
  EXPECT_DOUBLE_EQ(Alpha(focus()), 0);
  EXPECT_DOUBLE_EQ(tests::FindIn(*row, "Line").state().y, 15);
  EXPECT_DOUBLE_EQ(tests::FindIn(*row, "Focus/Bar").state().x, -720.0 / 2 + 2);

  // No update runs between the two commands, so the second must replace the first one's fade
  // before it has begun.
  command("Focus", true);
  command("Focus", false);
  run(0.1);
  EXPECT_DOUBLE_EQ(Alpha(focus()), 0) << "the second Focus wins at once";

  command("Focus", true);
  // Three updates cover 0.05 s of the 0.08 s fade, an alpha of 0.625.
  run(0.05);
  EXPECT_NEAR(Alpha(focus()), 0.05 / 0.08, 0.01) << "a linear fade of 0.08 s";
  run(0.05);
  EXPECT_DOUBLE_EQ(Alpha(focus()), 1);

  command("Dim");
  EXPECT_DOUBLE_EQ(Alpha(focus()), 0);
  EXPECT_EQ(back().state().corners[0],
            (Color{Look::Colors.Night.r, Look::Colors.Night.g, Look::Colors.Night.b, 0.94}));
  command("Focus", true);
  run(0.1);
  EXPECT_DOUBLE_EQ(Alpha(focus()), 1);
  EXPECT_EQ(back().state().corners[0],
            (Color{Look::Colors.Panel.r, Look::Colors.Panel.g, Look::Colors.Panel.b, 0.94}));
  command("Bare");
  EXPECT_FALSE(row->state().visible);
}

TEST_F(MiniMenuTest, TheStockMiniMenuPopsAndLightsTheCursorsRow) {
  auto spy = this->spy();
  host.dialogs.mini_menu({.title = "Menu",
                          .rows = {{"One", {"a", "b"}}, {"Two", {"c"}}, {"Three", {"d"}}},
                          .done = {}});
  // A single frame catches the menu in mid-pop; after a longer run both checks would fail.
  run_frames(1);
  const scene::Actor& menu = *find("Frame1").parent();
  EXPECT_LT(Alpha(menu), 0.5) << "from transparent";
  EXPECT_LT(menu.state().zoom_x, 1);
  run_for(0.2);
  EXPECT_DOUBLE_EQ(Alpha(menu), 1);
  EXPECT_DOUBLE_EQ(menu.state().zoom_x, 1);
  EXPECT_DOUBLE_EQ(Alpha(find("Frame1/Focus")), 1);
  EXPECT_DOUBLE_EQ(Alpha(find("Frame2/Focus")), 0);
  host.input.press(P1, "MenuDown");
  run_for(0.1);
  EXPECT_DOUBLE_EQ(Alpha(find("Frame1/Focus")), 0);
  EXPECT_DOUBLE_EQ(Alpha(find("Frame2/Focus")), 1);
}

// The options cursor's side quads per player, on the chart row and off it.
struct CursorTest : tests::ScreenTest {
  CursorTest()
      : ScreenTest({.before_load = [](host::Host& h) {
          h.game.join_player(PlayerNumber::P1);
          h.game.join_player(PlayerNumber::P2);
          h.game.set_style("versus");
        }}) {}
};

TEST_F(CursorTest, TheSideQuadsGrowOnTheChartRowForEachPlayer) {
  host.songs.load();
  const Song* song = host.songs.find("Quorlavine Demo/Night Drive");
  ASSERT_TRUE(song);
  host.game.set_current_song(song);
  for (PlayerNumber pn : kPlayers) host.game.set_current_steps(pn, &song->steps.front());
  host.screens.set_new_screen("ScreenPlayerOptions");
  run_frames(3);
  struct Span {
    double top, bottom;
  };
  const auto span = [&](PlayerNumber pn) {
    // y is the quad's centre, so its edges lie half the height away: -14 to 12 is a height of 26
    // around -1.
    const auto& q = find(std::string("Cursor") + std::string(ShortName(pn)) + "/Left/CursorLeft");
    return Span{q.state().y - q.state().height / 2, q.state().y + q.state().height / 2};
  };
  const auto bottom_line = [&](PlayerNumber pn) {
    return find(std::string("Cursor") + std::string(ShortName(pn)) + "/Middle/CursorBottom")
        .state()
        .y;
  };
  for (PlayerNumber pn : kPlayers) {
    host.input.press(pn, "MenuDown");
    run_frames(2);
  }
  EXPECT_DOUBLE_EQ(span(P1).top, -14);
  EXPECT_DOUBLE_EQ(span(P1).bottom, 12);
  EXPECT_DOUBLE_EQ(span(P2).top, -12);
  EXPECT_DOUBLE_EQ(span(P2).bottom, 14);
  EXPECT_DOUBLE_EQ(bottom_line(P1), 12);
  // The chart row ("Stepchart") is the eleventh of the player options' rows.
  const auto* list = host.screens.top<OptionListScreen>();
  ASSERT_TRUE(list);
  // The limit of 20 presses ends the loop if the chart row is never reached; rows count from 0,
  // hence 10.
  for (PlayerNumber pn : kPlayers)
    for (int i = 0; i < 20 && list->current_row(pn) != 10; ++i) {
      host.input.press(pn, "MenuDown");
      run_frames(2);
    }
  ASSERT_EQ(list->current_row(P1), 10u);
  EXPECT_DOUBLE_EQ(span(P1).top, -14);
  EXPECT_DOUBLE_EQ(span(P1).bottom, 16);
  // Both players' quads grow from 26 to 30 on this row: the top stays and the bottom drops by 4.
  EXPECT_DOUBLE_EQ(span(P2).top, -12);
  EXPECT_DOUBLE_EQ(span(P2).bottom, 18);
  EXPECT_DOUBLE_EQ(bottom_line(P2), 16);
}

}  // namespace
}  // namespace qlv
