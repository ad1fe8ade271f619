#pragma once
// The service requests the system makes itself (`QLV.Request`): the address, the client
// headers and the session set here, the answer's envelope read as untrusted input, and a
// session the service calls invalid signed out everywhere, but only the record whose token
// was sent.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "online/accounts.hpp"
#include "online/context.hpp"
#include "platform/api_envelope.hpp"
#include "platform/http.hpp"

namespace qlv::online {

inline constexpr const char* kDefaultServer = "https://online.quorlavine.example";

// done(ok, data, error, status, headers, meta).
using RequestDone = std::function<void(
    bool ok, const nlohmann::json& data, const std::optional<ApiError>& error, int status,
    const HttpHeaders& headers, const std::optional<nlohmann::json>& meta)>;

struct RequestArgs {
  std::string method = "GET";
  std::string path{};
  std::optional<nlohmann::json> body{};  // sent as JSON; none sends no body
  Record account{};                      // whose session, else player's record
  std::optional<std::string> player{};   // "P1" or "P2"
  std::optional<std::string> token{};    // used instead of the record's
  std::optional<std::string> etag{};
  double timeout = 30;
  RequestDone done{};
  // Told, in place of done, when the platform cancels the transfer.
  std::function<void()> cancelled{};
};

// The client's service address (asked at every call), else the built-in one; then "/api/v1/"
// and the path.
std::string Api(const OnlineContext& cx, const std::string& path);
std::string Platform(const OnlineContext& cx);
std::string Version(const OnlineContext& cx);
// The answer header's value by name, ignoring case.
std::optional<std::string> Header(const HttpHeaders& headers, const std::string& name);
// The headers every request and the realtime socket send.
HttpHeaders ClientHeaders(const OnlineContext& cx);

// Starts one request; null without the platform's HTTP client (done then hears a transport
// failure at once).
std::shared_ptr<HttpTransfer> Request(const OnlineContext& cx, RequestArgs args);

}  // namespace qlv::online
