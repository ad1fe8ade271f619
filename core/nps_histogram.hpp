#pragma once
// The ready display objects of the notes-per-second graph (core/density_graph.hpp builds their
// vertices): the plain graph, the course graph, the graph with a position line and the
// scrolling graph. Each build publishes the player's peak ("P1PeakNPS" / "P2PeakNPS") and
// broadcasts "PeakNPSUpdated".
//
// The objects hold the system by reference: they must not outlive it.

#include <optional>

#include "core/density_graph.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"

namespace qlv {

class System;

// A quad-strip mesh of the player's current chart (in a course, the entry being played). It
// builds on "Redraw", which it queues itself when the engine announces that the player's chart
// changed ("CurrentStepsP1Changed" / "CurrentStepsP2Changed"); owners may play "Redraw" too.
// `then` is the owner's own part of "Redraw", run after the graph is built.
scene::Mesh NPS_Histogram(System& sys, PlayerNumber pn, double width, double height,
                          std::optional<double> desaturation = std::nullopt,
                          scene::Handler then = {});

// A frame of one quad-strip mesh per entry of the player's current course, in course order,
// each placed after the ones before it, as wide as its song's share of the course and as tall
// as its chart's peak against the course's highest. Each builds once, on the command "Build"
// it queues for itself as it is initialised.
scene::Frame NPS_Histogram_Static_Course(System& sys, PlayerNumber pn, double width, double height,
                                         std::optional<double> desaturation = std::nullopt);

// A frame of the plain graph and a white line-strip mesh "PositionLine" (line width 2) from
// the baseline to the graph's top. The line's command "ScrollSong" moves it to the x of the
// music's current time, on the graph's mapping of the current song as the frame was made.
scene::Frame NPS_Histogram_With_Position_Line(System& sys, PlayerNumber pn, double width,
                                              double height);

// A quad-strip mesh showing a window `width` wide of a graph built wider. The owner loads the
// song, moves the window as the song plays (shifting the mesh left by the same offset) and
// plays "Update" periodically, which hands the mesh what the window shows, when it changed.
class ScrollingNpsHistogram : public scene::Chained<ScrollingNpsHistogram, scene::Mesh> {
 public:
  ScrollingNpsHistogram(System& sys, PlayerNumber pn, double width, double height,
                        std::optional<double> desaturation);

  // Builds the player's current chart at `scaled_width` and puts the window at offset 0.
  void LoadCurrentSong(double scaled_width);
  // Works out what the window [offset, offset + width] shows and keeps it pending. Offsets are
  // expected not to decrease between two loads (one that does scans from the start again).
  void SetScrollOffset(double offset);
  bool has_pending() const { return pending_; }
  const DensityWindow& window() const { return window_; }

 private:
  void apply_pending();

  System* sys_;
  PlayerNumber pn_;
  double width_, height_;
  std::optional<double> desaturation_;
  DensityWindow window_;
  bool pending_ = false;
};

ScrollingNpsHistogram Scrolling_NPS_Histogram(System& sys, PlayerNumber pn, double width,
                                              double height,
                                              std::optional<double> desaturation = std::nullopt);

}  // namespace qlv
