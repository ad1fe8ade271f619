// Song search over a big library (20,000 and 200,000 generated songs in memory): building the
// index (on the host's worker threads, as the system does, and on one thread), and one keystroke's
// search of each kind a player types, from a short title alone to a pack, a level and a short title
// together, in Latin letters and beyond them, each searched in full (no limit), as the search list
// does before it shows the count.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/generated_libraries.hpp"
#include "host/worker_pool.hpp"
#include "songselect/song_search.hpp"

namespace {

constexpr const char* kSingle = "StepsType_Dance_Single";

using qlv::bench::GeneratedLibrary;

qlv::host::HostWorkers workers;

const qlv::SongSearchIndex& Index(std::int64_t songs) {
  static std::map<std::int64_t, std::unique_ptr<qlv::SongSearchIndex>> made;
  auto& index = made[songs];
  if (!index)
    index =
        std::make_unique<qlv::SongSearchIndex>(GeneratedLibrary(songs).songs(), kSingle, &workers);
  return *index;
}

void BuildIndex(benchmark::State& state, qlv::Workers* on) {
  const auto& library = GeneratedLibrary(state.range(0));
  for (auto _ : state) {
    qlv::SongSearchIndex index(library.songs(), kSingle, on);
    benchmark::DoNotOptimize(index.size());
  }
}
void BM_BuildSearchIndex(benchmark::State& state) {
  BuildIndex(state, &workers);
}
BENCHMARK(BM_BuildSearchIndex)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
void BM_BuildSearchIndexOneThread(benchmark::State& state) {
  BuildIndex(state, nullptr);
}
BENCHMARK(BM_BuildSearchIndexOneThread)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, const char* text) {
  const qlv::SongSearchIndex& index = Index(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    auto songs = qlv::SearchSongs(text, index);
    found = songs ? songs->size() : 0;
    benchmark::DoNotOptimize(songs);
  }
  state.counters["found"] = static_cast<double>(found);
}

#define QLV_SEARCH(name, text)                    \
  void BM_Search##name(benchmark::State& state) { \
    Search(state, text);                          \
  }                                               \
  BENCHMARK(BM_Search##name)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond)

QLV_SEARCH(ShortTitle, "ra");
QLV_SEARCH(OneLetter, "e");
QLV_SEARCH(Word, "lantern");
QLV_SEARCH(RareText, "no title holds this");
QLV_SEARCH(AccentedCapitals, "CAFÉ");
QLV_SEARCH(OtherScript, "ночь");
QLV_SEARCH(Level, "[12]");
QLV_SEARCH(Tempo, "[180]");
QLV_SEARCH(Pack, "pack 12/");
QLV_SEARCH(LevelAndShortTitle, "[12] ra");
QLV_SEARCH(TempoAndWord, "[180] neon");
QLV_SEARCH(PackLevelAndShortTitle, "[12] ünïcode/ra");

}  // namespace
