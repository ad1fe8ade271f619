/*
 * Checks the small pieces of the play field, first as plain functions called with literal values
 * and then as actors built on a loaded system. The plain checks turn results, combo standings,
 * lane settings and plate sizes into frames, colours, texts and geometry. ComboParams builds the
 * message table that the combo checks and the cursed font share. The InstalledAssets fixture
 * supplies a host and a loaded system where a test needs the installed asset lists or a built
 * combo frame; there the player's options are set before the piece is asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "gameplay/combo.hpp"
#include "gameplay/judgment_graphic.hpp"
#include "gameplay/lane_panel.hpp"
#include "gameplay/plate.hpp"
#include "host/host.hpp"
#include "look/look.hpp"

namespace qlv {
namespace {

// Sheets of 12 and 14 frames hold an early and a late frame per row, so the late one is row * 2 +
// 1: W3 is row 2, giving 4 early and 5 late, and Miss is row 5, giving 11. Sheets of 14 and 7
// frames have a second row for the white W1, which pushes W2 to row 2 and W5 to row 5. Sheets of 6
// and 7 ignore early and late. Mine results have no frame at all.
TEST(JudgmentGraphic, FramesByResultEarlyAndLate) {
  struct Case {
    int frames;
    TapResult result;
    bool early, white;
    std::optional<int> frame;
  };
  const std::vector<Case> cases{
      {12, TapResult::W3, true, false, 4},
      {12, TapResult::W3, false, false, 5},
      {12, TapResult::Miss, false, false, 11},
      {14, TapResult::W1, true, false, 0},
      {14, TapResult::W1, false, true, 3},
      {14, TapResult::W2, false, false, 5},
      {6, TapResult::W1, false, true, 0},
      {6, TapResult::CheckpointMiss, true, false, 5},
      {7, TapResult::W5, true, false, 5},
      {12, TapResult::HitMine, true, false, std::nullopt},
      {12, TapResult::AvoidMine, true, false, std::nullopt},
      {4, TapResult::Miss, false, false, 3},  // a sheet too small shows its last frame
  };
  for (const Case& c : cases)
    EXPECT_EQ(JudgmentFrame(c.frames, c.result, c.early, c.white), c.frame)
        << c.frames << " " << static_cast<int>(c.result);
}

TEST(JudgmentGraphic, Tilt) {
  EXPECT_DOUBLE_EQ(JudgmentTilt(-0.030, 1.5), -13.5);
  // The first case fixes the slope at 300 degrees per second of offset times the multiplier:
  // -0.030 * 300 * 1.5 = -13.5. Here the same sum would be 108, so the 45 shows that large offsets
  // are capped.
  EXPECT_DOUBLE_EQ(JudgmentTilt(0.120, 3), 45);
}

// A combo or miss count left as nullopt is absent from the table, which is different from zero.
// best_flag sets its own full combo flag and those of the looser windows up to W4, so 3 sets W3
// and W4; the default 0 fails the loop condition at once and sets none.
Value ComboParams(std::optional<int> combo, std::optional<int> misses, int best_flag = 0) {
  Value p = Value::table();
  if (combo) p.as_table().set("Combo", *combo);
  if (misses) p.as_table().set("Misses", *misses);
  for (int k = best_flag; k >= 1 && k <= 4; ++k)
    p.as_table().set("FullComboW" + std::to_string(k), true);
  return p;
}

TEST(Combo, ColoursByStanding) {
  // Flag 1 also sets W2 to W4, so this shows that the tightest window held decides the colours.
  const ComboLook blue = ComboColors(ComboParams(50, std::nullopt, 1));
  EXPECT_TRUE(blue.shift);
  EXPECT_EQ(blue.color1, Look::Rgb(0xC8FFFF));
  EXPECT_EQ(blue.color2, Look::Rgb(0x6BF0FF));
  EXPECT_EQ(ComboColors(ComboParams(50, std::nullopt, 2)).color1, Look::Rgb(0xFDFFC9));
  EXPECT_EQ(ComboColors(ComboParams(50, std::nullopt, 3)).color2, Look::Rgb(0x94FEC1));
  const ComboLook plain = ComboColors(ComboParams(50, std::nullopt));
  EXPECT_FALSE(plain.shift);
  EXPECT_EQ(plain.color1, (Color{1, 1, 1, 1}));
  // The optional second argument replaces white as the colour of a combo that holds no flag.
  EXPECT_EQ(ComboColors(ComboParams(50, std::nullopt), Look::Rgb(0xADD8E6)).color1,
            Look::Rgb(0xADD8E6));
  EXPECT_EQ(ComboColors(ComboParams(std::nullopt, 4)).color1, Look::Rgb(0xed1c24));
}

TEST(Combo, NumbersAndHexadecimal) {
  // This font name switches the digits to lower-case hexadecimal: 1000 = 3 * 256 + 14 * 16 + 8,
  // hence 3e8. The other font prints decimal, and a table with neither count yields no text
  // instead of a zero.
  EXPECT_EQ(ComboText(ComboParams(1000, std::nullopt), "Source Code"), "3e8");
  EXPECT_EQ(ComboText(ComboParams(255, std::nullopt), "Source Code"), "ff");
  EXPECT_EQ(ComboText(ComboParams(std::nullopt, 4), "Darid"), "4");
  EXPECT_EQ(ComboText(ComboParams(std::nullopt, std::nullopt), "Darid"), std::nullopt);
}

TEST(LanePanel, GlassColoursAndSpan) {
  EXPECT_EQ(LaneGlassOpacity("Off"), 0.3);
  EXPECT_EQ(LaneGlassOpacity("Darkest"), 0.92);
  // A name that is not a known setting falls back to 0.6.
  EXPECT_EQ(LaneGlassOpacity("Sideways"), 0.6);
  const std::vector<Color> five = LaneColors(5);
  EXPECT_EQ(five[3], Look::Rgb(0xff4a4a));
  EXPECT_EQ(five[4], Look::Colors.Green);
  const std::vector<Color> eight = LaneColors(8);
  EXPECT_EQ(eight[4], Look::Colors.Magenta);
  EXPECT_EQ(eight[7], Look::Rgb(0xff4a4a));
  // Receptors close under the plates: the panel starts at the plate row.
  EXPECT_EQ(LaneSpanOf(false, 60, 40, 52, 480).top, 52);
  // In reverse the span runs from the top of the screen down to 385 + 40 = 425. In the upright
  // case above, 60 - 40 = 20 would lie above the plate row, so 52 wins.
  const LaneSpan reverse = LaneSpanOf(true, 385, 40, 52, 480);
  EXPECT_EQ(reverse.top, 0);
  EXPECT_EQ(reverse.bottom, 425);
}

TEST(Plate, GeometryOfTheEdgeCases) {
  // The inner edge is half the width less 96, so 640 gives 320 - 96 = 224 and a plate 216 wide.
  const PlateGeometry four_three = PlateGeometryOf(PlayerNumber::P1, 640, false, 1, 8, true);
  EXPECT_EQ(four_three.left, 8);
  EXPECT_EQ(four_three.right, 224);
  EXPECT_FALSE(four_three.avatar);  // under 220 wide
  const PlateGeometry wide = PlateGeometryOf(PlayerNumber::P1, 853.33, false, 1, 8, false);
  EXPECT_NEAR(wide.content_start, 63.68, 1e-9);
  EXPECT_EQ(wide.segments, 27);
  EXPECT_EQ(PlateGeometryOf(PlayerNumber::P1, 853.33, false, 1, 8, true).segments, 22);
  const PlateGeometry portrait = PlateGeometryOf(PlayerNumber::P2, 640, true, 2, 8, false);
  EXPECT_EQ(portrait.left, 324);
  EXPECT_EQ(portrait.badge, 54);
  EXPECT_EQ(portrait.gauge_h, 12);
}

TEST(Plate, GaugeSegmentsAtChosenLives) {
  const Color cyan = Look::Colors.Cyan, magenta = Look::Colors.Magenta;
  int full = 0;
  // At life 0.5 the lit length is 27 * 0.5 = 13.5 segments: 1 to 13 are fully lit, 14 is half lit
  // and the rest are dark. Segments count from 1.
  for (int i = 1; i <= 27; ++i) {
    const SegmentPaint p = PaintSegment(i, 27, 0.5, 0, 0, cyan, magenta, false);
    if (p.lit == 1) ++full;
    if (i == 14) {
      EXPECT_DOUBLE_EQ(p.lit, 0.5);
    }
  }
  EXPECT_EQ(full, 13);
  // Danger is red and pulses; 0.25 and 0 are not danger.
  const SegmentPaint danger = PaintSegment(1, 27, 0.12, 0, 0, cyan, magenta, false);
  EXPECT_DOUBLE_EQ(danger.color.g, 0.18);
  // The fifth argument drives the danger pulse: moving it from 0 to 0.5 dims the red, while the
  // fourth drives the shimmer of a full gauge.
  EXPECT_LT(PaintSegment(1, 27, 0.12, 0, 0.5, cyan, magenta, false).color.r, danger.color.r);
  EXPECT_NE(PaintSegment(1, 27, 0.25, 0, 0, cyan, magenta, false).color.g, 0.18);
  // An empty gauge paints its segments at the unlit alpha of 0.55.
  EXPECT_EQ(PaintSegment(1, 27, 0, 0, 0, cyan, magenta, false).color.a, 0.55);
  EXPECT_NE(PaintSegment(1, 27, 0.12, 0, 0, cyan, magenta, true).color.g, 0.18);  // a Workout
  // Full shimmers along the gauge as time goes.
  EXPECT_NE(PaintSegment(5, 27, 1, 0, 0, cyan, magenta, false).color.r,
            PaintSegment(5, 27, 1, 0.1, 0, cyan, magenta, false).color.r);
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// Asset names from the player's options are taken only when installed.
struct InstalledAssets : ::testing::Test {
  // The host must be declared before the system, because members are built in this order and the
  // system takes its services from the host.
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
};

// Each option here holds a name that is not on its installed list. The lists are read from the
// system and not spelled out, so the test holds whether or not any art is installed.
TEST_F(InstalledAssets, UnknownNamesFallBackBeforeAnyPathIsBuilt) {
  ActiveModifiers& o = sys.player(PlayerNumber::P1).ActiveModifiers;
  o.HoldJudgment = "../../../etc/passwd 1x2.png";
  o.ComboFont = "../../outside";
  o.JudgmentGraphic = "/abs/olute 2x6.png";
  const std::vector<std::string> holds = GetHoldJudgments(sys);
  const std::optional<std::string> hold = ChosenHoldJudgment(sys, PlayerNumber::P1);
  // The hold judgment must be one of the installed names, without saying which; the font and the
  // sheet are pinned to the first entry of their lists. With an empty list the sheet becomes the
  // word None, while the other two have no value.
  if (holds.empty())
    EXPECT_FALSE(hold);
  else
    EXPECT_NE(std::find(holds.begin(), holds.end(), *hold), holds.end());
  const std::vector<std::string> fonts = GetComboFonts(sys);
  const std::optional<std::string> font = ChosenComboFont(sys, PlayerNumber::P1);
  if (fonts.empty())
    EXPECT_FALSE(font);
  else
    EXPECT_EQ(*font, fonts.front());
  const std::vector<std::string> sheets = GetJudgmentGraphics(sys);
  EXPECT_EQ(ChosenJudgmentSheet(sys, PlayerNumber::P1), sheets.empty() ? "None" : sheets.front());
  // With nothing installed the pieces draw nothing rather than a made-up path.
  EXPECT_TRUE(HoldJudgmentLabel(sys, PlayerNumber::P1));
  EXPECT_TRUE(PlayerCombo(sys, PlayerNumber::P1));
}

TEST(CursedCombo, StepsByStanding) {
  struct Case {
    Value params;
    CursedStep step;
  };
  // Rainbow needs a standing of W3 or better. A miss count selects Growing, and a table without
  // any count selects None.
  const std::vector<Case> cases{
      {ComboParams(40, std::nullopt, 1), CursedStep::Rainbow},
      {ComboParams(40, std::nullopt, 3), CursedStep::Rainbow},
      {ComboParams(40, std::nullopt, 4), CursedStep::Plain},  // W4 standing: no rainbow
      {ComboParams(40, std::nullopt), CursedStep::Plain},
      {ComboParams(std::nullopt, 9), CursedStep::Growing},
      {ComboParams(std::nullopt, std::nullopt), CursedStep::None},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(CursedComboStep(cases[i].params), cases[i].step) << i;
}

TEST_F(InstalledAssets, ACursedMissRunKeepsGrowingAndAComboSnapsItBack) {
  sys.player(PlayerNumber::P1).ActiveModifiers.ComboFont = "Darid (Cursed)";
  std::unique_ptr<scene::Frame> combo = PlayerCombo(sys, PlayerNumber::P1);
  scene::Actor* number = combo->child("Number");
  ASSERT_NE(number, nullptr);
  // The starting zoom is the first baseline, so even the fourth miss must already enlarge the
  // number. Each pass then compares with the one before, which makes the growth strict.
  double zoom = number->state().zoom_x;
  for (int misses = 4; misses < 8; ++misses) {
    combo->playcommand("Combo", ComboParams(std::nullopt, misses));
    EXPECT_GT(number->state().zoom_x, zoom);
    zoom = number->state().zoom_x;
  }
  // The state is read straight after the command without an update, so the snap back to 0.75 must
  // be immediate.
  combo->playcommand("Combo", ComboParams(5, std::nullopt));
  EXPECT_DOUBLE_EQ(number->state().zoom_x, 0.75);
}

}  // namespace
}  // namespace qlv
