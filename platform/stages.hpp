#pragma once
// The stages: how many each player has left, and the statistics of the stage being played.

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/judgment.hpp"
#include "platform/types.hpp"

namespace qlv {

// How many judgments of each kind, indexed by the judgment.
struct TapCounts {
  std::array<int, kTapResultCount> counts{};
  TapCounts() = default;
  TapCounts(std::initializer_list<std::pair<TapResult, int>> list) {
    for (const auto& [result, count] : list) (*this)[result] = count;
  }
  int& operator[](TapResult r) { return counts[static_cast<std::size_t>(r)]; }
  int operator[](TapResult r) const { return counts[static_cast<std::size_t>(r)]; }
  friend bool operator==(const TapCounts&, const TapCounts&) = default;
};

// The player's life at a second of the stage (a course's songs one after another, each from its
// own second 0), 0 to 1.
struct LifeSample {
  double second = 0;
  double life = 0;
  friend bool operator==(const LifeSample&, const LifeSample&) = default;
};

// How a Battle's stage came out for one side.
enum class StageResult { Draw, Win, Lose };

// One player's statistics of the stage being played or just played.
struct PlayerStageStats {
  TapCounts tap_note_scores;      // W1..W5, Miss, HitMine, ...
  double radar_actual_holds = 0;  // holds held
  double radar_actual_rolls = 0;  // rolls held
  double radar_actual_mines = 0;  // mines avoided
  bool failed = false;
  double percent_dp = 0;  // the share of the dance points earned, 0 to 1
  // The dance points earned (below 0 after a bad start), possible over the whole chart, and
  // possible over the notes judged so far.
  double actual_dance_points = 0, possible_dance_points = 0, current_possible_dance_points = 0;
  int score = 0;  // the Score field of the play's high score
  // The name and date the play's high score was kept under as the stage ended: the profile's
  // last used high-score name (empty for a guest, until name entry gives one) and its date text.
  std::string high_score_name, high_score_date;
  // The grade the engine gave the stage as it ended: "Grade_Tier01" .. "Grade_Tier17" or
  // "Grade_Failed"; empty before then.
  std::string grade;
  // The chart's totals the radar values are counted against.
  double radar_possible_holds = 0, radar_possible_rolls = 0, radar_possible_mines = 0;
  double radar_actual_hands = 0, radar_possible_hands = 0;
  int max_combo = 0;
  // The combo and the run of misses now (one of the two is always 0).
  int current_combo = 0, current_miss_combo = 0;
  // The place (from 0) this stage's score took in the machine's and in the player's own
  // high-score list of the chart; -1 for none, and always in event mode.
  int machine_high_score_index = -1;
  int personal_high_score_index = -1;
  // The life as the engine sampled it during the stage: as the stage began and whenever the
  // meter moved, in time order. What the results' life graph draws.
  std::vector<LifeSample> life_record;
  // Whether the engine holds the stage's score unfit for ranking (its Disqualification
  // preference on, and a modifier that changes the chart's notes, or a player not stepping).
  bool disqualified = false;
  // In a Survival course, the seconds the player has left on the time life meter; 0 otherwise.
  double life_remaining_seconds = 0;
  // The seconds the player stayed alive while the stage's music played (a course's songs
  // together), and the songs they came to the end of alive.
  double alive_seconds = 0;
  int songs_passed = 0;
  // In a Battle, how the stage came out for this side once it ended; a draw otherwise.
  StageResult stage_result = StageResult::Draw;
  int tap_count(TapResult judgment) const { return tap_note_scores[judgment]; }
};

// The engine's text of a share of the dance points (0 to 1): the percent floored to the hundredth
// and a percent sign, "97.45%", "9.45%", "100.00%". Every screen shows a stage's share through
// it, so one play reads the same everywhere; a play short of any point never reads "100.00%".
std::string PercentScoreText(double share);

class Stages {
 public:
  virtual ~Stages() = default;
  virtual int stages_left(PlayerNumber pn) const = 0;  // as the engine counts them
  virtual void add_stage_to_player(PlayerNumber pn) = 0;
  // GetMostStagesLeftForAnyHumanPlayer: the most stages any joined player has left; nothing
  // from an engine without it.
  virtual std::optional<int> most_stages_left_for_any_human_player() const { return std::nullopt; }
  // The index of the stage to play next, counted from 0 over the game's stages ended so far.
  virtual int current_stage_index() const = 0;
  virtual const PlayerStageStats& current_stage_stats(PlayerNumber pn) const = 0;
  // The routine's own statistics of the stage, kept for the two players together on their
  // shared note field: both players' counts, the share of both players' dance points, whether
  // both failed, the routine's Score and grade. Null outside the routine style.
  virtual const PlayerStageStats* routine_stage_stats() const = 0;
  // The statistics of a stage the player played this game: 1 the latest, 2 the one before, and
  // so on; null for a stage the player did not play (a late joiner's before they joined).
  virtual const PlayerStageStats* played_stage_stats(PlayerNumber pn, int rounds_ago) const {
    return rounds_ago == 1 ? &current_stage_stats(pn) : nullptr;
  }
};

}  // namespace qlv
