#include "gameplay/aids/density_pane_graph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/density_graph.hpp"
#include "core/notefield.hpp"
#include "core/nps_histogram.hpp"
#include "core/system.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/aids/step_statistics.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

constexpr double kLineWidth = 2;
constexpr double kCondense = 0.18;
constexpr Color kGraphBackground{0x1E / 255.0, 0x28 / 255.0, 0x2F / 255.0, 1};

}  // namespace

double LifeSampleRate(std::optional<double> bpm) {
  if (!bpm || !(*bpm >= 60) || !std::isfinite(*bpm)) return 0.25;
  const double eighth = 30 / *bpm;
  return eighth * std::ceil(0.25 / eighth - 1e-9);
}

std::size_t LifeLineRoom(double seconds, double sample_period) {
  const double in_view = std::min(seconds, kPaneGraphWindow);
  if (!(in_view > 0) || !(sample_period > 0) || !std::isfinite(sample_period)) return 2;
  return static_cast<std::size_t>(std::ceil(in_view / sample_period)) + 2;
}

std::optional<double> PaneScrollOffset(double t, double first, double last, double scaled,
                                       double width) {
  if (!(scaled > width) || !(last > first)) return std::nullopt;
  if (t > last - kPaneGraphWindow * 3 / 4) return std::nullopt;
  const double past = t - first - kPaneGraphWindow / 4;
  if (!(past > 0)) return std::nullopt;
  return past * scaled / (last - first);
}

std::string PanePeakText(const std::string& label, double peak, double rate) {
  const double value = std::floor(peak * rate * 100 + 0.5) / 100;
  char text[64];
  std::snprintf(text, sizeof text, "%g", std::isfinite(value) ? value : 0.0);
  return label + ": " + text;
}

void LifeLine::add(double x, double y) {
  const scene::Vertex v{x, y, 0, Color{1, 1, 1, 1}, 0, 0};
  const std::size_t n = points_.size();
  if (n >= 2) {
    const scene::Vertex& a = points_[n - 2];
    const scene::Vertex& b = points_[n - 1];
    const double last = std::atan2(b.x - a.x, b.y - a.y);
    const double next = std::atan2(x - b.x, y - b.y);
    if (std::fabs(next - last) < kCondense && last > 0 && next > 0) {
      points_[n - 1] = v;
      return;
    }
  }
  points_.push_back(v);
}

void LifeLine::trim(double offset) {
  std::size_t drop = 0;
  while (drop < points_.size() && points_[drop].x < offset) {
    if (drop + 1 < points_.size() && points_[drop + 1].x >= offset) {
      points_[drop] = interpolate_vert(points_[drop], points_[drop + 1], offset);
      break;
    }
    ++drop;
  }
  if (drop > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::unique_ptr<scene::Frame> PaneDensityGraph(System& sys, PlayerNumber pn,
                                               const PanePlace& place) {
  const bool double_style = place.kind == PanePlace::Kind::Double;
  const double width = place.width * (double_style ? 0.95 : 1);
  const double opacity = FilterOpacity(sys.player(pn).ActiveModifiers.BackgroundFilter, 0.25, 1.0);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("DensityGraph"));
  if (double_style)
    root->xy(260, 40);
  else
    root->xy(-place.width / 2, 55);

  // The peak above the graph.
  const AidsShape shape = AidsShapeOf(sys);
  int humans = 0;
  for (PlayerNumber p : kPlayers) humans += sys.svc.players.is_human_player(p) ? 1 : 0;
  const bool p1 = pn == PlayerNumber::P1;
  double peak_x = p1 ? shape.W / 2 - TL_WideScale(sys, 6, 59) : TL_WideScale(sys, 6, 130);
  double peak_align = p1 ? 1 : 0;
  if (FieldCentred(sys, pn)) peak_x = p1 ? shape.W / 2 - 134 : 69;
  if (shape.ultrawide() && humans == 2) {
    peak_x = p1 ? 52 : 180;
    peak_align = p1 ? 0 : 1;
  }
  if (double_style) {
    peak_x = shape.W / 2 - 134;
    peak_align = 0;
  }
  scene::Text& peak = root->add(scene::Text::make("Common Normal")
                                    .name("PeakNPS")
                                    .zoom(0.9)
                                    .halign(peak_align)
                                    .valign(1)
                                    .xy(peak_x, -2));
  Color bg = kGraphBackground;
  bg.a = opacity;
  root->add(
      scene::Quad::make().name("Background").size(width, kPaneGraphHeight).align(0, 0).diffuse(bg));
  scene::Frame& scroller = root->add(scene::Frame::make().name("Scroller"));
  ScrollingNpsHistogram& graph =
      scroller.add(Scrolling_NPS_Histogram(sys, pn, width, kPaneGraphHeight)
                       .name("Density")
                       .xy(1, kPaneGraphHeight));
  graph.diffusealpha(opacity);
  scene::Mesh& line = scroller.add(
      scene::Mesh::make(scene::MeshMode::LineStrip).name("LifeLine_AMV").linewidth(kLineWidth));

  struct Live {
    double width = 0, scaled = 0, first = 0, last = 0, rate = 0.25, offset = 0;
    bool started = false;
    LifeLine life;
    scene::Frame* scroller = nullptr;
    ScrollingNpsHistogram* graph = nullptr;
    scene::Mesh* line = nullptr;
    scene::Text* peak = nullptr;
  };
  auto live = std::make_shared<Live>();
  live->width = width;
  live->scroller = &scroller;
  live->graph = &graph;
  live->line = &line;
  live->peak = &peak;

  auto song_start = [&sys, pn, live](scene::Actor&) {
    const GraphChart chart = CurrentGraphChart(sys, pn);
    if (!chart.song) return;
    const GraphSpan span = SongGraphSpan(sys, *chart.song, chart.steps);
    live->first = span.first;
    live->last = span.last;
    const double length = span.last - span.first;
    live->scaled =
        length > kPaneGraphWindow ? live->width * length / kPaneGraphWindow : live->width;
    live->graph->LoadCurrentSong(live->scaled);
    std::optional<double> bpm;
    if (chart.steps && chart.steps->timing_bpm_low &&
        chart.steps->timing_bpm_low == chart.steps->timing_bpm_high)
      bpm = chart.steps->timing_bpm_low;
    live->rate = LifeSampleRate(bpm);
    live->scroller->x(0);
    live->offset = 0;
    live->life.clear();
    live->line->vertices(0);
    // The line's room for the whole song, made before it starts.
    const std::size_t room = LifeLineRoom(length, live->rate);
    live->life.reserve(room);
    live->line->reserve_vertices(room);
    live->started = true;
  };
  auto cycle = [&sys, pn, live](scene::Actor& self) {
    if (live->started) {
      const double t = sys.svc.position.music_seconds();
      if (const std::optional<double> off =
              PaneScrollOffset(t, live->first, live->last, live->scaled, live->width)) {
        live->offset = *off;
        live->scroller->x(-*off);
        live->graph->SetScrollOffset(*off);
      }
      live->graph->playcommand("Update");
      const std::optional<double> life =
          sys.svc.gameplay ? sys.svc.gameplay->life(pn) : std::nullopt;
      if (t > 0 && t <= live->last && life && live->last > live->first) {
        live->life.add((t - live->first) / (live->last - live->first) * live->scaled,
                       (1 - *life) * kPaneGraphHeight);
        live->life.trim(live->offset);
        const std::vector<scene::Vertex>& pts = live->life.points();
        std::span<scene::Vertex> v = live->line->vertices(pts.size());
        std::copy(pts.begin(), pts.end(), v.begin());
      }
    }
    self.sleep(live->rate).queuecommand("Cycle");
  };
  auto peaks = [&sys, pn, live](scene::Actor&) {
    const std::optional<double> mine = StoredPeakNps(sys, pn);
    live->peak->settext(
        mine ? PanePeakText(sys.svc.theme.get_string(sys.branch.ask("GameplayScreen"), "PeakNPS"),
                            *mine, sys.global().ActiveModifiers.MusicRate())
             : std::string());
    // Two players on step statistics: the lower peak's graph shrinks to the higher's scale.
    const PlayerNumber other = OtherPlayer(pn);
    const bool both = sys.svc.players.is_human_player(pn) &&
                      sys.svc.players.is_human_player(other) &&
                      sys.player(pn).ActiveModifiers.DataVisualizations == "Step Statistics" &&
                      sys.player(other).ActiveModifiers.DataVisualizations == "Step Statistics";
    if (!both) return;
    live->graph->zoomy(1);
    const std::optional<double> theirs = StoredPeakNps(sys, other);
    if (mine && theirs && *mine<*theirs&& * theirs> 0) live->graph->zoomy(*mine / *theirs);
  };
  root->on("On",
           [song_start, cycle](scene::Actor& a) {
             song_start(a);
             cycle(a);
           })
      .on("Cycle", cycle)
      .on(GameplayMessages::CurrentSongChanged, song_start)
      .on("PeakNPSUpdated", peaks);
  return root;
}

}  // namespace qlv
