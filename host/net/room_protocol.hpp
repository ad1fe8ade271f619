#pragma once
// The frames of a play-together room, both ways, as JSON texts {type, seq, data}
// (docs/play-together.md). Every frame from another device is untrusted: it is read once into
// a typed record, its size, texts and lists bounded, and anything else is refused with the
// reason, for the caller's log line.
//
// The room tells its devices "room:welcome", "room:lobby", "room:stage", "room:board",
// "room:clock", "room:wheel", "room:sync", "room:error" and "room:bye"; a device tells its room
// "device:hello", "device:players", "device:screen", "device:clock", "device:settings",
// "device:wheel", "device:select", "device:ready", "device:start", "device:loaded",
// "device:scores", "device:finished", "device:abort", "device:sync" and "device:bye" (and, in a
// money match's room, "room:picker").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/multiplayer.hpp"

namespace qlv::host {

// The room protocol's version: devices of another version cannot play together.
inline constexpr int kRoomProtocol = 1;
// A frame longer than this is dropped unread.
inline constexpr std::size_t kMaxRoomFrameBytes = 16 * 1024;
inline constexpr std::size_t kMaxRoomDevices = 8;
inline constexpr std::size_t kMaxRoomText = 200;
inline constexpr std::size_t kMaxStandings = 16;

// What the room said, as this device reads it.
struct RoomEvent {
  enum class Kind {
    Welcome,
    Lobby,
    Stage,
    Board,
    Clock,
    Wheel,
    Sync,
    Error,
    Bye
  } kind = Kind::Lobby;
  std::int64_t seq = 0;    // 0: the frame carried none
  int id = 0;              // welcome: this device's id in the room
  int protocol = 0;        // welcome
  MultiplayerLobby lobby;  // lobby (IsMe is this reader's to set)
  // stage; its IsController, IAmReady and SongMatch are this reader's to set (a money match's
  // room tells SongMatch itself).
  MultiplayerStage stage;
  std::vector<int> members;                // stage: the ids of the devices playing it
  int controller = -1;                     // stage: the id of the device that starts it
  std::optional<double> options_until;     // stage: room time (ms) the options close
  std::optional<double> start_at;          // stage: room time (ms) of the first beat
  std::string checksum;                    // stage: of the chosen song's file
  std::vector<MultiplayerStanding> board;  // board (IsMe is this reader's to set)
  bool final = false;                      // board: every device finished
  double t = 0, room = 0;                  // clock: the device's own time sent, the room's time
  std::optional<MultiplayerPickerWheel> wheel;  // wheel: nothing when the picker left its wheel
  double sync_at = 0;                           // sync: room time (ms) of the first click
  int clicks = 0;
  double interval_ms = 0;
  std::string text;  // error: what went wrong; bye: the reason
};
std::optional<RoomEvent> ReadRoomEvent(std::string_view text, std::string* why = nullptr);
std::string WriteRoomEvent(const RoomEvent& event);

// What a device said, as the room reads it.
struct DeviceFrame {
  enum class Kind {
    Hello,
    Players,
    Screen,
    Clock,
    Settings,
    Wheel,
    Select,
    Ready,
    Start,
    Loaded,
    Scores,
    Finished,
    Abort,
    Sync,
    Bye,
    Picker
  } kind = Kind::Hello;
  std::int64_t seq = 0;
  std::string name;                             // hello: the device's name
  int protocol = 0;                             // hello
  std::vector<MultiplayerLobbyPlayer> players;  // hello, players
  std::string screen;                           // screen
  double t = 0;                                 // clock: the device's own time (ms)
  double sync_ms = -1;                          // clock: its estimate's uncertainty, below 0: none
  MultiplayerSettings settings;                 // settings
  std::optional<MultiplayerPickerWheel> wheel;  // wheel
  MultiplayerSongChoice song;                   // select
  bool on = false;                              // ready, picker
  std::vector<MultiplayerScore> scores;         // scores
};
std::optional<DeviceFrame> ReadDeviceFrame(std::string_view text, std::string* why = nullptr);
std::string WriteDeviceFrame(const DeviceFrame& frame);

}  // namespace qlv::host
