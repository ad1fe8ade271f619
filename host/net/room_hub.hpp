#pragma once
// A play-together room as the device hosting it keeps it (or the online service, for an online
// room): its devices, its settings, the stage of the song played together, the standings, and
// the waits and time-outs that move the stage along. It knows nothing of sockets: frames come in
// through `heard`, go out through the `send` it was given, and the owner calls `tick` often.
// Everything runs on the owner's one thread.
//
// Every frame is untrusted: one that does not read, comes before the device's hello, repeats or
// goes back on its sequence numbers, or asks what the device may not do (settings from anyone
// but the leader, a song from anyone but the picker) is dropped with a log line. A device not
// heard for `silent_ms` is dropped from the room.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/net/room_protocol.hpp"
#include "platform/multiplayer.hpp"

namespace qlv::host {

class RoomHub {
 public:
  struct Options {
    std::string name;  // the room's name
    int first_id = 0;  // 0: the hosting device joins first; an online room: 1
    std::size_t max_devices = kMaxRoomDevices;
    double silent_ms = 10000;      // a device not heard this long is dropped
    double load_wait_ms = 30000;   // gameplay starts without devices still loading after this
    double lead_in_ms = 3000;      // from every device loaded to the first beat
    double board_every_ms = 250;   // standings go out at most this often
    bool answers_clock = true;     // false where the transport answers clock questions itself
    std::uint64_t seed = 1;        // the random pick's
    int protocol = kRoomProtocol;  // the version devices must speak to take part
  };
  using Send = std::function<void(int id, const std::string& text)>;
  using Drop = std::function<void(int id)>;
  using Now = std::function<double()>;  // the room's time, ms
  using Log = std::function<void(const std::string& line)>;

  RoomHub(Options options, Now now, Send send, Drop drop, Log log);

  // A device connected: its id, or nothing when the room is full. It takes part once it was
  // welcomed (`welcome`, once the owner can reach it by that id) and its hello is heard.
  std::optional<int> join();
  // What a device turned away by a full room is told before its connection closes.
  static std::string FullRoomFrame();
  void welcome(int id);
  void heard(int id, std::string_view text);
  // The device's connection ended.
  void gone(int id);
  // Time-outs and waits; as often as the owner can.
  void tick();

  const std::string& name() const { return options_.name; }
  // Devices that said hello.
  int devices() const;
  std::size_t max_devices() const { return options_.max_devices; }
  // The chosen song's title while it is chosen or played, else empty.
  std::string song_title() const;
  double now() const { return now_(); }

 private:
  struct Device {
    int id = 0;
    bool hello = false;
    std::string name;
    std::vector<MultiplayerLobbyPlayer> players;
    std::string screen = "lobby";
    double sync_ms = -1;
    double heard_at = 0;
    std::int64_t seq_in = 0;
    std::int64_t seq_out = 0;
    // the stage
    bool ready = false, loaded = false, finished = false;
    std::vector<MultiplayerScore> scores;
  };

  void act(Device& d, DeviceFrame& f);
  void drop(int id, const std::string& why);
  void send(Device& d, RoomEvent e);
  void broadcast(const RoomEvent& e);
  void broadcast_lobby();
  void broadcast_stage();
  void broadcast_board();
  RoomEvent lobby_event() const;
  RoomEvent stage_event() const;
  RoomEvent board_event() const;
  Device* find(int id);
  const Device* leader() const;
  const Device* picker() const;
  bool member(int id) const;
  void check_stage();
  void go();
  void next_picker();
  std::vector<MultiplayerStanding> standings() const;

  Options options_;
  Now now_;
  Send send_;
  Drop drop_;
  Log log_;
  std::mt19937_64 random_;
  std::map<int, Device> devices_;  // by id: the room's order
  int next_id_ = 0;
  MultiplayerSettings settings_;
  int picker_ = -1;  // the picking device's id under "turns" and "random"
  // the stage
  MultiplayerStage stage_;
  std::vector<int> members_;
  std::string checksum_;
  std::optional<double> options_until_, start_at_;
  double go_at_ = 0;
  std::optional<MultiplayerPickerWheel> wheel_;
  bool board_dirty_ = false;
  double board_sent_at_ = -1e18;
};

}  // namespace qlv::host
