#pragma once
// The grade graphics: one tree per grade name, drawn in a 200 x 200 square about its origin
// (callers scale it). The engine's grades "Grade_Tier01" .. "Grade_Tier17" and "Grade_Failed",
// and two of this system's own: "Grade_Tier00" (the quint, an EX score of exactly 100) and
// "Grade_Tier99" (the joke grade). The five best tiers are pulsing stars (the two best also spin
// now and then), the middle ones glowing letters, a fail a pink "F".
//
// A grade graphic is given the player's stage statistics, or nothing (the summary draws every
// tier without). With statistics, a near-perfect play adds flourishes to each star: a play with
// exactly one Excellent and nothing worse cycles rainbow colours from 2 s and shows a masked
// second star from 9 s (shaking from 14 s); with the engine preference EasterEggs on, a picture
// turns inside that star and a small gold star over it marks one Excellent (animated) or one
// Great (still, black). Times run from the graphic's On.
//
// The graphics are also defined by name, "_grades/<grade>", without statistics.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/color.hpp"
#include "platform/stages.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

// What a grade name draws; nothing for a name outside the table.
struct GradeLook {
  int stars = 0;         // 1 to 5 for the star tiers
  bool spins = false;    // tiers 00 and 01
  std::string letter;    // the letter tiers and the fail
  Color color{};         // the letter's palette colour
  bool picture = false;  // the joke grade
};
std::optional<GradeLook> GradeLookOf(std::string_view grade);

// One star of a star tier: its place (y down), scale, the order of its pulse's two sizes, its
// phase as a share of the pulse's period, and the delay before its first spin.
struct StarPlace {
  double x = 0, y = 0;
  double scale = 1;
  std::array<double, 2> pulse{1, 0.9};
  double phase = 0;
  std::optional<double> first_spin;
};
std::span<const StarPlace> StarLayout(int stars);

// The one-Excellent flag: Miss, W5, W4 and W3 all 0 and W2 exactly 1. The one-Great mark: Miss,
// W5 and W4 0 and W3 exactly 1. Tap notes only.
bool OneExcellent(const PlayerStageStats& stats);
bool OneGreat(const PlayerStageStats& stats);

// How the small gold star shows over a star: hidden, still in black (one Great) or animated
// (one Excellent).
enum class GoldStar { Hidden, Still, Animated };
GoldStar GoldStarOf(const PlayerStageStats* stats);

// The turn of one spin in steps of 10 degrees, from a draw of 3 to 51: at most a full turn.
int SpinSteps(int drawn);

// The grade's tree; null for a grade name outside the table.
std::unique_ptr<scene::Frame> GradeGraphic(const ResultsContext& cx, std::string_view grade,
                                           const PlayerStageStats* stats = nullptr);

// Defines "_grades/<grade>" for every grade of the table.
void DefineGradeGraphics(const ResultsContext& cx);

}  // namespace qlv::Results
