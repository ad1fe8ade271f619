/*
 * Grades plays, ranks them in lists by chart or course, and keeps those lists in one JSON file a
 * folder. Reads and writes of the lists go through folder(), which loads a file at first use and
 * holds the result in folders_. record_stage builds a score from the stage's statistics, puts it
 * in place with Add, saves the folder and notes the score's serial under earned().
 * give_ranking_name later uses those serials to find the scores again and name them, so it has to
 * follow record_stage within the same game.
 */
#include "host/songs/high_scores.hpp"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "host/files/file_system.hpp"
#include "host/files/profiles.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "platform/json.hpp"

namespace qlv::host {

namespace {

// The file's form: one entry a chart, its list best first.
// A course's list names the course where a chart's names its song, and says it is a course's.
struct ChartScores {
  std::string song, steps_type, difficulty, description;
  bool course = false;
  std::vector<HighScore> scores;
  static constexpr auto fields() {
    return std::tuple{field("Song", &ChartScores::song),
                      field("StepsType", &ChartScores::steps_type),
                      field("Difficulty", &ChartScores::difficulty),
                      field("Description", &ChartScores::description),
                      field("Course", &ChartScores::course, FieldFlags::OmitWhenAbsent),
                      field("Scores", &ChartScores::scores)};
  }
};

struct ScoresFile {
  std::vector<ChartScores> charts;
  static constexpr auto fields() { return std::tuple{field("Charts", &ScoresFile::charts)}; }
};

}  // namespace

// The tiers must fall from highest to lowest, as the first one reached wins. With the stock tiers
// 0.97 misses 1.00, 0.99 and 0.98 but reaches 0.96, the fourth, and gives "Grade_Tier04".
std::string GradeFor(double percent_dp, bool failed, const std::vector<double>& tiers) {
  if (failed) return "Grade_Failed";
  // Stands when no tier is reached: 17 for the sixteen stock tiers, 1 for an empty list.
  std::size_t tier = tiers.size() + 1;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // A share worked out from whole dance points may land a hair under its tier's edge.
    if (percent_dp + 1e-9 >= tiers[i]) {
      tier = i + 1;
      break;
    }
  }
  // Pads to two digits, so 9 gives "Grade_Tier09" and 10 gives "Grade_Tier10".
  return (tier < 10 ? "Grade_Tier0" : "Grade_Tier") + std::to_string(tier);
}

std::string StageAwardOf(const HighScore& score) {
  // A count missing from the map, as a score read from a file may have, is taken as 0.
  auto count = [](const auto& counts, const char* key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
  };
  const auto& taps = score.tap_note_scores;
  const int w1 = count(taps, "W1"), w2 = count(taps, "W2"), w3 = count(taps, "W3");
  const int w4 = count(taps, "W4"), w5 = count(taps, "W5"), miss = count(taps, "Miss");
  // Mines and holds are left out, so the shares below are of taps alone.
  const int steps = w1 + w2 + w3 + w4 + w5 + miss;
  if (score.grade == "Grade_Failed" || steps <= 0) return {};
  // A full combo whose worst step is of that count: exactly one, a single digit, or more.
  auto worst = [](int n, const char* one, const char* digit, const char* full) {
    // Called with n above zero: 1 gives the first name, 2 to 9 the second, 10 and more the third.
    return std::string(n == 1 ? one : n < 10 ? digit : full);
  };
  // The tests inside go from the worst judgment up, so the first count found names the combo. A
  // single hold let go skips this block and leaves the play to the share awards.
  if (w5 == 0 && miss == 0 && count(score.hold_note_scores, "LetGo") == 0) {
    if (w4 > 0) return "StageAward_FullComboW4";
    if (w3 > 0)
      return worst(w3, "StageAward_OneW3", "StageAward_SingleDigitW3", "StageAward_FullComboW3");
    if (w2 > 0)
      return worst(w2, "StageAward_OneW2", "StageAward_SingleDigitW2", "StageAward_FullComboW2");
    return "StageAward_FullComboW1";
  }
  const int great_or_better = w1 + w2 + w3;
  if (great_or_better == steps) return "StageAward_100PercentW3";
  // Whole-number products avoid rounding at the edge: 90 of 100 gives 900 against 900 and passes,
  // while 89 of 99 gives 890 against 891 and falls to the 80% test.
  if (great_or_better * 10 >= steps * 9) return "StageAward_90PercentW3";
  if (great_or_better * 10 >= steps * 8) return "StageAward_80PercentW3";
  return {};
}

const std::vector<double>& StockGradeTiers() {
  // Built at the first call and kept for the rest of the run, so the reference stays valid. The
  // order is the falling one GradeFor relies on.
  static const std::vector<double> tiers{1.00, 0.99, 0.98, 0.96, 0.94, 0.92, 0.89, 0.86,
                                         0.83, 0.80, 0.76, 0.72, 0.68, 0.64, 0.60, 0.55};
  return tiers;
}

HostHighScores::ChartKey HostHighScores::KeyOf(const Song& song, const Steps& steps) {
  return {song.dir, steps.steps_type, steps.difficulty, steps.description, false};
}

// The steps type comes from the trail's first entry that has steps, and stays empty when none has.
// The course flag keeps this key apart from a chart's even if the course's name equals a song's
// folder.
HostHighScores::ChartKey HostHighScores::KeyOf(const Course& course, const Trail& trail) {
  std::string steps_type;
  for (const TrailEntry& entry : trail.entries)
    if (entry.steps) {
      steps_type = entry.steps->steps_type;
      break;
    }
  return {course.name, steps_type, trail.difficulty, "", true};
}

// Works in three stages, each with its own reason in why: the text must parse, the top must be an
// object with a "Charts" array, and the fields must read into ScoresFile. The last reports by
// exception, which is caught here so that callers just see an empty result.
std::optional<HighScoreLists> ReadHighScores(std::string_view text, std::string& why) {
  const Json json = ParseOutsideJson(text);
  ScoresFile file;
  if (json.is_discarded()) {
    why = "it is not JSON";
    return std::nullopt;
  }
  if (!json.is_object() || !json.contains("Charts") || !json["Charts"].is_array()) {
    // Valid JSON of another form ([], {"x":1}, a number) is not a high-score file either.
    why = "it is not a high-score file: it has no list of charts";
    return std::nullopt;
  }
  try {
    FromJson(json, file, "");
  } catch (const JsonReadError& e) {
    why = e.what();
    return std::nullopt;
  }
  HighScoreLists lists;
  for (ChartScores& chart : file.charts) {
    std::vector<HighScore>& list =
        lists[{chart.song, chart.steps_type, chart.difficulty, chart.description, chart.course}];
    // Assigns rather than appends, so if two entries have the same key the later one's scores
    // replace the earlier one's.
    list = std::move(chart.scores);
    // Best first, as written; equal scores keep their order.
    std::stable_sort(list.begin(), list.end(), [](const HighScore& a, const HighScore& b) {
      return a.percent_dp > b.percent_dp;
    });
    // Cut after the sort, so a list of 12 loses its two lowest scores.
    if (list.size() > static_cast<std::size_t>(kHighScoreListSize)) list.resize(kHighScoreListSize);
  }
  return lists;
}

// The map is walked in key order, so the text does not depend on the order in which scores were
// added.
std::string WriteHighScores(const HighScoreLists& lists) {
  ScoresFile file;
  for (const auto& [key, list] : lists)
    file.charts.push_back(
        {key.song, key.steps_type, key.difficulty, key.description, key.course, list});
  return ToJson(file).dump(1) + "\n";
}

// The reference stays valid while other folders are loaded, since a std::map does not move its
// entries, but reread erases the entry and ends it. Const callers can load a folder because
// folders_ is mutable.
HostHighScores::Folder& HostHighScores::folder(const std::string& dir) const {
  auto known = folders_.find(dir);
  if (known != folders_.end()) return known->second;
  // Added before the file is looked at, so a missing or unreadable file is not tried again at the
  // next use.
  Folder& f = folders_[dir];
  // Joined without a separator, so dir has to bring its own at the end.
  const std::string path = dir + kFileName;
  // No file means empty lists with kept still true, so the first score placed creates the file.
  if (!files_.exists(path)) return f;
  std::string why;
  const std::optional<std::string> text = files_.read_saved(path, kFileLimit, &why);
  if (!text) why = "it " + why;
  std::optional<HighScoreLists> lists = text ? ReadHighScores(*text, why) : std::nullopt;
  if (!lists) {
    // Makes save return early for this folder, which protects the unreadable file while the lists
    // in memory go on working.
    f.kept = false;
    log_.error("The high scores in " + path + " could not be read (" + why +
               "); the file is left as it is and this run's scores there are not kept");
    return f;
  }
  f.lists = std::move(*lists);
  return f;
}

void HostHighScores::save(const std::string& dir, const Folder& f) {
  if (!f.kept) return;
  files_.write(dir + kFileName, WriteHighScores(f.lists));
}

int HostHighScores::Add(Folder& f, const ChartKey& key, const HighScore& score, long serial) {
  std::vector<HighScore>& list = f.lists[key];
  std::vector<long>& serials = f.serials[key];
  // Scores read from the file have no serial yet and get 0 here. Serials given out start at 1, so
  // those scores are not taken for this run's.
  serials.resize(list.size(), 0);
  // Moves past strictly higher scores and stops at an equal one. Into 0.95, 0.90, 0.90 a new 0.90
  // goes at place 1.
  std::size_t place = 0;
  while (place < list.size() && list[place].percent_dp > score.percent_dp) ++place;
  // A full list whose ten scores are all higher gives place 10, which is outside it. Nothing has
  // been inserted at this point.
  if (place >= static_cast<std::size_t>(kListSize)) return -1;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), score);
  // The same place as in the list, and the same cut below, or serials would point at other scores.
  serials.insert(serials.begin() + static_cast<std::ptrdiff_t>(place), serial);
  if (list.size() > static_cast<std::size_t>(kListSize)) {
    list.resize(kListSize);
    serials.resize(kListSize);
  }
  return static_cast<int>(place);
}

std::vector<HostHighScores::Earned>& HostHighScores::earned(PlayerNumber pn) {
  // Checked at each call instead of at a game's start, so a new game number clears both sides at
  // the first use by either player.
  if (earned_game_ != game_.game_number()) {
    earned_game_ = game_.game_number();
    for (auto& list : earned_) list.clear();
  }
  return earned_[pn == PlayerNumber::P1 ? 0 : 1];
}

bool HostHighScores::give_ranking_name(PlayerNumber pn, const std::string& name) {
  // Tested before anything is touched, so a refused name changes no list and no file.
  if (!IsRankingName(name)) {
    log_.warn(
        "A ranking name of more than four characters, or of a character name entry does "
        "not offer, was refused; the high scores keep their names");
    return false;
  }
  std::vector<std::string> changed;
  for (const Earned& e : earned(pn)) {
    Folder& f = folder(e.dir);
    auto list = f.lists.find(e.key);
    auto serials = f.serials.find(e.key);
    // Happens after reread dropped the folder: its lists come back from the file, but the serials
    // are gone, and the score keeps its name.
    if (list == f.lists.end() || serials == f.serials.end()) continue;
    for (std::size_t i = 0; i < serials->second.size() && i < list->second.size(); ++i) {
      // A score pushed off the list since then matches nothing here and is passed over.
      if (serials->second[i] != e.serial) continue;
      list->second[i].name = name;
      // A folder is noted once, so several scores named in it cost a single write of its file
      // below.
      if (std::find(changed.begin(), changed.end(), e.dir) == changed.end())
        changed.push_back(e.dir);
    }
  }
  for (const std::string& dir : changed) save(dir, folder(dir));
  return true;
}

void HostHighScores::set_last_used_name(PlayerNumber pn, const std::string& name) {
  // Works on a local value, which takes effect when set_profile hands it back. A guest or a
  // profile that is not persistent is left alone.
  std::optional<ProfileInfo> profile = game_.profile(pn);
  if (!profile || !profile->persistent) return;
  profile->last_used_high_score_name = name;
  game_.set_profile(pn, std::move(profile));
}

std::vector<HighScore> HostHighScores::list(const std::string& dir, const ChartKey& key) const {
  const Lists& lists = folder(dir).lists;
  // Looks the key up with find, so asking for a chart without scores adds no empty list that a
  // later save would write.
  auto it = lists.find(key);
  return it == lists.end() ? std::vector<HighScore>{} : it->second;
}

std::vector<HighScore> HostHighScores::profile_list(PlayerNumber pn, const ChartKey& key) const {
  const std::optional<ProfileInfo> profile = game_.profile(pn);
  if (!profile || !profile->persistent) return {};
  return list(profile->dir, key);
}

std::vector<HighScore> HostHighScores::machine_scores(const Song& song, const Steps& steps) const {
  return list(HostProfiles::kMachineProfileDir, KeyOf(song, steps));
}

std::vector<HighScore> HostHighScores::profile_scores(PlayerNumber pn, const Song& song,
                                                      const Steps& steps) const {
  return profile_list(pn, KeyOf(song, steps));
}

std::vector<HighScore> HostHighScores::machine_course_scores(const Course& course,
                                                             const Trail& trail) const {
  return list(HostProfiles::kMachineProfileDir, KeyOf(course, trail));
}

std::vector<HighScore> HostHighScores::profile_course_scores(PlayerNumber pn, const Course& course,
                                                             const Trail& trail) const {
  return profile_list(pn, KeyOf(course, trail));
}

void HostHighScores::record_stage(const std::vector<double>& tiers) {
  const Song* song = game_.current_song();
  const Date today = calendar_.today();
  char date[16];
  // The remainders bound the digits so that the text fits date, as in "2031-04-09".
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year % 10000, today.month % 100,
                today.day % 100);
  for (PlayerNumber pn : kPlayers) {
    if (!game_.is_side_joined(pn)) continue;
    PlayerStageStats& stats = game_.mutable_stage_stats(pn);
    // Set before the score is built, which takes its grade from here. A player with no chart or
    // course is still graded, then skipped at the key test.
    stats.grade = GradeFor(stats.percent_dp, stats.failed, tiers);
    // Reset first, so the ways out of this pass below leave -1 and not an earlier stage's place.
    stats.machine_high_score_index = -1;
    stats.personal_high_score_index = -1;
    // A course's play is a score of the course and the player's trail, not of its last chart.
    std::optional<ChartKey> key;
    if (game_.is_course_mode()) {
      const Course* course = game_.current_course();
      const Trail* trail = game_.current_trail(pn);
      if (course && trail) key = KeyOf(*course, *trail);
    } else if (const Steps* steps = game_.current_steps(pn); song && steps) {
      key = KeyOf(*song, *steps);
    }
    if (!key) continue;
    const std::optional<ProfileInfo> profile = game_.profile(pn);
    HighScore score;
    // Only a ranking name reaches the file: a name entry's, kept with the profile.
    if (profile && profile->persistent && IsRankingName(profile->last_used_high_score_name))
      score.name = profile->last_used_high_score_name;
    score.score = stats.score;
    score.percent_dp = stats.percent_dp;
    score.date = date;
    score.grade = stats.grade;
    score.modifiers = game_.player_options_text(pn, ModsLevel::Preferred);
    score.max_combo = stats.max_combo;
    for (TapResult j : kTapGrades)
      score.tap_note_scores[std::string(ShortName(j))] = stats.tap_count(j);
    score.tap_note_scores["HitMine"] = stats.tap_count(TapResult::HitMine);
    // Holds and rolls are counted together. With 10 holds and 2 rolls possible and 9 held, 3 were
    // let go; the floor of 0 covers a possible count below the held one.
    const double held = stats.radar_actual_holds + stats.radar_actual_rolls;
    score.hold_note_scores["Held"] = static_cast<int>(held);
    score.hold_note_scores["LetGo"] = static_cast<int>(
        std::max(0.0, stats.radar_possible_holds + stats.radar_possible_rolls - held));
    stats.high_score_name = score.name;
    stats.high_score_date = score.date;
    // One serial serves both the machine's list and the profile's, so the pair is told apart by
    // the folder stored in Earned.
    const long serial = next_serial_++;
    std::vector<Earned>& earned_now = earned(pn);
    Folder& machine_folder = folder(HostProfiles::kMachineProfileDir);
    const int machine = Add(machine_folder, *key, score, serial);
    // A score that missed the list causes no write and is not remembered for naming.
    if (machine >= 0) {
      save(HostProfiles::kMachineProfileDir, machine_folder);
      earned_now.push_back({HostProfiles::kMachineProfileDir, *key, serial});
    }
    int personal = -1;
    if (profile && profile->persistent) {
      Folder& own = folder(profile->dir);
      personal = Add(own, *key, score, serial);
      if (personal >= 0) {
        save(profile->dir, own);
        earned_now.push_back({profile->dir, *key, serial});
      }
    }
    // By now the score is in the lists and saved; event mode just withholds the places from the
    // statistics.
    if (game_.is_event_mode()) continue;
    stats.machine_high_score_index = machine;
    stats.personal_high_score_index = personal;
  }
  // The routine's statistics are graded as one play, and stand where the master player's
  // score went (each player's own score takes its place in the lists).
  if (game_.routine_stage_stats()) {
    PlayerStageStats& routine = game_.mutable_routine_stage_stats();
    routine.grade = GradeFor(routine.percent_dp, routine.failed, tiers);
    // Read after the loop, as the master player's places are set there.
    const PlayerStageStats& master = game_.current_stage_stats(game_.master_player());
    routine.machine_high_score_index = master.machine_high_score_index;
    routine.personal_high_score_index = master.personal_high_score_index;
  }
}

}  // namespace qlv::host
