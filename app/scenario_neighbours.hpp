#pragma once
// Other devices on this network for the scenarios of the Play Together screen: each a session
// service of its own in the program (the host's, with its own messages), on 127.0.0.1 and on
// the run's own discovery range, so that the game finds their rooms and they find its.
//   neighbour NAME host    NAME hosts a room on this network (named after it)
//   neighbour NAME join    NAME joins the room the game hosts, else the first one it finds
//   neighbour NAME leave   NAME leaves its room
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

  // Runs one "neighbour" command; the failed expectation's text, or nothing.
  std::optional<std::string> run(const Command& c, Session& session);

  static std::string CommandProblem(const std::vector<std::string>& args);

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
  // Pumps until `done` holds, for at most a few seconds of real time.
  bool settle(Session& session, const std::function<bool()>& done);

  host::BeastWebSocketClient sockets_;
  std::vector<std::pair<std::string, std::unique_ptr<Device>>> devices_;
  Subscription step_;
  const void* attached_ = nullptr;  // the host whose frames pump the devices
};

}  // namespace qlv::app
