#include "gameplay/next_course_song.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "gameplay/keyboard_restart.hpp"
#include "gameplay/stage_trackers.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "host/songs/courses.hpp"
#include "host/songs/song_format.hpp"
#include "scene/sprite.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

TEST(NextCourseSong, TheCoverGoesFasterAboveARateOfOne) {
  struct Case {
    double rate, seconds;
  };
  const Case cases[] = {{1, 1}, {0.5, 1}, {1.5, 1 / 1.5}, {2, 0.5}, {0, 1}, {-1, 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CourseCoverFadeOut(c.rate), c.seconds) << c.rate;
}

TEST(NextCourseSong, TheDedicatedMenuButtonsStepTheSpeedWithinItsLimits) {
  struct Case {
    const char* button;
    const char* from;  // the pad's button it comes from
    PressType type;
    char kind;
    double speed;
    std::optional<double> after;
  };
  const Case cases[] = {
      {"MenuRight", "MenuRight", PressType::FirstPress, 'X', 1.5, 1.75},
      {"MenuLeft", "MenuLeft", PressType::Repeat, 'X', 1.5, 1.25},
      {"MenuRight", "MenuRight", PressType::FirstPress, 'X', 9.9, std::nullopt},  // past 10
      {"MenuRight", "MenuRight", PressType::FirstPress, 'X', 9.75, 10},
      {"MenuLeft", "MenuLeft", PressType::FirstPress, 'C', 10, std::nullopt},  // 0 is not above
      {"MenuRight", "MenuRight", PressType::FirstPress, 'C', 450, 460},
      {"MenuLeft", "MenuLeft", PressType::FirstPress, 'M', 600, 590},
      {"MenuRight", "MenuRight", PressType::FirstPress, 'M', 2000, std::nullopt},
      {"MenuRight", "MenuRight", PressType::Release, 'X', 1, std::nullopt},
      {"MenuRight", "Right", PressType::FirstPress, 'X', 1, std::nullopt},  // a pad panel
      {"Start", "Start", PressType::FirstPress, 'X', 1, std::nullopt},
  };
  for (const Case& c : cases) {
    ButtonEvent e = FirstPressOf(PlayerNumber::P1, c.button);
    e.button = c.from;
    e.type = c.type;
    EXPECT_EQ(SpeedAfterMenuButton(e, c.kind, c.speed), c.after)
        << c.button << " from " << c.from << " at " << c.kind << c.speed;
  }
}

// Two short songs at 120 beats a minute: "First" 8 quarter notes (the last at 3.5 s), "Second"
// 16 (the last at 7.5 s), the second with a background picture. Player 1 in single, the pair
// as a course, on song selection.
// A song of quarter notes, four to a measure.
std::string SongText(const std::string& title, int music_length, int measures) {
  std::string notes;
  for (int m = 0; m < measures; ++m) notes += (m ? ",\n" : "") + std::string("1000 0100 0010 0001");
  return "[Song]\nTitle=" + title + "\nMusicLength=" + std::to_string(music_length) +
         "\n[Chart Medium]\nStepsType=dance-single\nNotes=" + notes + ";\n";
}
constexpr const char* kBackground = "/Songs/Quorlavine Demo/Paper Lanterns/background.png";

struct CourseOnScreen : tests::ScreenTest {
  CourseOnScreen() : ScreenTest({.joined = {PlayerNumber::P1}}) {}
  const Song* first = nullptr;
  const Song* second = nullptr;
  tests::MessageSpy heard = spy();  // from the course's start on

  void SetUp() override {
    ScreenTest::SetUp();
    first = &Add(SongText("First", 6, 2), "First", "");
    second = &Add(SongText("Second", 10, 4), "Second", kBackground);
    host::HostCourse course;
    course.name = "Course Test/Pair";
    course.entries = {{first->dir, std::nullopt}, {second->dir, std::nullopt}};
    host.game.set_play_mode(PlayMode::Nonstop);
    host.game.set_course_mode(true);
    ASSERT_TRUE(host::StartCourse(host.game, host.songs, course, host.log));
    heard.clear();
    host.screens.set_new_screen("ScreenSelectMusic");
  }
  const Song& Add(const std::string& text, const char* folder, const char* background) {
    std::optional<host::LoadedSong> loaded = host::ParseSongFile(text, "Course Test", folder);
    EXPECT_TRUE(loaded);
    loaded->song.background = background;
    return host.songs.add_song(std::move(loaded->song), loaded->timing);
  }
  void Play(double rate = 1) {
    sys.global().ActiveModifiers.SetMusicRate(rate);
    host.screens.set_new_screen("ScreenGameplay");
  }
  // Runs frames until the message is next heard (at most `limit` seconds); the clock's time in
  // the frame it came.
  double Until(const std::string& message, double limit = 30,
               tests::CallSite where = tests::CallSite::Here()) {
    const int from = heard.count(message);
    run_until(
        "\"" + message + "\"", [&] { return heard.count(message) > from; },
        static_cast<int>(limit * 60), where);
    return host.clock.seconds();
  }
  // Runs `seconds` of frames and says whether the message was heard in them.
  bool HeardWithin(const std::string& message, double seconds) {
    const int from = heard.count(message);
    run_for(seconds);
    return heard.count(message) > from;
  }
  // The frames until gameplay is over, at most `seconds` of them.
  void UntilGameplayEnds(double seconds) {
    run_until(
        "gameplay to end", [&] { return top_screen() != "ScreenGameplay"; },
        static_cast<int>(seconds * 60));
  }
  scene::Frame& Layer() {
    auto* layer =
        dynamic_cast<scene::Frame*>(host.screens.top()->layer(ScreenLayer::NextCourseSong));
    EXPECT_NE(layer, nullptr);
    return *layer;
  }
  scene::Actor& Cover() { return *Layer().child("Cover"); }
  double CoverAlpha() { return Cover().state().corner(scene::Corner::TopLeft).a; }
  void Press(const std::string& button, const std::string& from = "") {
    ButtonEvent e = FirstPressOf(PlayerNumber::P1, button);
    if (!from.empty()) e.button = from;
    host.input.queue(e);
    run_frames(1);
  }
  const PlayerOptions& Current() {
    return host.game.player_options(PlayerNumber::P1, ModsLevel::Current);
  }
};

TEST_F(CourseOnScreen, TheCoverComesUpWithTheNextSongsBackgroundAndGoesOnceItIsReady) {
  struct Case {
    double rate;
  };
  for (const Case c : {Case{1}, Case{1.5}}) {
    SCOPED_TRACE(c.rate);
    host.screens.set_new_screen("ScreenSelectMusic");
    ASSERT_TRUE(host::SeatCourseSong(host.game, 0));
    Play(c.rate);
    EXPECT_FALSE(Cover().state().visible);
    const double before = Until("BeforeLoadingNextCourseSong");
    // The first song is over: the next one is announced, its background loaded and cropped to
    // the screen; the cover is up, clear, and waits before it fades in.
    EXPECT_EQ(host.game.course_entry_index(), 0);
    auto* picture =
        dynamic_cast<scene::Sprite*>(dynamic_cast<scene::Frame&>(Cover()).child("Background"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture_path(), kBackground);
    EXPECT_TRUE(picture->has_texture());
    EXPECT_DOUBLE_EQ(picture->state().width, host.display.width());
    EXPECT_DOUBLE_EQ(picture->state().height, host.display.height());
    EXPECT_DOUBLE_EQ(picture->state().x, host.display.width() / 2);
    EXPECT_TRUE(Cover().state().visible);
    EXPECT_DOUBLE_EQ(CoverAlpha(), 0);
    run_for(kCourseCoverWait - 0.05);
    EXPECT_DOUBLE_EQ(CoverAlpha(), 0);
    run_for(0.3);
    EXPECT_GT(CoverAlpha(), 0.3);
    EXPECT_LT(CoverAlpha(), 1);
    // The next song loads as the cover is fully up.
    const double changed = Until("CurrentSongChanged", 1);
    EXPECT_NEAR(changed - before, kCourseCoverWait + kCourseCoverFadeIn, 1.5 / 60);
    EXPECT_DOUBLE_EQ(CoverAlpha(), 1);
    EXPECT_EQ(host.game.course_entry_index(), 1);
    EXPECT_EQ(host.game.current_song(), second);
    EXPECT_EQ(host.gameplay.next_course_song(), nullptr);
    // Half the fade-out's time it waits, then fades, then it is hidden.
    const double out = c.rate > 1 ? 1 / c.rate : 1;
    run_for(out / 2 - 0.05);
    EXPECT_DOUBLE_EQ(CoverAlpha(), 1);
    run_for(out / 4 + 0.05);
    EXPECT_LT(CoverAlpha(), 1);
    EXPECT_GT(CoverAlpha(), 0);
    EXPECT_TRUE(Cover().state().visible);
    run_for(out / 4 + 0.05);
    EXPECT_FALSE(Cover().state().visible);
  }
}

TEST_F(CourseOnScreen, TheSpeedStepsBeforeEachSongsFirstNoteAndNotAfter) {
  PlayerOptions o = host.game.player_options(PlayerNumber::P1, ModsLevel::Preferred);
  o.speed_type = 'X';
  o.speed = 2;
  host.game.set_player_options(PlayerNumber::P1, ModsLevel::Preferred, o);
  Play();
  run_for(0.5);  // in the lead-in, before the first note
  Press("MenuRight");
  EXPECT_DOUBLE_EQ(Current().speed, 2.25);
  EXPECT_DOUBLE_EQ(host.game.player_options(PlayerNumber::P1, ModsLevel::Song).speed, 2.25);
  EXPECT_DOUBLE_EQ(sys.player(PlayerNumber::P1).ActiveModifiers.SpeedMod, 2.25);
  EXPECT_EQ(heard.count("PlayerOptionsChanged"), 1);
  ASSERT_FALSE(host.game.applied_commands().empty());
  EXPECT_EQ(host.game.applied_commands().back().command, "mod,2.25x");
  Press("MenuRight", "Right");  // a pad panel mapped to the menu direction
  Press("MenuLeft");
  Press("MenuRight");
  EXPECT_DOUBLE_EQ(Current().speed, 2.25);
  EXPECT_EQ(heard.count("PlayerOptionsChanged"), 3);
  Until("Judgment", 5);
  Press("MenuRight");
  EXPECT_DOUBLE_EQ(Current().speed, 2.25);
  EXPECT_EQ(heard.count("PlayerOptionsChanged"), 3);
  // The next song of the course arms it again until its own first note.
  Until("CurrentSongChanged");
  Press("MenuLeft");
  EXPECT_DOUBLE_EQ(Current().speed, 2);
  EXPECT_EQ(heard.count("PlayerOptionsChanged"), 4);
  Until("Judgment", 5);
  Press("MenuLeft");
  EXPECT_DOUBLE_EQ(Current().speed, 2);
}

TEST_F(CourseOnScreen, OutsideCourseModeNoSpeedChangesAndTheCoverStaysDown) {
  host.game.set_course_mode(false);
  host.game.set_play_mode(PlayMode::Regular);
  host.game.set_current_song(first);
  host.game.set_current_steps(PlayerNumber::P1, &first->steps[0]);
  Play();
  EXPECT_EQ(Layer().child("ChangeSpeedModBeforeFirstNote"), nullptr);
  const double before = Current().speed;
  run_for(0.5);
  Press("MenuRight");
  EXPECT_DOUBLE_EQ(Current().speed, before);
  Until("Judgment", 5);
  run_for(3.9);  // to the song's last moment
  ASSERT_EQ(host.screens.top_screen_name(), "ScreenGameplay");
  EXPECT_FALSE(Cover().state().visible);
  // The song's end ends the screen: no next song is announced.
  EXPECT_FALSE(HeardWithin("BeforeLoadingNextCourseSong", 4));
  EXPECT_NE(host.screens.top_screen_name(), "ScreenGameplay");
}

TEST_F(CourseOnScreen, TheStageRecordRunsOnAcrossTheSongs) {
  Play();
  Until("CurrentSongChanged");
  UntilGameplayEnds(20);
  EXPECT_EQ(host.game.stages_played(), 1);
  EXPECT_EQ(host.game.course_entry_index(), 1);
  const PlayerStageRecord& record = sys.player(PlayerNumber::P1).Stages.Stats.at(1);
  // Every note of both songs, the second's counted from the first's last second.
  ASSERT_EQ(record.sequential_offsets.size(), 24u);
  EXPECT_NEAR(record.sequential_offsets[7].second, first->last_second, 1.0 / 60);
  EXPECT_NEAR(record.sequential_offsets[8].second, first->last_second, 1.0 / 60);
  EXPECT_NEAR(record.sequential_offsets[23].second, first->last_second + second->last_second,
              1.0 / 60);
  ASSERT_TRUE(record.ex_counts);
  EXPECT_EQ(record.ex_counts->W0 + record.ex_counts->W1, 24);
  // The score counts against the whole trail, and the last song's end is no give-up.
  const PlayerStageStats& stats = host.game.current_stage_stats(PlayerNumber::P1);
  EXPECT_DOUBLE_EQ(stats.percent_dp, 1);
  EXPECT_FALSE(stats.failed);
  EXPECT_FALSE(record.DeathSecond);
}

TEST_F(CourseOnScreen, AFailInTheSecondSongCountsTheFirstSongsLength) {
  host::JudgmentScript script;
  script.taps.assign(8, {TapResult::W1, 0.0});
  script.taps.resize(24, {TapResult::Miss, std::nullopt});
  host.scripting.script_judgments(PlayerNumber::P1, script);
  Play();
  UntilGameplayEnds(30);
  const PlayerStageRecord& record = sys.player(PlayerNumber::P1).Stages.Stats.at(1);
  ASSERT_TRUE(record.DeathSecond);
  ASSERT_TRUE(record.TotalSeconds);
  ASSERT_TRUE(record.GraphPercentage);
  // Life 0.5 + 8 x 0.008 runs out at the second song's eighth miss, at 3.5 s into it.
  EXPECT_NEAR(*record.DeathSecond, first->last_second + 3.5, 1.0 / 60);
  EXPECT_DOUBLE_EQ(*record.TotalSeconds, first->last_second + second->last_second);
  EXPECT_NEAR(*record.GraphPercentage, *record.DeathSecond / *record.TotalSeconds, 1e-9);
  EXPECT_TRUE(host.game.current_stage_stats(PlayerNumber::P1).failed);
}

TEST_F(CourseOnScreen, EachSongOfTheCoursePreparesItsOwnStreams) {
  sys.player(PlayerNumber::P1).ActiveModifiers.MeasureCounter = "16th";
  Play();
  const Streams& streams = sys.player(PlayerNumber::P1).Streams;
  EXPECT_EQ(streams.NotesPerMeasure.size(), 2u);  // the first song's two measures
  Until("CurrentSongChanged");
  EXPECT_EQ(streams.NotesPerMeasure.size(), 4u);
}

TEST_F(CourseOnScreen, NoKeyboardRestartInACourse) {
  host.prefs.set("EventMode", true);
  host.theme_prefs.set("KeyboardFeatures", true);
  EXPECT_FALSE(KeyboardRestartAllowed(sys));
  host.game.set_course_mode(false);
  EXPECT_TRUE(KeyboardRestartAllowed(sys));
}

}  // namespace
}  // namespace qlv
