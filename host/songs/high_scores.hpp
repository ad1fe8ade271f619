#pragma once
// The host's high scores: for each chart, and for each course with a trail's steps type and
// difficulty, the machine's list and each profile's own (by profile folder, so a profile keeps
// its scores whichever side it joins on), ten scores each, best first. A course's play is kept
// as the course's, as its stage (the whole course) ends. As a stage's screen goes off (after the
// system has written the play's Score) the gameplay screen grades each joined player's play and
// adds it to both lists; a new score goes above an equal one already kept. The places it took are
// written into the stage's statistics, and in event mode they stay -1.
//
// Each folder keeps its lists in its "HighScores.json" (the machine's in the machine profile's
// folder, a profile's in its own), read at its first use and written again, atomically, as a
// stage adds to it. A file that cannot be read back is reported once and never written over;
// that folder's scores are then kept for this run only.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.hpp"
#include "platform/high_scores.hpp"
#include "platform/stages.hpp"

namespace qlv::host {

class HostFileSystem;
class HostGameState;
class HostLog;

// The grade of a play: "Grade_Failed" when failed, else the first tier whose lowest share of
// the dance points it reaches (`tiers[0]` for "Grade_Tier01", ...), else the tier after the last.
std::string GradeFor(double percent_dp, bool failed, const std::vector<double>& tiers);

// The engine's stage award of a kept play, by its counts: a full combo (no Way Off, no Miss, no
// hold let go) of Fantastics, else one of Excellents at worst ("StageAward_OneW2" for exactly
// one, "StageAward_SingleDigitW2" for fewer than ten, else "StageAward_FullComboW2"), the same
// for Greats, one of Decents at worst; without a full combo, every step, 90% or 80% of them a
// Great or better ("StageAward_100PercentW3", ...). Empty for none: a failed play, no steps,
// less than 80%.
std::string StageAwardOf(const HighScore& score);

// The engine's stock tiers: 100%, 99%, 98%, 96%, 94%, 92%, 89%, 86%, 83%, 80%, 76%, 72%, 68%,
// 64%, 60%, 55%, then everything below for the seventeenth.
const std::vector<double>& StockGradeTiers();

// How many scores a list keeps.
inline constexpr int kHighScoreListSize = 10;

// The chart a list is of: a chart's by its song folder, steps type, difficulty and description;
// a course's by the course's name, its trail's steps type and difficulty.
struct HighScoreChart {
  std::string song, steps_type, difficulty, description;
  bool course = false;
  auto operator<=>(const HighScoreChart&) const = default;
};
using HighScoreLists = std::map<HighScoreChart, std::vector<HighScore>>;

// A folder's high-score file as text: its lists, each best first (equal scores in the file's
// order) and at most kHighScoreListSize long. Nothing when the text is not such a file, and
// then `why` says what it is instead.
std::optional<HighScoreLists> ReadHighScores(std::string_view text, std::string& why);
// The file's text of those lists.
std::string WriteHighScores(const HighScoreLists& lists);

class HostHighScores : public HighScores {
 public:
  // The folder's scores are read again from its file at their next use (its files were
  // brought from elsewhere): what this run held of them is dropped, never written over them.
  void reread(const std::string& dir) { folders_.erase(dir); }
  HostHighScores(HostGameState& game, const Calendar& calendar, HostFileSystem& files, HostLog& log)
      : game_(game), calendar_(calendar), files_(files), log_(log) {}

  int list_size() const override { return kListSize; }
  std::vector<HighScore> machine_scores(const Song& song, const Steps& steps) const override;
  std::vector<HighScore> profile_scores(PlayerNumber pn, const Song& song,
                                        const Steps& steps) const override;
  std::vector<HighScore> machine_course_scores(const Course& course,
                                               const Trail& trail) const override;
  std::vector<HighScore> profile_course_scores(PlayerNumber pn, const Course& course,
                                               const Trail& trail) const override;

  // A score's name is its profile's last used high-score name (empty for a guest, or when the
  // profile's is no ranking name) until name entry gives it one.
  bool give_ranking_name(PlayerNumber pn, const std::string& name) override;
  void set_last_used_name(PlayerNumber pn, const std::string& name) override;

  // Grades each joined player's stage by the tiers and adds it to the chart's lists; grades the
  // routine's statistics too in the routine style. The stage's statistics carry the name and
  // date the score was kept under.
  void record_stage(const std::vector<double>& tiers);

  static constexpr int kListSize = kHighScoreListSize;
  static constexpr const char* kFileName = "HighScores.json";
  // The most a folder's high-score file may hold: a list for each of a large library's charts.
  static constexpr std::size_t kFileLimit = std::size_t{64} << 20;

 private:
  using ChartKey = HighScoreChart;
  using Lists = HighScoreLists;
  struct Folder {
    Lists lists;
    // Beside each list, in step with it: the number this run gave each score it added (0 for
    // the scores read from the file), so a score earned this game is found again wherever later
    // scores pushed it.
    std::map<ChartKey, std::vector<long>> serials;
    bool kept = true;  // false: its file could not be read back, and is left as it is
  };
  // A score a player's stage placed this game.
  struct Earned {
    std::string dir;
    ChartKey key;
    long serial = 0;
  };
  static ChartKey KeyOf(const Song& song, const Steps& steps);
  static ChartKey KeyOf(const Course& course, const Trail& trail);
  // The list of a key in a folder; in the profile of a player's slot (none for a guest).
  std::vector<HighScore> list(const std::string& dir, const ChartKey& key) const;
  std::vector<HighScore> profile_list(PlayerNumber pn, const ChartKey& key) const;
  // Adds the score under its serial and answers its place from 0, or -1 when it did not make
  // the list.
  static int Add(Folder& folder, const ChartKey& key, const HighScore& score, long serial);
  // The earned scores of this game, forgotten as a new game begins.
  std::vector<Earned>& earned(PlayerNumber pn);
  // The folder's lists, read from its file at their first use.
  Folder& folder(const std::string& dir) const;
  void save(const std::string& dir, const Folder& folder);

  HostGameState& game_;
  const Calendar& calendar_;
  HostFileSystem& files_;
  HostLog& log_;
  mutable std::map<std::string, Folder> folders_;  // by folder
  long next_serial_ = 1;
  int earned_game_ = -1;  // the game the earned scores are of
  std::array<std::vector<Earned>, 2> earned_;
};

}  // namespace qlv::host
