#pragma once
// The host's HTTP client over libcurl. One worker thread runs every transfer (curl's multi
// interface); outcomes and progress wait in a queue until the frame loop's network step hands
// them to their callbacks (`deliver`). This build reaches 127.0.0.1 only: any other host is
// refused as "Blocked". Redirects are never followed, and proxies from the environment are
// not used. "https://" is spoken with the server's certificate and name checked; a certificate
// the check refuses fails the transfer as CannotConnect.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/http.hpp"

namespace qlv::host {

class HostFileSystem;

// Whether a URL may be requested by this build: an http(s) (or ws(s)) address whose host is
// 127.0.0.1 or localhost. The failure's kind says why not (UrlMalformed or Blocked).
std::optional<HttpFailure> RefusedAddress(const std::string& url);

// Whether a header may be sent as it is: a name without blanks or a colon, and neither it nor
// the value holding a line break or a zero byte (which would add headers of their own). A
// request with any other header is refused unsent.
bool IsPlainHeader(std::string_view name, std::string_view value);

class CurlHttpClient : public HttpClient {
 public:
  // files resolves download paths ("/Save/..."); null refuses every download.
  explicit CurlHttpClient(const HostFileSystem* files = nullptr);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpTransfer> send(HttpRequest request, HttpDone done) override;
  // A download (`download_to`) that a failed or cut transfer leaves in its part file beside it
  // ("<file>.part"), and that a later resumable download of the same file takes up, asking only
  // for the rest (a range from the part's size). An answer of 206 for that range adds to the
  // part, any other 2xx answer writes it again from the start; progress and max_body count the
  // whole file. A request without download_to is sent as send() sends it.
  std::shared_ptr<HttpTransfer> send_resumable(HttpRequest request, HttpDone done);

  // A certificate (PEM) trusted in place of the system's authorities for the transfers started
  // from now on (the local test service's, in tests and scenarios only); empty: the system's.
  void trust_certificate(std::string pem);
  // The network step: every finished transfer's callback and the progress reported since.
  void deliver();
  // Transfers started and not yet delivered.
  std::size_t pending() const { return pending_; }
  // Waits, for at most `seconds` of real time, until every transfer started has finished and
  // waits for the next `deliver`; false when time ran out first. A run that must see the same
  // answers on the same frames every time (a scenario against the local service) settles before
  // each network step. `held` tells how many transfers the server holds back on purpose (a
  // scenario's held answer): those are not waited for.
  bool settle(double seconds, const std::function<std::size_t()>& held = {});

  struct Job;
  struct Event;

 private:
  std::shared_ptr<HttpTransfer> start(HttpRequest request, HttpDone done, bool resumable);
  void run();

  const HostFileSystem* files_;
  std::mutex mutex_;
  std::string trusted_;
  std::vector<std::shared_ptr<Job>> inbox_;
  std::deque<Event> outbox_;
  std::vector<Event> delivering_;
  bool stop_ = false;
  void* multi_ = nullptr;
  std::size_t pending_ = 0;
  std::thread worker_;
};

}  // namespace qlv::host
