#pragma once
// A benchmark's machine against the running local test service: the host pointed at it with the
// online-service client offered, a system loaded on it, and the client started and online.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "host/host.hpp"
#include "players/offline_client.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::bench {

// Host frames until the condition holds, for `seconds` of real time at most.
inline bool PumpFrames(host::Host& host, const std::function<bool()>& done, int seconds = 10) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    host.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Signs the side in by its code, the phone's part played by the service approving it as the
// account; the failure, or nothing once the side is signed in.
inline std::optional<std::string> SignInByCode(host::Host& host, System& sys,
                                               tests::LocalService& service, PlayerNumber pn,
                                               const char* username) {
  std::optional<std::string> code;
  bool approved = false;
  SignInHandlers h;
  h.shown = [&code](const SignInLink& link) { code = link.code; };
  h.approved = [&approved](const OnlineAccount&) { approved = true; };
  auto attempt = sys.functions.call(fn::StartSignIn, SignInTarget{pn, false}, h);
  if (!PumpFrames(host, [&] { return code.has_value(); })) return "no code came";
  service.approve(*code, username);
  if (!PumpFrames(host, [&] { return approved; })) return "the code was not approved";
  return std::nullopt;
}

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
