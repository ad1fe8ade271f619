/*
 * Builds the graph in two stages: gen_vertices picks the chart, refreshes the player's statistics
 * and times each measure, then DensityVertices turns those plain numbers into columns.
 * DensityWindow takes such a list and cuts out the visible stretch as the offset moves. It depends
 * on the list's layout, with bottoms at even indexes, tops at odd ones and x never decreasing.
 * Course graphs use only lengths and peaks.
 */
#include "core/density_graph.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/chart_stats.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"

namespace qlv {

namespace {

double Mix(double a, double b, double r) {
  return a * (1 - r) + b * r;
}

Color MixColor(const Color& a, const Color& b, double r) {
  return {Mix(a.r, b.r, r), Mix(a.g, b.g, r), Mix(a.b, b.b, r), Mix(a.a, b.a, r)};
}

// The environment value is written before the broadcast, so a listener that reads it on the
// message finds the new peak.
void PublishPeak(System& sys, PlayerNumber pn, double peak) {
  sys.svc.env.set_env(std::string(ShortName(pn)) + "PeakNPS", FormatNumber(peak));
  sys.svc.messages.broadcast("PeakNPSUpdated");
}

}  // namespace

Color Desaturate(const Color& c, double d) {
  const double luma = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return {c.r + d * (luma - c.r), c.g + d * (luma - c.g), c.b + d * (luma - c.b), c.a};
}

Vertex interpolate_vert(const Vertex& a, const Vertex& b, double offset) {
  const double r = b.x == a.x ? 0.0 : (offset - a.x) / (b.x - a.x);
  Vertex v;
  v.x = offset;
  v.y = Mix(a.y, b.y, r);
  v.color = MixColor(a.color, b.color, r);
  return v;
}

double GraphX(const GraphSpan& span, double second, double width) {
  const double length = span.last - span.first;
  return length > 0 ? (second - span.first) / length * width : 0.0;
}

std::vector<Vertex> DensityVertices(const DensityInput& in) {
  std::vector<Vertex> out;
  const std::size_t measures = in.nps_per_measure.size();
  // The closing column reads the second at index `measures`, so the list of seconds must be longer
  // than the list of measures.
  if (measures <= 1 || in.measure_seconds.size() <= measures) return out;
  const GraphSpan span{std::min(in.measure_seconds[0], 0.0), in.last_second};
  if (!(span.last > span.first)) return out;

  Color blue = kDensityBlue, purple = kDensityPurple;
  if (in.desaturation) {
    blue = Desaturate(blue, *in.desaturation);
    purple = Desaturate(purple, *in.desaturation);
  }
  auto column = [&](double x, double y) {
    const double f = in.height > 0 ? std::clamp(std::abs(y) / in.height, 0.0, 1.0) : 0.0;
    out.push_back(Vertex{x, 0, 0, blue, 0, 0});
    out.push_back(Vertex{x, y, 0, MixColor(blue, purple, f), 0, 0});
  };

  // If no measure has notes, this runs to the end, and the closing column is skipped too, so the
  // list stays empty.
  std::size_t m = 0;
  while (m < measures && !(in.nps_per_measure[m] > 0)) ++m;
  out.reserve(2 * (measures - m) + 2);
  for (; m < measures; ++m) {
    const double x = GraphX(span, in.measure_seconds[m], in.width);
    const double share = in.peak_nps > 0 ? in.nps_per_measure[m] / in.peak_nps : 0.0;
    // Rounds to a whole unit: a share of 0.3 at height 64 is -19.2 and becomes -19. Nearly equal
    // measures thus get the same y, which the merge below compares exactly.
    const double y = std::floor(-share * in.height + 0.5);
    const std::size_t n = out.size();
    // When the last two columns already have this height, the later one is moved instead of adding
    // a third. Four measures of one height at x 0, 10, 20 and 30 end as columns at 0 and 30.
    if (n > 2 && out[n - 1].y == y && out[n - 3].y == y) {
      out[n - 2].x = x;
      out[n - 1].x = x;
    } else {
      column(x, y);
    }
  }
  if (in.nps_per_measure[measures - 1] != 0) {
    const double x = std::min(GraphX(span, in.measure_seconds[measures], in.width), in.width);
    column(x, 0);
  }
  return out;
}

GraphChart CurrentGraphChart(const System& sys, PlayerNumber pn) {
  const SongSelection& selection = sys.svc.selection;
  // Without a trail, or with an entry index outside it, course mode falls through to the current
  // song and steps.
  if (sys.svc.style.is_course_mode()) {
    if (const Trail* trail = selection.current_trail(pn)) {
      const int i = selection.course_entry_index();
      if (i >= 0 && static_cast<std::size_t>(i) < trail->entries.size()) {
        const TrailEntry& entry = trail->entries[static_cast<std::size_t>(i)];
        return {entry.song, entry.steps};
      }
    }
  }
  return {selection.current_song(), selection.current_steps(pn)};
}

GraphSpan SongGraphSpan(const System& sys, const Song& song, const Steps* steps) {
  return {std::min(sys.svc.songs.second_of_beat(song, steps, 0), 0.0), song.last_second};
}

std::vector<Vertex> gen_vertices(System& sys, PlayerNumber pn, double width, double height,
                                 std::optional<GraphChart> chart,
                                 std::optional<double> desaturation) {
  const GraphChart c = chart ? *chart : CurrentGraphChart(sys, pn);
  if (!c.song || !c.steps) return {};
  // Must come first: the peak and the notes per second used below are read from the record this
  // call fills.
  ParseChartInfo(sys, *c.steps, pn);
  const Streams& streams = sys.player(pn).Streams;
  PublishPeak(sys, pn, streams.PeakNPS);

  const std::size_t measures = streams.NPSperMeasure.size();
  if (measures <= 1) return {};
  std::vector<double> seconds(measures + 1);
  // Runs one step past the last measure to get the second at which that measure ends.
  for (std::size_t m = 0; m <= measures; ++m)
    seconds[m] = sys.svc.songs.second_of_beat(*c.song, c.steps, 4.0 * static_cast<double>(m));
  return DensityVertices({streams.NPSperMeasure, streams.PeakNPS, seconds, c.song->last_second,
                          width, height, desaturation});
}

std::vector<CoursePiece> CoursePieces(std::span<const double> last_seconds,
                                      std::span<const double> peaks, double width, double height) {
  // Every length is divided by the same music rate, so the shares are the songs' own.
  const double length = CourseLength({last_seconds.begin(), last_seconds.end()}, 1.0);
  double course_peak = 0;
  for (double p : peaks) course_peak = std::max(course_peak, p);

  std::vector<CoursePiece> pieces(last_seconds.size());
  double x = 0;
  // With a course length of 400, width 200 and height 60, songs of 100 and 300 seconds get widths
  // 50 and 150, starting at 0 and 50. Peaks of 10 and 20 give heights 30 and 60. An entry without
  // a peak gets height 0.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const double peak = i < peaks.size() ? peaks[i] : 0.0;
    pieces[i].x = x;
    pieces[i].width = length > 0 ? last_seconds[i] / length * width : 0.0;
    pieces[i].height = course_peak > 0 ? height * (peak / course_peak) : 0.0;
    x += pieces[i].width;
  }
  return pieces;
}

// ---- The scrolling window ------------------------------------------------------------------

void DensityWindow::load(std::vector<Vertex> vertices) {
  full_ = std::move(vertices);
  window_.clear();
  left_ = 0;
  right_ = 1;
  last_offset_ = 0;
  shares_full_ = false;
}

void DensityWindow::set_offset(double offset, double width) {
  if (!std::isfinite(offset) || !std::isfinite(width)) return;
  width = std::max(width, 0.0);
  window_.clear();
  shares_full_ = false;
  const std::size_t n = full_.size();
  if (n < 2) return;
  // Both indexes only move forward, so a window that moved back has to restart from the first
  // column.
  if (offset < last_offset_) {
    left_ = 0;
    right_ = 1;
  }
  last_offset_ = offset;
  const double right_edge = offset + width;

  // Left: the first bottom (even index here) at or after the offset.
  for (std::size_t i = left_; i < n; i += 2) {
    if (full_[i].x >= offset) {
      left_ = i;
      break;
    }
  }
  // Right: the last top of the unbroken run at or before the window's right edge.
  while (right_ + 2 < n && full_[right_ + 2].x <= right_edge) right_ += 2;

  // If no column lies at or after the offset, the left index keeps its old value; this return
  // stops it from being used.
  if (right_edge < full_.front().x || offset > full_.back().x) return;
  if (left_ == 0 && right_ == n - 1) {
    shares_full_ = true;
    return;
  }
  // The column before the left index lies outside the window, so the edge is blended between the
  // two, bottoms with bottoms and tops with tops.
  if (left_ > 0) {
    window_.push_back(interpolate_vert(full_[left_ - 2], full_[left_], offset));
    window_.push_back(interpolate_vert(full_[left_ - 1], full_[left_ + 1], offset));
  }
  // Copies nothing when the window falls between two neighbouring columns, as the left index is
  // then above the right one; the two blended edges alone form the strip.
  for (std::size_t i = left_; i <= right_; ++i) window_.push_back(full_[i]);
  if (right_ < n - 1) {
    window_.push_back(interpolate_vert(full_[right_ - 1], full_[right_ + 1], right_edge));
    window_.push_back(interpolate_vert(full_[right_], full_[right_ + 2], right_edge));
  }
}

// The span points into a member list, so it should be used before the next load or set_offset,
// which may change or reallocate that list.
std::span<const Vertex> DensityWindow::visible() const {
  if (shares_full_) return full_;
  return window_;
}

}  // namespace qlv
