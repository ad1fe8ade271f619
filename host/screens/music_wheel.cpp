/*
 * Keeps the song wheel's rows and the cursor over them, sorting the playable songs into named
 * sections and showing the songs of at most one open section. sections_for computes the sections
 * for a sort, change_sort and rebuild store them in sections_, and flatten turns them, the sort
 * menu or the course list into rows_. Flattening replaces the rows without moving the cursor, so
 * it has to be followed by choosing a row, which also calls the change callback. choose acts on
 * the row under the cursor and locks the wheel once a song or course is settled. Play counts,
 * recent songs and kept scores feed the sorts that depend on history.
 */
#include "host/screens/music_wheel.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "host/log.hpp"

namespace qlv::host {
namespace {

constexpr double kRouletteSeconds = 2.0;

// Letters are upper-cased to match the case-blind title order, so "abc" and "Abc" share section
// "A". The unsigned char cast is needed because the character tests are undefined for negative
// values, which bytes of non-ASCII titles can be.
std::string TitleSection(const Song& song) {
  if (song.title.empty()) return "Other";
  const auto c = static_cast<unsigned char>(song.title[0]);
  if (std::isdigit(c)) return "0-9";
  if (std::isalpha(c)) return std::string(1, static_cast<char>(std::toupper(c)));
  return "Other";
}

std::string BpmSection(const Song& song) {
  // Sections are 20 wide: 175 / 20 floors to 8, giving "160-179". Fractions stay in the lower
  // section, so 159.5 falls in "140-159", and negative values count as 0.
  const int low = static_cast<int>(std::floor(std::max(0.0, song.display_bpm_high) / 20)) * 20;
  return std::to_string(low) + "-" + std::to_string(low + 19);
}

// The first letter of the artist's name, as the title sort cuts titles.
std::string ArtistSection(const Song& song) {
  if (song.artist.empty()) return "Other";
  const auto c = static_cast<unsigned char>(song.artist[0]);
  if (std::isdigit(c)) return "0-9";
  if (std::isalpha(c)) return std::string(1, static_cast<char>(std::toupper(c)));
  return "Other";
}

// Whole minutes of the music: "2:00-2:59".
std::string LengthSection(const Song& song) {
  // A length of 125 seconds gives minute 2, and exactly 120 already belongs there too. Negative
  // lengths count as 0 and land in "0:00-0:59".
  const int minutes = static_cast<int>(std::floor(std::max(0.0, song.music_length) / 60));
  return std::to_string(minutes) + ":00-" + std::to_string(minutes) + ":59";
}

// The hardest chart of the given type, edits left out: meters 5 and 9 with an edit of 12 give 9. A
// song with only edits gets 0 and so sorts first.
int TopMeter(const Song& song, const std::string& type) {
  int top = 0;
  for (const Steps& st : song.steps)
    if (st.steps_type == type && st.difficulty != "Difficulty_Edit") top = std::max(top, st.meter);
  return top;
}

// The songs in order of their lower-cased titles, the library's order between equal ones.
void SortByTitle(std::vector<const Song*>& songs) {
  // The lower-cased titles are made once up front, so the comparisons do not build new strings
  // each time.
  std::vector<std::pair<std::string, const Song*>> keyed;
  keyed.reserve(songs.size());
  for (const Song* s : songs) keyed.emplace_back(AsciiLower(s->title), s);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < songs.size(); ++i) songs[i] = keyed[i].second;
}

// Whose kept scores a sort reads: a side's profile, or the machine's (nothing).
std::optional<PlayerNumber> KeptListOf(WheelSort sort) {
  switch (sort) {
    case WheelSort::PopularityP1:
    case WheelSort::RecentP1:
    case WheelSort::TopP1Grades:
      return PlayerNumber::P1;
    case WheelSort::PopularityP2:
    case WheelSort::RecentP2:
    case WheelSort::TopP2Grades:
      return PlayerNumber::P2;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Lower is better: "Grade_Tier07" gives 7, read from the digits after the ten-character prefix.
int GradeRank(const std::string& grade) {
  if (grade.starts_with("Grade_Tier")) return std::atoi(grade.c_str() + 10);
  return 1000;  // Failed and anything else after every tier
}

std::string GradeSectionName(const std::string& grade) {
  if (grade.empty()) return "No Grade";
  const int rank = GradeRank(grade);
  if (rank >= 1000) return "Failed";
  return "Grade " + std::to_string(rank);
}

// Scores of every matching chart are put in one list, in chart order rather than by score or date.
// Without a score store the list is empty, so the sorts built on it treat each song as unplayed.
// An empty steps type takes in all charts.
std::vector<HighScore> HostMusicWheel::kept_scores_of(const Song& song,
                                                      std::optional<PlayerNumber> pn) const {
  std::vector<HighScore> out;
  if (!high_scores_) return out;
  const std::string type = CurrentStepsType(style_);
  for (const Steps& st : song.steps) {
    if (!type.empty() && st.steps_type != type) continue;
    std::vector<HighScore> list =
        pn ? high_scores_->profile_scores(*pn, song, st) : high_scores_->machine_scores(song, st);
    out.insert(out.end(), std::make_move_iterator(list.begin()),
               std::make_move_iterator(list.end()));
  }
  return out;
}

std::vector<HostMusicWheel::Section> HostMusicWheel::grade_sections(
    std::vector<const Song*> songs, std::optional<PlayerNumber> pn) const {
  SortByTitle(songs);
  // Each song's best grade among the kept scores of its charts of the style; none unplayed.
  std::vector<std::pair<int, const Song*>> ranked;
  std::map<int, std::string> names;
  for (const Song* s : songs) {
    std::string best;
    for (const HighScore& score : kept_scores_of(*s, pn))
      if (best.empty() || GradeRank(score.grade) < GradeRank(best)) best = score.grade;
    // An unplayed song ranks 2000, behind the 1000 of a failed one, so "No Grade" comes last. A
    // song with grades of tier 5 and tier 3 ranks 3 and goes under "Grade 3".
    const int rank = best.empty() ? 2000 : GradeRank(best);
    names.emplace(rank, GradeSectionName(best));
    ranked.emplace_back(rank, s);
  }
  // A stable sort keeps the title order from above among songs of the same rank.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Section> out;
  for (const auto& [rank, s] : ranked) {
    const std::string& name = names[rank];
    if (out.empty() || out.back().name != name) out.push_back({name, {}, {}});
    out.back().songs.push_back(s);
  }
  return out;
}

std::vector<const Song*> HostMusicWheel::profile_order(std::vector<const Song*> songs,
                                                       std::optional<PlayerNumber> pn,
                                                       bool recent) const {
  SortByTitle(songs);
  struct Played {
    const Song* song;
    // Counted from the kept scores, not from plays_, so it is the number of scores still stored
    // for the song.
    std::size_t plays;
    std::string last;  // the latest date, "YYYY-MM-DD"
  };
  std::vector<Played> played;
  for (const Song* s : songs) {
    const std::vector<HighScore> kept = kept_scores_of(*s, pn);
    if (kept.empty()) continue;
    Played p{s, kept.size(), {}};
    // Plain string comparison finds the latest date, because year, month and day stand in that
    // order at fixed widths. An empty date loses to any other.
    for (const HighScore& score : kept) p.last = std::max(p.last, score.date);
    played.push_back(std::move(p));
  }
  std::stable_sort(played.begin(), played.end(), [recent](const Played& a, const Played& b) {
    // By recency, songs with the same last date fall through to the play count; songs still equal
    // keep their title order. With recent off, dates are not looked at.
    if (recent && a.last != b.last) return a.last > b.last;
    return a.plays > b.plays;
  });
  std::vector<const Song*> out;
  out.reserve(played.size());
  for (const Played& p : played) out.push_back(p.song);
  return out;
}

HostMusicWheel::HostMusicWheel(const SongLibrary& songs, const PlayStyle& style,
                               const HostFileSystem& files, Random& random, HostLog* log)
    : songs_(songs), style_(style), files_(files), random_(random), log_(log) {}

// An empty steps type means no particular chart is required, so any chart will do; a song without
// charts never qualifies.
bool HostMusicWheel::has_style_chart(const Song& song) const {
  const std::string type = CurrentStepsType(style_);
  if (type.empty()) return !song.steps.empty();
  return std::any_of(song.steps.begin(), song.steps.end(),
                     [&](const Steps& st) { return st.steps_type == type; });
}

std::vector<const Song*> HostMusicWheel::playable() const {
  std::vector<const Song*> out;
  for (const Song* s : songs_.songs())
    if (!s->locked_disabled && has_style_chart(*s)) out.push_back(s);
  return out;
}

// Computes without touching the wheel's state, so callers can look at the result before adopting
// it. Sorts that depend on history or on the preferred file may return nothing; the others are
// empty only when no song is playable.
std::vector<HostMusicWheel::Section> HostMusicWheel::sections_for(WheelSort sort) const {
  std::vector<const Song*> songs = playable();
  std::vector<Section> out;
  // Cuts songs already in order into sections by a name, in order of first appearance.
  auto cut = [&out](const std::vector<const Song*>& ordered, auto name_of) {
    for (const Song* s : ordered) {
      std::string name = name_of(*s);
      if (out.empty() || out.back().name != name) out.push_back({std::move(name), {}, {}});
      out.back().songs.push_back(s);
    }
  };
  switch (sort) {
    case WheelSort::Group: {
      std::map<std::string, std::vector<const Song*>> by_group;
      for (const Song* s : songs) by_group[s->group].push_back(s);
      // Sorted by the lower-cased name, with the exact name deciding ties, so groups that differ
      // only in case stay separate but adjacent in a fixed order.
      std::vector<std::pair<std::string, std::string>> names;
      for (const auto& [group, list] : by_group) names.emplace_back(AsciiLower(group), group);
      std::stable_sort(names.begin(), names.end());
      for (const auto& [key, group] : names) {
        Section section{group, std::move(by_group[group]), {}};
        SortByTitle(section.songs);
        out.push_back(std::move(section));
      }
      break;
    }
    case WheelSort::Title: {
      SortByTitle(songs);
      // Symbols sort both before digits and after letters in ASCII, so cutting the sorted list
      // directly could yield two "Other" sections. Splitting first gives one, at the end.
      std::vector<const Song*> digits, letters, other;
      for (const Song* s : songs) {
        const std::string name = TitleSection(*s);
        (name == "0-9" ? digits : name == "Other" ? other : letters).push_back(s);
      }
      cut(digits, TitleSection);
      cut(letters, TitleSection);
      cut(other, TitleSection);
      break;
    }
    case WheelSort::Bpm: {
      SortByTitle(songs);
      // The title sort before this one survives among songs of equal tempo because the sort is
      // stable. Level and Length work the same way.
      std::stable_sort(songs.begin(), songs.end(), [](const Song* a, const Song* b) {
        return a->display_bpm_high < b->display_bpm_high;
      });
      cut(songs, BpmSection);
      break;
    }
    case WheelSort::Level: {
      const std::string type = CurrentStepsType(style_);
      SortByTitle(songs);
      std::stable_sort(songs.begin(), songs.end(), [&](const Song* a, const Song* b) {
        return TopMeter(*a, type) < TopMeter(*b, type);
      });
      cut(songs, [&](const Song& s) { return "Level " + std::to_string(TopMeter(s, type)); });
      break;
    }
    case WheelSort::Popularity: {
      std::vector<const Song*> played;
      // Filtering on plays_ here is what lets the comparison use at without a missing key. Equal
      // counts keep the library's order.
      for (const Song* s : songs)
        if (plays_.count(s)) played.push_back(s);
      std::stable_sort(played.begin(), played.end(),
                       [&](const Song* a, const Song* b) { return plays_.at(a) > plays_.at(b); });
      if (!played.empty()) out.push_back({"Popularity", std::move(played), {}});
      break;
    }
    case WheelSort::Recent: {
      std::vector<const Song*> listed;
      // recent_ may hold songs that are not playable in the current style, so only those in this
      // set are listed; the newest-first order of recent_ is kept.
      const std::set<const Song*> shown(songs.begin(), songs.end());
      for (const Song* s : recent_)
        if (shown.count(s)) listed.push_back(s);
      if (!listed.empty()) out.push_back({"Recent", std::move(listed), {}});
      break;
    }
    case WheelSort::Series: {
      // The packs in the order the library holds them, their songs by title.
      for (const Song* s : songs) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Section& section) { return section.name == s->group; });
        if (it == out.end()) it = out.insert(out.end(), Section{s->group, {}, {}});
        it->songs.push_back(s);
      }
      for (Section& section : out) SortByTitle(section.songs);
      break;
    }
    case WheelSort::Artist: {
      std::vector<std::pair<std::string, const Song*>> keyed;
      // Songs are not sorted by title here: those of one artist stay in the library's order.
      for (const Song* s : songs) keyed.emplace_back(AsciiLower(s->artist), s);
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<const Song*> digits, letters, other;
      for (const auto& [key, s] : keyed) {
        const std::string name = ArtistSection(*s);
        (name == "0-9" ? digits : name == "Other" ? other : letters).push_back(s);
      }
      cut(digits, ArtistSection);
      cut(letters, ArtistSection);
      cut(other, ArtistSection);
      break;
    }
    case WheelSort::Genre: {
      // The genres by name (without regard to ASCII case), their songs by title; the songs
      // without one last, under "No Genre".
      SortByTitle(songs);
      std::vector<std::pair<std::string, const Song*>> keyed;
      std::vector<const Song*> none;
      for (const Song* s : songs) {
        if (s->genre.empty())
          none.push_back(s);
        else
          keyed.emplace_back(AsciiLower(s->genre), s);
      }
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      std::string key;
      for (const auto& [k, s] : keyed) {
        // Sections are split on the lower-cased key, so "Trance" and "trance" share one. Its
        // heading takes the spelling of the song whose title comes first.
        if (out.empty() || k != key) out.push_back({s->genre, {}, {}});
        key = k;
        out.back().songs.push_back(s);
      }
      if (!none.empty()) out.push_back({"No Genre", std::move(none), {}});
      break;
    }
    case WheelSort::Length: {
      SortByTitle(songs);
      std::stable_sort(songs.begin(), songs.end(), [](const Song* a, const Song* b) {
        return a->music_length < b->music_length;
      });
      cut(songs, LengthSection);
      break;
    }
    case WheelSort::TopGrades:
    case WheelSort::TopP1Grades:
    case WheelSort::TopP2Grades:
      out = grade_sections(songs, KeptListOf(sort));
      break;
    case WheelSort::PopularityP1:
    case WheelSort::PopularityP2:
    case WheelSort::RecentP1:
    case WheelSort::RecentP2: {
      const bool recent = sort == WheelSort::RecentP1 || sort == WheelSort::RecentP2;
      std::vector<const Song*> listed = profile_order(songs, KeptListOf(sort), recent);
      if (!listed.empty()) out.push_back({recent ? "Recent" : "Popularity", std::move(listed), {}});
      break;
    }
    case WheelSort::Preferred: {
      const std::set<const Song*> shown(songs.begin(), songs.end());
      for (const PreferredSection& p : preferred_file_) {
        // Keys that match no song, or one not playable now, are passed over, and a section left
        // with none is dropped. Songs stay in file order, and one may stand in several sections.
        Section section{p.name, {}, {}};
        for (const std::string& key : p.keys)
          if (const Song* s = songs_.find(key); s && shown.count(s)) section.songs.push_back(s);
        if (!section.songs.empty()) out.push_back(std::move(section));
      }
      break;
    }
  }
  return out;
}

bool HostMusicWheel::change_sort(WheelSort sort) {
  // Worked out first, so that a sort with nothing to show returns false and leaves the wheel as it
  // was.
  std::vector<Section> sections = sections_for(sort);
  if (sections.empty()) return false;
  // Must be read while the old rows still stand, since the choice is only an index into them.
  const Song* keep = chosen_song();
  sort_ = sort;
  // Cleared before select_song, which refuses to work while the sort menu is up.
  sort_menu_ = false;
  sections_ = std::move(sections);
  open_.reset();
  flatten();
  if (!select_song(keep)) choose_row(0);
  return true;
}

void HostMusicWheel::rebuild(const Song* fallback) {
  locked_ = false;
  spin_left_ = 0;
  sort_menu_ = false;
  sections_ = sections_for(sort_);
  // The current sort can lose all its songs, for example when no played song has a chart for a new
  // style. Group takes over then, and stays the sort afterwards.
  if (sections_.empty() && sort_ != WheelSort::Group) {
    sort_ = WheelSort::Group;
    sections_ = sections_for(sort_);
  }
  open_.reset();
  flatten();
  // A preferred song is used for one rebuild only. If one is set but not on the wheel, the first
  // row is chosen and the fallback is not tried.
  const Song* want = preferred_ ? preferred_ : fallback;
  preferred_ = nullptr;
  if (!select_song(want)) choose_row(0);
}

namespace {

// A course mode's play mode lists its own kind of course; any other lists every course.
bool OfPlayMode(const Course& course, PlayMode mode) {
  switch (mode) {
    case PlayMode::Nonstop:
      return course.type == "CourseType_Nonstop";
    case PlayMode::Oni:
      return course.type == "CourseType_Survival";
    case PlayMode::Endless:
      return course.type == "CourseType_Endless";
    default:
      return true;
  }
}

}  // namespace

// Only one kind of content is built: the sort menu comes before the course list, and that before
// the songs. row_courses_ is filled only for courses, so it is empty whenever rows_ shows anything
// else.
void HostMusicWheel::flatten() {
  rows_.clear();
  row_courses_.clear();
  if (sort_menu_) {
    // The menu offers just these sorts; change_sort accepts the others as well.
    for (WheelSort s : {WheelSort::Group, WheelSort::Title, WheelSort::Bpm, WheelSort::Level,
                        WheelSort::Popularity, WheelSort::Recent, WheelSort::Preferred}) {
      WheelRow row;
      row.kind = WheelRowKind::Sort;
      row.text = std::string(EngineName(s).substr(10));
      row.sort = s;
      rows_.push_back(std::move(row));
    }
    return;
  }
  if (style_.is_course_mode()) {
    if (!courses_) return;
    const std::string type = CurrentStepsType(style_);
    const auto filter = course_filters_.last();
    for (const HostCourse& course : courses_->courses()) {
      std::string problem;
      if (!TrailOf(course, songs_, type, "Medium", problem)) continue;  // not in this style
      if (filter && !(*filter)(course)) continue;
      if (!OfPlayMode(course, style_.play_mode())) continue;
      WheelRow row;
      row.kind = WheelRowKind::Course;
      row.text = course.title.empty() ? course.name : course.title;
      rows_.push_back(std::move(row));
      // Added together with its row, so the same index serves both lists; chosen_course and
      // select_course rely on that.
      row_courses_.push_back(&course);
    }
    return;
  }
  for (const Section& section : sections_) {
    WheelRow head;
    head.kind = WheelRowKind::Section;
    head.text = section.name;
    head.parent = section.parent;
    if (auto c = group_colors_.find(section.name); c != group_colors_.end()) head.color = c->second;
    rows_.push_back(std::move(head));
    // A closed section adds only its heading. With three sections, one of them open with 4 songs,
    // the wheel has 3 + 4 rows plus the 3 special ones below, 10 in all.
    if (open_ != section.name) continue;
    for (const Song* s : section.songs) {
      WheelRow row;
      row.song = s;
      rows_.push_back(std::move(row));
    }
  }
  if (!sections_.empty())
    for (WheelRowKind kind : {WheelRowKind::Random, WheelRowKind::Portal, WheelRowKind::Roulette}) {
      WheelRow row;
      row.kind = kind;
      row.text = kind == WheelRowKind::Random   ? "Random"
                 : kind == WheelRowKind::Portal ? "Portal"
                                                : "Roulette";
      rows_.push_back(std::move(row));
    }
}

void HostMusicWheel::choose_row(std::size_t index) {
  // An index past the end lands on the last row, and an empty wheel gives 0. The callback runs
  // even when the index is unchanged, as the row there may be a different one.
  chosen_ = rows_.empty() ? 0 : std::min(index, rows_.size() - 1);
  if (changed_) changed_();
}

void HostMusicWheel::move(int by) {
  if (is_locked() || rows_.empty()) return;
  const auto n = static_cast<long long>(rows_.size());
  // Wraps in both directions. The remainder keeps the sign of a negative sum, so with 10 rows a
  // step of -1 from row 0 gives -1, and adding 10 gives row 9.
  long long at = (static_cast<long long>(chosen_) + by) % n;
  if (at < 0) at += n;
  choose_row(static_cast<std::size_t>(at));
}

void HostMusicWheel::toggle_section(const std::string& name) {
  if (is_locked()) return;
  // Only one name is held, so opening a section closes the one open before.
  if (open_ == name)
    open_.reset();
  else
    open_ = name;
  flatten();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].kind == WheelRowKind::Section && rows_[i].text == name) return choose_row(i);
  choose_row(0);
}

const Song* HostMusicWheel::chosen_song() const {
  const WheelRow* row = chosen();
  return row ? row->song : nullptr;
}

const HostCourse* HostMusicWheel::chosen_course() const {
  return chosen_ < row_courses_.size() ? row_courses_[chosen_] : nullptr;
}

bool HostMusicWheel::select_course(const std::string& name) {
  for (std::size_t i = 0; i < row_courses_.size(); ++i)
    if (row_courses_[i]->name == name) {
      choose_row(i);
      return true;
    }
  return false;
}

bool HostMusicWheel::select_song(const Song* song) {
  if (!song || sort_menu_) return false;
  for (const Section& section : sections_) {
    // The first section holding the song wins, which matters for preferred lists that repeat it.
    // Its section has to be opened and the rows rebuilt before the song has a row to select.
    if (std::find(section.songs.begin(), section.songs.end(), song) == section.songs.end())
      continue;
    open_ = section.name;
    flatten();
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].song == song) {
        choose_row(i);
        return true;
      }
  }
  return false;
}

const Song* HostMusicWheel::random_song() {
  std::vector<const Song*> all;
  // Draws from all sections, closed ones too. A song listed in two preferred sections is entered
  // twice and is twice as likely.
  for (const Section& s : sections_) all.insert(all.end(), s.songs.begin(), s.songs.end());
  // Without this check the range below would run from 0 to -1.
  if (all.empty()) return nullptr;
  return all[static_cast<std::size_t>(random_.uniform(0, static_cast<int>(all.size()) - 1))];
}

// Returns true only when a song or course is settled, and the wheel is then locked until something
// such as rebuild unlocks it. False covers both rows that just change the wheel and presses that
// could not be carried out.
bool HostMusicWheel::choose() {
  const WheelRow* row = chosen();
  if (!row || is_locked()) return false;
  switch (row->kind) {
    case WheelRowKind::Song:
    case WheelRowKind::Course:
      locked_ = true;
      return true;
    case WheelRowKind::Section:
      toggle_section(row->text);
      return false;
    case WheelRowKind::Random:
      if (!select_song(random_song())) return false;
      locked_ = true;
      return true;
    case WheelRowKind::Portal:
      // Jumps to a random song without settling on it, so the player can still move on.
      select_song(random_song());
      return false;
    case WheelRowKind::Roulette:
      // The song is picked before the spin starts; the two seconds only count down in update. With
      // no song to pick, no spin begins.
      if (!select_song(random_song())) return false;
      spin_left_ = kRouletteSeconds;
      return false;
    case WheelRowKind::Sort:
      if (row->sort) change_sort(*row->sort);
      return false;
  }
  return false;
}

void HostMusicWheel::update(double dt) {
  if (spin_left_ <= 0) return;
  spin_left_ = std::max(0.0, spin_left_ - dt);
}

void HostMusicWheel::toggle_sort_menu() {
  if (is_locked()) return;
  // Taken before flatten replaces the rows. A sort row carries no song, so closing the menu from
  // one leads to the first row.
  const Song* keep = chosen_song();
  sort_menu_ = !sort_menu_;
  flatten();
  if (sort_menu_) {
    // The cursor opens on the sort in use, or on the first entry if that sort is not in the menu.
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].sort == sort_) return choose_row(i);
    return choose_row(0);
  }
  if (!select_song(keep)) choose_row(0);
}

bool HostMusicWheel::set_preferred_songs_file(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = files_.read_saved(path, kPreferredSongsLimit, &why);
  // A failed read leaves the list loaded earlier in place, and it is logged only when the file
  // exists, so a missing file is no error.
  if (!text) {
    if (log_ && files_.exists(path))
      log_->error("The preferred songs in " + path + " are not read: the file " + why);
    return false;
  }
  preferred_file_.clear();
  for (std::string_view line : NonEmptyLines(*text)) {
    // A line such as "---Easy" starts the section "Easy", and the lines after it are its song
    // keys. Keys before any such line go under "Preferred". They are kept as text and looked up
    // each time the sort is built.
    if (line.starts_with("---")) {
      preferred_file_.push_back({std::string(line.substr(3)), {}});
      continue;
    }
    if (preferred_file_.empty()) preferred_file_.push_back({"Preferred", {}});
    preferred_file_.back().keys.emplace_back(line);
  }
  return true;
}

bool HostMusicWheel::has_preferred_songs() const {
  // Looks for songs that can be shown, not just for a loaded file: a list whose keys all fail to
  // match gives false, just as change_sort would refuse it.
  return !sections_for(WheelSort::Preferred).empty();
}

void HostMusicWheel::record_play(const Song* song) {
  if (!song) return;
  ++plays_[song];
  // Removing the song first keeps it in the list once, at its newest place. The rows are not
  // rebuilt here, so a play shows in these sorts after the next change_sort or rebuild.
  std::erase(recent_, song);
  recent_.insert(recent_.begin(), song);
}

Subscription HostMusicWheel::set_graphic(const std::string& name, WheelGraphicFactory factory) {
  return graphics_.add(name, std::move(factory));
}

Subscription HostMusicWheel::set_text_banner_hook(TextBannerHook hook) {
  return hooks_.add(std::move(hook));
}

Subscription HostMusicWheel::set_course_filter(std::function<bool(const Course&)> filter) {
  return course_filters_.add(std::move(filter));
}

Subscription HostMusicWheel::set_placement(std::function<WheelPlacement()> placement) {
  return placements_.add(std::move(placement));
}

WheelGraphicFactory HostMusicWheel::graphic(const std::string& name) const {
  auto last = graphics_.last(name);
  // With nothing registered under the name the factory returned is empty, and calling it would
  // throw, so test it first.
  return last ? *last : WheelGraphicFactory{};
}

const MusicWheel::TextBannerHook* HostMusicWheel::text_banner_hook() const {
  auto last = hooks_.last();
  return last ? last.get() : nullptr;
}

std::optional<WheelPlacement> HostMusicWheel::placement() const {
  auto last = placements_.last();
  if (!last) return std::nullopt;
  // The function is called anew on each request, so a placement that changes over time is
  // followed.
  return (*last)();
}

}  // namespace qlv::host
