#pragma once
// The host's play-together session service (`MULTIPLAYER`) as an online money match uses it:
// it joins the room the online service opens for a match over the host's WebSocket client
// (pings, reconnection after 1, 2, 4 ... 30 s) and keeps what the room says of its lobby and
// stage. This build neither hosts nor finds local-network sessions.
//
// The room speaks JSON events {type, data}: "room:lobby" {devices [{name}], not_shared_left},
// "room:stage" {phase, title, song_match} (a phase of "selected", "started", "aborted" or
// "results" is broadcast as its message), "room:bye" {reason}; the game sends "room:picker"
// {on}. A close code of 4001, 4002, 4004 or 4401 ends the session; others are reconnected.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/multiplayer.hpp"
#include "platform/websocket.hpp"

namespace qlv {
class MessageBus;
}

namespace qlv::host {

// One event of the room, read from its untrusted text: nothing for anything but an event object
// of a known type with an object of data.
struct RoomEvent {
  enum class Kind { Lobby, Stage, Bye } kind = Kind::Lobby;
  MultiplayerLobby lobby;  // room:lobby
  MultiplayerStage stage;  // room:stage
  std::string reason;      // room:bye
};
std::optional<RoomEvent> ReadRoomEvent(std::string_view text);

class HostMultiplayer : public Multiplayer {
 public:
  HostMultiplayer(WebSocketClient& sockets, MessageBus& messages);
  ~HostMultiplayer() override;

  std::optional<bool> JoinUrl(const std::string& url, const std::string& token) override;
  std::string GetLastError() const override { return last_error_; }
  bool IsActive() const override { return active_; }
  void Leave() override;
  std::string GetState() const override { return state_; }
  MultiplayerStage GetStage() const override { return stage_; }
  MultiplayerLobby GetLobby() const override { return lobby_; }
  bool SetManagedPicker(bool on) override;
  bool OffersManagedRooms() const override { return true; }
  std::optional<int> GetLastCloseCode() const override { return last_close_code_; }
  std::optional<std::string> GetLastBye() const override { return last_bye_; }

 private:
  void heard(const SocketItem& item);
  void event(const std::string& text);
  void end();
  void changed(const char* message);

  WebSocketClient& sockets_;
  MessageBus& messages_;
  std::unique_ptr<WebSocket> socket_, retired_;
  bool active_ = false;
  std::string state_;
  std::string last_error_;
  int last_close_code_ = 0;
  std::string last_bye_;
  MultiplayerStage stage_;
  MultiplayerLobby lobby_;
};

}  // namespace qlv::host
