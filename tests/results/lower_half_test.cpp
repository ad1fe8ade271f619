/*
 * Checks the lower half of the results screen, from pure geometry to the finished actor tree. The
 * plain tests feed offsets, life samples and song lengths to the functions that compute the
 * scatter plot, the life line and the course bands, and compare coordinates worked out by hand.
 * The fixture tests set up a song, players and a stage record, build one side with LowerHalf::Make
 * and look up its parts by name. Make reads the state at the time of the call, so records are
 * filled before it and the side is built again after a change. Graph vertices arrive with the On
 * command.
 */
#include "results/lower_half.hpp"

#include <gtest/gtest.h>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "results/context.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using Results::ScatterBatches;
using Results::ScatterInput;
using Results::WindowColors;

// One colour per judgment from best to worst, with the Miss colour last at index 5.
const std::array<std::string, 6> kItg{"#21CCE8", "#e29c18", "#66c955",
                                      "#b45cff", "#c9855e", "#ff3030"};
// Window limits in seconds, tightest first. The second, 0.046, sets the vertical range of most
// plots below.
constexpr TimingWindowTable kWindows{0.0230, 0.0460, 0.1040, 0.1640, 0.1840};

// A positive offset is late and a negative one early; the second is the time of judgment, not of
// the note.
SequentialOffset Hit(double second, double offset) {
  return {second, offset, false};
}
// A miss has no offset, and that absence is what marks it as one.
SequentialOffset Miss(double second) {
  return {second, std::nullopt, false};
}

TEST(ScatterPlotColors, WindowsSwitchedOffTakeTheNextWorseColour) {
  const auto all = WindowColors(kItg, {true, true, true, true, true});
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all[i], ColorFromHex(kItg[i]));
  const auto no45 = WindowColors(kItg, {true, true, true, false, false});
  // Colours are settled from the worst window upwards, so a run of switched-off windows passes the
  // same colour along.
  EXPECT_EQ(no45[4], ColorFromHex(kItg[5]));  // Way Off: the Miss colour
  EXPECT_EQ(no45[3], ColorFromHex(kItg[5]));  // Decent: the colour chosen for Way Off
  EXPECT_EQ(no45[2], ColorFromHex(kItg[2]));
  const auto no2 = WindowColors(kItg, {true, false, true, true, true});
  // Only the switched-off window borrows: the second takes the third one's colour.
  EXPECT_EQ(no2[1], ColorFromHex(kItg[2]));
}

ScatterInput Input(std::span<const SequentialOffset> offsets, int worst) {
  ScatterInput in;
  in.offsets = offsets;
  in.windows = kWindows;
  // Counted from one: 2 stands for the second window, so errors of 46 ms reach the edge of the
  // plot.
  in.worst = worst;
  in.colors = WindowColors(kItg, {true, true, true, true, true});
  // At 300 units for 100 seconds a second is 3 units wide, which the expected positions below use.
  in.width = 300;
  in.height = 64;
  in.first_second = 0;
  in.last_second = 99.95;  // with the padding, 100 s across 300 units
  return in;
}

TEST(ScatterPlot, PointsByTimingErrorAndMissesAsBars) {
  // The points cover the centre, the late edge, an early hit and a miss. The late hit was judged
  // at 10.046 for a note at second 10, so it belongs at 10 * 3 = 30.
  const std::vector<SequentialOffset> offsets{Hit(50, 0), Hit(10.046, 0.046), Hit(20, -0.023),
                                              Miss(30)};
  const auto batches = ScatterBatches(Input(offsets, 2));
  ASSERT_EQ(batches.size(), 1u);
  const auto& v = batches[0];
  // Four vertices for each of the four points, in the order of the offsets, so point i starts at
  // vertex 4 * i.
  ASSERT_EQ(v.size(), 16u);
  // A perfect hit on the middle line, at its note's time.
  EXPECT_NEAR(v[0].x, 150, 1e-9);
  EXPECT_NEAR(v[0].y, 32, 1e-9);
  EXPECT_NEAR(v[2].x - v[0].x, 1.5, 1e-9);
  EXPECT_NEAR(v[0].color.a, 0.666, 1e-9);
  // The points are translucent, so alpha is replaced by 1 to compare the hue alone.
  EXPECT_EQ(Color({v[0].color.r, v[0].color.g, v[0].color.b, 1}), ColorFromHex(kItg[0]));
  // Late by the whole range: at the top, at its note's time (judged 46 ms later).
  EXPECT_NEAR(v[4].x, 30, 1e-9);
  EXPECT_NEAR(v[4].y, 0, 1e-9);
  // Early: below the middle.
  EXPECT_NEAR(v[8].y, 64.0 * (0.046 + 0.023) / 0.092, 1e-9);
  // A miss: a bar over the whole height one worst window before it was judged.
  EXPECT_NEAR(v[12].x, 3 * (30 - 0.046), 1e-9);
  // The miss takes the full height, from 0 to 64, and is one unit wide, narrower than a hit's 1.5.
  EXPECT_NEAR(v[12].y, 0, 1e-9);
  EXPECT_NEAR(v[14].y, 64, 1e-9);
  EXPECT_NEAR(v[14].x - v[12].x, 1, 1e-9);
  EXPECT_NEAR(v[12].color.a, 0x77 / 255.0, 1e-9);
}

TEST(ScatterPlot, FantasticsOutsideTheFaPlusWindowAreWhiteOnlyWhenAsked) {
  const std::vector<SequentialOffset> offsets{Hit(1, 0.010), Hit(2, 0.020)};
  ScatterInput in = Input(offsets, 2);
  auto v = ScatterBatches(in)[0];
  // Without the FA+ setting both hits lie in the first window and share its colour, whose red is
  // well below 1.
  EXPECT_NE(v[4].color.r, 1.0);
  // The hit at 20 ms is beyond the inner limit of 15 ms but within the first window of 23 ms, so
  // it turns white. The one at 10 ms keeps its colour.
  in.fa_plus = std::pair{0.015, 0.023};
  v = ScatterBatches(in)[0];
  EXPECT_EQ(v[0].color.g, ColorFromHex(kItg[0]).g);  // inside the FA+ window
  EXPECT_EQ(v[4].color.r, 1.0);
  EXPECT_EQ(v[4].color.g, 1.0);
  EXPECT_EQ(v[4].color.b, 1.0);
}

TEST(ScatterPlot, BatchesOfSixteenThousandHoldEveryPoint) {
  std::vector<SequentialOffset> offsets;
  // One point more than a batch holds; the times end at 80 seconds, inside the graph.
  for (int i = 0; i < 16001; ++i) offsets.push_back(Hit(i * 0.005, 0.001));
  const auto batches = ScatterBatches(Input(offsets, 2));
  ASSERT_EQ(batches.size(), 2u);
  // 16000 points of four vertices make 64000, and the single point left over opens the second
  // batch. Batches break between points, never inside one.
  EXPECT_EQ(batches[0].size(), 64000u);
  EXPECT_EQ(batches[1].size(), 4u);
}

TEST(ScatterPlot, NothingForAGraphWithoutTime) {
  const std::vector<SequentialOffset> offsets{Hit(1, 0)};
  ScatterInput in = Input(offsets, 2);
  in.first_second = 10;
  // The graph ends before it starts, so there is no span to scale by and the result is empty.
  in.last_second = 5;
  EXPECT_TRUE(ScatterBatches(in).empty());
}

TEST(LifeLine, HeldLevelBetweenSamplesAndOnToTheEnd) {
  const std::vector<LifeSample> record = {{0, 0.5}, {10, 0.6}, {20, 0}};
  // Seconds 0 to 40 run from x 0 to 400, ten units a second, over a height of 100 with full life
  // at the top.
  const Results::LifeLineSpan span{0, 40, 0, 400, 100};
  // Reduces vertices to their positions, so a comparison shows the path without the colours.
  auto points = [](const std::vector<scene::Vertex>& line) {
    std::vector<std::pair<double, double>> xy;
    for (const scene::Vertex& v : line) xy.emplace_back(v.x, v.y);
    return xy;
  };
  const Color c{1, 0, 0, 1};
  using XY = std::vector<std::pair<double, double>>;
  // A level is held until the next sample and then changes in a vertical step: life 0.5 stays at y
  // 50 up to x 100, where 0.6 lifts it to 40. Without an end second the line stops at the last
  // sample.
  EXPECT_EQ(points(Results::LifeLine(record, span, std::nullopt, c)),
            (XY{{0, 50}, {100, 50}, {100, 40}, {200, 40}, {200, 100}}));
  // With an end second the last level is carried on to it, here along the bottom to x 400.
  EXPECT_EQ(points(Results::LifeLine(record, span, 40, c)),
            (XY{{0, 50}, {100, 50}, {100, 40}, {200, 40}, {200, 100}, {400, 100}}));
  // Seconds outside the span stand at its ends.
  const std::vector<LifeSample> early = {{-5, 1}, {50, 1}};
  // Second -5 is drawn at 0 and second 50 at 400. The step between equal levels still adds its
  // point, hence the repeated one.
  EXPECT_EQ(points(Results::LifeLine(early, span, std::nullopt, c)),
            (XY{{0, 0}, {400, 0}, {400, 0}}));
  // Without samples there is no level to hold, so even a given end draws nothing.
  EXPECT_TRUE(Results::LifeLine({}, span, 40, c).empty());
}

TEST(CourseSongBands, EveryOtherSongFromTheFirst) {
  const std::vector<double> seconds = {10, 20, 30, 40};
  // The songs last 100 seconds in all, so a second is one unit. They start at 0, 10, 30 and 60,
  // and the first and third get the bands.
  const std::vector<Results::SongBand> bands = Results::CourseSongBands(seconds, 100);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_DOUBLE_EQ(bands[0].left, 0);
  EXPECT_DOUBLE_EQ(bands[0].width, 10);
  EXPECT_DOUBLE_EQ(bands[1].left, 30);
  EXPECT_DOUBLE_EQ(bands[1].width, 30);
  // A course of no length has nothing to divide by and gives no bands.
  EXPECT_TRUE(Results::CourseSongBands(std::vector<double>{0, 0}, 100).empty());
}

struct LowerHalfTest : ::testing::Test {
  // Declared in order of need: the system is built from the host's services and the context is
  // taken from the system.
  host::Host host;
  System sys{host.services()};
  const ResultsContext& cx = sys.context<ResultsContext>();
  void SetUp() override {
    // Registration has to come before load, which runs the registered steps.
    RegisterLookLoadSteps(sys);
    sys.load();
    host.game.set_current_game("dance");
    Song s;
    s.dir = "Test/Song";
    s.group = "Test";
    s.title = "Song";
    s.music_length = 100;
    s.last_second = 100;
    s.steps.push_back(Steps{});
    // The song list owns the song; tests keep its address and take the charts from it.
    song = &host.songs.add_song(std::move(s));
    host.game.set_current_song(song);
  }
  // Puts the players on the song's first chart. The style follows from how many join, so all of
  // them must be named in one call.
  void Join(std::initializer_list<PlayerNumber> players) {
    for (PlayerNumber pn : players) {
      host.game.join_player(pn);
      host.game.set_current_steps(pn, &song->steps[0]);
    }
    ASSERT_TRUE(host.game.set_style(players.size() == 2 ? "versus" : "single"));
  }
  // The record of the stage now being shown, whose index is one past the stages already played.
  PlayerStageRecord& Record(PlayerNumber pn) {
    return sys.player(pn).Stages.Stats[sys.global().Stages.PlayedThisGame + 1];
  }
  static double Width(const scene::Actor* a) { return a ? a->state().zoom_x : -1; }
  const Song* song = nullptr;
};

TEST_F(LowerHalfTest, OnePlayerSpansBothPanesInLandscape) {
  Join({P2});
  Record(P2).sequential_offsets = {Hit(10, 0.01), Miss(20)};
  std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P2);
  EXPECT_EQ(side->name(), "P2_AF_Lower");
  EXPECT_DOUBLE_EQ(side->state().x, 427 - 155);  // whichever side plays
  scene::Actor* backing = side->child("LowerQuad");
  ASSERT_TRUE(backing);
  EXPECT_DOUBLE_EQ(backing->state().x, -150);
  EXPECT_DOUBLE_EQ(backing->state().y, 240 + 34);
  // Two panes of 300 whose centres are 310 apart cover 610 units, starting 150 left of the side's
  // origin.
  EXPECT_DOUBLE_EQ(backing->state().width, 610);
  EXPECT_DOUBLE_EQ(backing->state().height, 180);
  auto* graph = dynamic_cast<scene::Frame*>(side->child("JudgeGraph"));
  ASSERT_TRUE(graph);
  // About 155, half the distance between the panes, which centres the graph over both.
  EXPECT_NEAR(graph->state().x, 0.2541 * 610, 1e-9);
  EXPECT_DOUBLE_EQ(graph->state().y, 240 + 124);
  EXPECT_NEAR(side->child("ModifiersBar")->state().x, 0.2541 * 610, 1e-9);
  // The strip's text keeps its place from the side's origin.
  EXPECT_DOUBLE_EQ(side->child("Modifiers")->state().x, -140);
  auto* plot = dynamic_cast<scene::Frame*>(graph->child("ScatterPlot"));
  ASSERT_TRUE(plot);
  auto* points = dynamic_cast<scene::Mesh*>(plot->child("Points1"));
  ASSERT_TRUE(points);
  EXPECT_TRUE(points->vertices().empty());  // handed over as the screen comes on
  side->playcommand("On");
  // One hit and one miss, four vertices each.
  EXPECT_EQ(points->vertices().size(), 8u);
  // No death was recorded, so there is no marker at all.
  EXPECT_EQ(graph->child("DeathMarker"), nullptr);
}

TEST_F(LowerHalfTest, TwoPlayersEachOnTheirOwnHalf) {
  Join({P1, P2});
  for (PlayerNumber pn : {P1, P2}) {
    std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, pn);
    EXPECT_DOUBLE_EQ(side->state().x, pn == P1 ? 427 - 155 : 427 + 155);
    // With two players each side fills one pane, and its graph needs no shift.
    EXPECT_DOUBLE_EQ(side->child("JudgeGraph")->state().x, 0);
  }
}

TEST_F(LowerHalfTest, StackedInPortraitBacksBothPanes) {
  // The size is set before Make, which chooses the layout from it; the centre is now at 320, 569.
  host.display.set_size(640, 1138);
  Join({P1});
  std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P1);
  EXPECT_DOUBLE_EQ(side->state().x, 320);
  EXPECT_GT(side->state().zoom_x, 1.0);
  scene::Actor* backing = side->child("LowerQuad");
  // Below the panes: the second pane (190) and the room for the timing pane's window names (12).
  EXPECT_DOUBLE_EQ(backing->state().y, 569 + 34 + 101);
  EXPECT_DOUBLE_EQ(backing->state().width, 300);
  // The backing grows by the second pane and the names, 190 + 12 = 202. It is placed by its
  // middle, so its centre moves down by half of that, the 101 above.
  EXPECT_DOUBLE_EQ(backing->state().height, 180 + 202);
  EXPECT_DOUBLE_EQ(side->child("JudgeGraph")->state().x, 0);
  EXPECT_DOUBLE_EQ(side->child("JudgeGraph")->state().y, 569 + 124 + 202)
      << "the graph starts under the timing pane's window names";
}

TEST_F(LowerHalfTest, CasualDrawsOnlyTheBacking) {
  Join({P1});
  // The mode is read while the side is built, so it is set before Make.
  sys.global().GameMode = "Casual";
  std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P1);
  EXPECT_EQ(side->child_count(), 1u);
  EXPECT_NE(side->child("LowerQuad"), nullptr);
}

TEST_F(LowerHalfTest, DeathMarkerTellsTheTimeLeft) {
  Join({P1, P2});
  PlayerStageRecord& r = Record(P1);
  r.TotalSeconds = 100;
  r.DeathSecond = 40;
  // The marker's position comes from this share, the text from the two seconds: 100 - 40 leaves
  // 60, written as 1:00.
  r.GraphPercentage = 0.4;
  std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P1);
  auto* graph = dynamic_cast<scene::Frame*>(side->child("JudgeGraph"));
  auto* marker = dynamic_cast<scene::Frame*>(graph->child("DeathMarker"));
  ASSERT_TRUE(marker);
  EXPECT_NEAR(marker->state().x, -150 + 300 * 0.4, 1e-9);
  auto* text = dynamic_cast<scene::Text*>(marker->child("TimeLeft"));
  EXPECT_EQ(text->text(), "1:00");
  // Kept as a number because the tree it comes from is replaced further down.
  const double one_line = marker->child("Box")->state().height;
  EXPECT_GT(one_line, 0);

  r.DeathMeasures = Value(std::string("3/12"));
  // Assigning the new side destroys the old tree, so graph, marker and text are looked up afresh;
  // the earlier pointers are no longer valid.
  side = Results::LowerHalf::Make(cx, P1);
  graph = dynamic_cast<scene::Frame*>(side->child("JudgeGraph"));
  marker = dynamic_cast<scene::Frame*>(graph->child("DeathMarker"));
  text = dynamic_cast<scene::Text*>(marker->child("TimeLeft"));
  EXPECT_EQ(text->text(), "1:00\n3/12");
  // The measures add a second line, and the box doubles in height to hold it.
  EXPECT_DOUBLE_EQ(marker->child("Box")->state().height, 2 * one_line);
  EXPECT_DOUBLE_EQ(text->state().y, -10);
}

TEST_F(LowerHalfTest, TheLifeLineIsTheLifeTheEngineSampled) {
  Song s = *song;
  // A new directory makes the copy a separate song beside the one from SetUp.
  s.dir = "Test/Later";
  s.first_second = 25;  // the line starts at the first note, a quarter in
  song = &host.songs.add_song(std::move(s));
  // The song must be in place before Join, which takes the charts from it.
  host.game.set_current_song(song);
  Join({P1, P2});
  PlayerStageStats& stats = host.game.mutable_stage_stats(P1);
  stats.life_record = {{0, 0.5}, {50, 1}};
  std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P1);
  auto* graph = dynamic_cast<scene::Frame*>(side->child("JudgeGraph"));
  ASSERT_TRUE(graph);
  auto* display = dynamic_cast<scene::Frame*>(graph->child("GraphDisplay"));
  ASSERT_TRUE(display);
  EXPECT_DOUBLE_EQ(display->state().y, 1);
  auto* line = dynamic_cast<scene::Mesh*>(display->child("Line"));
  ASSERT_TRUE(line);
  side->playcommand("On");
  const std::vector<scene::Vertex>& v = line->vertices();
  // Two samples give three points, the start, the end of the held level and the step up. The
  // fourth carries full life on to the end.
  ASSERT_EQ(v.size(), 4u);
  // Half life lies halfway down, so the line's height can be worked out from the first point.
  const double height = v[0].y / 0.5;
  EXPECT_DOUBLE_EQ(v[0].x, -150 + 75);  // before the first note: at the line's left end
  // The line covers seconds 25 to 100 in the remaining 225 units, so second 50 lies a third of the
  // way, at x 0.
  EXPECT_DOUBLE_EQ(v[1].x, -150 + 75 + 225 * (50 - 25) / 75.0);
  EXPECT_DOUBLE_EQ(v[2].y, 0);  // full life at the top
  EXPECT_DOUBLE_EQ(v[3].x, 150);
  EXPECT_GT(height, 0);
  EXPECT_EQ(v[0].color, Results::LifeLineColor(cx, P1));
  EXPECT_NE(Results::LifeLineColor(cx, P1), Results::LifeLineColor(cx, P2));
  // A life that ran out ends where it did.
  stats.failed = true;
  stats.life_record = {{0, 0.5}, {50, 0}};
  side = Results::LowerHalf::Make(cx, P1);
  side->playcommand("On");
  line = dynamic_cast<scene::Mesh*>(
      dynamic_cast<scene::Frame*>(side->child("JudgeGraph"))->child("GraphDisplay")->child_at(0));
  ASSERT_TRUE(line);
  // The line stops at the step down to zero; the point at the right end is missing because the
  // stage was failed.
  EXPECT_EQ(line->vertices().size(), 3u);
}

TEST_F(LowerHalfTest, ADisqualifiedPlayCarriesTheNotice) {
  Join({P1});
  // The clean play is checked as well, since the notice must be absent then and not merely empty.
  for (bool disqualified : {false, true}) {
    host.game.mutable_stage_stats(P1).disqualified = disqualified;
    std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P1);
    auto* notice = dynamic_cast<scene::Text*>(side->child("DisqualifiedP1"));
    ASSERT_EQ(notice != nullptr, disqualified);
    if (!notice) continue;
    EXPECT_EQ(notice->text(), host.theme.get_string("ScreenEvaluation", "Disqualified"));
    EXPECT_DOUBLE_EQ(notice->state().x, 0);  // on the side's origin, not shifted with the graph
    EXPECT_DOUBLE_EQ(notice->state().y, 240 + 138);
  }
}

TEST_F(LowerHalfTest, ACourseShowsEveryOtherSongBehindThePoints) {
  Join({P1});
  host.game.set_course_mode(true);
  Trail trail;
  // Three entries of the same 100-second song give three equal parts, so the third begins at two
  // thirds of the 610 units.
  for (int i = 0; i < 3; ++i) trail.entries.push_back({song, &song->steps[0]});
  host.game.set_current_trail(P1, trail);
  std::unique_ptr<scene::Frame> side = Results::LowerHalf::Make(cx, P1);
  auto* graph = dynamic_cast<scene::Frame*>(side->child("JudgeGraph"));
  auto* bands = scene::FindPathAs<scene::Frame>(graph, "ScatterPlot/SongBands");
  ASSERT_TRUE(bands);
  ASSERT_EQ(bands->child_count(), 2u);  // the first and the third
  EXPECT_DOUBLE_EQ(bands->child_at(1)->state().x, 610 * 2 / 3.0);
  EXPECT_DOUBLE_EQ(bands->child_at(1)->state().width, 610 / 3.0);
}

}  // namespace
}  // namespace qlv
