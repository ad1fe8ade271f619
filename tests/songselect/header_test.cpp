/*
 * Runs the song-select header (stage text, session clock, pad icons), the multiplayer graphic and
 * the music previews on a test host with one player joined. Preferences, stages played, music rate
 * and current song are set first; then a screen is opened or a function called, and the resulting
 * actors or text are compared. Host and System state carries over from step to step within a test,
 * so the order of the steps matters.
 */
#include "songselect/header.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "look/chrome.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "players/load_steps.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "songselect/load_steps.hpp"
#include "songselect/overlay_shared.hpp"
#include "songselect/preview.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

struct HeaderTest : tests::OnePlayerSongSelectTest {
  // The counter gives each song its own dir. The returned reference is to the song held by
  // host.songs, not to the local one, which has been moved from.
  const Song& Current(double last_second) {
    Song s;
    s.dir = "Test/Song" + std::to_string(++made);
    s.group = "Test";
    s.title = s.dir;
    s.music_length = last_second;
    s.last_second = last_second;
    s.steps.push_back(Steps{});
    const Song& added = host.songs.add_song(std::move(s));
    host.game.set_current_song(&added);
    return added;
  }
  int made = 0;
};

TEST_F(HeaderTest, StageTexts) {
  host.prefs.set("SongsPerPlay", 3);
  host.prefs.set("LongVerSongSeconds", 150);
  host.prefs.set("MarathonVerSongSeconds", 300);
  struct Case {
    const char* name;
    int continues, played;
    const char* top;
    double last_second, rate;
    std::string expected;
  };
  // A set is three songs here. On a results screen the song just played counts too: 1 played plus
  // 2 for a 200 s song (over 150) reaches 3, the final stage, while 1 plus 1 for 100 s gives stage
  // 2. During song selection a 400 s song still gives just the next number, 2 + 1. With continues
  // allowed, no stage is called final.
  const Case cases[] = {
      {"continues count on", 1, 3, "ScreenSelectMusic", 100, 1, "Stage 4"},
      {"continues on results", 1, 2, "ScreenEvaluationStage", 200, 1, "Stage 3"},
      {"long song ends the set", 0, 1, "ScreenEvaluationStage", 200, 1, "Final Stage"},
      {"short song", 0, 1, "ScreenEvaluationStage", 100, 1, "Stage 2"},
      {"rate shortens the song", 0, 1, "ScreenEvaluationStage", 130, 1.5, "Stage 2"},
      {"embedded results", 0, 2, "ScreenEvaluationEmbed", 10, 1, "Final Stage"},
      {"a course's results", 0, 0, "ScreenEvaluationNonstop", 10, 1, "Marathon"},
      {"song selection counts no cost", 0, 2, "ScreenSelectMusic", 400, 1, "Stage 3"},
      {"a song of no length", 0, 0, "ScreenEvaluationStage", 0, 1, "Stage 1"},
  };
  for (const Case& c : cases) {
    // (Leaving a results screen counts its stage: the screen first, then the count.)
    host.screens.set_new_screen(c.top);
    SetThemePref(sys, "NumberOfContinuesAllowed", c.continues);
    sys.global().Stages.PlayedThisGame = c.played;
    sys.global().ActiveModifiers.SetMusicRate(c.rate);
    Current(c.last_second);
    EXPECT_EQ(SSM_Header_StageText(sys), c.expected) << c.name;
  }
  // No thresholds and a music rate of 0 divide nothing by zero.
  host.prefs.set("LongVerSongSeconds", 0);
  host.prefs.set("MarathonVerSongSeconds", 0);
  host.screens.set_new_screen("ScreenEvaluationStage");
  sys.global().ActiveModifiers.SetMusicRate(0);
  sys.global().Stages.PlayedThisGame = 0;
  Current(100);  // marathon-long against a threshold of 0
  // With nothing played yet, only a song that counts as three stages can fill the set of three at
  // once.
  EXPECT_EQ(SSM_Header_StageText(sys), "Final Stage");
}

TEST_F(HeaderTest, TheSessionClock) {
  struct Case {
    double seconds;
    const char* text;
  };
  // The hour field appears at 3600 s and is not padded, while minutes and seconds have two digits;
  // a negative time is shown as zero.
  for (const Case& c :
       {Case{0, "00:00"}, Case{59, "00:59"}, Case{3599, "59:59"}, Case{3600, "1:00:00"},
        Case{35999, "9:59:59"}, Case{36000, "10:00:00"}, Case{-5, "00:00"}}) {
    EXPECT_EQ(SessionClockText(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(HeaderTest, TheHeaderShowsTheStageOrTheClockAndThePads) {
  // Looked up anew on each call, since opening a screen builds another header.
  auto header_now = [this] { return &find<scene::Frame>("Header"); };
  host.prefs.set("MenuTimer", true);
  host.screens.set_new_screen("ScreenSelectMusic");
  const double w = host.display.width();
  // The menu timer shifts the pads by 64: on a width of 854 they stand at 749 and 773 with it, and
  // at 813 and 837 without.
  EXPECT_NEAR(header_now()->child("PadP1")->state().x, w - 105, 1e-9);  // 854 wide
  EXPECT_NEAR(header_now()->child("PadP2")->state().x, w - 81, 1e-9);
  host.prefs.set("MenuTimer", false);
  host.screens.set_new_screen("ScreenSelectMusic");
  const scene::Frame* header = header_now();
  ASSERT_NE(header->child("Header"), nullptr);  // the generic bar inside
  auto* stage = header->child_as<scene::Text>("Stage Number");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->text(), "STAGE 1");
  EXPECT_EQ(header->child("Session Timer"), nullptr);
  EXPECT_NEAR(header->child("PadP1")->state().x, w - 41, 1e-9);
  EXPECT_NEAR(header->child("PadP2")->state().x, w - 17, 1e-9);

  // Event mode: the clock from the first header, on across screens.
  host.prefs.set("EventMode", true);
  sys.global().TimeAtSessionStart.reset();
  host.screens.set_new_screen("ScreenSelectMusic");
  EXPECT_TRUE(sys.global().TimeAtSessionStart.has_value());
}

TEST_F(HeaderTest, ThePadsLightThePanelsOfTheGameAndStyle) {
  struct Case {
    const char* game;
    const char* style;
    const char* p1;  // row by row from the top left; X lit
    const char* p2;  // the side nobody joined
  };
  // The nine panels run from 0 to 8: ".X.X.X.X." is 1, 3, 5 and 7, the four arrows without corners
  // or centre. In double one player uses both pads, so P2's lights up with nobody joined there.
  const Case cases[] = {
      {"dance", "single", ".X.X.X.X.", "........."},   {"dance", "solo", "XXXX.X.X.", "........."},
      {"dance", "double", ".X.X.X.X.", ".X.X.X.X."},   {"pump", "single", "X.X.X.X.X", "........."},
      {"techno", "single8", "XXXX.XXXX", "........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + c.style);
    host.game.set_current_game(c.game);
    ASSERT_TRUE(host.game.set_style(c.style));
    host.screens.set_new_screen("ScreenSelectMusic");
    const scene::Frame& header = find<scene::Frame>("Header");
    for (PlayerNumber pn : {P1, PlayerNumber::P2}) {
      const scene::Frame& pad =
          tests::FindIn<scene::Frame>(header, std::string("Pad") + std::string(ShortName(pn)) +
                                                  "/PadIcon" + (pn == P1 ? "1" : "2"));
      std::string lit;
      for (std::size_t i = 0; i < 9; ++i)
        lit += pad.child_at(i)->state().corners[0] == Look::PlayerColor(pn) ? 'X' : '.';
      EXPECT_EQ(lit, pn == P1 ? c.p1 : c.p2) << ShortName(pn);
    }
  }
}

TEST_F(HeaderTest, APlayerJoiningLightsThatSidesPad) {
  host.screens.set_new_screen("ScreenSelectMusic");
  // The reference is kept across the join, so the last check holds only if the same icon is
  // recoloured in place. Panel 1 is the middle of the top row.
  const scene::Frame& icon = find<scene::Frame>("Header/PadP2/PadIcon2");
  EXPECT_NE(icon.child_at(1)->state().corners[0], Look::PlayerColor(PlayerNumber::P2));
  host.game.join_player(PlayerNumber::P2);
  Value params = Value::table();
  params.as_table().set("Player", Value("PlayerNumber_P2"));
  host.messages.broadcast("PlayerJoined", params);
  run_frames(1);
  EXPECT_EQ(icon.child_at(1)->state().corners[0], Look::PlayerColor(PlayerNumber::P2));
}

TEST_F(HeaderTest, TheMultiplayerGraphicIsEmptyInAMatchRoomElseTheTogetherBanner) {
  struct Case {
    bool in_room;
    bool banner_defined;
    const char* shown;  // the graphic's name
  };
  // The order counts: a banner once defined stays defined for the later cases, so the case without
  // one comes first.
  const Case cases[] = {
      {false, false, "Multiplayer"},
      {false, true, "TogetherBanner"},
      {true, true, "Multiplayer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    sys.functions.define(fn::MoneyMatch::InRoom, [&c] { return c.in_room; });
    if (c.banner_defined)
      sys.functions.define(fn::Together::SongSelectBanner, []() -> std::unique_ptr<scene::Actor> {
        return std::make_unique<scene::Frame>(scene::Frame::make().name("TogetherBanner"));
      });
    std::unique_ptr<scene::Actor> graphic =
        Look::LoadGraphic(sys, "ScreenSelectMusic", "Multiplayer");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->name(), c.shown);
    // As string_view the names are compared by their characters; two plain pointers would be
    // compared by address. The cast below throws if the graphic is no Frame.
    if (std::string_view(c.shown) == "Multiplayer") {
      EXPECT_EQ(dynamic_cast<scene::Frame&>(*graphic).child_count(), 0u);
    }
  }
}

TEST_F(HeaderTest, PreviewsPlayThePartAndStopWithoutOne) {
  // Edits reach the song in host.songs that is also the current one, so later changes to its
  // sample need no new call of Current.
  Song& song = const_cast<Song&>(Current(100));
  song.music = "/Songs/Test/music.ogg";
  song.sample_start = 30;
  song.sample_length = 12;
  host.music.dim(0.2, 60);
  host.prefs.set("SoundVolume", 0.8);
  play_sample_music(sys);
  ASSERT_TRUE(host.music.last_part());
  EXPECT_EQ(host.music.last_part()->path, song.music);
  EXPECT_EQ(host.music.last_part()->start, 30);
  EXPECT_EQ(host.music.last_part()->length, 12);
  EXPECT_EQ(host.music.last_part()->fade_in, 0.5);
  EXPECT_EQ(host.music.last_part()->fade_out, 1.5);
  EXPECT_TRUE(host.music.last_part()->loop);
  host.frame();
  EXPECT_EQ(host.music.volume(), 0.8);  // the dimming undone, at the preference's volume
  // Without a sample length: silence.
  song.sample_length.reset();
  play_sample_music(sys);
  // Silence is itself a part, one with an empty path, and it replaces the part played before.
  EXPECT_TRUE(host.music.last_part()->path.empty());
  // In course mode nothing changes.
  song.sample_length = 12;
  host.game.set_course_mode(true);
  // The sample length is back, so only course mode keeps the path empty here.
  play_sample_music(sys);
  EXPECT_TRUE(host.music.last_part()->path.empty());
  host.game.set_course_mode(false);
  // The path is still empty from before; a part has to play first, or stop_music would have
  // nothing to stop.
  play_sample_music(sys);
  stop_music(sys);
  EXPECT_TRUE(host.music.last_part()->path.empty());
  EXPECT_EQ(host.music.path(), "");
}

}  // namespace
}  // namespace qlv
