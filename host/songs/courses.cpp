/*
 * Turns course files into courses and plays them through the game state. ParseCourse() checks one
 * file's text, and HostCourses keeps the courses that read; set_songs() must have been called
 * before it can say whether a course is playable or locked. TrailOf() resolves a course's song
 * names to songs and charts for one steps type and difficulty. StartCourse() gives the enabled
 * players such trails and seats the first song, and SeatCourseSong() moves to an entry by its
 * index, with the master player's trail deciding the song.
 */
#include "host/songs/courses.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "platform/play_style.hpp"

namespace qlv::host {
namespace {

constexpr std::string_view kCourseSuffix = ".course";
// The trailing space is part of the match, so what follows it must be the bare number.
constexpr std::string_view kSongSection = "Song ";

// A wanted "Hard" matches a chart's "Hard" or "Difficulty_Hard"; a wanted "Difficulty_Hard" does
// not match a chart that says just "Hard".
bool SameDifficulty(const std::string& chart, const std::string& wanted) {
  return chart == wanted || chart == "Difficulty_" + wanted;
}

// "Song 3" -> 3; nothing for any other name.
std::optional<int> SongNumber(std::string_view section) {
  if (section.substr(0, kSongSection.size()) != kSongSection) return std::nullopt;
  section.remove_prefix(kSongSection.size());
  // Four digits at most keep the number at 9999 or below, so the sum cannot overflow.
  if (section.empty() || section.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : section) {
    // The cast is needed because isdigit() is undefined for a negative char, which a non-ASCII
    // byte can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n > 0 ? std::optional<int>(n) : std::nullopt;
}

// A song's seconds for the clock: a number, 0 or more.
bool ReadSeconds(const std::string& text, double& out) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // Comparing `ptr` with the end refuses trailing text such as "1.5s", and isfinite() refuses
  // "inf" and "nan", which from_chars() accepts. `out` is left alone on failure.
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

// All or nothing: the first problem found ends the reading, and no partly filled course is
// returned. An unknown key or section is a problem too, so a misspelt name is reported instead of
// ignored.
std::optional<HostCourse> ParseCourse(std::string_view text, const std::string& group,
                                      const std::string& name, std::string& problem) {
  std::vector<IniProblem> problems;
  const RawIniSections sections = ParseRawIni(text, &problems);
  if (!problems.empty()) {
    problem = "line " + std::to_string(problems.front().line) + ": " + problems.front().what;
    return std::nullopt;
  }
  HostCourse course;
  course.name = group + "/" + name;
  // The file's name stands in as the title unless a Title that is not empty replaces it.
  course.title = name;
  auto course_section = sections.find("Course");
  if (course_section == sections.end()) {
    problem = "no [Course] section";
    return std::nullopt;
  }
  for (const auto& [key, value] : course_section->second) {
    if (key == "Title") {
      if (!value.empty()) course.title = value;
    } else if (key == "Scripter") {
      course.scripter = value;
    } else if (key == "Description") {
      course.description = value;
    } else if (key == "Type" && (value == "Nonstop" || value == "Survival" || value == "Endless")) {
      // Another Type value does not get here; it ends in the last branch and fails the course.
      course.type = "CourseType_" + value;
    } else if (key == "StepSeconds") {
      std::optional<TimeGains> gains = ParseTimeGains(value, problem);
      if (!gains) return std::nullopt;
      course.step_seconds = *gains;
    } else {
      problem = "unknown key " + key + " in [Course]";
      return std::nullopt;
    }
  }
  // Keeps a song's number beside its data until the sort, since the order of the sections need not
  // be the playing order: by name, "Song 10" comes before "Song 2".
  struct Numbered {
    int number = 0;
    HostCourse::Entry entry;
    double gain = 0;
  };
  std::vector<Numbered> numbered;
  for (const auto& [section, keys] : sections) {
    if (section == "Course") continue;
    const std::optional<int> number = SongNumber(section);
    if (!number) {
      problem = "unknown section [" + section + "]";
      return std::nullopt;
    }
    HostCourse::Entry entry;
    double gain = 0;
    for (const auto& [key, value] : keys) {
      if (key == "Song" && !value.empty()) {
        // A song of the course's own group, or "Group/Song"; only ever looked up by name.
        entry.song_dir = value.find('/') == std::string::npos ? group + "/" + value : value;
      } else if (key == "Difficulty" && !value.empty()) {
        entry.difficulty = value;
      } else if (key == "GainSeconds") {
        if (!ReadSeconds(value, gain)) {
          problem = "GainSeconds in [" + section + "] is not a number of seconds";
          return std::nullopt;
        }
      } else {
        problem = "unknown or empty key " + key + " in [" + section + "]";
        return std::nullopt;
      }
    }
    if (entry.song_dir.empty()) {
      problem = "[" + section + "] names no Song";
      return std::nullopt;
    }
    numbered.push_back({*number, std::move(entry), gain});
  }
  std::sort(numbered.begin(), numbered.end(),
            [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    // After the sort, position i must hold number i + 1. Songs 1, 2, 4 fail at i = 2 (4 is not 3),
    // and a double 1, 1, 2 fails at i = 1, so this one check finds gaps, duplicates and a wrong
    // start.
    if (numbered[i].number != static_cast<int>(i) + 1) {
      problem = "the songs must be numbered from 1 without gaps";
      return std::nullopt;
    }
    // The two vectors run in parallel: gain_seconds[i] belongs to entries[i].
    course.entries.push_back(std::move(numbered[i].entry));
    course.gain_seconds.push_back(numbered[i].gain);
  }
  if (course.entries.empty()) {
    problem = "a course needs a song";
    return std::nullopt;
  }
  course.estimated_stages = static_cast<int>(course.entries.size());
  return course;
}

void HostCourses::load(const HostFileSystem& files, HostLog& log, const std::string& virtual_dir) {
  // Pointers handed out earlier by find() and all_courses() are invalid from here on.
  courses_.clear();
  for (const std::string& group : files.list(virtual_dir)) {
    const std::string group_dir = virtual_dir + "/" + group;
    if (!files.is_dir(group_dir)) continue;
    for (const std::string& file : files.list(group_dir)) {
      // The length check keeps the subtraction from wrapping around and refuses a file called just
      // ".course", which would leave an empty name.
      if (file.size() <= kCourseSuffix.size() ||
          file.compare(file.size() - kCourseSuffix.size(), kCourseSuffix.size(), kCourseSuffix))
        continue;
      const std::string path = group_dir + "/" + file;
      if (files.is_dir(path)) continue;
      const std::optional<std::string> text = files.read(path);
      std::string problem = text ? "" : "could not be read";
      std::optional<HostCourse> course;
      if (text)
        course =
            ParseCourse(*text, group, file.substr(0, file.size() - kCourseSuffix.size()), problem);
      if (course)
        courses_.push_back(std::move(*course));
      else
        log.warn("Course " + path + " skipped: " + problem);
    }
  }
}

std::vector<const Course*> HostCourses::all_courses() const {
  std::vector<const Course*> out;
  for (const HostCourse& c : courses_) out.push_back(&c);
  return out;
}

bool HostCourses::playable_in(const Course& course, const std::string& steps_type) const {
  // A plain Course has no entry list, so the host's own course is looked up by its name.
  const HostCourse* own = find(course.name);
  if (!own || !songs_) return false;
  for (const HostCourse::Entry& entry : own->entries) {
    const Song* song = songs_->find(entry.song_dir);
    // One chart of the steps type is enough at whatever difficulty, because TrailOf() falls back
    // to the first such chart.
    if (!song || std::none_of(song->steps.begin(), song->steps.end(),
                              [&](const Steps& s) { return s.steps_type == steps_type; }))
      return false;
  }
  return true;
}

std::optional<int> HostCourses::lock_reason(const Course& course) const {
  const HostCourse* own = find(course.name);
  if (!own || !songs_) return 1;
  // The reasons are bits: one missing song and another locked one give 1 | 8 = 9. An unknown
  // course, or no song library, gives 1 above.
  int reason = 0;
  for (const HostCourse::Entry& entry : own->entries) {
    const Song* song = songs_->find(entry.song_dir);
    if (!song)
      reason |= 1;
    else if (song->locked_disabled)
      reason |= 8;
  }
  return reason;
}

const HostCourse* HostCourses::find(const std::string& name) const {
  auto it = std::find_if(courses_.begin(), courses_.end(),
                         [&](const HostCourse& c) { return c.name == name; });
  return it == courses_.end() ? nullptr : &*it;
}

std::optional<Trail> TrailOf(const HostCourse& course, const SongLibrary& songs,
                             const std::string& steps_type, const std::string& difficulty,
                             std::string& problem) {
  Trail trail;
  // The trail's difficulty carries the prefix in either case: "Hard" and "Difficulty_Hard" both
  // become "Difficulty_Hard".
  trail.difficulty =
      difficulty.rfind("Difficulty_", 0) == 0 ? difficulty : "Difficulty_" + difficulty;
  double meters = 0;
  for (const HostCourse::Entry& entry : course.entries) {
    const Song* song = songs.find(entry.song_dir);
    if (!song) {
      problem = "no song " + entry.song_dir;
      return std::nullopt;
    }
    // The entry's own difficulty replaces the player's. If the song has no chart at it, the choice
    // goes straight to the first chart of the type, without trying the player's difficulty.
    const std::string& wanted = entry.difficulty ? *entry.difficulty : difficulty;
    const Steps* chosen = nullptr;
    for (const Steps& steps : song->steps) {
      if (steps.steps_type != steps_type) continue;
      // Remembers the first chart of the type as the fallback while the search for the wanted
      // difficulty goes on.
      if (!chosen) chosen = &steps;
      if (SameDifficulty(steps.difficulty, wanted)) {
        chosen = &steps;
        break;
      }
    }
    if (!chosen) {
      problem = entry.song_dir + " has no chart of " + steps_type;
      return std::nullopt;
    }
    // The trail points into the song library, so those songs have to outlive it.
    trail.entries.push_back({song, chosen});
    meters += chosen->meter;
    RadarValues& r = trail.radar;
    r.taps_and_holds += chosen->radar.taps_and_holds;
    r.holds += chosen->radar.holds;
    r.rolls += chosen->radar.rolls;
    r.mines += chosen->radar.mines;
    r.jumps += chosen->radar.jumps;
    r.hands += chosen->radar.hands;
  }
  // The meter is the rounded mean: charts of 7 and 8 give 7.5, which becomes 8. A course without
  // entries would divide by zero here.
  if (!trail.entries.empty())
    trail.meter = static_cast<int>(std::lround(meters / static_cast<double>(trail.entries.size())));
  return trail;
}

bool StartCourse(HostGameState& game, const SongLibrary& songs, const HostCourse& course,
                 HostLog& log) {
  const std::string steps_type = CurrentStepsType(game);
  // The trails the course can be played with, one a difficulty, easiest first.
  std::vector<Trail> playable;
  // A difficulty that no chart has still gives a trail, made of fallback charts. TrailOf() fails
  // for a missing song or steps type, whatever the difficulty, so the list gets all five trails or
  // none.
  for (const char* difficulty : {"Beginner", "Easy", "Medium", "Hard", "Challenge"}) {
    std::string problem;
    if (std::optional<Trail> t = TrailOf(course, songs, steps_type, difficulty, problem))
      playable.push_back(std::move(*t));
  }
  game.set_playable_trails(std::move(playable));
  for (PlayerNumber pn : kPlayers) {
    if (!game.is_player_enabled(pn)) {
      // Clears a trail left from before, so that SeatCourseSong() sets no chart for a player who
      // is not playing.
      game.set_current_trail(pn, std::nullopt);
      continue;
    }
    // Read before the first song is seated, which replaces the player's current chart.
    const Steps* steps = game.current_steps(pn);
    std::string problem;
    std::optional<Trail> trail =
        TrailOf(course, songs, steps_type, steps ? steps->difficulty : "Medium", problem);
    if (!trail) {
      log.error("The course " + course.name + " cannot be played: " + problem);
      return false;
    }
    game.set_current_trail(pn, std::move(trail));
  }
  // This passes just the Course part; step_seconds belongs to HostCourse, so the clock's gains are
  // set separately.
  game.set_current_course(static_cast<const Course&>(course));
  game.set_time_gains(course.step_seconds);
  // Comes last because it takes the song and the charts from the trails set above.
  return SeatCourseSong(game, 0);
}

const Song* CourseSongAt(const HostGameState& game, int index) {
  const Trail* trail = game.current_trail(game.master_player());
  // Indexes count from 0, so a trail of three songs has 0 to 2, and 3 gives null.
  if (!trail || index < 0 || static_cast<std::size_t>(index) >= trail->entries.size())
    return nullptr;
  return trail->entries[static_cast<std::size_t>(index)].song;
}

bool SeatCourseSong(HostGameState& game, int index) {
  // Looked up before anything is set, so a wrong index leaves the game as it was.
  const Song* song = CourseSongAt(game, index);
  if (!song) return false;
  game.set_course_entry_index(index);
  game.set_current_song(song);
  for (PlayerNumber pn : kPlayers) {
    const Trail* trail = game.current_trail(pn);
    // A player without a trail, or with a shorter one, keeps the current chart.
    if (trail && static_cast<std::size_t>(index) < trail->entries.size())
      game.set_current_steps(pn, trail->entries[static_cast<std::size_t>(index)].steps);
  }
  return true;
}

}  // namespace qlv::host
