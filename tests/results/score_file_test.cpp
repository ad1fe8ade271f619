/*
 * Checks the JSON score files that are written when the evaluation screen opens. The fixture joins
 * players on a demo song, fills their live stage stats by hand and then opens
 * ScreenEvaluationStage, so each check compares the file on the host's file system with the
 * figures planted by Finish. Play has to come before Finish, and Finish before Open, because
 * opening the screen is what writes the files. The last two tests call the path and id helpers
 * directly, without a screen.
 */
#include "results/score_file.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/system.hpp"
#include "host/host.hpp"
#include "results/context.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

// Unlike a guest, who has no profile at all, this one is persistent and names a folder, and that
// folder is where its score files go.
ProfileInfo Kept(const std::string& dir, const std::string& guid) {
  ProfileInfo p;
  p.persistent = true;
  p.dir = dir;
  p.display_name = "Demo";
  p.guid = guid;
  return p;
}

struct ScoreFile : tests::ScreenTest {
  const std::string dir1 = "/Save/LocalProfiles/00000001/";
  const std::string dir2 = "/Save/LocalProfiles/00000002/";
  void Play(std::initializer_list<PlayerNumber> players) {
    join_on_demo_song(players);
    host.frame();
  }
  // Sets fixed figures in place of judged play, so the expected JSON follows by hand. W3 to W5 and
  // the mine and checkpoint counts are left as they were.
  void Finish(PlayerNumber pn, const std::string& date) {
    PlayerStageStats& s = host.game.mutable_stage_stats(pn);
    s.grade = "Grade_Tier03";
    s.score = 412;
    s.percent_dp = 0.9123;
    s.max_combo = 77;
    s.high_score_date = date;
    s.tap_note_scores[TapResult::W1] = 50;
    s.tap_note_scores[TapResult::W2] = 20;
    s.tap_note_scores[TapResult::Miss] = 3;
    s.radar_actual_holds = 4;
    s.radar_possible_holds = 6;
    s.alive_seconds = 95.5;  // the whole song, outside a Survival course
    // Differs from alive_seconds on purpose: if the writer took the wrong field, SurviveSeconds
    // would read 0 instead of 95.5.
    s.life_remaining_seconds = 0;
  }
  void Open() {
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  std::vector<std::string> Files(const std::string& dir) const {
    return sys.svc.files.list(dir + "TL-Scores/");
  }
  // A missing file fails the test without stopping it, and the null Json returned lets the
  // caller's comparisons still run.
  Json Read(const std::string& path) const {
    const std::optional<std::string> text = sys.svc.files.read(path);
    if (!text) ADD_FAILURE() << "no file " << path;
    return text ? Json::parse(*text) : Json();
  }
};

TEST_F(ScoreFile, ARecordOfTheFinishedStageForAKeptProfileOnly) {
  ASSERT_TRUE(host.theme_prefs.set("WriteCustomScores", Value(true)));
  Play({P1, P2});
  host.game.set_profile(P1, Kept(dir1, "guid-one"));
  Finish(P1, "2026-12-27 17:40:05");
  Finish(P2, "2026-12-27 17:40:05");  // a guest: no file
  Open();
  // Only the colons go from the date, 17:40:05 becoming 174005; the DateTime inside the file keeps
  // them. The exact list also proves that one file was made.
  ASSERT_EQ(Files(dir1), std::vector<std::string>{"2026-12-27 174005.json"});
  const Json r = Read(dir1 + "TL-Scores/2026-12-27 174005.json");
  EXPECT_EQ(r["Version"], 1);
  EXPECT_EQ(r["GameMode"], sys.global().GameMode);
  EXPECT_TRUE(r["ThemeVersion"].is_string());
  const Json& score = r["Score"];
  // The stats hold "Grade_Tier03"; the file drops the "Grade_" prefix.
  EXPECT_EQ(score["Grade"], "Tier03");
  EXPECT_EQ(score["Score"], 412);
  EXPECT_DOUBLE_EQ(score["PercentDP"].get<double>(), 0.9123);
  EXPECT_EQ(score["MaxCombo"], 77);
  // The seconds the player stayed alive, not the time life meter's seconds left.
  EXPECT_DOUBLE_EQ(score["SurviveSeconds"].get<double>(), 95.5);
  EXPECT_EQ(score["DateTime"], "2026-12-27 17:40:05");
  EXPECT_EQ(score["PlayerGuid"], "guid-one");
  EXPECT_EQ(score["Disqualified"], false);
  EXPECT_EQ(score["TapNoteScores"]["W1"], 50);
  EXPECT_EQ(score["TapNoteScores"]["W2"], 20);
  EXPECT_EQ(score["TapNoteScores"]["Miss"], 3);
  // Judgments that Finish never set must still have a key, so a reader of the file need not test
  // for each.
  for (const char* key :
       {"W3", "W4", "W5", "HitMine", "AvoidMine", "CheckpointMiss", "CheckpointHit"})
    EXPECT_TRUE(score["TapNoteScores"].contains(key)) << key;
  EXPECT_EQ(score["HoldNoteScores"]["Held"], 4);
  // Derived, not stored: 6 possible holds less 4 held.
  EXPECT_EQ(score["HoldNoteScores"]["LetGo"], 2);
  // 50 W1 and 20 W2 make 70; the 3 misses do not count.
  EXPECT_EQ(score["Radar"]["TapsAndHolds"], 70);
  const Json& song = r["Song"];
  EXPECT_EQ(song["Dir"], sys.svc.selection.current_song()->dir.str());
  EXPECT_EQ(song["Title"], "Night Drive");
  ASSERT_TRUE(song["BPM"].is_array());
  EXPECT_LE(song["BPM"][0].get<double>(), song["BPM"][1].get<double>());
  const Json& steps = r["Steps"];
  EXPECT_EQ(steps["Difficulty"], "Medium");
  EXPECT_EQ(steps["StepsType"], "dance-single");
  EXPECT_TRUE(steps.contains("AuthorCredit"));
  EXPECT_TRUE(steps.contains("Description"));
  EXPECT_FALSE(r.contains("Course"));
  // A second play kept under the same date text gets a name of its own.
  Open();
  const std::vector<std::string> both = Files(dir1);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(Read(dir1 + "TL-Scores/" + both[0])["Score"]["Guid"],
            Read(dir1 + "TL-Scores/" + both[1])["Score"]["Guid"]);
}

TEST_F(ScoreFile, NoFileWhenOffUnderAutoplayOrForAGuest) {
  struct Case {
    const char* what;
    bool on;
    bool autoplay;
    bool kept;
  };
  const Case cases[] = {{"the preference off", false, false, true},
                        {"autoplay", true, true, true},
                        {"a guest", true, false, false}};
  Play({P1});
  // The cases share one folder and none may write, so it has to stay empty through the whole loop.
  // Each case breaks just one condition and leaves the others met.
  for (const Case& c : cases) {
    ASSERT_TRUE(host.theme_prefs.set("WriteCustomScores", Value(c.on)));
    host.game.set_controller(P1, c.autoplay ? PlayerController::Autoplay : PlayerController::Human);
    host.game.set_profile(P1, c.kept ? std::optional(Kept(dir1, "g")) : std::nullopt);
    Finish(P1, "2026-12-27 10:00:00");
    Open();
    EXPECT_TRUE(Files(dir1).empty()) << c.what;
  }
}

TEST_F(ScoreFile, AFileThatCannotBeWrittenIsLoggedAndTheOtherPlayersIsWritten) {
  ASSERT_TRUE(host.theme_prefs.set("WriteCustomScores", Value(true)));
  Play({P1, P2});
  // The failing player comes first, so player 2's file shows that the failure did not end the work
  // for the rest.
  host.game.set_profile(P1, Kept("/Nowhere/", "g1"));
  host.game.set_profile(P2, Kept(dir2, "g2"));
  Finish(P1, "2026-12-27 10:00:00");
  Finish(P2, "2026-12-27 10:00:00");
  // Cleared so that a matching line can only come from opening the screen.
  host.log.clear();
  Open();
  EXPECT_EQ(Files(dir2).size(), 1u);
  bool logged = false;
  for (const auto& line : host.log.lines())
    logged = logged || line.text.find("score file could not be written") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(ScoreFilePath, ColonsLeaveTheNameAndATakenNameGetsANumber) {
  host::Host host;
  // The plain name and "-2" are both taken, so the first date has to go on to "-3".
  host.files.write("/Save/P/TL-Scores/2026-01-02 030405.json", "{}");
  host.files.write("/Save/P/TL-Scores/2026-01-02 030405-2.json", "{}");
  struct Case {
    const char* date;
    const char* path;
  };
  for (const Case& c : {Case{"2026-01-02 03:04:05", "/Save/P/TL-Scores/2026-01-02 030405-3.json"},
                        Case{"2026-01-03 03:04:05", "/Save/P/TL-Scores/2026-01-03 030405.json"},
                        Case{"2026-01-03", "/Save/P/TL-Scores/2026-01-03.json"}})
    EXPECT_EQ(ScoreFilePath(host.files, "/Save/P/", c.date), c.path) << c.date;
}

TEST(ScoreFileGuid, VersionFourAndNeverTwiceTheSame) {
  host::Host host;
  System sys{host.services()};
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string id = RandomUuid(sys.context<ResultsContext>());
    // 32 hex digits and 4 hyphens. Position 14 holds the version digit and position 19 the
    // variant, which is one of 8, 9, a or b.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_TRUE(seen.insert(id).second);
  }
}

}  // namespace
}  // namespace qlv::Results
