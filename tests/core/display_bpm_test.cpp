/*
 * Checks which tempo range is shown for a chart or course, and how it is written as text. A range
 * comes from the chart's declared tempo or, where that isn't playable, from its timing; a course
 * joins the ranges of its entries. The result is multiplied by the music rate and printed as one
 * number or as "low - high", with empty text when there is no range. Later tests leave out
 * arguments to see which player, chart and rate are taken from the game's state.
 */
#include "core/display_bpm.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

// The first pair is the declared tempo, the second the timing's range, which is absent unless
// given.
Steps Chart(double low, double high, std::optional<double> timing_low = std::nullopt,
            std::optional<double> timing_high = std::nullopt) {
  Steps s;
  s.display_bpm_low = low;
  s.display_bpm_high = high;
  s.timing_bpm_low = timing_low;
  s.timing_bpm_high = timing_high;
  return s;
}

struct DisplayBpmTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
};

TEST_F(DisplayBpmTest, TextAtTheMusicRate) {
  struct Case {
    double low, high, rate;
    const char* text;
  };
  // The two ends are compared before they are rounded for display: 149.96 and 150.04 both print as
  // 150 but still make a range.
  const std::vector<Case> cases{
      {150, 150, 1, "150"},          {150, 150, 1.5, "225"},       {145, 145, 1.1, "159.5"},
      {120, 180, 1.25, "150 - 225"}, {120, 180, 1, "120 - 180"},   {149.96, 150.04, 1, "150 - 150"},
      {100, 100, 0.5, "50"},         {100, 150, 1.1, "110 - 165"},
  };
  for (const Case& c : cases) {
    const Steps steps = Chart(c.low, c.high);
    EXPECT_EQ(StringifyDisplayBPMs(sys, P1, &steps, c.rate), c.text)
        << c.low << "-" << c.high << " x" << c.rate;
  }
  const Steps steps = Chart(120, 180);
  const auto bpms = GetDisplayBPMs(sys, P1, &steps, 1.25);
  ASSERT_TRUE(bpms);
  EXPECT_EQ(*bpms, (BpmPair{150, 225}));
}

TEST_F(DisplayBpmTest, UnplayableDeclaredTempoFallsBackToTheTiming) {
  struct Case {
    Steps steps;
    const char* text;
  };
  const std::vector<Case> cases{
      {Chart(0, 150, 100, 200), "100 - 200"},
      {Chart(150, -1, 100, 200), "100 - 200"},
      {Chart(-5, -5, 128, 128), "128"},
      {Chart(150, 150, 100, 200), "150"},  // a playable declaration wins
      {Chart(0, 150), ""},                 // no timing range: nothing to show
      {Chart(0, 150, 100, std::nullopt), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringifyDisplayBPMs(sys, P1, &c.steps, 1.0), c.text);
    // Both functions must agree: the text is empty exactly when there is no pair.
    EXPECT_EQ(GetDisplayBPMs(sys, P1, &c.steps, 1.0).has_value(), *c.text != '\0');
  }
}

TEST_F(DisplayBpmTest, CoursesSpanTheirEntries) {
  const Steps a = Chart(100, 150);
  const Steps b = Chart(0, 0, 90, 95);  // each entry tested on its own
  const Steps c = Chart(120, 200);
  Trail trail;
  trail.entries = {{nullptr, &a}, {nullptr, &b}, {nullptr, &c}};
  // The second entry falls back to its timing, 90 to 95, and so supplies the low end; the third
  // supplies the high end of 200.
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, &trail, 1.0), "90 - 200");
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, &trail, 2.0), "180 - 400");

  Trail generated;
  // One entry without a chart leaves the whole course without a range, rather than showing the 100
  // - 150 of the other entry.
  generated.entries = {{nullptr, &a}, {nullptr, nullptr}};
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, &generated, 1.0), "");
  EXPECT_FALSE(GetDisplayBPMs(sys, P1, &generated, 1.0));
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, Trail{}, 1.0), "");
}

TEST_F(DisplayBpmTest, DefaultsComeFromTheGame) {
  Song song;
  song.dir = "Group/Song";
  song.steps = {Chart(140, 140), Chart(160, 160)};
  const Song& s = host.songs.add_song(song);
  host.game.join_player(P2);  // the master player
  host.game.set_current_steps(P1, &s.steps[0]);
  host.game.set_current_steps(P2, &s.steps[1]);
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  // Without a player argument the result is P2's: 160 at rate 1.5 is 240.
  EXPECT_EQ(StringifyDisplayBPMs(sys), "240");
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1), "210");
  // Empty braces choose no particular chart, so the current one is used, while the explicit rate
  // replaces the game's 1.5.
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, {}, 1.0), "140");

  // In course mode the trail, else the chart.
  host.game.set_course_mode(true);
  // No trail is set yet, so course mode still shows the current chart's 160.
  EXPECT_EQ(StringifyDisplayBPMs(sys, P2, {}, 1.0), "160");
  const Steps fast = Chart(300, 300);
  Trail trail;
  trail.entries = {{&s, &fast}};
  host.game.set_current_trail(P2, trail);
  EXPECT_EQ(StringifyDisplayBPMs(sys, P2, {}, 1.0), "300");

  host.game.set_course_mode(false);
  host.game.set_current_steps(P1, nullptr);
  EXPECT_FALSE(GetDisplayBPMs(sys, P1));
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1), "");
}

TEST_F(DisplayBpmTest, CasualModeUsesTheSongsFirstChart) {
  Song song;
  song.dir = "Group/Casual";
  song.steps = {Chart(95, 95), Chart(180, 180)};
  const Song& s = host.songs.add_song(song);
  host.game.set_current_song(&s);
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, {}, 1.0), "");  // "ITG": no current chart

  sys.global().GameMode = "Casual";
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, {}, 1.0), "95");
  host.game.set_current_steps(P1, &s.steps[1]);
  // The current chart, at 180, is ignored in this mode; the song's first chart still decides.
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, {}, 1.0), "95");
  // A chart the caller passes is always the one used.
  EXPECT_EQ(StringifyDisplayBPMs(sys, P1, &s.steps[1], 1.0), "180");
}

}  // namespace
}  // namespace qlv
