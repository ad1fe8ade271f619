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

double UpperGraphBaseline(double plate) {
  return std::max(kBaseline, plate + 1 + kHeight);
}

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
  const double mid = sys.svc.display.width() / 2;
  const bool p1 = pn == PlayerNumber::P1;
  double x = p1 ? mid - width - TL_WideScale(sys, 45, 95) : mid + TL_WideScale(sys, 45, 95);
  if (FieldCentred(sys, pn)) x = mid - width / 2;
  x += o.NoteFieldOffsetX * (p1 ? -1 : 1);

  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("UpperNPSGraph" + std::string(ShortName(pn)))
          .xy(x, UpperGraphBaseline(Hud::PlateHeight(Hud::ViewOf(sys)))));
  root->add(
      scene::Quad::make().name("Background").size(width, kHeight).align(0, 1).diffuse(kBackground));
  struct Live {
    double first = 0, last = 0, width = 0;
    scene::Actor* graph = nullptr;
    scene::Quad* progress = nullptr;
  };
  auto live = std::make_shared<Live>();
  live->width = width;
  // The shared scale once both players' graphs are built.
  auto rescale = [&sys, pn, live](scene::Actor&, const Value&) {
    if (!live->graph) return;
    live->graph->zoomy(1);
    const PlayerNumber other = OtherPlayer(pn);
    if (!sys.svc.players.is_human_player(pn) || !sys.svc.players.is_human_player(other)) return;
    if (!sys.player(other).ActiveModifiers.NPSGraphAtTop) return;
    live->graph->zoomy(SharedScale(StoredPeakNps(sys, pn), StoredPeakNps(sys, other)));
  };
  live->graph =
      &root->add(NPS_Histogram(sys, pn, width, kHeight, std::nullopt, rescale).name("Density"));
  live->progress = &root->add(scene::Quad::make()
                                  .name("ProgressQuad")
                                  .size(0, kHeight)
                                  .align(0, 1)
                                  .diffuse(Color{0, 0, 0, 0.85}));
  auto song_start = [&sys, pn, live](scene::Actor&) {
    const GraphChart chart = CurrentGraphChart(sys, pn);
    if (chart.song) {
      const GraphSpan span = SongGraphSpan(sys, *chart.song, chart.steps);
      live->first = span.first;
      live->last = span.last;
    }
    live->progress->setwidth(0);
    live->graph->playcommand("Redraw");
  };
  auto progress = [&sys, live](scene::Actor& self) {
    live->progress->setwidth(
        PlayedWidth(sys.svc.position.music_seconds(), live->first, live->last, live->width));
    self.sleep(0.25).queuecommand("Progress");
  };
  root->on("On",
           [song_start, progress](scene::Actor& a) {
             song_start(a);
             progress(a);
           })
      .on("Progress", progress)
      .on(GameplayMessages::CurrentSongChanged, song_start)
      .on("PeakNPSUpdated", [rescale](scene::Actor& a) { rescale(a, Value()); });
  return root;
}

}  // namespace qlv
