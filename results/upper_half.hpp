#pragma once
// The upper half of a side's column on the stage results: the grade, the chart's difficulty and
// meter, who made the chart, its stream breakdown, the machine's and the player's record lines,
// and the "nice" picture. It decides as it is built; the one thing it leaves behind is the
// player's name-entry flag (TL[pn].HighScores.EnteringName), raised when the play earned a
// record, which only the name entry lowers again.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/high_scores.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

// A difficulty's short name, its language key: "Difficulty_Hard" gives "Hard".
std::string DifficultyKey(std::string_view difficulty);

// The grade shown: the engine's, except "Grade_Tier99" for a song titled exactly "D", and over
// both the five stars ("Grade_Tier00") of an EX score of exactly 100.
std::string UpperGradeName(std::string_view engine_grade, std::string_view title, double ex_score);

// What the record lines are decided from.
struct RecordFacts {
  bool event_mode = false;
  double percent = 0;                           // the play's share of the dance points, 0 to 1
  int machine_index = -1, personal_index = -1;  // the engine's places, from 0
  // For event mode, where the engine places nothing on the machine's list.
  std::vector<HighScore> machine_list;  // best first
  int max_kept = 10;                    // the scores a machine list keeps
  int play_score = 0;                   // this play's Score field
  std::string play_date;
  std::string play_name;
  std::optional<std::string> last_used_name;  // the profile's; nothing when unknown
  bool one_human = true;
  std::optional<int> other_side_score;  // the other side's Score field in the latest stage
};

struct RecordOutcome {
  bool machine = false, personal = false;  // earned
  int machine_index = -1, personal_index = -1;
};

// In event mode the machine place is found by walking the list for this play's entry.
int EventMachineIndex(const RecordFacts& f);
RecordOutcome DecideRecords(const RecordFacts& f);

// What makes a play "nice": a 69 in any of these texts.
struct NiceFacts {
  std::string percent;            // as shown (two decimals)
  std::array<int, 6> counts{};    // W1..W5, Miss
  std::array<double, 8> radar{};  // holds, mines, hands, rolls: actual and possible
  int meter = 0;
  std::string title;
};
bool IsNice(const NiceFacts& f);

// The wrench easter egg: a cleared play shown at more than 0 and at most 77.41 percent whose
// title (or, for a song, its pack) names the egg.
bool WrenchEgg(bool failed, double shown_percent, std::string_view title, std::string_view group,
               bool course);

// The piece Upper for the player: the side frame "<pn>_AF_Upper", its parts in drawing order.
class UpperHalf {
 public:
  static std::unique_ptr<scene::Frame> Make(const ResultsContext& cx, PlayerNumber pn);

 private:
  struct Facts;
  // The letter grade.
  static void AddGrade(scene::Frame& side, const Facts& f);
  // The "nice" picture (and its sound) and the wrench easter egg's sound.
  static void AddNice(scene::Frame& side, const Facts& f);
  // Who made the chart, one credit after another.
  static void AddStepArtist(scene::Frame& side, const Facts& f);
  // The stream breakdown at the level that fits (not for a course).
  static void AddBreakdown(scene::Frame& side, const Facts& f);
  // The style and difficulty line, the difficulty's square and the meter on it.
  static void AddDifficulty(scene::Frame& side, const Facts& f);
  // The machine's and the player's record lines (not in the casual game mode); raises the
  // name-entry flag for a record earned.
  static void AddRecords(scene::Frame& side, const Facts& f);
};

}  // namespace qlv::Results
