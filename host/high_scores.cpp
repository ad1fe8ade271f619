/*
 * Turns finished plays into grades and ranked score lists held in memory. record_stage drives it:
 * it reads each joined player's statistics from the game state, writes the grade and places back
 * there, and files one score under the chart's key. The two query methods build the same key and
 * return copies, so callers cannot disturb the lists.
 */
#include "host/high_scores.hpp"

#include <cstdio>

#include "host/game_state.hpp"

namespace qlv::host {

std::string GradeFor(double percent_dp, bool failed, const std::vector<double>& tiers) {
  if (failed) return "Grade_Failed";
  // Stands when no tier is reached: with the sixteen stock tiers, 0.50 gives "Grade_Tier17" and
  // 0.93 gives "Grade_Tier06". An empty list makes every passed play "Grade_Tier01".
  std::size_t tier = tiers.size() + 1;
  // The first match wins, so the tiers must run from highest to lowest.
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // A share worked out from whole dance points may land a hair under its tier's edge.
    if (percent_dp + 1e-9 >= tiers[i]) {
      tier = i + 1;
      break;
    }
  }
  return (tier < 10 ? "Grade_Tier0" : "Grade_Tier") + std::to_string(tier);
}

const std::vector<double>& StockGradeTiers() {
  static const std::vector<double> tiers{1.00, 0.99, 0.98, 0.96, 0.94, 0.92, 0.89, 0.86,
                                         0.83, 0.80, 0.76, 0.72, 0.68, 0.64, 0.60, 0.55};
  return tiers;
}

// Line breaks keep the parts from running together. The description separates charts that share a
// type and difficulty, such as several edits.
std::string HostHighScores::KeyOf(const Song& song, const Steps& steps) {
  return song.dir + '\n' + steps.steps_type + '\n' + steps.difficulty + '\n' + steps.description;
}

// Relies on the list being sorted best first, and keeps it so.
int HostHighScores::Add(std::vector<HighScore>& list, const HighScore& score) {
  std::size_t place = 0;
  while (place < list.size() && list[place].percent_dp > score.percent_dp) ++place;
  // Only ten strictly better scores shut a new one out: a tie with the tenth takes place 9 and
  // pushes the old one off.
  if (place >= static_cast<std::size_t>(kListSize)) return -1;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), score);
  if (list.size() > static_cast<std::size_t>(kListSize)) list.resize(kListSize);
  return static_cast<int>(place);
}

std::vector<HighScore> HostHighScores::machine_scores(const Song& song, const Steps& steps) const {
  // Looks up without inserting, so asking about an unplayed chart leaves no empty list behind.
  auto it = machine_.find(KeyOf(song, steps));
  return it == machine_.end() ? std::vector<HighScore>{} : it->second;
}

std::vector<HighScore> HostHighScores::profile_scores(PlayerNumber pn, const Song& song,
                                                      const Steps& steps) const {
  const std::optional<ProfileInfo> profile = game_.profile(pn);
  if (!profile || !profile->persistent) return {};
  auto lists = profiles_.find(profile->dir);
  if (lists == profiles_.end()) return {};
  auto it = lists->second.find(KeyOf(song, steps));
  return it == lists->second.end() ? std::vector<HighScore>{} : it->second;
}

void HostHighScores::record_stage(const std::vector<double>& tiers) {
  const Song* song = game_.current_song();
  const Date today = calendar_.today();
  char date[16];
  // The remainders bound each number's width, so the text fits the buffer.
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year % 10000, today.month % 100,
                today.day % 100);
  for (PlayerNumber pn : kPlayers) {
    if (!game_.is_side_joined(pn)) continue;
    PlayerStageStats& stats = game_.mutable_stage_stats(pn);
    // Grading and clearing the places come before the chart check below, so a course play still
    // gets a grade and shows no place from an earlier stage.
    stats.grade = GradeFor(stats.percent_dp, stats.failed, tiers);
    stats.machine_high_score_index = -1;
    stats.personal_high_score_index = -1;
    const Steps* steps = game_.current_steps(pn);
    // A course's play is no score of its last song's chart; the host keeps no course lists.
    if (!song || !steps || game_.is_course_mode()) continue;
    const std::optional<ProfileInfo> profile = game_.profile(pn);
    HighScore score;
    score.name = profile && profile->persistent ? profile->display_name : std::string();
    score.score = stats.score;
    score.percent_dp = stats.percent_dp;
    score.date = date;
    score.grade = stats.grade;
    score.modifiers = game_.player_options_text(pn, ModsLevel::Preferred);
    score.max_combo = stats.max_combo;
    for (const char* j : {"W1", "W2", "W3", "W4", "W5", "Miss", "HitMine"})
      score.tap_note_scores[j] = stats.tap_count(j);
    // Rolls count with holds: 12 holds and 3 rolls give 15.
    score.hold_note_scores["Held"] =
        static_cast<int>(stats.radar_actual_holds + stats.radar_actual_rolls);
    const std::string key = KeyOf(*song, *steps);
    const int machine = Add(machine_[key], score);
    const int personal =
        profile && profile->persistent ? Add(profiles_[profile->dir][key], score) : -1;
    // Checked after both lists are updated, so event plays are still kept and only their places go
    // unreported.
    if (game_.is_event_mode()) continue;
    stats.machine_high_score_index = machine;
    stats.personal_high_score_index = personal;
  }
  // The routine's statistics are graded as one play.
  if (game_.routine_stage_stats()) {
    PlayerStageStats& routine = game_.mutable_routine_stage_stats();
    routine.grade = GradeFor(routine.percent_dp, routine.failed, tiers);
  }
}

}  // namespace qlv::host
