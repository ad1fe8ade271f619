/*
 * Runs a whole host on button presses and frames, then reads back what the song select screen did
 * to the current song and charts, the wheel and the broadcast messages. The fixture opens the
 * screen for two players on a known song and its Medium chart. Presses are followed by a frame
 * before anything is checked, so the screen has had its turn to answer. The last test uses no
 * screen: it sets the music's second by hand and updates a note field preview itself.
 */
#include "host/screens/song_select_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/screens/notefield_preview.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {
namespace {

struct SongSelectTest : ::testing::Test {
  Host host;
  tests::MessageSpy spy{host.messages};
  // The song and charts told changed, in order.
  std::vector<std::string> heard() const {
    return spy.names({"CurrentSongChanged", "CurrentStepsP1Changed", "CurrentStepsP2Changed"});
  }
  // The song is preselected before the screen that is to open on it. The 30 frames, half a second,
  // give the screen time to come up before a test presses anything.
  void SetUp() override {
    host.game.join_player(P1);
    host.game.join_player(P2);
    ASSERT_TRUE(host.game.set_style("versus"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    tests::RunFrames(host, 30);
  }
  void Press(PlayerNumber pn, const std::string& button) {
    host.input.press(pn, button);
    tests::RunFrames(host, 1);
  }
  // Null once a screen of another type, or none, is on top, so a test whose presses may leave the
  // song select checks it before use.
  auto* Screen() { return dynamic_cast<SongSelectScreen*>(host.screens.top()); }
};

TEST_F(SongSelectTest, UpAndDownMoveOnlyThePressingPlayersChart) {
  const Song* song = host.game.current_song();
  ASSERT_NE(song, nullptr);
  const std::vector<const Steps*> charts = StyleCharts(host.game, *song);
  ASSERT_GE(charts.size(), 3u);
  const Steps* medium = host.game.current_steps(P1);
  // MenuUp goes one place towards the front of this list, so the checks need Medium to have a
  // chart before it: with Medium third, at is 2 and the press must give index 1.
  const auto at = std::find(charts.begin(), charts.end(), medium) - charts.begin();
  spy.clear();
  Press(P1, "MenuUp");
  EXPECT_EQ(host.game.current_steps(P1), charts[static_cast<std::size_t>(at - 1)]);
  EXPECT_EQ(host.game.current_steps(P2), medium);
  EXPECT_EQ(heard(), std::vector<std::string>{"CurrentStepsP1Changed"});
  Press(P1, "MenuDown");
  EXPECT_EQ(host.game.current_steps(P1), medium);
  // Past the ends nothing moves and nothing is told.
  for (int i = 0; i < 10; ++i) Press(P2, "MenuUp");
  EXPECT_EQ(host.game.current_steps(P2), charts.front());
  spy.clear();
  Press(P2, "MenuUp");
  for (int i = 0; i < 10; ++i) Press(P1, "MenuDown");
  EXPECT_EQ(host.game.current_steps(P1), charts.back());
  spy.clear();
  Press(P1, "MenuDown");
  EXPECT_TRUE(heard().empty());
}

TEST_F(SongSelectTest, LeftAndRightMoveTheWheelAndTellTheSong) {
  const Song* before = host.game.current_song();
  spy.clear();
  Press(P1, "MenuRight");
  EXPECT_NE(host.game.current_song(), before);
  ASSERT_FALSE(heard().empty());
  // Pins the order: the song is told before any chart change that comes with it.
  EXPECT_EQ(heard().front(), "CurrentSongChanged");
  Press(P1, "MenuLeft");
  EXPECT_EQ(host.game.current_song(), before);
}

TEST_F(SongSelectTest, AsTheWheelReachesASongTheSecondDifficultyIsLookedForFirst) {
  // Player 2's is taken away; player 1's stays the lowest, as a player starts.
  host.game.set_preferred_vpx_difficulty(P2, std::nullopt);
  // Player 1 holds Medium before the move and the next song has a Medium chart too, so landing on
  // Beginner shows the second preference winning over the difficulty held.
  ASSERT_EQ(host.game.current_steps(P1)->difficulty, "Difficulty_Medium");
  // A song with a Beginner and a Medium chart.
  const Song* song = host.songs.find("Quorlavine Demo/Long Way Home");
  ASSERT_NE(song, nullptr);
  ASSERT_TRUE(host.wheel.select_song(song));
  tests::RunFrames(host, 1);
  ASSERT_NE(host.game.current_steps(P1), nullptr);
  ASSERT_NE(host.game.current_steps(P2), nullptr);
  EXPECT_EQ(host.game.current_steps(P1)->difficulty, "Difficulty_Beginner");
  EXPECT_EQ(host.game.current_steps(P2)->difficulty, "Difficulty_Medium");
}

TEST_F(SongSelectTest, OpeningAgainOnTheSongKeepsEachPlayersChart) {
  // Player 1 prefers Medium, and reaching a song with a Beginner chart takes the second
  // preferred one: the chart differs from the preferred difficulty.
  Press(P1, "MenuUp");
  Press(P1, "MenuDown");
  ASSERT_EQ(host.game.preferred_difficulty(P1), "Difficulty_Medium");
  const Song* song = host.songs.find("Quorlavine Demo/Long Way Home");
  ASSERT_NE(song, nullptr);
  ASSERT_TRUE(host.wheel.select_song(song));
  tests::RunFrames(host, 1);
  // Kept as pointers so that the checks after reopening ask for the very same charts. A screen
  // that chose afresh from player 1's preferred Medium would fail them.
  const Steps* p1 = host.game.current_steps(P1);
  const Steps* p2 = host.game.current_steps(P2);
  ASSERT_NE(p1, nullptr);
  ASSERT_EQ(p1->difficulty, "Difficulty_Beginner");
  // As a search's jump does: the wheel opens again on the song.
  host.wheel.set_preferred_song(song);
  host.screens.set_new_screen("ScreenSelectMusic");
  tests::RunFrames(host, 30);
  EXPECT_EQ(host.game.current_song(), song);
  EXPECT_EQ(host.game.current_steps(P1), p1);
  EXPECT_EQ(host.game.current_steps(P2), p2);
}

TEST_F(SongSelectTest, TheSampleRunsOnceTheWheelRests) {
  ASSERT_NE(Screen(), nullptr);
  Press(P1, "MenuRight");
  EXPECT_FALSE(Screen()->sample_seconds().has_value());
  tests::RunFrames(host, 30);
  ASSERT_TRUE(Screen()->sample_seconds().has_value());
  const double first = *Screen()->sample_seconds();
  tests::RunFrames(host, 60);
  // Sixty frames are one second of the sample, and 0.05 allows three frames either way.
  EXPECT_NEAR(*Screen()->sample_seconds() - first, 1.0, 0.05);
  EXPECT_DOUBLE_EQ(host.game.music_seconds(), *Screen()->sample_seconds());
}

TEST_F(SongSelectTest, BeatClockedEffectsMoveWithThePreviewsBeat) {
  ASSERT_TRUE(host.prefs.set("GlobalOffsetSeconds", 0.25));
  const Song* song = host.game.current_song();
  ASSERT_NE(song, nullptr);
  const SongTiming* timing = host.songs.timing(*song);
  ASSERT_NE(timing, nullptr);
  // Bobs on either beat clock, a cycle every four beats.
  scene::Scene scene(host.messages, host.screens.beat());
  auto bob = [](scene::EffectClock clock) {
    return scene::Quad::make().bob().effectclock(clock).effectperiod(4);
  };
  const scene::Quad& on_beat = scene.attach(bob(scene::EffectClock::Beat));
  const scene::Quad& no_offset = scene.attach(bob(scene::EffectClock::BeatNoOffset));
  tests::RunFrames(host, 30);
  ASSERT_TRUE(Screen()->sample_seconds().has_value());
  double lowest = 20, highest = -20;
  for (int i = 0; i < 120; ++i) {
    tests::RunFrames(host, 1);
    const double s = *Screen()->sample_seconds();
    // The Beat clock runs 0.25 seconds ahead by the global offset, while BeatNoOffset reads the
    // sample's plain second. Were the two beats equal, the checks could not tell one clock from
    // the other.
    const double beat = timing->beat_of(s + 0.25), plain = timing->beat_of(s);
    ASSERT_NE(beat, plain);
    // A period of four beats turns 2 pi x beat / 4 into pi x beat / 2: at beat 1 the quad is at
    // 20, at beat 2 back at 0, at beat 3 at -20.
    EXPECT_NEAR(on_beat.drawn().y, 20 * std::sin(std::numbers::pi * beat / 2), 1e-9) << s;
    EXPECT_NEAR(no_offset.drawn().y, 20 * std::sin(std::numbers::pi * plain / 2), 1e-9) << s;
    lowest = std::min(lowest, on_beat.drawn().y);
    highest = std::max(highest, on_beat.drawn().y);
  }
  EXPECT_GT(highest - lowest, 10);  // two seconds of the song: it swung
}

TEST_F(SongSelectTest, CodesAreBroadcastWithTheirPlayer) {
  Press(P2, "Select");
  Press(P2, "MenuUp");
  const std::vector<Value> codes = spy.all("Code");
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0].get("Name").to_plain_text(), "Favorite1");
  EXPECT_EQ(codes[0].get("PlayerNumber").to_plain_text(), "PlayerNumber_P2");
  // A Select that something else followed no longer asks for the options.
  Press(P2, "Start");
  // Start may already have brought another screen, which makes Screen() null; that counts as not
  // going to the options.
  EXPECT_FALSE(Screen() && Screen()->going_to_options());
}

TEST_F(SongSelectTest, WhenTimeIsUpTheWheelsSongIsChosen) {
  const Song* song = host.game.current_song();
  ASSERT_NE(song, nullptr);
  ASSERT_TRUE(host.menu_timer.active());
  // At 60 frames a second 0.05 seconds are three frames, so the ten below run the timer out. The
  // wheel is checked unlocked first, so that the lock can be put down to the timer.
  host.menu_timer.set_seconds(0.05);
  EXPECT_FALSE(host.wheel.is_locked());
  tests::RunFrames(host, 10);
  // Chosen: the wheel locks on the song (the screen leaves for what the flow names next).
  EXPECT_TRUE(host.wheel.is_locked());
  EXPECT_EQ(host.game.current_song(), song);
}

TEST(NoteFieldPreview, DrawsTheChartsNotesAtTheBeat) {
  Host host;
  host.game.join_player(P1);
  ASSERT_TRUE(host.game.set_style("single"));
  const Song* song = host.songs.find("Quorlavine Demo/Night Drive");
  ASSERT_NE(song, nullptr);
  host.game.set_current_song(song);
  HostNoteFieldPreviews previews(host.game);
  MadeNoteFieldPreview made = previews.make();
  ASSERT_TRUE(made.object && made.preview);
  auto& field = static_cast<HostNoteFieldPreview&>(*made.object);
  made.preview->SetPlayer(P1);
  made.preview->SetDrawDistance(40, 600);
  EXPECT_EQ(field.shown_notes(), 0u);
  made.preview->LoadSteps(&song->steps.front());
  host.game.set_music_seconds(0);
  field.update(1.0 / 60);
  const std::size_t at_start = field.shown_notes();
  EXPECT_GT(at_start, 0u);
  // A shorter reach shows fewer notes; past the song's end none are left.
  made.preview->SetDrawDistance(40, 100);
  field.update(1.0 / 60);
  EXPECT_LT(field.shown_notes(), at_start);
  host.game.set_music_seconds(song->last_second + 10);
  field.update(1.0 / 60);
  EXPECT_EQ(field.shown_notes(), 0u);
  // Taking the chart away is checked back at second 0, where it showed notes before, so a count of
  // zero comes from the missing chart and not from the song being over.
  made.preview->LoadSteps(nullptr);
  host.game.set_music_seconds(0);
  field.update(1.0 / 60);
  EXPECT_EQ(field.shown_notes(), 0u);
}

}  // namespace
}  // namespace qlv::host
