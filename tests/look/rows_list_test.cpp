/*
 * Puts a rows list on a screen's overlay and drives it with buttons, taps, drags, commands and
 * running frames. The fixture's callbacks supply the rows from TestScreen and record what the list
 * does with them, so a test changes the rows there and then looks at the list, its slots and the
 * record. Changed rows reach the list when it builds again: on a refresh, on a tick or on a
 * message. The first tests check the measures alone, without a screen.
 */
#include "look/rows_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/look.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Look {
namespace {

// A stand-in screen without an automatic advance, which the tests give a list.
constexpr const char* kScreen = "ScreenOptionsService";

// A small screen of its own state: the rows it describes, what its callbacks heard.
struct TestScreen {
  // Read afresh by the rows callback, so a change made here shows after the list's next build.
  std::vector<ListRow> rows;
  std::vector<std::string> heard;
  std::vector<std::string> focused;
  // Counts the calls of the rows callback, which tells a build apart from a redraw.
  int builds = 0;
  std::uint64_t changes = 7;  // what the rows depend on, as a count
};

// The core's own load steps only: the list on a screen of the test's own.
struct RowsListTest : tests::ScreenTest {
  RowsListTest() : ScreenTest({.load_steps = [](System&) {}}) {}
  TestScreen screen;
  // Keeps the overlay layers registered. Tests that show several lists in a loop clear it after
  // each case, so that an old layer does not put up its list again.
  std::vector<Subscription> layers;

  // Puts a list on the test screen's overlay; `change` adjusts its arguments.
  RowsList& Show(std::function<void(RowsArgs&)> change = {}, bool second_hidden = false) {
    // The layer is registered before the screen is set, because the function given here runs when
    // the screen is made. It runs after the caller's arguments may be gone, so change is captured
    // by copy.
    layers.push_back(
        host.screens.add_layer(kScreen, ScreenLayer::Overlay, [this, change, second_hidden] {
          auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Overlay"));
          root->add(MakeRowsList(sys, Args(change)));
          if (second_hidden) {
            auto hidden = MakeRowsList(sys, Args(change));
            hidden->visible(false);
            root->add(std::move(hidden));
          }
          return root;
        }));
    host.screens.set_new_screen(kScreen);
    run_frames(40);  // the rows have come in
    // The newest list. With second_hidden that is the hidden one, so a test that wants both asks
    // LiveRowsLists itself.
    return *LiveRowsLists(sys).back();
  }
  RowsArgs Args(const std::function<void(RowsArgs&)>& change) {
    RowsArgs args;
    args.rows = [this] {
      ++screen.builds;
      return screen.rows;
    };
    args.back = [this](std::optional<PlayerNumber> pn) {
      screen.heard.push_back(std::string("back ") + (pn == P2 ? "P2" : "P1"));
    };
    args.on_focus = [this](const ListRow& row) { screen.focused.push_back(row.text); };
    // Runs last, so a test can replace the callbacks set above as well as add to them.
    if (change) change(args);
    return args;
  }
  ListRow Choice(const std::string& text) {
    ListRow row;
    row.text = text;
    row.action = [this, text](std::optional<PlayerNumber> pn) {
      // A tap comes without a player and is recorded as "tap"; a button carries the player who
      // pressed it.
      screen.heard.push_back(text + (pn ? (*pn == P1 ? " P1" : " P2") : " tap"));
    };
    return row;
  }
  ListRow Adjustable(const std::string& text, bool with_action) {
    // Without an action the row starts blank and can be adjusted but not chosen, which is why its
    // text is set again below.
    ListRow row = with_action ? Choice(text) : ListRow{};
    row.text = text;
    row.value = "5";
    row.adjust = [this, text](int d) { screen.heard.push_back(text + " " + std::to_string(d)); };
    return row;
  }
  void Rows(int n) {
    screen.rows.clear();
    for (int i = 1; i <= n; ++i) screen.rows.push_back(Choice("Row " + std::to_string(i)));
  }
  void Press(const char* button, PlayerNumber pn = P1) {
    host.input.press(pn, button);
    host.frame();
  }
  std::size_t Sounds() const { return host.sounds.played().size(); }
  std::string LastSound() const {
    return host.sounds.played().empty() ? "" : host.sounds.played_names().back();
  }
  // Where row slot i's middle is on screen.
  double SlotY(const RowsList& list, int i) const {
    // Slots count from 1, and top is the middle of the first one, not its upper edge.
    return list.measures().top + (i - 1) * list.measures().row_height;
  }
};

TEST(RowsMeasure, SlotsAreCappedToWhatFitsAboveTheFooter) {
  struct Case {
    double screen_h, top, row_h;
    // Ten rows of 30 starting at middle 128 end at 128 - 15 + 300 = 413 and fit; an eleventh would
    // end at 443 and does not. Where little room is left, as with top 400, four slots still
    // remain. A count of 0 gives as many as a count of 11 does here, and on the tall screen the
    // count itself is the limit.
    int count, want;
  };
  for (const Case& c :
       {Case{480, 128, 30, 11, 10}, Case{480, 128, 48, 11, 6}, Case{480, 128, 30, 5, 5},
        Case{480, 400, 30, 11, 4}, Case{480, 128, 30, 0, 10}, Case{1137.78, 128, 48, 11, 11}})
    EXPECT_EQ(RowSlots(c.screen_h, c.top, c.row_h, c.count), c.want)
        << c.screen_h << " " << c.top << " " << c.row_h;
}

TEST_F(RowsListTest, MeasuresFromTheFingertip) {
  struct Case {
    double w, h;
    const char* platform;
    double row_h;
  };
  for (const Case& c :
       {Case{854, 480, "Linux", 30}, Case{854, 480, "iOS", 43}, Case{640, 1137.78, "iOS", 48}}) {
    host.display.set_size(c.w, c.h);
    host.display.set_platform(c.platform);
    const RowsMeasures m = MeasureRows(sys, RowsArgs{});
    EXPECT_EQ(m.row_height, c.row_h) << c.platform << " " << c.w;
    EXPECT_DOUBLE_EQ(m.text_zoom, c.row_h / 30);
    // 854 gives 806 and 640 gives 592, so neither reaches the limit of 820.
    EXPECT_DOUBLE_EQ(m.width, std::min(c.w - 48, 820.0));
    EXPECT_DOUBLE_EQ(m.x, c.w / 2);
    // Measured from the row's middle, hence the negative half width: -403 + 16 = -387 on the 854
    // screen.
    EXPECT_DOUBLE_EQ(m.label_left, -m.width / 2 + 16);
    EXPECT_DOUBLE_EQ(m.room(false), m.width - 48);
    // The part taken off grows with the text and is rounded down: at row height 43 the zoom is 43
    // / 30, 74 becomes 106, and 806 - 48 - 106 - 10 = 642 is left.
    EXPECT_DOUBLE_EQ(m.room(true), m.width - 48 - std::floor(74 * m.text_zoom) - 10);
  }
}

TEST_F(RowsListTest, ABannerColumnMovesTheLabelsAlong) {
  const RowsMeasures plain = MeasureRows(sys, RowsArgs{});
  RowsArgs with;
  with.banners = true;
  const RowsMeasures m = MeasureRows(sys, with);
  EXPECT_DOUBLE_EQ(m.banner_h, 22);
  EXPECT_DOUBLE_EQ(m.banner_w, 70);  // floor(22 x 256 / 80)
  // The label moves from 16 to 90 inside the left edge: 12, the banner's 70, then 8.
  EXPECT_DOUBLE_EQ(m.label_left, -m.width / 2 + 12 + 70 + 8);
  EXPECT_DOUBLE_EQ(plain.banner_w, 0);
}

TEST_F(RowsListTest, EachSlotShowsItsRowsBannerOrStaysBlank) {
  const std::string picture = Art(sys, "modes/account.png");
  // Makes sure the picture can be used at all; otherwise the one case that expects a banner would
  // fail for a reason outside the list.
  ASSERT_TRUE(BannerPicture(sys, picture));
  struct Case {
    std::string banner;
    bool shows;
  };
  const Case cases[] = {{picture, true},
                        {"/Songs/Nowhere/banner.png", false},
                        {"https://example.invalid/pack.png", false},
                        {"", false},
                        {"modes/account.png", false}};
  screen.rows.clear();
  for (const Case& c : cases) {
    screen.rows.push_back(Choice("Pack"));
    screen.rows.back().banner = c.banner;
  }
  // Makes 17 rows, more than there are slots, so the list can scroll further down.
  for (int i = 0; i < 12; ++i) screen.rows.push_back(Choice("Filler"));
  RowsList& list = Show([](RowsArgs& a) { a.banners = true; });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].banner);
    // Slots count from 1 while the cases count from 0.
    scene::Frame& slot = *list.slot(static_cast<int>(i) + 1);
    const auto* banner = slot.child_as<scene::Sprite>("Banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->state().visible, cases[i].shows);
    if (cases[i].shows) {
      EXPECT_EQ(banner->texture_path(), picture);
      EXPECT_DOUBLE_EQ(banner->state().width, list.measures().banner_w);
      EXPECT_DOUBLE_EQ(banner->state().height, list.measures().banner_h);
    }
    // The column keeps its space, banner or not.
    EXPECT_DOUBLE_EQ(slot.child("Label")->state().x, list.measures().label_left);
  }
  // Scrolled on, slot 1 shows another row's banner: none.
  for (int i = 0; i < 14; ++i) Press("MenuDown");
  ASSERT_GT(list.first_shown(), 1);
  EXPECT_FALSE(list.slot(1)->child("Banner")->state().visible);
}

TEST_F(RowsListTest, AShortListOnALongStrip) {
  Rows(3);
  RowsList& list = Show();
  ASSERT_EQ(list.measures().slots, 10);  // 11 asked, 10 fit a 480-high screen
  const auto* panel = list.frame()->child_as<scene::Quad>("Panel");
  ASSERT_NE(panel, nullptr);
  // Three rows of 30 plus 8 above and 8 below. The final state is read because the panel may still
  // be on its way there. Its top lies half a row and those 8 above the first row's middle: 105.
  EXPECT_DOUBLE_EQ(panel->final_state().height, 3 * 30 + 16);
  EXPECT_DOUBLE_EQ(panel->final_state().y, 128 - 15 - 8);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(list.slot(i)->state().visible, i <= 3) << i;
  // The first row is reported once, though 40 frames have run since.
  EXPECT_EQ(screen.focused, std::vector<std::string>{"Row 1"});
}

TEST_F(RowsListTest, TheWindowFollowsTheCursor) {
  Rows(20);
  RowsList& list = Show([](RowsArgs& a) { a.top = 60; });
  ASSERT_EQ(list.measures().slots, 11);
  // Fourteen presses from row 1 lead to row 15.
  for (int i = 1; i < 15; ++i) Press("Down");
  EXPECT_EQ(list.cursor(), 15);
  // The cursor is held in the sixth of the 11 slots, so the window starts at 15 - 5 = 10. Near the
  // top this would fall below 1, and for row 3 it stops at 1.
  EXPECT_EQ(list.first_shown(), 10);
  EXPECT_EQ(list.slot(6)->child_as<scene::Text>("Label")->text(), "Row 15");
  EXPECT_TRUE(list.slot(6)->child_as<scene::Quad>("Bar")->state().visible);
  EXPECT_FALSE(list.slot(5)->child_as<scene::Quad>("Bar")->state().visible);
  for (int i = 0; i < 12; ++i) Press("MenuUp");
  EXPECT_EQ(list.cursor(), 3);
  EXPECT_EQ(list.first_shown(), 1);
}

TEST_F(RowsListTest, ButtonsMoveChooseAdjustAndGoBack) {
  screen.rows = {Choice("Play"), Adjustable("Volume", false), ListRow{}};
  screen.rows[2].text = "Browse";
  screen.rows[2].browse = true;
  RowsList& list = Show();
  const std::size_t at_start = Sounds();
  Press("Up");  // at the top: nothing, no sound
  // Compared with the count at the start, since showing the screen may have played sounds already.
  EXPECT_EQ(Sounds(), at_start);
  Press("Start", P2);
  EXPECT_EQ(screen.heard.back(), "Play P2");
  EXPECT_EQ(LastSound(), "Common/start");
  Press("Down");
  EXPECT_EQ(LastSound(), "Common/value");
  EXPECT_EQ(list.cursor(), 2);
  Press("Right");
  EXPECT_EQ(screen.heard.back(), "Volume 1");
  Press("MenuLeft");
  EXPECT_EQ(screen.heard.back(), "Volume -1");
  // An adjust-only row and a browse row: Start does nothing and plays nothing.
  const std::size_t heard = screen.heard.size(), sounds = Sounds();
  Press("Start");
  Press("Down");
  EXPECT_EQ(list.cursor(), 3);
  Press("Start");
  Press("Left");
  EXPECT_EQ(screen.heard.size(), heard);
  EXPECT_EQ(Sounds(), sounds + 1);  // the move's
  Press("Down");                    // the last row: nothing
  EXPECT_EQ(Sounds(), sounds + 1);
  Press("Select", P2);
  EXPECT_EQ(screen.heard.back(), "back P2");
  EXPECT_EQ(LastSound(), "Common/cancel");
  // The screen's own handling of Start was off: it is still up.
  EXPECT_EQ(top_screen(), kScreen);
}

TEST_F(RowsListTest, AdjustableRowsShowTheirMarks) {
  screen.rows = {Adjustable("Volume", false)};
  RowsList& list = Show();
  // The value "5" is drawn between single angle marks, two spaces from each.
  EXPECT_EQ(list.slot(1)->child_as<scene::Text>("Value")->text(), "\u2039  5  \u203a");
}

TEST_F(RowsListTest, OnlyTheListsPlayersButtonsMoveIt) {
  Rows(4);
  RowsList& list = Show([](RowsArgs& a) { a.player = [] { return std::optional(P2); }; });
  Press("Down", P1);
  EXPECT_EQ(list.cursor(), 1);
  Press("Down", P2);
  EXPECT_EQ(list.cursor(), 2);
  // A button no player owns moves nothing.
  ButtonEvent unowned;
  // Only the button's name is filled in, so the event carries no player for the list to match with
  // P2.
  unowned.GameButton = "Down";
  host.input.queue(unowned);
  host.frame();
  EXPECT_EQ(list.cursor(), 2);
}

TEST_F(RowsListTest, Taps) {
  screen.rows = {Choice("Play"), Adjustable("Volume", true), ListRow{}};
  screen.rows[2].text = "Note";
  screen.rows[2].info = true;
  RowsList& list = Show();
  // x is the middle of the list, so x - w / 3 and x + w / 3 fall in the middle of the outer
  // thirds. Only an adjustable row splits its width this way: the last case taps the left third of
  // a plain row and chooses it.
  const double x = list.measures().x, w = list.measures().width;
  struct Case {
    const char* what;
    double x;
    int row;
    const char* heard;
    int cursor;
  };
  for (const Case& c : {Case{"left third adjusts down", x - w / 3, 2, "Volume -1", 2},
                        Case{"right third adjusts up", x + w / 3, 2, "Volume 1", 2},
                        Case{"middle third chooses", x, 2, "Volume tap", 2},
                        Case{"a plain row chooses", x - w / 3, 1, "Play tap", 1}}) {
    host.input.tap(c.x, SlotY(list, c.row));
    host.frame();
    EXPECT_EQ(screen.heard.back(), c.heard) << c.what;
    EXPECT_EQ(list.cursor(), c.cursor) << c.what;
    EXPECT_TRUE(list.moved());
    EXPECT_TRUE(host.touch.gesture_handled()) << c.what;
  }
  // An information row takes the tap on the glass and does nothing else.
  const std::size_t heard = screen.heard.size();
  host.input.tap(x, SlotY(list, 3));
  host.frame();
  EXPECT_EQ(screen.heard.size(), heard);
  EXPECT_EQ(list.cursor(), 1);
  EXPECT_TRUE(host.touch.gesture_handled());
  // Outside the glass the tap is left alone.
  host.input.tap(x, 470);
  host.frame();
  EXPECT_FALSE(host.touch.gesture_handled());
}

TEST_F(RowsListTest, TappingARowWithNothingToChooseMovesTheCursorThere) {
  screen.rows = {Choice("Play"), ListRow{}};
  screen.rows[1].text = "Browse";
  screen.rows[1].browse = true;
  RowsList& list = Show();
  const int redraws = list.redraws();
  host.input.tap(list.measures().x, SlotY(list, 2));
  host.frame();
  EXPECT_EQ(list.cursor(), 2);
  // Moving the cursor needs one redraw, and the bar is on the new row straight after it.
  EXPECT_EQ(list.redraws(), redraws + 1);
  EXPECT_TRUE(list.slot(2)->child_as<scene::Quad>("Bar")->state().visible);
}

TEST_F(RowsListTest, DragsScrollARowForEveryRowHeight) {
  struct Case {
    bool reverse;
    double from, to;
    // One row for each full 30 of movement: 70 upwards is two rows, from 1 to 3. Dragging 60 down
    // would go two rows back but stops at row 1. With reversed scrolling 65 down goes forward two
    // rows instead.
    int cursor;
  };
  for (const Case& c :
       {Case{false, 300, 230, 3}, Case{false, 200, 260, 1}, Case{true, 200, 265, 3}}) {
    host.prefs.set("TouchReverseScroll", c.reverse);
    Rows(12);
    RowsList& list = Show();
    const double x = list.measures().x;
    host.input.drag(x, c.from, x, c.to, 0.5);
    run_frames(40);
    EXPECT_EQ(list.cursor(), c.cursor) << c.from << " -> " << c.to;
    EXPECT_TRUE(host.touch.gesture_handled());
    // Takes this case's layer away before the next one shows its own list.
    layers.clear();
  }
}

TEST_F(RowsListTest, ADragBegunOutsideTheGlassIsNotTheLists) {
  Rows(12);
  RowsList& list = Show();
  // On the 854 wide screen the list's left edge is at 427 - 403 = 24, so x = 5 misses it. Begun
  // inside, a drag of 100 would have scrolled three rows.
  host.input.drag(5, 300, 5, 200, 0.2);
  run_frames(20);
  EXPECT_EQ(list.cursor(), 1);
  EXPECT_FALSE(host.touch.gesture_handled());
}

TEST_F(RowsListTest, TicksRedrawOnlyWhatChanged) {
  Rows(3);
  RowsList& list = Show([](RowsArgs& a) { a.tick = 0.5; });
  host.frame();  // the first tick, on the frame after the first refresh
  const int builds = screen.builds, redraws = list.redraws();
  const std::size_t focused = screen.focused.size();
  run_frames(60);
  // 60 frames make one second, which is two ticks of 0.5 s. Each builds the rows, finds them
  // unchanged, and neither draws nor reports the focus again.
  EXPECT_EQ(screen.builds, builds + 2);
  EXPECT_EQ(list.redraws(), redraws);
  EXPECT_EQ(screen.focused.size(), focused);
  // A change the signature leaves out does not draw either; a new value does.
  screen.rows[1].bright = true;
  run_frames(30);
  EXPECT_EQ(list.redraws(), redraws);
  screen.rows[1].value = "new";
  run_frames(30);
  EXPECT_EQ(list.redraws(), redraws + 1);
  EXPECT_EQ(list.slot(2)->child_as<scene::Text>("Value")->text(), "new");
}

// Given a change count, a tick builds nothing while it stands; once it moves, the next tick
// builds and draws what changed. A refresh builds whatever the count.
TEST_F(RowsListTest, TicksBuildNothingWhileTheChangeCountStands) {
  Rows(3);
  RowsList& list = Show([this](RowsArgs& a) {
    a.tick = 0.5;
    a.changes = [this] { return std::optional<std::uint64_t>(screen.changes); };
  });
  host.frame();
  const int builds = screen.builds, redraws = list.redraws();
  // The rows differ now but the count does not, so three ticks go by without noticing.
  screen.rows[1].value = "unseen";
  run_frames(90);
  EXPECT_EQ(screen.builds, builds);
  EXPECT_EQ(list.redraws(), redraws);
  ++screen.changes;
  run_frames(30);
  EXPECT_EQ(screen.builds, builds + 1);
  EXPECT_EQ(list.redraws(), redraws + 1);
  EXPECT_EQ(list.slot(2)->child_as<scene::Text>("Value")->text(), "unseen");
  list.frame()->playcommand("Refresh");
  // The count has not moved since the last build; the command builds all the same.
  EXPECT_EQ(screen.builds, builds + 2);
}

TEST_F(RowsListTest, CommandsAndMessagesRefresh) {
  Rows(3);
  RowsList& list = Show();
  screen.rows.push_back(Choice("Row 4"));
  screen.rows[3].key = "four";
  list.frame()->playcommand("Refresh");
  EXPECT_EQ(list.rows().size(), 4u);
  Value focus = Value::table(true);
  // The row is named by its key, not by its place in the list.
  focus.as_table().set("key", "four");
  const int builds = screen.builds;
  list.frame()->playcommand("Focus", focus);
  // This one command asks for the rows twice.
  EXPECT_EQ(screen.builds, builds + 2);
  EXPECT_EQ(list.cursor(), 4);
  screen.rows.push_back(Choice("Row 5"));
  host.messages.broadcast("QuorlavineChanged");
  EXPECT_EQ(list.rows().size(), 5u);
}

TEST_F(RowsListTest, AHiddenListIgnoresWhatAVisibleOneTakes) {
  Rows(4);
  Show({}, true);
  const std::vector<std::shared_ptr<RowsList>> lists = LiveRowsLists(sys);
  // The visible list was added first and is lists[0]. Both have the same place and measures, so
  // the buttons and the tap below would suit either of them.
  ASSERT_EQ(lists.size(), 2u);
  Press("Down");
  EXPECT_EQ(lists[0]->cursor(), 2);
  EXPECT_EQ(lists[1]->cursor(), 1);
  host.input.tap(lists[0]->measures().x, SlotY(*lists[0], 3));
  host.frame();
  EXPECT_EQ(lists[0]->cursor(), 3);
  EXPECT_EQ(lists[1]->cursor(), 1);
}

TEST_F(RowsListTest, GroupsShortenTogetherAndClocksNeverFlipTheForm) {
  const std::string wide(60, 'W');
  screen.rows = {Choice("Open"), Choice("Open too"), Choice("Other")};
  // All three start in one group; the third is moved to another one further down to show that it
  // is left alone.
  for (ListRow& row : screen.rows) row.group = "open";
  screen.rows[0].value = wide + " 1:59";
  screen.rows[0].short_value = "1:59";
  screen.rows[1].value = "short";
  screen.rows[1].short_value = "s";
  screen.rows[2].group = "else";
  screen.rows[2].value = "kept";
  screen.rows[2].short_value = "k";
  RowsList& list = Show();
  auto value = [&list](int i) { return list.slot(i)->child_as<scene::Text>("Value")->text(); };
  EXPECT_EQ(value(1), "1:59");
  // "short" would fit by itself, but the first row's value does not, and rows of one group take
  // their short form together.
  EXPECT_EQ(value(2), "s");
  EXPECT_EQ(value(3), "kept");
  // The built rows keep their own values.
  EXPECT_EQ(list.rows()[1].value, "short");
  // A value that only just fits with its digits as they are, but not as zeros, is short
  // either way: measured with every digit a "0".
  screen.rows[0].value = "1:11";
  list.frame()->playcommand("Refresh");
  // short_value is still "1:59", so this text shows the full form is back once the long value has
  // gone.
  EXPECT_EQ(value(1), "1:11");
}

TEST_F(RowsListTest, LongSentencesUnfoldIntoRows) {
  ListRow told;
  told.info = true;
  const std::string one(90, 'a'), two(90, 'b');
  told.text = one + " " + two;
  told.pieces = {one, two};
  screen.rows = {told, Choice("Play")};
  RowsList& list = Show();
  // The told row becomes one row per piece, and Play follows as the third.
  ASSERT_EQ(list.rows().size(), 3u);
  EXPECT_EQ(list.rows()[0].text, one);
  EXPECT_EQ(list.rows()[1].text, two);
  // The pieces are information rows and cannot hold the cursor, which starts on the first row that
  // can.
  EXPECT_EQ(list.cursor(), 3);
}

TEST_F(RowsListTest, LeavingStopsInputAndSlidesTheRowsOut) {
  Rows(3);
  RowsList& list = Show();
  host.screens.go_back();
  EXPECT_TRUE(list.leaving());
  // The end of the movement is read without running frames: 20 to the left and fully transparent.
  const double x = list.slot(1)->final_state().x;
  EXPECT_DOUBLE_EQ(x, list.measures().x - 20);
  EXPECT_DOUBLE_EQ(list.slot(1)->final_state().corner(scene::Corner::TopLeft).a, 0);
}

TEST_F(RowsListTest, RowsSlideOutTowardsWhereTheScreenGoes) {
  // PrevScreen decides which way is back: leaving for that screen slides the rows left, and
  // leaving for another slides them right.
  host.theme.set_metric(kScreen, "PrevScreen", Value("ScreenTitleMenu"));
  struct Case {
    const char* next;
    double dx;
  };
  for (const Case& c : {Case{"ScreenTitleMenu", -20}, Case{"ScreenSelectMusic", 20}}) {
    Rows(3);
    RowsList& list = Show();
    host.screens.go_to(c.next);
    ASSERT_TRUE(list.leaving()) << c.next;
    EXPECT_DOUBLE_EQ(list.slot(1)->final_state().x, list.measures().x + c.dx) << c.next;
    layers.clear();
  }
}

TEST_F(RowsListTest, TheDumpTellsRowsWindowAndCursor) {
  Rows(3);
  screen.rows[1].info = true;
  Show();
  Press("Down");
  const Value dump = RowsDump(sys);
  const Value lists = dump.get("lists");
  ASSERT_TRUE(lists.is_table());
  ASSERT_EQ(lists.as_table().array.size(), 1u);
  const Value& list = lists.as_table().array[0];
  // One press goes from row 1 to row 3, because row 2 is information and is stepped over. Cursor
  // and first count from 1, while the arrays below count from 0.
  EXPECT_EQ(list.get("cursor"), Value(3));
  EXPECT_EQ(list.get("first"), Value(1));
  EXPECT_EQ(list.get("shown"), Value(3));
  EXPECT_EQ(list.get("rows").as_table().array[1].get("selectable"), Value(false));
  EXPECT_EQ(list.get("rows").as_table().array[2].get("text"), Value("Row 3"));
}

}  // namespace
}  // namespace qlv::Look
