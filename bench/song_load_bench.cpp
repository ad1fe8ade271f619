// Reading one very long song file: a tempo change and a note on every row, the kind of file a
// tempo-mapped marathon chart makes. Its rows take their seconds from the tempo map. And a
// chart of a megabyte read and analysed, as a chart is read as it is played or previewed.

#include <benchmark/benchmark.h>

#include <string>

#include "host/songs/song_format.hpp"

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

// About a megabyte of notes in one chart: sixteenths with jumps, holds, rolls and mines, one
// row a line.
std::string MegabyteChartSong() {
  std::string notes;
  notes.reserve(1 << 20);
  unsigned state = 7;
  int measure = 0;
  while (notes.size() < (1u << 20)) {
    if (measure++) notes += ",\n";
    for (int r = 0; r < 16; ++r) {
      state = state * 1103515245u + 12345u;
      const unsigned pick = (state >> 16) % 16;
      const bool hold_in_0 = measure % 4 == 1 && r >= 1 && r <= 14;
      const bool roll_in_3 = measure % 8 == 3 && r >= 5 && r <= 11;
      auto free_column = [&](unsigned c) {
        return !(c == 0 && hold_in_0) && !(c == 3 && roll_in_3);
      };
      char row[5] = "0000";
      if (free_column(pick % 4)) row[pick % 4] = '1';
      if (pick == 5 && free_column((pick + 1) % 4)) row[(pick + 1) % 4] = '1';  // a jump
      if (r == 0 && measure % 4 == 1) row[0] = '2';
      if (r == 15 && measure % 4 == 1) row[0] = '3';
      if (r == 4 && measure % 8 == 3) row[3] = '4';
      if (r == 12 && measure % 8 == 3) row[3] = '3';
      if (pick == 9 && row[2] == '0') row[2] = 'M';
      notes += row;
      notes += '\n';
    }
  }
  return "[Song]\nTitle=Marathon\nMusicLength=3000\nBPMs=0=150,400=180,800=150\n"
         "Stops=64=0.5,512=0.25\n[Chart Challenge]\nStepsType=dance-single\nMeter=19\nNotes=" +
         notes + ";\n";
}

void BM_ReadAndAnalyseMegabyteChart(benchmark::State& state) {
  const std::string text = MegabyteChartSong();
  for (auto _ : state) {
    auto song = ParseSongFile(text, "Bench", "Marathon");
    if (!song) {
      state.SkipWithError("the bench song does not parse");
      break;
    }
    benchmark::DoNotOptimize(AnalyseChart(song->song.steps[0], song->timing, song->measures[0]));
  }
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ReadAndAnalyseMegabyteChart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qlv::host
