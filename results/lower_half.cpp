/*
 * Builds one player's lower side of the results screen: the backing, the graph with its density,
 * hit points, life line and death marker, the modifiers strip and the disqualified notice.
 * LowerHalf::Make settles the layout once in Facts, and the Add methods draw from it, later pieces
 * over earlier ones. WindowColors, LifeLine, CourseSongBands and ScatterBatches work on plain
 * values and touch no game state; the functions around them read the context and wrap the results
 * in actors. GraphSeconds gives the points and the life line their common time axis.
 */
#include "results/lower_half.hpp"

#include <algorithm>
#include <cmath>

#include "core/colors.hpp"
#include "core/density_graph.hpp"
#include "core/nps_histogram.hpp"
#include "core/play_helpers.hpp"
#include "core/text_fitting.hpp"
#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "results/song_block.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"

namespace qlv::Results {
namespace {

// The sides' centres stand 155 either side of the screen's middle. At 300 wide each ends 5 short
// of it, which leaves a gap of 10 and makes the wide layout 300 + 10 + 300 = 610.
constexpr double kSideX = 155;
constexpr double kSideWidth = 300;
constexpr double kOnePlayerWidth = 610;  // two panes and the gap between them
// A share of the wide column: 0.2541 * 610 is about 155, which brings the graph and strip from the
// left side's centre to the screen's middle.
constexpr double kOnePlayerShift = 0.2541;
constexpr double kDefaultGraphHeight = 64;
// Stacked, the timing pane stands right over the graph: its window names under its baseline
// keep this much room clear of the graph.
constexpr double kTimingNamesRoom = 12;
constexpr double kPointSize = 1.5;
constexpr double kPointAlpha = 0.666;
constexpr Color kMissBar{1, 0, 0, 0x77 / 255.0};
constexpr Color kDeathRed{1, 0, 0, 1};

// Appends the corners in order round the rectangle from the top left. The meshes are drawn in
// Quads mode, so each rectangle must add exactly four vertices or those after it fall out of step.
void AddQuad(std::vector<scene::Vertex>& batch, double x, double y, double w, double h,
             const Color& c) {
  batch.push_back({x, y, 0, c});
  batch.push_back({x + w, y, 0, c});
  batch.push_back({x + w, y + h, 0, c});
  batch.push_back({x, y + h, 0, c});
}

int HumanCount(const ResultsContext& cx) {
  int n = 0;
  for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2})
    if (cx.players.is_human_player(pn)) ++n;
  return n;
}

// One player outside the stacked layout: the side's pieces span both panes.
bool Wide(const ResultsContext& cx) {
  return HumanCount(cx) == 1 && !Casual(cx) && !EvalLayout::Stacked(cx.system);
}

// The stage just played is kept under the count of played stages plus one. The lookup adds nothing
// to the map, and callers must allow for null. The pointer leads into the player's own map, so it
// is good only while that entry stays there.
const PlayerStageRecord* StageRecord(const ResultsContext& cx, PlayerNumber pn) {
  const auto& stats = cx.player(pn).Stages.Stats;
  auto it = stats.find(cx.global().Stages.PlayedThisGame + 1);
  return it == stats.end() ? nullptr : &it->second;
}

// The graph's time axis: the chart's first second (never after 0) to the song's last, or the
// whole course's.
std::pair<double, double> GraphSeconds(const ResultsContext& cx, PlayerNumber pn) {
  // Without a song both ends are 0, and LifeLine then draws nothing. With a trail the end is the
  // sum of its songs' last seconds, entries without a song adding nothing.
  const Song* song = cx.selection.current_song();
  const Steps* steps = cx.selection.current_steps(pn);
  double first = 0, last = song ? song->last_second : 0;
  if (song) first = SongGraphSpan(cx.system, *song, steps).first;
  if (cx.style.is_course_mode()) {
    if (const Trail* trail = cx.selection.current_trail(pn)) {
      last = 0;
      for (const TrailEntry& e : trail->entries)
        if (e.song) last += e.song->last_second;
    }
  }
  return {first, last};
}

// Both TotalSeconds and DeathSecond are read unchecked, so the caller must have made sure that the
// record has them. `place` is the share of the graph's width, 0 at the left end and 1 at the
// right.
std::unique_ptr<scene::Frame> DeathMarker(const PlayerStageRecord& r, double width, double height,
                                          double place) {
  const double left = *r.TotalSeconds - *r.DeathSecond;
  std::string text = FeaturesLengthText(left);
  const bool measures = r.DeathMeasures.is_text();
  if (measures) text += "\n" + r.DeathMeasures.as_text();
  const int lines = measures ? 2 : 1;
  auto marker = std::make_unique<scene::Frame>(scene::Frame::make()
                                                   .name("DeathMarker")
                                                   .xy(-width / 2 + width * place, height - 10)
                                                   .zoom(1.25));
  scene::Text label = scene::Text::make("Common Normal").zoom(0.5).diffuse(kDeathRed);
  label.settext(text);
  // The box is sized from the text, so the text has to be set first.
  const double w = 0.65 * label.width();
  // Sets the box to the right of the point of death: with w = 40 its centre is at 32 and it covers
  // 12 to 52. The floor of 10 keeps a very narrow box off the point.
  const double shift = std::max(0.8 * w, 10.0);
  // A second line doubles the box to 20 high; raising its centre by 10 makes it cover -20 to 0,
  // where one line covers -5 to 5.
  const double up = measures ? -10 : 0;
  // One unit larger than the box and added before it, so that half a unit of red shows on every
  // side.
  marker->add(scene::Quad::make()
                  .name("Edge")
                  .size(w + 1, 10 * lines + 1)
                  .xy(shift, up)
                  .diffuse(kDeathRed));
  marker->add(
      scene::Quad::make().name("Box").size(w, 10 * lines).xy(shift, up).diffuse(Color{0, 0, 0, 1}));
  marker->add(std::move(label).name("TimeLeft").xy(shift, up));
  return marker;
}

}  // namespace

// Goes from the worst window to the best, so that a window switched off takes the colour already
// settled for the next worse one. With windows 4 and 5 off, both get the sixth colour; with only 3
// off, it gets the colour of 4.
std::array<Color, 5> WindowColors(const std::array<std::string, 6>& mode_colors,
                                  const std::array<bool, 5>& windows_on) {
  std::array<Color, 5> colors{};
  Color worse = ColorFromHex(mode_colors[5]);
  for (int w = 5; w >= 1; --w) {
    const auto i = static_cast<std::size_t>(w - 1);
    colors[i] = windows_on[i] ? ColorFromHex(mode_colors[i]) : worse;
    worse = colors[i];
  }
  return colors;
}

// Draws the life as steps: each sample after the first adds a point at the old life and one at the
// new, both at its own second. On a span of 0 to 100 seconds, left -150, width 300 and height 64,
// samples (10, 0.5) and (20, 0.8) give (-120, 32), (-90, 32) and (-90, 12.8).
std::vector<scene::Vertex> LifeLine(std::span<const LifeSample> record, const LifeLineSpan& span,
                                    std::optional<double> hold_until, const Color& color) {
  std::vector<scene::Vertex> line;
  const double length = span.end - span.begin;
  // Written as a negation so that a length that is not a number is turned away as well as zero or
  // less, before x_of divides by it.
  if (record.empty() || !(length > 0)) return line;
  auto x_of = [&](double second) {
    return span.left + span.width * std::clamp((second - span.begin) / length, 0.0, 1.0);
  };
  auto y_of = [&](double life) { return span.height * (1 - std::clamp(life, 0.0, 1.0)); };
  line.reserve(record.size() * 2 + 1);
  for (std::size_t i = 0; i < record.size(); ++i) {
    const double x = x_of(record[i].second);
    if (i > 0) line.push_back({x, y_of(record[i - 1].life), 0, color});
    line.push_back({x, y_of(record[i].life), 0, color});
  }
  // Carries the last life on level to this second; without it the line ends at the last sample.
  if (hold_until) line.push_back({x_of(*hold_until), y_of(record.back().life), 0, color});
  return line;
}

// The players get colours two apart in the list, either side of the active index, and fall back on
// the look's player colour when the list is empty.
Color LifeLineColor(const ResultsContext& cx, PlayerNumber pn) {
  const std::vector<std::string>& colors = cx.tl().Colors;
  if (colors.empty()) return Look::PlayerColor(pn);
  const int c = static_cast<int>(colors.size());
  const int index = cx.global().ActiveColorIndex() + (pn == PlayerNumber::P1 ? -1 : 1);
  // C++'s % keeps the sign of the index, hence the second turn: with 12 colours, index -1 gives 11
  // and index 13 gives 1.
  const int k = ((index % c) + c) % c;  // from 0: the colour k + 1
  return ColorFromHex(colors[static_cast<std::size_t>(k)]);
}

// The first song, the third and so on get a band; those between only move the start along. Lengths
// 100, 50 and 50 on a width of 300 give one band at 0, 150 wide, and one at 225, 75 wide.
std::vector<SongBand> CourseSongBands(std::span<const double> last_seconds, double width) {
  std::vector<SongBand> bands;
  double total = 0;
  for (double s : last_seconds) total += s;
  if (!(total > 0)) return bands;
  double before = 0;
  for (std::size_t i = 0; i < last_seconds.size(); ++i) {
    if (i % 2 == 0) bands.push_back({width * before / total, width * last_seconds[i] / total});
    before += last_seconds[i];
  }
  return bands;
}

std::vector<std::vector<scene::Vertex>> ScatterBatches(const ScatterInput& in) {
  std::vector<std::vector<scene::Vertex>> batches;
  const int worst = std::clamp(in.worst, 2, kNumJudgmentWindows);
  // The worst window reached sets the vertical scale, so the plot's height stands for twice this
  // window, with offset 0 in the middle.
  const double ww = in.windows[static_cast<std::size_t>(worst - 1)];
  // The extra 0.05 seconds keeps a point at the last second just inside the right end.
  const double span = in.last_second + 0.05 - in.first_second;
  if (!(span > 0) || !(ww > 0)) return batches;
  const std::size_t total = in.offsets.size();
  // Each batch becomes a mesh of its own; the last may be short, and no offsets give no batches.
  for (std::size_t start = 0; start < total; start += kScatterBatch) {
    std::vector<scene::Vertex>& batch = batches.emplace_back();
    const std::size_t end = std::min(total, start + kScatterBatch);
    batch.reserve((end - start) * 4);
    for (std::size_t i = start; i < end; ++i) {
      const SequentialOffset& o = in.offsets[i];
      if (!o.offset) {
        // A miss has no offset, so the worst window stands in for it in the same formula the hits
        // use. Its bar is one unit wide and runs the plot's full height.
        const double x = in.width * (o.second - ww - in.first_second) / span;
        AddQuad(batch, x, 0, 1, in.height, kMissBar);
        continue;
      }
      const double offset = *o.offset;
      const double x = in.width * (o.second - offset - in.first_second) / span;
      // With height 64 and a worst window of 0.1, offset 0 lands at 32, 0.05 at 16 and -0.1 at 64,
      // the bottom.
      const double y = in.height * (ww - offset) / (2 * ww);
      // ClassifyOffset counts windows from 1 and the colours are held from 0. The white below
      // replaces this colour for offsets past the first FA+ window up to and including the second,
      // early or late alike.
      Color c = in.colors[static_cast<std::size_t>(ClassifyOffset(in.windows, offset) - 1)];
      if (in.fa_plus && std::abs(offset) > in.fa_plus->first &&
          std::abs(offset) <= in.fa_plus->second)
        c = {1, 1, 1, 1};
      // Set last, so that the window colours and the white get the same alpha.
      c.a = kPointAlpha;
      AddQuad(batch, x, y, kPointSize, kPointSize, c);
    }
  }
  return batches;
}

std::unique_ptr<scene::Frame> ScatterPlot(const ResultsContext& cx, PlayerNumber pn, double width,
                                          double height) {
  auto plot = std::make_unique<scene::Frame>(scene::Frame::make().name("ScatterPlot"));
  if (cx.style.is_course_mode()) {
    // The course's songs, light and dark in turn, behind the points.
    if (const Trail* trail = cx.selection.current_trail(pn)) {
      std::vector<double> seconds;
      // An entry without a song still goes in, as 0: it takes no width but keeps its turn in the
      // light and dark.
      for (const TrailEntry& e : trail->entries)
        seconds.push_back(e.song ? e.song->last_second : 0);
      const Color band = LightenColor(LightenColor(Look::Rgb(0x101519)));
      scene::Frame& bands = plot->add(scene::Frame::make().name("SongBands"));
      for (const SongBand& b : CourseSongBands(seconds, width))
        bands.add(scene::Quad::make()
                      .halign(0)
                      .valign(0)
                      .size(b.width, height)
                      .x(b.left)
                      .diffuse(band)
                      .diffusealpha(0.6));
    }
  }
  const PlayerStageRecord* record = StageRecord(cx, pn);
  // Without a record or offsets the plot still comes back, with a course's bands if it has them,
  // so callers can place it without a null check.
  if (!record || record->sequential_offsets.empty()) return plot;
  const ActiveModifiers& mods = cx.player(pn).ActiveModifiers;
  const TL& tl = cx.tl();
  // A game mode without colours of its own borrows those of "ITG"; when these are missing too, no
  // points are drawn.
  auto colors_of = tl.JudgmentColors.find(cx.global().GameMode);
  if (colors_of == tl.JudgmentColors.end()) colors_of = tl.JudgmentColors.find("ITG");
  if (colors_of == tl.JudgmentColors.end()) return plot;

  ScatterInput in;
  in.offsets = record->sequential_offsets;
  in.windows = CurrentTimingWindows(cx.system);
  // At least window 2, so that a play with nothing worse than the best window is not stretched
  // over the whole height.
  in.worst = std::max(2, GetWorstJudgment(cx.system, record->sequential_offsets));
  in.colors = WindowColors(colors_of->second, mods.TimingWindows);
  if (mods.ShowFaPlusWindow && mods.ShowFaPlusPane)
    in.fa_plus =
        std::pair{GetTimingWindow(cx.system, 1, "FA+"), GetTimingWindow(cx.system, 2, "FA+")};
  in.width = width;
  in.height = height;
  std::tie(in.first_second, in.last_second) = GraphSeconds(cx, pn);
  // Built at once, in one pass; each batch is handed its vertices as the plot comes on.
  auto batches = std::make_shared<std::vector<std::vector<scene::Vertex>>>(ScatterBatches(in));
  for (std::size_t i = 0; i < batches->size(); ++i) {
    // Each handler shares ownership of all the batches, which keeps them alive after this function
    // has returned, and moves out only its own.
    plot->add(scene::Mesh::make(scene::MeshMode::Quads)
                  .name("Points" + std::to_string(i + 1))
                  .on("On", [batches, i](scene::Actor& a) {
                    auto& mesh = static_cast<scene::Mesh&>(a);
                    mesh.set_vertices(std::move((*batches)[i]));
                  }));
  }
  return plot;
}

// What the lower half's parts are built from, read once.
struct LowerHalf::Facts {
  const ResultsContext& cx;
  PlayerNumber pn;
  double cy = 0;                  // the screen's middle
  double below = 0;               // the room the panes leave below them
  double backing = 0, shift = 0;  // the column's width, and the graph's and strip's shift in it
};

std::unique_ptr<scene::Frame> LowerHalf::Make(const ResultsContext& cx, PlayerNumber pn) {
  const double w = cx.display.width(), h = cx.display.height();
  const bool casual = Casual(cx);
  const bool stacked = EvalLayout::Stacked(cx.system);
  const bool wide = Wide(cx);
  const double below = EvalLayout::BelowPanes(cx.system) + (stacked ? kTimingNamesRoom : 0);
  auto side = std::make_unique<scene::Frame>(
      scene::Frame::make().name(std::string(ShortName(pn)) + "_AF_Lower"));
  if (stacked) {
    EvalLayout::Place(cx.system, *side);
    side->on("QLVStackedSideMoved",
             [&cx](scene::Actor& a) { EvalLayout::PlaceAgain(cx.system, a); });
  } else {
    // A lone player goes on the left whichever side they play on, because the wide pieces start at
    // the left pane's edge and run over both. In casual mode, or with two players, each keeps
    // their own side.
    const bool left = HumanCount(cx) == 1 && !casual ? true : pn == PlayerNumber::P1;
    side->x(w / 2 + (left ? -kSideX : kSideX));
  }
  const double backing = wide ? kOnePlayerWidth : kSideWidth;
  const Facts f{cx, pn, h / 2, below, backing, wide ? kOnePlayerShift * backing : 0};
  AddBacking(*side, f);
  // Casual mode shows the backing alone.
  if (casual) return side;
  AddJudgeGraph(*side, f);
  AddModifiers(*side, f);
  AddDisqualified(*side, f);
  return side;
}

// The backing hangs from its left edge at -150 rather than its centre, so the wide one grows to
// the right: -150 to 460, which from a side at -155 is -305 to 305 about the middle. Half of
// `below` goes into y because the quad is centred vertically; its top edge thus stays put as the
// height grows.
void LowerHalf::AddBacking(scene::Frame& side, const Facts& f) {
  side.add(scene::Quad::make()
               .name("LowerQuad")
               .halign(0)
               .size(f.backing, EvalLayout::PaneHeight + f.below)
               .xy(-kSideWidth / 2, f.cy + 34 + f.below / 2)
               .diffuse(Look::Colors.Panel)
               .diffusealpha(0.75));
}

void LowerHalf::AddJudgeGraph(scene::Frame& side, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const PlayerNumber pn = f.pn;
  const double gw = f.backing;
  const double gh = MetricNumber(cx.system, "GraphDisplay", "BodyHeight", kDefaultGraphHeight);
  // The frame's origin is the graph's top centre, so its children count x from -gw / 2 to gw / 2
  // and y from 0 down to gh.
  scene::Frame& graph =
      side.add(scene::Frame::make().name("JudgeGraph").xy(f.shift, f.cy + 124 + f.below));
  graph.add(scene::Quad::make()
                .name("Backing")
                .valign(0)
                .size(gw, gh)
                .diffuse(Look::Colors.Night)
                .diffusealpha(0.75));
  if (cx.style.is_course_mode()) {
    graph.add(NPS_Histogram_Static_Course(cx.system, pn, gw, gh, 0.5)
                  .name("Density")
                  .xy(-gw / 2, gh)
                  .diffusealpha(0.65));
  } else {
    graph.add(NPS_Histogram(cx.system, pn, gw, gh, 0.5)
                  .name("Density")
                  .xy(-gw / 2, gh)
                  .diffusealpha(0.5)
                  .on("On", [](scene::Actor& a) { a.playcommand("Redraw"); }));
  }
  std::unique_ptr<scene::Frame> plot = ScatterPlot(cx, pn, gw, gh);
  // The points count x from 0 at the plot's left edge, so the whole plot is moved. The life line
  // needs no such move, as its span already starts at -width / 2.
  plot->x(-gw / 2);
  graph.add(std::move(plot));
  AddLifeGraph(graph, f, gw, gh);
  graph.add(scene::Quad::make()
                .name("ZeroLine")
                .size(gw, 1)
                .y(gh / 2)
                .diffuse(Color{1, 1, 1, 1})
                .diffusealpha(0.1));
  const PlayerStageRecord* record = StageRecord(cx, pn);
  if (record && record->DeathSecond && record->TotalSeconds) {
    double place = record->GraphPercentage.value_or(0);
    if (cx.style.is_course_mode()) {
      const double total = TotalCourseLength(cx.system, pn);
      // In a course the percentage is scaled from the part played to the whole: 0.5 with 300 of
      // 600 seconds played gives 0.25.
      if (total > 0) place = place * TotalCourseLengthPlayed(cx.system, pn) / total;
    }
    graph.add(DeathMarker(*record, gw, gh, std::clamp(place, 0.0, 1.0)));
  }
}

void LowerHalf::AddLifeGraph(scene::Frame& graph, const Facts& f, double width, double height) {
  const ResultsContext& cx = f.cx;
  const PlayerStageStats& stats = cx.stages.current_stage_stats(f.pn);
  const auto [first_second, last_second] = GraphSeconds(cx, f.pn);
  LifeLineSpan span;
  span.left = -width / 2;
  span.width = width;
  span.height = height;
  span.begin = 0;
  span.end = last_second;
  if (!cx.style.is_course_mode()) {
    // The line starts at the song's first note, which the shared axis puts o units in.
    const Song* song = cx.selection.current_song();
    const double first = song ? song->first_second : 0;
    const double length = last_second - first_second;
    const double o = length > 0 ? width * (first - first_second) / length : 0;
    // The start moves right and the width shrinks by the same o, so the right end and the scale
    // stay those of the points. On an axis of 0 to 120 seconds, 300 wide, a first note at 12 gives
    // o = 30: 270 units for 108 seconds, still 2.5 a second.
    span.left += o;
    span.width -= o;
    span.begin = first;
  }
  // A life that ran out ends its line there; else it goes on to the graph's right end.
  const std::optional<double> hold = stats.failed ? std::nullopt : std::optional(span.end);
  auto vertices = std::make_shared<std::vector<scene::Vertex>>(
      LifeLine(stats.life_record, span, hold, LifeLineColor(cx, f.pn)));
  scene::Frame& display = graph.add(scene::Frame::make().name("GraphDisplay").y(1));
  display.add(scene::Mesh::make(scene::MeshMode::LineStrip)
                  .name("Line")
                  .linewidth(1)
                  .on("On", [vertices](scene::Actor& a) {
                    static_cast<scene::Mesh&>(a).set_vertices(std::move(*vertices));
                  }));
}

void LowerHalf::AddDisqualified(scene::Frame& side, const Facts& f) {
  const ResultsContext& cx = f.cx;
  // Asks ScoredStats rather than the current stage stats that the life line is drawn from.
  if (!ScoredStats(cx, f.pn).disqualified) return;
  // "Common Bold" is drawn at half the size the notice's zoom is meant for.
  side.add(scene::Text::make("Common Bold")
               .name("Disqualified" + std::string(ShortName(f.pn)))
               .y(f.cy + 138 + f.below)
               .zoom(0.23 * 2)
               .diffuse(Look::Colors.Text)
               .diffusealpha(0.7)
               .settext(cx.theme.get_string("ScreenEvaluation", "Disqualified")));
}

void LowerHalf::AddModifiers(scene::Frame& side, const Facts& f) {
  const double gw = f.backing;
  const double strip_y = f.cy + 200.5 + f.below;
  side.add(scene::Quad::make()
               .name("ModifiersBar")
               .size(gw, 26)
               .xy(f.shift, strip_y)
               .diffuse(Look::Colors.Panel)
               .diffusealpha(0.75));
  // Placed from the column's left edge, 10 units in, so unlike the centred bar it takes no shift
  // in the wide layout.
  scene::Text& mods = side.add(scene::Text::make("Common Normal")
                                   .name("Modifiers")
                                   .align(0, 0)
                                   .xy(-140, strip_y - 5)
                                   .zoom(0.7)
                                   .diffuse(Look::Colors.Text));
  mods.vertspacing(-6);
  mods.settext(GetPlayerOptionsString(f.cx.system, f.pn));
  // The wrap width counts before the zoom, hence the division: 290 / 0.7 is about 414 for one
  // pane. On screen the lines may then run from -140 to the column's right edge at 150.
  _wrapwidthpixels(mods, (gw - 10) / 0.7);
}

}  // namespace qlv::Results
