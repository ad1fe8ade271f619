#pragma once
// Counts the heap allocations of a benchmark program: replaces the global operator new (and
// its deletes), so include this in one source file of the program only. A benchmark reads
// Allocations() before and after its measured work; the steady state must make none, which
// RequireNoAllocations checks. The program's main is here too: it runs every benchmark and
// exits with an error when one of them allocated in its steady state.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace qlv::bench {

inline std::atomic<long long> g_allocations{0};
// Through a pointer, so that the compiler does not pair the library's inline new with this free.
inline void (*volatile g_free)(void*) = std::free;

inline long long Allocations() {
  return g_allocations.load(std::memory_order_relaxed);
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

}  // namespace qlv::bench

void* operator new(std::size_t n) {
  qlv::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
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
