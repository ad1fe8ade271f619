#pragma once
// The engine's HTTP client. A transfer runs off the frame loop; its outcome (and a download's
// progress) is handed to the caller in the frame loop's network step, so the system's code stays
// on its one thread. A cancelled transfer reports nothing again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qlv {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url{};
  HttpHeaders headers{};
  // The raw body; none sends no body at all.
  std::optional<std::string> body{};
  double connect_timeout = 10;   // seconds
  double transfer_timeout = 30;  // seconds, the whole transfer
  // A file of the platform's folders ("/Save/...", "/Downloads/..."; its folder is made when
  // missing): the answer's body goes there, replaced whole only once the transfer succeeded with
  // a 2xx status (any other answer leaves the file as it was), and the outcome's body stays empty.
  std::optional<std::string> download_to{};
  // The most an answer's body may hold; more fails the transfer as a read error.
  std::size_t max_body = std::size_t{16} << 20;
  // Bytes received so far and the whole (0 when the answer does not say), in the network step.
  std::function<void(std::int64_t received, std::int64_t total)> progress{};
};

// Why a transfer got no answer: its kind and the transport's own text.
struct HttpFailure {
  std::string kind;  // one of the kinds below
  std::string text;
};
namespace http_failure {
inline constexpr const char* kCannotConnect = "CannotConnect";
inline constexpr const char* kTimeout = "Timeout";
inline constexpr const char* kCannotCreateSocket = "CannotCreateSocket";
inline constexpr const char* kSendError = "SendError";
inline constexpr const char* kReadError = "ReadError";
inline constexpr const char* kCannotReadStatusLine = "CannotReadStatusLine";
inline constexpr const char* kMissingStatus = "MissingStatus";
inline constexpr const char* kUrlMalformed = "UrlMalformed";
// An address this build may not reach.
inline constexpr const char* kBlocked = "Blocked";
inline constexpr const char* kCancelled = "Cancelled";
inline constexpr const char* kUnknownError = "UnknownError";
}  // namespace http_failure

struct HttpOutcome {
  std::optional<HttpFailure> failure;  // set when no answer came
  int status = 0;                      // 0 without an answer
  HttpHeaders headers;                 // names as the answer wrote them
  std::string body;
};
using HttpDone = std::function<void(const HttpOutcome& outcome)>;

// One transfer under way.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  // Stops the transfer; its callbacks are not called from now on. Harmless once it ended.
  virtual void cancel() = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a transfer; done is called once, in a later network step (never inside send).
  virtual std::shared_ptr<HttpTransfer> send(HttpRequest request, HttpDone done) = 0;
};

}  // namespace qlv
