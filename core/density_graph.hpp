#pragma once
// The vertices of a chart's notes-per-second graph: one column per measure at the measure's
// start, its height that measure's notes per second against the chart's peak, filled with a
// gradient from blue at the baseline towards purple at the peak, drawn as a quad strip.
//
// Graph space: x from 0 at the song's first second (beat 0, or second 0 when beat 0 comes
// later) to `width` at its last second; y from 0 at the baseline up to -height at the peak.
// A vertex list is columns in increasing x, each a bottom vertex (x, 0) followed by a top
// vertex (x, y). A run of measures at one height is stored as its first and last column.

#include <optional>
#include <span>
#include <vector>

#include "platform/color.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "scene/mesh.hpp"

namespace qlv {

class System;

using scene::Vertex;

inline constexpr Color kDensityBlue{0, 0.678, 0.753, 1};
inline constexpr Color kDensityPurple{0.51, 0, 0.631, 1};

// The colour moved towards its own grey (0.3 red + 0.59 green + 0.11 blue) by the fraction d;
// alpha unchanged.
Color Desaturate(const Color& c, double d);

// The vertex at x = `offset` on the straight line from a to b: y and colour blended by
// r = (offset - a.x) / (b.x - a.x), z 0. Two vertices at one x give a's values at that x.
Vertex interpolate_vert(const Vertex& a, const Vertex& b, double offset);

// What one graph is built from.
struct DensityInput {
  std::span<const double> nps_per_measure;  // measure 0 first
  double peak_nps = 0;
  // The seconds of beats 0, 4, 8, ..., 4 x measures: every measure's start, then the end of the
  // last one (one more than the measures).
  std::span<const double> measure_seconds;
  double last_second = 0;  // the song's last second
  double width = 0, height = 0;
  std::optional<double> desaturation;
};

// The graph's vertex list. Empty for at most one measure, or when the song has no time to
// spread the graph over (its last second not after its first); leading empty measures are
// left out. When the last measure has notes, two blue baseline vertices close the profile at
// the end of that measure, never beyond the width.
std::vector<Vertex> DensityVertices(const DensityInput& in);

// The chart a graph draws, with the song that holds it.
struct GraphChart {
  const Song* song = nullptr;
  const Steps* steps = nullptr;
};

// Builds the player's graph: of `chart` when given, else in course mode of the course entry
// being played, else of the player's current chart. Reads the chart's statistics into the
// player's `Streams`, writes their peak into the environment key "P1PeakNPS" or "P2PeakNPS"
// and broadcasts "PeakNPSUpdated", even when the graph has no vertices. Without a chart or a
// song: an empty list, and nothing is read or published.
std::vector<Vertex> gen_vertices(System& sys, PlayerNumber pn, double width, double height,
                                 std::optional<GraphChart> chart = std::nullopt,
                                 std::optional<double> desaturation = std::nullopt);

// The chart of the player's course entry being played, or of the player's current song.
GraphChart CurrentGraphChart(const System& sys, PlayerNumber pn);

// The first and last second the graph spreads over: beat 0 (when before second 0) to the
// song's last second.
struct GraphSpan {
  double first = 0, last = 0;
};
GraphSpan SongGraphSpan(const System& sys, const Song& song, const Steps* steps);
// The graph x of a second of song time (0 when the span has no length).
double GraphX(const GraphSpan& span, double second, double width);

// One piece of a course graph: where it starts, how wide and how tall it is.
struct CoursePiece {
  double x = 0, width = 0, height = 0;
};
// Each entry as wide as its song's share of the course (the pieces fill `width`) and as tall as
// its chart's peak against the highest peak of the course.
std::vector<CoursePiece> CoursePieces(std::span<const double> last_seconds,
                                      std::span<const double> peaks, double width, double height);

// The part of a graph shown in a window of graph x [offset, offset + width]: the vertices
// inside it, with the columns at its edges interpolated. Indexes scan forward from where they
// last stopped; a window that moves back scans again from the start. While the whole list is
// in the window, the visible list is the full list itself, not a copy.
class DensityWindow {
 public:
  // Takes the full list over and puts the window at its start.
  void load(std::vector<Vertex> vertices);
  // Works out the vertices in [offset, offset + width]; nothing is visible when the window
  // lies wholly before or after the graph. A non-finite offset changes nothing.
  void set_offset(double offset, double width);
  const std::vector<Vertex>& full() const { return full_; }
  // What set_offset found: the full list, or the window's own list.
  std::span<const Vertex> visible() const;
  bool shares_full_list() const { return shares_full_; }

 private:
  std::vector<Vertex> full_;
  std::vector<Vertex> window_;  // keeps its capacity from window to window
  std::size_t left_ = 0, right_ = 1;
  double last_offset_ = 0;
  bool shares_full_ = false;
};

}  // namespace qlv
