#pragma once
// The host's high scores: for each chart the machine's list and each profile's own (by profile
// folder, so a profile keeps its scores whichever side it joins on), ten scores each, best
// first. As a stage's screen goes off (after the system has written the play's Score) the
// gameplay screen grades each joined player's play and adds it to
// both lists; a new score goes above an equal one already kept. The places it took are written
// into the stage's statistics, and in event mode they stay -1. Kept for the host's lifetime.

#include <map>
#include <string>
#include <vector>

#include "platform/calendar.hpp"
#include "platform/high_scores.hpp"
#include "platform/stages.hpp"

namespace qlv::host {

class HostGameState;

// The grade of a play: "Grade_Failed" when failed, else the first tier whose lowest share of
// the dance points it reaches (`tiers[0]` for "Grade_Tier01", ...), else the tier after the last.
std::string GradeFor(double percent_dp, bool failed, const std::vector<double>& tiers);

// The engine's stock tiers: 100%, 99%, 98%, 96%, 94%, 92%, 89%, 86%, 83%, 80%, 76%, 72%, 68%,
// 64%, 60%, 55%, then everything below for the seventeenth.
const std::vector<double>& StockGradeTiers();

class HostHighScores : public HighScores {
 public:
  HostHighScores(HostGameState& game, const Calendar& calendar)
      : game_(game), calendar_(calendar) {}

  int list_size() const override { return kListSize; }
  std::vector<HighScore> machine_scores(const Song& song, const Steps& steps) const override;
  std::vector<HighScore> profile_scores(PlayerNumber pn, const Song& song,
                                        const Steps& steps) const override;

  // Grades each joined player's stage by the tiers and adds it to the chart's lists; grades the
  // routine's statistics too in the routine style.
  void record_stage(const std::vector<double>& tiers);

  static constexpr int kListSize = 10;

 private:
  using Lists = std::map<std::string, std::vector<HighScore>>;
  static std::string KeyOf(const Song& song, const Steps& steps);
  // Adds the score and answers its place from 0, or -1 when it did not make the list.
  static int Add(std::vector<HighScore>& list, const HighScore& score);

  HostGameState& game_;
  const Calendar& calendar_;
  Lists machine_;
  std::map<std::string, Lists> profiles_;  // by profile folder
};

}  // namespace qlv::host
