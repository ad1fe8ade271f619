/*
 * Converts kept sign-ins between JSON text and a list, touching no file itself. Reading puts each
 * token through the test that machine pairing also applies to its own, so an entry that fails
 * costs only itself.
 */
#include "host/net/kept_sign_ins.hpp"

#include "host/net/json_fields.hpp"
#include "platform/json.hpp"

namespace qlv::host {

bool IsPlainToken(std::string_view token) {
  constexpr std::size_t kLongest = 4096;
  if (token.empty() || token.size() > kLongest) return false;
  // Trailing "=" are stepped over first, so "ab==" leaves "ab" to be checked. An "=" further in
  // fails the loop, and "==" alone leaves nothing and is refused.
  std::size_t end = token.size();
  while (end > 0 && token[end - 1] == '=') --end;
  if (end == 0) return false;
  for (char c : token.substr(0, end)) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view("-._~+/").find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::optional<std::vector<KeptSignIn>> ReadKeptSignIns(std::string_view text) {
  const Json file = ParseOutsideJson(text);
  const Json* profiles = JsonObject(file, "profiles");
  if (!profiles) return std::nullopt;
  std::vector<KeptSignIn> kept;
  for (const auto& [id, entry] : profiles->items()) {
    KeptSignIn k{id, JsonText(entry, "token"), JsonText(entry, "username"),
                 JsonText(entry, "display_name")};
    if (IsPlainToken(k.token)) kept.push_back(std::move(k));
  }
  return kept;
}

std::string WriteKeptSignIns(const std::vector<KeptSignIn>& kept) {
  // Keyed by id: of two sign-ins with the same id, the later one stays.
  Json profiles = Json::object();
  for (const KeptSignIn& k : kept)
    profiles[k.id] =
        Json{{"token", k.token}, {"username", k.username}, {"display_name", k.display_name}};
  return Json{{"profiles", std::move(profiles)}}.dump(2) + "\n";
}

}  // namespace qlv::host
