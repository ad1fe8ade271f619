/*
 * Checks which play modes are offered, why one is refused, which one the menu opens on, which
 * courses a mode lists and how a battle is set up. A test puts the host's game, preferences and
 * clock into a state and asks PlayModes through the system's ModesContext, or through the function
 * table that the screens use. Table cases share one host, so whatever a case changes is set again
 * or undone for the next. Course counts are cached on the host's clock, so after a change of style
 * the clock has to pass the second before the new answer shows.
 */
#include "modes/play_modes.hpp"

#include <gtest/gtest.h>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "host/host.hpp"
#include "rankings/itl.hpp"
#include "tests/modes/one_player_game.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

struct PlayModeRules : tests::OnePlayerGame {
  // Past the course counts' second.
  void later() { host.clock.tick(2 * 60); }
  // Turns "no reason" into empty text, so that the tables can compare a playable mode and a
  // refused one in the same way.
  std::string reason(const std::string& choice) {
    const auto why = PlayModes::Unavailable(sys.context<ModesContext>(), choice);
    return why ? *why : "";
  }
};

TEST_F(PlayModeRules, TheChoicesAndWhyEachCannotBePlayed) {
  struct Case {
    const char* name;
    const char* game;
    const char* style;
    bool pay, event, itl, two;
    // A refused mode stays in this list and gives its reason beside it: on a paying machine
    // Workout is still named. A mode without courses is left out instead, as Survival is in double
    // and in pump.
    const char* choices;
    const char* workout;   // the reason's key of "QLVWorkout", or ""
    const char* tutorial;  // of "QLVTutorial"
  };
  const Case cases[] = {
      {"at home", "dance", "single", false, false, false, false,
       "Dance,Battle,Marathon,Survival,Workout,Tutorial", "", ""},
      {"two players", "dance", "versus", false, false, false, true,
       "Dance,Battle,Marathon,Survival,Workout,Tutorial", "", ""},
      {"a paying machine", "dance", "single", true, false, false, false,
       "Dance,Battle,Marathon,Survival,Workout,Tutorial", "NeedsFreePlay", ""},
      {"a paying machine in event mode", "dance", "single", true, true, false, false,
       "Dance,Battle,Marathon,Survival,Workout,Tutorial", "", ""},
      {"the event's mode on", "dance", "single", false, false, true, false,
       "Dance,ITL,Battle,Marathon,Survival,Workout,Tutorial", "", ""},
      {"no survival course in the style", "dance", "double", false, false, false, false,
       "Dance,Battle,Marathon,Workout,Tutorial", "", ""},
      {"pump", "pump", "single", false, false, false, false,
       "Dance,Battle,Marathon,Workout,Tutorial", "", "NeedsDance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.game.set_current_game(std::string(c.game));
    // Player 2 joins first, so that versus is set with both sides in.
    if (c.two) host.game.join_player(P2);
    ASSERT_TRUE(host.game.set_style(c.style));
    host.prefs.set("CoinMode", std::string(c.pay ? "CoinMode_Pay" : "CoinMode_Home"));
    host.prefs.set("EventMode", c.event);
    // Defined anew in each case, or the true of the event's case would still stand in the cases
    // after it.
    if (c.itl)
      sys.functions.define(fn::ITL::ModeShown, [] { return true; });
    else
      sys.functions.define(fn::ITL::ModeShown, [] { return false; });
    // The counts made for the style of the case before may still be kept. Without the wait, double
    // would go on listing the Survival of single.
    later();
    EXPECT_EQ(PlayModes::Choices(sys.context<ModesContext>()), c.choices);
    // The table holds the key of a theme string, so the expected text is looked up and does not
    // depend on the theme's wording.
    EXPECT_EQ(reason("Workout"),
              *c.workout ? host.theme.get_string("QLVWorkout", c.workout) : std::string());
    EXPECT_EQ(reason("Tutorial"),
              *c.tutorial ? host.theme.get_string("QLVTutorial", c.tutorial) : std::string());
    // Survival is asked about even where the list leaves it out: a missing course hides the mode
    // but gives no reason.
    for (const char* always : {"Dance", "Battle", "Marathon", "Survival"})
      EXPECT_EQ(reason(always), "") << always;
    // The mode cards show the same reason.
    EXPECT_EQ(sys.functions.call(fn::PlayModes::Unavailable, "Workout").value_or(""),
              reason("Workout"));
    // Player 2 leaves again, as the next case sets a style for one player.
    host.game.unjoin_player(P2);
  }
}

// The mode is worked out from two things, the game's play mode and QLVMode, and then checked
// against what can be played now; Dance is the answer when nothing else fits.
TEST_F(PlayModeRules, OpensOnTheModePlayedLastWhileItIsThere) {
  struct Case {
    const char* name;
    PlayMode mode;
    const char* env;  // QLVMode, "" for unset
    bool pay;
    const char* style;
    const char* expected;
  };
  // QLVMode goes before the play mode: Nonstop with "Workout" opens on Workout, while Nonstop with
  // "Dance" opens on Marathon. What is remembered must still be possible: Oni in double has no
  // survival course, and a workout on a paying machine is refused, so both give Dance. The
  // tutorial is not opened on again, though it could be played.
  const Case cases[] = {
      {"a fresh game", PlayMode::Regular, "", false, "single", "Dance"},
      {"a battle", PlayMode::Rave, "Dance", false, "single", "Battle"},
      {"a marathon", PlayMode::Nonstop, "Dance", false, "single", "Marathon"},
      {"survival", PlayMode::Oni, "Dance", false, "single", "Survival"},
      {"survival with no course left", PlayMode::Oni, "Dance", false, "double", "Dance"},
      {"after a workout of courses", PlayMode::Nonstop, "Workout", false, "single", "Workout"},
      {"a workout no longer possible", PlayMode::Regular, "Workout", true, "single", "Dance"},
      {"after the tutorial", PlayMode::Regular, "Tutorial", false, "single", "Dance"},
      {"the event's mode gone", PlayMode::Regular, "ITL", false, "single", "Dance"},
      {"an endless course", PlayMode::Endless, "Dance", false, "single", "Dance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.game.set_play_mode(c.mode);
    host.game.set_env("QLVMode", c.env);
    host.prefs.set("CoinMode", std::string(c.pay ? "CoinMode_Pay" : "CoinMode_Home"));
    ASSERT_TRUE(host.game.set_style(c.style));
    // Lets the survival count follow the style; the count of 1 from single would otherwise still
    // make "survival with no course left" open on Survival.
    later();
    EXPECT_EQ(PlayModes::Default(sys.context<ModesContext>()), c.expected);
  }
}

TEST_F(PlayModeRules, CourseCountsAreKeptForASecond) {
  // These first questions fill the cache in the single style, which the rest of the test relies
  // on.
  EXPECT_EQ(PlayModes::CountCourses(sys.context<ModesContext>(), "CourseType_Survival"), 1);
  EXPECT_EQ(PlayModes::CountCourses(sys.context<ModesContext>(), "CourseType_Nonstop"), 2);
  EXPECT_EQ(PlayModes::CountCourses(sys.context<ModesContext>(), "CourseType_Endless"), 1);
  // The style changes to one the course cannot be played in: within the second the counts stand,
  // after it they are made again.
  ASSERT_TRUE(host.game.set_style("double"));
  // Half of the second: 30 ticks leave the old counts standing, and the 120 of later() then go
  // past it.
  host.clock.tick(30);
  EXPECT_EQ(PlayModes::CountCourses(sys.context<ModesContext>(), "CourseType_Survival"), 1);
  later();
  EXPECT_EQ(PlayModes::CountCourses(sys.context<ModesContext>(), "CourseType_Survival"), 0);
  // The list is built on the same counts, so Survival goes from it as its count falls to 0.
  EXPECT_EQ(PlayModes::Choices(sys.context<ModesContext>()),
            "Dance,Battle,Marathon,Workout,Tutorial");
}

TEST_F(PlayModeRules, TheCourseWheelListsTheModesCourses) {
  // Builds a course by hand, with only a name, a type and the mark of one made from a group; it
  // need not be among the host's own courses.
  auto course = [](const char* name, const char* type, bool group) {
    Course c;
    c.name = name;
    c.type = type;
    c.auto_generated = group;
    return c;
  };
  const Course survival = course("G/S", "CourseType_Survival", false);
  const Course marathon = course("G/M", "CourseType_Nonstop", false);
  const Course group_marathon = course("G/All", "CourseType_Nonstop", true);
  const Course group_endless = course("G/AllE", "CourseType_Endless", true);
  struct Case {
    PlayMode mode;
    // Refers to the courses above, which outlive the table.
    const Course& course;
    bool listed;
  };
  // The marathon mode lists survival courses as well as its own, but the survival mode does not
  // list marathons.
  const Case cases[] = {
      {PlayMode::Oni, survival, true},
      {PlayMode::Oni, marathon, false},
      {PlayMode::Nonstop, survival, true},
      {PlayMode::Nonstop, marathon, true},
      // Made from a group: only while no other course of its kind can be played.
      {PlayMode::Nonstop, group_marathon, false},
      {PlayMode::Endless, group_endless, false},
  };
  for (const Case& c : cases) {
    host.game.set_play_mode(c.mode);
    EXPECT_EQ(PlayModes::ShowCourse(sys.context<ModesContext>(), c.course), c.listed)
        << c.course.name << " " << static_cast<int>(c.mode);
  }
  // Without the endless course the group's one is listed.
  ASSERT_TRUE(host.game.set_style("double"));
  // ShowCourse depends on how many other courses there are, so the count made in single has to run
  // out before the missing endless course is noticed.
  later();
  host.game.set_play_mode(PlayMode::Endless);
  EXPECT_TRUE(PlayModes::ShowCourse(sys.context<ModesContext>(), group_endless));
}

TEST_F(PlayModeRules, BattlesOpponents) {
  struct Case {
    const char* name;
    const char* choice;
    // The side that made the choice. It stays in the game, and the choice decides what becomes of
    // the other side.
    PlayerNumber side;
    bool both_joined;
    bool p1, p2;
    const char* style;
  };
  const Case cases[] = {
      {"player 2 takes the computer", "Computer", P2, true, false, true, "single"},
      {"player 1 takes the computer", "Computer", P1, true, true, false, "single"},
      {"a friend joins", "Player", P1, false, true, true, "versus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case sends player 1 away, so both sides are put back to a known state before each
    // choice.
    host.game.join_player(P1);
    if (c.both_joined) {
      host.game.join_player(P2);
    } else {
      host.game.unjoin_player(P2);
    }
    host.game.set_play_mode(PlayMode::Rave);
    PlayModes::ChooseOpponent(sys.context<ModesContext>(), c.choice, c.side);
    // "Computer" takes the other side out of the game and sets single, even when both had joined;
    // "Player" joins the other side and sets versus.
    EXPECT_EQ(host.game.is_side_joined(P1), c.p1);
    EXPECT_EQ(host.game.is_side_joined(P2), c.p2);
    EXPECT_EQ(host.game.current_style()->name, c.style);
    // Against the computer the free side is the computer's.
    const auto cpu = PlayModes::Cpu(sys.context<ModesContext>());
    // With two people in the battle there is no computer's side, so the result is empty.
    EXPECT_EQ(cpu.has_value(), std::string(c.choice) == "Computer");
    if (cpu) {
      EXPECT_EQ(*cpu, OtherPlayer(c.side));
    }
  }
  host.game.set_play_mode(PlayMode::Regular);
  EXPECT_FALSE(PlayModes::Cpu(sys.context<ModesContext>()));
}

TEST_F(PlayModeRules, TheComputerTakesTheHumansSpeedAndTheOtherLook) {
  // Only player 1 has joined, so the computer's side is player 2. The test above uses Rave; Battle
  // has a computer's side too.
  host.game.set_play_mode(PlayMode::Battle);
  // Options left from before on the computer's side, there to show that none of them lasts.
  host.game.set_player_options_text(P2, ModsLevel::Preferred, "3x, Hidden, Flip");
  host.game.set_player_options_text(P1, ModsLevel::Preferred, "quorlavine");
  sys.functions.call(fn::PlayModes::SetUpCpu);
  // The computer's options are written to both levels alike, so what it prefers and what it plays
  // with agree.
  EXPECT_EQ(host.game.player_options_text(P2, ModsLevel::Preferred),
            host.game.player_options_text(P2, ModsLevel::Stage));
  const PlayerOptions& cpu = host.game.player_options(P2, ModsLevel::Preferred);
  // Player 1 names no speed and so has 1x, which the computer takes over in place of its own 3x.
  EXPECT_EQ(cpu.speed_type, 'X');
  EXPECT_EQ(cpu.speed, 1);
  EXPECT_TRUE(cpu.on("Overhead"));
  EXPECT_FALSE(cpu.on("Hidden"));  // all it had is replaced
  // The human has "quorlavine", so the computer gets the flat one and the two fields can be told
  // apart.
  EXPECT_EQ(cpu.noteskin, "quorlavine-flat");
}

TEST_F(PlayModeRules, ABattleClearsTheLooksButNotSpeedNoteskinReverseOrMini) {
  host.game.set_player_options_text(P1, ModsLevel::Stage,
                                    "2x, Reverse, 25% Mini, Hidden, Drunk, Flip, Cover, Wave");
  host.game.set_player_options_text(P1, ModsLevel::Song, "2x, Reverse, Dark, Tornado");
  PlayModes::ClearForBattle(sys.context<ModesContext>());
  // Both levels are cleared, each on its own: Dark and Tornado stand only at the Song level.
  for (ModsLevel level : {ModsLevel::Stage, ModsLevel::Song}) {
    const PlayerOptions& o = host.game.player_options(P1, level);
    // Goes through the list of the code itself, so a modifier added there is checked here as well.
    for (const char* clear : PlayModes::kBattleClears) EXPECT_FALSE(o.on(clear)) << clear;
    EXPECT_TRUE(o.on("Reverse"));
    EXPECT_EQ(o.speed, 2);
  }
  // Mini is kept as a part of one, so 25% reads as 0.25. It was set at the Stage level only.
  EXPECT_DOUBLE_EQ(host.game.player_options(P1, ModsLevel::Stage).amount("Mini"), 0.25);
}

TEST(AttackNames, CommasBecomeOneBlank) {
  struct Case {
    std::optional<std::string> modifiers;
    const char* shown;
  };
  // Blanks around a comma go with it, so "2x , drunk,  tipsy" has single blanks in the end. A
  // blank without a comma stays, as in "50% mini", and no modifiers at all give empty text.
  const Case cases[] = {
      {"2x,drunk,tipsy", "2X DRUNK TIPSY"},
      {"2x , drunk,  tipsy", "2X DRUNK TIPSY"},
      {"1.5x, hidden", "1.5X HIDDEN"},
      {"50% mini", "50% MINI"},
      {std::nullopt, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayModes::AttackName(c.modifiers), c.shown) << c.shown;
}

}  // namespace
}  // namespace qlv
