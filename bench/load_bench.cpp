// The cost of a load of the scripts: the theme preferences' declaration table, their
// validation against the saved file, the state table, and the whole load on the reference host.

#include <benchmark/benchmark.h>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "host/host.hpp"

namespace {

using qlv::System;
using qlv::host::Host;

// A host whose preference file has been written once, as on every run after the first.
struct Loaded {
  Host host;
  System sys{host.services()};
  Loaded() { sys.load(); }
};

void BM_DeclarationTable(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) benchmark::DoNotOptimize(qlv::TL_CustomPrefs::Get(l.sys));
}
BENCHMARK(BM_DeclarationTable);

void BM_Validate(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) qlv::TL_CustomPrefs::Validate(l.sys);
}
BENCHMARK(BM_Validate);

void BM_ThemePrefsInit(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) qlv::TL_CustomPrefs::Init(l.sys);
}
BENCHMARK(BM_ThemePrefsInit);

void BM_StateTableBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qlv::TL::Build());
}
BENCHMARK(BM_StateTableBuild);

// The first load of a program run: a new system, the table built and reset.
void BM_FirstLoad(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) {
    System sys{l.host.services()};
    sys.load();
    benchmark::DoNotOptimize(sys.loaded());
  }
}
BENCHMARK(BM_FirstLoad);

// A re-run of the scripts mid-game: the new table takes over the old one's records.
void BM_Reload(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) l.sys.reload();
}
BENCHMARK(BM_Reload);

void BM_TypedRead(benchmark::State& state) {
  Loaded l;
  for (auto _ : state)
    benchmark::DoNotOptimize(qlv::ThemePrefNumber(l.sys, "ScreenSelectMusicMenuTimer"));
}
BENCHMARK(BM_TypedRead);

}  // namespace
