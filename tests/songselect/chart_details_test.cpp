/*
 * Checks the text and layout helpers behind the chart details, then the real screen with two
 * players. The first three tests pass plain values to free functions and need no host. The last
 * one opens the song select screen in landscape and again in portrait, and compares where its
 * parts land on the display.
 */
#include "songselect/chart_details.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

TEST(ChartDetails, PeakAtRates) {
  struct Case {
    double peak, rate;
    std::optional<std::string> text;
  };
  // The peak is multiplied by the rate and shown with one decimal: 12.34 at 2 is 24.68, shown as
  // 24.7. 7.25 is exact in binary, so it is a true tie, expected to go to the even digit. A peak
  // of 0 gives no text at all.
  const Case cases[] = {
      {10, 1.5, "Peak: 15.0"},  {10, 1, "Peak: 10.0"},  {7.25, 1, "Peak: 7.2"},
      {12.34, 2, "Peak: 24.7"}, {0, 1.5, std::nullopt}, {3, 0.5, "Peak: 1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeakText("Peak: ", c.peak, c.rate), c.text) << c.peak << " at " << c.rate;
}

TEST(ChartDetails, TotalStream) {
  // The second count is added to the first to make the total, so 24 and 8 read 24/32.
  EXPECT_EQ(TotalStreamText(24, 8, "None"), "24/32 (75.0%)");
  EXPECT_EQ(TotalStreamText(1, 2, "None"), "1/3 (33.3%)");
  EXPECT_EQ(TotalStreamText(0, 40, "None"), "None (0.0%)");
  // With both counts zero the total is zero too, and the share must still come out as 0.0%.
  EXPECT_EQ(TotalStreamText(0, 0, "Nada"), "Nada (0.0%)");
}

TEST(ChartDetails, GraphWidthsAndCursorRows) {
  EXPECT_EQ(DensityGraphWidth(true, false), 286);
  EXPECT_EQ(DensityGraphWidth(false, false), 276);
  EXPECT_EQ(DensityGraphWidth(true, true), 352);
  struct Case {
    std::optional<std::size_t> position;
    int last, row;
  };
  // Positions count from 0 and rows from 1, with 5 as the last row, so position 7 lands on row 5.
  // Without a position the last row stands, raised to 1 when it is 0.
  const Case cases[] = {
      {0u, 3, 1}, {4u, 1, 5}, {std::nullopt, 3, 3}, {7u, 2, 5}, {std::nullopt, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(CursorRow(c.position, c.last), c.row);
}

// Two players: each one's step artist bar heads its own density graph, and both stay on the
// glass behind the details.
struct TwoPlayerDetailsTest : tests::OnePlayerSongSelectTest {
  const scene::Actor& InColumn(std::string_view path) {
    return tests::FindIn(*host.screens.top()->layer(ScreenLayer::Overlay),
                         "InfoColumn/" + std::string(path));
  }
};

TEST_F(TwoPlayerDetailsTest, EachBarSitsOnItsGraphInsideTheFrame) {
  for (const tests::ScreenShape shape : {tests::kLandscape, tests::kPortrait}) {
    SCOPED_TRACE(shape.width);
    // The size is set before the screen opens, so each pass lays it out for its own shape.
    host.display.set_size(shape.width, shape.height);
    host.game.join_player(PlayerNumber::P2);
    ASSERT_TRUE(host.game.set_style("versus"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(60);
    const tests::ScreenBox glass = tests::BoxOnScreen(InColumn("InfoFrame/Panel/Fill"));
    for (const char* side : {"P1", "P2"}) {
      SCOPED_TRACE(side);
      const tests::ScreenBox bar = tests::BoxOnScreen(
          InColumn("PerPlayer/StepArtistAF_" + std::string(side) + "/BackgroundQuad"));
      const auto& graph =
          tests::FindIn<scene::Frame>(InColumn("PerPlayer"), "DensityGraph" + std::string(side));
      ASSERT_TRUE(graph.state().visible);
      const tests::ScreenBox backing = tests::BoxOnScreen(*graph.child_at(0));
      // The bar lies right over its graph: under its top edge by no more than a few units.
      EXPECT_LE(bar.bottom, backing.top + 0.5);
      // Y grows downward: with the backing's top at 200, the bar's bottom may lie from 196 to
      // 200.5.
      EXPECT_GE(bar.bottom, backing.top - 4);
      // On the frame's glass, inside its glowing line.
      EXPECT_GT(bar.top, glass.top);
      EXPECT_LE(backing.bottom, glass.bottom + 0.01);
    }
  }
}

}  // namespace
}  // namespace qlv
