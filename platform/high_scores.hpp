#pragma once
// The high scores the engine keeps: for each chart, the machine's list and each profile's own,
// best first. The engine adds a stage's score to both lists as the stage ends; the place it took
// in each is in the stage's statistics (`PlayerStageStats`).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/record.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

struct HighScore {
  std::string name;       // the name entered for it; empty until one is
  int score = 0;          // the Score field
  double percent_dp = 0;  // the share of the dance points, 0 to 1
  std::string date;       // "YYYY-MM-DD"
  std::string grade;      // "Grade_Tier01" .. "Grade_Tier17", "Grade_Failed"
  std::string modifiers;  // the player's options as one text
  int max_combo = 0;
  double survival_seconds = 0;
  std::map<std::string, int, std::less<>> tap_note_scores;   // "W1".."W5", "Miss", "HitMine"
  std::map<std::string, int, std::less<>> hold_note_scores;  // "Held", "LetGo"

  static constexpr auto fields() {
    return std::tuple{field("Name", &HighScore::name),
                      field("Score", &HighScore::score),
                      field("PercentDP", &HighScore::percent_dp),
                      field("Date", &HighScore::date),
                      field("Grade", &HighScore::grade),
                      field("Modifiers", &HighScore::modifiers),
                      field("MaxCombo", &HighScore::max_combo),
                      field("SurvivalSeconds", &HighScore::survival_seconds),
                      field("TapNoteScores", &HighScore::tap_note_scores),
                      field("HoldNoteScores", &HighScore::hold_note_scores)};
  }
};

class HighScores {
 public:
  virtual ~HighScores() = default;
  // How many scores a list keeps.
  virtual int list_size() const = 0;
  // The machine's list of a chart.
  virtual std::vector<HighScore> machine_scores(const Song& song, const Steps& steps) const = 0;
  // The list of the profile in that player's slot; empty for a guest.
  virtual std::vector<HighScore> profile_scores(PlayerNumber pn, const Song& song,
                                                const Steps& steps) const = 0;
};

}  // namespace qlv
