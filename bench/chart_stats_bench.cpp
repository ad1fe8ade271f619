// The stream breakdown of a long chart, and the display BPM text, both read on every change
// of a player's chart while browsing.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/chart_stats.hpp"
#include "core/display_bpm.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

constexpr auto P1 = PlayerNumber::P1;

// 2,000 measures of streams and breaks of many sizes, the same on every run.
std::vector<int> LongChart() {
  std::vector<int> notes;
  notes.reserve(2000);
  unsigned state = 12345;
  while (notes.size() < 2000) {
    // The seed is fixed and unsigned arithmetic wraps, so the sequence repeats exactly. The first
    // step gives 3554416254, hence a stream of 7 measures and a gap of 29.
    state = state * 1103515245u + 12345u;
    const int stream = static_cast<int>((state >> 8) % 24) + 1;
    const int gap = static_cast<int>((state >> 20) % 40);
    // Stream measures hold 16 to 23 notes and gap measures 0 to 11, so the two never overlap. Both
    // loops check the size, which cuts the last run at exactly 2,000.
    for (int i = 0; i < stream && notes.size() < 2000; ++i) notes.push_back(16 + i % 8);
    for (int i = 0; i < gap && notes.size() < 2000; ++i) notes.push_back(i % 12);
  }
  return notes;
}

// The chart is built before the timed loop; the argument, 0 to 3, is passed on as the breakdown's
// level.
void BM_GenerateBreakdownText2000(benchmark::State& state) {
  const std::vector<int> notes = LongChart();
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(GenerateBreakdownText(notes, level));
}
BENCHMARK(BM_GenerateBreakdownText2000)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same counts read through the player's stored Streams, at level 0 only. The host is declared
// before the system that uses its services, so it is destroyed after it.
void BM_PlayerBreakdownText2000(benchmark::State& state) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  sys.player(P1).Streams.NotesPerMeasure = LongChart();
  for (auto _ : state) benchmark::DoNotOptimize(GenerateBreakdownText(sys, P1, 0));
}
BENCHMARK(BM_PlayerBreakdownText2000)->Unit(benchmark::kMicrosecond);

void BM_GetStreamSequences2000(benchmark::State& state) {
  const std::vector<int> notes = LongChart();
  for (auto _ : state) benchmark::DoNotOptimize(GetStreamSequences(notes, 16));
}
BENCHMARK(BM_GetStreamSequences2000)->Unit(benchmark::kMicrosecond);

void BM_StringifyDisplayBPMs(benchmark::State& state) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  Song song;
  song.dir = "Bench/Song";
  Steps steps;
  steps.display_bpm_low = 120;
  steps.display_bpm_high = 180;
  song.steps.push_back(steps);
  host.songs.add_song(song);
  host.game.join_player(P1);
  // Points at the steps in the host's own song list, not at the local `steps`, which was only
  // copied into the song.
  host.game.set_current_steps(P1, &host.songs.songs().back()->steps.front());
  // A rate other than 1 with two different ends: 120 and 180 times 1.25 are 150 and 225.
  sys.global().ActiveModifiers.SetMusicRate(1.25);
  for (auto _ : state) benchmark::DoNotOptimize(StringifyDisplayBPMs(sys));
}
BENCHMARK(BM_StringifyDisplayBPMs);

}  // namespace
}  // namespace qlv
