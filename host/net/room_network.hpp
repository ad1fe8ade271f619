#pragma once
// The network side of rooms on this network, on one thread of its own: the WebSocket server of
// a room this device hosts (Boost.Beast, on a port chosen as it starts), and the discovery
// protocol over UDP that finds such rooms (docs/play-together.md). What it hears waits in a
// queue until the frame thread takes it (`take`); what the frame thread sends is posted to the
// network thread. It answers clock questions on the network thread, at once, so that a device's
// estimate of the room's clock is not off by a frame.
//
// Rooms are looked for on the discovery address only (127.0.0.1 in tests and scenarios): a
// query goes to each port of the discovery range there, and a room answers on the first port of
// the range that is free. Answers are bounded and read into typed records; a room found is
// joined at the address its answer came from, never at one the answer names.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/net/room_protocol.hpp"
#include "platform/multiplayer.hpp"

namespace qlv::host {

struct RoomNetworkOptions {
  std::string address = "127.0.0.1";      // where a room is served and looked for
  unsigned short discovery_port = 47620;  // the first port of the discovery range
  int discovery_ports = 8;                // how many ports the range has
  double forget_seconds = 3;              // a room not heard again this long is forgotten
  double ask_every_seconds = 1;
  int protocol = kRoomProtocol;  // the room protocol this device speaks (another for tests)
};

// What a hosted room tells those who look for it.
struct RoomAnnounce {
  std::string name;
  std::string host_device;
  int devices = 0;
  int max_devices = 0;
};

// A room found, as its answer said and where it came from.
struct FoundRoom {
  MultiplayerFoundSession session;
  std::string address;      // the answer's sender
  unsigned short port = 0;  // the room's WebSocket port
};

// What the network thread heard for the frame thread.
struct RoomNetworkItem {
  enum class Kind { Open, Frame, Closed, Dropped } kind = Kind::Frame;
  int connection = 0;
  std::string text;  // a frame; for Dropped, why it was dropped unread
};

class RoomNetwork {
 public:
  explicit RoomNetwork(RoomNetworkOptions options);
  ~RoomNetwork();
  RoomNetwork(const RoomNetwork&) = delete;
  RoomNetwork& operator=(const RoomNetwork&) = delete;

  // Starts serving a room: its WebSocket port, or nothing (with why) when it cannot. `now`
  // is the room's clock (ms), called on the network thread.
  std::optional<unsigned short> serve(std::function<double()> now, std::string* why);
  void stop_serving();
  // For tests and scenarios: the served room's port stops listening (a connection to it is
  // refused) while its discovery answers go on naming it, as when a device's room server has
  // stopped but the device still answers; the room's connections stay.
  void stop_listening();
  // What a hosted room answers to a discovery query; safe from any thread.
  void announce(const RoomAnnounce& room);
  void send(int connection, std::string text);
  void close(int connection);
  std::vector<RoomNetworkItem> take();

  // Looking for rooms: on or off.
  void browse(bool on);
  // The rooms found now, and whether the list changed since the last call.
  std::vector<FoundRoom> found(bool* changed);
  // Why looking for rooms fails now, empty when it does not.
  std::string discovery_error() const;

  // For tests and scenarios: a hosted room that goes quiet without closing (a device hung or cut
  // off): from now on nothing is sent over its connections, clock answers included, until it is
  // switched back.
  void set_silent(bool on);

  // Bytes of room frames sent and received by the server, for measurement.
  std::uint64_t bytes_sent() const;
  std::uint64_t bytes_received() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace qlv::host
