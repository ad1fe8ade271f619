#pragma once
// The upper notes-per-second graph: a small density graph of the player's chart above the
// notes near the top of the screen, the part already played darkened as the song goes on.

#include <memory>
#include <optional>

#include "look/widget.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"

namespace qlv {

class System;

// The graph's width: the note field's, halved for the styles with one player on both sides and
// two players sharing them, 256 for "solo", then 30 less.
double UpperGraphWidth(double field_width, StyleType type, const std::string& style);
// The darkened part's width at song time t, within 0..width (0 when the song has no length).
double PlayedWidth(double t, double first, double last, double width);
// The vertical scale of the lower peak against the higher: 1 unless both are known and this
// one is the lower.
double SharedScale(std::optional<double> mine, std::optional<double> theirs);

// The graph's baseline: 71 from the top, or lower so that the whole graph stands under the
// players' plates (`plate` tall) with a unit between.
double UpperGraphBaseline(double plate);

// The graph over the player's lane: a widget (look/widget.hpp) that keeps the graph, the played
// part's shade and the song's span, the shade moved on every quarter second.
class UpperNpsGraph final : public Look::Widget {
 public:
  // "UpperNPSGraph<P1|P2>"; nothing with NPSGraphAtTop off or in the "Casual" game mode.
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);
  UpperNpsGraph(System& sys, PlayerNumber pn, double width) : Widget(sys), pn_(pn), width_(width) {}

 private:
  void Build() override;
  void SongStart();
  void Progress();
  // The shared scale once both players' graphs are built.
  void Rescale();

  PlayerNumber pn_;
  double width_;
  double first_ = 0, last_ = 0;
  Part<scene::Mesh> graph_;
  Part<scene::Quad> progress_;
};

}  // namespace qlv
