// The online service's per-frame work against the running local test service, with two players
// signed in by code and their realtime sockets open: one frame's network step (transfers and
// sockets handed on, the client's codes advanced) and the service ticker (the sign-in attempts'
// tick every 0.25 s) must take at most 20 µs and allocate nothing. Also 1,000 requests at once:
// none lost, every callback delivered in a network step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "bench/online_machine.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "host/host.hpp"
#include "online/accounts.hpp"
#include "online/realtime.hpp"
#include "online/requests.hpp"
#include "online/ticker.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"
#include "tests/support/local_service.hpp"

namespace {

using qlv::PlayerNumber;
constexpr double kFrame = 1.0 / 60;

struct Machine {
  qlv::tests::LocalService service;  // outlives the host's transfers and sockets
  qlv::host::Host host;
  std::unique_ptr<qlv::System> sys;
  std::unique_ptr<qlv::scene::Scene> scene;

  Machine() {
    service.add_account({"anna", "Anna", {{"score_submit", true}}});
    service.add_account({"bo", "Bo", {{"online_library", true}}});
    host.prefs.set(qlv::host::kServerPreference, qlv::Value(service.url()));
    host.enable_online(true);
    sys = std::make_unique<qlv::System>(host.services());
    qlv::app::RegisterLoadSteps(*sys);
    sys->load();
    host.quorlavine.start();
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    sign_in(PlayerNumber::P1, "anna");
    sign_in(PlayerNumber::P2, "bo");
    const auto& players =
        qlv::online::AccountsOf(sys->context<qlv::online::OnlineContext>()).players;
    if (!pump([&] {
          return players.size() == 2 &&
                 qlv::online::SocketReady(sys->context<qlv::online::OnlineContext>(),
                                          players.at("P1").get()) &&
                 qlv::online::SocketReady(sys->context<qlv::online::OnlineContext>(),
                                          players.at("P2").get());
        }))
      Fail("the realtime sockets did not open");
    scene = std::make_unique<qlv::scene::Scene>(host.messages, nullptr, &host.runtime);
    scene->attach(qlv::online::ServiceTicker(sys->context<qlv::online::OnlineContext>()));
  }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "online_ticker_bench: %s\n", what);
    std::exit(1);
  }

  bool pump(const std::function<bool()>& done) { return qlv::bench::PumpFrames(host, done); }

  void sign_in(PlayerNumber pn, const char* username) {
    if (const auto failed = qlv::bench::SignInByCode(host, *sys, service, pn, username))
      Fail(failed->c_str());
  }

  // One frame of the online service's work: the network step and the ticker.
  void frame() {
    host.http.deliver();
    host.websockets.deliver();
    host.quorlavine.advance(kFrame);
    scene->update(kFrame);
  }
};

void BM_TickerFrameWithTwoPlayersSignedIn(benchmark::State& state) {
  Machine m;
  for (int i = 0; i < 120; ++i) m.frame();  // queues and stopwatches at their sizes
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) m.frame();
  const long long allocations = qlv::bench::Allocations() - before;
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_TickerFrameWithTwoPlayersSignedIn)->Unit(benchmark::kMicrosecond);

void BM_ThousandRequests(benchmark::State& state) {
  Machine m;
  constexpr int kRequests = 1000;
  for (auto _ : state) {
    int answered = 0, outside_network_step = 0;
    bool in_network_step = false;
    for (int i = 0; i < kRequests; ++i)
      qlv::online::Request(
          m.sys->context<qlv::online::OnlineContext>(),
          {.path = "config",
           .done = [&](bool ok, const auto&, const auto&, int, const auto&, const auto&) {
             if (ok) ++answered;
             if (!in_network_step) ++outside_network_step;
           }});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answered < kRequests && std::chrono::steady_clock::now() < until) {
      in_network_step = true;
      m.host.http.deliver();
      in_network_step = false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (answered != kRequests || outside_network_step != 0)
      state.SkipWithError("requests were lost or answered outside the network step");
    state.counters["answered"] = answered;
  }
}
BENCHMARK(BM_ThousandRequests)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
