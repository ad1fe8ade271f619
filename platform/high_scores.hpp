#pragma once
// The high scores the engine keeps: for each chart (and each course with a trail), the machine's
// list and each profile's own, best first. The engine adds a stage's score to both lists as the
// stage ends; the place it took in each is in the stage's statistics (`PlayerStageStats`).

#include <map>
#include <optional>
#include <string>
#include <string_view>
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
  // The same of a course, for a trail's steps type and difficulty; empty from an engine that
  // keeps no course lists.
  virtual std::vector<HighScore> machine_course_scores(const Course& /*course*/,
                                                       const Trail& /*trail*/) const {
    return {};
  }
  virtual std::vector<HighScore> profile_course_scores(PlayerNumber /*pn*/,
                                                       const Course& /*course*/,
                                                       const Trail& /*trail*/) const {
    return {};
  }
  // Gives the name to every score the player's stages placed in a list this game, in the
  // machine's lists and the profile's alike, and keeps it; false when the name is refused (more
  // than four characters, or one that is not a ranking-name character) and nothing changed.
  virtual bool give_ranking_name(PlayerNumber pn, const std::string& name) = 0;
  // Sets the last used high-score name of the persistent profile in that player's slot; it is
  // kept with the profile as the profile is saved. Nothing for a guest.
  virtual void set_last_used_name(PlayerNumber pn, const std::string& name) = 0;
};

// The characters a ranking name is made of, in the order of name entry's wheel.
inline constexpr std::string_view kRankingNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?!";
inline constexpr std::size_t kRankingNameLength = 4;

// Whether a text can be a ranking name: at most four of those characters (empty included).
inline bool IsRankingName(std::string_view name) {
  if (name.size() > kRankingNameLength) return false;
  for (char c : name)
    if (kRankingNameCharacters.find(c) == std::string_view::npos) return false;
  return true;
}

}  // namespace qlv
