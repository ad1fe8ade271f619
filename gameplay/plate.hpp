#pragma once
// Each human player's plate across the top of the gameplay screen: a badge, the name, the score
// with the second score and the Hard EX beside it, and the life as a row of leaning neon
// segments that turn red and pulse in danger and shimmer when full.

#include <memory>
#include <optional>

#include "platform/color.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;
namespace scene {
class Text;
}

struct PlateGeometry {
  double left = 0, right = 0, w = 0, h = 52;
  double badge = 44, slant = 0;
  std::optional<double> avatar;  // side
  double content_start = 0;
  double score_zoom = 0.52;
  double gauge_h = 10, gauge_w = 0;
  int segments = 10;
};
// From the screen's width, its shape, the players joined, the Back square's right edge (or the
// engine's own Back button's) and whether the player has an avatar picture.
PlateGeometry PlateGeometryOf(PlayerNumber pn, double W, bool portrait, int human_players,
                              double start, bool has_avatar);

struct SegmentPaint {
  Color color;  // the drawn colour, alpha included
  double lit = 0;
};
// Segment i (from 1 at the outer end) of `count` at life L: `beat_fraction` moves the danger
// pulse, `t` the full gauge's shimmer. `workout`: never danger.
SegmentPaint PaintSegment(int i, int count, double life, double t, double beat_fraction,
                          const Color& player, const Color& far, bool workout);

// A text on the plate's score row that grows outward from its inner edge `inner` (measured from
// the plate's outer end) and must end by the content start: squeezed to the room there when it is
// wider (`max_width`, 0 when it fits as it is), hidden when that room is under 28.
struct RowSpot {
  double inner = 0;
  double max_width = 0;
  bool shown = true;
};
RowSpot SpotBeforeContent(const PlateGeometry& g, double inner, double width);
// The second score's spot: 10 outside the widest main score.
RowSpot SecondScoreSpot(const PlateGeometry& g, double widest_score, double widest_other);
// The second score's and the Hard EX text's spots when the Hard EX is built. The Hard EX stands
// 10 outside the second score at its widest and ends by the content start. Where that leaves it
// under 28 (a landscape plate), the two share the room beside the main score instead, 10 apart,
// each squeezed to its part of it by its widest width, as long as each keeps a quarter of it;
// the Hard EX is hidden only where that room is too small (a 4:3 screen's plates).
struct ScoreRowSpots {
  RowSpot other, hard;
};
ScoreRowSpots HardExSpots(const PlateGeometry& g, double widest_score, double widest_other,
                          double widest_hard);
// The room for the name beside the widest score, and the second score when it is shown (as
// drawn at its widest); nothing when it is under 28 and the name is hidden.
std::optional<double> NameRoom(const PlateGeometry& g, double widest_score,
                               std::optional<double> other_drawn);

// The share of the dance points the plate's score shows, 0 to 1: the player's own, or in the
// routine style the routine's (both players' together); 0 without the engine's statistics.
double PlateDancePoints(const System& sys, PlayerNumber pn, bool routine);

// "Plate<P1|P2>": `Score`, `Other`, `HardEx` when built and `Life` when built.
class Plate {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);

 private:
  struct Facts;
  struct ScoreRow {
    scene::Text* score = nullptr;
    scene::Text* other = nullptr;
    scene::Text* hard_ex = nullptr;  // when built
  };
  // The dark glass with the player's line along its foot.
  static void AddGlass(scene::Frame& root, const Facts& f);
  // The badge: a block whose inner side leans, with the side's name on it.
  static void AddBadge(scene::Frame& root, const Facts& f);
  // The player's picture in its frame, beside the badge.
  static void AddAvatar(scene::Frame& root, const Facts& f);
  // The name, the score, the second score and the Hard EX, fitted to each other as the plate
  // is shown.
  static ScoreRow AddScoreRow(scene::Frame& root, const Facts& f);
  // The scores kept up with the player's judgments and EX counts.
  static void FollowScores(scene::Frame& root, const Facts& f, const ScoreRow& row);
  // The life as a row of leaning neon segments, with the tutorial's pointer.
  static void AddLife(scene::Frame& root, const Facts& f);
};

}  // namespace qlv
