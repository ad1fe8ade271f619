#pragma once
// A screen test against the running local service: the service (which outlives the system) with
// two accounts, the host's online-service client offered and pointed at it and started, and
// frames run (with the ticker's work) until something holds.

#include <functional>

#include <nlohmann/json.hpp>

#include "frontend/later_subsystems.hpp"
#include "players/offline_client.hpp"
#include "tests/network_wait.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {

struct ServiceHolder {
  LocalService service;
  ServiceHolder() {
    service.add_account({"anna", "Anna", {{"score_submit", true}}});
    service.add_account({"bo", "", nlohmann::json::object()});
  }
};

struct OnlineTest : ServiceHolder, ScreenTest {
  explicit OnlineTest(ScreenShape shape = kLandscape)
      : ScreenTest({.shape = shape,
                    .prefs = {{"QuorlavineServer", Value(service.url())}},
                    .services = [this](ServiceSwaps& s) { s.quorlavine = &host.quorlavine; }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.quorlavine.start();
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).IsOnline(); }));
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).GetConfig().is_table(); }));
  }
  // Frames until the condition holds or `seconds` of real time pass. Nothing is asked of the
  // client between them: a sign-in hears the client's news as it comes.
  bool pump(const std::function<bool()>& done, double seconds = 8) {
    return PumpUntil([&] { run_frames(1); }, done, seconds);
  }
};

}  // namespace qlv::tests
