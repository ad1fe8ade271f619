/*
 * Draws a player's note density graph with the life line over it, scrolling when the song is
 * longer than the window. SongStart measures the song, sizes the graph and empties the line; Cycle
 * then samples the life, moves the scroller and queues itself again after each sample period.
 * LifeLine keeps the points few by merging nearly straight runs and cutting off what has scrolled
 * out. The peak text is brought up to date separately, on PeakNPSUpdated.
 */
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
// In radians, about 10 degrees: the bend below which two steps of the life line count as one.
constexpr double kCondense = 0.18;
constexpr Color kGraphBackground{0x1E / 255.0, 0x28 / 255.0, 0x2F / 255.0, 1};

}  // namespace

// The period is the smallest whole number of eighth notes that lasts at least 0.25 s. At 150 bpm
// an eighth is 0.2 s, so two make 0.4; at 120 it is exactly 0.25. The 1e-9 keeps a rounding error
// from adding an eighth to an exact fit. An unknown, infinite or slower than 60 tempo gives plain
// 0.25.
double LifeSampleRate(std::optional<double> bpm) {
  if (!bpm || !(*bpm >= 60) || !std::isfinite(*bpm)) return 0.25;
  const double eighth = 30 / *bpm;
  return eighth * std::ceil(0.25 / eighth - 1e-9);
}

std::size_t LifeLineRoom(double seconds, double sample_period) {
  const double in_view = std::min(seconds, kPaneGraphWindow);
  if (!(in_view > 0) || !(sample_period > 0) || !std::isfinite(sample_period)) return 2;
  // Ten seconds in view at a sample every 0.25 s need 40 + 2 = 42 points.
  return static_cast<std::size_t>(std::ceil(in_view / sample_period)) + 2;
}

// Scrolling starts a quarter window into the song and stops three quarters before its end. In
// between, the current moment stays a quarter of the way across, and at the stop the offset has
// reached scaled - width, with the graph's end at the right edge. Nothing means no change: Cycle
// then leaves the scroller where it is.
std::optional<double> PaneScrollOffset(double t, double first, double last, double scaled,
                                       double width) {
  if (!(scaled > width) || !(last > first)) return std::nullopt;
  if (t > last - kPaneGraphWindow * 3 / 4) return std::nullopt;
  const double past = t - first - kPaneGraphWindow / 4;
  if (!(past > 0)) return std::nullopt;
  return past * scaled / (last - first);
}

std::string PanePeakText(const std::string& label, double peak, double rate) {
  // Rounds half up to hundredths, and %g drops trailing zeros: a peak of 10 at rate 1.5 reads 15.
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
    // With x given first the angle is taken from the vertical, and a step to the right lies
    // between 0 and pi. On a level line both angles are pi / 2, so the last point is moved on
    // instead of a new one added. The earlier angle spans the whole merged stretch, so a slow
    // curve still gets a new point once it has bent far enough.
    const double last = std::atan2(b.x - a.x, b.y - a.y);
    const double next = std::atan2(x - b.x, y - b.y);
    if (std::fabs(next - last) < kCondense && last > 0 && next > 0) {
      points_[n - 1] = v;
      return;
    }
  }
  points_.push_back(v);
}

// Needs points in rising x. With points at 0, 10 and 20 and an offset of 15, the one at 10 is
// replaced by a point interpolated for 15 and the one at 0 is erased, so the line still starts at
// the visible edge. If all lie before the offset, all go.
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

std::unique_ptr<scene::Frame> PaneDensityGraph::Make(System& sys, PlayerNumber pn,
                                                     const PanePlace& place) {
  return Look::Widget::Mount<PaneDensityGraph>(sys, "DensityGraph", pn, place).first;
}

// The width is worked out from double_style_, which therefore has to be declared before width_ in
// the class. The opacity never falls below 0.25, even with the background filter off.
PaneDensityGraph::PaneDensityGraph(System& sys, PlayerNumber pn, const PanePlace& place)
    : Widget(sys),
      pn_(pn),
      double_style_(place.kind == PanePlace::Kind::Double),
      place_width_(place.width),
      width_(place.width * (double_style_ ? 0.95 : 1)),
      opacity_(FilterOpacity(sys.player(pn).ActiveModifiers.BackgroundFilter, 0.25, 1.0)) {}

void PaneDensityGraph::Build() {
  System& sys = this->sys();
  scene::Frame& root = this->root();
  if (double_style_)
    root.xy(260, 40);
  else
    root.xy(-place_width_ / 2, 55);
  AddPeak();
  Color bg = kGraphBackground;
  bg.a = opacity_;
  add(scene::Quad::make()
          .name("Background")
          .size(width_, kPaneGraphHeight)
          .align(0, 0)
          .diffuse(bg));
  // Holds both the graph and the life line, so one change of its x moves them together while the
  // background stays still.
  scroller_ = add(scene::Frame::make().name("Scroller"));
  graph_ = add(scroller_, Scrolling_NPS_Histogram(sys, pn_, width_, kPaneGraphHeight)
                              .name("Density")
                              .xy(1, kPaneGraphHeight));
  graph_->diffusealpha(opacity_);
  line_ =
      add(scroller_,
          scene::Mesh::make(scene::MeshMode::LineStrip).name("LifeLine_AMV").linewidth(kLineWidth));
  // SongStart goes first because Cycle sleeps for the rate it sets. A change of song calls
  // SongStart alone: the queued Cycle is still running, and calling it again would start a second
  // chain beside it.
  on(root, "On", [this] {
    SongStart();
    Cycle();
  });
  on(root, "Cycle", [this] { Cycle(); });
  on(root, GameplayMessages::CurrentSongChanged, [this] { SongStart(); });
  on(root, "PeakNPSUpdated", [this] { Peaks(); });
}

// The peak above the graph.
void PaneDensityGraph::AddPeak() {
  const System& sys = this->sys();
  const AidsShape shape = AidsShapeOf(sys);
  int humans = 0;
  for (PlayerNumber p : kPlayers) humans += sys.svc.players.is_human_player(p) ? 1 : 0;
  const bool p1 = pn_ == PlayerNumber::P1;
  double peak_x = p1 ? shape.W / 2 - TL_WideScale(sys, 6, 59) : TL_WideScale(sys, 6, 130);
  double peak_align = p1 ? 1 : 0;
  // Later cases override earlier ones: a centred field, then two players on an ultrawide screen,
  // then double. On a screen 854 wide the double text starts at 427 - 134 = 293.
  if (FieldCentred(sys, pn_)) peak_x = p1 ? shape.W / 2 - 134 : 69;
  if (shape.ultrawide() && humans == 2) {
    peak_x = p1 ? 52 : 180;
    peak_align = p1 ? 0 : 1;
  }
  if (double_style_) {
    peak_x = shape.W / 2 - 134;
    peak_align = 0;
  }
  peak_ = add(scene::Text::make("Common Normal")
                  .name("PeakNPS")
                  .zoom(0.9)
                  .halign(peak_align)
                  .valign(1)
                  .xy(peak_x, -2));
}

void PaneDensityGraph::SongStart() {
  System& sys = this->sys();
  const GraphChart chart = CurrentGraphChart(sys, pn_);
  // Without a song the previous song's values and line are all kept.
  if (!chart.song) return;
  const GraphSpan span = SongGraphSpan(sys, *chart.song, chart.steps);
  first_ = span.first;
  last_ = span.last;
  const double length = span.last - span.first;
  // One window of music fills the pane's width, so a song three windows long makes a graph three
  // times as wide; a shorter song is stretched to fit.
  scaled_ = length > kPaneGraphWindow ? width_ * length / kPaneGraphWindow : width_;
  graph_->LoadCurrentSong(scaled_);
  std::optional<double> bpm;
  // A tempo is used only when the lowest and highest are the same, as a changing one has no single
  // eighth note to sample by.
  if (chart.steps && chart.steps->timing_bpm_low &&
      chart.steps->timing_bpm_low == chart.steps->timing_bpm_high)
    bpm = chart.steps->timing_bpm_low;
  rate_ = LifeSampleRate(bpm);
  scroller_->x(0);
  offset_ = 0;
  life_.clear();
  line_->vertices(0);
  // The line's room for the whole song, made before it starts.
  const std::size_t room = LifeLineRoom(length, rate_);
  life_.reserve(room);
  line_->reserve_vertices(room);
  started_ = true;
}

void PaneDensityGraph::Cycle() {
  const System& sys = this->sys();
  if (started_) {
    const double t = sys.svc.position.music_seconds();
    if (const std::optional<double> off = PaneScrollOffset(t, first_, last_, scaled_, width_)) {
      offset_ = *off;
      scroller_->x(-*off);
      graph_->SetScrollOffset(*off);
    }
    graph_->playcommand("Update");
    const std::optional<double> life =
        sys.svc.gameplay ? sys.svc.gameplay->life(pn_) : std::nullopt;
    // Samples only while the song runs and a life value exists; last_ > first_ guards the division
    // below. Full life is drawn at the top, y = 0, and none at the graph's foot.
    if (t > 0 && t <= last_ && life && last_ > first_) {
      life_.add((t - first_) / (last_ - first_) * scaled_, (1 - *life) * kPaneGraphHeight);
      life_.trim(offset_);
      const std::vector<scene::Vertex>& pts = life_.points();
      std::span<scene::Vertex> v = line_->vertices(pts.size());
      std::copy(pts.begin(), pts.end(), v.begin());
    }
  }
  // Stands outside the test for started_, so the chain goes on and picks up a song that starts
  // later.
  root().sleep(rate_).queuecommand("Cycle");
}

void PaneDensityGraph::Peaks() {
  System& sys = this->sys();
  const std::optional<double> mine = StoredPeakNps(sys, pn_);
  peak_->settext(
      mine ? PanePeakText(sys.svc.theme.get_string(sys.branch.ask("GameplayScreen"), "PeakNPS"),
                          *mine, sys.global().ActiveModifiers.MusicRate())
           : std::string());
  // Two players on step statistics: the lower peak's graph shrinks to the higher's scale.
  const PlayerNumber other = OtherPlayer(pn_);
  const bool both = sys.svc.players.is_human_player(pn_) &&
                    sys.svc.players.is_human_player(other) &&
                    sys.player(pn_).ActiveModifiers.DataVisualizations == "Step Statistics" &&
                    sys.player(other).ActiveModifiers.DataVisualizations == "Step Statistics";
  if (!both) return;
  // Takes back an earlier shrink before comparing again. Peaks of 8 and 16 draw this player's
  // graph at half height; the higher or an equal peak keeps full height. The music rate applies to
  // both players, so it drops out of the ratio.
  graph_->zoomy(1);
  const std::optional<double> theirs = StoredPeakNps(sys, other);
  if (mine && theirs && *mine<*theirs&& * theirs> 0) graph_->zoomy(*mine / *theirs);
}

}  // namespace qlv
