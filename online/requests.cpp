/*
 * Turns a RequestArgs into one HTTP call and its outcome into at most one callback. Request
 * settles on a record and a token, builds the headers with Platform and Version, and hands the
 * transfer to the platform's client. When the outcome arrives, ReadEnvelope sorts it into
 * cancelled, ok or error. The completion handler holds the context by reference, so the context
 * must outlive every transfer under way.
 */
#include "online/requests.hpp"

#include <cctype>
#include <utility>

#include "platform/display.hpp"
#include "platform/engine.hpp"
#include "platform/http.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {

std::string Api(const OnlineContext& cx, const std::string& path) {
  std::string server = Quorlavine(cx.system).GetServer();
  if (server.empty()) server = kDefaultServer;
  // The path is joined as it stands, so callers pass it without a leading slash.
  return server + "/api/v1/" + path;
}

std::string Platform(const OnlineContext& cx) {
  // The client's own word wins; the display name is only a fallback, and a name none of the
  // prefixes match counts as linux.
  if (std::optional<std::string> word = Quorlavine(cx.system).GetPlatform()) return *word;
  const std::string name = cx.display.platform_name();
  if (name.starts_with("iOS") || name.starts_with("tvOS")) return "ios";
  if (name.starts_with("macOS") || name.starts_with("Mac")) return "macos";
  if (name.starts_with("Windows")) return "windows";
  return "linux";
}

std::string Version(const OnlineContext& cx) {
  return VersionNumber(cx.engine.version_text().value_or(""));
}

std::optional<std::string> Header(const HttpHeaders& headers, const std::string& name) {
  for (const auto& [n, v] : headers) {
    // Equal sizes let one index walk both names.
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return v;
  }
  return std::nullopt;
}

HttpHeaders ClientHeaders(const OnlineContext& cx) {
  return {{"X-Client-Platform", Platform(cx)}, {"X-Client-Version", Version(cx)}};
}

std::shared_ptr<HttpTransfer> Request(const OnlineContext& cx, RequestArgs args) {
  Record record = args.account;
  if (!record && args.player) {
    const auto& players = AccountsOf(cx).players;
    // Any word other than "P2" looks up P1.
    auto it = players.find(*args.player == "P2" ? "P2" : "P1");
    if (it != players.end()) record = it->second;
  }
  std::optional<std::string> token = args.token;
  // A record with an empty token sends no Authorization header.
  if (!token && record && !record->token.empty()) token = record->token;

  HttpRequest r;
  r.method = args.method;
  r.url = Api(cx, args.path);
  r.headers = {{"Accept", "application/json"}};
  for (auto& h : ClientHeaders(cx)) r.headers.push_back(std::move(h));
  if (token) r.headers.emplace_back("Authorization", "Bearer " + *token);
  if (args.etag) r.headers.emplace_back("If-None-Match", *args.etag);
  if (args.body) {
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = args.body->dump();
  }
  r.connect_timeout = 10;
  r.transfer_timeout = args.timeout;
  r.max_body = std::size_t{4} << 20;

  // Only a request made with a record may sign that record out, and only while the record
  // still holds the token sent.
  const Record signer = args.token ? nullptr : record;
  // Kept by value, since the record's token can change before the answer: if A was sent and the
  // record now holds B, a late "session invalid" for A leaves B alone.
  const std::string sent = token.value_or("");
  auto done = [&cx, signer, sent, done = std::move(args.done),
               cancelled = std::move(args.cancelled)](const HttpOutcome& o) {
    const ApiAnswer a = ReadEnvelope(o);
    if (a.cancelled) {
      if (cancelled) cancelled();
      return;
    }
    static const HttpHeaders kNone;
    if (a.ok) {
      if (done) done(true, a.data, std::nullopt, a.status, o.headers, a.meta);
      return;
    }
    if (a.error && a.error->code == kSessionInvalid && signer && !sent.empty() &&
        signer->token == sent)
      Forget(cx, signer);
    if (done) done(false, nullptr, a.error, a.status, kNone, std::nullopt);
  };
  // Here done runs before Request returns, so callers need their state ready before the call.
  if (!cx.http) {
    done(HttpOutcome{HttpFailure{http_failure::kCannotConnect, ""}, 0, {}, {}});
    return nullptr;
  }
  return cx.http->send(std::move(r), std::move(done));
}

}  // namespace qlv::online
