#pragma once
// The lower half of a side's column on the stage results: the backing of the side's panes, and
// under the panes the judge graph (the chart's density, every judged tap placed by its timing
// error, a line at zero and, for a player whose life ran out, where it did with the time that
// was left), the strip of the player's modifiers and, for a play the engine disqualified from
// ranking, a notice. In the casual game mode only the backing.
//
// The graph's one time axis runs from the chart's first second (beat 0, or 0 when that comes
// later) at its left edge to the song's last second (a course: all its songs') at its right.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/state_table.hpp"
#include "core/timing.hpp"
#include "platform/color.hpp"
#include "platform/stages.hpp"
#include "platform/types.hpp"
#include "scene/mesh.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

// The most points one batch of the scatter plot holds (four vertices each).
inline constexpr std::size_t kScatterBatch = 16000;

struct ScatterInput {
  std::span<const SequentialOffset> offsets;
  TimingWindowTable windows{};  // the game mode's five windows
  int worst = 2;                // the window the plot's height spans (at least 2)
  // The colour of each window 1..5 (index 0..4) as the player's timing windows give it.
  std::array<Color, 5> colors{};
  // Fantastics outside the FA+ window are white (both FA+ options on): its W1 and W2 edges.
  std::optional<std::pair<double, double>> fa_plus;
  double width = 0, height = 0;
  double first_second = 0, last_second = 0;
};

// The scatter plot's quads: a 1.5 x 1.5 point per hit (its top left at the hit's place, 0.666
// opaque), a 1-unit bar over the whole height per miss, one worst window before it was judged;
// in batches of at most kScatterBatch quads.
std::vector<std::vector<scene::Vertex>> ScatterBatches(const ScatterInput& in);

// Window colours 1..5 from the game mode's six judgment colours: a window the player switched
// off takes the next worse window's colour, the worst the Miss colour.
std::array<Color, 5> WindowColors(const std::array<std::string, 6>& mode_colors,
                                  const std::array<bool, 5>& windows_on);

// Where the life line stands on the graph: the stage seconds `begin` and `end` at x `left` and
// `left + width` of a graph `height` tall (full life at its top).
struct LifeLineSpan {
  double begin = 0, end = 0;
  double left = 0, width = 0, height = 0;
};
// The life line through the samples, as a line strip: the life held level from each sample to
// the next, and from the last one on to `hold_until` (a second; nothing: the line ends at the
// last sample). Seconds outside the span stand at its ends.
std::vector<scene::Vertex> LifeLine(std::span<const LifeSample> record, const LifeLineSpan& span,
                                    std::optional<double> hold_until, const Color& color);

// The colour of a player's life line: the look's colour at the active colour index for player 1,
// two colours on for player 2.
Color LifeLineColor(const ResultsContext& cx, PlayerNumber pn);

// A course's songs behind the scatter plot: each song's band from the earlier songs' last
// seconds together, as wide as its own last second (both over the course's), every other song
// from the first.
struct SongBand {
  double left = 0, width = 0;  // in the graph's width
};
std::vector<SongBand> CourseSongBands(std::span<const double> last_seconds, double width);

// The scatter plot of the player's stage (its points handed to their batches as it comes on).
std::unique_ptr<scene::Frame> ScatterPlot(const ResultsContext& cx, PlayerNumber pn, double width,
                                          double height);

// The piece Lower for the player: the side frame "<pn>_AF_Lower".
class LowerHalf {
 public:
  static std::unique_ptr<scene::Frame> Make(const ResultsContext& cx, PlayerNumber pn);

 private:
  struct Facts;
  // The panel behind the lower half.
  static void AddBacking(scene::Frame& side, const Facts& f);
  // The judgment graph: the density behind the scatter plot, the life line, the zero line, the
  // death marker.
  static void AddJudgeGraph(scene::Frame& side, const Facts& f);
  // The player's life over the stage, as the engine sampled it.
  static void AddLifeGraph(scene::Frame& graph, const Facts& f, double width, double height);
  // The notice of a play the engine disqualified from ranking.
  static void AddDisqualified(scene::Frame& side, const Facts& f);
  // The strip of the player's modifiers.
  static void AddModifiers(scene::Frame& side, const Facts& f);
};

}  // namespace qlv::Results
