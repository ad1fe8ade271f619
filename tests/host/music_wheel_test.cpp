/*
 * Checks how the music wheel cuts songs into sections under several sorts, and which sorts it
 * refuses. The fixture puts five songs of one group into the host's library and gives the wheel a
 * score source that the tests fill by hand. A test adds its scores or files first and then calls
 * Sections(), which changes the sort, opens each section in turn and gathers the titles found
 * there. The result is compared whole, so the order of sections and of songs counts too.
 */
#include "host/screens/music_wheel.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

// Scores kept by song folder and side; the machine's under no side.
struct KeptScores : HighScores {
  std::map<std::pair<std::string, int>, std::vector<HighScore>> lists;  // side -1: the machine
  int list_size() const override { return 10; }
  // The chart is ignored: one list serves whatever chart of the song is asked about, which is
  // enough as each test song has one chart.
  std::vector<HighScore> machine_scores(const Song& song, const Steps&) const override {
    return find(song, -1);
  }
  std::vector<HighScore> profile_scores(PlayerNumber pn, const Song& song,
                                        const Steps&) const override {
    return find(song, static_cast<int>(pn));
  }
  bool give_ranking_name(PlayerNumber, const std::string&) override { return false; }
  void set_last_used_name(PlayerNumber, const std::string&) override {}
  std::vector<HighScore> find(const Song& song, int side) const {
    const auto it = lists.find({song.dir, side});
    // A song without scores gives an empty list, and looking it up adds no entry.
    return it == lists.end() ? std::vector<HighScore>{} : it->second;
  }
  void add(const std::string& dir, int side, const std::string& grade, const std::string& date) {
    HighScore score;
    score.grade = grade;
    score.date = date;
    lists[{dir, side}].push_back(score);
  }
};

struct MusicWheelSorts : ::testing::Test {
  Host host;
  KeptScores kept;
  void SetUp() override {
    host.game.join_player(P1);
    ASSERT_TRUE(host.game.set_style("single"));
    // One chart each in the style; the library's own songs stay beside them, unplayed.
    for (const auto& [title, genre] :
         std::vector<std::pair<std::string, std::string>>{{"Alpha", "trance"},
                                                          {"Bravo", "Drum and Bass"},
                                                          {"Charlie", "Trance"},
                                                          {"Delta", ""},
                                                          {"Echo", "ambient"}}) {
      Song song;
      song.dir = "Sorts/" + title;
      song.group = "Sorts";
      song.title = title;
      song.genre = genre;
      song.steps.push_back(Steps{});
      host.songs.add_song(std::move(song));
    }
    // The wheel is given a pointer to kept, so scores added later in a test body are still seen.
    host.wheel.keep_scores_from(&kept);
  }
  // Each section's name and the test songs in it, in the wheel's order.
  std::vector<std::pair<std::string, std::vector<std::string>>> Sections(WheelSort sort) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    // A refused sort gives an empty list, which no expected list here equals.
    if (!host.wheel.change_sort(sort)) return out;
    // The names are copied out before any section is toggled, because opening a section changes
    // the rows being walked.
    std::vector<std::string> names;
    for (const WheelRow& row : host.wheel.rows())
      if (row.kind == WheelRowKind::Section) names.push_back(row.text);
    for (const std::string& name : names) {
      // Toggling the section that is already open would close it and hide its songs.
      if (host.wheel.open_section() != name) host.wheel.toggle_section(name);
      std::vector<std::string> songs;
      for (const WheelRow& row : host.wheel.rows())
        if (row.song && row.song->group == "Sorts") songs.push_back(row.song->title);
      // The library's own songs stand in sections of their own.
      if (!songs.empty()) out.emplace_back(name, std::move(songs));
    }
    return out;
  }
  using List = std::vector<std::pair<std::string, std::vector<std::string>>>;
};

// The preferred-songs file is read up to its cap; a larger one is refused and reported, and the
// list read before stays.
TEST_F(MusicWheelSorts, APreferredSongsFileLargerThanItsCapIsRefused) {
  const std::string list = "---Mine\nSorts/Bravo\n";
  ASSERT_TRUE(host.files.write("/Save/list.txt", list));
  ASSERT_TRUE(host.wheel.set_preferred_songs_file("/Save/list.txt"));
  std::string large = "---Large\nSorts/Alpha\n";
  // Line breaks fill the file up to kPreferredSongsLimit + 1 bytes, one more than the cap.
  large += std::string(HostMusicWheel::kPreferredSongsLimit + 1 - large.size(), '\n');
  ASSERT_TRUE(host.files.write("/Save/large.txt", large));
  EXPECT_FALSE(host.wheel.set_preferred_songs_file("/Save/large.txt"));
  EXPECT_TRUE(host.log.contains(LogLevel::Error,
                                "/Save/large.txt are not read: the file is "
                                "larger than 4 MiB"));
  EXPECT_EQ(Sections(WheelSort::Preferred), (List{{"Mine", {"Bravo"}}}));
}

// Without regard to case "ambient" comes before "Drum and Bass"; by plain bytes the capital D
// would come first. Delta's genre is empty, so it falls under No Genre.
TEST_F(MusicWheelSorts, GenresAreSectionsByNameWithTheUngenredLast) {
  const List sections = Sections(WheelSort::Genre);
  // Genres compare without regard to case; the first spelling met names the section.
  const List want = {{"ambient", {"Echo"}},
                     {"Drum and Bass", {"Bravo"}},
                     {"trance", {"Alpha", "Charlie"}},
                     {"No Genre", {"Delta"}}};
  EXPECT_EQ(sections, want);
}

// Alpha's list holds tiers 5 and 2, the worse one first, and the better puts it beside Charlie
// under Grade 2. Echo's only score is player 1's, so it has no grade in the machine's sort and
// Grade 10 in that side's.
TEST_F(MusicWheelSorts, TopGradesCutByTheBestGradeOfEachList) {
  kept.add("Sorts/Alpha", -1, "Grade_Tier05", "2026-01-01");
  kept.add("Sorts/Alpha", -1, "Grade_Tier02", "2026-01-02");
  kept.add("Sorts/Bravo", -1, "Grade_Failed", "2026-01-03");
  kept.add("Sorts/Charlie", -1, "Grade_Tier02", "2026-01-04");
  kept.add("Sorts/Echo", static_cast<int>(P1), "Grade_Tier10", "2026-01-05");
  struct Case {
    WheelSort sort;
    List want;
  };
  for (const Case& c :
       {Case{WheelSort::TopGrades,
             {{"Grade 2", {"Alpha", "Charlie"}},
              {"Failed", {"Bravo"}},
              {"No Grade", {"Delta", "Echo"}}}},
        Case{WheelSort::TopP1Grades,
             {{"Grade 10", {"Echo"}}, {"No Grade", {"Alpha", "Bravo", "Charlie", "Delta"}}}}}) {
    SCOPED_TRACE(std::string(ShortName(c.sort)));
    EXPECT_EQ(Sections(c.sort), c.want);
    EXPECT_EQ(host.wheel.sort(), c.sort);
  }
}

// Player 1 has three scores on Bravo, two on Delta and one on Alpha, which is the popularity
// order; by newest date, 9, 5 and 3 February, the order is Alpha, Delta, Bravo. Delta's two scores
// of one day count as two. Songs without a score of that side are left out.
TEST_F(MusicWheelSorts, ASidesPopularityAndRecentReadItsProfilesScores) {
  const int p1 = static_cast<int>(P1), p2 = static_cast<int>(P2);
  for (const char* date : {"2026-02-01", "2026-02-02", "2026-02-03"})
    kept.add("Sorts/Bravo", p1, "Grade_Tier08", date);
  kept.add("Sorts/Alpha", p1, "Grade_Tier08", "2026-02-09");
  kept.add("Sorts/Delta", p1, "Grade_Tier08", "2026-02-05");
  kept.add("Sorts/Delta", p1, "Grade_Tier08", "2026-02-05");
  kept.add("Sorts/Echo", p2, "Grade_Tier08", "2026-03-01");
  kept.add("Sorts/Charlie", -1, "Grade_Tier08", "2026-03-01");  // the machine's only
  struct Case {
    WheelSort sort;
    List want;
  };
  for (const Case& c :
       {Case{WheelSort::PopularityP1, {{"Popularity", {"Bravo", "Delta", "Alpha"}}}},
        Case{WheelSort::RecentP1, {{"Recent", {"Alpha", "Delta", "Bravo"}}}},
        Case{WheelSort::PopularityP2, {{"Popularity", {"Echo"}}}},
        Case{WheelSort::RecentP2, {{"Recent", {"Echo"}}}}}) {
    SCOPED_TRACE(std::string(ShortName(c.sort)));
    EXPECT_EQ(Sections(c.sort), c.want);
  }
}

TEST_F(MusicWheelSorts, ASideWithoutScoresIsRefusedItsSorts) {
  // A known sort is set first, so the test can see that a refusal leaves it in place.
  ASSERT_TRUE(host.wheel.change_sort(WheelSort::Title));
  for (WheelSort sort : {WheelSort::PopularityP2, WheelSort::RecentP2}) {
    SCOPED_TRACE(std::string(ShortName(sort)));
    EXPECT_FALSE(host.wheel.change_sort(sort));
    EXPECT_EQ(host.wheel.sort(), WheelSort::Title);
  }
}

}  // namespace
}  // namespace qlv::host
