// One broadcast to one subscriber while many display objects listen to other messages: the
// cost must not grow with the number of other subscribers.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/message_bus.hpp"

namespace {

void BM_BroadcastAmongOtherSubscribers(benchmark::State& state) {
  qlv::host::HostMessageBus bus;
  std::vector<qlv::Subscription> others;
  for (int i = 0; i < state.range(0); ++i)
    others.push_back(bus.subscribe("Other" + std::to_string(i % 50), [](const qlv::Value&) {}));
  int heard = 0;
  qlv::Subscription target = bus.subscribe("Target", [&](const qlv::Value&) { ++heard; });
  const qlv::Value params;
  for (auto _ : state) bus.broadcast("Target", params);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_BroadcastAmongOtherSubscribers)->Arg(0)->Arg(100)->Arg(10000);

}  // namespace
