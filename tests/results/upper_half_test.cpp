/*
 * Tests the upper half of the results screen for one player: grade, percent, records and small
 * surprises. The decisions are plain functions over structs of facts, so most cases fill in such a
 * struct and need no host. The fixture tests then load a full system, put statistics, courses or
 * trails into the host and build the half anew with UpperHalf::Make. Building it also writes to
 * the player's shared state, namely whether a name is to be entered.
 */
#include "results/upper_half.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "results/context.hpp"
#include "results/load_steps.hpp"
#include "results/score_pane.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv {
namespace {

using Results::DecideRecords;
using Results::IsNice;
using Results::NiceFacts;
using Results::RecordFacts;
using Results::UpperGradeName;
using Results::WrenchEgg;

// A percent of 100 gives Tier00 whatever the grade and title were, even for the title "D".
// Otherwise that title turns a failed grade into Tier99. 99.99 is not enough for Tier00 and keeps
// its grade.
TEST(UpperGrade, TitleDAndTheQuint) {
  EXPECT_EQ(UpperGradeName("Grade_Tier03", "Song", 90), "Grade_Tier03");
  EXPECT_EQ(UpperGradeName("Grade_Failed", "D", 12), "Grade_Tier99");
  EXPECT_EQ(UpperGradeName("Grade_Tier01", "D", 100), "Grade_Tier00");
  EXPECT_EQ(UpperGradeName("Grade_Tier02", "Song", 100), "Grade_Tier00");
  EXPECT_EQ(UpperGradeName("Grade_Tier02", "D ", 99.99), "Grade_Tier02");
}

// The argument is a fraction of one and the text has no percent sign. 0.0945 gives "9.45", with no
// blank in front to fill the width.
TEST(UpperPercent, TwoDecimalsWithoutBlanks) {
  EXPECT_EQ(Results::PercentText(0.0945), "9.45");
  EXPECT_EQ(Results::PercentText(1), "100.00");
  EXPECT_EQ(Results::PercentText(0.6900), "69.00");
}

// The event mode search finds a play in the list by its score and date together, so the entries
// below differ in one or both of these from other plays.
HighScore Listed(int score, const char* date, double percent) {
  HighScore h;
  h.score = score;
  h.date = date;
  h.percent_dp = percent;
  return h;
}

TEST(UpperRecords, OutsideEventModeTheEnginesPlacesCount) {
  struct Case {
    const char* name;
    double percent;
    int machine, personal;
    bool machine_earned, personal_earned;
  };
  const Case cases[] = {
      {"placed in both", 0.5, 0, 2, true, true},
      {"exactly one percent", 0.01, 3, -1, true, false},
      {"below one percent", 0.0099, 3, 3, false, false},
      {"placed nowhere", 0.9, -1, -1, false, false},
  };
  for (const Case& c : cases) {
    RecordFacts f;
    f.percent = c.percent;
    f.machine_index = c.machine;
    f.personal_index = c.personal;
    const auto out = DecideRecords(f);
    EXPECT_EQ(out.machine, c.machine_earned) << c.name;
    EXPECT_EQ(out.personal, c.personal_earned) << c.name;
  }
}

// One set of facts is carried through the whole test and changed step by step, so each check also
// depends on the values set before it.
TEST(UpperRecords, EventModeSearchesTheMachineList) {
  RecordFacts f;
  f.event_mode = true;
  f.machine_index = -1;  // the engine places nothing in event mode
  f.percent = 0.5;
  f.play_score = 120;
  f.play_date = "2026-12-25";
  // An empty list: earned, but no place to show.
  auto out = DecideRecords(f);
  EXPECT_TRUE(out.machine);
  EXPECT_EQ(out.machine_index, -1);
  // Found at the second place.
  f.machine_list = {Listed(300, "2026-12-25", 0.9), Listed(120, "2026-12-25", 0.5)};
  out = DecideRecords(f);
  EXPECT_TRUE(out.machine);
  // Indexes start at 0. The first entry has the same date but a score of 300, so the match is the
  // second one.
  EXPECT_EQ(out.machine_index, 1);
  // Two players with the same score and date, neither named as the profile last was: no place.
  f.one_human = false;
  f.other_side_score = 120;
  f.last_used_name = "ANNA";
  f.play_name = "BOB";
  out = DecideRecords(f);
  EXPECT_EQ(out.machine_index, -1);
  // A full list the play does not beat, and no place: nothing.
  f.max_kept = 1;
  f.machine_list = {Listed(300, "2026-12-25", 0.9)};
  // The list holds one entry and may keep only one, so there is no free place, and the play's 120
  // points at 0.5 stay behind 300 at 0.9.
  out = DecideRecords(f);
  EXPECT_FALSE(out.machine);
  // At exactly 1 % only a found place counts.
  f.machine_list.clear();
  f.percent = 0.01;
  // With the same empty list 0.5 earned the record above. Outside event mode exactly 0.01 was
  // enough, because there the engine had given a place.
  EXPECT_FALSE(DecideRecords(f).machine);
}

// The digits 6 and 9 must stand next to each other in the written value: 169 and 690 count, but
// "6.90" does not, as the point parts them.
TEST(UpperNice, SixtyNineAnywhere) {
  NiceFacts base;
  base.percent = "12.34";
  base.title = "Song";
  base.meter = 9;
  EXPECT_FALSE(IsNice(base));
  // Each call changes one fact in a fresh copy of the base, which is not nice itself, so a true
  // answer comes from that one fact.
  auto with = [&](auto change) {
    NiceFacts f = base;
    change(f);
    return IsNice(f);
  };
  EXPECT_TRUE(with([](NiceFacts& f) { f.percent = "69.00"; }));
  EXPECT_TRUE(with([](NiceFacts& f) { f.percent = "96.69"; }));
  EXPECT_FALSE(with([](NiceFacts& f) { f.percent = "6.90"; }));
  EXPECT_TRUE(with([](NiceFacts& f) { f.meter = 69; }));
  EXPECT_TRUE(with([](NiceFacts& f) { f.title = "Route 69"; }));
  EXPECT_TRUE(with([](NiceFacts& f) { f.radar[0] = 169; }));
  EXPECT_TRUE(with([](NiceFacts& f) { f.counts[5] = 690; }));
}

// The percent must be above 0 and strictly below 77.42: 77.41 passes and 77.42 does not. The word
// is found inside a longer title and in either case of its first letter. With the first argument
// true the answer is no, even for a title and percent that otherwise pass.
TEST(UpperWrench, ClearedLowPlaysOfWrenchSongs) {
  EXPECT_TRUE(WrenchEgg(false, 50, "The Wrench Song", "Pack", false));
  EXPECT_FALSE(WrenchEgg(true, 50, "The Wrench Song", "Pack", false));
  EXPECT_FALSE(WrenchEgg(false, 77.42, "wrench", "Pack", false));
  EXPECT_TRUE(WrenchEgg(false, 77.41, "wrench", "Pack", false));
  EXPECT_FALSE(WrenchEgg(false, 0, "wrench", "Pack", false));
  EXPECT_FALSE(WrenchEgg(false, 50, "Song", "Pack", false));
}

// ---- The half as it is built

struct UpperHalfOnScreen : ::testing::Test {
  // Declared before sys, which is built from its services and must be destroyed before it.
  host::Host host;
  System sys{host.services()};
  const Song* song = nullptr;
  // Both sets of load steps are registered before the load. Both players join on the same chart,
  // and the style is left to each test.
  void SetUp() override {
    RegisterLookLoadSteps(sys);
    RegisterResultsLoadSteps(sys);
    sys.load();
    host.game.set_current_game("dance");
    song = host.songs.find("Quorlavine Demo/Night Drive");
    ASSERT_TRUE(song);
    host.game.set_current_song(song);
    for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) {
      host.game.join_player(pn);
      host.game.set_current_steps(pn, &song->steps[0]);
    }
  }
  // Every text under the object, depth first, each followed by "|".
  static std::string Texts(const scene::Actor& a) {
    std::string out;
    if (auto* t = dynamic_cast<const scene::Text*>(&a)) out += t->text() + "|";
    for (std::size_t i = 0; i < a.child_count(); ++i) out += Texts(*a.child_at(i));
    return out;
  }
  // An absent text gives "(none)", which keeps it apart from one that is there but empty; the
  // versus case below expects the empty one.
  static std::string Text(const scene::Frame& side, std::string_view path) {
    const auto* t = scene::FindPathAs<const scene::Text>(&side, path);
    return t ? t->text() : "(none)";
  }
};

// The players' own statistics are a failed 0.5 with no place, and the routine's are a pass at
// index 2, shown as #3. Whichever set is used can therefore be told from the grade and from the
// record line.
TEST_F(UpperHalfOnScreen, TheRoutineGradesAndPlacesBothSidesByItsOwnStatistics) {
  for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) {
    PlayerStageStats& own = host.game.mutable_stage_stats(pn);
    own.grade = "Grade_Failed";
    own.percent_dp = 0.5;
    own.machine_high_score_index = -1;
  }
  struct Case {
    const char* style;
    bool failed_letter;  // the player's own failed grade shows
    const char* machine_line;
  };
  for (const Case& c : {Case{"routine", false, "Machine record #3"}, Case{"versus", true, ""}}) {
    ASSERT_TRUE(host.game.set_style(c.style));
    // Filled in for versus as well, so the empty record line there shows that these statistics are
    // ignored outside routine.
    PlayerStageStats& routine = host.game.mutable_routine_stage_stats();
    routine.grade = "Grade_Tier02";
    routine.percent_dp = 0.9;
    routine.machine_high_score_index = 2;
    for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2}) {
      // Make can set this flag and the routine case leaves it true, so without the reset the
      // versus case would see the old value.
      sys.player(pn).HighScores.EnteringName = false;
      std::unique_ptr<scene::Frame> side =
          Results::UpperHalf::Make(sys.context<ResultsContext>(), pn);
      const scene::Actor* grade = side->child("LetterGrade");
      ASSERT_TRUE(grade) << c.style;
      EXPECT_EQ(Texts(*grade).find("F|") != std::string::npos, c.failed_letter) << c.style;
      EXPECT_EQ(Text(*side, "RecordTexts/MachineRecord"), c.machine_line) << c.style;
      // The flag goes with the record line: a non-empty line means a record and so a name to
      // enter.
      EXPECT_EQ(sys.player(pn).HighScores.EnteringName, *c.machine_line != 0) << c.style;
    }
  }
}

// In course mode the meter comes from the player's trail, and the course's scripter takes the step
// artist's place. The stream breakdown is not built at all, so its child is null rather than
// hidden.
TEST_F(UpperHalfOnScreen, ACourseShowsItsTrailsMeterAndItsScripter) {
  Course course;
  course.name = "Test/Tour";
  course.title = "The Tour";
  course.scripter = "Mira";
  course.description = "two songs";
  host.game.set_current_course(course);
  host.game.set_course_mode(true);
  ASSERT_TRUE(host.game.set_style("versus"));
  Trail trail;
  trail.entries = {{song, &song->steps[0]}, {song, &song->steps[0]}};
  trail.meter = 12;
  trail.difficulty = "Difficulty_Hard";
  host.game.set_current_trail(PlayerNumber::P1, trail);
  std::unique_ptr<scene::Frame> side =
      Results::UpperHalf::Make(sys.context<ResultsContext>(), PlayerNumber::P1);
  EXPECT_EQ(Text(*side, "Meter"), "12");
  EXPECT_EQ(Text(*side, "StepArtist"), "Mira");
  EXPECT_EQ(side->child("StreamBreakdown"), nullptr);
  // Without a scripter, the course's description.
  course.scripter.clear();
  host.game.set_current_course(course);
  side = Results::UpperHalf::Make(sys.context<ResultsContext>(), PlayerNumber::P1);
  EXPECT_EQ(Text(*side, "StepArtist"), "two songs");
}

}  // namespace
}  // namespace qlv
