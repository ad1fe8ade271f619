/*
 * Builds a small density graph above the notes and a dark shade that widens over it as the song
 * plays. Make settles the width and mounts the widget, and Build places the pieces and ties them
 * to messages. SongStart reads the song's span, which Progress then turns into the shade's width,
 * while Rescale shrinks the graph of the player with the lower peak.
 */
#include "gameplay/aids/upper_nps_graph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/density_graph.hpp"
#include "core/notefield.hpp"
#include "core/nps_histogram.hpp"
#include "core/system.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/hud.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"

namespace qlv {

namespace {

constexpr double kHeight = 30;
constexpr double kBaseline = 71;
constexpr Color kBackground{0x1E / 255.0, 0x28 / 255.0, 0x2F / 255.0, 1};

}  // namespace

// The graph's top is 30 above its baseline. A plate 40 tall leaves the baseline at 71 (40 + 1 +
// 30), and one 50 tall pushes it to 81.
double UpperGraphBaseline(double plate) {
  return std::max(kBaseline, plate + 1 + kHeight);
}

// "solo" is tested after the halving so that its 256 replaces either result. A 512 field with one
// player on two sides gives 512 / 2 - 30 = 226.
double UpperGraphWidth(double field_width, StyleType type, const std::string& style) {
  double w = field_width;
  if (type == StyleType::OnePlayerTwoSides || type == StyleType::TwoPlayersSharedSides) w /= 2;
  if (style == "solo") w = 256;
  return w - 30;
}

double PlayedWidth(double t, double first, double last, double width) {
  if (!(last > first)) return 0;
  return std::clamp((t - first) / (last - first) * width, 0.0, width);
}

// Peaks of 8 and 10 give the first player 0.8 and the second 1, so equal heights mean equal speeds
// on both graphs.
double SharedScale(std::optional<double> mine, std::optional<double> theirs) {
  if (!mine || !theirs || !(*theirs > 0) || !(*mine < *theirs)) return 1;
  return *mine / *theirs;
}

std::unique_ptr<scene::Frame> UpperNpsGraph::Make(System& sys, PlayerNumber pn) {
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  if (!o.NPSGraphAtTop || sys.global().GameMode == "Casual") return nullptr;
  const Style* style = sys.svc.style.current_style();
  const Value fw = GetNotefieldWidth(sys);
  const double width = UpperGraphWidth(fw.is_number() ? fw.as_number() : 256,
                                       style ? style->type : StyleType::OnePlayerOneSide,
                                       style ? style->name : std::string());
  return Mount<UpperNpsGraph>(sys, "UpperNPSGraph" + std::string(ShortName(pn)), pn, width).first;
}

void UpperNpsGraph::Build() {
  System& sys = this->sys();
  const ActiveModifiers& o = sys.player(pn_).ActiveModifiers;
  const double mid = sys.svc.display.width() / 2;
  const bool p1 = pn_ == PlayerNumber::P1;
  double x = p1 ? mid - width_ - TL_WideScale(sys, 45, 95) : mid + TL_WideScale(sys, 45, 95);
  if (FieldCentred(sys, pn_)) x = mid - width_ / 2;
  // x is the graph's left edge. The sign flips for player 1, so a positive offset moves either
  // graph away from the middle.
  x += o.NoteFieldOffsetX * (p1 ? -1 : 1);
  root().xy(x, UpperGraphBaseline(Hud::PlateHeight(Hud::ViewOf(sys))));
  add(scene::Quad::make()
          .name("Background")
          .size(width_, kHeight)
          .align(0, 1)
          .diffuse(kBackground));
  graph_ = add(
      NPS_Histogram(sys, pn_, width_, kHeight, std::nullopt, [this](scene::Actor&, const Value&) {
        Rescale();
      }).name("Density"));
  progress_ = add(scene::Quad::make()
                      .name("ProgressQuad")
                      .size(0, kHeight)
                      .align(0, 1)
                      .diffuse(Color{0, 0, 0, 0.85}));
  // SongStart comes first because Progress needs the span. Progress then queues itself, so a song
  // change calls SongStart alone; calling Progress there too would start a second chain.
  on(root(), "On", [this] {
    SongStart();
    Progress();
  });
  on(root(), "Progress", [this] { Progress(); });
  on(root(), GameplayMessages::CurrentSongChanged, [this] { SongStart(); });
  on(root(), "PeakNPSUpdated", [this] { Rescale(); });
}

void UpperNpsGraph::SongStart() {
  System& sys = this->sys();
  const GraphChart chart = CurrentGraphChart(sys, pn_);
  if (chart.song) {
    const GraphSpan span = SongGraphSpan(sys, *chart.song, chart.steps);
    first_ = span.first;
    last_ = span.last;
  }
  progress_->setwidth(0);
  graph_->playcommand("Redraw");
}

void UpperNpsGraph::Progress() {
  progress_->setwidth(PlayedWidth(sys().svc.position.music_seconds(), first_, last_, width_));
  root().sleep(0.25).queuecommand("Progress");
}

void UpperNpsGraph::Rescale() {
  // The callback is handed over before add() has returned and set graph_, so it may be empty here.
  if (!graph_) return;
  const System& sys = this->sys();
  // Back to full height first, so that an earlier scale does not outlast the returns below.
  graph_->zoomy(1);
  const PlayerNumber other = OtherPlayer(pn_);
  if (!sys.svc.players.is_human_player(pn_) || !sys.svc.players.is_human_player(other)) return;
  if (!sys.player(other).ActiveModifiers.NPSGraphAtTop) return;
  graph_->zoomy(SharedScale(StoredPeakNps(sys, pn_), StoredPeakNps(sys, other)));
}

}  // namespace qlv
