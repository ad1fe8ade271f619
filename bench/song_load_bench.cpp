// Reading one very long song file: a tempo change and a note on every row, the kind of file a
// tempo-mapped marathon chart makes. Its rows take their seconds from the tempo map.

#include <benchmark/benchmark.h>

#include <string>

#include "host/song_format.hpp"

namespace qlv::host {
namespace {

// `rows` sixteenth rows in measures of sixteen, each with a tap and its own tempo.
std::string LongTempoMappedSong(int rows) {
  std::string bpms, notes;
  const char* const taps[] = {"1000", "0100", "0010", "0001"};
  for (int r = 0; r < rows; ++r) {
    if (r) bpms += ',';
    bpms += std::to_string(r * 0.25) + "=" + std::to_string(120 + r % 60);
    notes += taps[r % 4];
    notes += (r + 1) % 16 == 0 ? ",\n" : " ";
  }
  return "[Song]\nMusicLength=600\nBPMs=" + bpms +
         "\n[Chart Challenge]\nStepsType=dance-single\nMeter=12\nNotes=" + notes + ";\n";
}

void BM_ParseTempoMappedSong(benchmark::State& state) {
  const std::string text = LongTempoMappedSong(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto song = ParseSongFile(text, "Bench", "Long");
    if (!song) state.SkipWithError("the bench song does not parse");
    benchmark::DoNotOptimize(song);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseTempoMappedSong)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace qlv::host
