/*
 * Fills graph meshes with the vertices of gen_vertices when a command reaches them, not when they
 * are made. The plain graph, which the position-line frame reuses, follows the player's current
 * chart, while the course graph ties each mesh to its own entry. The scrolling graph splits the
 * work: loading a song or moving the window only marks a change, and the next "Update" hands the
 * vertices to the mesh. Handlers reach their mesh through the actor passed in, so they keep no
 * pointer to it.
 */
#include "core/nps_histogram.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/system.hpp"

namespace qlv {

using scene::Mesh;
using scene::MeshMode;

scene::Mesh NPS_Histogram(System& sys, PlayerNumber pn, double width, double height,
                          std::optional<double> desaturation, scene::Handler then) {
  return Mesh::make(MeshMode::QuadStrip)
      .on("CurrentSteps" + std::string(ShortName(pn)) + "Changed",
          [](scene::Actor& self) { self.queuecommand("Redraw"); })
      .on("Redraw", [&sys, pn, width, height, desaturation, then = std::move(then)](
                        scene::Actor& self, const Value& params) {
        // The chart argument stays empty, so the chart is looked up at each redraw. The cast holds
        // because this handler is registered on a Mesh.
        static_cast<Mesh&>(self).set_vertices(
            gen_vertices(sys, pn, width, height, std::nullopt, desaturation));
        if (then) then(self, params);
      });
}

scene::Frame NPS_Histogram_Static_Course(System& sys, PlayerNumber pn, double width, double height,
                                         std::optional<double> desaturation) {
  scene::Frame frame = scene::Frame::make();
  const Trail* trail = sys.svc.selection.current_trail(pn);
  if (!trail) return frame;

  std::vector<double> last_seconds, peaks;
  for (const TrailEntry& entry : trail->entries) {
    // A missing song, chart or analysis counts as 0 instead of being skipped, so index i means the
    // same entry in both lists and in the trail below.
    last_seconds.push_back(entry.song ? entry.song->last_second : 0.0);
    const ChartAnalysis* analysis = entry.steps ? sys.svc.songs.analysis(*entry.steps) : nullptr;
    peaks.push_back(analysis ? analysis->peak_nps : 0.0);
  }
  const std::vector<CoursePiece> pieces = CoursePieces(last_seconds, peaks, width, height);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // "Build" runs after this loop's variables are gone, so its handler captures copies of chart
    // and piece.
    const GraphChart chart{trail->entries[i].song, trail->entries[i].steps};
    const CoursePiece piece = pieces[i];
    frame.add(Mesh::make(MeshMode::QuadStrip)
                  .x(piece.x)
                  .on("Init", [](scene::Actor& self) { self.queuecommand("Build"); })
                  .on("Build", [&sys, pn, chart, piece, desaturation](scene::Actor& self) {
                    static_cast<Mesh&>(self).set_vertices(
                        gen_vertices(sys, pn, piece.width, piece.height, chart, desaturation));
                  }));
  }
  return frame;
}

scene::Frame NPS_Histogram_With_Position_Line(System& sys, PlayerNumber pn, double width,
                                              double height) {
  GraphSpan span;
  if (const Song* song = sys.svc.selection.current_song())
    span = SongGraphSpan(sys, *song, sys.svc.selection.current_steps(pn));

  scene::Frame frame = scene::Frame::make();
  frame.add(NPS_Histogram(sys, pn, width, height));
  // Up is negative y: a height of 60 draws the line from y 0 to y -60.
  const Vertex line[] = {{0, 0, 0, Color{1, 1, 1, 1}, 0, 0},
                         {0, -height, 0, Color{1, 1, 1, 1}, 0, 0}};
  frame.add(Mesh::make(MeshMode::LineStrip)
                .name("PositionLine")
                .linewidth(2)
                .set_vertices(line)
                .on("ScrollSong", [&sys, span, width](scene::Actor& self) {
                  // Both ends get the same x, which keeps the line upright.
                  const double x = GraphX(span, sys.svc.position.music_seconds(), width);
                  for (Vertex& v : static_cast<Mesh&>(self).vertices(2)) v.x = x;
                }));
  return frame;
}

// ---- The scrolling graph -------------------------------------------------------------------

ScrollingNpsHistogram::ScrollingNpsHistogram(System& sys, PlayerNumber pn, double width,
                                             double height, std::optional<double> desaturation)
    : sys_(&sys), pn_(pn), width_(width), height_(height), desaturation_(desaturation) {
  drawmode(MeshMode::QuadStrip);
  on("Update",
     [](scene::Actor& self) { static_cast<ScrollingNpsHistogram&>(self).apply_pending(); });
}

void ScrollingNpsHistogram::LoadCurrentSong(double scaled_width) {
  window_.load(gen_vertices(*sys_, pn_, scaled_width, height_, std::nullopt, desaturation_));
  // Also marks the new graph as pending, so the next "Update" replaces the previous song's
  // vertices even if the owner does not scroll.
  SetScrollOffset(0);
}

void ScrollingNpsHistogram::SetScrollOffset(double offset) {
  // Several moves between two updates cost the mesh one change, and the last offset wins.
  window_.set_offset(offset, width_);
  pending_ = true;
}

void ScrollingNpsHistogram::apply_pending() {
  if (!pending_) return;
  set_vertices(window_.visible());
  pending_ = false;
}

ScrollingNpsHistogram Scrolling_NPS_Histogram(System& sys, PlayerNumber pn, double width,
                                              double height, std::optional<double> desaturation) {
  return ScrollingNpsHistogram(sys, pn, width, height, desaturation);
}

}  // namespace qlv
