// The gameplay screen's per-frame work with two players: both note fields, the HUD (plates with
// their gauges, lane panels) and every tracker hearing a judgment each frame; the host's whole
// frame over twenty seconds of the song with both players judged by the host's judge (every kind
// of result, combos broken, the life meters moving; argument 1 with every aid on, the pacemaker's
// target out of reach); and a whole two-minute song's 1,500
// judgments through one player's trackers. Counts the heap allocations
// of the measured frames, which must be none in the steady state. The frame's argument picks
// its parts: 1 the judgment's delivery, 2 the trees' update, 3 both (the whole frame), 7 the
// whole frame with every gameplay aid on for both players (the busiest frame), 11 the whole
// frame with none (not even those on by default). A song
// judges each of its notes once: after as many judgments as the chart has notes, the frames
// start the song over as a replay does ("ReplayReset"), between two frames.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "bench/two_player_song.hpp"
#include "core/system.hpp"
#include "gameplay/stage_trackers.hpp"
#include "host/host.hpp"
#include "host/scripting.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"

namespace {

using namespace qlv;

JudgmentEvent Judged(PlayerNumber pn, TapResult r, double offset, int column) {
  JudgmentEvent e;
  e.player = pn;
  e.tap = r;
  e.offset = offset;
  e.first_track = column - 1;
  e.add_note({column, NoteType::Tap, r, false});
  return e;
}

// A song's worth of judgments, made once, each with its message's table: mostly Fantastics,
// some of every other result.
struct Judgment {
  JudgmentEvent event;
  Value params;
};
std::vector<Judgment> Judgments(PlayerNumber pn, int n) {
  static constexpr TapResult kResults[] = {TapResult::W1, TapResult::W1,  TapResult::W1,
                                           TapResult::W2, TapResult::W1,  TapResult::W3,
                                           TapResult::W1, TapResult::Miss};
  std::vector<Judgment> out;
  for (int i = 0; i < n; ++i) {
    const JudgmentEvent e = Judged(pn, kResults[i % 8], (i % 11 - 5) * 0.004, i % 4 + 1);
    out.push_back({e, JudgmentParams(e)});
  }
  return out;
}

// The first object of that name in the tree, depth first.
const scene::Actor* Named(const scene::Actor& in, std::string_view name) {
  if (in.name() == name) return &in;
  for (std::size_t i = 0; i < in.child_count(); ++i)
    if (const scene::Actor* found = Named(*in.child_at(i), name)) return found;
  return nullptr;
}
// The gameplay screen's underlay.
const scene::Actor* Underlay(const host::Host& host) {
  for (const scene::Actor* tree : host.screens.picture_trees())
    if (const scene::Actor* found = Named(*tree, "GameplayUnderlay")) return found;
  return nullptr;
}

// Every aid of the note field for both players, the versus column's counts for player 1 and
// the target score graph for player 2, the upper density graphs and the pacemakers.
void TurnEveryAidOn(qlv::System& sys) {
  for (PlayerNumber pn : kPlayers) {
    ActiveModifiers& o = sys.player(pn).ActiveModifiers;
    o.FlashMiss = o.FlashWayOff = o.FlashDecent = o.FlashGreat = o.FlashExcellent =
        o.FlashFantastic = true;
    o.ErrorBar = pn == PlayerNumber::P1 ? "Colorful" : "Text";
    o.ErrorBarMultiTick = true;
    o.MeasureCounter = "16th";
    o.MeasureLines = "Eighth";
    o.SubtractiveScoring = true;
    o.ColumnCues = true;
    o.Pacemaker = true;
    o.NPSGraphAtTop = true;
    o.DataVisualizations = pn == PlayerNumber::P1 ? "Step Statistics" : "Target Score Graph";
  }
}

struct GameplayScreen : qlv::bench::TwoPlayerSong {
  enum class Aids { Defaults, EveryOne, None };
  explicit GameplayScreen(Aids aids = Aids::Defaults) {
    if (aids == Aids::EveryOne) TurnEveryAidOn();
    if (aids == Aids::None) TurnEveryAidOff();
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(30);  // past the build, mid-song
  }
  void TurnEveryAidOn() { ::TurnEveryAidOn(sys); }
  // No aid at all, not even those on by default (column cues, the versus column's counts).
  void TurnEveryAidOff() {
    for (PlayerNumber pn : kPlayers) {
      ActiveModifiers& o = sys.player(pn).ActiveModifiers;
      o.ColumnCues = false;
      o.DataVisualizations = "None";
    }
  }
};

// One frame of the song: with argument bit 4 every aid is on for both players, and the
// judgments alternate between the two; with bit 8 no aid is on.
void BM_GameplayFrame(benchmark::State& state) {
  const bool every_aid = state.range(0) & 4;
  GameplayScreen screen(every_aid              ? GameplayScreen::Aids::EveryOne
                        : (state.range(0) & 8) ? GameplayScreen::Aids::None
                                               : GameplayScreen::Aids::Defaults);
  if (every_aid) {
    for (const char* aid :
         {"NoteFieldContainerP1/ErrorBarColorful", "NoteFieldContainerP2/MeasureCounter",
          "VersusStepStatistics", "TargetScoreP2", "UpperNPSGraphP1"})
      if (!Underlay(screen.host) || !scene::FindPath(Underlay(screen.host), aid)) {
        state.SkipWithError((std::string("the aid is not on the screen: ") + aid).c_str());
        return;
      }
  }
  const std::string judgment = "Judgment";
  const std::string replay_reset(GameplayMessages::ReplayReset);
  const std::vector<Judgment> p1 = Judgments(PlayerNumber::P1, 64);
  const std::vector<Judgment> p2 = Judgments(PlayerNumber::P2, 64);
  const std::size_t notes = screen.sys.svc.selection.current_steps(PlayerNumber::P1)->notes.size();
  std::size_t next = 0;
  auto judge = [&] {
    const std::vector<Judgment>& from = every_aid && next % 2 == 1 ? p2 : p1;
    const Judgment& j = from[next++ % from.size()];
    screen.host.messages.broadcast(judgment, j.params, Payload::Of(j.event));
  };
  auto between_frames = [&] {
    if (next < notes) return;
    screen.host.messages.broadcast(replay_reset);
    next = 0;
  };
  // Every buffer at its steady size first.
  for (int i = 0; i < 600; ++i) {
    between_frames();
    judge();
    screen.host.screens.update_trees(1.0 / 60);
  }
  long long allocations = 0;
  for (auto _ : state) {
    between_frames();
    const long long before = bench::Allocations();
    if (state.range(0) & 1) judge();
    if (state.range(0) & 2) screen.host.screens.update_trees(1.0 / 60);
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(11);

// Both players judged by the host as they play: each frame judges what is due, the judgments
// reach the trackers, the HUD and the engine's messages, and the frame loop runs every step.
// The measured stretch is twenty seconds (1,200 frames) after thirty seconds that bring every
// buffer to its steady size and every kind of judgment message to its table; a frame that
// allocates fails the run.
void BM_GameplayTwoPlayersJudgedByTheHost(benchmark::State& state) {
  qlv::bench::TwoPlayerSong song;
  // Argument 1: every aid on for both players, so the pacemaker's target is out of reach.
  if (state.range(0) == 1) TurnEveryAidOn(song.sys);
  std::string problem;
  std::string pattern;
  for (int i = 0; i < 60; ++i) pattern += "W1 x9, W2 x3, W3, W1 x4, Miss, W4, W1 x2, W5, W2, ";
  pattern += "W1";
  for (PlayerNumber pn : kPlayers) {
    std::optional<host::JudgmentScript> script = host::ParseJudgmentStream(pattern, problem);
    if (!script) {
      state.SkipWithError(("the judgment script does not read: " + problem).c_str());
      return;
    }
    song.host.scripting.script_judgments(pn, std::move(*script));
  }
  song.host.screens.set_new_screen("ScreenGameplay");
  song.host.loop.run_for(40);
  if (song.host.screens.top_screen_name() != "ScreenGameplay") {
    state.SkipWithError("the song is not being played");
    return;
  }
  long long allocations = 0, frames_allocating = 0;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    song.host.loop.run_frame();
    const long long made = bench::Allocations() - before;
    allocations += made;
    frames_allocating += made > 0;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["frames_allocating"] = static_cast<double>(frames_allocating);
  bench::RequireNoAllocations(state, allocations,
                              "in " + std::to_string(frames_allocating) + " of " +
                                  std::to_string(state.iterations()) + " frames");
}
BENCHMARK(BM_GameplayTwoPlayersJudgedByTheHost)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Arg(0)
    ->Arg(1);

void BM_TrackersWholeSong(benchmark::State& state) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  host.game.join_player(PlayerNumber::P1);
  host.game.set_style("single");
  const std::string judgment = "Judgment";
  const std::vector<Judgment> song = Judgments(PlayerNumber::P1, 1500);
  scene::Scene scene(host.messages);
  for (auto _ : state) {
    MakeEmptyStageRecord(sys, PlayerNumber::P1);
    scene::Actor& trackers =
        scene.attach(StageTrackers(sys, PlayerNumber::P1, TrackerSet::Gameplay));
    trackers.playcommand("On");
    for (const Judgment& j : song)
      host.messages.broadcast(judgment, j.params, Payload::Of(j.event));
    trackers.playcommand("Off");
    state.PauseTiming();
    scene.detach(trackers);
    state.ResumeTiming();
  }
  state.counters["judgments"] = 1500;
}
BENCHMARK(BM_TrackersWholeSong)->Unit(benchmark::kMillisecond);

}  // namespace
