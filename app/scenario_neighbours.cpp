#include "app/scenario_neighbours.hpp"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "host/host.hpp"

namespace qlv::app {
namespace {

// An address of the documentation range, which no interface of this machine has.
constexpr const char* kNoNetwork = "192.0.2.1";

bool Hosts(const host::HostMultiplayer& game, const std::string& name) {
  for (const MultiplayerFoundSession& f : game.GetFoundSessions())
    if (f.HostDevice == name) return true;
  return false;
}

// Whether the game is in the room that device NAME hosts (the room's device 0).
bool InRoomOf(const host::HostMultiplayer& game, const std::string& name) {
  if (game.GetRole() != "client") return false;
  for (const MultiplayerLobbyDevice& d : game.GetLobby().Devices)
    if (d.Id == 0 && d.Name == name) return true;
  return false;
}

bool HasDevice(const host::HostMultiplayer& game, const std::string& name) {
  for (const MultiplayerLobbyDevice& d : game.GetLobby().Devices)
    if (d.Name == name) return true;
  return false;
}

}  // namespace

Neighbours::~Neighbours() {
  step_.reset();
  for (auto& named : devices_) named.second->session.Leave();
}

bool Neighbours::Handles(const std::string& name) {
  return name == "neighbour" || name == "roomnet" || name == "roomwait";
}

std::string Neighbours::CommandProblem(const std::vector<std::string>& args) {
  if (args.size() < 2) return "neighbour takes a name and host, join, leave, silent or refuse";
  if (args[1] != "host" && args[1] != "join" && args[1] != "leave" && args[1] != "silent" &&
      args[1] != "refuse")
    return "neighbour " + args[0] + ": " + args[1] + " is not host, join, leave, silent or refuse";
  if (args.size() == 3 && !(args[1] == "host" && args[2] == "oldversion"))
    return "neighbour " + args[0] + ": only host takes oldversion: " + args[2];
  return {};
}

std::string Neighbours::NetworkProblem(const std::vector<std::string>& args) {
  const std::string& a = args[0];
  return a == "down" || a == "up" || a == "off" || a == "on"
             ? ""
             : "roomnet is down, up, off or on: " + a;
}

std::string Neighbours::WaitProblem(const std::vector<std::string>& args) {
  return args[0] == "none" || args[0] == "connecting" || args[0] == "lobby"
             ? ""
             : "roomwait is none, connecting or lobby: " + args[0];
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

bool Neighbours::settle(Session& session, const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    pump(session);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pump(session);
  return true;
}

bool Neighbours::counts_seen(Session& session) const {
  const host::HostMultiplayer& game = session.host().multiplayer;
  if (!game.browsing()) return true;
  for (const auto& [name, d] : devices_) {
    if (d->session.GetRole() != "host") continue;
    const int devices = static_cast<int>(d->session.GetLobby().Devices.size());
    bool seen = false;
    for (const MultiplayerFoundSession& f : game.GetFoundSessions())
      seen = seen || (f.HostDevice == name && f.Devices == devices);
    if (!seen) return false;
  }
  return true;
}

std::optional<std::string> Neighbours::run(const Command& c, Session& session) {
  if (!session.rooms_offered()) return c.name + " needs rooms, before the game starts";
  attach(session);
  if (c.name == "neighbour") return neighbour(c, session);
  return network(c, session);
}

std::optional<std::string> Neighbours::network(const Command& c, Session& session) {
  host::HostMultiplayer& game = session.host().multiplayer;
  const std::string& what = c.args[0];
  if (c.name == "roomwait") {
    const bool done = settle(session, [&] {
      if (what == "none") return game.GetRole() == "none";
      return game.GetRole() != "none" && game.GetState() == what;
    });
    if (!done) return "the game is not " + what + " but " + game.GetRole() + " " + game.GetState();
    return std::nullopt;
  }
  if (what == "off" || what == "on") {
    // The system's Local Network switch: the game stops looking for rooms, or looks again.
    game.set_local_network_off(what == "off");
    if (what == "off" && !game.GetFoundSessions().empty())
      return "the game still lists rooms with Local Network off";
    if (what == "on" && !settle(session, [&] { return counts_seen(session); }))
      return "the game did not find the rooms again with Local Network on";
    return std::nullopt;
  }
  if (what == "down") {
    if (!network_up_) network_up_ = game.network();
    host::RoomNetworkOptions down = *network_up_;
    down.address = kNoNetwork;
    game.set_network(std::move(down));
  } else if (network_up_) {
    game.set_network(*std::exchange(network_up_, std::nullopt));
  }
  // A game looking for rooms has found out whether it can.
  if (game.browsing() &&
      !settle(session, [&] { return game.GetDiscoveryError().empty() == (what == "up"); }))
    return "the game's looking for rooms did not follow the network " + what;
  return std::nullopt;
}

std::optional<std::string> Neighbours::neighbour(const Command& c, Session& session) {
  const std::string& name = c.args[0];
  const std::string& what = c.args[1];
  Device& d = device(name, session);
  host::HostMultiplayer& game = session.host().multiplayer;
  if (what == "leave") {
    const bool hosting = d.session.GetRole() == "host";
    const bool game_in_room = InRoomOf(game, name);
    const bool game_hosts_it = game.GetRole() == "host" && HasDevice(game, name);
    d.session.Leave();
    // The game hears it: out of the room that closed, the device gone from its own, the room
    // forgotten once it stops answering the game's questions.
    if (game_in_room && !settle(session, [&] { return game.GetRole() == "none"; }))
      return "the game did not hear " + name + "'s room close";
    if (game_hosts_it && !settle(session, [&] { return !HasDevice(game, name); }))
      return "the game's room did not see " + name + " go";
    if (hosting && game.browsing() &&
        !settle(
            session, [&] { return !Hosts(game, name); }, 10))
      return "the game did not forget " + name + "'s room";
    if (!settle(session, [&] { return counts_seen(session); }))
      return "the game did not see the rooms' devices after " + name + " left";
    return std::nullopt;
  }
  if (what == "silent") {
    if (d.session.GetRole() != "host") return name + " hosts no room";
    const bool game_in_room = InRoomOf(game, name);
    d.session.set_silent(true);
    // The game gives the room up once it has not heard it for its time-out.
    if (game_in_room &&
        !settle(
            session, [&] { return game.GetRole() == "none"; }, game.silent_ms() / 1000 + 5))
      return "the game did not give up " + name + "'s silent room";
    // The quiet room still hears the game go, and counts its devices without it.
    const std::string me = game.GetDeviceName().value_or("");
    if (game_in_room && !settle(session, [&] { return !HasDevice(d.session, me); }))
      return name + "'s silent room did not see the game go";
    // Its room still answers those who look for it, without this game.
    if (!settle(session, [&] { return counts_seen(session); }))
      return "the game did not see " + name + "'s room without it";
    return std::nullopt;
  }
  if (what == "refuse") {
    if (d.session.GetRole() != "host") return name + " hosts no room";
    d.session.stop_listening();
    // The game still finds the room: its answers go on.
    if (!settle(session, [&] { return !game.browsing() || Hosts(game, name); }))
      return "the game lost " + name + "'s room";
    return std::nullopt;
  }
  if (d.session.IsActive()) return name + " is in a room already";
  if (what == "host") {
    if (c.args.size() == 3) {
      host::RoomNetworkOptions other = d.session.network();
      other.protocol = host::kRoomProtocol + 1;
      d.session.set_network(std::move(other));
    }
    if (!d.session.Host(name)) return name + " could not host: " + d.session.GetLastError();
    // A game looking for rooms finds it before the command ends.
    if (game.browsing() &&
        !settle(session, [&] { return Hosts(game, name) && counts_seen(session); }))
      return "the game did not find " + name + "'s room";
    return std::nullopt;
  }
  // Joining: the game's own room where it hosts one, else the first room found.
  d.session.SetBrowsing(true);
  std::string key;
  const bool found = settle(session, [&] {
    for (const MultiplayerFoundSession& f : d.session.GetFoundSessions())
      if (game.GetRole() != "host" ? f.Compatible
                                   : f.Key == "127.0.0.1:" + std::to_string(game.room_port())) {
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
  if (!settle(session, [&] { return counts_seen(session); }))
    return "the game did not see " + name + " in the room";
  return std::nullopt;
}

}  // namespace qlv::app
