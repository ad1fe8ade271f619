#pragma once
// The results' mode result: a strip of glass over the foot of the banner saying what a Battle
// came to (the winner or a draw, with each side's share of the tug of war), or after a Survival
// course how long each player survived and how many songs they passed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.hpp"
#include "platform/stages.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

struct ModeResultLine {
  std::string text;
  Color color;
  friend bool operator==(const ModeResultLine&, const ModeResultLine&) = default;
};

// The Battle's line from player 1's result: "<winner's tag> <wins>" or the draw text, then,
// with the tug's share (clamped to 0 .. 1), "   <p1>% – <p2>%" in whole percent, each rounded
// half up. `p1_tag` and `p2_tag` are "P1", "P2" or "CPU".
std::string BattleLineText(StageResult p1_result, std::optional<double> tug_p1,
                           const std::string& p1_tag, const std::string& p2_tag,
                           const std::string& wins, const std::string& draw);
// A Survival line: "<tag>   <time survived> M:SS.ss   <songs cleared> n / total".
std::string SurvivalLineText(const std::string& tag, const std::string& time_survived,
                             double alive_seconds, const std::string& songs_cleared, int passed,
                             int total);

// The lines of the strip for the play mode now; none outside Battle and Survival.
std::vector<ModeResultLine> ModeResultLines(const ResultsContext& cx);

// The strip's size: its width (the banner's in landscape, in portrait min(screen width - 40,
// 1.3 times the banner's)) and height (12 plus the line height times the lines).
struct ModeResultSize {
  double width = 0, height = 0, zoom = 0, line_height = 0;
};
ModeResultSize SizeModeResult(bool battle, bool portrait, double screen_width, std::size_t lines);

// The strip (`QLVModeResult`), or an empty frame outside Battle and Survival.
std::unique_ptr<scene::Frame> ModeResult(const ResultsContext& cx);

void DefineModeResult(const ResultsContext& cx);

}  // namespace qlv::Results
