#pragma once
// A benchmark's machine against the running local test service: the host pointed at it with the
// online-service client offered, a system loaded on it, and the client started and online.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "players/offline_client.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::bench {

struct OnlineMachine {
  tests::LocalService service;  // outlives the host's transfers
  host::Host host;
  std::unique_ptr<System> sys;
  const char* name;

  explicit OnlineMachine(const char* bench_name) : name(bench_name) {
    host.prefs.set(host::kServerPreference, Value(service.url()));
    host.enable_online(true);
    sys = std::make_unique<System>(host.services());
    app::RegisterLoadSteps(*sys);
    sys->load();
    host.quorlavine.start();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Quorlavine(*sys).IsOnline()) {
      if (std::chrono::steady_clock::now() > until) Fail("the client did not come online");
      host.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "%s: %s\n", name, what);
    std::exit(1);
  }
};

}  // namespace qlv::bench
