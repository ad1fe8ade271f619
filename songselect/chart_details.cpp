/*
 * Builds the two players' chart details for the info column: density graph with pattern counts,
 * step artist bar, and a cursor at the difficulty grid. ChartDetails lays them out from one Places
 * and puts them under one frame; a course gets the bars alone. Graph and Artist hold borrowed
 * pointers to actors in the tree and are kept alive by the handlers that share them. When a
 * player's steps change, ParseChartInfo must run before Graph::show, because redrawing reads the
 * player's stream figures and not the chart.
 */
#include "songselect/chart_details.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/chart_stats.hpp"
#include "core/credit_cycle.hpp"
#include "core/nps_histogram.hpp"
#include "core/play_helpers.hpp"
#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/text_fitting.hpp"
#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/chart_window.hpp"
#include "songselect/difficulty_grid.hpp"
#include "songselect/favorites.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr double kGraphHeight = 64;
constexpr double kBarHeight = 16;
constexpr double kBreakdownZoom = 0.8;
constexpr Color kPink = Look::Rgb(0xffc0cb);

// Where a player's pieces stand in the info column.
struct Places {
  double cx = 0;          // the graphs' and bars' middle
  double graph_y[2]{};    // each player's graph's middle
  double artist_y[2]{};   // each player's bar's middle
  double pattern_y[2]{};  // each lone player's pattern pane's middle
  double width = 286;
};

Places PlacesFor(const System& sys, bool auto_style) {
  Places p;
  p.width = DensityGraphWidth(IsWideScreen(sys), auto_style);
  const double centre = sys.svc.display.width() / 2, mid = SSMLayout::ColumnHeight(sys) / 2;
  // The right edge is fixed and the width grows to the left: it ends 48 left of the screen's
  // middle, or 10 in the auto style, where the cursors are not shown.
  p.cx = auto_style ? centre - 10 - p.width / 2 : centre - 48 - p.width / 2;
  // Each bar heads its player's graph, player 2's under player 1's graph; player 2's graph
  // ends on the glass behind the details, clear of its frame.
  p.artist_y[0] = mid - 18;
  // With a bar 16 high and a graph 64 high, the bar ends at mid - 10 and its graph begins at mid -
  // 8. Player 1's graph ends at mid + 56, exactly where player 2's bar begins, so a change to
  // either height needs new offsets here.
  p.graph_y[0] = mid + 24;
  p.artist_y[1] = mid + 64;
  p.graph_y[1] = mid + 106;
  // A lone player's pattern pane: player 1's right under the graph, player 2's where player 1's
  // graph would be.
  p.pattern_y[0] = mid + 92;
  p.pattern_y[1] = p.graph_y[0];
  return p;
}

bool TwoSides(const System& sys) {
  return sys.svc.players.is_side_joined(PlayerNumber::P1) &&
         sys.svc.players.is_side_joined(PlayerNumber::P2);
}

bool Mine(PlayerNumber pn, const Value& params) {
  return MessagePlayer(params) == pn;
}

// ---- The density graph with its peak, breakdown and pattern pane --------------------------

struct Graph {
  System* sys = nullptr;
  PlayerNumber pn = PlayerNumber::P1;
  double width = 0, own_y = 0, pattern_y = 0;  // its graph's middle; a lone pattern pane's
  bool show_pattern = false;
  // These point at actors the tree owns. AddDensityGraph sets them all before it first calls hide,
  // which uses them without a test.
  scene::Actor* graph = nullptr;
  scene::Text* peak = nullptr;
  scene::Actor* strip = nullptr;
  scene::Text* breakdown = nullptr;
  scene::Frame* pattern = nullptr;
  std::vector<std::pair<std::string, scene::Text*>> counts;  // key, its count
  scene::Text* total = nullptr;

  std::string peak_label() const {
    const std::string section = sys->branch.ask("GameplayScreen");
    // The label comes from the gameplay screen that the branch names, with kScreenGameplay
    // standing in when it names none.
    return sys->svc.theme.get_string(section.empty() ? kScreenGameplay : section, "PeakNPS") + ": ";
  }
  std::string none() const { return sys->svc.theme.get_string("TLPlayerOptions", "None"); }

  // The pattern pane may stay on view without a chart, so its numbers go back to zero instead of
  // being hidden.
  void hide() {
    graph->visible(false);
    peak->settext(peak_label()).visible(false);
    breakdown->settext("");
    strip->visible(false);
    breakdown->visible(false);
    for (auto& [key, text] : counts) text->settext("0");
    total->settext(none() + " (0.0%)");
  }

  void redraw() {
    const bool graph_side = !show_pattern;
    // The histogram is redrawn even while the pattern pane covers it, because toggle only changes
    // what is visible and relies on the drawing being current.
    graph->playcommand("Redraw");
    graph->visible(graph_side);
    const Streams& streams = sys->player(pn).Streams;
    if (auto text =
            PeakText(peak_label(), streams.PeakNPS, sys->global().ActiveModifiers.MusicRate()))
      peak->settext(*text).visible(graph_side);
    // The room is given before the zoom: a graph 286 wide leaves 357.5 at zoom 0.8.
    SetFittingBreakdown(*breakdown, *sys, pn, width / kBreakdownZoom);
    strip->visible(graph_side);
    breakdown->visible(graph_side);
    // The order must match the first five of kKeys in AddDensityGraph, since counts and values are
    // paired by index alone.
    const int values[] = {streams.Crossovers, streams.Footswitches, streams.Sideswitches,
                          streams.Jacks, streams.Brackets};
    for (std::size_t i = 0; i < counts.size() && i < std::size(values); ++i)
      counts[i].second->settext(std::to_string(values[i]));
    const auto [stream, breaks] = GetTotalStreamAndBreakMeasures(*sys, pn);
    total->settext(TotalStreamText(stream, breaks, none()));
  }

  void show() {
    // Steps without a song, or a song without steps, count as no chart.
    if (sys->svc.selection.current_song() && sys->svc.selection.current_steps(pn))
      redraw();
    else
      hide();
  }

  // One side: the pattern pane beside the graph, where the other player's would be; two: over
  // it, shown only when toggled.
  void place() {
    const bool two = TwoSides(*sys);
    // The pane is a child of the graph's frame, so its y is relative to the graph's middle. A lone
    // player 1 gets 92 - 24 = 68, below the graph; a lone player 2 gets 24 - 106 = -82, above it.
    pattern->y(two ? 0 : pattern_y - own_y);
    pattern->visible(!two || show_pattern);
  }

  void toggle() {
    const bool graph_side = !show_pattern;
    const bool has_chart =
        sys->svc.selection.current_song() && sys->svc.selection.current_steps(pn);
    graph->visible(graph_side && has_chart);
    // A peak of 0 has no text of its own, so it stays hidden when the graph side returns.
    peak->visible(graph_side && has_chart && sys->player(pn).Streams.PeakNPS != 0);
    strip->visible(graph_side && has_chart);
    breakdown->visible(graph_side && has_chart);
    pattern->visible(show_pattern);
  }
};

scene::Quad Backing(double w, double h) {
  return scene::Quad::make().size(w, h).diffuse(Color{0, 0, 0, 0.55});
}

void AddDensityGraph(System& sys, scene::Frame& parent, PlayerNumber pn, const Places& at) {
  const auto p = static_cast<std::size_t>(pn);
  // Shared because the handlers outlive this function; each keeps a copy of the pointer, and the
  // last one to go frees the Graph.
  auto g = std::make_shared<Graph>();
  g->sys = &sys;
  g->pn = pn;
  g->width = at.width;
  g->own_y = at.graph_y[p];
  g->pattern_y = at.pattern_y[p];
  const double w = at.width, h = kGraphHeight;
  auto& frame = parent.add(scene::Frame::make()
                               .name("DensityGraph" + std::string(ShortName(pn)))
                               .xy(at.cx, at.graph_y[p])
                               .visible(sys.svc.players.is_human_player(pn)));
  frame.add(Backing(w, h));
  auto& parser = frame.add(scene::Frame::make().name("ChartParser"));
  // The frame's origin is the graph's middle, while the histogram is placed by its lower left
  // corner.
  auto& graph = parser.add(NPS_Histogram(sys, pn, w, h).name("DensityGraph").xy(-w / 2, h / 2));
  // It redraws once per chart change, after the statistics were read.
  graph.on(StepsChangedMessage(pn), [](scene::Actor&) {});
  g->graph = &graph;
  g->peak = &parser.add(scene::Text::make(Look::Fonts.Body12)
                            .name("NPS")
                            .halign(0)
                            .xy(-w / 2 + 4, -h / 2 + 7)
                            .zoom(0.8)
                            .diffuse(Look::Colors.Text));
  // 14 high and centred 7 above the lower edge, so the strip ends flush with the graph. The
  // breakdown is added afterwards to lie on top of it.
  g->strip = &parser.add(scene::Quad::make()
                             .name("BreakdownStrip")
                             .size(w, 14)
                             .y(h / 2 - 7)
                             .diffuse(Color{0, 0, 0, 0.6}));
  g->breakdown = &parser.add(scene::Text::make(Look::Fonts.Body12)
                                 .name("Breakdown")
                                 .y(h / 2 - 7)
                                 .zoom(kBreakdownZoom)
                                 .maxwidth(w / kBreakdownZoom)
                                 .diffuse(Look::Colors.Text));
  auto& pattern = parser.add(scene::Frame::make().name("PatternInfo"));
  pattern.add(Backing(w, h));
  // These are keys into the theme's TechCategory section. The first five are plain counts in the
  // order that redraw fills them; the sixth is the total, which has its own text.
  static constexpr const char* kKeys[] = {"Crossovers", "Footswitches", "Sideswitches",
                                          "Jacks",      "Brackets",     "Total Stream"};
  // Two columns, the second wider for the total's "stream/all (share%)".
  const double second = -w / 2 + w * 0.42;
  // Fills two columns row by row, 19 apart around the middle. Index 3, Jacks, is odd and goes to
  // the right column, and 3 / 2 = 1 puts it in the middle row at y 0.
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const bool left = i % 2 == 0;
    const double x = (left ? -w / 2 : second) + 8;
    const double y = (static_cast<double>(i / 2) - 1) * 19;
    const double count_room = i == 5 ? 100 : left ? 30 : 36;
    const double column_end = left ? second : w / 2;
    auto& count = pattern.add(scene::Text::make(Look::Fonts.Body12)
                                  .halign(0)
                                  .xy(x, y)
                                  .maxwidth(count_room)
                                  .diffuse(Look::Colors.Text)
                                  .settext("0"));
    // The label takes what its column has left, less 4, divided by its zoom. At width 286 the left
    // column ends at -22.88 and its labels start at -101, which leaves 74.12 on screen and a limit
    // of about 87.
    pattern.add(scene::Text::make(Look::Fonts.Body12)
                    .halign(0)
                    .xy(x + count_room + 4, y)
                    .zoom(0.85)
                    .maxwidth((column_end - (x + count_room + 4) - 4) / 0.85)
                    .diffuse(Look::Colors.Dim)
                    .settext(sys.svc.theme.get_string("TechCategory", kKeys[i])));
    if (i == 5)
      g->total = &static_cast<scene::Text&>(count);
    else
      g->counts.emplace_back(kKeys[i], &static_cast<scene::Text&>(count));
  }
  g->pattern = &pattern;
  // Gives the texts their empty values and the pane its place before a message arrives; both need
  // the pointers set above.
  g->hide();
  g->place();

  // A new song clears the old figures at once; the steps message that follows a chart fills them
  // again.
  parser.on("CurrentSongChanged", [g](scene::Actor&) { g->hide(); });
  // The order matters: show reads the figures that the parse has just stored for this player.
  parser.on(StepsChangedMessage(pn), [g, &sys, pn](scene::Actor&) {
    if (const Steps* chart = sys.svc.selection.current_steps(pn)) ParseChartInfo(sys, *chart, pn);
    g->show();
  });
  parser.on("PlayerProfileSet", [g, pn](scene::Actor&, const Value& params) {
    if (Mine(pn, params)) g->show();
  });
  // Does not ask whose message it is. One player coming or going changes the layout for the other
  // side too, so both graphs place their panes again.
  auto joined = [g, &sys, pn](scene::Actor& self, const Value&) {
    self.visible(sys.svc.players.is_human_player(pn));
    g->place();
  };
  frame.on("PlayerJoined", joined);
  frame.on("PlayerUnjoined", joined);
  frame.on("Code", [g, &sys, pn](scene::Actor&, const Value& params) {
    if (params.get("Name").to_plain_text() != "TogglePatternInfo" || !Mine(pn, params)) return;
    if (!TwoSides(sys)) return;  // one side shows both already
    // The flag changes before toggle is called, since toggle takes the new state from it.
    g->show_pattern = !g->show_pattern;
    g->toggle();
  });
  // The chart the screen opens on.
  frame.on("On", [g, &sys, pn](scene::Actor&) {
    if (const Steps* chart = sys.svc.selection.current_steps(pn)) ParseChartInfo(sys, *chart, pn);
    g->show();
  });
}

// ---- The step artist bar -------------------------------------------------------------------

struct Artist {
  System* sys = nullptr;
  PlayerNumber pn = PlayerNumber::P1;
  scene::Quad* bar = nullptr;
  scene::Text* label = nullptr;
  scene::Text* credit = nullptr;
  std::shared_ptr<CreditCycle> credits;

  void reset() {
    // Ends the wait of the previous chart's credits, so an old line cannot replace the new one
    // later.
    credit->stoptweening();
    const bool course = sys->svc.style.is_course_mode();
    const Steps* chart = sys->svc.selection.current_steps(pn);
    const Trail* trail = sys->svc.selection.current_trail(pn);
    // A course needs a trail, a song needs both itself and its steps. Without them the credit list
    // is set empty.
    const bool has_pair = course ? sys->svc.selection.current_trail(pn) != nullptr
                                 : sys->svc.selection.current_song() && chart;
    std::optional<std::string> difficulty;
    // A course is coloured by the difficulty of its first entry. If the trail is empty or that
    // entry has no steps, the bar takes the player's side colour.
    if (course && trail && !trail->entries.empty() && trail->entries.front().steps)
      difficulty = trail->entries.front().steps->difficulty;
    if (!course && chart) difficulty = chart->difficulty;
    bar->diffuse(difficulty ? ChartColor(*sys, *difficulty) : SideColor(*sys, pn));
    credits->set(has_pair ? GetStepsCredit(*sys, pn) : std::vector<std::string>());
    // A course does not cycle its credits. It shows entry 1, and UpdateTrailText moves it on from
    // there.
    if (has_pair && course) return update_trail(1);
    credits->show(0);
    credits->later();
  }

  void update_trail(int entry) {
    label->settext(
        FormatPrintf(sys->svc.theme.get_string(kScreenSelectCourse, "SongNumber"), {Value(entry)}));
    // Entries count from 1, so entry 3 shows the third credit. Anything below 1 uses the first,
    // and one past the end clears the text.
    const auto at = static_cast<std::size_t>(std::max(entry, 1) - 1);
    credit->settext(at < credits->credits().size() ? credits->credits()[at] : "");
  }
};

void AddStepArtist(System& sys, scene::Frame& parent, PlayerNumber pn, const Places& at,
                   const std::string& screen) {
  const auto p = static_cast<std::size_t>(pn);
  auto a = std::make_shared<Artist>();
  a->sys = &sys;
  a->pn = pn;
  const double w = at.width;
  // The offset of the bar's hidden place from its shown one: player 1's waits 30 below, player 2's
  // 30 above.
  const double slide = pn == PlayerNumber::P1 ? 30 : -30;  // player 1's comes up, player 2's down
  const double y = at.artist_y[p];
  auto& frame = parent.add(scene::Frame::make()
                               .name("StepArtistAF_" + std::string(ShortName(pn)))
                               .xy(at.cx, y + slide)
                               .visible(false));
  a->bar = &frame.add(scene::Quad::make().name("BackgroundQuad").size(w, kBarHeight));
  a->label = &frame.add(scene::Text::make(Look::Fonts.Display22)
                            .name("Label")
                            .halign(0)
                            .x(-w / 2 + 5)
                            .zoom(0.5)
                            .diffuse(Look::Colors.Night)
                            .settext(sys.svc.theme.get_string(screen, "STEPS")));
  const double credit_x = -w / 2 + 60;
  // The credit starts 60 in from the left edge, clear of the label, and may run to 4 before the
  // right. At width 286 that is 222 on screen, or about 247 before the zoom of 0.9.
  a->credit = &frame.add(scene::Text::make(Look::Fonts.Body12)
                             .name("Credit")
                             .halign(0)
                             .x(credit_x)
                             .zoom(0.9)
                             .maxwidth((w / 2 - credit_x - 4) / 0.9)
                             .diffuse(Look::Colors.Night));
  a->credits = CreditCycle::On(*a->credit);
  // Both slides end at fixed heights and stop the running tween first, so a player who leaves in
  // the middle of the entrance cannot shift the bar for good.
  auto come_in = [y](scene::Actor& self) {
    self.visible(true).stoptweening().decelerate(0.5).y(y).diffusealpha(1);
  };
  auto go_out = [y, slide](scene::Actor& self) {
    self.stoptweening().accelerate(0.5).y(y + slide).diffusealpha(0);
  };
  frame.on("On", [a, &sys, pn, come_in](scene::Actor& self) {
    if (sys.svc.players.is_human_player(pn)) come_in(self);
    // Runs for an absent side as well, so the bar already has a colour and text if that player
    // joins later.
    a->reset();
  });
  frame.on("Off", [a](scene::Actor&) { a->credit->stoptweening(); });
  // One change of chart may send more than one of these. That does no harm, as reset starts from
  // nothing and reads the present selection.
  for (const char* message : {StepsChangedMessage(pn), TrailChangedMessage(pn),
                              "CurrentSongChanged", "CurrentCourseChanged"})
    frame.on(message, [a](scene::Actor&) { a->reset(); });
  frame.on("PlayerJoined", [pn, come_in](scene::Actor& self, const Value& params) {
    if (Mine(pn, params)) come_in(self);
  });
  frame.on("PlayerUnjoined", [pn, go_out](scene::Actor& self, const Value& params) {
    if (Mine(pn, params)) go_out(self);
  });
  frame.on("UpdateTrailText", [a](scene::Actor&, const Value& params) {
    const Value index = params.get("index");
    // A message without a numeric index shows the first entry.
    a->update_trail(index.is_number() ? static_cast<int>(index.as_number()) : 1);
  });
}

// ---- The cursor ----------------------------------------------------------------------------

// The grid row's height in the info column, found by the grid's names; the row's usual place
// when the grid is not there.
double RowHeight(const scene::Actor& cursor, int row) {
  // Climbs from the cursor to the InfoColumn frame, then comes down by name to the grid's meter
  // for this row. Renaming any of those actors quietly switches to the fixed GridRowY height.
  const scene::Frame* column = cursor.parent();
  while (column && column->name() != "InfoColumn") column = column->parent();
  const scene::Actor* list = scene::FindPath(column, "StepsDisplayList");
  const scene::Actor* grid = scene::FindPath(list, "Grid");
  const scene::Actor* meter = scene::FindPath(grid, "Meter_" + std::to_string(row));
  if (!list || !grid || !meter) return GridRowY(row);
  // Adds up the three nested offsets, which gives the meter's height within the column.
  return list->state().y + grid->state().y + meter->state().y;
}

void AddCursor(System& sys, scene::Frame& parent, PlayerNumber pn, bool auto_style) {
  const double cx = sys.svc.display.width() / 2;
  const bool p1 = pn == PlayerNumber::P1;
  const double grid_y = SSMLayout::ColumnHeight(sys) / 2 + 67;
  // A triangle pointing right, 12 wide and 14 high. Player 1's stands left of the grid as drawn;
  // player 2's stands 48 further right and is turned half round to face it.
  const scene::Vertex arrow[] = {{-6, -7, 0, Color{1, 1, 1, 1}, 0, 0},
                                 {-6, 7, 0, Color{1, 1, 1, 1}, 0, 0},
                                 {6, 0, 0, Color{1, 1, 1, 1}, 0, 0}};
  auto& cursor = parent.add(scene::Mesh::make(scene::MeshMode::Triangles)
                                .name("Cursor" + std::string(ShortName(pn)))
                                .set_vertices(arrow)
                                .xy(p1 ? cx - 50 : cx - 2, grid_y + GridRowY(1))
                                .rotationz(p1 ? 0 : 180)
                                .visible(!auto_style && sys.svc.players.is_human_player(pn)));
  // The bounce follows the beat, once per beat and 3 sideways. Each cursor swings away from the
  // grid, hence the opposite signs.
  cursor.effectclock(scene::EffectClock::BeatNoOffset)
      .bounce()
      .effectperiod(1)
      .effectmagnitude(p1 ? -3 : 3, 0, 0)
      .effectoffset(-10 * EnginePrefNumber(sys, "GlobalOffsetSeconds", 0));
  // Remembers the last row between updates, for the times when the player's chart is not in the
  // displayed list. It is shared because the handler outlives this call.
  auto row = std::make_shared<int>(1);
  cursor.on("Update", [&sys, pn, row](scene::Actor& self) {
    const Song* song = sys.svc.selection.current_song();
    // Without a song the tint and the row stay as they were, but the height is still set again
    // below.
    if (song) {
      self.diffuse(IsFavorite(sys, pn, *song) ? kPink : Color{1, 1, 1, 1});
      *row = CursorRow(PositionOf(StepsToDisplay(sys), sys.svc.selection.current_steps(pn)), *row);
    }
    self.y(RowHeight(self, *row));
  });
  for (const char* message :
       {"On", "CurrentSongChanged", "CurrentStepsP1Changed", "CurrentStepsP2Changed"})
    cursor.on(message, [](scene::Actor& self) { self.queuecommand("Update"); });
  cursor.on("PlayerJoined", [pn, auto_style](scene::Actor& self, const Value& params) {
    if (Mine(pn, params) && !auto_style) self.visible(true).queuecommand("Update");
  });
  cursor.on("PlayerUnjoined", [pn](scene::Actor& self, const Value& params) {
    if (Mine(pn, params)) self.visible(false);
  });
}

}  // namespace

// A peak of 0 gives no text, which tells the caller to leave its label alone. The peak is scaled
// by the music rate: 10 at rate 1.5 reads 15.0 after the label.
std::optional<std::string> PeakText(const std::string& label, double peak, double rate) {
  if (peak == 0) return std::nullopt;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", peak * rate);
  return label + buf;
}

std::string TotalStreamText(int stream, int breaks, const std::string& none) {
  // Leaving here for no stream also keeps the division below away from zero. A stream of 48 with
  // 16 of breaks gives 48/64 (75.0%).
  if (stream <= 0) return none + " (0.0%)";
  const int all = stream + breaks;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d/%d (%0.1f%%)", stream, all, 100.0 * stream / all);
  return buf;
}

double DensityGraphWidth(bool wide, bool auto_style) {
  // The auto style wins over the screen's shape.
  if (auto_style) return 352;
  return wide ? 286 : 276;
}

int CursorRow(std::optional<std::size_t> position, int last_row) {
  // Positions count from 0 and rows from 1, so position 2 is row 3. Position 7 would be row 8 and
  // is held at 5; no position keeps the last row.
  const int row = position ? static_cast<int>(*position) + 1 : last_row;
  return std::clamp(row, 1, 5);
}

std::unique_ptr<scene::Frame> ChartDetails(System& sys, const std::string& screen) {
  const bool auto_style = ThemePrefText(sys, "PreferredStyle") == "auto";
  const bool course = sys.svc.style.is_course_mode();
  const Places at = PlacesFor(sys, auto_style);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PerPlayer"));
  for (PlayerNumber pn : kPlayers) {
    // The graphs and cursors need a song's chart, so a course leaves them out.
    if (!course) AddDensityGraph(sys, *root, pn, at);
    AddStepArtist(sys, *root, pn, at, screen);
  }
  // The cursors go in after both players' graphs and bars, so they are drawn over them.
  if (!course)
    for (PlayerNumber pn : kPlayers) AddCursor(sys, *root, pn, auto_style);
  return root;
}

}  // namespace qlv
