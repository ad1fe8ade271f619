// The match card's grid in both shapes and with fingertip-high buttons, its button rows, and
// which totals it lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moneymatch/screens/card.hpp"
#include "online/website.hpp"

namespace qlv::moneymatch {
namespace {

// Runs pure layout and address functions over tables of literal inputs and expected results, with
// no game or service started. The tests share no state, so they can run in any order. A row's name
// or address goes into SCOPED_TRACE where there is one, so a failure tells which row broke.
struct GridCase {
  const char* name;
  double w, h;
  bool portrait;
  double fingertip;
  double button_h, body_end, problem, clock, buttons, qr_size, qr_top;
};

// Buttons are placed by their centres, 12 above the bottom edge: 346 - 12 - 32 / 2 = 318. A
// fingertip of 54.2 replaces the height of 32, so the centre rises to 306.9 and the clock, problem
// and body end move up with it. In portrait the clock's gap above the buttons grows from 14 to
// 16.8.
TEST(MoneyMatchCardGrid, RowsStandFromTheTopAndTheButtonsFromTheBottom) {
  const GridCase cases[] = {
      {"landscape 16:9", 814, 346, false, 0, 32, 256, 268, 288, 318, 148, 104},
      {"landscape 4:3", 600, 346, false, 0, 32, 256, 268, 288, 318, 130, 113},
      {"landscape phone", 820, 346, false, 54.2, 54.2, 233.8, 245.8, 265.8, 306.9, 125, 104},
      {"portrait", 600, 620, true, 0, 32, 523.2, 535.2, 559.2, 592, 292, 235.2},
      {"portrait phone", 600, 620, true, 72.2, 72.2, 483, 495, 519, 571.9, 251, 235.2},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CardGrid g = LayOutCard(c.w, c.h, c.portrait, c.fingertip);
    EXPECT_NEAR(g.button_h, c.button_h, 1e-9);
    EXPECT_NEAR(g.body_end, c.body_end, 1e-9);
    EXPECT_NEAR(g.problem, c.problem, 1e-9);
    EXPECT_NEAR(g.clock, c.clock, 1e-9);
    EXPECT_NEAR(g.buttons, c.buttons, 1e-9);
    EXPECT_DOUBLE_EQ(g.qr_size, c.qr_size);
    EXPECT_NEAR(g.qr_top, c.qr_top, 1e-9);
    EXPECT_NEAR(g.heading, 26 * g.k, 1e-9);
    EXPECT_NEAR(g.body_from, 130 * g.k, 1e-9);
    EXPECT_DOUBLE_EQ(g.column, c.w / 4);
  }
}

// The x values are button centres measured from the row's middle, one width plus 16 apart: 200 +
// 16 = 216. In the narrow landscape row two buttons keep 176, while two in portrait widen to 210.
TEST(MoneyMatchCardGrid, ButtonRowsKeepTheirWidthsAndOneZoom) {
  // Judges fit by character count alone, so no font is needed; the 18 characters of the long label
  // fail it and bring portrait's zoom from 0.96 down to 0.8.
  const auto held_short = [](const std::string& label, double, double) {
    return label.size() < 10;
  };
  struct RowCase {
    const char* name;
    double w;
    bool portrait;
    std::vector<std::string> labels;
    double width, zoom;
    std::vector<double> x;
  };
  const RowCase cases[] = {
      {"landscape three", 814, false, {"A", "B", "C"}, 200, 0.8, {-216, 0, 216}},
      {"landscape narrow two", 600, false, {"A", "B"}, 176, 0.8, {-96, 96}},
      {"portrait two", 600, true, {"ACCEPT", "DECLINE"}, 210, 0.96, {-113, 113}},
      {"portrait one long", 600, true, {"OPEN ON THIS PHONE"}, 210, 0.8, {0}},
      {"portrait three", 600, true, {"A", "B", "C"}, 176, 0.96, {-192, 0, 192}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ButtonRow row = LayOutButtons(c.w, c.portrait, c.labels, held_short);
    EXPECT_DOUBLE_EQ(row.width, c.width);
    EXPECT_DOUBLE_EQ(row.zoom, c.zoom);
    // Must stop the test on a mismatch, since the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(row.x.size(), c.x.size());
    for (std::size_t i = 0; i < c.x.size(); ++i) EXPECT_DOUBLE_EQ(row.x[i], c.x[i]);
  }
}

// Without a winner the higher total is lit, or both on a tie; a winner of 1 (left) or 2 (right)
// overrides the totals, even at 0 to 0.
TEST(MoneyMatchCardGrid, TheWinnersTotalIsLitEvenWhenLower) {
  struct LitCase {
    double left, right;
    std::optional<int> winner;
    bool lit_left, lit_right;
  };
  const LitCase cases[] = {
      {9000, 9500, std::nullopt, false, true},
      {9500, 9500, std::nullopt, true, true},
      {9500, 9000, 2, false, true},
      {0, 0, 1, true, false},
  };
  for (const LitCase& c : cases) {
    CardScores s;
    s.table.left.total = c.left;
    s.table.right.total = c.right;
    s.winner = c.winner;
    const std::array<bool, 2> lit = BrightTotals(s);
    EXPECT_EQ(lit[0], c.lit_left);
    EXPECT_EQ(lit[1], c.lit_right);
  }
}

// The page must be https, though the server's own address may be http. Host and port must match
// whole, ignoring case: text before an @ is not the host, and a longer name that merely starts
// with the server's is refused.
TEST(MoneyMatchBrowser, OnlyTheServicesOwnSecurePagesAreOpened) {
  struct UrlCase {
    const char* url;
    const char* server;
    bool opens;
  };
  const UrlCase cases[] = {
      {"https://mm.example/approve/1?code=x", "https://mm.example", true},
      {"https://MM.example/approve/1", "http://mm.example", true},
      {"https://mm.example:8443/approve/1", "https://mm.example", false},
      {"http://mm.example/approve/1", "https://mm.example", false},
      {"https://evil.example/approve/1", "https://mm.example", false},
      {"https://mm.example@evil.example/approve", "https://mm.example", false},
      {"https://mm.example.evil.example/approve", "https://mm.example", false},
      {"javascript:alert(1)", "https://mm.example", false},
      {"https://mm.example/approve", "", false},
      {"", "https://mm.example", false},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(online::BrowserMayOpen(c.url, c.server), c.opens);
  }
}

}  // namespace
}  // namespace qlv::moneymatch
