// One broadcast to one subscriber while many display objects listen to other messages: the
// cost must not grow with the number of other subscribers, and once the message has been heard
// the broadcasts (and the log of the latest messages) allocate nothing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_count.hpp"
#include "host/message_bus.hpp"

namespace {

void BM_BroadcastAmongOtherSubscribers(benchmark::State& state) {
  qlv::host::HostMessageBus bus;
  std::vector<qlv::Subscription> others;
  for (int i = 0; i < state.range(0); ++i)
    others.push_back(bus.subscribe("Other" + std::to_string(i % 50), [](const qlv::Value&) {}));
  int heard = 0;
  qlv::Subscription target = bus.subscribe("Target", [&](const qlv::Value&) { ++heard; });
  const std::string message = "Target";
  const qlv::Value params;
  bus.broadcast(message, params);  // the log knows the name
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) bus.broadcast(message, params);
  const long long allocations = qlv::bench::Allocations() - before;
  benchmark::DoNotOptimize(heard);
  state.counters["allocs_per_broadcast"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_BroadcastAmongOtherSubscribers)->Arg(0)->Arg(100)->Arg(10000);

}  // namespace
