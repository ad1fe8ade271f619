/*
 * Checks the geometry, colours and default values that the option screens share. The pure helpers
 * are called directly with numbers, while those that take the system read the display's size, the
 * theme's metrics and the top screen, so a test sets these on the host first. Pieces built as
 * frames are driven by commands and stepped with update before their state is read.
 */
#include "look/option_style.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/look.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Options {
namespace {

// The system with no load steps of its own.
struct OptionStyleTest : tests::ScreenTest {
  OptionStyleTest() : ScreenTest({.load_steps = [](System&) {}}) {}
};

TEST(OptionStyle, TheRowsRectangle) {
  // In order: left, width, middle of the first row, row height, the limit of rows shown and the
  // padding. The sides are (30 - 10) x 1.1 = 22 and (30 + 460 + 10) x 1.1 = 550, and the top is
  // (100 - 16 - 10) x 1.1 = 81.4.
  const Place place{30, 460, 100, 32, 10, 10};
  struct Case {
    int rows;
    // 14 rows are cut to the limit of 10: (100 + 9.5 x 32 + 10) x 1.1 = 455.4. Three rows end at
    // 100 + 2.5 x 32 + 10 = 190 before the zoom.
    double bottom;
  };
  for (const Case& c : {Case{14, 455.4}, Case{3, 1.1 * 190}, Case{10, 455.4}}) {
    const Rect r = RowsRect(place, 1.1, 0, 0, c.rows);
    EXPECT_NEAR(r.left, 22, 1e-9);
    EXPECT_NEAR(r.right, 550, 1e-9);
    EXPECT_NEAR(r.top, 81.4, 1e-9);
    EXPECT_NEAR(r.bottom, c.bottom, 1e-9) << c.rows;
  }
  // Moved and without a limit of rows shown.
  const Rect moved = RowsRect(Place{0, 100, 50, 20, {}, 0}, 1, 10, 5, 4);
  EXPECT_DOUBLE_EQ(moved.left, 10);
  EXPECT_DOUBLE_EQ(moved.top, 45);
  EXPECT_DOUBLE_EQ(moved.bottom, 5 + 50 + 20 * 3.5);
}

TEST_F(OptionStyleTest, WithoutARowContainerThereIsNoRectangle) {
  // This screen has no row container, so both lookups answer with an empty optional instead of a
  // zero rectangle.
  host.screens.set_new_screen("ScreenTitleMenu");
  EXPECT_FALSE(ListRect(sys, ServiceRows(sys)).has_value());
  EXPECT_FALSE(MatchBandRect(sys).has_value());
}

TEST_F(OptionStyleTest, TheInformationPanelBesideOrUnderTheRows) {
  host.display.set_size(854, 480);
  Rect small = InfoRect(sys, Rect{20, 100, 400, 200});
  // On the wide screen the panel starts 18 right of the rows and keeps their left margin of 20 on
  // the far side: 854 - 20 = 834.
  EXPECT_DOUBLE_EQ(small.left, 418);
  EXPECT_DOUBLE_EQ(small.right, 834);
  EXPECT_DOUBLE_EQ(small.bottom - small.top, 240);  // at least 240 high
  host.display.set_size(640, 1137.78);
  struct Case {
    // On the tall screen the height is what remains above a 64-high strip, held between 140 and
    // 300. Rows ending at 300 would leave 753.78, cut to 300; at 900 they leave 153.78, used as it
    // is; at 1000 they leave 53.78, raised to 140.
    double rows_bottom, height;
  };
  for (const Case& c : {Case{300, 300}, Case{900, 1137.78 - 64 - 920}, Case{1000, 140}}) {
    const Rect r = InfoRect(sys, Rect{12, 100, 628, c.rows_bottom});
    EXPECT_DOUBLE_EQ(r.top, c.rows_bottom + 20);
    EXPECT_NEAR(r.bottom - r.top, c.height, 1e-9) << c.rows_bottom;
    EXPECT_DOUBLE_EQ(r.right, 640 - 12);
  }
}

TEST(OptionStyle, HeadingsOnOneLineInCapitals) {
  // Blanks at the ends go and a line break becomes a space, but a double space inside the text is
  // kept, as the next case shows.
  EXPECT_EQ(InfoHeading("  Speed\nmod"), "SPEED MOD");
  EXPECT_EQ(InfoHeading("Life  bar"), "LIFE  BAR");
  EXPECT_EQ(InfoHeading(""), "");
}

TEST_F(OptionStyleTest, CursorsByInputMode) {
  host.screens.set_new_screen("ScreenPlayerOptions");
  EXPECT_EQ(TintFor(sys, PlayerNumber::P2), Look::Colors.Magenta);
  EXPECT_EQ(TintFor(sys, PlayerNumber::P1), Look::Colors.Cyan);
  // With both players on one shared cursor, P2 takes P1's cyan. The metric is set before the
  // screen it belongs to comes up.
  host.theme.set_metric("ScreenOptionsService", "InputMode", Value("together"));
  host.screens.set_new_screen("ScreenOptionsService");
  EXPECT_EQ(TintFor(sys, PlayerNumber::P2), Look::Colors.Cyan);
  scene::Quad piece = scene::Quad::make();
  Tint(sys, piece, PlayerNumber::P2);
  EXPECT_EQ(piece.state().corner(scene::Corner::TopLeft), Look::Colors.Cyan);
}

TEST_F(OptionStyleTest, TheOperatorMenusRows) {
  struct Case {
    double w, h, left, width;
  };
  for (const Case& c :
       {Case{640, 480, 12, 304}, Case{854, 480, 30, 460}, Case{640, 1137.78, 12, 640 / 1.1 - 24}}) {
    host.display.set_size(c.w, c.h);
    EXPECT_NEAR(ServiceRowLeft(sys), c.left, 1e-9);
    EXPECT_NEAR(ServiceRowWidth(sys), c.width, 1e-9);
  }
  host.display.set_size(854, 480);
  host.screens.set_new_screen("ScreenOptionsService");
  EXPECT_EQ(ServiceRows(sys).shown, 10);
  EXPECT_DOUBLE_EQ(ServiceRows(sys).top, OptionsLayout::RowsTop(sys));
  // The count is read at the time of the call: the screen already up reports 7 without being set
  // again.
  host.theme.set_metric("ScreenOptionsService", "NumRowsShown", Value(7));
  EXPECT_EQ(ServiceRows(sys).shown, 7);
}

TEST_F(OptionStyleTest, ARowFocusesWithAWashAndTurnsItsChevron) {
  scene::Frame row = Row(sys, RowParams{10, 400, 30, 120, true});
  const auto* focus = row.child_as<scene::Frame>("Focus");
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->state().corner(scene::Corner::TopLeft).a, 0);
  ASSERT_NE(row.child("TitleColumn"), nullptr);
  Value on = Value::table(true);
  on.as_table().set("on", true);
  row.playcommand("Focus", on);
  row.update(0.08);
  EXPECT_DOUBLE_EQ(focus->state().corner(scene::Corner::TopLeft).a, 1);
  EXPECT_EQ(row.child("Chevron")->state().corner(scene::Corner::TopLeft), Look::Colors.Cyan);
  // The chevron sits 16 inside the row's right edge, which is left plus width: 10 + 400.
  EXPECT_DOUBLE_EQ(row.child("Chevron")->state().x, 10 + 400 - 16);
  const auto* hair = row.child_as<scene::Quad>("Hairline");
  EXPECT_DOUBLE_EQ(hair->state().y, 16);
}

TEST(OptionStyle, TheNumberPadsDefaults) {
  const NumPadFill plain = FillNumPad({});
  ASSERT_EQ(plain.pad.keys.size(), 12u);
  // Keys run three to a row, 40 apart, so key 11 is in the fourth row at -40 + 3 x 40 = 80. The
  // value stands 40 above the first row and the prompt 28 above the value.
  EXPECT_DOUBLE_EQ(plain.pad.keys[0].x, -40);
  EXPECT_DOUBLE_EQ(plain.pad.keys[0].y, -40);
  EXPECT_DOUBLE_EQ(plain.pad.keys[4].y, 0);  // the second row at the pad's middle
  EXPECT_DOUBLE_EQ(plain.pad.keys[11].y, 80);
  EXPECT_EQ(plain.pad.rows, 4);
  EXPECT_DOUBLE_EQ(plain.pad.value_pos->y, -80);
  EXPECT_DOUBLE_EQ(plain.pad.prompt_pos->y, -108);
  EXPECT_EQ(plain.cursor_color, (Color{0, 0, 0, 1}));
  EXPECT_EQ(plain.key_font, "Common Normal");
  // A caller's own layout is kept, with its default prompt place.
  NumPad own;
  own.keys = {{0, 0}, {50, 0}};
  own.font = "QLV Body 16";
  const NumPadFill kept = FillNumPad(own);
  EXPECT_EQ(kept.pad.keys.size(), 2u);
  // With the caller's own keys no place for the value is made up; it stays unset.
  EXPECT_FALSE(kept.pad.value_pos.has_value());
  EXPECT_DOUBLE_EQ(kept.pad.prompt_pos->y, -72);
  EXPECT_EQ(kept.prompt_font, "QLV Body 16");
  scene::Text key = NumPadKeyText(kept);
  key.playcommand("GainFocus");
  key.update(0.08);
  EXPECT_DOUBLE_EQ(key.state().zoom_x, 1.2);
}

TEST_F(OptionStyleTest, TheTextEntryUnderlay) {
  scene::Frame under = TextEntryUnderlay(sys);
  const auto* question = under.child_as<scene::Frame>("Question");
  // Half of the 854 wide screen.
  EXPECT_DOUBLE_EQ(question->state().x, 427);
  EXPECT_DOUBLE_EQ(question->state().y, 200);
  EXPECT_DOUBLE_EQ(question->child_at(0)->state().width, 0.75 * 854);
  const auto* dim = under.child_as<scene::Quad>("Dim");
  under.playcommand("On");
  under.update(0.5);
  EXPECT_DOUBLE_EQ(dim->state().corner(scene::Corner::TopLeft).a, 0.5);
}

}  // namespace
}  // namespace qlv::Options
