#include "host/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qlv::host {
namespace {

// Every job of a call runs once, and the call returns only once they all have: alone, called
// again from inside a job, and from several threads at once.
TEST(WorkerPool, EveryJobRunsOnceBeforeTheCallReturns) {
  for (const std::size_t count : {0u, 1u, 2u, 15u, 1000u}) {
    std::vector<std::atomic<int>> runs(count);
    RunOnWorkers(count, [&](std::size_t i) { ++runs[i]; });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " " << i;
  }

  std::vector<std::atomic<int>> inner(64 * 64);
  RunOnWorkers(
      64, [&](std::size_t i) { RunOnWorkers(64, [&](std::size_t j) { ++inner[i * 64 + j]; }); });
  for (const auto& r : inner) EXPECT_EQ(r.load(), 1);

  std::vector<std::atomic<int>> shared(8 * 500);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < 8; ++c)
    callers.emplace_back(
        [&, c] { RunOnWorkers(500, [&](std::size_t i) { ++shared[c * 500 + i]; }); });
  for (std::thread& t : callers) t.join();
  for (const auto& r : shared) EXPECT_EQ(r.load(), 1);
}

// A job that throws: the others still run, and the caller hears of it once they have.
TEST(WorkerPool, AThrownJobReachesTheCallerAfterTheRest) {
  std::atomic<int> ran{0};
  EXPECT_THROW(RunOnWorkers(200,
                            [&](std::size_t i) {
                              ++ran;
                              if (i == 3) throw std::runtime_error("job 3");
                            }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 200);
  // The pool still serves calls.
  std::atomic<int> after{0};
  RunOnWorkers(100, [&](std::size_t) { ++after; });
  EXPECT_EQ(after.load(), 100);
}

}  // namespace
}  // namespace qlv::host
