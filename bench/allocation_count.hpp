#pragma once
// Counts the heap allocations of a benchmark program: replaces the global operator new (and
// its deletes), so include this in one source file of the program only. A benchmark reads
// Allocations() before and after its measured work; the steady state must make none, which
// RequireNoAllocations checks. Each thread counts its own: the frames are the calling thread's,
// and what the service's or the transfers' threads allocate meanwhile is not a frame's. The
// program's main is here too: it runs every benchmark and exits with an error when one of them
// allocated in its steady state.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

namespace qlv::bench {

inline thread_local long long g_allocations = 0;
// Through a pointer, so that the compiler does not pair the library's inline new with this free.
inline void (*volatile g_free)(void*) = std::free;

inline long long Allocations() {
  return g_allocations;
}

inline bool g_steady_state_allocated = false;

// Fails the run (and so the program) when its measured steady state made `allocations`; `where`
// tells more of them ("in 62 of 1200 frames").
inline void RequireNoAllocations(benchmark::State& state, long long allocations,
                                 const std::string& where = {}) {
  if (allocations == 0) return;
  g_steady_state_allocated = true;
  state.SkipWithError(("the steady state made " + std::to_string(allocations) +
                       " heap allocations" + (where.empty() ? "" : " " + where))
                          .c_str());
}

// Each iteration one call of `frame`, timed and its heap allocations counted: the mean of a
// frame in milliseconds (`ms_per_frame`) and the allocations a frame (`allocs_per_frame`) are
// the run's counters, and what the frames made is given back for RequireNoAllocations.
struct FrameRun {
  double ms = 0;
  long long allocations = 0;
};
template <class Frame>
FrameRun TimeFrames(benchmark::State& state, Frame&& frame) {
  FrameRun run;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const long long before = Allocations();
    const auto start = std::chrono::steady_clock::now();
    frame();
    spent += std::chrono::steady_clock::now() - start;
    run.allocations += Allocations() - before;
  }
  const double frames = static_cast<double>(state.iterations());
  run.ms = std::chrono::duration<double, std::milli>(spent).count() / frames;
  state.counters["ms_per_frame"] = run.ms;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(run.allocations) / frames);
  return run;
}

}  // namespace qlv::bench

void* operator new(std::size_t n) {
  ++qlv::bench::g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  qlv::bench::g_free(p);
}
void operator delete[](void* p) noexcept {
  qlv::bench::g_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  qlv::bench::g_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  qlv::bench::g_free(p);
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return qlv::bench::g_steady_state_allocated ? 1 : 0;
}
