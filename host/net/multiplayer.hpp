#pragma once
// The host's play-together session service (`MULTIPLAYER`). It hosts a room on this network
// (this device is device 0; the room is served over WebSocket by `RoomNetwork` and kept by a
// `RoomHub` on the frame thread), finds the rooms others host here by the discovery protocol,
// joins one by its key, and joins an online room (a plain one or a money match's) at the
// address the online service gave, with the account's token, over the host's WebSocket client
// (which pings, and reconnects an online room after 1, 2, 4 ... 30 s).
//
// Everything heard is taken in on the frame thread, in the network step (`deliver`), and turned
// into the service's messages there. Frames from the room are untrusted: one that does not read,
// or repeats or goes back on the room's sequence numbers, is dropped with a log line; a room
// that stops answering is left after a time-out, with MultiplayerError.
//
// The shared clock: a device in another's room asks the room's time every half second at first,
// then every two seconds; each answer gives an offset and, from the round trip, how far off it
// may be; the answer of the shortest round trip among the last ones is kept. `UncertaintyMs` is
// that half round trip, measured. A close code of 4001, 4002, 4004 or 4401 ends an online
// session; other closes of an online room are reconnected; a room on this network that closes
// is left.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/net/room_hub.hpp"
#include "host/net/room_network.hpp"
#include "host/net/room_protocol.hpp"
#include "platform/multiplayer.hpp"
#include "platform/websocket.hpp"

namespace qlv {
class Log;
class MessageBus;
}  // namespace qlv

namespace qlv::host {

struct HostMultiplayerOptions {
  RoomNetworkOptions network;
  std::string device_name = "This device";
  double silent_ms = 10000;  // a room or a device not heard this long is given up
  // The configured online service's address ("http://127.0.0.1:<port>"): an online room's
  // token goes only to a room address on its host and port.
  std::function<std::string()> service_url;
  // The machine's audio offset, in seconds.
  std::function<double()> get_offset;
  std::function<void(double)> set_offset;
  // Whether this device has the chosen song: "found", "different" (its file differs) or
  // "missing".
  std::function<std::string(const std::string& song, const std::string& checksum)> song_match;
  // The checksum of this device's copy of a song's file (by its key), sent with the song this
  // device picks; empty when it has none or it does not read.
  std::function<std::string(const std::string& song)> song_checksum;
  // Plays one click of the sync test.
  std::function<void()> click;
  Log* log = nullptr;
};

// Whether this device has the room's song: "missing" without it, "different" when this copy's
// checksum of the song's file and the room's are both known and differ, else "found".
std::string SongMatchOf(bool have, const std::string& own, const std::string& room);

class HostMultiplayer : public Multiplayer {
 public:
  HostMultiplayer(WebSocketClient& sockets, MessageBus& messages)
      : sockets_(sockets), messages_(messages) {}
  HostMultiplayer(WebSocketClient& sockets, MessageBus& messages, HostMultiplayerOptions options);
  ~HostMultiplayer() override;
  void set_options(HostMultiplayerOptions options);

  // The network step: what the room's connections and discovery heard, time-outs, clicks.
  void deliver();

  // Session
  bool IsActive() const override { return role_ != Role::None; }
  std::string GetRole() const override;
  std::string GetState() const override { return state_; }
  bool Host(const std::string& device_name) override;
  bool JoinFound(const std::string& key) override;
  std::optional<bool> JoinUrl(const std::string& url, const std::string& token) override;
  std::string GetLastError() const override { return last_error_; }
  void Leave() override;
  std::optional<std::string> GetDeviceName() const override { return options_.device_name; }
  void SetPlayers(const std::vector<MultiplayerLobbyPlayer>& players) override;
  void SetScreen(const std::string& screen) override;
  // Discovery
  void SetBrowsing(bool on) override;
  std::vector<MultiplayerFoundSession> GetFoundSessions() const override;
  std::string GetDiscoveryError() const override;
  std::optional<bool> IsLocalNetworkOff() const override { return local_network_off_; }
  std::optional<bool> OpenLocalNetworkSettings() override;
  // Room
  MultiplayerLobby GetLobby() const override;
  bool IsLeader() const override;
  bool CanPickSong() const override;
  std::optional<bool> IsController() const override;
  std::optional<bool> IsManaged() const override { return stage_.stage.Managed; }
  void SetPickMode(const std::string& mode) override;
  void SetWaitSeconds(int seconds) override;
  void StartSyncTest() override;
  int GetAudioOffsetMs() const override;
  void SetAudioOffsetMs(int ms) override;
  MultiplayerClockStatus GetClockStatus() const override;
  std::vector<double> GetSyncClicks() const override;
  // Stage
  bool IsInStage() const override;
  MultiplayerStage GetStage() const override;
  double GetSecondsUntilSong() const override;
  std::vector<MultiplayerStanding> GetScoreboard() const override;
  // Copied over the caller's kept list and record: a steady redraw makes nothing.
  void ReadScoreboard(std::vector<MultiplayerStanding>& into) const override;
  void ReadStage(MultiplayerStage& into) const override;
  std::vector<MultiplayerStanding> GetResults() const override;
  std::optional<MultiplayerPickerWheel> GetPickerWheel() const override;
  void SetPickerWheel(const MultiplayerPickerWheel& wheel) override;
  bool SelectSong(const MultiplayerSongChoice& song) override;
  void SetReady(bool on) override;
  void StartStage() override;
  void SetLoaded() override;
  void SendScores(const std::vector<MultiplayerScore>& scores) override;
  void FinishStage() override;
  void AbortStage() override;
  // Match rooms
  bool SetManagedPicker(bool on) override;
  bool OffersManagedRooms() const override { return true; }
  std::optional<int> GetLastCloseCode() const override { return last_close_code_; }
  std::optional<std::string> GetLastBye() const override { return last_bye_; }

  // For tests and measurement: the estimated offset of the room's clock from this device's
  // (ms), the room's bytes this device sent and received (its own frames and, hosting, the
  // room's), and the room's WebSocket port while hosting.
  double clock_offset_ms() const { return offset_ms_; }
  double room_clock_ms() const { return room_now(); }
  std::uint64_t room_bytes() const;
  unsigned short room_port() const { return room_port_; }
  // Whether this device looks for rooms now.
  bool browsing() const { return network_browsing_; }
  // The system's switch that lets this device find others on the network (Local Network): while
  // it is off nothing is looked for and no room is found, whatever the screens asked; once it is
  // on again, looking for rooms goes on as asked. Each change is told as
  // MultiplayerSessionsChanged.
  void set_local_network_off(bool off);
  // How often the system's settings for that switch were opened (the host has no settings
  // app to open).
  int local_network_settings_opened() const { return settings_opened_; }
  // For tests: the hosted room's clock runs this many ms ahead of the steady clock.
  void set_room_clock_skew(double ms) { room_skew_ms_ = ms; }
  // For tests and scenarios. Rooms on this network go over other network settings from now on
  // (an address no interface has: the network is down): a room on this network is left, and
  // looking for rooms, when it was on, starts again there.
  void set_network(RoomNetworkOptions network);
  const RoomNetworkOptions& network() const { return options_.network; }
  double silent_ms() const { return options_.silent_ms; }
  // The room this device hosts goes quiet without closing, or speaks again.
  void set_silent(bool on);
  // The room this device hosts refuses every new connection from now on, while it goes on
  // answering those who look for it.
  void stop_listening();

 private:
  enum class Role { None, Host, Client };
  enum class Kind { None, Lan, Online };

  void begin(Role role, Kind kind);
  void heard(const SocketItem& item);
  void event(const std::string& text);
  void take(RoomEvent& e);
  void tell(DeviceFrame f);
  void tell(DeviceFrame::Kind kind);
  void end(const std::string& error);
  void changed(const char* message);
  void log(const std::string& line) const;
  // Looks for rooms on the network while the screens ask it and the system lets it.
  void follow_browsing();
  void host_step();
  void client_step();
  void ping();
  double steady_ms() const;
  double room_now() const;
  const MultiplayerLobbyDevice* me() const;

  WebSocketClient& sockets_;
  MessageBus& messages_;
  HostMultiplayerOptions options_;
  std::unique_ptr<RoomNetwork> network_;
  std::unique_ptr<WebSocket> socket_, retired_;
  Role role_ = Role::None;
  Kind kind_ = Kind::None;
  std::string state_;
  std::string last_error_;
  std::string refusal_;  // what a room on this network said as it turned this device away
  int last_close_code_ = 0;
  std::string last_bye_;
  bool browsing_ = false;          // the screens asked to look for rooms
  bool network_browsing_ = false;  // the network looks for them
  bool local_network_off_ = false;
  int settings_opened_ = 0;
  std::vector<FoundRoom> found_;

  // hosting
  std::unique_ptr<RoomHub> hub_;
  std::map<int, int> connections_;             // the network's connection -> the hub's device id
  std::deque<std::string> to_hub_, from_hub_;  // device 0's frames, both ways
  double room_epoch_ms_ = 0;
  double room_skew_ms_ = 0;
  unsigned short room_port_ = 0;

  // in a room
  int my_id_ = -1;
  bool welcomed_ = false;
  std::int64_t seq_out_ = 0, seq_in_ = 0;
  std::vector<MultiplayerLobbyPlayer> players_;
  std::string screen_ = "lobby";
  MultiplayerLobby lobby_;
  RoomEvent stage_;
  bool ready_ = false;
  std::vector<MultiplayerStanding> board_;
  bool board_final_ = false;
  std::optional<MultiplayerPickerWheel> wheel_;
  std::vector<double> clicks_;  // room times (ms) of the sync test's clicks still to play
  // Whether this device has the stage's song, asked once a song (and checksum).
  mutable std::string match_song_, match_checksum_, match_;
  double heard_at_ = 0;
  std::uint64_t client_bytes_ = 0;
  // the shared clock
  struct ClockSample {
    double rtt = 0, offset = 0;
  };
  std::deque<ClockSample> samples_;
  int answers_ = 0;
  double offset_ms_ = 0;
  double uncertainty_ms_ = 0;
  double next_ping_ms_ = 0;
};

}  // namespace qlv::host
