// The results screen for two players whose stages hold 20,000 judged taps each: building the
// whole screen (every layer, the records completed as it comes on, every pane of both sides),
// and one frame of it standing once the numbers have rolled up. The frame counts its heap
// allocations.

#include <benchmark/benchmark.h>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "bench/two_player_song.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace {

using namespace qlv;

constexpr int kTaps = 20000;

struct ResultsOfALongStage : qlv::bench::TwoPlayerSong {
  ResultsOfALongStage() {
    for (PlayerNumber pn : kPlayers) {
      PlayerStageStats& stats = host.game.mutable_stage_stats(pn);
      stats.tap_note_scores = {{TapResult::W1, 17000}, {TapResult::W2, 2000},
                               {TapResult::W3, 600},   {TapResult::W4, 200},
                               {TapResult::W5, 100},   {TapResult::Miss, 100}};
      stats.percent_dp = 0.9312;
      stats.grade = "Grade_Tier06";
      PlayerStageRecord& record = sys.player(pn).Stages.Stats[1];
      record.ex_counts = ExCounts{};
      record.ex_counts->W0 = record.ex_counts->W0_total = 15000;
      record.ex_counts->W1 = 2000;
      record.ex_counts->W2 = 2000;
      record.sequential_offsets.reserve(kTaps);
      for (int i = 0; i < kTaps; ++i)
        record.sequential_offsets.push_back(
            {i * 0.005, i % 200 == 0 ? std::nullopt : std::optional<double>((i % 21 - 10) * 0.003),
             false});
    }
  }
};

void BM_BuildTheResultsScreen(benchmark::State& state) {
  ResultsOfALongStage r;
  for (auto _ : state) {
    r.host.screens.set_new_screen("ScreenEvaluationStage");
    benchmark::DoNotOptimize(r.host.screens.top());
  }
}
BENCHMARK(BM_BuildTheResultsScreen)->Unit(benchmark::kMillisecond);

void BM_OneFrameOfTheResults(benchmark::State& state) {
  ResultsOfALongStage r;
  r.host.screens.set_new_screen("ScreenEvaluationStage");
  r.host.loop.run_for(3);  // the numbers rolled up, the entrance over
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) r.host.frame();
  state.counters["allocations/frame"] =
      benchmark::Counter(static_cast<double>(qlv::bench::Allocations() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OneFrameOfTheResults)->Unit(benchmark::kMicrosecond);

}  // namespace
