#include "app/scenario_neighbours.hpp"

#include <chrono>
#include <functional>
#include <thread>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "host/host.hpp"

namespace qlv::app {
namespace {

constexpr double kSettleSeconds = 5;

}  // namespace

Neighbours::~Neighbours() {
  step_.reset();
  for (auto& named : devices_) named.second->session.Leave();
}

std::string Neighbours::CommandProblem(const std::vector<std::string>& args) {
  if (args.size() != 2) return "neighbour takes a name and host, join or leave";
  if (args[1] != "host" && args[1] != "join" && args[1] != "leave")
    return "neighbour " + args[0] + ": " + args[1] + " is not host, join or leave";
  return {};
}

Neighbours::Device& Neighbours::device(const std::string& name, Session& session) {
  for (auto& named : devices_)
    if (named.first == name) return *named.second;
  auto d = std::make_unique<Device>(sockets_);
  // The game's songs and log, but a clock, audio offset and clicks of its own.
  host::HostMultiplayerOptions o = session.host().multiplayer_options();
  o.network.discovery_port = RoomDiscoveryPortOf(session.out_dir());
  o.network.discovery_ports = kRoomDiscoveryPorts;
  o.device_name = name;
  o.get_offset = nullptr;
  o.set_offset = nullptr;
  o.click = nullptr;
  d->session.set_options(std::move(o));
  devices_.emplace_back(name, std::move(d));
  return *devices_.back().second;
}

void Neighbours::attach(Session& session) {
  // The devices hear their rooms on the game's frames, as the game does (a restart's new host
  // too).
  if (attached_ == &session.host()) return;
  attached_ = &session.host();
  step_ = session.host().loop.add(host::FrameStep::Network, [this](double) {
    sockets_.deliver();
    for (auto& named : devices_) named.second->session.deliver();
  });
}

void Neighbours::pump(Session& session) {
  sockets_.deliver();
  for (auto& named : devices_) named.second->session.deliver();
  // The game's network step without a frame: its clock and screens stand still.
  session.host().websockets.deliver();
  session.host().multiplayer.deliver();
}

bool Neighbours::settle(Session& session, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long>(kSettleSeconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    pump(session);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pump(session);
  return true;
}

std::optional<std::string> Neighbours::run(const Command& c, Session& session) {
  if (!session.rooms_offered()) return "neighbour needs rooms, before the game starts";
  const std::string& name = c.args[0];
  const std::string& what = c.args[1];
  attach(session);
  Device& d = device(name, session);
  host::HostMultiplayer& game = session.host().multiplayer;
  if (what == "leave") {
    d.session.Leave();
    return std::nullopt;
  }
  if (d.session.IsActive()) return name + " is in a room already";
  if (what == "host") {
    if (!d.session.Host(name)) return name + " could not host: " + d.session.GetLastError();
    // A game looking for rooms finds it before the command ends.
    if (game.browsing() && !settle(session, [&] {
          for (const MultiplayerFoundSession& f : game.GetFoundSessions())
            if (f.HostDevice == name) return true;
          return false;
        }))
      return "the game did not find " + name + "'s room";
    return std::nullopt;
  }
  // Joining: the game's own room where it hosts one, else the first room found.
  d.session.SetBrowsing(true);
  std::string key;
  const bool found = settle(session, [&] {
    for (const MultiplayerFoundSession& f : d.session.GetFoundSessions())
      if (game.GetRole() != "host" || f.Key == "127.0.0.1:" + std::to_string(game.room_port())) {
        key = f.Key;
        return true;
      }
    return false;
  });
  if (!found) {
    d.session.SetBrowsing(false);
    return name + " found no room to join";
  }
  const bool joined = d.session.JoinFound(key);
  d.session.SetBrowsing(false);
  if (!joined) return name + " could not join: " + d.session.GetLastError();
  // In the room once the room's own devices count this one.
  if (!settle(session, [&] {
        for (const MultiplayerLobbyDevice& m : d.session.GetLobby().Devices)
          if (m.Name == name && d.session.GetState() == "lobby") return true;
        return false;
      }))
    return name + " did not come into the room";
  return std::nullopt;
}

}  // namespace qlv::app
