// The density graph of a long chart: building its vertices (on every change of a player's chart
// while browsing), and the scrolling graph's window moved once a frame through a whole song.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/density_graph.hpp"
#include "core/nps_histogram.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

constexpr auto P1 = PlayerNumber::P1;
constexpr int kMeasures = 2000;

// Note counts for 2,000 measures: streams of many lengths at a few densities, and breaks; the
// same on every run.
std::vector<int> LongChart() {
  std::vector<int> notes;
  notes.reserve(kMeasures);
  unsigned state = 12345;
  while (notes.size() < kMeasures) {
    state = state * 1103515245u + 12345u;
    const int stream = static_cast<int>((state >> 8) % 24) + 1;
    const int gap = static_cast<int>((state >> 20) % 12);
    const int density = 12 + static_cast<int>((state >> 4) % 3) * 4;
    for (int i = 0; i < stream && notes.size() < kMeasures; ++i) notes.push_back(density);
    for (int i = 0; i < gap && notes.size() < kMeasures; ++i) notes.push_back(i % 7);
  }
  return notes;
}

// A host holding the long chart as the player's current one, 2 s a measure.
struct LongSong {
  LongSong() {
    sys.load();
    Song song;
    song.dir = "Bench/Long";
    song.last_second = 2.0 * kMeasures;
    Steps steps;
    const std::vector<int> counts = LongChart();
    for (std::size_t m = 0; m < counts.size(); ++m)
      for (int k = 0; k < counts[m]; ++k) {
        Steps::Note n;
        n.beat = 4.0 * static_cast<double>(m) + 4.0 * k / counts[m];
        n.column = k % 4;
        steps.notes.push_back(n);
      }
    song.steps.push_back(std::move(steps));
    const Song& added = host.songs.add_song(std::move(song));
    host.game.set_current_song(&added);
    host.game.set_current_steps(P1, &added.steps[0]);
  }
  host::Host host;
  System sys{host.services()};
};

void BM_DensityVertices2000(benchmark::State& state) {
  std::vector<double> nps, seconds;
  for (int n : LongChart()) nps.push_back(n / 2.0);
  for (int m = 0; m <= kMeasures; ++m) seconds.push_back(2.0 * m);
  const DensityInput in{nps, 10, seconds, 2.0 * kMeasures, 300, 60, std::nullopt};
  for (auto _ : state) benchmark::DoNotOptimize(DensityVertices(in));
}
BENCHMARK(BM_DensityVertices2000)->Unit(benchmark::kMicrosecond);

// The whole build as song selection asks it: statistics read, peak published, beats timed.
void BM_GenVertices2000(benchmark::State& state) {
  LongSong song;
  if (gen_vertices(song.sys, P1, 300, 60).empty()) state.SkipWithError("no graph was built");
  for (auto _ : state) benchmark::DoNotOptimize(gen_vertices(song.sys, P1, 300, 60));
  state.counters["vertices"] = static_cast<double>(gen_vertices(song.sys, P1, 300, 60).size());
}
BENCHMARK(BM_GenVertices2000)->Unit(benchmark::kMicrosecond);

// One iteration plays the whole 4,000 s song at 60 frames a second: the window moves every
// frame and the mesh takes it on every frame's "Update".
void BM_ScrollLongSongFrameByFrame(benchmark::State& state) {
  LongSong song;
  const double width = 300, scaled = 300.0 * kMeasures / 16;  // a screen shows 16 measures
  ScrollingNpsHistogram graph = Scrolling_NPS_Histogram(song.sys, P1, width, 60);
  const int frames = 60 * 2 * kMeasures;
  for (auto _ : state) {
    graph.LoadCurrentSong(scaled);
    for (int f = 0; f < frames; ++f) {
      graph.SetScrollOffset((scaled - width) * f / frames);
      graph.playcommand("Update");
    }
    benchmark::DoNotOptimize(graph.vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_ScrollLongSongFrameByFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qlv
