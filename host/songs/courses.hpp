#pragma once
// Courses on the host: an ordered list of songs, each with the chart to play, read from course
// files in the songs folder beside the song folders (docs/song-format.md, "Courses"), and what
// course mode keeps in the current game: each player's trail, the song being played and its
// place in the course.
//
//     [Course]
//     Title=After Dark
//     Type=Nonstop
//     Scripter=Quorlavine
//     [Song 1]
//     Song=Night Drive
//     Difficulty=Medium
//     [Song 2]
//     Song=Quorlavine Demo/Paper Lanterns
//
// A Survival course also says what each judgment gives the clock ("[Course]" `StepSeconds`,
// "W1:0.5, Miss:-4") and what each song adds as it starts ("[Song N]" `GainSeconds`).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/play/time_life.hpp"
#include "platform/songs.hpp"

namespace qlv::host {

class HostFileSystem;
class HostGameState;
class HostLog;

// The course's name is "Group/Name": the file "<Group>/<Name>.course" in the songs folder.
struct HostCourse : Course {
  struct Entry {
    std::string song_dir;                   // "Group/Song"
    std::optional<std::string> difficulty;  // "Hard"; nothing: the player's own
  };
  std::vector<Entry> entries;
  // In Survival: what each judgment gives the clock (the song's own seconds are `gain_seconds`).
  TimeGains step_seconds = TimeGains::Usual();
};

// Reads a course file's text ("Group", "Name" name it); nothing, with the problem, for a text
// that does not read.
std::optional<HostCourse> ParseCourse(std::string_view text, const std::string& group,
                                      const std::string& name, std::string& problem);

// The courses of the songs folder, in name order.
class HostCourses : public CourseLibrary {
 public:
  // Reads every "<Group>/<Name>.course" under the virtual folder; a file that does not read is
  // logged and skipped.
  void load(const HostFileSystem& files, HostLog& log, const std::string& virtual_dir = "/Songs");
  const std::vector<HostCourse>& courses() const { return courses_; }
  const HostCourse* find(const std::string& name) const;
  const Course* find_course(const std::string& name) const override { return find(name); }
  std::vector<const Course*> all_courses() const override;
  bool playable_in(const Course& course, const std::string& steps_type) const override;
  // 0, or 1 when a song is missing, 8 when one is locked away.
  std::optional<int> lock_reason(const Course& course) const override;
  // The library the courses' songs are looked up in.
  void set_songs(const SongLibrary* songs) { songs_ = songs; }

 private:
  std::vector<HostCourse> courses_;
  const SongLibrary* songs_ = nullptr;
};

// The trail a player plays the course with: each entry's chart of the steps type at the entry's
// difficulty, else at `difficulty`, else the song's first chart of that type. Nothing, with the
// problem, when a song is missing or has no chart of the type.
std::optional<Trail> TrailOf(const HostCourse& course, const SongLibrary& songs,
                             const std::string& steps_type, const std::string& difficulty,
                             std::string& problem);

// Course mode's start: the course's time gains for Survival, each enabled player's trail (at the
// difficulty of the player's chart, Medium without one), the course as the current one, then the
// course's first song. false (logged) when a trail cannot be made.
bool StartCourse(HostGameState& game, const SongLibrary& songs, const HostCourse& course,
                 HostLog& log);
// Makes entry `index` (from 0) of the master player's trail the current song, with each
// player's chart of that entry; false, and nothing changes, without such an entry.
bool SeatCourseSong(HostGameState& game, int index);
// Entry `index` of the master player's trail; null without it.
const Song* CourseSongAt(const HostGameState& game, int index);

}  // namespace qlv::host
