/*
 * Checks how plays are graded, awarded and kept in ranked lists. The first tests call the grading
 * functions directly. The rest share a fixture that plays one chart on a profile: End fills the
 * stage stats and calls record_stage, which writes the places back into those stats and adds the
 * score to the machine's and the profile's lists. Restart replaces the Host over the same save
 * folder, so what is read after it came from the files.
 */
#include "host/songs/high_scores.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "host/host.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

TEST(Grades, EachTierBeginsAtItsLowestShare) {
  struct Case {
    double share;
    bool failed;
    const char* grade;
  };
  const std::vector<double>& tiers = StockGradeTiers();
  for (const Case& c : {Case{1.0, false, "Grade_Tier01"}, Case{0.99999, false, "Grade_Tier02"},
                        Case{0.99, false, "Grade_Tier02"}, Case{0.9899, false, "Grade_Tier03"},
                        Case{0.96, false, "Grade_Tier04"}, Case{0.9599, false, "Grade_Tier05"},
                        Case{0.80, false, "Grade_Tier10"}, Case{0.55, false, "Grade_Tier16"},
                        Case{0.5499, false, "Grade_Tier17"}, Case{0, false, "Grade_Tier17"},
                        Case{1.0, true, "Grade_Failed"}, Case{96.0 / 100, false, "Grade_Tier04"},
                        // A share from whole dance points a hair under its edge.
                        Case{0.94 - 1e-12, false, "Grade_Tier05"}})
    EXPECT_EQ(GradeFor(c.share, c.failed, tiers), c.grade) << c.share;
}

// The worst judgment of an unbroken combo names the award, and its count picks the form: 1 is One,
// 2 to 9 SingleDigit, 10 or more FullCombo. Better judgments do not count, so 40 W2 and 1 W3 give
// OneW3. W4 has only the full combo form. A broken combo falls back to the share of steps at W3 or
// better, in bands from 80 percent: 90 of 100 gives 90PercentW3 and 79 gives none.
TEST(Grades, TheStageAwardOfAKeptPlay) {
  struct Case {
    std::map<std::string, int, std::less<>> taps;
    int let_go;
    const char* grade;
    const char* award;
  };
  const Case cases[] = {
      {{{"W1", 100}}, 0, "Grade_Tier01", "StageAward_FullComboW1"},
      {{{"W1", 100}, {"W2", 1}}, 0, "Grade_Tier02", "StageAward_OneW2"},
      {{{"W1", 100}, {"W2", 9}}, 0, "Grade_Tier02", "StageAward_SingleDigitW2"},
      {{{"W1", 100}, {"W2", 10}}, 0, "Grade_Tier02", "StageAward_FullComboW2"},
      {{{"W1", 100}, {"W2", 40}, {"W3", 1}}, 0, "Grade_Tier03", "StageAward_OneW3"},
      {{{"W1", 100}, {"W3", 9}}, 0, "Grade_Tier03", "StageAward_SingleDigitW3"},
      {{{"W1", 100}, {"W3", 10}}, 0, "Grade_Tier03", "StageAward_FullComboW3"},
      {{{"W1", 100}, {"W3", 10}, {"W4", 1}}, 0, "Grade_Tier05", "StageAward_FullComboW4"},
      // A hold let go breaks the combo; every step still a Great or better.
      {{{"W1", 100}}, 1, "Grade_Tier02", "StageAward_100PercentW3"},
      {{{"W1", 90}, {"Miss", 10}}, 0, "Grade_Tier09", "StageAward_90PercentW3"},
      {{{"W1", 80}, {"W5", 20}}, 0, "Grade_Tier12", "StageAward_80PercentW3"},
      {{{"W1", 79}, {"Miss", 21}}, 0, "Grade_Tier13", ""},
      {{{"W1", 100}}, 0, "Grade_Failed", ""},
      {{}, 0, "Grade_Tier01", ""},  // no steps
  };
  for (const Case& c : cases) {
    HighScore score;
    score.tap_note_scores = c.taps;
    score.hold_note_scores["LetGo"] = c.let_go;
    score.grade = c.grade;
    EXPECT_EQ(StageAwardOf(score), c.award) << c.award << " " << c.grade;
  }
}

// One player on a profile plays the demo's first chart; the save folder is real and outlives
// the host, so a second host (the next run) reads what the first wrote.
struct StagesEnding : ::testing::Test {
  // The order of these members matters. The initializer of `host` calls Start, which needs the
  // folder and the optional to be built already. Destruction runs the other way, so the Host is
  // gone before its folder is.
  tests::TempFolder save{"qlv-high-scores"};
  std::optional<Host> host_;  // one place for every run, so `host` always names the current one
  // The optional keeps its Host inside itself, so this reference names the new one after each
  // emplace.
  Host& host = Start();
  // These point into the current Host's songs. After a restart they dangle until Prepare finds the
  // song again.
  const Song* song = nullptr;
  const Steps* steps = nullptr;

  Host& Start() {
    HostOptions options;
    options.save_dir = save.path().string();
    host_.emplace(options);
    return *host_;
  }
  void SetUp() override { Prepare(); }
  // Apart from SetUp, this runs again after reset_game and Restart, to join the player and choose
  // the style, song, chart and profile anew.
  void Prepare() {
    host.game.join_player(PlayerNumber::P1);
    ASSERT_TRUE(host.game.set_style("single"));
    song = host.songs.find("Quorlavine Demo/Night Drive");
    ASSERT_NE(song, nullptr);
    steps = &song->steps.front();
    host.game.set_current_song(song);
    host.game.set_current_steps(PlayerNumber::P1, steps);
    ProfileInfo ada;
    ada.persistent = true;
    // Under the save folder this is LocalProfiles/00000000, where the profile's own
    // HighScores.json is kept.
    ada.dir = "/Save/LocalProfiles/00000000/";
    ada.display_name = "Ada";
    ada.last_used_high_score_name = "ADA";
    host.game.set_profile(PlayerNumber::P1, ada);
  }
  // The next run on the same save folder.
  void Restart() {
    // The old Host is destroyed before the new one is built, so two never use the folder at once.
    host_.reset();
    Start();
    Prepare();
  }
  void End(double share) {
    // Starting from empty stats keeps the places, grade and failed flag of the stage before out of
    // this one.
    host.game.mutable_stage_stats(PlayerNumber::P1) = PlayerStageStats{};
    host.game.mutable_stage_stats(PlayerNumber::P1).percent_dp = share;
    host.game.mutable_stage_stats(PlayerNumber::P1).max_combo = static_cast<int>(share * 100);
    host.high_scores.record_stage(StockGradeTiers());
  }
  // Places count from 0, the best; -1 means the score took none.
  int Place() const {
    return host.game.current_stage_stats(PlayerNumber::P1).machine_high_score_index;
  }
  std::string Read(const char* relative) const {
    std::ifstream in(save.path() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const char* relative, const std::string& text) const {
    // The folder may not exist yet, and an ofstream does not create one.
    std::filesystem::create_directories((save.path() / relative).parent_path());
    std::ofstream(save.path() / relative) << text;
  }
};

// The scores arrive as 0.90, 0.95, 0.92 and end up as 0.95, 0.92, 0.90, so the third takes place 1
// in both lists. The name comes from the profile's last used one.
TEST_F(StagesEnding, AScoreTakesItsPlaceInTheMachinesAndTheProfilesLists) {
  End(0.90);
  EXPECT_EQ(Place(), 0);
  End(0.95);
  EXPECT_EQ(Place(), 0);
  End(0.92);
  EXPECT_EQ(Place(), 1);
  EXPECT_EQ(host.game.current_stage_stats(PlayerNumber::P1).personal_high_score_index, 1);
  EXPECT_EQ(host.game.current_stage_stats(PlayerNumber::P1).grade, "Grade_Tier06");
  const std::vector<HighScore> list = host.high_scores.machine_scores(*song, *steps);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_DOUBLE_EQ(list[0].percent_dp, 0.95);
  EXPECT_DOUBLE_EQ(list[2].percent_dp, 0.90);
  EXPECT_EQ(list[0].name, "ADA");
  EXPECT_EQ(host.high_scores.profile_scores(PlayerNumber::P1, *song, *steps).size(), 3u);
  // The gameplay screen's kept scores are the profile's.
  EXPECT_EQ(host.gameplay.high_scores(PlayerNumber::P1).size(), 3u);
}

// A ranking name goes to the scores recorded since the last reset_game, in the machine's and the
// profile's lists. The list ends as 0.95, 0.90, 0.80, so the renamed scores stand on both sides of
// one that must keep its old name.
TEST_F(StagesEnding, ARankingNameNamesTheScoresOfThisGameAndIsKept) {
  host.game.reset_game();
  Prepare();
  End(0.90);               // the machine's and the profile's first
  host.game.reset_game();  // a new game: the earlier score is not this game's
  Prepare();
  End(0.80);
  End(0.95);
  EXPECT_EQ(host.game.current_stage_stats(PlayerNumber::P1).high_score_name, "ADA");
  EXPECT_EQ(host.game.current_stage_stats(PlayerNumber::P1).high_score_date, "2026-12-25");
  // More than four characters, or one name entry does not offer, reaches nothing.
  for (const char* refused : {"ABCDE", "ab", "A B", "Ada"})
    EXPECT_FALSE(host.high_scores.give_ranking_name(PlayerNumber::P1, refused)) << refused;
  // Four characters is the longest name accepted. The lists are read after a restart, which shows
  // that the new name reached the files and not just memory.
  EXPECT_TRUE(host.high_scores.give_ranking_name(PlayerNumber::P1, "QV!9"));
  Restart();
  for (const std::vector<HighScore>& list :
       {host.high_scores.machine_scores(*song, *steps),
        host.high_scores.profile_scores(PlayerNumber::P1, *song, *steps)}) {
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "QV!9");  // 0.95
    EXPECT_EQ(list[1].name, "ADA");   // 0.90, of the game before
    EXPECT_EQ(list[2].name, "QV!9");  // 0.80
  }
}

// Holds and rolls are counted together: 4 + 1 held, and (5 + 2) - (4 + 1) = 2 let go.
TEST_F(StagesEnding, AScoreKeepsTheHoldsHeldAndLetGo) {
  PlayerStageStats& stats = host.game.mutable_stage_stats(PlayerNumber::P1);
  stats = PlayerStageStats{};
  stats.percent_dp = 0.9;
  stats.radar_possible_holds = 5;
  stats.radar_possible_rolls = 2;
  stats.radar_actual_holds = 4;
  stats.radar_actual_rolls = 1;
  host.high_scores.record_stage(StockGradeTiers());
  const std::vector<HighScore> list = host.high_scores.machine_scores(*song, *steps);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].hold_note_scores.at("Held"), 5);
  EXPECT_EQ(list[0].hold_note_scores.at("LetGo"), 2);
}

// The newest of equal scores ranks first, so an eleventh 0.5 takes place 0 and pushes the oldest
// out of the full list. A 0.4 would rank eleventh and is not kept.
TEST_F(StagesEnding, AnEqualScoreGoesAboveAndTheListKeepsTen) {
  for (int i = 0; i < 10; ++i) End(0.5);
  End(0.5);
  EXPECT_EQ(Place(), 0);
  EXPECT_EQ(host.high_scores.machine_scores(*song, *steps).size(), 10u);
  End(0.4);  // below ten scores: no place
  EXPECT_EQ(Place(), -1);
}

// Without a profile only the machine's list grows, and the personal place is -1. Event mode hides
// the place but still records, so the machine's list goes from 1 to 2.
TEST_F(StagesEnding, AGuestKeepsNoListAndEventModeReportsNoPlace) {
  host.game.set_profile(PlayerNumber::P1, std::nullopt);
  End(0.7);
  EXPECT_EQ(Place(), 0);
  EXPECT_EQ(host.game.current_stage_stats(PlayerNumber::P1).personal_high_score_index, -1);
  EXPECT_TRUE(host.high_scores.profile_scores(PlayerNumber::P1, *song, *steps).empty());
  host.game.set_temporary_event_mode(true);
  End(0.99);
  EXPECT_EQ(Place(), -1);
  EXPECT_EQ(host.high_scores.machine_scores(*song, *steps).size(), 2u);  // kept all the same
}

TEST_F(StagesEnding, TheListsAreKeptForTheNextRun) {
  End(0.80);
  End(0.90);
  End(0.80);  // above the earlier 0.80
  Restart();
  for (const std::vector<HighScore>& list :
       {host.high_scores.machine_scores(*song, *steps),
        host.high_scores.profile_scores(PlayerNumber::P1, *song, *steps)}) {
    ASSERT_EQ(list.size(), 3u);
    EXPECT_DOUBLE_EQ(list[0].percent_dp, 0.90);
    EXPECT_EQ(list[0].name, "ADA");
    EXPECT_EQ(list[0].grade, "Grade_Tier07");
    EXPECT_EQ(list[0].max_combo, 90);
    EXPECT_EQ(list[0].date, "2026-12-25");
    // at() throws when the key is absent, so this also checks that a count of 0 is written to the
    // file and read back.
    EXPECT_EQ(list[0].tap_note_scores.at("W1"), 0);
  }
  // The run goes on from the kept lists.
  End(0.85);
  // 0.85 falls between 0.90 and the two scores of 0.80.
  EXPECT_EQ(Place(), 1);
  EXPECT_EQ(host.high_scores.machine_scores(*song, *steps).size(), 4u);
  EXPECT_FALSE(host.log.contains(LogLevel::Error, "high scores"));
}

// In course mode a play belongs to the course and trail, not to the chart played last. The two
// trails share their entries and differ only in difficulty, which is enough to give them separate
// lists.
TEST_F(StagesEnding, ACoursesPlayIsKeptAsTheCoursesForItsTrail) {
  Course course;
  course.name = "Quorlavine Demo/Night Shift";
  Trail medium;
  medium.entries = {{song, steps}};
  Trail hard = medium;
  hard.difficulty = "Difficulty_Hard";
  host.game.set_course_mode(true);
  host.game.set_current_course(course);
  host.game.set_current_trail(PlayerNumber::P1, medium);
  End(0.90);
  EXPECT_EQ(Place(), 0);
  End(0.95);
  EXPECT_EQ(Place(), 0);
  host.game.set_current_trail(PlayerNumber::P1, hard);
  End(0.80);
  EXPECT_EQ(Place(), 0) << "another trail keeps a list of its own";
  // The course's lists, not its last chart's.
  EXPECT_TRUE(host.high_scores.machine_scores(*song, *steps).empty());
  // The trail entries point at songs of the Host that ends here, so both must be filled again
  // before they are used. The kept lists are still found, which means they cannot depend on those
  // addresses.
  Restart();
  // The trails of the next run's songs.
  medium.entries = {{song, steps}};
  hard.entries = medium.entries;
  for (const std::vector<HighScore>& list :
       {host.high_scores.machine_course_scores(course, medium),
        host.high_scores.profile_course_scores(PlayerNumber::P1, course, medium)}) {
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[0].percent_dp, 0.95);
    EXPECT_EQ(list[0].name, "ADA");
  }
  ASSERT_EQ(host.high_scores.machine_course_scores(course, hard).size(), 1u);
  EXPECT_TRUE(host.high_scores.machine_scores(*song, *steps).empty());
  // Out of course mode a play is its chart's again.
  End(0.70);
  EXPECT_EQ(host.high_scores.machine_course_scores(course, medium).size(), 2u);
  EXPECT_EQ(host.high_scores.machine_scores(*song, *steps).size(), 1u);
}

// Both plays enter the machine's list, but each profile's list gets only its own. Restart puts the
// first profile back, so its list holds just the 0.70.
TEST_F(StagesEnding, AnotherChartAndAnotherProfileKeepListsOfTheirOwn) {
  End(0.70);
  ProfileInfo bo;
  bo.persistent = true;
  bo.dir = "/Save/LocalProfiles/00000001/";
  bo.display_name = "Bo";
  host.game.set_profile(PlayerNumber::P1, bo);
  End(0.60);
  Restart();
  EXPECT_EQ(host.high_scores.profile_scores(PlayerNumber::P1, *song, *steps).size(), 1u);
  EXPECT_EQ(host.high_scores.machine_scores(*song, *steps).size(), 2u);
  // The demo song may have a single chart, so the second is looked at only if there is one.
  if (song->steps.size() > 1) {
    EXPECT_TRUE(host.high_scores.machine_scores(*song, song->steps[1]).empty());
  }
}

// The texts fail in different ways: some do not parse, some have a wrong type inside, and some are
// valid JSON without the "Charts" list. All must be reported the same way.
TEST_F(StagesEnding, AFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  struct Case {
    const char* file;
    std::string text;
  };
  for (const Case& c : {Case{"MachineProfile/HighScores.json", "{\"Charts\": [ broken"},
                        Case{"MachineProfile/HighScores.json", R"({"Charts": [{"Scores": 3}]})"},
                        Case{"LocalProfiles/00000000/HighScores.json", R"({"Charts": "none"})"},
                        // Valid JSON that is not a high-score file.
                        Case{"MachineProfile/HighScores.json", "[]"},
                        Case{"MachineProfile/HighScores.json", R"({"x":1})"},
                        Case{"LocalProfiles/00000000/HighScores.json", "42"},
                        Case{"LocalProfiles/00000000/HighScores.json", "{}"}}) {
    SCOPED_TRACE(c.text);
    // Both folders are cleared so that the file written next is the only one the new run finds,
    // with no scores from the case before.
    std::filesystem::remove_all(save.path() / "MachineProfile");
    std::filesystem::remove_all(save.path() / "LocalProfiles");
    Write(c.file, c.text);
    Restart();
    End(0.75);
    EXPECT_TRUE(host.log.contains(LogLevel::Error, "could not be read"));
    // Recording a stage saves the lists, so this shows that the save leaves an unreadable file
    // alone instead of replacing it with the new score.
    EXPECT_EQ(Read(c.file), c.text);
    // This run keeps its scores all the same.
    EXPECT_EQ(host.high_scores.machine_scores(*song, *steps).size(), 1u);
    // One of the two files is unreadable in each case, yet both lists start empty and hold this
    // one score.
    EXPECT_EQ(host.high_scores.profile_scores(PlayerNumber::P1, *song, *steps).size(), 1u);
  }
}

}  // namespace
}  // namespace qlv::host
