#pragma once
// The step statistics pane's density graph: the player's chart as notes per second across the
// pane (a song over four minutes drawn wider and scrolled, 240 seconds in view), the chart's
// peak above it, and the player's life over the song as a white line sampled on a beat-aligned
// period. Two players on step statistics share one vertical scale.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/widget.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/text.hpp"

namespace qlv {

class System;
class ScrollingNpsHistogram;
struct PanePlace;

inline constexpr double kPaneGraphHeight = 105;
inline constexpr double kPaneGraphWindow = 240;  // seconds in view

// The sampling period: 0.25 s, or on a song of one tempo of at least 60 bpm the fewest eighth
// notes that last at least 0.25 s.
double LifeSampleRate(std::optional<double> constant_bpm);
// How many points the life line can hold at once: one a sample over the seconds in view (the
// song's length, at most the window), and the two ends. At least 2, for any length and period.
std::size_t LifeLineRoom(double seconds, double sample_period);
// How far the graph has scrolled at song time t, in graph units (0 unless the song is longer
// than the window; the present a quarter of the way across from 60 s on, the window stopped
// 180 s before the last second).
std::optional<double> PaneScrollOffset(double t, double first, double last, double scaled_width,
                                       double width);
// "<label>: <peak x rate>", rounded half up to two decimals and written shortest.
std::string PanePeakText(const std::string& label, double peak, double rate);

// The life line: samples condensed where the slope holds within 0.18 rad, trimmed at the
// window's left edge. Keeps its capacity.
class LifeLine {
 public:
  void clear() { points_.clear(); }
  void reserve(std::size_t n) { points_.reserve(n); }
  void add(double x, double y);
  void trim(double offset);
  const std::vector<scene::Vertex>& points() const { return points_; }

 private:
  std::vector<scene::Vertex> points_;
};

// The graph, named "DensityGraph", its top-left corner 55 below the pane's origin at the pane's
// left edge: a widget (look/widget.hpp) that keeps its parts and the song's span, and samples
// the player's life every period from "On" and each change of song.
class PaneDensityGraph final : public Look::Widget {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn, const PanePlace& place);
  PaneDensityGraph(System& sys, PlayerNumber pn, const PanePlace& place);

 private:
  void Build() override;
  void AddPeak();
  // The song's span, the graph's scaled width and the life line's room, as a song starts.
  void SongStart();
  // One sample: the scroll, the graph's update and the life line; then the next, a period on.
  void Cycle();
  // The peak's words, and the shared scale of two players on step statistics.
  void Peaks();

  PlayerNumber pn_;
  bool double_style_ = false;
  double place_width_ = 0, width_ = 0, opacity_ = 1;
  double scaled_ = 0, first_ = 0, last_ = 0, rate_ = 0.25, offset_ = 0;
  bool started_ = false;
  LifeLine life_;
  Part<scene::Text> peak_;
  Part<scene::Frame> scroller_;
  Part<ScrollingNpsHistogram> graph_;
  Part<scene::Mesh> line_;
};

}  // namespace qlv
