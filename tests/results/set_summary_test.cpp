/*
 * Checks the summary of a whole set: its paging, its texts and the rows it builds from stage
 * records. The first tests call the paging and text helpers on their own. The fixture then writes
 * stage and player records straight into the system, with no stage played, and SetSummary builds
 * its frame from them; On and the page codes drive that frame, and updates let each page turn
 * finish. Records that a test alters have to be altered before SetSummary is called.
 */
#include "results/set_summary.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "results/context.hpp"
#include "results/load_steps.hpp"
#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using namespace Results;

TEST(SummaryPages, FourStagesAPage) {
  struct Case {
    int stages, pages;
  };
  // Pages are the stages divided by four, rounded up, but never fewer than one: 8 stages fill 2
  // pages, 9 need a third and 0 still shows an empty page.
  const Case cases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 2}, {9, 3}};
  for (const Case& c : cases) EXPECT_EQ(SummaryPageCount(c.stages), c.pages) << c.stages;
  EXPECT_EQ(SummaryStageAt(1, 1), 1);
  // Three pages' arithmetic in short: (page - 1) * 4 + place, so page 2 place 4 is stage 8. Pages,
  // places and stages all count from 1.
  EXPECT_EQ(SummaryStageAt(2, 1), 5);
  EXPECT_EQ(SummaryStageAt(2, 4), 8);
}

TEST(SummaryPages, TurningNeverWraps) {
  // The arguments are the page, the page count and the step. An empty result means there is no
  // page that way, so the caller leaves the screen as it is.
  EXPECT_EQ(TurnedPage(1, 1, 1), std::nullopt);
  EXPECT_EQ(TurnedPage(1, 2, -1), std::nullopt);
  EXPECT_EQ(TurnedPage(1, 2, 1), 2);
  EXPECT_EQ(TurnedPage(2, 2, 1), std::nullopt);
  EXPECT_EQ(TurnedPage(2, 2, -1), 1);
}

TEST(SummaryPages, CodesThatTurn) {
  struct Case {
    const char* code;
    bool dedicated;
    std::optional<int> step;
  };
  // With dedicated menu buttons only those turn pages and the pad's arrows do nothing. Without
  // them the arrows do the work, left and up going back, right and down going on, and the
  // diagonals follow their left or right half. An empty step means the code is not for paging.
  const Case cases[] = {
      {"MenuLeft", true, -1}, {"MenuUp", true, -1},    {"MenuRight", true, 1},
      {"MenuDown", true, 1},  {"Right", true, {}},     {"Left", true, {}},
      {"Right", false, 1},    {"DownRight", false, 1}, {"DownLeft", false, -1},
      {"Up", false, -1},      {"Start", false, {}},    {"Screenshot", false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SummaryPageStep(c.code, c.dedicated), c.step) << c.code << " " << c.dedicated;
}

TEST(SummaryTexts, ChartTypesAndPercents) {
  EXPECT_EQ(ChartTypeKey("StepsType_Dance_Single"), "Single");
  EXPECT_EQ(ChartTypeKey("StepsType_Pump_HalfDouble"), "HalfDouble");
  // A text without the game part in the middle gives an empty key, not a guess.
  EXPECT_EQ(ChartTypeKey("Single"), "");
}

// Has no "W0" count, so by default this is a record made without the FA+ split; tests that want
// the split add the key.
PlayerStageRecord Played(const char* profile, double score, const char* grade) {
  PlayerStageRecord r;
  r.profile = profile;
  r.score = score;
  r.grade = grade;
  r.judgments = std::map<std::string, int>{{"W1", 10}, {"W2", 2}, {"W3", 0},
                                           {"W4", 0},  {"W5", 0}, {"Miss", 1}};
  r.timingwindows = std::array<bool, 5>{true, true, true, true, true};
  r.difficulty = "Difficulty_Hard";
  r.meter = 9;
  r.stepartist = "Artist";
  return r;
}

TEST(SummaryTexts, GradeAndJudgmentLines) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  PlayerStageRecord r = Played("A", 0.9, "Grade_Tier04");
  EXPECT_EQ(SummaryGrade(r), "Grade_Tier04");
  // An EX score of 100 is not enough to raise the grade while the record has no W0 count.
  r.exscore = 100;
  EXPECT_EQ(SummaryGrade(r), "Grade_Tier04");  // no FA+ counts
  auto lines = SummaryJudgmentLines(sys.tl(), r);
  EXPECT_FALSE(lines[0].shown);
  EXPECT_EQ(lines[1].color, lines[0].color);  // the whole Fantastic count in the W0 blue
  // Two rows of 13 above zero and 5 more, -31. The W0 row, when shown, stands three rows up at
  // -39.
  EXPECT_DOUBLE_EQ(lines[1].y, -2 * 13 - 5);
  (*r.judgments)["W0"] = 7;
  // With the W0 count present, the EX score of 100 now replaces the played Tier04 by Tier00.
  EXPECT_EQ(SummaryGrade(r), "Grade_Tier00");
  r.timingwindows = std::array<bool, 5>{true, true, true, false, false};
  lines = SummaryJudgmentLines(sys.tl(), r);
  EXPECT_TRUE(lines[0].shown);
  EXPECT_EQ(lines[0].count, 7);
  // Once W0 has a line of its own, W1 gives up the blue it had borrowed.
  EXPECT_NE(lines[1].color, lines[0].color);
  EXPECT_FALSE(lines[4].shown);
  EXPECT_FALSE(lines[5].shown);
  EXPECT_TRUE(lines[6].shown);
  EXPECT_DOUBLE_EQ(lines[0].y, -39);
}

struct SummaryTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  const ResultsContext& cx = sys.context<ResultsContext>();
  void SetUp() override {
    // Both sets of steps must be registered before load, which runs them.
    RegisterLookLoadSteps(sys);
    RegisterResultsLoadSteps(sys);
    sys.load();
    host.game.set_current_game("dance");
    // Seven songs, so that the second page can be reached and is still left one row short.
    for (int i = 1; i <= 7; ++i) {
      Song s;
      s.dir = "Test/Song" + std::to_string(i);
      s.group = "Test";
      s.title = "Song " + std::to_string(i);
      s.last_second = 100;
      Steps st;
      st.display_bpm_low = st.display_bpm_high = 150;
      s.steps.push_back(st);
      // Keeps pointers to the host's songs while more are added, so the host must not move the
      // earlier ones.
      songs.push_back(&host.songs.add_song(std::move(s)));
    }
    host.game.join_player(P1);
  }
  // Stages count from 1 and songs from 0, hence the s - 1. The score tells the stages apart: 0.51
  // for stage 1, 0.52 for stage 2 and so on. Only the stages named are written; older ones beyond
  // them stay.
  void Play(int stages, std::initializer_list<PlayerNumber> players = {P1}) {
    for (int s = 1; s <= stages; ++s) {
      sys.global().Stages.Stats[s] = {songs[static_cast<std::size_t>(s - 1)]->dir, 1.0};
      for (PlayerNumber pn : players) {
        PlayerStageRecord r = Played("Demo", 0.5 + s / 100.0, "Grade_Tier05");
        r.steps = &songs[static_cast<std::size_t>(s - 1)]->steps[0];
        sys.player(pn).Stages.Stats[s] = r;
      }
    }
    sys.global().Stages.PlayedThisGame = stages;
  }
  static Value Code(const char* name) {
    Value v = Value::table(true);
    v.as_table().set("Name", std::string(name));
    v.as_table().set("PlayerNumber", std::string("PlayerNumber_P1"));
    return v;
  }
  static std::string TextIn(scene::Frame& root, const std::string& row, const char* side,
                            const char* name) {
    auto* r = root.child_as<scene::Frame>(row);
    auto* f = side ? r->child_as<scene::Frame>(side) : r;
    auto* t = f ? f->child_as<scene::Text>(name) : nullptr;
    return t ? t->text() : "<none>";
  }
  std::vector<const Song*> songs;
};

TEST_F(SummaryTest, PagesForOneToSevenStages) {
  for (int stages = 1; stages <= 7; ++stages) {
    // Play only overwrites, so both sets of records are emptied to give each round exactly its own
    // stages.
    sys.player(P1).Stages.Stats.clear();
    sys.global().Stages.Stats.clear();
    Play(stages);
    std::unique_ptr<scene::Frame> root = SetSummary(cx);
    root->playcommand("On");
    root->update(0.6);
    const int pages = stages > 4 ? 2 : 1;
    EXPECT_EQ(root->child_as<scene::Text>("PageNumber")->text(), "Page 1/" + std::to_string(pages))
        << stages;
    for (int place = 1; place <= 4; ++place) {
      scene::Actor* row = root->child("StageStats_" + std::to_string(place));
      // All four rows exist from the start; those beyond the last stage are hidden, not left out.
      EXPECT_EQ(row->state().visible, place <= stages) << stages << " " << place;
    }
    EXPECT_EQ(TextIn(*root, "StageStats_1", nullptr, "Title"), "Song 1");
    root->playcommand("CodeMessage", Code("MenuRight"));
    // Long enough for the page turn to finish; the texts are read only after it.
    root->update(0.6);
    if (pages == 1) {
      EXPECT_EQ(TextIn(*root, "StageStats_1", nullptr, "Title"), "Song 1") << stages;
      continue;
    }
    EXPECT_EQ(root->child_as<scene::Text>("PageNumber")->text(), "Page 2/2");
    EXPECT_EQ(TextIn(*root, "StageStats_1", nullptr, "Title"), "Song 5");
    // On page 2 place p shows stage 4 + p, so with 6 stages the first two rows are visible and the
    // last two are not.
    for (int place = 1; place <= 4; ++place)
      EXPECT_EQ(root->child("StageStats_" + std::to_string(place))->state().visible,
                4 + place <= stages)
          << stages << " " << place;
    root->playcommand("CodeMessage", Code("MenuRight"));  // past the last page: nothing
    root->update(0.6);
    EXPECT_EQ(root->child_as<scene::Text>("PageNumber")->text(), "Page 2/2");
    root->playcommand("CodeMessage", Code("MenuLeft"));
    root->update(0.6);
    EXPECT_EQ(TextIn(*root, "StageStats_1", nullptr, "Title"), "Song 1");
  }
}

TEST_F(SummaryTest, BlocksFromTheRecords) {
  Play(3);
  // Changed before the frame is built. Rounded, 0.99996 would read 100.00; floored it is 99.99.
  sys.player(P1).Stages.Stats[3].score = 0.99996;
  PlayerStageRecord& failed = sys.player(P1).Stages.Stats[2];
  failed.grade = "Grade_Failed";
  failed.score = 0.0945;
  sys.global().Stages.Stats[2].MusicRate = 1.5;
  std::unique_ptr<scene::Frame> root = SetSummary(cx);
  EXPECT_EQ(TextIn(*root, "StageStats_1", "P1", "Score"), "51.00");
  EXPECT_EQ(TextIn(*root, "StageStats_2", "P1", "Score"), "9.45");
  // Short of every point: never 100.00, as the plate and the score pane read it too.
  EXPECT_EQ(TextIn(*root, "StageStats_3", "P1", "Score"), "99.99");
  auto* score = root->child_as<scene::Frame>("StageStats_2")
                    ->child_as<scene::Frame>("P1")
                    ->child_as<scene::Text>("Score");
  // A failed stage shows its score in pink, and the percentage itself is kept.
  EXPECT_EQ(score->state().corners[0], Look::Colors.Pink);
  EXPECT_EQ(TextIn(*root, "StageStats_1", "P1", "Chart"), "Single / Hard");
  EXPECT_EQ(TextIn(*root, "StageStats_1", nullptr, "BPM"), "150 bpm");
  // The speed is the chart's 150 times the stage's rate of 1.5. At the normal rate the part in
  // brackets is left out, as in row 1.
  EXPECT_EQ(TextIn(*root, "StageStats_2", nullptr, "BPM"),
            "225 bpm (1.5x " + host.theme.get_string("OptionTitles", "MusicRate") + ")");
  // Player 2 played nothing: an empty block.
  EXPECT_FALSE(root->child_as<scene::Frame>("StageStats_1")->child("P2")->state().visible);
  // One profile all along: no names.
  EXPECT_FALSE(root->child_as<scene::Frame>("StageStats_1")
                   ->child_as<scene::Frame>("P1")
                   ->child("Profile")
                   ->state()
                   .visible);
  // The grade's proxy points at the stock.
  auto* grade = root->child_as<scene::Frame>("StageStats_1")
                    ->child_as<scene::Frame>("P1")
                    ->child_as<scene::Proxy>("Grade");
  ASSERT_TRUE(grade && grade->target());
  EXPECT_EQ(grade->target()->name(), "Grade_Tier05");
}

TEST_F(SummaryTest, ACourseRowShowsTheCourse) {
  Play(2);
  // The record's song field holds a dir text that is looked up again when the row is built, and a
  // course's dir is accepted there as well as a song's.
  sys.global().Stages.Stats[2].song = "Quorlavine Demo/After Dark";  // a course's stage
  sys.player(P1).Stages.Stats[2].stepartist = "Quorlavine";
  sys.global().Stages.Stats[1].song = "Quorlavine Demo/Gone";  // neither song nor course
  std::unique_ptr<scene::Frame> root = SetSummary(cx);
  // With no title to show, the whole row is hidden, although player 1 still has a record for that
  // stage.
  EXPECT_FALSE(root->child("StageStats_1")->state().visible);
  EXPECT_TRUE(root->child("StageStats_2")->state().visible);
  EXPECT_EQ(TextIn(*root, "StageStats_2", nullptr, "Title"), "After Dark");
  EXPECT_EQ(TextIn(*root, "StageStats_2", "P1", "StepArtist"), "Quorlavine");
}

TEST_F(SummaryTest, ProfileNamesWhenAPlayerChangedProfiles) {
  Play(4, {P1, P2});
  // Both players used "Demo" for all four stages. One name each tells the viewer nothing new.
  EXPECT_FALSE(ShowProfileNames(cx));
  *sys.player(P1).Stages.Stats[4].profile = "[GUEST]";
  // A change by one player is enough to turn the names on.
  EXPECT_TRUE(ShowProfileNames(cx));
  // Names are listed once each, in the order they were first used.
  EXPECT_EQ(uniqueProfilesUsedForPlayer(cx, P1), (std::vector<std::string>{"Demo", "[GUEST]"}));
  // A player who joined at stage 3: names start after a gap and count for nothing.
  sys.player(P2).Stages.Stats.erase(1);
  // Player 2's records now begin at stage 2, so even a second name among them leaves the list
  // empty.
  sys.player(P2).Stages.Stats[3].profile = "Other";
  EXPECT_TRUE(uniqueProfilesUsedForPlayer(cx, P2).empty());
}

}  // namespace
}  // namespace qlv
