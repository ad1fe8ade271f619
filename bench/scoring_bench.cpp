// The scoring work done after every judgment for two players: EX and Hard EX scores and the
// judgment-window tests.

#include <benchmark/benchmark.h>

#include "core/ex_score.hpp"
#include "core/game_mode.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

// Each benchmark makes its own Play before its loop, so loading the system is never timed, and
// then repeats one scoring call for this one player. A reported time is therefore the cost of a
// single call for a single player.
constexpr auto P1 = PlayerNumber::P1;

// A loaded system in "ITG" mode with a current chart and the counts of a stage under way.
struct Play {
  host::Host host;
  // Members are initialised in declaration order, and sys takes its services from host, so host
  // has to stay above it.
  System sys{host.services()};

  Play() {
    sys.load();
    ApplyGameModePreferences(sys);
    Song song;
    song.dir = "Bench/Song";
    Steps steps;
    steps.radar = {100, 10, 0, 5};
    song.steps.push_back(steps);
    host.songs.add_song(song);
    // The pointer goes to the steps held by the song library, not to the local ones, which are
    // gone when the constructor returns.
    host.game.set_current_steps(P1, &host.songs.songs().back()->steps.front());
    ExCounts c;
    // The counts fit the chart: 90 + 8 + 2 = 100 and 9 + 1 = 10 match its first two radar values.
    // W010 is not part of that sum.
    c.W0 = 90;
    c.W1 = 8;
    c.W2 = 2;
    c.Held = 9;
    c.LetGo = 1;
    c.HitMine = 1;
    c.W010 = 60;
    sys.player(P1).Stages.Stats[1].ex_counts = c;
  }
};

JudgmentEvent Judgment(double offset) {
  JudgmentEvent e;
  e.player = PlayerNumber::P1;
  e.tap = TapResult::W1;
  e.offset = offset;
  return e;
}

void BM_CalculateExScore(benchmark::State& state) {
  Play play;
  for (auto _ : state) benchmark::DoNotOptimize(CalculateExScore(play.sys, P1));
}
BENCHMARK(BM_CalculateExScore);

void BM_CalculateHardExScore(benchmark::State& state) {
  Play play;
  for (auto _ : state) benchmark::DoNotOptimize(CalculateHardExScore(play.sys, P1));
}
BENCHMARK(BM_CalculateHardExScore);

void BM_ExScoreOfPure(benchmark::State& state) {
  Play play;
  // Fetched once before the loop, so finding the counts is left out of the time; the chart repeats
  // the radar values set in Play.
  const ExCounts counts = *CurrentExCounts(play.sys, P1);
  const RadarValues chart{100, 10, 0, 5};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExScoreOf(counts, chart, play.sys.tl().ExWeights, false));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExScoreOfPure);

void BM_IsW0Judgment(benchmark::State& state) {
  Play play;
  const JudgmentEvent judged = Judgment(0.012);
  for (auto _ : state) benchmark::DoNotOptimize(IsW0Judgment(play.sys, judged, P1));
}
BENCHMARK(BM_IsW0Judgment);

void BM_IsW010Judgment(benchmark::State& state) {
  Play play;
  const JudgmentEvent judged = Judgment(-0.009);
  for (auto _ : state) benchmark::DoNotOptimize(IsW010Judgment(play.sys, judged, P1));
}
BENCHMARK(BM_IsW010Judgment);

void BM_DetermineTimingWindow(benchmark::State& state) {
  Play play;
  double offset = 0.2;  // the worst case walks all five windows
  for (auto _ : state) {
    // Passing the variable through here hides its value from the compiler, which could otherwise
    // work out the result for a constant 0.2 ahead of time.
    benchmark::DoNotOptimize(offset);
    benchmark::DoNotOptimize(DetermineTimingWindow(play.sys, offset));
  }
}
BENCHMARK(BM_DetermineTimingWindow);

}  // namespace
}  // namespace qlv
