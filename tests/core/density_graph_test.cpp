/*
 * Checks the note density graph in layers: vertex lists computed from plain numbers, the window
 * that cuts the visible part out of such a list, building from a player's chart, and the actors
 * that draw the result. Strip vertices come in pairs, a baseline vertex at y 0 followed by a top
 * at zero or negative y, so even indices lie on the baseline. The chart tests need a loaded
 * System, a registered song and a current chart before anything can be built. A plain graph then
 * builds its strip when its command runs, while the scrolling one is loaded explicitly and shows
 * its window on "Update".
 */
#include "core/density_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/nps_histogram.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "scene/scene.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

struct Point {
  double x, y;
};
void ExpectPoints(std::span<const Vertex> got, const std::vector<Point>& want) {
  // A size mismatch leaves this helper at once, so the loop can't read past the end of `want`. The
  // calling test still goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    EXPECT_EQ(got[i].z, 0) << i;
  }
}

void ExpectColorNear(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-12);
  EXPECT_NEAR(got.g, want.g, 1e-12);
  EXPECT_NEAR(got.b, want.b, 1e-12);
  EXPECT_NEAR(got.a, want.a, 1e-12);
}

// Measures of 2 s each from second 0: starts 0, 2, 4, ... and the end of the last.
std::vector<double> EvenMeasures(std::size_t measures, double length = 2, double beat0 = 0) {
  std::vector<double> s;
  for (std::size_t m = 0; m <= measures; ++m) s.push_back(beat0 + length * static_cast<double>(m));
  return s;
}

// Uses a box 100 wide and 40 high with 2 s measures from second 0. At peak 4, a density of 2
// therefore reaches y -20.
std::vector<Vertex> Build(const std::vector<double>& nps, double peak, double last_second,
                          std::optional<double> desaturation = std::nullopt) {
  const std::vector<double> seconds = EvenMeasures(nps.size());
  return DensityVertices({nps, peak, seconds, last_second, 100, 40, desaturation});
}

// ---- Vertex lists --------------------------------------------------------------------------

TEST(DensityVertices, ColumnsRunsAndClosing) {
  struct Case {
    const char* what;
    std::vector<double> nps;
    double last_second;
    // Baseline and top pairs in drawing order. A list that ends in an empty measure is already on
    // the baseline there and gets no further pair; otherwise a flat closing pair follows at the
    // end of the last measure.
    std::vector<Point> points;
  };
  // Measures are 2 s; with the last second at 2 x measures each measure is 100 / measures wide.
  const std::vector<Case> cases{
      {"a single measure draws nothing", {4}, 2, {}},
      {"leading empty measures are left out; later ones lie on the baseline",
       {0, 0, 4, 0, 4},
       10,
       {{40, 0}, {40, -40}, {60, 0}, {60, 0}, {80, 0}, {80, -40}, {100, 0}, {100, 0}}},
      {"three at one height keep the first and the third column",
       {4, 4, 4, 0},
       8,
       {{0, 0}, {0, -40}, {50, 0}, {50, -40}, {75, 0}, {75, 0}}},
      {"two at one height keep both columns",
       {4, 4, 0},
       6,
       {{0, 0}, {0, -40}, {100.0 / 3, 0}, {100.0 / 3, -40}, {200.0 / 3, 0}, {200.0 / 3, 0}}},
      {"a long run is two columns, the closing at the end of the last measure",
       {4, 4, 4, 4, 4, 4, 4, 4},
       16,
       {{0, 0}, {0, -40}, {87.5, 0}, {87.5, -40}, {100, 0}, {100, 0}}},
      {"the closing is capped at the width",
       {2, 4},
       3,
       {{0, 0}, {0, -20}, {200.0 / 3, 0}, {200.0 / 3, -40}, {100, 0}, {100, 0}}},
      {"a chart without notes draws nothing", {0, 0, 0}, 6, {}},
  };
  // In the capped case the second measure starts at 2 of 3 s, so x is 200 / 3. It ends at 4 s,
  // which would be x 133, and the closing pair stops at 100 instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The peak is 4 even for the chart without notes, so that case is empty because of its
    // densities and not because of a zero peak.
    ExpectPoints(Build(c.nps, 4, c.last_second), c.points);
  }
}

TEST(DensityVertices, HeightsRoundToWholeNumbersHalvesUpwards) {
  // At peak 4 and height 8: 2.5 -> -2, 2 -> -2, 2.375 -> -2 (one run of three), 1.5 -> -1.
  const std::vector<double> nps{1.25, 1.0, 1.1875, 0.75, 0};
  const std::vector<double> seconds = EvenMeasures(nps.size());
  // The rounded value is the negative y, so a half moves towards the baseline: -2.5 becomes -2 and
  // -1.5 becomes -1. Heights are compared after rounding, which is why the first three measures
  // form one run and the column at x 20 is dropped.
  const std::vector<Vertex> vs = DensityVertices({nps, 4, seconds, 10, 100, 8, {}});
  ExpectPoints(vs, {{0, 0}, {0, -2}, {40, 0}, {40, -2}, {60, 0}, {60, -1}, {80, 0}, {80, 0}});
}

TEST(DensityVertices, GradientFromBlueToPurple) {
  const std::vector<Vertex> vs = Build({4, 2, 0}, 4, 6);
  ASSERT_EQ(vs.size(), 6u);
  // Baseline vertices stay blue whatever the column's height. Tops are blended by density over
  // peak: 4 of 4 is purple, 2 of 4 is the midpoint and 0 is blue again.
  for (std::size_t i = 0; i < vs.size(); i += 2) ExpectColorNear(vs[i].color, kDensityBlue);
  ExpectColorNear(vs[1].color, kDensityPurple);
  ExpectColorNear(vs[3].color, {0.255, 0.339, 0.692, 1});  // half way
  ExpectColorNear(vs[5].color, kDensityBlue);
}

TEST(DensityVertices, Desaturation) {
  ExpectColorNear(Desaturate(kDensityBlue, 0.5), {0.241425, 0.580425, 0.617925, 1});
  ExpectColorNear(Desaturate(kDensityPurple, 0), kDensityPurple);
  // Full desaturation puts the same grey into all three channels, 0.3 for pure red, and leaves
  // alpha alone.
  ExpectColorNear(Desaturate(Color{1, 0, 0, 0.25}, 1), {0.3, 0.3, 0.3, 0.25});

  const std::vector<Vertex> vs = Build({4, 0}, 4, 4, 0.5);
  ASSERT_EQ(vs.size(), 4u);
  ExpectColorNear(vs[0].color, Desaturate(kDensityBlue, 0.5));
  ExpectColorNear(vs[1].color, Desaturate(kDensityPurple, 0.5));
}

TEST(DensityVertices, NothingWithoutTimeToSpreadOver) {
  const std::vector<double> nps{4, 4};
  // Two measures have three times, 0, 2 and 4, because the end of the last one counts too. Keeping
  // only the first two, as below, loses that end.
  const std::vector<double> seconds = EvenMeasures(2);
  // The origin and the last second are both 0, so there is no span to divide by when placing a
  // column.
  EXPECT_TRUE(DensityVertices({nps, 4, seconds, 0, 100, 40, {}}).empty());
  // Too few measure times for the measures.
  EXPECT_TRUE(DensityVertices({nps, 4, std::span(seconds).first(2), 4, 100, 40, {}}).empty());
}

TEST(DensityVertices, BeatZeroBeforeTheMusicIsTheOrigin) {
  // Beat 0 at -1 s: the graph spans -1 .. 3 s.
  const std::vector<double> nps{4, 4};
  const std::vector<double> seconds = EvenMeasures(2, 2, -1);
  // The second measure starts at 1 s, which is 2 s into a span of 4 s, so x is 50.
  const std::vector<Vertex> vs = DensityVertices({nps, 4, seconds, 3, 100, 40, {}});
  ExpectPoints(vs, {{0, 0}, {0, -40}, {50, 0}, {50, -40}, {100, 0}, {100, 0}});
  // Beat 0 after second 0 leaves the song's start at x 0.
  const std::vector<double> later = EvenMeasures(2, 2, 1);
  // The origin is the earlier of second 0 and beat 0. Here the first measure starts at 1 s of 5 s,
  // so x is 20.
  const std::vector<Vertex> ws = DensityVertices({nps, 4, later, 5, 100, 40, {}});
  EXPECT_EQ(ws[0].x, 20);
}

TEST(InterpolateVert, BlendsPositionAndColour) {
  const Vertex a{10, -20, 0, Color{0, 0, 0, 0}, 0, 0};
  const Vertex b{30, -40, 0, Color{1, 0.5, 0.25, 1}, 0, 0};
  // 15 is a quarter of the way from 10 to 30, so y goes a quarter of the way from -20 to -40, and
  // each colour channel, alpha included, does the same.
  const Vertex mid = interpolate_vert(a, b, 15);
  EXPECT_EQ(mid.x, 15);
  EXPECT_EQ(mid.y, -25);
  EXPECT_EQ(mid.z, 0);
  ExpectColorNear(mid.color, {0.25, 0.125, 0.0625, 0.25});
  // Two vertices at one x: the first one's values.
  const Vertex same = interpolate_vert(a, Vertex{10, -90, 0, {}, 0, 0}, 10);
  // With no distance between the two, the blend fraction would be 0 / 0, and a NaN would spread to
  // the position and the colour.
  EXPECT_EQ(same.y, -20);
  EXPECT_FALSE(std::isnan(same.color.r));
}

TEST(CoursePieces, WidthsByLengthHeightsByPeak) {
  const std::vector<double> last_seconds{100, 50, 50};
  const std::vector<double> peaks{4, 8, 2};
  // The lengths add up to 200 s over a width of 200, so each second is one unit wide. Heights are
  // measured against the highest peak: 4 / 8 of 60 is 30.
  const std::vector<CoursePiece> pieces = CoursePieces(last_seconds, peaks, 200, 60);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].x, 0);
  EXPECT_EQ(pieces[0].width, 100);
  EXPECT_EQ(pieces[1].x, 100);
  EXPECT_EQ(pieces[1].width, 50);
  EXPECT_EQ(pieces[2].x, 150);
  EXPECT_EQ(pieces[2].x + pieces[2].width, 200);
  EXPECT_EQ(pieces[0].height, 30);  // half the highest peak: half the height
  EXPECT_EQ(pieces[1].height, 60);
  EXPECT_EQ(pieces[2].height, 15);
  // A course without length or peaks has flat, empty pieces rather than numbers of nothing.
  const std::vector<double> zeros{0, 0};
  for (const CoursePiece& p : CoursePieces(zeros, zeros, 200, 60)) {
    EXPECT_EQ(p.width, 0);
    EXPECT_EQ(p.height, 0);
  }
}

// ---- The scrolling window ------------------------------------------------------------------

std::vector<Vertex> Columns(const std::vector<Point>& tops) {
  std::vector<Vertex> out;
  for (const Point& p : tops) {
    // The colours don't follow the heights as in a real graph; the window tests compare positions
    // only.
    out.push_back(Vertex{p.x, 0, 0, kDensityBlue, 0, 0});
    out.push_back(Vertex{p.x, p.y, 0, kDensityPurple, 0, 0});
  }
  return out;
}

TEST(DensityWindow, WholeGraphInTheWindowSharesTheFullList) {
  DensityWindow w;
  w.load(Columns({{0, -10}, {40, -20}, {80, 0}}));
  // The arguments are the window's left edge and its width, so it covers 0 to 100 while the list
  // ends at 80.
  w.set_offset(0, 100);
  EXPECT_TRUE(w.shares_full_list());
  // Equal data pointers prove that the vertices were not copied.
  EXPECT_EQ(w.visible().data(), w.full().data());
  EXPECT_EQ(w.visible().size(), 6u);
}

TEST(DensityWindow, WindowInsideOneLongQuadIsFourInterpolatedVertices) {
  DensityWindow w;
  w.load(Columns({{0, -10}, {1000, -30}}));
  w.set_offset(100, 200);
  EXPECT_FALSE(w.shares_full_list());
  // Neither column lies inside 100 to 300, so both edges are interpolated: 100 is a tenth of the
  // way from -10 to -30, giving -12, and 300 is three tenths, giving -16.
  ExpectPoints(w.visible(), {{100, 0}, {100, -12}, {300, 0}, {300, -16}});
}

TEST(DensityWindow, ScrollsForwardClippingBothEdges) {
  DensityWindow w;
  w.load(Columns({{0, -10}, {10, -20}, {20, -30}, {30, -40}, {40, -50}}));
  struct Step {
    double offset;
    std::vector<Point> points;
  };
  const std::vector<Step> steps{
      // The left edge on a column: no interpolation there.
      {0, {{0, 0}, {0, -10}, {10, 0}, {10, -20}, {15, 0}, {15, -25}}},
      {6, {{6, 0}, {6, -16}, {10, 0}, {10, -20}, {20, 0}, {20, -30}, {21, 0}, {21, -31}}},
      {12, {{12, 0}, {12, -22}, {20, 0}, {20, -30}, {27, 0}, {27, -37}}},
      // Up to the last column: nothing after it.
      {25, {{25, 0}, {25, -35}, {30, 0}, {30, -40}, {40, 0}, {40, -50}}},
      // Past the end: nothing visible.
      {41, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.offset);
    // One window goes through all the steps, so each call starts from the state the previous one
    // left. At offset 6 it covers 6 to 21, and the edges are cut from the quads 0 to 10 and 20 to
    // 30, giving -16 and -31.
    w.set_offset(s.offset, 15);
    ExpectPoints(w.visible(), s.points);
  }
}

TEST(DensityWindow, BeforeTheGraphNothingAndMovingBackScansAgain) {
  DensityWindow w;
  w.load(Columns({{50, -10}, {60, -20}, {100, 0}}));
  w.set_offset(0, 20);  // the graph starts at 50
  EXPECT_TRUE(w.visible().empty());
  w.set_offset(40, 25);
  // The left edge at 40 lies before the graph, so nothing is cut there. The right edge at 65 is 5
  // / 40 of the way from -20 to 0, giving -17.5.
  ExpectPoints(w.visible(), {{50, 0}, {50, -10}, {60, 0}, {60, -20}, {65, 0}, {65, -17.5}});
  // Moves past the first two columns, so that the next call has to find them again behind it.
  w.set_offset(70, 20);
  w.set_offset(0, 100);  // back to the start: the whole graph again
  EXPECT_TRUE(w.shares_full_list());
  w.set_offset(NAN, 20);  // ignored
  EXPECT_TRUE(w.shares_full_list());
}

// ---- Building from the player's chart ------------------------------------------------------

// A chart with counts[m] rows of one note spread evenly over measure m.
Steps Chart(const std::vector<int>& counts) {
  Steps s;
  for (std::size_t m = 0; m < counts.size(); ++m)
    for (int k = 0; k < counts[m]; ++k) {
      Steps::Note n;
      // A measure is four beats: with 8 notes, measure 1 has beats 4, 4.5 and so on up to 7.5. A
      // count of 0 never gets here, so the division is by a positive number.
      n.beat = 4.0 * static_cast<double>(m) + 4.0 * k / counts[m];
      n.column = k % 4;
      s.notes.push_back(n);
    }
  return s;
}

struct GraphTest : ::testing::Test {
  void SetUp() override { sys.load(); }

  // A song at 120 bpm (2 s a measure) whose beat 0 falls at `beat0`, with one chart per list.
  const Song& AddSong(const std::string& dir, std::vector<std::vector<int>> charts,
                      double last_second, double beat0 = 0) {
    Song song;
    song.dir = "Test/" + dir;
    song.last_second = last_second;
    for (const auto& c : charts) song.steps.push_back(Chart(c));
    // Tests take chart addresses from the returned reference, since the local song is moved from
    // and ends with this call.
    return host.songs.add_song(std::move(song), SongTiming(beat0, {{0, 120}}));
  }
  // Passes on the addresses of the song and its chart, so `song` has to outlive their use, and
  // `chart` must be a valid index into its steps.
  void Choose(PlayerNumber pn, const Song& song, std::size_t chart = 0) {
    host.game.set_current_song(&song);
    host.game.set_current_steps(pn, &song.steps[chart]);
  }
  // The peak is published as text under a separate name for each player; an empty optional means
  // nothing was published for that one.
  std::optional<std::string> Peak(PlayerNumber pn) {
    return host.game.env(std::string(ShortName(pn)) + "PeakNPS");
  }

  host::Host host;
  System sys{host.services()};
};

TEST_F(GraphTest, SingleMeasurePublishesThePeakAndDrawsNothing) {
  Choose(P2, AddSong("One", {{12}}, 2));
  // An empty vertex list doesn't mean nothing happened: the statistics are still stored and
  // announced, with 12 notes in 2 s giving a peak of 6.
  EXPECT_TRUE(gen_vertices(sys, P2, 100, 40).empty());
  EXPECT_EQ(Peak(P2), "6");
  EXPECT_EQ(host.messages.count("PeakNPSUpdated"), 1);
  EXPECT_EQ(sys.player(P2).Streams.NotesPerMeasure, (std::vector<int>{12}));
  EXPECT_FALSE(Peak(P1));
}

TEST_F(GraphTest, WithoutAChartNothingIsPublished) {
  EXPECT_TRUE(gen_vertices(sys, P1, 100, 40).empty());
  const Song& song = AddSong("NoChart", {{8, 8}}, 4);
  host.game.set_current_song(&song);  // a song, but no chart
  EXPECT_TRUE(gen_vertices(sys, P1, 100, 40).empty());
  EXPECT_EQ(host.messages.count("PeakNPSUpdated"), 0);
  EXPECT_FALSE(Peak(P1));
}

TEST_F(GraphTest, ChartTimingAndStatistics) {
  // Beat 0 one second before the music: measures start at -1, 1, 3 s.
  Choose(P1, AddSong("Early", {{8, 4}}, 3, -1));
  const std::vector<Vertex> vs = gen_vertices(sys, P1, 60, 40, std::nullopt, 0.5);
  // 8 and 4 notes in 2 s are 4 and 2 per second, so the second column has half the height. It
  // starts 2 s into a span of 4 s, at x 30 of 60.
  ExpectPoints(vs, {{0, 0}, {0, -40}, {30, 0}, {30, -20}, {60, 0}, {60, 0}});
  ExpectColorNear(vs[0].color, Desaturate(kDensityBlue, 0.5));
  EXPECT_EQ(sys.player(P1).Streams.PeakNPS, 4);
  EXPECT_EQ(Peak(P1), "4");
}

TEST_F(GraphTest, CourseModeDrawsTheEntryBeingPlayed) {
  const Song& a = AddSong("A", {{8, 8}}, 4);
  const Song& b = AddSong("B", {{2, 2, 2}}, 6);
  Choose(P1, a);
  host.game.set_course_mode(true);
  host.game.set_current_trail(P1, Trail{{{&a, &a.steps[0]}, {&b, &b.steps[0]}}, {}});
  // The index counts from zero, so this selects B. Its 2 notes in 2 s give peak 1, whereas the
  // current song A would give 4.
  host.game.set_course_entry_index(1);
  gen_vertices(sys, P1, 100, 40);
  EXPECT_EQ(Peak(P1), "1");
  // A chart given is drawn whatever is being played.
  gen_vertices(sys, P1, 100, 40, GraphChart{&a, &a.steps[0]});
  EXPECT_EQ(Peak(P1), "4");
}

// ---- The display objects -------------------------------------------------------------------

struct GraphSceneTest : GraphTest {
  // Built on the base fixture's host, which is constructed before this member and destroyed after
  // it.
  scene::Scene screen{host.messages};
};

TEST_F(GraphSceneTest, PlainGraphRedrawsWhenThePlayersChartChanges) {
  const Song& song = AddSong("Plain", {{8, 8, 4}, {2, 4}}, 6);
  Choose(P1, song);
  int owner_runs = 0;
  auto& graph = screen.attach(
      NPS_Histogram(sys, P1, 60, 40, std::nullopt, [&](scene::Actor& a, const Value&) {
        ++owner_runs;
        // The graph is built before the owner's part.
        EXPECT_FALSE(static_cast<scene::Mesh&>(a).vertices().empty());
      }));
  EXPECT_EQ(graph.mode(), scene::MeshMode::QuadStrip);
  EXPECT_TRUE(graph.vertices().empty());

  host.messages.broadcast("CurrentStepsP2Changed");  // the other player's
  screen.update(0.016);
  EXPECT_TRUE(graph.vertices().empty());

  host.messages.broadcast("CurrentStepsP1Changed");
  EXPECT_TRUE(graph.vertices().empty());  // queued, not yet run
  screen.update(0.016);
  // Three columns and the closing pair: the first two measures share a height, but a run of two
  // keeps both of its columns.
  EXPECT_EQ(graph.vertices().size(), 8u);
  EXPECT_EQ(owner_runs, 1);

  host.game.set_current_steps(P1, &song.steps[1]);
  // A played command runs at once, without an update. The new chart has 1 and 2 notes per second
  // and ends at 4 of 6 s, so its closing pair is at x 40, not at the width of 60.
  graph.playcommand("Redraw");
  ExpectPoints(graph.vertices(), {{0, 0}, {0, -20}, {20, 0}, {20, -40}, {40, 0}, {40, 0}});
  EXPECT_EQ(owner_runs, 2);
  EXPECT_EQ(host.messages.count("PeakNPSUpdated"), 2);
}

TEST_F(GraphSceneTest, CourseGraphPiecesByLengthAndPeak) {
  const Song& a = AddSong("A", {{8, 8}}, 4);        // peak 4
  const Song& b = AddSong("B", {{4, 4, 4, 4}}, 8);  // peak 2
  const Song& c = AddSong("C", {{2, 2}}, 4);        // peak 1
  host.game.set_current_trail(P1,
                              Trail{{{&a, &a.steps[0]}, {&b, &b.steps[0]}, {&c, &c.steps[0]}}, {}});
  sys.global().ActiveModifiers.SetMusicRate(1.5);  // the rate changes no share

  auto& frame = screen.attach(NPS_Histogram_Static_Course(sys, P1, 160, 40));
  ASSERT_EQ(frame.child_count(), 3u);
  screen.update(0.016);  // each piece builds on the command it queued

  // The songs last 4, 8 and 4 of 16 s, which splits the width of 160 into 40, 80 and 40. Peaks 4,
  // 2 and 1 against the highest, 4, give heights 40, 20 and 10.
  const double xs[] = {0, 40, 120};
  const double heights[] = {40, 20, 10};
  const double widths[] = {40, 80, 40};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto& piece = static_cast<scene::Mesh&>(*frame.child_at(i));
    EXPECT_EQ(piece.state().x, xs[i]);
    // A piece's vertices start at its own x 0; its place in the course is in state().x, checked
    // above.
    double top = 0, right = 0;
    for (const Vertex& v : piece.vertices()) {
      top = std::min(top, v.y);
      right = std::max(right, v.x);
    }
    EXPECT_EQ(top, -heights[i]);
    EXPECT_EQ(right, widths[i]);
  }
  // Built once each; the last entry's statistics stay.
  EXPECT_EQ(host.messages.count("PeakNPSUpdated"), 3);
  EXPECT_EQ(Peak(P1), "1");
  // A further update must not build the pieces again.
  screen.update(0.016);
  EXPECT_EQ(host.messages.count("PeakNPSUpdated"), 3);
}

TEST_F(GraphSceneTest, PositionLineFollowsTheMusic) {
  Choose(P1, AddSong("Line", {{8, 8}}, 3, -1));  // the graph spans -1 .. 3 s
  auto& frame = screen.attach(NPS_Histogram_With_Position_Line(sys, P1, 100, 40));
  auto* line = frame.child_as<scene::Mesh>("PositionLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->mode(), scene::MeshMode::LineStrip);
  EXPECT_EQ(line->line_width(), 2);
  ExpectPoints(line->vertices(), {{0, 0}, {0, -40}});
  ExpectColorNear(line->vertices()[1].color, {1, 1, 1, 1});

  // x is (seconds + 1) / 4 of the width of 100, since the graph begins at -1 s.
  const std::pair<double, double> cases[] = {{-1, 0}, {1, 50}, {3, 100}};
  for (const auto& [seconds, x] : cases) {
    host.game.set_music_seconds(seconds);
    line->playcommand("ScrollSong");
    ExpectPoints(line->vertices(), {{x, 0}, {x, -40}});
  }
  // The graph beside it uses the same origin.
  auto& graph = static_cast<scene::Mesh&>(*frame.child_at(0));
  graph.playcommand("Redraw");
  // Index 2 is the baseline vertex of the second measure, which starts at 1 s, where the line also
  // stood at x 50.
  EXPECT_EQ(graph.vertices()[2].x, 50);
}

TEST_F(GraphSceneTest, ScrollingGraphAppliesTheWindowOnUpdate) {
  // Ten measures of 2 s, 20 s: at 1000 wide each measure is 100.
  Choose(P1, AddSong("Long", {{8, 8, 8, 8, 8, 8, 8, 8, 8, 2}}, 20));
  auto& graph = screen.attach(Scrolling_NPS_Histogram(sys, P1, 150, 40));
  // 1000 is the width of the whole graph; the 150 given above is the width of the window onto it.
  graph.LoadCurrentSong(1000);
  ExpectPoints(
      graph.window().full(),
      {{0, 0}, {0, -40}, {800, 0}, {800, -40}, {900, 0}, {900, -10}, {1000, 0}, {1000, 0}});
  EXPECT_TRUE(graph.vertices().empty());
  graph.playcommand("Update");
  ExpectPoints(graph.vertices(), {{0, 0}, {0, -40}, {150, 0}, {150, -40}});

  graph.SetScrollOffset(820);
  EXPECT_EQ(graph.vertices().size(), 4u);  // pending until the next update
  screen.update(0.016);                    // "Update" is the owner's to play
  EXPECT_TRUE(graph.has_pending());
  graph.playcommand("Update");
  EXPECT_FALSE(graph.has_pending());
  // The window covers 820 to 970. Its left edge is a fifth of the way from -40 to -10, giving -34,
  // and its right edge is seven tenths of the way from -10 to 0, giving -3.
  ExpectPoints(graph.vertices(), {{820, 0}, {820, -34}, {900, 0}, {900, -10}, {970, 0}, {970, -3}});
  // A load starts again at the list's start.
  graph.LoadCurrentSong(100);
  // At 100 wide the whole graph fits into the window of 150. Had the offset of 820 been kept,
  // nothing would be visible.
  graph.playcommand("Update");
  EXPECT_TRUE(graph.window().shares_full_list());
  EXPECT_EQ(graph.vertices().size(), 8u);
}

}  // namespace
}  // namespace qlv
