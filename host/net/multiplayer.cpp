#include "host/net/multiplayer.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "host/net/http_client.hpp"
#include "platform/json.hpp"
#include "platform/messages.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;

constexpr const char* kUnreachable = "The match's room can't be reached.";

bool EndsSession(int code) {
  return code == room_close::kMatchEnded || code == room_close::kPlaceTaken ||
         code == room_close::kNotAPlayer || code == room_close::kSignInInvalid;
}

std::string TextOf(const json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

HostMultiplayer::HostMultiplayer(WebSocketClient& sockets, MessageBus& messages)
    : sockets_(sockets), messages_(messages) {}

HostMultiplayer::~HostMultiplayer() {
  if (socket_) socket_->close();
}

std::optional<bool> HostMultiplayer::JoinUrl(const std::string& url, const std::string& token) {
  Leave();
  retired_.reset();
  last_error_.clear();
  if (url.empty() || token.empty() || RefusedAddress(url) ||
      !(url.starts_with("ws://") || url.starts_with("wss://"))) {
    last_error_ = kUnreachable;
    return false;
  }
  SocketOptions options;
  options.url = url + (url.find('?') == std::string::npos ? "?" : "&") + "token=" + token;
  options.reconnect = true;
  last_close_code_ = 0;
  last_bye_.clear();
  stage_ = {};
  lobby_ = {};
  active_ = true;
  state_ = "connecting";
  socket_ = sockets_.open(std::move(options), [this](const SocketItem& item) { heard(item); });
  changed(kMultiplayerStateChanged);
  return true;
}

void HostMultiplayer::Leave() {
  if (!active_) return;
  if (socket_) socket_->close();
  socket_.reset();
  active_ = false;
  state_.clear();
  changed(kMultiplayerStateChanged);
}

bool HostMultiplayer::SetManagedPicker(bool on) {
  if (socket_ && socket_->connected())
    socket_->send(json{{"type", "room:picker"}, {"data", {{"on", on}}}}.dump(), [](bool) {});
  return true;
}

void HostMultiplayer::heard(const SocketItem& item) {
  switch (item.kind) {
    case SocketItemKind::Open:
      break;
    case SocketItemKind::Message:
      event(item.text);
      break;
    case SocketItemKind::Close:
      last_close_code_ = item.code;
      if (EndsSession(item.code)) return end();
      state_ = "connecting";  // the socket connects again by itself
      changed(kMultiplayerStateChanged);
      break;
    case SocketItemKind::Error:
      state_ = "connecting";
      changed(kMultiplayerStateChanged);
      break;
  }
}

// The room's answers are untrusted: anything but an event object of a known type is ignored.
void HostMultiplayer::event(const std::string& text) {
  const json e = ParseOutsideJson(text);
  if (!e.is_object() || !e.contains("data") || !e["data"].is_object()) return;
  const std::string type = TextOf(e, "type");
  const json& data = e["data"];
  if (type == "room:lobby") {
    lobby_ = {};
    if (auto it = data.find("devices"); it != data.end() && it->is_array())
      for (const json& d : *it)
        if (d.is_object()) lobby_.Devices.push_back({TextOf(d, "name")});
    if (auto it = data.find("not_shared_left"); it != data.end() && it->is_number_integer())
      lobby_.NotSharedLeft = it->get<int>();
    if (state_ != "lobby") {
      state_ = "lobby";
      changed(kMultiplayerStateChanged);
    }
    changed(kMultiplayerLobbyChanged);
  } else if (type == "room:stage") {
    stage_.Phase = TextOf(data, "phase");
    stage_.Title = TextOf(data, "title");
    stage_.SongMatch = TextOf(data, "song_match");
    state_ = "stage";
    if (stage_.Phase == "selected") changed(kMultiplayerSongSelected);
    if (stage_.Phase == "started") changed(kMultiplayerStageStarted);
    if (stage_.Phase == "aborted") changed(kMultiplayerStageAborted);
    if (stage_.Phase == "results") changed(kMultiplayerResults);
  } else if (type == "room:bye") {
    last_bye_ = TextOf(data, "reason");
  }
}

void HostMultiplayer::end() {
  if (socket_) socket_->close();
  // Heard from inside the socket's own callback: it goes at the next join or with the service.
  retired_ = std::move(socket_);
  active_ = false;
  state_.clear();
  changed(kMultiplayerStateChanged);
}

void HostMultiplayer::changed(const char* message) {
  messages_.broadcast(message);
}

}  // namespace qlv::host
