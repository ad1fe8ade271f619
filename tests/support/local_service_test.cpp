/*
 * Runs the local test service and the host's own HTTP and WebSocket clients against each other in
 * one process. The service answers from its own thread, while the client's results reach the test
 * only as host frames are pumped, so the tests wait by pumping until a callback has filled a
 * variable or a list. One fixture holds a host and an in-memory service with one account, and a
 * second builds on it to record what a realtime socket tells. The stored-service tests make their
 * own services over a temporary folder, one after the other, to see what outlives a run.
 */
#include "tests/support/local_service.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/network_wait.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::tests {
namespace {

using host::Host;
using nlohmann::json;

// The service is declared after the host, so it is destroyed first. Each test gets a fresh pair,
// so codes, sessions, faults and limits set in one test do not reach the next.
struct Service : ::testing::Test {
  Host host;
  LocalService service;

  Service() { service.add_account({"anna", "Anna", {{"score_submit", true}}}); }

  // Sends one request and pumps host frames until its outcome arrives. A request that fails or
  // gets no answer returns null and leaves `status` untouched; a body that is not JSON comes back
  // as a discarded value, not an exception. Looking up keys on a returned null yields null again,
  // so a failed request shows as a mismatch in the caller's check.
  json call(const std::string& method, const std::string& path,
            std::optional<std::string> body = {}, std::optional<std::string> token = {},
            int* status = nullptr) {
    HttpRequest r{.method = method, .url = service.url() + "/api/v1/" + path, .body = body};
    if (token) r.headers.emplace_back("Authorization", "Bearer " + *token);
    std::optional<HttpOutcome> got;
    auto t = host.http.send(r, [&](const HttpOutcome& o) { got = o; });
    EXPECT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return got.has_value(); }));
    if (!got || got->failure) return nullptr;
    if (status) *status = got->status;
    return json::parse(got->body, nullptr, false);
  }
};

TEST_F(Service, ADeviceCodeIsApprovedDeniedOrExpiresAsThePhoneSays) {
  const struct {
    const char* name;
    bool (*act)(LocalService&, const std::string& code);
    const char* status;
  } cases[] = {
      {"approve", [](LocalService& s, const std::string& c) { return s.approve(c, "anna"); },
       "approved"},
      {"deny", [](LocalService& s, const std::string& c) { return s.deny(c); }, "denied"},
      {"expire", [](LocalService& s, const std::string& c) { return s.expire(c); }, "expired"},
  };
  // The cases share one service, so each must leave no pending code behind: the next round expects
  // its own code to be the only one waiting.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json start = call("POST", "auth/device", R"({"keep":true})");
    ASSERT_EQ(start["success"], true);
    const std::string code = start["data"]["user_code"], device = start["data"]["device_code"];
    EXPECT_EQ(start["data"]["verification_url"], service.url() + "/link?code=" + code);
    EXPECT_EQ(service.pending_codes(), std::vector<std::string>{code});
    const std::string poll = json{{"device_code", device}}.dump();
    // A poll before the phone's decision does not use the code up; the first poll after it carries
    // the result, and the one after that finds nothing.
    EXPECT_EQ(call("POST", "auth/device/token", poll)["data"]["status"], "pending");
    EXPECT_TRUE(c.act(service, code));
    const json answer = call("POST", "auth/device/token", poll);
    EXPECT_EQ(answer["data"]["status"], c.status);
    // Made a string because comparing two char pointers would compare addresses, not text.
    if (std::string(c.status) == "approved") {
      EXPECT_EQ(answer["data"]["player"]["username"], "anna");
      EXPECT_EQ(answer["data"]["keep"], true);
      // The approval made exactly one session, and its token is the one handed to the polling
      // device.
      EXPECT_EQ(service.sessions_of("anna"),
                std::vector<std::string>{answer["data"]["token"].get<std::string>()});
    }
    // The code is spent.
    EXPECT_EQ(call("POST", "auth/device/token", poll)["error"]["code"], "NOT_FOUND");
    EXPECT_TRUE(service.pending_codes().empty());
  }
  // A code that outlives its lifetime expires by itself.
  service.set_code_lifetime(0.05);
  const json start = call("POST", "auth/device", "{}");
  // Twice the 50 ms lifetime, so the code is past its end before the first poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(call("POST", "auth/device/token",
                 json{{"device_code", start["data"]["device_code"]}}.dump())["data"]["status"],
            "expired");
}

TEST_F(Service, TheAccountNeedsAValidSession) {
  const std::string token = service.sign_in("anna");
  int status = 0;
  json me = call("GET", "me", {}, token, &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(me["data"]["player"]["display_name"], "Anna");
  EXPECT_EQ(me["data"]["features"], json({{"score_submit", true}}));
  service.set_feature("anna", "score_submit", false);
  service.set_feature("anna", "multiplayer_online", true);
  // A feature switched off is left out of the object, not sent as false. The same token sees the
  // change at once, without a new sign-in.
  EXPECT_EQ(call("GET", "me", {}, token)["data"]["features"], json({{"multiplayer_online", true}}));

  // No token and an ended session are told apart: the first is UNAUTHORIZED, the second
  // SESSION_INVALID.
  EXPECT_EQ(call("GET", "me", {}, std::nullopt, &status)["error"]["code"], "UNAUTHORIZED");
  service.invalidate(token);
  me = call("GET", "me", {}, token, &status);
  EXPECT_EQ(status, 401);
  EXPECT_EQ(me["success"], false);
  EXPECT_EQ(me["error"]["code"], "SESSION_INVALID");
}

// A held answer waits, however long, until it is let go; only the requests of the fault's
// method are held, and a client that settles before each network step does not wait for it.
TEST_F(Service, AHeldAnswerWaitsUntilItIsLetGo) {
  service.set_fault("config", {.held = true, .method = "GET"});
  std::optional<HttpOutcome> got;
  auto t = host.http.send({.url = service.url() + "/api/v1/config"},
                          [&](const HttpOutcome& o) { got = o; });
  ASSERT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return service.held("config") == 1; }));
  // One request is still unanswered here, yet settling succeeds because the callback reports it as
  // held.
  EXPECT_TRUE(host.http.settle(5, [&] { return static_cast<std::size_t>(service.held()); }));
  host.http.deliver();
  EXPECT_FALSE(got.has_value());
  int status = 0;
  // The path has no POST route, so a prompt 404 shows that this request passed by the fault, which
  // is for GET alone.
  call("POST", "config", "{}", std::nullopt, &status);
  EXPECT_EQ(status, 404);
  EXPECT_EQ(service.held(), 1);

  service.release("config");
  ASSERT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return got.has_value(); }));
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(service.held(), 0);
  // Letting go also removed the fault; were it still set, this GET would be held and the call
  // would time out.
  EXPECT_EQ(call("GET", "config")["success"], true);
}

TEST_F(Service, TooManyRequestsAreRateLimited) {
  // The window is far longer than the test, so the count cannot start afresh between the three
  // allowed requests and the fourth.
  service.set_rate_limit(3, 60);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call("GET", "config")["success"], true);
  int status = 0;
  const json limited = call("GET", "config", {}, std::nullopt, &status);
  EXPECT_EQ(status, 429);
  EXPECT_EQ(limited["error"]["code"], "RATE_LIMITED");
  EXPECT_GE(limited["error"]["details"]["retry_after"].get<double>(), 1);
  // Another client has its own count.
  EXPECT_EQ(call("GET", "config", {}, service.sign_in("anna"))["success"], true);
}

TEST_F(Service, LaterEndpointsSlotInAsRoutes) {
  // The handler echoes what it was given: for "money-matches/42?x=1" the path is
  // "money-matches/42" and the query "x=1", without the question mark.
  service.route("GET", "money-matches/*", [](const LocalService::Request& r) {
    return LocalService::Ok(json{{"path", r.path}, {"query", r.query}}, json{{"page", 1}});
  });
  const json got = call("GET", "money-matches/42?x=1");
  EXPECT_EQ(got["data"]["path"], "money-matches/42");
  EXPECT_EQ(got["data"]["query"], "x=1");
  EXPECT_EQ(got["meta"]["page"], 1);
}

// The realtime socket through the host's WebSocket client.
struct Realtime : Service {
  // Everything the sockets told, in order of arrival. The callbacks write here through `this`, so
  // tests keep their sockets as locals, which go before the fixture does.
  std::vector<SocketItem> items;
  std::unique_ptr<WebSocket> open(const std::string& token) {
    return host.websockets.open({.url = "ws://127.0.0.1:" + std::to_string(service.port()) +
                                        "/api/v1/realtime?token=" + token,
                                 .headers = {{"X-Client-Platform", "linux"}}},
                                [this](const SocketItem& item) { items.push_back(item); });
  }
  int count(SocketItemKind kind) const {
    int n = 0;
    for (const SocketItem& i : items) n += i.kind == kind ? 1 : 0;
    return n;
  }
  // Waits for a total since the list was last cleared, not for n new items: after a first message,
  // the next one is awaited with 2.
  bool wait(SocketItemKind kind, int n, double seconds = 5) {
    return PumpUntil([&] { host.frame(); }, [&] { return count(kind) >= n; }, seconds);
  }
};

TEST_F(Realtime, TheSocketHearsEventsSendsFramesAndReconnects) {
  std::unique_ptr<WebSocket> socket = open(service.sign_in("anna"));
  ASSERT_TRUE(wait(SocketItemKind::Message, 1));
  EXPECT_EQ(count(SocketItemKind::Open), 1);
  EXPECT_EQ(json::parse(items.back().text)["type"], "realtime:connection:ready");
  EXPECT_TRUE(socket->connected());

  std::optional<bool> sent;
  socket->send(R"({"type":"presence:status:set"})", [&](bool ok) { sent = ok; });
  ASSERT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return sent.has_value(); }));
  EXPECT_TRUE(*sent);
  // The send callback speaks only for the client's side; the service records the frame on its own
  // thread, so its arrival is awaited separately.
  ASSERT_TRUE(
      PumpUntil([&] { host.frame(); }, [&] { return service.frames_from("anna").size() == 1; }));

  service.push("anna", "client:config:changed", json::object());
  ASSERT_TRUE(wait(SocketItemKind::Message, 2));
  EXPECT_EQ(json::parse(items.back().text)["type"], "client:config:changed");

  // A broken connection is told, then made again, and the service says ready again.
  service.drop_sockets("anna");
  ASSERT_TRUE(wait(SocketItemKind::Error, 1));
  // The second opening comes from the client's own reconnect, hence the longer wait.
  ASSERT_TRUE(wait(SocketItemKind::Open, 2, 8));
  ASSERT_TRUE(wait(SocketItemKind::Message, 3));
  EXPECT_EQ(json::parse(items.back().text)["type"], "realtime:connection:ready");

  // A close code reaches the client.
  service.close_sockets("anna", 4001);
  ASSERT_TRUE(wait(SocketItemKind::Close, 1));
  for (const SocketItem& i : items)
    if (i.kind == SocketItemKind::Close) {
      EXPECT_EQ(i.code, 4001);
    }

  // Closed here: nothing more is told and nothing reconnects.
  ASSERT_TRUE(wait(SocketItemKind::Open, 3, 8));
  // The third opening is awaited first, since a close code from the service also leads to a
  // reconnect; the local close then acts on a live connection.
  socket->close();
  const std::size_t told = items.size();
  service.push("anna", "client:config:changed", json::object());
  // The condition is never met, so this pumps for the whole 0.3 s and gives a late item time to
  // show up.
  PumpUntil([&] { host.frame(); }, [] { return false; }, 0.3);
  EXPECT_EQ(items.size(), told);
  EXPECT_FALSE(socket->connected());
}

TEST_F(Realtime, AnInvalidTokenOrAddressNeverOpens) {
  std::unique_ptr<WebSocket> socket = open("not-a-token");
  ASSERT_TRUE(wait(SocketItemKind::Error, 1));
  EXPECT_EQ(count(SocketItemKind::Open), 0);
  // Cleared because waits count totals: the first socket's error would otherwise satisfy the next
  // wait at once.
  items.clear();
  std::unique_ptr<WebSocket> far =
      host.websockets.open({.url = "ws://10.9.9.9/api/v1/realtime"},
                           [this](const SocketItem& i) { items.push_back(i); });
  ASSERT_TRUE(wait(SocketItemKind::Error, 1));
  std::optional<bool> sent;
  // A send on a socket that never opened still reports back, with false, so a caller waiting for
  // the callback is not left hanging.
  far->send("x", [&](bool ok) { sent = ok; });
  ASSERT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return sent.has_value(); }));
  EXPECT_FALSE(*sent);
}

// A service kept in a folder: a second run finds the accounts, the sessions (a kept sign-in is
// confirmed), the configuration and the passes of the first; a store file that does not read
// is never written over.
TEST(StoredService, ASecondRunFindsTheFirstRunsStore) {
  TempFolder folder;
  std::string token;
  {
    LocalService first(folder.path());
    first.add_account({"anna", "Anna", {{"score_submit", true}}});
    first.set_feature("anna", "online_library", true);
    first.set_config_feature("multiplayer_lan", false);
    first.add_pass("PASS1", "anna");
    token = first.sign_in("anna", true);
    // A second session, ended before the first run stops, so the next run must find the kept token
    // alone.
    const std::string gone = first.sign_in("anna");
    first.invalidate(gone);
  }
  LocalService second(folder.path());
  EXPECT_EQ(second.sessions_of("anna"), std::vector<std::string>{token});
  Host host;
  std::optional<HttpOutcome> got;
  HttpRequest r{.method = "GET", .url = second.url() + "/api/v1/me"};
  r.headers.emplace_back("Authorization", "Bearer " + token);
  auto t = host.http.send(r, [&](const HttpOutcome& o) { got = o; });
  ASSERT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return got.has_value(); }));
  const json me = json::parse(got->body, nullptr, false);
  EXPECT_EQ(me["data"]["player"]["display_name"], "Anna");
  // The extra parentheses keep the macro from splitting the initializer at its commas; braces do
  // not protect them.
  EXPECT_EQ(me["data"]["features"], (json{{"score_submit", true}, {"online_library", true}}));
}

TEST(StoredService, AStoreThatDoesNotReadIsLeftAsItIs) {
  TempFolder folder;
  // The text is valid JSON of the wrong shape, a number where accounts belong, so parsing alone
  // would not reject it.
  const std::filesystem::path file = folder.path() / "store.json";
  { std::ofstream(file) << "{\"accounts\": 3}"; }
  {
    LocalService service(folder.path());
    service.add_account({"anna", "Anna", {}});
    EXPECT_FALSE(service.sign_in("anna").empty());
  }
  // Read after the service is destroyed, so a write at shutdown would be noticed as well as one
  // made by the changes above.
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"accounts\": 3}");
}

}  // namespace
}  // namespace qlv::tests
