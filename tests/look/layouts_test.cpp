/*
 * Checks the positions and sizes that the layout functions compute for song selection, options and
 * results. They go by the screen size, platform, joined players, previews and match, so each test
 * sets those first and then compares numbers. Some answers rest on kept state: SettleStrip,
 * SettlePlayerRows, Cover and MatchLines, and NumItems too, change what later calls return, which
 * makes their order matter.
 */
#include "look/layouts.hpp"

#include <gtest/gtest.h>

#include "core/overridable.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "look/later_subsystems.hpp"
#include "scene/frame.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The height of an upright 9 by 16 screen that is 640 wide. The first factor is a double; with
// whole numbers alone the result would be cut to 1137.
constexpr double kPhoneHeight = 640.0 * 16 / 9;  // 1137.78

struct LayoutsTest : ::testing::Test {
  // The host has to stay above the system, which is built from its services and must be destroyed
  // first.
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    sys.load();
    host.game.join_player(PlayerNumber::P1);
  }
  // A call without a platform sets it back to Linux, whatever an earlier call chose.
  void Screen(double w, double h, const char* platform = "Linux") {
    host.display.set_size(w, h);
    host.display.set_platform(platform);
  }
  void TwoPlayers() { host.game.join_player(PlayerNumber::P2); }
  void Previews() { host.engine.offer_display_class("NoteFieldPreview", true); }
  // Each call redefines all three functions, so flags left out go back to false. The flags are
  // captured by value, as the parameters are gone once Match returns.
  void Match(bool showing, bool live = false, bool local = false) {
    sys.functions.define(fn::MoneyMatch::Showing, [showing] { return showing; });
    sys.functions.define(fn::MoneyMatch::Live, [live] { return live; });
    sys.functions.define(fn::MoneyMatch::LocalLive, [local] { return local; });
  }
};

TEST_F(LayoutsTest, SongSelectionOnAWideScreenWithoutPreviews) {
  Screen(854, 480);
  EXPECT_DOUBLE_EQ(SSMLayout::ItemHeight(sys), 32);
  // Fifteen rows of 32 fill the height of 480. The wheel has two items more than that, 2 * 7 + 3,
  // so one can wait beyond each end.
  EXPECT_EQ(SSMLayout::Rows(sys), 15);
  EXPECT_EQ(SSMLayout::NumItems(sys), 17);
  EXPECT_DOUBLE_EQ(SSMLayout::WheelX(sys), 427);
  EXPECT_DOUBLE_EQ(SSMLayout::WheelY(sys), 240);
  EXPECT_DOUBLE_EQ(SSMLayout::ItemLeft(sys), 33);
  EXPECT_NEAR(SSMLayout::ItemWidth(sys), 401.88, 0.01);
  EXPECT_DOUBLE_EQ(SSMLayout::WheelLeft(sys), 468);
  EXPECT_DOUBLE_EQ(SSMLayout::TitleX(sys), 111);
  EXPECT_NEAR(SSMLayout::TitleWidth(sys), 287.88, 0.01);
  EXPECT_DOUBLE_EQ(SSMLayout::PaneTop(sys), 388);
  EXPECT_DOUBLE_EQ(SSMLayout::PreviewWidth(sys), 0);
  EXPECT_FALSE(SSMLayout::DependsOnPlayers(sys));
  EXPECT_FALSE(SSMLayout::MenuButton(sys).has_value());
  EXPECT_DOUBLE_EQ(SSMLayout::Extra(sys), 0);
}

TEST_F(LayoutsTest, SongSelectionOnAFourByThreeScreen) {
  Screen(640, 480);
  EXPECT_DOUBLE_EQ(SSMLayout::ItemLeft(sys), 28);
  EXPECT_NEAR(SSMLayout::ItemWidth(sys), 301.18, 0.01);
  EXPECT_DOUBLE_EQ(SSMLayout::TitleX(sys), 75);
  EXPECT_DOUBLE_EQ(SSMLayout::WheelLeft(sys), 356);
}

TEST_F(LayoutsTest, SongSelectionWithPreviews) {
  Screen(854, 480);
  Previews();
  TwoPlayers();
  EXPECT_DOUBLE_EQ(SSMLayout::PreviewWidth(sys), 124);
  EXPECT_DOUBLE_EQ(SSMLayout::LeftReserve(sys), 140);
  EXPECT_DOUBLE_EQ(SSMLayout::RightReserve(sys), 140);
  EXPECT_NEAR(SSMLayout::ColumnScale(sys), 0.650, 0.001);
  scene::Frame column = scene::Frame::make();
  SSMLayout::PlaceColumn(sys, column);
  EXPECT_DOUBLE_EQ(column.state().x, 150);
  // With y = (1 - scale) * 240 the column shrinks around the middle of the screen: at a scale of
  // 0.65, 84 + 0.65 * 240 = 240.
  EXPECT_NEAR(column.state().y, (1 - SSMLayout::ColumnScale(sys)) * 240, 1e-9);
  EXPECT_TRUE(SSMLayout::PaneUnderWheel(sys));
  EXPECT_EQ(SSMLayout::RowsBeside(sys), 4);
  EXPECT_EQ(SSMLayout::Rows(sys), 9);
  EXPECT_EQ(SSMLayout::NumItems(sys), 11);
  EXPECT_NEAR(SSMLayout::WheelY(sys), 185.1, 0.05);
  EXPECT_TRUE(SSMLayout::DependsOnPlayers(sys));
  // Player 2's pane under the wheel, centred on it.
  scene::Frame pane = scene::Frame::make();
  SSMLayout::PlaceWheelPane(sys, pane);
  const double centre = SSMLayout::WheelLeft(sys) + SSMLayout::ItemWidth(sys) / 2;
  // The pane is placed in the units of the scaled column, so its x is the screen position less the
  // column's 150, divided by the scale.
  EXPECT_NEAR(pane.state().x, (centre - 150) / SSMLayout::ColumnScale(sys), 1e-9);
  EXPECT_LE(pane.state().zoom_x, 1);

  host.game.unjoin_player(PlayerNumber::P2);
  EXPECT_DOUBLE_EQ(SSMLayout::RightReserve(sys), 166);
  EXPECT_DOUBLE_EQ(SSMLayout::LeftReserve(sys), 0);
  EXPECT_NEAR(SSMLayout::ColumnScale(sys), 0.781, 0.001);
  SSMLayout::PlaceColumn(sys, column);
  EXPECT_DOUBLE_EQ(column.state().x, 10);
}

TEST_F(LayoutsTest, SongSelectionOnATouchPhoneHeldUpright) {
  Screen(640, kPhoneHeight, "iOS");
  EXPECT_NEAR(SSMLayout::ColumnZoom(sys), 1.345, 0.001);
  EXPECT_NEAR(SSMLayout::ColumnEnd(sys), 634.3, 0.05);
  scene::Frame column = scene::Frame::make();
  SSMLayout::PlaceColumn(sys, column);
  EXPECT_NEAR(column.state().y + 32 * SSMLayout::ColumnZoom(sys), 74.67, 0.01);
  EXPECT_DOUBLE_EQ(SSMLayout::SearchHeight(sys), 56);
  EXPECT_NEAR(SSMLayout::WheelTop(sys), 702.3, 0.05);
  EXPECT_EQ(SSMLayout::RowsAbove(sys), 2);
  EXPECT_EQ(SSMLayout::RowsBelow(sys), 7);
  EXPECT_EQ(SSMLayout::Rows(sys), 10);
  // The item count is even on both sides of the chosen one, so the longer side counts twice: 7
  // rows below give 2 * 7 + 3 = 17, though only 2 + 1 + 7 = 10 rows show.
  EXPECT_EQ(SSMLayout::NumItems(sys), 17);
  EXPECT_DOUBLE_EQ(SSMLayout::ItemWidth(sys), 592);
  EXPECT_DOUBLE_EQ(SSMLayout::WheelX(sys), -4);
  const auto button = SSMLayout::MenuButton(sys);
  ASSERT_TRUE(button.has_value());
  EXPECT_DOUBLE_EQ(button->x, 588);
  EXPECT_DOUBLE_EQ(button->w, 56);
  EXPECT_DOUBLE_EQ(button->y, SSMLayout::SearchY(sys));
  // Items fade within one row beyond the rows shown.
  scene::Frame item = scene::Frame::make();
  struct Case {
    double offset, alpha;
  };
  for (const Case& c :
       {Case{0, 1}, Case{-2, 1}, Case{-3, 0}, Case{-2.5, 0.5}, Case{7, 1}, Case{8, 0}}) {
    SSMLayout::PlaceItem(sys, item, c.offset);
    // Items stand 38 apart. With 2 rows shown above and 7 below, offsets -2 and 7 are still whole,
    // -3 and 8 are gone, and -2.5 is halfway.
    EXPECT_DOUBLE_EQ(item.state().y, c.offset * 38);
    EXPECT_DOUBLE_EQ(item.state().corner(scene::Corner::TopLeft).a, c.alpha) << c.offset;
  }
}

TEST_F(LayoutsTest, SongSelectionUprightWithoutTouchAndWithTwoPlayersAndPreviews) {
  Screen(640, kPhoneHeight);
  EXPECT_DOUBLE_EQ(SSMLayout::SearchHeight(sys), 30);
  // Taken with one player, so that the difference below is what the second one's pane adds: 64
  // column units times the zoom.
  const double end = SSMLayout::ColumnEnd(sys);
  TwoPlayers();
  Previews();
  EXPECT_TRUE(SSMLayout::PaneStacked(sys));
  EXPECT_NEAR(SSMLayout::ColumnEnd(sys) - end, 64 * SSMLayout::ColumnZoom(sys), 1e-9);
  EXPECT_DOUBLE_EQ(SSMLayout::WheelLeft(sys), 128);
  EXPECT_DOUBLE_EQ(SSMLayout::ItemWidth(sys), 640 - 128 - 128);
}

TEST_F(LayoutsTest, SongSelectionUnderAMoneyMatchStrip) {
  Screen(640, kPhoneHeight, "iOS");
  Match(true);
  EXPECT_EQ(SSMLayout::NumItems(sys), 2 * 6 + 3);  // settles the strip; a row fewer below
  EXPECT_TRUE(SSMLayout::StripOverWheel(sys));
  EXPECT_EQ(SSMLayout::RowsAbove(sys), 3);
  EXPECT_DOUBLE_EQ(SSMLayout::StripFade(sys, -3 * 38), 1);  // nothing covered yet
  // Three rows above the chosen one are now covered: row -3 vanishes, the chosen row at 0 stays
  // whole, and half a row above it the fade is 0.5.
  SSMLayout::Cover(sys, 3);
  EXPECT_DOUBLE_EQ(SSMLayout::StripFade(sys, -3 * 38), 0);
  EXPECT_DOUBLE_EQ(SSMLayout::StripFade(sys, -0.5 * 38), 0.5);
  EXPECT_DOUBLE_EQ(SSMLayout::StripFade(sys, 0), 1);
  SSMLayout::Cover(sys, std::nullopt);
  EXPECT_DOUBLE_EQ(SSMLayout::StripFade(sys, -3 * 38), 1);
  // Landscape never lies under the strip.
  Screen(854, 480);
  // The strip was settled for the upright screen, so it has to be settled again after the change
  // of shape. Below, -7 * 32 is the top row of the 15 shown.
  SSMLayout::SettleStrip(sys);
  SSMLayout::Cover(sys, 3);
  EXPECT_FALSE(SSMLayout::StripOverWheel(sys));
  EXPECT_DOUBLE_EQ(SSMLayout::StripFade(sys, -7 * 32), 1);
}

TEST_F(LayoutsTest, TheMenuButtonWhereTheMouseIsAFinger) {
  Screen(854, 480);
  host.touch.set_mouse_as_touch(true);
  auto button = SSMLayout::MenuButton(sys);
  ASSERT_TRUE(button.has_value());
  EXPECT_DOUBLE_EQ(button->x + button->w / 2, 854 - 70);
  EXPECT_DOUBLE_EQ(button->h, 26);
  host.touch.withdraw("MouseActsAsTouch");
  EXPECT_FALSE(SSMLayout::MenuButton(sys).has_value());
  Screen(854, 480, "iOS");
  button = SSMLayout::MenuButton(sys);
  ASSERT_TRUE(button.has_value());
  EXPECT_DOUBLE_EQ(button->x + button->w / 2, 854 - 150);
}

TEST_F(LayoutsTest, OptionListsInBothShapes) {
  struct Case {
    double w, h;
    const char* platform;
    double rows_top, player_top, spacing;
    int player_rows;
  };
  for (const Case& c :
       {Case{854, 480, "Linux", 60, 70, 31.2, 10}, Case{1040, 480, "iOS", 78.727, 80, 30, 10},
        Case{640, kPhoneHeight, "iOS", 142.364, 145.364, 38, 22},
        Case{640, kPhoneHeight, "Linux", 64, 124, 38, 22},
        Case{300, 400, "Linux", 64, 124, 38, 6}}) {
    Screen(c.w, c.h, c.platform);
    EXPECT_NEAR(OptionsLayout::RowsTop(sys), c.rows_top, 0.001) << c.w << " " << c.platform;
    EXPECT_NEAR(OptionsLayout::PlayerRowsTop(sys), c.player_top, 0.001) << c.w;
    EXPECT_DOUBLE_EQ(OptionsLayout::PlayerRowSpacing(sys), c.spacing) << c.w;
    EXPECT_EQ(OptionsLayout::PlayerRows(sys), c.player_rows) << c.w << "x" << c.h;
  }
  Screen(854, 480);
  EXPECT_DOUBLE_EQ(OptionsLayout::RowsBottom(sys), 364);
  const OptionsLayout::Place p = OptionsLayout::PlayerList(sys);
  EXPECT_DOUBLE_EQ(p.left, 28);
  EXPECT_DOUBLE_EQ(p.width, 720);
  EXPECT_DOUBLE_EQ(OptionsLayout::PlayerSpeedX(sys, false), 345);
  EXPECT_DOUBLE_EQ(OptionsLayout::PlayerSpeedX(sys, true), 581);
  Screen(640, 480);
  EXPECT_DOUBLE_EQ(OptionsLayout::PlayerList(sys).left, 12);
  EXPECT_DOUBLE_EQ(OptionsLayout::PlayerList(sys).width, 558);
  EXPECT_DOUBLE_EQ(OptionsLayout::PlayerSpeedX(sys, false), 345);
  EXPECT_DOUBLE_EQ(OptionsLayout::PlayerSpeedX(sys, true), 460);
}

TEST_F(LayoutsTest, AMoneyMatchsWordsInTheHeaderOrInABandUnderIt) {
  struct Case {
    double w;
    bool local, two;
    double band, line;
    int rows;
  };
  // With one player the words go into the header and cost a line of 3; with two they need a band
  // of 38.32, and one row is lost. Both pairs give the same numbers, although they differ in width
  // and in whether the match is local.
  for (const Case& c : {Case{640, true, false, 0, 3, 10}, Case{640, true, true, 38.32, 0, 9},
                        Case{854, false, false, 0, 3, 10}, Case{854, false, true, 38.32, 0, 9}}) {
    Screen(c.w, 480);
    Match(true, true, c.local);
    if (c.two)
      host.game.join_player(PlayerNumber::P2);
    else
      host.game.unjoin_player(PlayerNumber::P2);
    // This call comes first because it settles the band and the line that the checks below read.
    EXPECT_EQ(OptionsLayout::SettlePlayerRows(sys), c.rows) << c.w << " " << c.two;
    EXPECT_NEAR(OptionsLayout::MatchBand(sys), c.band, 1e-9) << c.w << " " << c.two;
    EXPECT_DOUBLE_EQ(OptionsLayout::MatchLine(sys), c.line);
    // Dividing by 1.1 turns screen units into the list's own, so a band of 38.32 moves the rows
    // down by about 34.84.
    EXPECT_NEAR(OptionsLayout::PlayerRowsTop(sys), 70 + (c.band + c.line) / 1.1, 1e-9);
  }
  // Without a live match there is neither.
  Match(false, false);
  OptionsLayout::SettlePlayerRows(sys);
  EXPECT_EQ(OptionsLayout::MatchBand(sys), 0);
  EXPECT_EQ(OptionsLayout::MatchLine(sys), 0);
}

TEST_F(LayoutsTest, ResultsStackedForOnePlayerUpright) {
  Screen(640, kPhoneHeight);
  EXPECT_TRUE(EvalLayout::Stacked(sys));
  EXPECT_NEAR(EvalLayout::Zoom(sys), 1.58, 0.001);
  EXPECT_NEAR(EvalLayout::ShiftY(sys), -458.38, 0.01);
  EXPECT_NEAR(*EvalLayout::GradeTop(sys), 181.36, 0.01);
  EXPECT_DOUBLE_EQ(EvalLayout::BelowPanes(sys), 190);
  scene::Frame side = scene::Frame::make();
  EvalLayout::Place(sys, side, 10);
  EXPECT_DOUBLE_EQ(side.state().x, 320);
  EXPECT_NEAR(side.state().y, EvalLayout::ShiftY(sys) + 10 * EvalLayout::Zoom(sys), 1e-9);
  TwoPlayers();
  EXPECT_FALSE(EvalLayout::Stacked(sys));
  EXPECT_EQ(EvalLayout::Zoom(sys), 1);
  EXPECT_EQ(EvalLayout::ShiftY(sys), 0);
  EXPECT_FALSE(EvalLayout::GradeTop(sys).has_value());
  EXPECT_TRUE(EvalLayout::MatchUnderBanner(sys));
  // The casual game mode never stacks; neither does landscape.
  host.game.unjoin_player(PlayerNumber::P2);
  // GameMode stays until it is set back, so without the return to ITG the landscape check below
  // would prove nothing about the screen's shape.
  sys.global().GameMode = "Casual";
  EXPECT_FALSE(EvalLayout::Stacked(sys));
  sys.global().GameMode = "ITG";
  Screen(854, 480);
  EXPECT_FALSE(EvalLayout::Stacked(sys));
  EXPECT_FALSE(EvalLayout::MatchUnderBanner(sys));
}

TEST_F(LayoutsTest, TheStackedSideMovesUnderTheMatchBox) {
  tests::MessageSpy heard(host.messages);
  Match(true);
  struct Case {
    double h, lines, start;
    int moves;
  };
  for (const Case& c : {Case{1386.67, 0, 318, 0}, Case{1386.67, 3, 338, 1}, Case{940, 3, 318, 0},
                        Case{920, 3, 194, 0}}) {
    Screen(640, c.h);
    // Going back to 0 lines may itself announce a move left over from the row before, so the spy
    // is emptied afterwards and counts the second call alone.
    EvalLayout::MatchLines(sys, 0);
    heard.clear();
    EvalLayout::MatchLines(sys, c.lines);
    // The start lies 8 zoomed units below the grade's top. At a height of 1386.67 three lines push
    // it from 318 to 338 and send one message; at 940 it stays at 318, and at 920 it is 194, both
    // without a message.
    const double start = *EvalLayout::GradeTop(sys) + 8 * EvalLayout::Zoom(sys);
    EXPECT_NEAR(start, c.start, 1e-9) << c.h << " " << c.lines;
    EXPECT_EQ(heard.count("QLVStackedSideMoved"), c.moves) << c.h << " " << c.lines;
  }
}

TEST_F(LayoutsTest, PlacingAgainGlidesAPlacedFrameOnly) {
  Screen(640, 1386.67);
  Match(true);
  scene::Frame placed = scene::Frame::make(), fresh = scene::Frame::make();
  EvalLayout::Place(sys, placed);
  const double before = placed.state().y;
  // At this height three lines move the side, so the placed frame has somewhere to glide to.
  EvalLayout::MatchLines(sys, 3);
  EvalLayout::PlaceAgain(sys, placed);
  EvalLayout::PlaceAgain(sys, fresh);
  EXPECT_DOUBLE_EQ(placed.state().y, before);  // on its way
  EXPECT_NEAR(placed.tween_time_left(), 0.2, 1e-9);
  // state tells where the frame is now and final_state where the tween will end; the clock has not
  // run, so placed still shows its old y.
  EXPECT_DOUBLE_EQ(placed.final_state().y, EvalLayout::ShiftY(sys));
  EXPECT_DOUBLE_EQ(fresh.state().y, EvalLayout::ShiftY(sys));  // straight there
}

}  // namespace
}  // namespace qlv
