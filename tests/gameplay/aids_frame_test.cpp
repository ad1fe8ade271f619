// The note-field aids frame and column cues: which columns light for how long by the gap and
// the music rate, the lead-in and seek rules, the countdown, the reversed columns, the beat
// bars and the offsets, and the frame on the gameplay screen.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "gameplay/aids/column_cues.hpp"
#include "host/screens/screen.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/gameplay/gameplay_fixture.hpp"

namespace qlv {
namespace {

// Checks the note-field aids at two levels. The plain tests step the cue clock, the countdown and
// the column, bar and offset rules with hand-made values and no screen. The AidsOnScreen tests set
// a player's options, enter the gameplay screen and read the scene's actors back. Options are set
// before the screen is entered, and Play goes back through song selection so that each case gets a
// new screen.
CueRecord Cue(double start, double duration, std::vector<CueColumn> columns) {
  return CueRecord{start, duration, std::move(columns)};
}

// A flash lasts the cue's duration divided by the rate, so 3 s at rate 1.5 gives 2 s, in full even
// when the step comes half a second late. A cue that is due moves next() on to 1 even when it
// lights nothing; one not yet due leaves it at 0.
TEST(ColumnCues, FlashTheCueColumnsForTheGapAsPlayed) {
  const std::vector<int> identity{1, 2, 3, 4}, mirror{4, 3, 2, 1};
  struct Case {
    const char* what;
    CueRecord cue;
    double t, rate;
    const std::vector<int>* mapping;
    std::vector<CueFlash> flashes;
    std::size_t next;
  };
  const std::vector<Case> cases{
      {"a 3 s gap at rate 1", Cue(10, 3, {{1, false}}), 10, 1, &identity, {{1, 3, false}}, 1},
      {"a 3 s gap at rate 1.5 lasts 2 s",
       Cue(10, 3, {{2, false}}),
       10.5,
       1.5,
       &identity,
       {{2, 2, false}},
       1},
      {"not yet started", Cue(10, 3, {{1, false}}), 9.9, 1, &identity, {}, 0},
      {"0.3 s or less as played is skipped", Cue(10, 0.6, {{1, false}}), 10, 2, &identity, {}, 1},
      {"a mine lights red, the others cyan",
       Cue(10, 2, {{1, true}, {3, false}}),
       10,
       1,
       &identity,
       {{1, 2, true}, {3, 2, false}},
       1},
      {"Mirror turns column 1 into 4",
       Cue(10, 2, {{1, false}}),
       10,
       1,
       &mirror,
       {{4, 2, false}},
       1},
      {"a column outside the mapping lights nothing",
       Cue(10, 2, {{9, false}}),
       10,
       1,
       &identity,
       {},
       1},
      {"a rate of 0 lights nothing", Cue(10, 2, {{1, false}}), 10, 0, &identity, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cue list and the clock are new for each case, since the clock keeps its place in the
    // list between steps.
    const std::vector<CueRecord> cues{c.cue};
    CueClock clock;
    std::vector<CueFlash> out;
    clock.step(cues, *c.mapping, c.t, c.rate, out);
    EXPECT_EQ(out, c.flashes);
    EXPECT_EQ(clock.next(), c.next);
  }
}

TEST(ColumnCues, TakeOneCueAFrameAndCorrectTheFirstForTheLeadIn) {
  const std::vector<int> mapping{1, 2, 3, 4};
  // One vector goes through all the blocks, so step must empty it: the flash left by the first
  // block would otherwise fail the empty check at -2 s in the second.
  std::vector<CueFlash> out;
  {
    SCOPED_TRACE("a first cue at 0 with play 2 s before: shown at once, 2 s longer");
    const std::vector<CueRecord> cues{Cue(0, 3, {{1, false}})};
    CueClock clock;
    // The gap really starts with play at -2 s, so the flash lasts 3 + 2 = 5 s.
    clock.step(cues, mapping, -2, 1, out);
    EXPECT_EQ(out, (std::vector<CueFlash>{{1, 5, false}}));
  }
  {
    SCOPED_TRACE("a first cue at 4 s: its own length at 4 s");
    const std::vector<CueRecord> cues{Cue(4, 3, {{1, false}})};
    CueClock clock;
    clock.step(cues, mapping, -2, 1, out);
    EXPECT_TRUE(out.empty());
    clock.step(cues, mapping, 4, 1, out);
    EXPECT_EQ(out, (std::vector<CueFlash>{{1, 3, false}}));
  }
  {
    SCOPED_TRACE("two cues already due: one a frame");
    const std::vector<CueRecord> cues{Cue(1, 2, {{1, false}}), Cue(2, 2, {{2, false}})};
    CueClock clock;
    // Both cues are due at 5 s. The clock takes the one at index 0 now and the other on the next
    // step, so neither is lost; the third step finds the list used up.
    clock.step(cues, mapping, 5, 1, out);
    EXPECT_EQ(out, (std::vector<CueFlash>{{1, 2, false}}));
    clock.step(cues, mapping, 5, 1, out);
    EXPECT_EQ(out, (std::vector<CueFlash>{{2, 2, false}}));
    clock.step(cues, mapping, 5, 1, out);
    EXPECT_TRUE(out.empty());
  }
  {
    SCOPED_TRACE("a seek to 60 s goes on with the first cue at or after 60 s");
    const std::vector<CueRecord> cues{Cue(30, 2, {{1, false}}), Cue(59, 2, {{2, false}}),
                                      Cue(60, 2, {{3, false}}), Cue(70, 2, {{4, false}})};
    CueClock clock;
    // The cue at 59 s would still be running at 60 s, but the seek passes over it because it
    // starts earlier; index 2 is the cue at exactly 60 s.
    clock.seek(cues, 60);
    EXPECT_EQ(clock.next(), 2u);
    clock.step(cues, mapping, 60, 1, out);
    EXPECT_EQ(out, (std::vector<CueFlash>{{3, 2, false}}));
  }
}

// Each step takes 0.1 s off before it answers. From 0.6 the first step reaches 0.5 and gives no
// number, so a countdown that starts at 0.6 s or below shows nothing.
TEST(ColumnCues, CountDownWholeSecondsUntilHalfASecondIsLeft) {
  struct Case {
    double from;
    std::vector<std::optional<int>> steps;
  };
  const std::vector<Case> cases{
      {6, {6, 6, 6, 6, 6, 5}},  // 5.9 .. 5.4 rounded half up
      {0.6, {std::nullopt}},
      {0.5, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    BreakCountdown count{c.from};
    for (const std::optional<int>& expected : c.steps) EXPECT_EQ(count.step(), expected);
  }
  BreakCountdown count{6};
  int steps = 0;
  while (count.step()) ++steps;
  // The steps that still give a number run from 5.9 to 0.6, which is 54 tenths; the step to 0.5
  // ends the loop.
  EXPECT_EQ(steps, 54);  // down to 0.6 s left, 0.1 s a step
}

// A half amount of Reverse turns no column. Alternate turns the even columns, Split the right half
// and Cross the middle half, which is columns 2 and 3 of four and 3 to 6 of eight.
TEST(NoteFieldAids, ReverseAlternateSplitAndCrossTurnTheirColumns) {
  struct Case {
    const char* mod;
    double amount;
    int columns;
    std::vector<bool> reversed;
  };
  const std::vector<Case> cases{
      {"", 0, 4, {false, false, false, false}},
      {"Reverse", 1, 4, {true, true, true, true}},
      {"Reverse", 0.5, 4, {false, false, false, false}},
      {"Alternate", 1, 4, {false, true, false, true}},
      {"Split", 1, 4, {false, false, true, true}},
      {"Cross", 1, 4, {false, true, true, false}},
      {"Cross", 1, 8, {false, false, true, true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mod);
    PlayerOptions o;
    // An empty name stands for no modifier, so the first case runs on default options.
    if (*c.mod) o.mods.emplace_back(c.mod, c.amount);
    // Columns count from 1 in IsReversedColumn, while the expected list counts from 0.
    for (int i = 1; i <= c.columns; ++i)
      EXPECT_EQ(IsReversedColumn(o, c.columns, i), c.reversed[static_cast<std::size_t>(i - 1)])
          << "column " << i;
  }
  // Two turns cancel out: Reverse alone turns column 1, but Reverse and Alternate together leave
  // column 2 upright.
  PlayerOptions both;
  both.mods = {{"Reverse", 1}, {"Alternate", 1}};
  EXPECT_TRUE(IsReversedColumn(both, 4, 1));
  EXPECT_FALSE(IsReversedColumn(both, 4, 2));
}

TEST(NoteFieldAids, MeasureLinesAndOffsets) {
  EXPECT_EQ(BeatBarsFor("Off"), BeatBars{});
  // The four alphas go from the coarsest lines to the finest: measures, beats, half beats, and a
  // last kind that stays 0 in these settings. Each finer setting keeps the coarser lines.
  EXPECT_EQ(BeatBarsFor("Measure"), (BeatBars{true, {0.75, 0, 0, 0}}));
  EXPECT_EQ(BeatBarsFor("Quarter"), (BeatBars{true, {0.75, 0.5, 0, 0}}));
  EXPECT_EQ(BeatBarsFor("Eighth"), (BeatBars{true, {0.75, 0.5, 0.25, 0}}));
  ActiveModifiers o;
  o.NoteFieldOffsetX = 30;
  o.NoteFieldOffsetY = -20;
  // The X offset is mirrored between the players, -30 for P1 and 30 for P2, while Y is applied as
  // it stands.
  EXPECT_EQ(FieldOffsetOf(o, PlayerNumber::P1).x, -30);
  EXPECT_EQ(FieldOffsetOf(o, PlayerNumber::P2).x, 30);
  EXPECT_EQ(FieldOffsetOf(o, PlayerNumber::P2).y, -20);
  // Positions are column centres measured from the middle of the field. A width of 256 over four
  // columns is 64 each, so the first centre is -128 + 32 = -96.
  AidColumns four{4, 256};
  EXPECT_EQ(four.x(1), -96);
  EXPECT_EQ(four.x(4), 96);
  EXPECT_EQ(four.column_width(), 64);
}

struct AidsOnScreen : tests::OnSongSelection {
  // From song selection (back to it after an earlier song) to the gameplay screen, that long
  // into the song.
  void Play(double seconds) {
    // Without the way back through song selection, a second Play would find the gameplay screen
    // already up and check the one built with the earlier options.
    if (host.screens.top() && host.screens.top()->screen_name() == "ScreenGameplay")
      host.screens.set_new_screen("ScreenSelectMusic");
    run_until_screen("ScreenSelectMusic", 300);
    host.screens.set_new_screen("ScreenGameplay");
    run_until_screen("ScreenGameplay", 300);
    run_for(seconds);
  }
};

TEST_F(AidsOnScreen, TheFrameMovesTheFieldAndSetsItsBeatBars) {
  ActiveModifiers& o = sys.player(PlayerNumber::P1).ActiveModifiers;
  o.NoteFieldOffsetX = 30;
  o.NoteFieldOffsetY = -20;
  o.MeasureLines = "Quarter";
  run_until_screen("ScreenSelectMusic", 300);
  // The offset is already set here, yet this placement must not include it: the field is expected
  // 30 to the left of it below.
  const double before = GetNotefieldPlacement(sys, PlayerNumber::P1).x;
  host.screens.set_new_screen("ScreenGameplay");
  run_until_screen("ScreenGameplay", 300);
  run_for(0.2);
  auto& aids = find<scene::Frame>("NoteFieldContainerP1");
  EXPECT_EQ(aids.state().y, -20);
  scene::Frame* field = GetPlayerAF(sys, PlayerNumber::P1);
  // Ends the test on null, because the next check reads through the pointer.
  ASSERT_NE(field, nullptr);
  EXPECT_NEAR(field->state().x, before - 30, 1e-9);
  EXPECT_EQ(host.gameplay.beat_bars(PlayerNumber::P1),
            (host::HostGameplay::BeatBars{true, {0.75, 0.5, 0, 0}}));
  // The cues' frame is on (ColumnCues defaults on), one quad per column.
  auto& cues = find<scene::Frame>("NoteFieldContainerP1/ColumnCues");
  EXPECT_EQ(cues.child_count(), 5u);  // four columns and the countdown
}

// A screen that names the aids' layers gets the frame and the filter for each human player;
// the filter darkens by the option and "Off" builds none.
TEST_F(AidsOnScreen, TheAidLayersWhereAConfigurationNamesThem) {
  host.theme.set_metric("ScreenGameplay", "DecorationsLayer",
                        std::string("NoteFieldContainer,BackgroundFilter"));
  struct Case {
    const char* filter;
    std::optional<double> alpha;
  };
  for (const Case& c : {Case{"Darkest", 0.95}, Case{"Dark", 0.5}, Case{"Off", std::nullopt}}) {
    SCOPED_TRACE(c.filter);
    // Must come before Play, which brings up the screen that reads the option.
    sys.player(PlayerNumber::P1).ActiveModifiers.BackgroundFilter = c.filter;
    Play(0.1);
    EXPECT_TRUE(has("NoteFieldContainer/NoteFieldContainerP1"));
    EXPECT_FALSE(has("NoteFieldContainer/NoteFieldContainerP2"));  // player 2 has not joined
    ASSERT_TRUE(has("BackgroundFilter"));
    // With "Off" the shared layer is still there, but it has no child for the player.
    EXPECT_EQ(has("BackgroundFilter/BackgroundFilterP1"), c.alpha.has_value());
    // There is no quad to look up when the filter is off.
    if (!c.alpha) continue;
    auto& quad = find<scene::Quad>("BackgroundFilter/BackgroundFilterP1/Filter");
    EXPECT_DOUBLE_EQ(quad.state().corners[0].a, *c.alpha);
    EXPECT_DOUBLE_EQ(quad.state().x, GetNotefieldX(sys, PlayerNumber::P1).value_or(-1));
    EXPECT_EQ(quad.state().height, host.display.height());
  }
}

// The host draws the beat bars the frame sets: a line for each beat kind whose alpha is above
// 0, evenly spaced by the kind's beat.
TEST_F(AidsOnScreen, TheHostDrawsTheBeatBarsTheLinesOptionAsks) {
  struct Case {
    const char* lines;
    std::set<double> alphas;  // the alphas of the lines drawn
    double step;              // beats between two lines
  };
  std::optional<double> per_beat;  // the lines' distance a beat
  for (const Case& c : {Case{"Off", {}, 0}, Case{"Measure", {0.75}, 4},
                        Case{"Quarter", {0.75, 0.5}, 1}, Case{"Eighth", {0.75, 0.5, 0.25}, 0.5}}) {
    SCOPED_TRACE(c.lines);
    sys.player(PlayerNumber::P1).ActiveModifiers.MeasureLines = c.lines;
    Play(0.5);
    auto& field = find<scene::Frame>("PlayerP1/NoteField");
    // A set folds the many lines into the distinct alphas drawn. Comparing them exactly works
    // because 0.75, 0.5 and 0.25 have exact binary values.
    std::set<double> alphas;
    std::vector<double> ys;
    for (std::size_t i = 0; i < field.child_count(); ++i) {
      const scene::Actor* bar = field.child_at(i);
      // Hidden bars are left out, as their alphas and positions are not on the screen.
      if (!bar || bar->name() != "BeatBar" || !bar->state().visible) continue;
      alphas.insert(bar->state().corners[0].a);
      ys.push_back(bar->state().y);
    }
    EXPECT_EQ(alphas, c.alphas);
    EXPECT_EQ(ys.empty(), c.alphas.empty());
    // Spacing needs two lines. This also keeps the "Off" case, whose step is 0, away from the
    // division below.
    if (ys.size() >= 2) {
      // Evenly spaced down the field from the receptors (the song keeps one tempo), the same
      // length a beat whichever lines are drawn.
      const double gap = ys[1] - ys[0];
      EXPECT_GT(gap, 0);
      for (std::size_t i = 2; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], gap, 1e-6);
      if (!per_beat) per_beat = gap / c.step;
      EXPECT_NEAR(gap / c.step, *per_beat, 1e-6);
    }
  }
}

}  // namespace
}  // namespace qlv
