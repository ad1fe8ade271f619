#include "host/net/play_link_answer.hpp"

#include <nlohmann/json.hpp>

#include "platform/json.hpp"

namespace qlv::host {

namespace {

using nlohmann::json;

// A folder name the service gave: one plain component.
bool ValidFolder(const std::string& name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

PlayLinkAnswer ReadPlayLinkAnswer(const HttpOutcome& o) {
  using Kind = PlayLinkAnswer::Kind;
  PlayLinkAnswer answer;
  if (o.failure) return {Kind::Unreachable, {}};
  if (o.status == 429) return {Kind::RateLimited, {}};
  const json body = ParseOutsideJson(o.body);
  const bool ok = body.is_object() && body.value("success", false) == true;
  if (o.status == 404 || (!ok && body.is_object() && body["error"].is_object() &&
                          body["error"].value("code", "") == "NOT_FOUND"))
    return {Kind::NotFound, {}};
  if (!ok || !body["data"].is_object()) return {Kind::Trouble, {}};
  const json& d = body["data"];
  auto text = [&](const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  };
  PlayLinkNamed& named = answer.named;
  named.id = text(d, "id");
  named.title = text(d, "title");
  named.subtitle = text(d, "subtitle");
  named.artist = text(d, "artist");
  named.pack = text(d, "pack");
  named.folder = text(d, "folder");
  named.bytes =
      d.contains("bytes") && d["bytes"].is_number_integer() ? d["bytes"].get<std::int64_t>() : 0;
  if (d.contains("chart") && d["chart"].is_object()) {
    const json& c = d["chart"];
    named.steps_type = text(c, "steps_type");
    named.difficulty = text(c, "difficulty");
    named.meter = c.contains("meter") && c["meter"].is_number_integer() ? c["meter"].get<int>() : 0;
    named.chosen = c.value("chosen", false) == true;
  }
  named.style = text(d, "style");
  named.game = text(d, "game");
  named.players_only = d.value("players_only", false) == true;
  named.min_version = text(d, "min_version");
  named.song_url = text(d, "song_url");
  if (!ValidFolder(named.folder)) return {Kind::Trouble, {}};
  answer.kind = Kind::Named;
  return answer;
}

}  // namespace qlv::host
