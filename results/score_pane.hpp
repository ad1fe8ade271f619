#pragma once
// Results pane 1: the score as a percent of the dance points with the EX score (and, when the
// player asked for it, the Hard EX score) under it, the count of each tap judgment from W1 to
// Miss, and the hands, holds, mines and rolls achieved out of those possible; during a workout
// the workout's calories, time played and goal instead.
//
// The copy for side P1 has its score box at the pane's left end and the judgment column at its
// right end; the copy for side P2 mirrors it. Horizontal places are from the side frame's centre
// line, vertical ones from the screen's centre.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "results/panes.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
class Text;
}  // namespace scene
}  // namespace qlv

namespace qlv::Results {

// A rolling number's look: how it is written, how long it counts, and how its leading zeros
// are drawn.
struct RollingGroup {
  const char* name;
  int digits;              // written with at least this many digits, leading zeros dimmed
  double seconds;          // counting up from 0
  Color leading_zeros;     // the colour the leading zeros take
  bool dim_whole = false;  // the whole figure in the leading zeros' colour
};
// "RollingNumbersEvaluationA" (judgment counts), "RollingNumbersEvaluationB" (radar values) and
// "RollingNumbersEvaluationNoDecentsWayOffs" (the counts of windows that are off).
const RollingGroup& RollingNumbers(std::string_view group);

// The number as the group writes it, and how many of its first characters are leading zeros.
struct RolledText {
  std::string text;
  int leading = 0;
};
RolledText RollText(const RollingGroup& group, int value);

// A text in the count font that counts up to `value` over the group's time once it is On.
std::unique_ptr<scene::Frame> RollingNumber(const RollingGroup& group, int value, Color color);

// A share of the dance points as the results show it: the engine's percent text
// (PercentScoreText) without its "%" and without blanks ("96.69", "9.45").
std::string PercentText(double percent_dp);

// "/%03d" of the possible value held to 0..999, and how many of its first characters are dimmed
// (the slash and the leading zeros).
RolledText PossibleText(double possible);

// Counts past four digits move the labels left and shrink them.
struct LabelFit {
  double shift = 0;  // units to the left
  double zoom = 0.833;
};
LabelFit FitLabels(int largest_count);

// What a copy of the pane shows, worked out from the player's statistics and options.
struct ScorePaneNumbers {
  std::string percent;
  std::string ex;       // "EX %.2f"
  std::string hard_ex;  // "H.EX %.2f"
  bool show_hard_ex = false;
  struct Judgment {
    std::string key;  // "W1" .. "W5", "Miss"
    int count = 0;
    bool window_on = true;  // Miss always
    Color color;
  };
  std::array<Judgment, 6> judgments;
  LabelFit labels;
  struct Radar {
    std::string key;  // "Hands", "Holds", "Mines", "Rolls"
    int achieved = 0;
    double possible = 0;
  };
  std::array<Radar, 4> radar;
};
ScorePaneNumbers ScoreNumbers(const ResultsContext& cx, PlayerNumber player);

// The pane, or its workout variant.
class ScorePane {
 public:
  static std::unique_ptr<scene::Frame> Make(const ResultsContext& cx, const PaneArgs& args);

 private:
  struct Facts;
  // The judgment column's two frames, which the radar rows join.
  struct Columns {
    scene::Frame* labels = nullptr;
    scene::Frame* numbers = nullptr;
  };
  // The score box: the percent, the EX and the Hard EX.
  static void AddBox(scene::Frame& pane, const Facts& f);
  // The judgment column: labels, then numbers at its outer end.
  static Columns AddJudgments(scene::Frame& pane, const Facts& f);
  // The radar rows under the box.
  static void AddRadar(const Columns& columns, const Facts& f);
};

// The language string, else its key.
std::string StringOrKey(const ResultsContext& cx, const std::string& section,
                        const std::string& key);
// The i-th (from 0) judgment colour of a table of `TL.JudgmentColors` (the game mode's when the
// table is empty, ITG's when that mode has none).
Color JudgmentColorOf(const ResultsContext& cx, std::size_t i, const std::string& table = {});
// Whether the style is the routine, two players on one shared note field.
bool RoutineStyle(const ResultsContext& cx);
// A text of the pane: in a font, at a place and zoom, coloured, aligned (1: right-aligned).
scene::Text& AddPaneText(scene::Frame& f, std::string_view font, const std::string& text, double x,
                         double y, double zoom, Color color, double align = 1);

// Defines the pane as pane 1.
void DefineScorePane(const ResultsContext& cx);

}  // namespace qlv::Results
