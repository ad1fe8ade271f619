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

std::optional<RoomEvent> ReadRoomEvent(std::string_view text) {
  const json e = ParseOutsideJson(text);
  if (!e.is_object() || !e.contains("data") || !e["data"].is_object()) return std::nullopt;
  const std::string type = TextOf(e, "type");
  const json& data = e["data"];
  RoomEvent event;
  if (type == "room:lobby") {
    event.kind = RoomEvent::Kind::Lobby;
    if (auto it = data.find("devices"); it != data.end() && it->is_array())
      for (const json& d : *it)
        if (d.is_object()) {
          MultiplayerLobbyDevice device;
          device.Name = TextOf(d, "name");
          event.lobby.Devices.push_back(std::move(device));
        }
    if (auto it = data.find("not_shared_left"); it != data.end() && it->is_number_integer())
      event.lobby.NotSharedLeft = it->get<int>();
  } else if (type == "room:stage") {
    event.kind = RoomEvent::Kind::Stage;
    event.stage.Phase = TextOf(data, "phase");
    event.stage.Title = TextOf(data, "title");
    event.stage.SongMatch = TextOf(data, "song_match");
  } else if (type == "room:bye") {
    event.kind = RoomEvent::Kind::Bye;
    event.reason = TextOf(data, "reason");
  } else {
    return std::nullopt;
  }
  return event;
}

void HostMultiplayer::event(const std::string& text) {
  std::optional<RoomEvent> e = ReadRoomEvent(text);
  if (!e) return;
  switch (e->kind) {
    case RoomEvent::Kind::Lobby:
      lobby_ = std::move(e->lobby);
      if (state_ != "lobby") {
        state_ = "lobby";
        changed(kMultiplayerStateChanged);
      }
      changed(kMultiplayerLobbyChanged);
      break;
    case RoomEvent::Kind::Stage:
      stage_ = std::move(e->stage);
      state_ = "stage";
      if (stage_.Phase == "selected") changed(kMultiplayerSongSelected);
      if (stage_.Phase == "started") changed(kMultiplayerStageStarted);
      if (stage_.Phase == "aborted") changed(kMultiplayerStageAborted);
      if (stage_.Phase == "results") changed(kMultiplayerResults);
      break;
    case RoomEvent::Kind::Bye:
      last_bye_ = std::move(e->reason);
      break;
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
