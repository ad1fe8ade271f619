/*
 * Checks the high score list of the results screen and the helpers it rests on. The plain tests
 * cover which places the window shows, how a date is written and how the entry of a played stage
 * is found by score, date and name. The screen tests join players on a demo chart, end stages
 * through Play so that the host files real scores, then build a list and read its columns. Which
 * row pulses tells whether the list recognised the stage, so the On command has to be played
 * before looking.
 */
#include "results/high_score_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "results/context.hpp"
#include "scene/all.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

TEST(HighScoreListWindow, TheStagesPlaceStandsInTheLastRowOnceBeyondTheWindow) {
  struct Case {
    int n, place, first;
  };
  // The first place is place - n + 1 once the place lies beyond the window, otherwise 1: with 10
  // rows and place 13 the rows run from 4 to 13. A place of zero or below, meaning no entry,
  // leaves the window at the top.
  for (const Case& c : {Case{10, 13, 4}, Case{10, 10, 1}, Case{10, 11, 2}, Case{5, 0, 1},
                        Case{5, -3, 1}, Case{3, 3, 1}, Case{3, 4, 2}})
    EXPECT_EQ(FirstShownPlace(c.n, c.place), c.first) << c.n << " " << c.place;
}

TEST(HighScoreListDate, MonthNameDayAsWrittenAndYear) {
  const std::vector<std::string> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct Case {
    const char* date;
    const char* shown;
  };
  // The day keeps its digits as written, "06" or "9", and a time after it is dropped. A date with
  // fewer than three parts gives an empty text. A month beyond the twelve names is shown as its
  // number.
  for (const Case& c :
       {Case{"2026-12-06", "Dec 06, 2026"}, Case{"2026-03-27 18:04:11", "Mar 27, 2026"},
        Case{"2025/1/9", "Jan 9, 2025"}, Case{"2026-12", ""}, Case{"", ""},
        Case{"2026-13-01", "13 01, 2026"}})
    EXPECT_EQ(ScoreDateText(c.date, months), c.shown) << c.date;
}

TEST(HighScoreListSearch, ScoreAndDateWithTheOwnNameEventNameOrNotTheOthersScore) {
  auto entry = [](int score, const char* date) {
    HighScore h;
    h.score = score;
    h.date = date;
    return h;
  };
  // Two entries score 800 and two more share its date, so neither score nor date alone picks an
  // entry. The results below are indexes from zero, with -1 for nothing found.
  const std::vector<HighScore> list{entry(900, "2026-12-27"), entry(800, "2026-12-26"),
                                    entry(800, "2026-12-27"), entry(700, "2026-12-27")};
  struct Case {
    const char* what;
    PlayedScore played;
    int found;
  };
  // Score and date must match first. After that one of three things has to tie the entry to the
  // player: the name is their own, it is the event name and they play alone, or the other player's
  // score is different or unknown. In the last case both players have 800 and the name settles
  // nothing, so no entry is claimed.
  const Case cases[] = {
      {"own name", {800, "2026-12-27", "ADA", "ADA", false, 800}, 2},
      {"event name with one player", {800, "2026-12-27", "EVNT", std::nullopt, true, 800}, 2},
      {"event name with two players", {800, "2026-12-27", "EVNT", std::nullopt, false, 800}, -1},
      {"the other scored otherwise", {700, "2026-12-27", "", std::nullopt, false, 900}, 3},
      {"no other score known", {900, "2026-12-27", "", std::nullopt, false, std::nullopt}, 0},
      {"no entry of that date", {900, "2026-12-26", "ADA", "ADA", true, 0}, -1},
      {"same score and date, neither own name", {800, "2026-12-27", "", "BOB", false, 800}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindPlayedEntry(list, c.played), c.found) << c.what;
}

// One or two players on profiles play the demo's first chart; the host keeps their scores.
struct HighScoreListScreen : tests::ScreenTest {
  // The preferences are passed through so that a derived fixture can change the list limits.
  explicit HighScoreListScreen(std::vector<std::pair<std::string, Value>> prefs = {})
      : tests::ScreenTest({.prefs = std::move(prefs)}) {}
  const Song* song = nullptr;
  const Steps* steps = nullptr;
  // Loads the demo chart and gives each player a persistent profile. The two directories and high
  // score names differ, so entries of the two sides can be told apart.
  void Join(std::initializer_list<PlayerNumber> players) {
    song = &join_on_demo_chart(players);
    steps = &song->steps.front();
    for (PlayerNumber pn : players) {
      ProfileInfo p;
      p.persistent = true;
      p.dir = pn == P1 ? "/Save/LocalProfiles/00000000/" : "/Save/LocalProfiles/00000001/";
      p.display_name = pn == P1 ? "Ada" : "Bob";
      p.last_used_high_score_name = pn == P1 ? "ADA" : "BOB";
      host.game.set_profile(pn, p);
    }
  }
  // A stage ends with these shares and Score fields.
  void Play(std::initializer_list<std::pair<PlayerNumber, double>> shares) {
    // The shares of one call belong to one stage, which is why recording and keeping come once,
    // after the loop.
    for (const auto& [pn, share] : shares) {
      PlayerStageStats& stats = host.game.mutable_stage_stats(pn);
      stats = PlayerStageStats{};
      stats.percent_dp = share;
      stats.score = static_cast<int>(share * 1000);
    }
    // The stage enters the high score lists first and is then filed among the played stages. From
    // there rounds_ago counts back, with 1 for the stage that ended last.
    host.high_scores.record_stage(host::StockGradeTiers());
    host.game.keep_played_stages();
  }
  std::unique_ptr<scene::Frame> List(HighScoreListArgs args) {
    return HighScoreList(sys.context<ResultsContext>(), args);
  }
  // Collects one named text from the rows, top to bottom. Children that are not frames, or that
  // lack the text, are skipped without leaving a gap.
  static std::vector<std::string> Column(const scene::Frame& list, const char* text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.child_count(); ++i)
      if (const auto* row = dynamic_cast<const scene::Frame*>(list.child_at(i)))
        if (const auto* t = row->child_as<scene::Text>(text)) out.push_back(std::string(t->text()));
    return out;
  }
  // The rows that pulse once the list is on.
  static std::vector<std::string> Pulsing(scene::Frame& list) {
    // The pulse is set by the On command, so a list that has not been switched on would report
    // none.
    list.playcommand("On");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.child_count(); ++i)
      if (list.child_at(i)->effect().kind == scene::EffectKind::DiffuseShift)
        out.push_back(std::string(list.child_at(i)->name()));
    return out;
  }
};

TEST_F(HighScoreListScreen, AShortListShowsPlaceholdersAndTheLatestStagePulses) {
  Join({P1});
  Play({{P1, 0.9}});
  Play({{P1, 0.8}});
  std::unique_ptr<scene::Frame> list = List({.player = P1, .rounds_ago = 1});
  EXPECT_EQ(list->name(), "HighScoreList");
  // Five rows are the default, and ranks are written for rows without a score as well.
  EXPECT_EQ(Column(*list, "Rank"), (std::vector<std::string>{"1. ", "2. ", "3. ", "4. ", "5. "}));
  EXPECT_EQ(Column(*list, "Name"),
            (std::vector<std::string>{"ADA", "ADA", "----", "----", "----"}));
  EXPECT_EQ(Column(*list, "Score")[1], PercentScoreText(0.8));
  EXPECT_EQ(Column(*list, "Score")[2], "------");
  EXPECT_NE(Column(*list, "Date")[0].find(", 20"), std::string::npos);  // "<month> <day>, <year>"
  EXPECT_EQ(Column(*list, "Date")[4], "----------");
  EXPECT_DOUBLE_EQ(list->child("HighScoreEntry3")->state().y, 44);
  // The latest stage scored 0.8 against the earlier 0.9, so it holds the second place.
  EXPECT_EQ(Pulsing(*list), std::vector<std::string>{"HighScoreEntry2"});
  // Without a stage to compare nothing pulses; hidden scores keep the places and the pulse.
  std::unique_ptr<scene::Frame> plain = List({.player = P1});
  EXPECT_TRUE(Pulsing(*plain).empty());
  std::unique_ptr<scene::Frame> hidden = List({.player = P1, .rounds_ago = 1, .hide_scores = true});
  EXPECT_EQ(Column(*hidden, "Name")[0], "----");
  EXPECT_EQ(Column(*hidden, "Rank")[0], "1. ");
  EXPECT_EQ(Pulsing(*hidden), std::vector<std::string>{"HighScoreEntry2"});
}

TEST_F(HighScoreListScreen, InCourseModeTheCoursesListForThePlayersTrailShows) {
  Join({P1});
  Course course;
  course.name = "Quorlavine Demo/Night Shift";
  Trail trail;
  trail.entries = {{song, steps}};
  host.game.set_course_mode(true);
  // Course, trail and course mode must be in place before Play, so that the scores are filed under
  // the course and not the chart.
  host.game.set_current_course(course);
  host.game.set_current_trail(P1, trail);
  Play({{P1, 0.9}});
  Play({{P1, 0.8}});
  // An empty option asks for the machine's list, a player for that player's own. With one player
  // both hold the same two scores.
  for (std::optional<PlayerNumber> whose : {std::optional<PlayerNumber>(), std::optional(P1)}) {
    SCOPED_TRACE(whose ? "the profile's" : "the machine's");
    std::unique_ptr<scene::Frame> list = List({.player = P1, .profile_of = whose, .rounds_ago = 1});
    EXPECT_EQ(Column(*list, "Name"),
              (std::vector<std::string>{"ADA", "ADA", "----", "----", "----"}));
    EXPECT_EQ(Column(*list, "Score")[1], PercentScoreText(0.8));
    EXPECT_EQ(Pulsing(*list), std::vector<std::string>{"HighScoreEntry2"});
  }
  // This returns the entries themselves, so there are two and no placeholders.
  EXPECT_EQ(MachineListOfLatestStage(sys.context<ResultsContext>(), P1).size(), 2u);
}

TEST_F(HighScoreListScreen, TheWindowSlidesToAPlaceBeyondItAndAnEarlierStageNeedsItsChart) {
  Join({P1});
  // Falling shares put each new stage one place below the one before it.
  for (double share : {0.99, 0.98, 0.97, 0.96}) Play({{P1, share}});
  Play({{P1, 0.95}});  // fifth place
  std::unique_ptr<scene::Frame> list = List({.player = P1, .num_high_scores = 3, .rounds_ago = 1});
  // Fifth place in three rows: 5 - 3 + 1 = 3 is the first place shown.
  EXPECT_EQ(Column(*list, "Rank"), (std::vector<std::string>{"3. ", "4. ", "5. "}));
  EXPECT_EQ(Pulsing(*list), std::vector<std::string>{"HighScoreEntry3"});
  // The player's own list, with the stage two back given its chart.
  std::unique_ptr<scene::Frame> own =
      List({.player = P1, .profile_of = P1, .steps = steps, .rounds_ago = 2});
  // Two rounds back is the stage with 0.96, in fourth place, which fits the default five rows
  // without sliding.
  EXPECT_EQ(Pulsing(*own), std::vector<std::string>{"HighScoreEntry4"});
  // Without its chart an earlier stage cannot be looked up, and the list has no rows at all, not
  // even placeholders.
  EXPECT_TRUE(List({.player = P1, .rounds_ago = 2})->child_count() == 0);
  // The same holds when a song is announced but no chart comes with it.
  EXPECT_TRUE(List({.player = P1, .song_given = true})->child_count() == 0);
}

struct ShortMachineLists : HighScoreListScreen {
  ShortMachineLists() : HighScoreListScreen({{"MaxHighScoresPerListForMachine", Value(3.0)}}) {}
};

TEST_F(ShortMachineLists, TheListLimitCapsTheRows) {
  Join({P1});
  Play({{P1, 0.5}});
  // One score was played, so the limit counts placeholder rows too.
  EXPECT_EQ(List({.player = P1})->child_count(), 3u);
  // The machine's limit does not reach the profile's list, which keeps five rows.
  EXPECT_EQ(List({.player = P1, .profile_of = P1})->child_count(), 5u);
}

TEST_F(HighScoreListScreen, InEventModeTheSearchFindsTheStagesEntryOrNothingWhenTwoTie) {
  Join({P1, P2});
  host.game.set_temporary_event_mode(true);
  Play({{P1, 0.9}, {P2, 0.7}});
  // The rest of the test depends on this: in event mode the host reports no machine place, so the
  // row can only be found by searching.
  ASSERT_EQ(host.game.current_stage_stats(P1).machine_high_score_index, -1);
  // The two scores, 900 and 700, differ, so score and date are enough to tell the players' entries
  // apart.
  EXPECT_EQ(Pulsing(*List({.player = P1, .rounds_ago = 1})),
            std::vector<std::string>{"HighScoreEntry1"});
  EXPECT_EQ(Pulsing(*List({.player = P2, .rounds_ago = 1})),
            std::vector<std::string>{"HighScoreEntry2"});
  // Equal scores of the same day, neither kept under its profile's last used name: no pulse.
  Play({{P1, 0.95}, {P2, 0.95}});
  for (PlayerNumber pn : {P1, P2}) {
    // The renaming comes after the stage, so the entries still carry ADA and BOB while the
    // profiles now say ZED. The own-name match fails, and the other player's equal score rules out
    // the remaining one.
    ProfileInfo renamed = *host.game.profile(pn);
    renamed.last_used_high_score_name = "ZED";
    host.game.set_profile(pn, renamed);
  }
  EXPECT_TRUE(Pulsing(*List({.player = P1, .rounds_ago = 1})).empty());
}

}  // namespace
}  // namespace qlv::Results
