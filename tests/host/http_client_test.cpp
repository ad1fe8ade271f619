/*
 * Runs the host's HTTP client against a service on the loopback address. Sending hands back a
 * transfer and leaves the callback for the network step, which host.frame() reaches and
 * http.deliver() runs directly; fetch() wraps this by pumping frames until an outcome has arrived.
 * An outcome with a failure means the exchange itself went wrong, while a 404 or a 302 is an
 * answer like any other, with its status and no failure. Faults set on the service shape its next
 * answers: delays, raw bodies, other statuses. Downloads are checked by reading the host's save
 * folder.
 */
#include "host/net/http_client.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "host/host.hpp"
#include "tests/network_wait.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;
using tests::LocalService;
using tests::PumpUntil;

// A port nothing listens on: the one a service had before it stopped.
unsigned short ClosedPort() {
  // The service stops when this function returns, after its port has been read.
  LocalService gone;
  return gone.port();
}

struct Http : ::testing::Test {
  Host host;
  LocalService service;

  // Sends and waits for the outcome, delivered in the network step.
  std::optional<HttpOutcome> fetch(HttpRequest request) {
    std::optional<HttpOutcome> got;
    // The callback writes to a local variable, so the wait below has to come before the return.
    auto transfer = host.http.send(std::move(request), [&](const HttpOutcome& o) { got = o; });
    EXPECT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return got.has_value(); }));
    return got;
  }
  std::string api(const std::string& path) const { return service.url() + "/api/v1/" + path; }
};

TEST_F(Http, AnAnswerComesInTheEnvelopeWithItsStatusAndHeaders) {
  std::optional<HttpOutcome> got = fetch({.url = api("config")});
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->failure);
  EXPECT_EQ(got->status, 200);
  const json body = json::parse(got->body);
  EXPECT_EQ(body["success"], true);
  EXPECT_EQ(body["data"]["realtime_url"],
            "ws://127.0.0.1:" + std::to_string(service.port()) + "/api/v1/realtime");
  bool typed = false;
  for (const auto& [name, value] : got->headers)
    typed = typed || (name == "Content-Type" && value == "application/json");
  EXPECT_TRUE(typed);

  // An unknown path is no transport failure: the service answered, with 404 and an error code in
  // the body.
  got = fetch({.url = api("nothing/here")});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 404);
  EXPECT_EQ(json::parse(got->body)["error"]["code"], "NOT_FOUND");
}

TEST_F(Http, EachTransportFailureIsNamed) {
  // Holds the answer back for 3 s, so the case with a timeout of 0.3 s gives up first.
  service.set_fault("me", {.delay_seconds = 3});
  // The cases cover a refused connection, an answer that comes too late, a URL without its colon,
  // a scheme other than HTTP, and two addresses beyond this machine. The last two have to be
  // turned down by the client itself, so the test needs no outside network.
  const struct {
    std::string url;
    double timeout;
    const char* kind;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/v1/me", 5,
       http_failure::kCannotConnect},
      {api("me"), 0.3, http_failure::kTimeout},
      {"http//127.0.0.1/api", 5, http_failure::kUrlMalformed},
      {"ftp://127.0.0.1/file", 5, http_failure::kUrlMalformed},
      {"http://10.20.30.40/api/v1/me", 5, http_failure::kBlocked},
      {"https://online.quorlavine.example/api/v1/me", 5, http_failure::kBlocked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<HttpOutcome> got = fetch({.url = c.url, .transfer_timeout = c.timeout});
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->failure);
    EXPECT_EQ(got->failure->kind, c.kind);
    EXPECT_FALSE(got->failure->text.empty());
    // No answer was accepted, so the status stays 0.
    EXPECT_EQ(got->status, 0);
  }
}

TEST_F(Http, AHeaderThatWouldAddHeadersOfItsOwnIsRefusedUnsent) {
  // The zero byte case gives its length, 12, because a string built from the bare literal would
  // end at the zero and lose the part being tested.
  const struct {
    const char* name;
    std::string header, value;
  } cases[] = {
      {"line break in the value", "Authorization", "Bearer abc\r\nX-Added: 1"},
      {"bare line feed", "Authorization", "Bearer abc\nX-Added: 1"},
      {"zero byte", "Authorization", std::string("Bearer abc\0X", 12)},
      {"colon in the name", "X-A: b", "c"},
      {"line break in the name", "X-A\r\nX-Added", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The service counts what reaches it. An unchanged count shows that the request was refused
    // before it was sent, not answered with an error.
    const int before = service.requests_to("me");
    std::optional<HttpOutcome> got = fetch({.url = api("me"), .headers = {{c.header, c.value}}});
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->failure);
    EXPECT_EQ(got->failure->kind, http_failure::kUnknownError);
    EXPECT_EQ(service.requests_to("me"), before);
  }
  // A plain one goes.
  std::optional<HttpOutcome> got =
      fetch({.url = api("me"), .headers = {{"Authorization", "Bearer abc-._~+/=="}}});
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->failure);
}

// A server on 127.0.0.1 that answers its first connection with `reply` and hangs up.
struct RawServer {
  // Binds to port 0, so that the system picks a free port, and reads the chosen one back with
  // getsockname. Listening starts before the thread does, so a client may connect as soon as the
  // constructor returns, even if accept has not been called yet.
  explicit RawServer(std::string reply) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), size), 0);
    EXPECT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
    port = ntohs(at.sin_port);
    thread = std::thread([this, reply = std::move(reply)] {
      const int client = accept(listener, nullptr, nullptr);
      // Reached when the destructor shuts the listener down before anyone has connected.
      if (client < 0) return;
      // A single read is enough, as the reply does not depend on the request. MSG_NOSIGNAL keeps a
      // client that has already hung up from ending the whole process with SIGPIPE.
      char request[4096];
      (void)!recv(client, request, sizeof request, 0);
      (void)!send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(client);
    });
  }
  ~RawServer() {
    // On Linux this wakes an accept that is still waiting, without which join could block for
    // good. The descriptor is closed after the join, so the thread never uses a number that may
    // already belong to something else.
    shutdown(listener, SHUT_RDWR);
    thread.join();
    close(listener);
  }
  int listener = -1;
  unsigned short port = 0;
  std::thread thread;
};

TEST_F(Http, AReplyWithoutAStatusLineIsNamedAsSuch) {
  // Not a malformed address: the address was reached, and what came back was no HTTP answer.
  RawServer server("hello there\r\n\r\n");
  std::optional<HttpOutcome> got =
      fetch({.url = "http://127.0.0.1:" + std::to_string(server.port) + "/api/v1/me"});
  ASSERT_TRUE(got);
  ASSERT_TRUE(got->failure);
  EXPECT_EQ(got->failure->kind, http_failure::kMissingStatus) << got->failure->text;
}

TEST_F(Http, OutcomesWaitForTheNetworkStep) {
  bool called = false;
  auto transfer =
      host.http.send({.url = api("config")}, [&](const HttpOutcome&) { called = true; });
  // A refused address too is told only in the network step, never inside send.
  bool refused = false;
  auto blocked =
      host.http.send({.url = "http://10.0.0.1/"}, [&](const HttpOutcome&) { refused = true; });
  EXPECT_FALSE(refused);
  // Long enough for the loopback service to answer while no network step runs, so that a callback
  // made too early would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(called);
  // The refused request counts as pending too until its outcome has been told.
  EXPECT_EQ(host.http.pending(), 2u);
  // One step hands over both outcomes.
  host.http.deliver();
  EXPECT_TRUE(called);
  EXPECT_TRUE(refused);
  EXPECT_EQ(host.http.pending(), 0u);
}

TEST_F(Http, ACancelledTransferCallsNothing) {
  service.set_fault("me", {.delay_seconds = 0.3});
  bool called = false;
  auto transfer = host.http.send({.url = api("me")}, [&](const HttpOutcome&) { called = true; });
  // Cancelled while the service is still holding its answer back. The frames that follow must
  // clear the transfer from the pending count without calling back.
  transfer->cancel();
  EXPECT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return host.http.pending() == 0; }));
  EXPECT_FALSE(called);
}

TEST_F(Http, AnAnswerOverTheCapFailsAsARead) {
  service.set_fault("me", {.raw_body = std::string(5000, 'x')});
  // The body of 5000 bytes is five times the cap. None of it is passed on, not even the part that
  // would have fitted.
  std::optional<HttpOutcome> got = fetch({.url = api("me"), .max_body = 1000});
  ASSERT_TRUE(got && got->failure);
  EXPECT_EQ(got->failure->kind, http_failure::kReadError);
  EXPECT_TRUE(got->body.empty());
}

TEST_F(Http, ARedirectIsNotFollowed) {
  service.set_fault(
      "me",
      {.raw_body = "", .status = 302, .headers = {{"Location", "http://10.1.1.1/elsewhere"}}});
  // The target is a private address of the kind the client blocks, so following the redirect would
  // give a failure in place of the 302.
  std::optional<HttpOutcome> got = fetch({.url = api("me")});
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->failure);
  EXPECT_EQ(got->status, 302);
}

TEST_F(Http, ARawBodyAndItsHeadersAreSentAsGiven) {
  // Sends back what it received, so the test can compare the method, body and headers as they
  // arrived.
  service.route("PUT", "echo", [](const LocalService::Request& r) {
    return LocalService::Ok(json{{"method", r.method},
                                 {"body", r.body},
                                 {"type", r.header("Content-Type")},
                                 {"platform", r.header("X-Client-Platform")},
                                 {"token", r.token.value_or("")}});
  });
  std::optional<HttpOutcome> got = fetch({.method = "PUT",
                                          .url = api("echo"),
                                          .headers = {{"Content-Type", "application/zip"},
                                                      {"X-Client-Platform", "linux"},
                                                      {"Authorization", "Bearer abc"}},
                                          .body = std::string("PK\x03\x04zip", 7)});
  ASSERT_TRUE(got && !got->failure);
  const json data = json::parse(got->body)["data"];
  EXPECT_EQ(data["method"], "PUT");
  // The length is given because the body is binary: seven bytes, two of them control characters,
  // which must arrive unchanged.
  EXPECT_EQ(data["body"], std::string("PK\x03\x04zip", 7));
  EXPECT_EQ(data["type"], "application/zip");
  EXPECT_EQ(data["platform"], "linux");
  EXPECT_EQ(data["token"], "abc");
}

TEST_F(Http, ADownloadGoesToItsFileWithProgress) {
  const std::string big(300000, 'q');
  service.set_fault("me/archive", {.raw_body = big});
  std::int64_t last = 0, whole = 0;
  int reports = 0;
  std::optional<HttpOutcome> got = fetch({.url = api("me/archive"),
                                          .download_to = "/Save/archive.zip",
                                          .progress = [&](std::int64_t now, std::int64_t total) {
                                            // The running count may stand still but not fall, and
                                            // both numbers have to end at the full 300000 bytes.
                                            EXPECT_GE(now, last);
                                            last = now;
                                            whole = total;
                                            ++reports;
                                          }});
  ASSERT_TRUE(got && !got->failure);
  // The content went to the file, so the outcome carries no second copy.
  EXPECT_TRUE(got->body.empty());
  EXPECT_GT(reports, 0);
  EXPECT_EQ(last, static_cast<std::int64_t>(big.size()));
  EXPECT_EQ(whole, static_cast<std::int64_t>(big.size()));
  // Opened as binary so that the comparison is byte for byte.
  std::ifstream in(std::filesystem::path(host.save_dir()) / "archive.zip", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, big);
  // A finished download leaves no partial file beside the archive.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(host.save_dir()) / "archive.zip.part"));

  // A download that fails leaves the earlier file as it was.
  service.set_fault("me/archive", {.raw_body = std::string(5000, 'z')});
  // 5000 bytes against a cap of 100: the transfer fails after the archive already exists, which is
  // the case where an overwrite would do harm.
  got = fetch({.url = api("me/archive"), .download_to = "/Save/archive.zip", .max_body = 100});
  ASSERT_TRUE(got && got->failure);
  std::ifstream again(std::filesystem::path(host.save_dir()) / "archive.zip", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), big);
  // So does an answer that is not the file, though it came whole.
  service.set_fault("me/archive", {.raw_body = "{\"success\":false}", .status = 404});
  // Without a failure to go by, it is the status of 404 that keeps this body out of the archive.
  got = fetch({.url = api("me/archive"), .download_to = "/Save/archive.zip"});
  ASSERT_TRUE(got && !got->failure);
  EXPECT_EQ(got->status, 404);
  std::ifstream kept(std::filesystem::path(host.save_dir()) / "archive.zip", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), big);
  // A path outside the platform's folders is refused.
  got = fetch({.url = api("me/archive"), .download_to = "/../etc/x"});
  ASSERT_TRUE(got && got->failure);
}

TEST_F(Http, AThousandRequestsAllAnswerInTheNetworkStep) {
  int answered = 0, ok = 0;
  // Holds on to each transfer until the wait is over.
  std::vector<std::shared_ptr<HttpTransfer>> transfers;
  for (int i = 0; i < 1000; ++i)
    transfers.push_back(host.http.send({.url = api("config")}, [&](const HttpOutcome& o) {
      // A plain int will do, because callbacks run inside host.frame() on the test's own thread.
      ++answered;
      ok += o.status == 200 ? 1 : 0;
    }));
  EXPECT_TRUE(PumpUntil([&] { host.frame(); }, [&] { return answered == 1000; }, 30));
  // Counted apart from the answers, since a failed transfer also calls back and would raise
  // answered alone.
  EXPECT_EQ(ok, 1000);
  // Each request reached the service exactly once, with none dropped and none sent twice.
  EXPECT_EQ(service.requests_to("config"), 1000);
}

}  // namespace
}  // namespace qlv::host
