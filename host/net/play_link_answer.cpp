/*
 * Turns the service's answer about a play link into one of five kinds, with the named song and
 * chart filled in when the answer can be followed. The transfer's own outcome is judged first,
 * then the parsed body, and last the id and folder, because callers build addresses and paths from
 * those two.
 */
#include "host/net/play_link_answer.hpp"

#include <algorithm>
#include <cctype>

#include "host/net/json_fields.hpp"
#include "platform/json.hpp"

namespace qlv::host {

namespace {

// A folder name the service gave: one plain component.
bool ValidFolder(const std::string& name) {
  // "." and ".." hold no separator, yet they would lead a path built from the name to the folder
  // itself or its parent.
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

bool IsPlainLinkId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  // The cast matters: a negative char passed to isalnum is undefined behaviour.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

PlayLinkAnswer ReadPlayLinkAnswer(const HttpOutcome& o) {
  using Kind = PlayLinkAnswer::Kind;
  if (o.failure) return {Kind::Unreachable, {}};
  if (o.status == 429) return {Kind::RateLimited, {}};
  const Json body = ParseOutsideJson(o.body);
  const bool ok = JsonTrue(body, "success");
  const Json* error = JsonObject(body, "error");
  // A 404 counts whatever its body holds; with another status, the body's own error code must say
  // so.
  if (o.status == 404 || (!ok && error && JsonText(*error, "code") == "NOT_FOUND"))
    return {Kind::NotFound, {}};
  const Json* d = ok ? JsonObject(body, "data") : nullptr;
  if (!d) return {Kind::Trouble, {}};
  PlayLinkAnswer answer{Kind::Named, {}};
  PlayLinkNamed& named = answer.named;
  named.id = JsonText(*d, "id");
  named.title = JsonText(*d, "title");
  named.subtitle = JsonText(*d, "subtitle");
  named.artist = JsonText(*d, "artist");
  named.pack = JsonText(*d, "pack");
  named.folder = JsonText(*d, "folder");
  // A negative size becomes 0, so -5 reads the same as an absent field.
  named.bytes = std::max<std::int64_t>(0, JsonWhole<std::int64_t>(*d, "bytes", 0));
  if (const Json* c = JsonObject(*d, "chart")) {
    named.steps_type = JsonText(*c, "steps_type");
    named.difficulty = JsonText(*c, "difficulty");
    named.meter = JsonWhole<int>(*c, "meter", 0);
    named.chosen = JsonTrue(*c, "chosen");
  }
  named.style = JsonText(*d, "style");
  named.game = JsonText(*d, "game");
  named.players_only = JsonTrue(*d, "players_only");
  named.min_version = JsonText(*d, "min_version");
  named.song_url = JsonText(*d, "song_url");
  // The song is fetched by its id and kept in its folder: each must be one plain name.
  if (!IsPlainLinkId(named.id) || !ValidFolder(named.folder)) return {Kind::Trouble, {}};
  return answer;
}

}  // namespace qlv::host
