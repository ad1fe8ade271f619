// The money match's lines on the player options against the running local service: why the
// options are gone, who picked the song, and the time left to get ready, the screen's own timer
// hidden and set to it; in both shapes of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "host/clock.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/screens/options_lines.hpp"
#include "platform/theme.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/moneymatch/fixture.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

TEST(OptionsLinesLayout, EachShapesPlaces) {
  struct Case {
    bool portrait;
    double band, air, back_bottom;
    double options_y, two_room, two_size, options_size, band_out;
  };
  const Case cases[] = {
      // Landscape with room in the header: the line under it, 3 units of air.
      {false, 0, 3, 50, 44.5, 170, 0.6, 0.72, 0},
      // Landscape with a band under the header.
      {false, 34, 0, 50, 43, 170, 0.6, 0.72, 34},
      // Upright: under the speeds, never a band; the lines' room what the title leaves.
      {true, 34, 3, 60, 84, 640 - 10 - 54 - 252, 0.75, 0.9, 0},
      {true, 0, 0, 100, 106, 640 - 10 - 54 - 252, 0.75, 0.9, 0},
  };
  for (const Case& c : cases) {
    const moneymatch::OptionsLinesLayout l = moneymatch::LayOutOptionsLines(
        c.portrait ? 640 : 854, c.portrait, c.band, c.air, c.back_bottom);
    SCOPED_TRACE(c.portrait ? "upright" : "landscape");
    EXPECT_EQ(l.options_y, c.options_y);
    EXPECT_EQ(l.two_room, c.two_room);
    EXPECT_EQ(l.two_size, c.two_size);
    EXPECT_EQ(l.options_size, c.options_size);
    EXPECT_EQ(l.band, c.band_out);
    EXPECT_EQ(l.lines_end, (c.portrait ? 640 : 854) - 64);
  }
  // One line at the landscape size with 3 of air: 20 high; two upright lines at 0.9.
  EXPECT_EQ(moneymatch::OptionsStripHeight(1, 0.72, 3), 20);
  EXPECT_DOUBLE_EQ(moneymatch::OptionsStripHeight(2, 0.9, 0), 2 * 17 * 1.25);
}

TEST(OptionsLinesCountdown, TheSecondsTheirColourAndTheTimer) {
  struct Count {
    std::optional<double> left;
    int seconds;
    bool pink;
  };
  const Count counts[] = {{std::nullopt, 0, true}, {-3, 0, true},    {0.2, 1, true}, {5, 5, true},
                          {5.01, 6, false},        {89.5, 90, false}};
  for (const Count& c : counts) {
    const moneymatch::ReadyCount r = moneymatch::ReadyCountOf(c.left);
    EXPECT_EQ(r.seconds, c.seconds);
    EXPECT_EQ(r.color, c.pink ? Look::Colors.Pink : Look::Colors.Cyan);
  }
  struct Timer {
    double timer, ready, set;
  };
  // The timer keeps fewer seconds of its own; an over or empty ready time gives 1 s.
  const Timer timers[] = {{30, 60, 30}, {90, 60, 60}, {0, 60, 60}, {30, 0.2, 1}, {0, -5, 1}};
  for (const Timer& t : timers) EXPECT_EQ(moneymatch::TimerSecondsFor(t.timer, t.ready), t.set);
}

struct OptionsMatch : tests::MoneyMatchTest {
  explicit OptionsMatch(tests::ScreenShape shape = tests::kLandscape) : MoneyMatchTest(shape) {}
  std::string id;
  void SetUp() override {
    MoneyMatchTest::SetUp();
    id = local_match_on_demo_chart();
    ASSERT_FALSE(HasFailure());
    moneymatch::Picked(cx());
    // The pages' timers are the screen configuration's own.
    host.prefs.set("MenuTimer", true);
    open("ScreenPlayerOptions");
  }
  void open(const std::string& page) {
    host.screens.set_new_screen(page);
    ASSERT_TRUE(pump([&] { return lines() != nullptr && top_screen() == page; }));
    run_frames(3);
  }
  std::shared_ptr<moneymatch::OptionsLines> lines() {
    return cx().part<moneymatch::OptionsLinesSlot>().lines.lock();
  }
  std::string word(const char* key) { return sys.svc.theme.get_string("QLVMoneyMatch", key); }
};

TEST_F(OptionsMatch, SideBySideTheLinesTheCountdownAndTheTimerSetToTheReadyTime) {
  const moneymatch::OptionsLines::Shown& shown = lines()->shown();
  EXPECT_FALSE(shown.band);
  EXPECT_EQ(shown.options, word("OptionsRanked"));
  EXPECT_EQ(shown.options_y, 44.5);
  EXPECT_EQ(shown.strip_h, 20);
  const moneymatch::PlayerHere* picker =
      moneymatch::OnSide(cx(), moneymatch::LiveOf(cx()).picked->side);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(shown.picker, FormatPrintf(word("OptionsLocal"),
                                       {Value(picker->name()),
                                        Value(sys.svc.selection.current_song()->title.str())}));
  EXPECT_EQ(shown.start, word("OptionsLocalStartBeside"));
  EXPECT_GT(shown.two_room, 0);
  EXPECT_LE(shown.two_room, 170);
  // The screen's 120 s are more than the ready time: the timer counts the ready time, hidden.
  const std::optional<double> ready = moneymatch::ReadyLeft(cx());
  ASSERT_TRUE(ready);
  EXPECT_TRUE(host.menu_timer.hidden());
  EXPECT_NEAR(host.menu_timer.seconds_left(), *ready, 0.2);
  EXPECT_EQ(shown.count, std::to_string(moneymatch::ReadyCountOf(ready).seconds));
  EXPECT_EQ(shown.count_color, Look::Colors.Cyan);
}

TEST_F(OptionsMatch, EveryPageCountsTheReadyTimeInTheHeadersCorner) {
  for (const char* page : {"ScreenPlayerOptions2", "ScreenPlayerOptions3", "ScreenPlayerOptions"}) {
    open(page);
    SCOPED_TRACE(page);
    ASSERT_TRUE(host.menu_timer.active());
    const std::optional<double> ready = moneymatch::ReadyLeft(cx());
    ASSERT_TRUE(ready);
    EXPECT_NEAR(host.menu_timer.seconds_left(), *ready, 0.2);
    EXPECT_TRUE(host.menu_timer.hidden());
    EXPECT_EQ(lines()->shown().count, std::to_string(moneymatch::ReadyCountOf(ready).seconds));
    const auto* box = find_or_null<scene::Quad>("MoneyMatch/CountBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->state().visible);
  }
  // The page goes on when the ready time runs out, as its timer always makes it go on.
  const double left = *moneymatch::ReadyLeft(cx()) + 1;
  host.clock.tick(static_cast<std::int64_t>(left * host::TickClock::kTicksPerSecond));
  run_frames(3);
  EXPECT_TRUE(host.screens.is_leaving() || top_screen() != "ScreenPlayerOptions");
}

// Outside a match the pages keep the options' own length (the theme preference, 90 s).
struct OptionsTimer : tests::MoneyMatchTest {};

TEST_F(OptionsTimer, ThePagesRunTheOptionsOwnLength) {
  host.prefs.set("MenuTimer", true);
  join_on_demo_chart({PlayerNumber::P1});
  for (const char* page : {"ScreenPlayerOptions", "ScreenPlayerOptions2", "ScreenPlayerOptions3"}) {
    host.screens.set_new_screen(page);
    ASSERT_TRUE(pump([&] { return top_screen() == page; }));
    run_frames(2);
    EXPECT_TRUE(host.menu_timer.active()) << page;
    EXPECT_NEAR(host.menu_timer.seconds_left(), 90, 1) << page;
  }
}

struct UprightOptionsMatch : OptionsMatch {
  UprightOptionsMatch() : OptionsMatch(tests::kPortrait) {}
};

TEST_F(UprightOptionsMatch, TheOptionsLineIsLargerUnderTheSpeedsAndTheStartLineLong) {
  const moneymatch::OptionsLines::Shown& shown = lines()->shown();
  EXPECT_FALSE(shown.band);
  // Its first line's middle under the speeds, a second line hanging down into the room the
  // rows leave it.
  const double first = std::max(84.0, Look::BackButtonBottom(sys) + 6);
  const int lines =
      1 + static_cast<int>(std::count(shown.options.begin(), shown.options.end(), '\n'));
  EXPECT_EQ(lines, 2) << shown.options;
  EXPECT_DOUBLE_EQ(shown.options_y, first + (lines - 1) * 17 * (0.9 / 0.72) / 2);
  const auto& speed = find<scene::Text>("P1SpeedModHelper");
  EXPECT_GE(shown.options_y - shown.strip_h / 2, speed.state().y + speed.zoomed_height() / 2 + 6);
  EXPECT_GT(OptionsLayout::MatchRoom(sys), 0);
  EXPECT_EQ(shown.start, word("OptionsLocalStart"));
  // Never wider than the screen less 24: on even lines where one would run past its edges.
  EXPECT_LE(shown.strip_w, host.display.width());
  EXPECT_EQ(shown.two_room, host.display.width() - 10 - 54 - 252);
}

}  // namespace
}  // namespace qlv
