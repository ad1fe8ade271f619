#include "online/requests.hpp"

#include <cctype>
#include <utility>

#include "core/system.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {

std::string Api(System& sys, const std::string& path) {
  std::string server = Quorlavine(sys).GetServer();
  if (server.empty()) server = kDefaultServer;
  return server + "/api/v1/" + path;
}

std::string Platform(System& sys) {
  if (std::optional<std::string> word = Quorlavine(sys).GetPlatform()) return *word;
  const std::string name = sys.svc.display.platform_name();
  if (name.starts_with("iOS") || name.starts_with("tvOS")) return "ios";
  if (name.starts_with("macOS") || name.starts_with("Mac")) return "macos";
  if (name.starts_with("Windows")) return "windows";
  return "linux";
}

std::string Version(System& sys) {
  return VersionNumber(sys.svc.engine.version_text().value_or(""));
}

std::optional<std::string> Header(const HttpHeaders& headers, const std::string& name) {
  for (const auto& [n, v] : headers) {
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return v;
  }
  return std::nullopt;
}

HttpHeaders ClientHeaders(System& sys) {
  return {{"X-Client-Platform", Platform(sys)}, {"X-Client-Version", Version(sys)}};
}

std::shared_ptr<HttpTransfer> Request(System& sys, RequestArgs args) {
  Record record = args.account;
  if (!record && args.player) {
    const auto& players = AccountsOf(sys).players;
    auto it = players.find(*args.player == "P2" ? "P2" : "P1");
    if (it != players.end()) record = it->second;
  }
  std::optional<std::string> token = args.token;
  if (!token && record && !record->token.empty()) token = record->token;

  HttpRequest r;
  r.method = args.method;
  r.url = Api(sys, args.path);
  r.headers = {{"Accept", "application/json"}};
  for (auto& h : ClientHeaders(sys)) r.headers.push_back(std::move(h));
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
  const std::string sent = token.value_or("");
  auto done = [&sys, signer, sent, done = std::move(args.done)](const HttpOutcome& o) {
    const ApiAnswer a = ReadEnvelope(o);
    if (a.cancelled) return;
    static const HttpHeaders kNone;
    if (a.ok) {
      if (done) done(true, a.data, std::nullopt, a.status, o.headers, a.meta);
      return;
    }
    if (a.error && a.error->code == kSessionInvalid && signer && !sent.empty() &&
        signer->token == sent)
      Forget(sys, signer);
    if (done) done(false, nullptr, a.error, a.status, kNone, std::nullopt);
  };
  if (!sys.svc.http) {
    done(HttpOutcome{HttpFailure{http_failure::kCannotConnect, ""}, 0, {}, {}});
    return nullptr;
  }
  return sys.svc.http->send(std::move(r), std::move(done));
}

}  // namespace qlv::online
