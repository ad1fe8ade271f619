#pragma once
// The host's music wheel: the songs of the current style in the sort's order, cut into
// sections, with the open section's songs under its row and the Random, Portal and Roulette
// rows after them (or, while the sort menu is up, one row per sort).
//
// Orders: the group sort lists the groups by name and their songs by title; the title sort
// cuts by first letter ("0-9", "A".."Z", "Other"); the BPM sort by tempo bands of 20; the level
// sort by the highest meter of a chart that is not an edit; popularity lists the songs played
// most first (no sections), recent the songs played last first; the preferred sort lists the
// preferred-songs file's sections with their installed songs; the series sort lists the packs
// in the library's order; the artist sort cuts by the artist's first letter, the genre sort by
// genre (the songs without one last, "No Genre"), the length sort by whole minutes.
//
// From the kept high scores (the machine's, or the profile's of a side for the sorts named
// after it; a guest keeps none) over each song's charts of the style: the top-grades sorts cut
// the songs by their best grade ("Grade 1" for the top tier .. "Grade 17", "Failed", and the
// songs without a score last, "No Grade"); a side's popularity lists the songs its profile
// has scores of, the most scores first, and its recent sort the same songs by the latest
// score's date, latest first (the most scores first on one day). Titles compare without regard to
// ASCII case. A sort that would hold no songs is refused.
//
// In course mode the rows are the courses that can be played in the style, one row each, in
// the courses' order (no sections, no Random, Portal or Roulette).
//
// Choosing: a song or course row locks the wheel (the screen is leaving); a section row opens
// or closes it; Random chooses a random song and locks; Roulette spins (locked) and lands on a
// random song; Portal jumps to a random song and leaves the wheel free; a sort row changes the
// sort. Halting stops a spin where it is, unchosen.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/files/file_system.hpp"
#include "host/listener_list.hpp"
#include "host/songs/courses.hpp"
#include "platform/files.hpp"
#include "platform/high_scores.hpp"
#include "platform/music_wheel.hpp"
#include "platform/play_style.hpp"
#include "platform/random.hpp"

namespace qlv::host {

class HostLog;

// A grade's place, best first: "Grade_Tier01" 1 .. "Grade_Tier17" 17, anything else after.
int GradeRank(const std::string& grade);
// The top-grades sorts' section of a best grade; "No Grade" for none.
std::string GradeSectionName(const std::string& grade);

class HostMusicWheel : public MusicWheel {
 public:
  // A preferred-songs file refused (larger than kPreferredSongsLimit, or not a regular file) is
  // reported in `log`, when there is one.
  HostMusicWheel(const SongLibrary& songs, const PlayStyle& style, const HostFileSystem& files,
                 Random& random, HostLog* log = nullptr);
  // The most a preferred-songs file may hold: the keys of tens of thousands of songs.
  static constexpr std::size_t kPreferredSongsLimit = std::size_t{4} << 20;

  WheelSort sort() const override { return sort_; }
  bool change_sort(WheelSort sort) override;
  const std::vector<WheelRow>& rows() const override { return rows_; }
  std::size_t chosen_index() const override { return chosen_; }
  void move(int rows) override;
  void halt() override { spin_left_ = 0; }
  void toggle_section(const std::string& name) override;
  std::optional<std::string> open_section() const override { return open_; }
  void set_preferred_song(const Song* song) override { preferred_ = song; }
  const Song* preferred_song() const override { return preferred_; }
  bool set_preferred_songs_file(const std::string& path) override;
  bool has_preferred_songs() const override;
  bool is_locked() const override { return locked_ || spin_left_ > 0; }
  [[nodiscard]] Subscription set_graphic(const std::string& name,
                                         WheelGraphicFactory factory) override;
  [[nodiscard]] Subscription set_text_banner_hook(TextBannerHook hook) override;
  [[nodiscard]] Subscription set_placement(std::function<WheelPlacement()> placement) override;
  [[nodiscard]] Subscription set_course_filter(
      std::function<bool(const Course& course)> filter) override;

  // ---- What song selection does with it
  // Builds the rows afresh for the current style, opening on the preferred song (taken: it
  // serves once), else on `fallback`, else on the first row. Unlocks.
  void rebuild(const Song* fallback = nullptr);
  // Start on the chosen row; true when a song was chosen (the screen goes on).
  bool choose();
  // The roulette's spin runs down.
  void update(double dt);
  // The rows of the sort menu in place of the songs; a second call puts the songs back.
  void toggle_sort_menu();
  bool showing_sort_menu() const { return sort_menu_; }
  const Song* chosen_song() const;
  // Moves the choice to the song's row, opening its section; false when the wheel lacks it.
  bool select_song(const Song* song);

  // ---- Courses: the ones course mode lists (none until given)
  void list_courses(const HostCourses* courses) { courses_ = courses; }
  // The course of the chosen row; null on any other row.
  const HostCourse* chosen_course() const;
  // Moves the choice to the course's row; false when the wheel lacks it.
  bool select_course(const std::string& name);

  // ---- Played songs (popularity, recent), and the high scores the grades are read from
  void record_play(const Song* song);
  void keep_scores_from(const HighScores* scores) { high_scores_ = scores; }
  const HighScores* kept_scores() const { return high_scores_; }
  void set_group_color(const std::string& group, Color color) { group_colors_[group] = color; }

  // ---- For the screen's items
  WheelGraphicFactory graphic(const std::string& name) const;
  const TextBannerHook* text_banner_hook() const;
  std::optional<WheelPlacement> placement() const;
  // Called each time the chosen row changes, until its owner forgets it.
  void on_change(const void* owner, std::function<void()> fn) {
    change_owner_ = owner;
    changed_ = std::move(fn);
  }
  void forget(const void* owner) {
    if (owner == change_owner_) on_change(nullptr, nullptr);
  }

 private:
  struct Section {
    std::string name;
    std::vector<const Song*> songs;
    std::string parent;
  };
  std::vector<const Song*> playable() const;
  // The song's kept scores over its charts of the style: the side's profile's, or (nothing)
  // the machine's.
  std::vector<HighScore> kept_scores_of(const Song& song, std::optional<PlayerNumber> pn) const;
  std::vector<Section> grade_sections(std::vector<const Song*> songs,
                                      std::optional<PlayerNumber> pn) const;
  std::vector<const Song*> profile_order(std::vector<const Song*> songs,
                                         std::optional<PlayerNumber> pn, bool recent) const;
  std::vector<Section> sections_for(WheelSort sort) const;
  void flatten();
  void choose_row(std::size_t index);
  const Song* random_song();
  bool has_style_chart(const Song& song) const;

  const SongLibrary& songs_;
  const PlayStyle& style_;
  const HostFileSystem& files_;
  Random& random_;
  HostLog* log_;
  WheelSort sort_ = WheelSort::Group;
  std::vector<Section> sections_;
  std::optional<std::string> open_;
  std::vector<WheelRow> rows_;
  std::size_t chosen_ = 0;
  bool sort_menu_ = false;
  bool locked_ = false;
  double spin_left_ = 0;
  const Song* preferred_ = nullptr;
  struct PreferredSection {
    std::string name;
    std::vector<std::string> keys;
  };
  std::vector<PreferredSection> preferred_file_;
  std::unordered_map<const Song*, int> plays_;
  std::vector<const Song*> recent_;  // last played first
  const HighScores* high_scores_ = nullptr;
  const HostCourses* courses_ = nullptr;
  std::vector<const HostCourse*> row_courses_;  // in course mode, each row's course
  std::map<std::string, Color> group_colors_;
  ListenerLists<std::string, WheelGraphicFactory> graphics_;
  ListenerList<TextBannerHook> hooks_;
  ListenerList<std::function<WheelPlacement()>> placements_;
  ListenerList<std::function<bool(const Course&)>> course_filters_;
  std::function<void()> changed_;
  const void* change_owner_ = nullptr;
};

}  // namespace qlv::host
