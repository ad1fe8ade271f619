// The play modes on the gameplay screen: the Battle layer, the Survival clock, the Workout's
// plate layer and banner, the Tutorial overlay and late join's notice, each on the host's
// gameplay screen in its mode (and absent outside it).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/play/battle.hpp"
#include "host/songs/courses.hpp"
#include "modes/battle_layer.hpp"
#include "modes/late_join.hpp"
#include "modes/plate_score.hpp"
#include "modes/survival_clock.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "modes/workout_layers.hpp"
#include "platform/gameplay.hpp"
#include "players/later_subsystems.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Player 1 in single with "Night Drive" (Medium) as the current song.
struct ModeOnGameplay : tests::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
    const Song* song = host.songs.find("Quorlavine Demo/Night Drive");
    ASSERT_TRUE(song);
    host.game.set_current_song(song);
    for (const Steps& s : song->steps)
      if (s.difficulty == "Difficulty_Medium") host.game.set_current_steps(P1, &s);
  }
  void play(const std::string& screen = "ScreenGameplay") {
    host.screens.set_new_screen(screen);
    run_until_screen(screen, 200);
  }
  std::string text(std::string_view path) { return find<scene::Text>(path).text(); }
};

TEST(PlateLine, StandsUnderTheTallyWhereTheTallyStandsUnderThePlate) {
  Hud::HudView v;
  v.W = 640;
  v.H = 1138;
  v.portrait = true;
  Hud::FieldView& f = v.fields[0];
  f.enabled = f.human = true;
  f.x = 320;
  f.receptor_line = 105;
  const std::optional<Hud::TallyPlace> tally = Hud::Tally(v, PlayerNumber::P1);
  ASSERT_TRUE(tally);
  const double right = tally->x + tally->w / 2 - 4, plate = Hud::PlateHeight(v);
  EXPECT_EQ(Modes::UnderPlate(v, PlayerNumber::P1, right, 12), tally->top + tally->h + 12);
  EXPECT_EQ(Modes::UnderPlate(v, PlayerNumber::P1, 100, 12), plate + 12) << "not over the tally";
  f.reverse = true;
  f.receptor_line = 1000;
  EXPECT_EQ(Modes::UnderPlate(v, PlayerNumber::P1, right, 12), plate + 12)
      << "a tally at the foot leaves the line under the plate";
}

TEST_F(ModeOnGameplay, OutsideTheirModesTheLayersAreEmpty) {
  play();
  run_for(0.5);
  for (const char* layer : {"Battle", "Survival", "Workout", "WorkoutGoal", "TutorialOverlay"}) {
    SCOPED_TRACE(layer);
    auto& frame = find<scene::Frame>(layer);
    EXPECT_EQ(frame.child_count(), 0u);
  }
  EXPECT_TRUE(has("PlateP1"));
}

TEST_F(ModeOnGameplay, ABattleAgainstTheComputerShowsThePlatesTheTugAndTheAttacks) {
  host.game.set_play_mode(PlayMode::Rave);
  tests::MessageSpy spy = this->spy();
  play();
  EXPECT_FALSE(has("PlateP1"));  // the battle plates stand in the plates' place
  EXPECT_TRUE(has("Battle/BattlePlateP1"));
  EXPECT_TRUE(has("Battle/BattlePlateP2"));
  EXPECT_TRUE(has("Battle/LanePanelP2"));  // the computer's lane
  EXPECT_EQ(text("BattlePlateP2/Name"), host.theme.get_string("QLVBattle", "Computer"));
  run_until(
      "an attack", [&] { return spy.heard("AttackLaunched"); }, 60 * 60);
  const Value attack = spy.last("AttackLaunched");
  const std::optional<PlayerNumber> target = PlayerField(attack);
  ASSERT_TRUE(target);
  run_for(0.1);
  const std::string tag(ShortName(*target));
  EXPECT_GT(find("AttackCallOut" + tag).state().corner(scene::Corner::TopLeft).a, 0);
  // The plate the attack landed on shows it in its name's place, with its seconds.
  EXPECT_TRUE(find("BattlePlate" + tag + "/Attack").state().visible);
  EXPECT_NE(text("BattlePlate" + tag + "/Attack").find("s"), std::string::npos);
  // The tug's percents are the engine's share.
  const double share = *host.gameplay.tug_life_percent_p1();
  EXPECT_EQ(text("Tug/PercentP1"), Battle::TugTextsOf(share).p1);
  EXPECT_EQ(text("Tug/PercentP2"), Battle::TugTextsOf(share).p2);
  // The side's current options are its song's with the attack's modifiers over them.
  const PlayerOptions& song = host.game.player_options(*target, ModsLevel::Song);
  PlayerOptions dressed = song;
  host::BattleState::ApplyAttack(attack.get("Modifiers").as_text(), dressed);
  EXPECT_NE(dressed, song);
  EXPECT_EQ(host.game.player_options(*target, ModsLevel::Current), dressed);
  // Once the attacks on the side have run out it looks as it did.
  run_until(
      "the attack's end",
      [&] {
        return host.game.player_options(*target, ModsLevel::Current) ==
               host.game.player_options(*target, ModsLevel::Song);
      },
      60 * 40);
}

TEST_F(ModeOnGameplay, SurvivalShowsTheTimeLeftWhatStepsGaveAndWhatASongAdds) {
  host.game.change_play_mode(PlayMode::Oni);
  const host::HostCourse* course = host.courses.find("Quorlavine Demo/Night Shift");
  ASSERT_TRUE(course);
  ASSERT_TRUE(host::StartCourse(host.game, host.songs, *course, host.log));
  tests::MessageSpy spy = this->spy();
  play();
  run_for(0.4);
  // The first song's 45 seconds are called out over the notes.
  EXPECT_EQ(text("Survival/GainP1/Number/Text"), "+45");
  EXPECT_GT(find("Survival/GainP1").state().corner(scene::Corner::TopLeft).a, 0);
  run_until(
      "a judgment", [&] { return spy.heard("Judgment"); }, 60 * 20);
  run_for(0.1);
  // Paused, the clock stands still and the plate catches up with it.
  host.screens.top<PlayingScreen>()->PauseGame(true);
  run_frames(2);
  const double left = host.game.current_stage_stats(P1).life_remaining_seconds;
  EXPECT_GT(left, 0);
  EXPECT_EQ(text("PlateP1/Score"), Survival::ClockText(left));
  // A judged step's change is shown with its sign.
  const Value change = spy.last("LifeChanged");
  EXPECT_TRUE(change.get("Difference").is_number());
  EXPECT_EQ(text("Survival/ClockP1/Change"),
            Survival::ChangeText(change.get("Difference").as_number()));
}

TEST_F(ModeOnGameplay, AWorkoutWritesTheCaloriesAndAnnouncesTheGoalOnce) {
  host.game.set_env("QLVMode", "Workout");
  // A five-minute goal of which all but half a second was played before this stage.
  host.workouts.set_profile_settings(P1, {100, 1, 150, 300});
  host.game.begin_stage();
  host.game.add_stage_seconds(299.5);
  host.game.end_stage();
  host.game.set_temporary_event_mode(true);
  tests::MessageSpy spy = this->spy();
  play();
  run_for(0.3);
  EXPECT_NE(text("Workout/CaloriesP1/Info").find("99%"), std::string::npos);
  EXPECT_EQ(text("Workout/CaloriesP1/Unit"), host.theme.get_string("QLVWorkout", "CAL"));
  run_until(
      "the goal met", [&] { return spy.heard("QLVWorkoutGoal"); }, 60 * 10);
  run_for(0.5);
  EXPECT_EQ(spy.count("QLVWorkoutGoal"), 1);
  EXPECT_NE(
      text("Workout/CaloriesP1/Info").find(host.theme.get_string("QLVWorkout", "GoalComplete")),
      std::string::npos);
  EXPECT_GT(find("WorkoutGoal/GoalP1").state().corner(scene::Corner::TopLeft).a, 0);
  char calories[32];
  std::snprintf(calories, sizeof calories, "%.1f", host.workouts.session_calories(P1, true));
  EXPECT_EQ(text("PlateP1/Score"), calories);
  run_for(3);
  EXPECT_EQ(spy.count("QLVWorkoutGoal"), 1);
}

TEST_F(ModeOnGameplay, TheLineUnderAWorkoutPlateReadsTheClockAndTheGoalsProgress) {
  const std::string goal = Workout::GoalText(sys.context<ModesContext>(), P1);
  const std::string of = host.theme.get_string("QLVWorkout", "Of");
  const std::string complete = host.theme.get_string("QLVWorkout", "GoalComplete");
  struct Case {
    std::optional<double> progress;
    bool done;
    std::string part;
  };
  const Case cases[] = {
      {std::nullopt, false, host.theme.get_string("QLVWorkout", "NoGoal")},
      {0.0, false, "0% " + of + " " + goal},
      {0.999, false, "99% " + of + " " + goal},  // floored: not yet met
      {-0.5, false, "0% " + of + " " + goal},
      {1.0, true, complete},
      {0.4, true, complete},  // met in an earlier stage: done from the first frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(Workout::GoalPart(sys.context<ModesContext>(), P1, c.progress, c.done), c.part);
  }
  EXPECT_EQ(Workout::InfoLine(Workout::Clock(754.9), complete), "12:34  \xC2\xB7  " + complete);
}

TEST_F(ModeOnGameplay, TheTutorialSaysItsLinesAndPointsAtItsMoments) {
  host.game.set_env("QLVMode", "Tutorial");
  ASSERT_EQ(Tutorial::Prepare(sys.context<ModesContext>()), "ScreenGameplayTutorial");
  tests::MessageSpy spy = this->spy();
  play("ScreenGameplayTutorial");
  run_for(0.6);
  // The welcome is said in the lead-in (beat -8 lies before the music).
  EXPECT_LT(host.game.music_seconds(), 0);
  EXPECT_EQ(text("TutorialOverlay/Say/Line1/Text"),
            host.theme.get_string("QLVTutorial", "Welcome1"));
  EXPECT_FALSE(spy.heard("QLVTutorialPoint"));
  // The targets are pointed out at beat 28 (150 beats a minute).
  const Song* song = host.game.current_song();
  const double targets = host.songs.second_of_beat(*song, nullptr, 28);
  run_until(
      "the targets' moment", [&] { return host.game.music_seconds() >= targets + 0.05; }, 60 * 40);
  const Value point = spy.last("QLVTutorialPoint");
  EXPECT_EQ(point.get("what").as_text(), "targets");
  EXPECT_EQ(spy.count("QLVTutorialPoint"), 1);
}

TEST_F(ModeOnGameplay, StartOnTheFreeSideIsHeardOnlyWhereAJoinCanBeKept) {
  struct Case {
    const char* name;
    std::function<void(ModeOnGameplay&)> set_up;
    bool waits;
  };
  const Case cases[] = {
      {"a plain song with stages to come", [](ModeOnGameplay&) {}, true},
      {"a Battle", [](ModeOnGameplay& t) { t.host.game.set_play_mode(PlayMode::Battle); }, false},
      {"the Tutorial", [](ModeOnGameplay& t) { t.host.game.set_env("QLVMode", "Tutorial"); },
       false},
      {"a workout", [](ModeOnGameplay& t) { t.host.game.set_env("QLVMode", "Workout"); }, false},
      {"a course", [](ModeOnGameplay& t) { t.host.game.change_play_mode(PlayMode::Nonstop); },
       false},
      {"a playing-together stage",
       [](ModeOnGameplay& t) {
         t.sys.functions.define(fn::Together::StageRate, [] { return std::optional<double>(1); });
       },
       false},
      {"both pads for one player", [](ModeOnGameplay& t) { t.host.game.set_style("double"); },
       false},
      {"a style for two", [](ModeOnGameplay& t) { t.host.game.set_style("versus"); }, false},
      {"the set is over", [](ModeOnGameplay& t) { t.host.game.set_stages_left(P1, 0); }, false},
      {"the set is over in event mode",
       [](ModeOnGameplay& t) {
         t.host.game.set_stages_left(P1, 0);
         t.host.prefs.set("EventMode", true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set_up(*this);
    EXPECT_EQ(LateJoin::CanJoinNextSong(sys.context<ModesContext>(), P2), c.waits);
    EXPECT_EQ(LateJoin::Request(sys.context<ModesContext>(), P2), c.waits);
    EXPECT_EQ(LateJoin::Waiting(sys.context<ModesContext>(), P2), c.waits);
    // Asking again while waiting is refused; the side still waits.
    EXPECT_FALSE(LateJoin::Request(sys.context<ModesContext>(), P2));
    EXPECT_EQ(LateJoin::Waiting(sys.context<ModesContext>(), P2), c.waits);
    // Player 1 is joined: their side never waits.
    EXPECT_FALSE(LateJoin::Request(sys.context<ModesContext>(), P1));
    LateJoin::Forget(sys.context<ModesContext>());
    // Back to the fixture's plain song.
    host.game.set_play_mode(PlayMode::Regular);
    host.game.change_play_mode(PlayMode::Regular);
    host.game.remove_env("QLVMode");
    sys.functions.define(fn::Together::StageRate, [] { return std::optional<double>(); });
    ASSERT_TRUE(host.game.set_style("single"));
    host.game.set_stages_left(P1, 3);
    host.prefs.set("EventMode", false);
  }
}

TEST_F(ModeOnGameplay, StartOnTheFreeSideJoinsTheNextSong) {
  tests::MessageSpy spy = this->spy();
  play();
  run_for(0.5);
  host.input.press(P2, "Start");
  run_for(0.5);
  EXPECT_TRUE(spy.heard("LateJoinRequested"));
  EXPECT_TRUE(LateJoin::Waiting(sys.context<ModesContext>(), P2));
  EXPECT_GT(find("LateJoin/NoteP2").state().corner(scene::Corner::TopLeft).a, 0.5);
  // Song selection joins the side: the style becomes the one for two, and player 2 gets a
  // chart of the wheel's song and a chart pane of their own.
  host.screens.set_new_screen("ScreenSelectMusic");
  run_until_screen("ScreenSelectMusic", 200);
  run_until(
      "player 2 joined", [&] { return host.game.is_side_joined(P2); }, 30);
  run_for(0.5);
  EXPECT_FALSE(LateJoin::Waiting(sys.context<ModesContext>(), P2));
  ASSERT_TRUE(host.game.current_style());
  EXPECT_EQ(host.game.current_style()->name, "versus");
  EXPECT_TRUE(host.game.current_steps(P2));
  EXPECT_EQ(PlayerField(spy.last("PlayerJoined")), P2);
  EXPECT_TRUE(find("PaneDisplayP2").state().visible);
  // The next song plays both sides' notes.
  play();
  EXPECT_TRUE(has("PlayerP1/NoteField"));
  EXPECT_TRUE(has("PlayerP2/NoteField"));
}

}  // namespace
}  // namespace qlv
