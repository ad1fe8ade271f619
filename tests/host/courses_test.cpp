/*
 * Checks courses from their text to their play. ParseCourse reads one file, the host's courses
 * load a folder of them, TrailOf matches the entries with charts for a player, and StartCourse
 * with SeatCourseSong puts one song after another into the game. Several tests rely on the demo
 * songs and courses that a default Host loads, so changing that content changes the expected
 * values.
 */
#include "host/songs/courses.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "host/host.hpp"

namespace qlv::host {
namespace {

TEST(Courses, ReadsTheCourseFileFormat) {
  struct Case {
    const char* text;
    std::vector<std::string> songs;  // empty: the text does not read
    // A piece of the expected message, compared by search so that the rest of the wording may
    // change.
    const char* problem = "";
  };
  // The first case lists Song 2 before Song 1, and the entries must still come out by number. It
  // also shows how a song is named: "Other/A" keeps its group, while a bare "B" takes the course's
  // group and becomes "G/B". Numbers start at 1 and may not skip, so 1 followed by 3 is refused.
  const Case cases[] = {
      {"[Course]\nTitle=T\n[Song 2]\nSong=B\nDifficulty=Hard\n[Song 1]\nSong=Other/A\n",
       {"Other/A", "G/B"}},
      {"[Course]\n[Song 1]\nSong=A\n", {"G/A"}},
      {"[Song 1]\nSong=A\n", {}, "no [Course] section"},
      {"[Course]\n", {}, "a course needs a song"},
      {"[Course]\n[Song 1]\nSong=A\n[Song 3]\nSong=B\n", {}, "numbered from 1"},
      {"[Course]\n[Song 0]\nSong=A\n", {}, "unknown section"},
      {"[Course]\n[Song 1]\nDifficulty=Hard\n", {}, "names no Song"},
      {"[Course]\n[Song 1]\nSong=A\nSpeed=2\n", {}, "unknown or empty key Speed"},
      {"[Course]\nLength=3\n[Song 1]\nSong=A\n", {}, "unknown key Length"},
      {"stray\n[Course]\n[Song 1]\nSong=A\n", {}, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    const std::optional<HostCourse> course = ParseCourse(c.text, "G", "Name", problem);
    if (c.songs.empty()) {
      EXPECT_FALSE(course);
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      continue;
    }
    ASSERT_TRUE(course) << problem;
    EXPECT_EQ(course->name, "G/Name");
    std::vector<std::string> songs;
    for (const HostCourse::Entry& e : course->entries) songs.push_back(e.song_dir);
    EXPECT_EQ(songs, c.songs);
  }
  std::string problem;
  const auto titled = ParseCourse(cases[0].text, "G", "Name", problem);
  ASSERT_TRUE(titled);
  EXPECT_EQ(titled->title, "T");
  // Entry 0 is [Song 1], which gives no difficulty; that stays unset here so that the player's own
  // can be used when the trail is made.
  EXPECT_FALSE(titled->entries[0].difficulty);
  EXPECT_EQ(titled->entries[1].difficulty, "Hard");
  // A course without a Title takes the name it was parsed under.
  EXPECT_EQ(ParseCourse(cases[1].text, "G", "Name", problem)->title, "Name");
  const auto made = ParseCourse(
      "[Course]\nScripter=Mira\nDescription=Two songs\n[Song 1]\nSong=A\n", "G", "Name", problem);
  ASSERT_TRUE(made) << problem;
  EXPECT_EQ(made->scripter, "Mira");
  EXPECT_EQ(made->description, "Two songs");
  EXPECT_TRUE(titled->scripter.empty());
}

TEST(Courses, TheDemoCoursesAreInTheSongsFolder) {
  Host host;
  // Loading the demo content must log nothing, so each line found is reported as a failure with
  // its text.
  for (const auto& l : host.log.lines()) ADD_FAILURE() << l.text;
  ASSERT_EQ(host.courses.courses().size(), 4u);
  const HostCourse* course = host.courses.find("Quorlavine Demo/After Dark");
  EXPECT_EQ(course->type, "CourseType_Nonstop");
  EXPECT_EQ(host.courses.find("Quorlavine Demo/Night Shift")->type, "CourseType_Survival");
  EXPECT_EQ(host.courses.find("Quorlavine Demo/Workout Mix")->type, "CourseType_Endless");
  ASSERT_NE(course, nullptr);
  EXPECT_EQ(course->title, "After Dark");
  ASSERT_EQ(course->entries.size(), 2u);
  EXPECT_EQ(course->entries[1].song_dir, "Quorlavine Demo/Paper Lanterns");
  // This is the name of a song, and a song must not be found as a course.
  EXPECT_EQ(host.courses.find("Quorlavine Demo/Night Drive"), nullptr);
  // Each song of the course has its background.
  for (const HostCourse::Entry& e : course->entries)
    EXPECT_TRUE(host.files.exists(host.songs.find(e.song_dir)->background)) << e.song_dir;
}

TEST(Courses, AFileThatDoesNotReadIsSkippedWithAWarning) {
  Host host;
  ASSERT_TRUE(host.files.write("/Save/Songs/G/Bad.course", "[Course]\n"));
  // Loading does not look up the songs: this course is accepted although no song A was written
  // beside it.
  ASSERT_TRUE(host.files.write("/Save/Songs/G/Good.course", "[Course]\n[Song 1]\nSong=A\n"));
  ASSERT_TRUE(host.files.write("/Save/Songs/G/notes.txt", "[Course]\n"));
  // Loading another folder replaces the list, so the demo courses are gone and one course remains.
  // The .txt file is passed over because of its extension, though its text is that of the bad
  // course.
  host.courses.load(host.files, host.log, "/Save/Songs");
  ASSERT_EQ(host.courses.courses().size(), 1u);
  EXPECT_EQ(host.courses.courses()[0].name, "G/Good");
  ASSERT_FALSE(host.log.lines().empty());
  // The warning names the file, which lets a player find the one to mend.
  EXPECT_NE(host.log.lines().back().text.find("Bad.course"), std::string::npos);
}

TEST(Courses, TrailsTakeEachEntrysChartElseThePlayers) {
  Host host;
  HostCourse course;
  course.name = "Quorlavine Demo/Test";
  // The three entries take the three ways to a chart: none named, so the player's Easy; one named
  // and present, so Hard; one named but absent, so the song's first chart, which is Beginner.
  course.entries = {{"Quorlavine Demo/Night Drive", std::nullopt},
                    {"Quorlavine Demo/Paper Lanterns", "Hard"},
                    {"Quorlavine Demo/Night Drive", "Challenge"}};  // no such chart: the first
  std::string problem;
  const std::optional<Trail> trail =
      TrailOf(course, host.songs, "StepsType_Dance_Single", "Difficulty_Easy", problem);
  ASSERT_TRUE(trail) << problem;
  ASSERT_EQ(trail->entries.size(), 3u);
  EXPECT_EQ(trail->entries[0].steps->difficulty, "Difficulty_Easy");
  EXPECT_EQ(trail->entries[1].steps->difficulty, "Difficulty_Hard");
  EXPECT_EQ(trail->entries[2].steps->difficulty, "Difficulty_Beginner");
  // The trail's figures are worked out again from its charts: taps are added up, and the meter is
  // the average rounded to the nearest whole number, so meters of 3, 4 and 4 would give 11 / 3 =
  // 3.67 and thus 4.
  double taps = 0, meters = 0;
  for (const TrailEntry& e : trail->entries) {
    taps += e.steps->radar.taps_and_holds;
    meters += e.steps->meter;
  }
  EXPECT_EQ(trail->radar.taps_and_holds, taps);
  EXPECT_EQ(trail->meter, static_cast<int>(std::lround(meters / 3)));
  EXPECT_EQ(trail->difficulty, "Difficulty_Easy");
  // The short name "Hard" is accepted too and comes back in its full form.
  EXPECT_EQ(TrailOf(course, host.songs, "StepsType_Dance_Single", "Hard", problem)->difficulty,
            "Difficulty_Hard");

  // One song that cannot be found fails the whole trail; the entry is not skipped. It is taken out
  // again below so that the next failure has a different cause.
  course.entries.push_back({"Quorlavine Demo/Gone", std::nullopt});
  EXPECT_FALSE(TrailOf(course, host.songs, "StepsType_Dance_Single", "Medium", problem));
  EXPECT_NE(problem.find("no song Quorlavine Demo/Gone"), std::string::npos);
  course.entries.pop_back();
  // The songs exist this time but have no chart of this steps type, so the player's difficulty
  // cannot help.
  EXPECT_FALSE(TrailOf(course, host.songs, "StepsType_Pump_Single", "Medium", problem));
  EXPECT_NE(problem.find("has no chart"), std::string::npos);
}

TEST(Courses, StartingACourseSeatsItsSongsInTurn) {
  Host host;
  host.game.join_player(PlayerNumber::P1);
  host.game.join_player(PlayerNumber::P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  const Song* night = host.songs.find("Quorlavine Demo/Night Drive");
  // Player 2 has chosen a chart and player 1 has not. The trails follow that: player 2 gets
  // Beginner, and player 1 gets Medium.
  host.game.set_current_steps(PlayerNumber::P2, &night->steps[0]);  // Beginner
  ASSERT_TRUE(StartCourse(host.game, host.songs, *host.courses.find("Quorlavine Demo/After Dark"),
                          host.log));
  EXPECT_EQ(host.game.current_song(), night);
  EXPECT_EQ(host.game.course_entry_index(), 0);
  // The course is the current one while the game is in course mode.
  EXPECT_EQ(host.game.current_course(), nullptr);
  host.game.set_course_mode(true);
  ASSERT_NE(host.game.current_course(), nullptr);
  EXPECT_EQ(host.game.current_course()->title, "After Dark");
  EXPECT_EQ(host.game.current_course()->scripter, "Quorlavine");
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P1)->difficulty, "Difficulty_Medium");
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P2)->difficulty, "Difficulty_Beginner");
  EXPECT_EQ(CourseSongAt(host.game, 1), host.songs.find("Quorlavine Demo/Paper Lanterns"));
  // The course has two songs, numbered from 0, so index 2 is past the end and gives null.
  EXPECT_EQ(CourseSongAt(host.game, 2), nullptr);
  ASSERT_TRUE(SeatCourseSong(host.game, 1));
  EXPECT_EQ(host.game.course_entry_index(), 1);
  EXPECT_EQ(host.game.current_song(), CourseSongAt(host.game, 1));
  // Compares pointers: the seated chart is the very one the player's trail refers to, so the two
  // cannot disagree.
  EXPECT_EQ(host.game.current_steps(PlayerNumber::P1),
            host.game.current_trail(PlayerNumber::P1)->entries[1].steps);
  // No third song: nothing changes.
  EXPECT_FALSE(SeatCourseSong(host.game, 2));
  EXPECT_EQ(host.game.course_entry_index(), 1);
}

}  // namespace
}  // namespace qlv::host
