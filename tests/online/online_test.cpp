// The online account against the running local service: sign-in by code, records and
// features, requests and their failures, the realtime socket and presence.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/local_service.hpp"
#include "online/accounts.hpp"
#include "online/realtime.hpp"
#include "online/requests.hpp"
#include "online/sign_in.hpp"
#include "players/online_client.hpp"
#include "tests/network_wait.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

using nlohmann::json;
using online::AccountsOf;

constexpr PlayerNumber P1 = PlayerNumber::P1;
constexpr PlayerNumber P2 = PlayerNumber::P2;

// The service outlives the system.
struct ServiceHolder {
  host::LocalService service;
  ServiceHolder() {
    service.add_account({"anna", "Anna", {{"score_submit", true}}});
    service.add_account({"bo", "", json::object()});
  }
};

struct Online : ServiceHolder, tests::ScreenTest {
  Online()
      : ScreenTest({.prefs = {{"QuorlavineServer", Value(service.url())}},
                    .services = [this](Services& s) { s.quorlavine = &host.quorlavine; }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.quorlavine.start();
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).IsOnline(); }));
    ASSERT_TRUE(pump([&] { return Quorlavine(sys).GetConfig().is_table(); }));
  }
  // Frames (with the ticker's work) until the condition holds or 8 s of real time pass.
  bool pump(const std::function<bool()>& done, double seconds = 8) {
    return tests::PumpUntil(
        [&] {
          run_frames(1);
          sys.functions.call(fn::OnlineTick);
        },
        done, seconds);
  }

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
  // Signs the side in as the account, the phone approving the code.
  online::Record sign_in(PlayerNumber pn, const std::string& username, bool keep = false) {
    Outcome out;
    auto attempt = start(pn, keep, out);
    EXPECT_TRUE(pump([&] { return out.link.has_value(); }));
    if (!out.link) return nullptr;
    EXPECT_TRUE(service.approve(out.link->code, username));
    EXPECT_TRUE(pump([&] { return out.approved.has_value(); }));
    const auto& players = AccountsOf(sys).players;
    auto it = players.find(pn == P2 ? "P2" : "P1");
    return it == players.end() ? nullptr : it->second;
  }
};

TEST_F(Online, ACodeIsApprovedDeniedOrLetExpire) {
  const struct {
    const char* name;
    bool (*phone)(host::LocalService&, const std::string& code);
    std::optional<std::string> failed;
  } cases[] = {
      {"approve", [](host::LocalService& s, const std::string& c) { return s.approve(c, "anna"); },
       std::nullopt},
      {"deny", [](host::LocalService& s, const std::string& c) { return s.deny(c); },
       "The sign-in was declined."},
      {"expire", [](host::LocalService& s, const std::string& c) { return s.expire(c); },
       "The code expired. Try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Quorlavine(sys).SignOut(P1);
    Outcome out;
    auto attempt = start(P1, false, out);
    ASSERT_TRUE(pump([&] { return out.link.has_value(); }));
    EXPECT_EQ(out.link->verify_url, service.url() + "/link?code=" + out.link->code);
    EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, "waiting");
    ASSERT_TRUE(c.phone(service, out.link->code));
    ASSERT_TRUE(pump([&] { return out.calls > 1; }));
    EXPECT_EQ(out.calls, 2);  // shown once, then the outcome
    EXPECT_EQ(out.failed, c.failed);
    if (!c.failed) {
      ASSERT_TRUE(out.approved);
      EXPECT_EQ(out.approved->display_name, "Anna");
      const online::Record r = AccountsOf(sys).players.at("P1");
      EXPECT_EQ(std::vector<std::string>{r->token}, service.sessions_of("anna"));
      EXPECT_EQ(online::AccountName(r.get()), "Anna");
      EXPECT_TRUE(r->credit);
    } else {
      EXPECT_FALSE(AccountsOf(sys).players.contains("P1"));
    }
    // The attempt leaves the list on the next tick.
    sys.functions.call(fn::OnlineTick);
    EXPECT_EQ(online::AttemptCount(sys), 0u);
  }
}

TEST_F(Online, ASecondStartGivesANewCodeAndCancelStopsTheAttempt) {
  Outcome first, second;
  auto a = start(P1, true, first);
  ASSERT_TRUE(pump([&] { return first.link.has_value(); }));
  a->Cancel();
  a->Cancel();
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, "signed_out");
  auto b = start(P1, true, second);
  ASSERT_TRUE(pump([&] { return second.link.has_value(); }));
  EXPECT_NE(first.link->code, second.link->code);
  // Approving the cancelled code signs nobody in.
  EXPECT_TRUE(service.approve(first.link->code, "bo"));
  ASSERT_TRUE(service.approve(second.link->code, "anna"));
  ASSERT_TRUE(pump([&] { return second.approved.has_value(); }));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.approved->username, "anna");
  EXPECT_EQ(service.sessions_of("bo").size(), 0u);
}

TEST_F(Online, KeptAndCreditOnlySignInsWithTheirFeatures) {
  const online::Record kept = sign_in(P1, "anna", true);
  const online::Record credit = sign_in(P2, "bo", false);
  ASSERT_TRUE(kept && credit);
  EXPECT_FALSE(kept->credit);
  EXPECT_TRUE(credit->credit);
  EXPECT_EQ(online::AccountName(credit.get()), "bo");  // no display name: the username
  // The features arrive with the account.
  ASSERT_TRUE(pump([&] { return online::Feature(sys, "score_submit", "P1"); }));
  EXPECT_FALSE(online::Feature(sys, "score_submit", "P2"));
  EXPECT_TRUE(online::Feature(sys, "score_submit"));
  online::Sync(sys);
  EXPECT_TRUE(online::AccountFeature(AccountsOf(sys).players.at("P1").get(), "score_submit"));
  EXPECT_FALSE(online::AccountFeature(AccountsOf(sys).players.at("P2").get(), "score_submit"));
  // A feature turned off on the service is off once the account is read again.
  service.set_feature("anna", "score_submit", false);
  Quorlavine(sys).StartSignIn(P1, true);  // signs out and asks again
  EXPECT_FALSE(online::Feature(sys, "score_submit", "P1"));
  // The tokens never reach the log.
  for (const auto& line : host.log.lines()) {
    EXPECT_EQ(line.text.find(kept->token), std::string::npos);
    EXPECT_EQ(line.text.find(credit->token), std::string::npos);
  }
}

TEST_F(Online, AnInvalidSessionSignsOutOnlyTheAccountWhoseTokenWasSent) {
  const online::Record anna = sign_in(P1, "anna");
  const online::Record bo = sign_in(P2, "bo");
  ASSERT_TRUE(anna && bo);
  const std::string token = anna->token;
  service.invalidate(token);
  auto request = [&](online::RequestArgs args) {
    std::optional<std::string> code;
    bool called = false;
    args.path = "me";
    args.done = [&](bool ok, const json&, const std::optional<ApiError>& err, int,
                    const HttpHeaders&, const std::optional<json>&) {
      called = true;
      EXPECT_FALSE(ok);
      if (err) code = err->code;
    };
    online::Request(sys, std::move(args));
    EXPECT_TRUE(pump([&] { return called; }));
    return code;
  };
  // With the token alone nobody is signed out.
  EXPECT_EQ(request({.token = token}), "SESSION_INVALID");
  ASSERT_TRUE(AccountsOf(sys).players.contains("P1"));
  const online::Record current = AccountsOf(sys).players.at("P1");
  EXPECT_EQ(request({.player = "P1"}), "SESSION_INVALID");
  EXPECT_FALSE(AccountsOf(sys).players.contains("P1"));
  EXPECT_TRUE(current->token.empty());
  EXPECT_FALSE(Quorlavine(sys).IsSignedIn(P1));
  EXPECT_TRUE(AccountsOf(sys).players.contains("P2"));
  EXPECT_TRUE(Quorlavine(sys).IsSignedIn(P2));
}

TEST_F(Online, RequestsReportEachFailureByItsCode) {
  unsigned short closed = 0;
  {
    host::LocalService gone;
    closed = gone.port();
  }
  service.set_fault("slow", {.delay_seconds = 3});
  service.set_fault("text", {.raw_body = "<html>hello</html>"});
  service.set_fault("list", {.raw_body = "[1,2]"});
  service.set_fault("empty", {.raw_body = ""});
  service.set_fault(
      "nocode", {.raw_body = R"({"success":false,"error":{"message":"Nope."}})", .status = 400});
  service.set_fault("oddok", {.raw_body = R"({"success":true,"data":7})", .status = 500});
  const struct {
    std::string server, path;
    double timeout;
    std::optional<std::string> code, message;
    int status;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(closed), "me", 30, "CannotConnect", std::nullopt, 0},
      {"", "slow", 0.3, "Timeout", std::nullopt, 0},
      {"http//127.0.0.1", "me", 30, "UrlMalformed", std::nullopt, 0},
      {"https://online.quorlavine.example", "me", 30, "Blocked", std::nullopt, 0},
      {"", "text", 30, "BAD_RESPONSE", "Quorlavine sent an answer the game did not understand.",
       200},
      {"", "list", 30, "BAD_RESPONSE", std::nullopt, 200},
      {"", "empty", 30, "BAD_RESPONSE", std::nullopt, 200},
      {"", "nocode", 30, "UNKNOWN_ERROR", "Nope.", 400},
      {"", "nothing", 30, "NOT_FOUND", std::nullopt, 404},
      {"", "oddok", 30, std::nullopt, std::nullopt, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " at " + c.server);
    host.prefs.set("QuorlavineServer", c.server.empty() ? service.url() : c.server);
    bool called = false, ok = false;
    std::optional<ApiError> error;
    int status = -1;
    online::Request(sys, {.path = c.path,
                          .timeout = c.timeout,
                          .done = [&](bool o, const json&, const std::optional<ApiError>& e, int s,
                                      const HttpHeaders&, const std::optional<json>&) {
                            called = true;
                            ok = o;
                            error = e;
                            status = s;
                          }});
    ASSERT_TRUE(pump([&] { return called; }));
    EXPECT_EQ(ok, !c.code);
    EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, c.code);
    if (c.message) {
      EXPECT_EQ(error->message, *c.message);
    }
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(Online, TheRealtimeSocketCarriesNewsAndPresenceAndReconnects) {
  const online::Record anna = sign_in(P1, "anna");
  ASSERT_TRUE(anna && anna->realtime_url);
  EXPECT_EQ(online::OpenSockets(sys), 1u);
  ASSERT_TRUE(pump([&] { return online::SocketReady(sys, anna.get()); }));
  // Ready: presence is sent at once.
  ASSERT_TRUE(pump([&] { return service.frames_from("anna").size() == 1; }));
  auto last = [&] { return json::parse(service.frames_from("anna").back()); };
  EXPECT_EQ(last()["type"], "presence:status:set");
  EXPECT_EQ(last()["data"]["status"], "in_menus");
  EXPECT_EQ(last()["ref"], "presence-1");

  // Screens of the same status send nothing new; another status sends once.
  online::ScreenPresence(sys, "ScreenSelectMusic");
  ASSERT_TRUE(pump([&] { return service.frames_from("anna").size() == 2; }));
  EXPECT_EQ(last()["data"]["status"], "selecting_music");
  online::ScreenPresence(sys, "ScreenSelectCourse");
  online::ScreenPresence(sys, "ScreenSelectMusicCasual");
  pump([] { return false; }, 0.3);
  EXPECT_EQ(service.frames_from("anna").size(), 2u);

  // News: the configuration is read again, the library's change is told.
  const int configs = service.requests_to("config");
  auto spy = this->spy();
  service.push("anna", "client:config:changed", json::object());
  service.push("anna", "library:contents:changed", json::object());
  service.push("anna", "something:else", json::object());
  ASSERT_TRUE(pump([&] { return spy.heard(online::kLibraryChanged); }));
  EXPECT_EQ(spy.last(online::kLibraryChanged).get("Username").as_text(), "anna");
  ASSERT_TRUE(pump([&] { return service.requests_to("config") > configs; }));

  // A dropped socket connects again; ready again, the presence goes out afresh.
  service.drop_sockets("anna");
  ASSERT_TRUE(pump([&] { return !online::SocketReady(sys, anna.get()); }));
  ASSERT_TRUE(pump([&] { return online::SocketReady(sys, anna.get()); }, 10));
  ASSERT_TRUE(pump([&] { return service.frames_from("anna").size() == 3; }));
  EXPECT_EQ(last()["data"]["status"], "selecting_music");

  // Signing out closes the socket.
  online::Forget(sys, anna);
  EXPECT_EQ(online::OpenSockets(sys), 0u);
  ASSERT_TRUE(pump([&] { return service.sockets_of("anna") == 0; }));
}

// Without the platform's client, the offline one says at once that the service can't be reached.
struct Offline : tests::ScreenTest {};

TEST_F(Offline, ASignInFailsOnTheNextTick) {
  std::optional<std::string> failed;
  SignInHandlers h;
  h.failed = [&](const std::string& m) { failed = m; };
  auto attempt = sys.functions.call(fn::StartSignIn, SignInTarget{P1, false}, std::move(h));
  EXPECT_FALSE(failed);
  sys.functions.call(fn::OnlineTick);
  EXPECT_EQ(failed, kOfflineSignIn);
  EXPECT_EQ(online::OpenSockets(sys), 0u);
  EXPECT_FALSE(sys.functions.call(fn::Online));
}

TEST(ShortUrl, KeepsThePathWithoutSchemeOrQuery) {
  EXPECT_EQ(online::ShortUrl("https://q.example/link?code=AB"), "q.example/link");
  EXPECT_EQ(online::ShortUrl("http://127.0.0.1:80/link"), "127.0.0.1:80/link");
  EXPECT_EQ(online::ShortUrl(""), "");
}

TEST(PresenceStatus, FollowsTheScreensName) {
  const std::pair<const char*, const char*> cases[] = {{"ScreenGameplay", "playing"},
                                                       {"ScreenGameplayShared", "playing"},
                                                       {"ScreenEvaluationStage", "viewing_results"},
                                                       {"ScreenSelectMusic", "selecting_music"},
                                                       {"ScreenSelectCourse", "selecting_music"},
                                                       {"ScreenTitleMenu", "in_menus"},
                                                       {"", "in_menus"}};
  for (const auto& [screen, status] : cases) EXPECT_EQ(online::PresenceStatus(screen), status);
}

}  // namespace
}  // namespace qlv
