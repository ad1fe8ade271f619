#pragma once
// Other devices on this network for the scenarios of the Play Together screen: each a session
// service of its own in the program (the host's, with its own messages), on 127.0.0.1 and on
// the run's own discovery range, so that the game finds their rooms and they find its.
//   neighbour NAME host [oldversion]   NAME hosts a room on this network (named after it); as
//                                      a device of another version of the game
//   neighbour NAME join                NAME joins the room the game hosts, else the first one
//                                      it finds that it can play in
//   neighbour NAME leave               NAME leaves its room
//   neighbour NAME silent              the room NAME hosts goes quiet without closing
//   neighbour NAME refuse              the room NAME hosts refuses new connections while it
//                                      still answers those who look for it
// and the game's own side of it:
//   roomnet down|up                    the game's network for rooms on this network is down
//                                      (an address no interface has) or up again
//   roomnet off|on                     the system's Local Network switch for the game is off
//                                      (nothing is looked for) or on again
//   roomwait none|connecting|lobby     waits until the game is out of any room, joining one, or
//                                      in one
// Each command waits (on the real clock, not the game's) until the network has done it, and the
// game's own session service hears what changed before the command returns, so that a picture
// taken after it shows the same on every run. Until the game starts the devices are not made.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "host/net/multiplayer.hpp"
#include "host/net/websocket_client.hpp"
#include "platform/subscription.hpp"

namespace qlv::app {

struct Command;
class Session;

class Neighbours {
 public:
  Neighbours() = default;
  ~Neighbours();
  Neighbours(const Neighbours&) = delete;
  Neighbours& operator=(const Neighbours&) = delete;

  // Whether the command is one of these.
  static bool Handles(const std::string& name);
  // Runs one of the commands above; the failed expectation's text, or nothing.
  std::optional<std::string> run(const Command& c, Session& session);

  static std::string CommandProblem(const std::vector<std::string>& args);
  static std::string NetworkProblem(const std::vector<std::string>& args);
  static std::string WaitProblem(const std::vector<std::string>& args);

 private:
  struct Device {
    explicit Device(host::BeastWebSocketClient& sockets) : session(sockets, messages) {}
    host::HostMessageBus messages;
    host::HostMultiplayer session;
  };
  Device& device(const std::string& name, Session& session);
  void attach(Session& session);
  // Every device's network step, and the game's.
  void pump(Session& session);
  // Pumps until `done` holds, for at most `seconds` of real time.
  bool settle(Session& session, const std::function<bool()>& done, double seconds = 5);
  std::optional<std::string> neighbour(const Command& c, Session& session);
  // Whether the game, looking for rooms, sees each room a device here hosts with the devices it
  // has now.
  bool counts_seen(Session& session) const;
  std::optional<std::string> network(const Command& c, Session& session);

  host::BeastWebSocketClient sockets_;
  std::vector<std::pair<std::string, std::unique_ptr<Device>>> devices_;
  Subscription step_;
  const void* attached_ = nullptr;                      // the host whose frames pump the devices
  std::optional<host::RoomNetworkOptions> network_up_;  // the game's, while it is down
};

}  // namespace qlv::app
