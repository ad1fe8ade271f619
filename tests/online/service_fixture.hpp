#pragma once
// A screen test against the running local service: the service (which outlives the system) with
// two accounts, the host's online-service client offered and pointed at it and started, and
// frames run (with the ticker's work) until something holds.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "online/accounts.hpp"
#include "online/context.hpp"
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
  // `rooms`: the host's session service is offered too.
  // `library`: the host's library and package services are offered too.
  explicit OnlineTest(ScreenShape shape = kLandscape, bool rooms = false, bool library = false)
      : ScreenTest({.shape = shape,
                    .prefs = {{"QuorlavineServer", Value(service.url())}},
                    .services = [this, rooms, library](ServiceSwaps& s) {
                      s.quorlavine = &host.quorlavine;
                      if (rooms) s.multiplayer = &host.multiplayer;
                      if (library) {
                        s.library = &host.library;
                        s.packages = &host.packages;
                      }
                    }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.quorlavine.start();
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).IsOnline(); }));
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).GetConfig().is_table(); }));
  }
  // A sign-in attempt's news as its handlers heard it.
  struct Outcome {
    std::optional<SignInLink> link;
    std::optional<OnlineAccount> approved;
    std::optional<std::string> failed;
    int calls = 0;
  };
  std::shared_ptr<SignInAttempt> start(PlayerNumber pn, bool keep, Outcome& out) {
    SignInHandlers h;
    h.shown = [&out](const SignInLink& l) {
      out.link = l;
      ++out.calls;
    };
    h.approved = [&out](const OnlineAccount& a) {
      out.approved = a;
      ++out.calls;
    };
    h.failed = [&out](const std::string& m) {
      out.failed = m;
      ++out.calls;
    };
    return sys.functions.call(fn::StartSignIn, SignInTarget{pn, keep}, std::move(h));
  }
  // Signs the side in as the account, the phone approving the code; the side's record.
  online::Record sign_in(PlayerNumber pn, const std::string& username, bool keep = false) {
    Outcome out;
    auto attempt = start(pn, keep, out);
    EXPECT_TRUE(pump([&] { return out.link.has_value(); }));
    if (!out.link) return nullptr;
    EXPECT_TRUE(service.approve(out.link->code, username));
    EXPECT_TRUE(pump([&] { return out.approved.has_value(); }));
    const auto& players = online::AccountsOf(sys.context<online::OnlineContext>()).players;
    auto it = players.find(pn == PlayerNumber::P2 ? "P2" : "P1");
    return it == players.end() ? nullptr : it->second;
  }
  // Frames until the condition holds or `seconds` of real time pass. Nothing is asked of the
  // client between them: a sign-in hears the client's news as it comes.
  bool pump(const std::function<bool()>& done, double seconds = 8) {
    return PumpUntil([&] { run_frames(1); }, done, seconds);
  }
};

}  // namespace qlv::tests
