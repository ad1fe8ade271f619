/*
 * Checks the tutorial in its parts: the fixed script of timed events, the options the lesson is
 * played with, and the way into the mode and out of it. Choice gives the menu's command, Prepare
 * picks the song and notes the player's stages and its own event mode in the game's environment,
 * SetUpGameplay puts the lesson's options on, and Return gives back what was noted and clears the
 * notes. The tests follow that order and also break it, with the song gone, with nothing noted, or
 * with stages that do not change.
 */
#include "modes/tutorial.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/play_mode_seams.hpp"
#include "host/host.hpp"
#include "tests/modes/one_player_game.hpp"
#include "tests/player_numbers.hpp"
#include "tests/services_with.hpp"

namespace qlv {
namespace {

TEST(TutorialScript, HoldsEveryKindOfEventInItsCount) {
  std::map<std::string, int> counts;
  int held = 0, held_long = 0;
  for (const Tutorial::TutorialEvent& e : Tutorial::Script()) {
    ++counts[e.kind];
    // Short flashes are only counted by kind. A longer one is a held arrow and must have one of
    // two exact lengths.
    if (e.kind == "flash" && e.length > 0.3) {
      EXPECT_TRUE(e.length == 1.6 || e.length == 4.4) << e.beat;
      ++(e.length == 1.6 ? held : held_long);
    }
  }
  const std::map<std::string, int> expected{{"say", 51},   {"flash", 56}, {"floor", 9},
                                            {"center", 8}, {"life", 6},   {"point", 5},
                                            {"dark", 5},   {"veil", 2},   {"judgments", 2}};
  // The whole map is compared, so a kind that is not listed fails the test just as a wrong count
  // does.
  EXPECT_EQ(counts, expected);
  // The counts above add up to this: 51 + 56 + 9 + 8 + 6 + 5 + 5 + 2 + 2 = 144.
  EXPECT_EQ(Tutorial::Script().size(), 144u);
  EXPECT_EQ(held, 3);
  EXPECT_EQ(held_long, 1);
}

TEST(TutorialScript, AnchorsOnTheSongAndSaysOnlyItsOwnLines) {
  host::Host host;
  double first = 1e9, last = -1e9;
  std::set<std::string> points;
  int goes = 0;
  for (const Tutorial::TutorialEvent& e : Tutorial::Script()) {
    // These events are placed in seconds and not in beats, so they have their own bounds and must
    // not enter the first and last beat below.
    if (e.kind == "dark") {
      EXPECT_GE(e.seconds, 36);
      EXPECT_LE(e.seconds + e.length, 201);
      continue;
    }
    first = std::min(first, e.beat);
    last = std::max(last, e.beat);
    if (e.kind == "point") points.insert(e.what);
    if (e.kind != "say") continue;
    // The line is spoken by its key, so each key must have a string in the theme.
    EXPECT_TRUE(host.theme.has_string("QLVTutorial", e.key)) << e.key;
    EXPECT_GE(e.row, 1);
    EXPECT_LE(e.row, 3);
    goes += e.key == "Go" ? 1 : 0;
  }
  EXPECT_EQ(first, -8);
  EXPECT_EQ(last, 505);
  EXPECT_EQ(goes, 6);
  // The script has five point events, so five different names mean that nothing is pointed at
  // twice.
  EXPECT_EQ(points, (std::set<std::string>{"judgments", "life", "now", "progress", "targets"}));
}

TEST(TutorialOptions, KeepTheNoteskinAndTheMiniRounded) {
  struct Case {
    const char* noteskin;
    double mini;
    std::vector<std::pair<std::string, double>> mods;
  };
  // Mini comes in percent, is rounded to a whole one and is kept as a part of one: 12.5 becomes 13
  // and then 0.13. What rounds to nothing, such as 0.4, is left out and not stored as a zero.
  const Case cases[] = {
      {"quorlavine", 35, {{"Overhead", 1}, {"Mini", 0.35}}},
      {"quorlavine", 0, {{"Overhead", 1}}},
      {"quorlavine-flat", -20, {{"Overhead", 1}, {"Mini", -0.2}}},
      {"quorlavine", 12.5, {{"Overhead", 1}, {"Mini", 0.13}}},
      {"quorlavine", 0.4, {{"Overhead", 1}}},
      {"", 35, {{"Overhead", 1}, {"Mini", 0.35}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mini);
    PlayerOptions expected;  // the engine's own defaults, but for the lesson's
    expected.speed_type = 'C';
    expected.speed = 150;
    expected.mods = c.mods;
    expected.fail_type = FailType::Off;
    expected.noteskin = c.noteskin;
    // Compares the complete options, so a modifier too many fails as well as one missing.
    EXPECT_EQ(Tutorial::LessonOptions(c.noteskin, c.mini), expected);
  }
}

using TutorialMode = tests::OnePlayerGame;

TEST_F(TutorialMode, IsRefusedWithItsReason) {
  struct Case {
    const char* name;
    const char* game;
    bool remove_song, lock, no_beginner;
    const char* reason;  // nullptr: playable
  };
  const Case cases[] = {
      {"playable", "dance", false, false, false, nullptr},
      {"pump", "pump", false, false, false, "NeedsDance"},
      {"no song", "dance", true, false, false, "NeedsPack"},
      {"locked away", "dance", false, true, false, "NeedsPack"},
      {"easy and harder only", "dance", false, false, true, "NeedsPack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a host of its own, since it empties the songs and may change the game.
    tests::ScreenHarness fresh;
    fresh.load();
    host::Host& h = fresh.host;
    System& s = fresh.sys;
    h.game.set_current_game(std::string(c.game));
    // A copy, because the store it was found in is emptied on the next line.
    Song song = *h.songs.find(Tutorial::kSongPath);
    h.songs.clear();
    song.locked_disabled = c.lock;
    // Makes the first chart an easy one, which leaves the song without the beginner chart that the
    // lesson needs.
    if (c.no_beginner) song.steps.front().difficulty = "Difficulty_Easy";
    if (!c.remove_song) h.songs.add_song(song);
    const auto why = Tutorial::Unavailable(s.context<qlv::ModesContext>());
    if (!c.reason) {
      EXPECT_FALSE(why);
      continue;
    }
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, h.theme.get_string("QLVTutorial", c.reason));
    // A refused choice carries its name only, so choosing it sets no mode and opens no screen.
    EXPECT_EQ(Tutorial::Choice(s.context<qlv::ModesContext>()), "name,Tutorial");
  }
}

TEST_F(TutorialMode, ChoiceSetsTheStyleFromTheSidesJoined) {
  // The command also sets QLVMode, by which the later steps know that the tutorial is being
  // played.
  EXPECT_EQ(Tutorial::Choice(sys.context<ModesContext>()),
            "name,Tutorial; playmode,Regular; setenv,QLVMode,Tutorial; style,single; "
            "screen,ScreenProfileLoad");
  host.game.join_player(P2);
  EXPECT_EQ(Tutorial::Choice(sys.context<ModesContext>()),
            "name,Tutorial; playmode,Regular; setenv,QLVMode,Tutorial; style,versus; "
            "screen,ScreenProfileLoad");
}

TEST_F(TutorialMode, CostsNoStagesAndEndsItsOwnEventModeOnly) {
  struct Case {
    const char* name;
    bool event_mode;
    int stages;
  };
  for (const Case& c : {Case{"one stage left", false, 1}, Case{"in event mode", true, 3}}) {
    SCOPED_TRACE(c.name);
    host.prefs.set("EventMode", c.event_mode);
    host.game.set_temporary_event_mode(false);
    host.game.set_stages_left(P1, c.stages);
    host.game.set_env("QLVMode", "Tutorial");
    // Prepare does the work and gives the name of the screen to go to.
    EXPECT_EQ(sys.functions.call(fn::Tutorial::Prepare), "ScreenGameplayTutorial");
    EXPECT_EQ(host.game.current_song(), host.songs.find(Tutorial::kSongPath));
    ASSERT_NE(host.game.current_steps(P1), nullptr);
    EXPECT_EQ(host.game.current_steps(P1)->difficulty, "Difficulty_Beginner");
    // Noted only if Prepare turned event mode on itself; a machine already in event mode must stay
    // in it after the lesson.
    EXPECT_EQ(host.game.env("QLVTutorialEvent").has_value(), !c.event_mode);
    EXPECT_TRUE(host.game.is_event_mode());
    // The training song costs two stages; the game takes them as it plays.
    host.game.set_stages_left(P1, c.stages - 2);
    Tutorial::Return(sys.context<ModesContext>());
    // With one stage left the song brings the count to 1 - 2 = -1, and Return gives two back. In
    // event mode it goes from 3 to 1 and back to 3.
    EXPECT_EQ(host.game.stages_left(P1), c.stages);
    EXPECT_EQ(host.game.is_event_mode(), c.event_mode);
    EXPECT_FALSE(host.game.env("QLVTutorialStagesP1"));
    EXPECT_FALSE(host.game.env("QLVTutorialEvent"));
    EXPECT_EQ(host.game.env("QLVMode"), "Tutorial");  // the next choice clears it
    // Again, with nothing kept: nothing changes.
    Tutorial::Return(sys.context<ModesContext>());
    EXPECT_EQ(host.game.stages_left(P1), c.stages);
  }
}

TEST_F(TutorialMode, APlayerWithMoreStagesKeepsThem) {
  host.game.set_stages_left(P1, 2);
  Tutorial::Prepare(sys.context<ModesContext>());
  // More than the 2 that Prepare noted. Return only fills up to the noted number and takes nothing
  // away.
  host.game.set_stages_left(P1, 5);
  Tutorial::Return(sys.context<ModesContext>());
  EXPECT_EQ(host.game.stages_left(P1), 5);
}

TEST_F(TutorialMode, ASongGoneBeforeThePreparationChangesNothing) {
  host.game.set_stages_left(P1, 3);
  host.songs.clear();
  // Without the song the player goes back to the choice of modes, and neither a note nor event
  // mode is left behind.
  EXPECT_EQ(Tutorial::Prepare(sys.context<ModesContext>()), "ScreenSelectPlayMode2");
  EXPECT_FALSE(host.game.env("QLVTutorialStagesP1"));
  EXPECT_FALSE(host.game.env("QLVTutorialEvent"));
  EXPECT_FALSE(host.game.is_event_mode());
}

// Stages that a stage given back does not change, over the host's own.
struct StuckStages : Stages {
  // Stays at 0 however many stages are added, so the noted number can never be reached.
  int stages_left(PlayerNumber) const override { return 0; }
  void add_stage_to_player(PlayerNumber) override { ++adds; }
  int current_stage_index() const override { return real->current_stage_index(); }
  const PlayerStageStats& current_stage_stats(PlayerNumber pn) const override {
    return real->current_stage_stats(pn);
  }
  const PlayerStageStats* routine_stage_stats() const override {
    return real->routine_stage_stats();
  }
  // Not owned. It must be set before the members that pass their calls on are used.
  Stages* real = nullptr;
  int adds = 0;
};

// The fake is made before the harness, so that it outlives the system.
struct HoldsStuckStages {
  StuckStages stuck;
};

// The order of the bases matters: C++ builds them as listed and destroys them in reverse.
struct TutorialOnStuckStages : HoldsStuckStages, tests::OnePlayerGame {
  TutorialOnStuckStages()
      : OnePlayerGame({.services = [this](tests::ServiceSwaps& s) {
          stuck.real = &host.game;
          s.stages = &stuck;
        }}) {}
};

TEST_F(TutorialOnStuckStages, TheReturnStopsWhenAStageGivenBackChangesNothing) {
  // Written by hand in place of Prepare, as if three stages had been there before the lesson.
  host.game.set_env("QLVTutorialStagesP1", "3");
  Tutorial::Return(sys.context<ModesContext>());
  // One stage is tried and the count is seen not to move. Giving stages back until the count is
  // reached would never end here.
  EXPECT_EQ(stuck.adds, 1);
  EXPECT_FALSE(host.game.env("QLVTutorialStagesP1"));
}

TEST_F(TutorialMode, TheLessonReplacesTheStageOptions) {
  host.game.set_player_options_text(P1, ModsLevel::Preferred,
                                    "2x, Reverse, quorlavine-flat, 35% Mini, Hidden");
  // The size is set here as well as in the preferred options, so the two agree.
  sys.player(P1).ActiveModifiers.Mini = "35%";
  sys.functions.call(fn::Tutorial::SetUpGameplay);
  EXPECT_EQ(host.game.player_options_text(P1, ModsLevel::Stage),
            host.game.player_options_text(P1, ModsLevel::Preferred));  // not the Tutorial yet
  host.game.set_env("QLVMode", "Tutorial");
  sys.functions.call(fn::Tutorial::SetUpGameplay);
  // Noteskin and Mini are carried over from the player; the 2x gives way to C150, and Reverse and
  // Hidden are dropped.
  const PlayerOptions& o = host.game.player_options(P1, ModsLevel::Stage);
  EXPECT_EQ(o.speed_type, 'C');
  EXPECT_EQ(o.speed, 150);
  EXPECT_EQ(o.noteskin, "quorlavine-flat");
  EXPECT_DOUBLE_EQ(o.amount("Mini"), 0.35);
  EXPECT_FALSE(o.on("Reverse"));
  EXPECT_FALSE(o.on("Hidden"));
  EXPECT_TRUE(o.on("Overhead"));
  EXPECT_EQ(o.fail_type, FailType::Off);
}

}  // namespace
}  // namespace qlv
