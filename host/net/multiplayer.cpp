/*
 * Runs this device's part in a shared play session, as the host of a local room or as a client of
 * a local or online one. Frames from the room pass through event, which checks their order, into
 * take, which updates the lobby, stage, board and clock and broadcasts what changed. Outgoing
 * frames are numbered in tell. A host reaches its own hub as device 0 through two queues, so both
 * roles share that path. deliver has to be called regularly: it moves the host's traffic, pings as
 * a client and sounds the sync clicks. A room that sends no welcome is treated as a money match's.
 */
#include "host/net/multiplayer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "host/net/http_client.hpp"
#include "platform/log.hpp"
#include "platform/messages.hpp"

namespace qlv::host {
namespace {

constexpr const char* kUnreachable = "The match's room can't be reached.";
constexpr const char* kNotTheService = "That room isn't on the online service.";
constexpr const char* kGoneAway = "The room stopped answering.";
constexpr const char* kRoomClosed = "The room closed.";
constexpr const char* kNoSuchRoom = "That room isn't there any more.";
constexpr int kNoSuchPlace = 404;  // the service's answer to a socket of a room it doesn't have
// The clock estimate rests on this many of the latest answers; older ones fall out, so a lucky
// early sample can't hold the offset for the whole session.
constexpr std::size_t kClockSamples = 16;

// Close codes after which an online session is over. With other codes the session goes back to
// "connecting" and waits for its socket to reconnect.
bool EndsSession(int code) {
  return code == room_close::kMatchEnded || code == room_close::kPlaceTaken ||
         code == room_close::kNotAPlayer || code == room_close::kSignInInvalid;
}

// An address's scheme, host (in lower case) and port (the scheme's own when none is written).
struct Where {
  std::string scheme, host;
  int port = 0;
};

std::optional<Where> WhereOf(const std::string& url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos) return std::nullopt;
  Where w;
  w.scheme = url.substr(0, colon);
  const std::size_t start = colon + 3;
  const std::size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
  // In "name@host" the real host is what follows the @, so such an address is refused instead of
  // being split.
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  const std::size_t port_at = authority.rfind(':');
  if (port_at != std::string::npos) {
    const std::string digits = authority.substr(port_at + 1);
    // Five digits at most fit an int, so std::stoi can't throw on what passes here. "host:" with
    // nothing after the colon gives no address.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c) != 0; }))
      return std::nullopt;
    w.port = std::stoi(digits);
    authority.resize(port_at);
  } else {
    w.port = (w.scheme == "https" || w.scheme == "wss") ? 443 : 80;
  }
  for (char& c : authority) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  w.host = authority;
  return w;
}

bool OnService(const std::string& room, const std::string& service) {
  const std::optional<Where> r = WhereOf(room), s = WhereOf(service);
  return r && s && (r->scheme == "ws" || r->scheme == "wss") && r->host == s->host &&
         r->port == s->port;
}

}  // namespace

// "different" needs both checksums to be known and unequal; when either is empty, a song that is
// here counts as "found".
std::string SongMatchOf(bool have, const std::string& own, const std::string& room) {
  if (!have) return "missing";
  return !own.empty() && !room.empty() && own != room ? "different" : "found";
}

HostMultiplayer::HostMultiplayer(WebSocketClient& sockets, MessageBus& messages,
                                 HostMultiplayerOptions options)
    : sockets_(sockets), messages_(messages), options_(std::move(options)) {}

HostMultiplayer::~HostMultiplayer() {
  if (socket_) socket_->close();
}

void HostMultiplayer::set_options(HostMultiplayerOptions options) {
  options_ = std::move(options);
  // It was built from the old network options; Host or follow_browsing builds another when it next
  // needs one.
  network_.reset();
}

double HostMultiplayer::steady_ms() const {
  using namespace std::chrono;
  // The steady clock doesn't jump when the system's time is set, but its zero differs between
  // machines, which is why a client has to learn an offset.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds on the room's clock, the scale of start times and sync clicks. A host opened at
// 50000 reads 3500 at 53500 with no skew; a client whose own clock says 900000 gets the same 3500
// from an offset of -896500.
double HostMultiplayer::room_now() const {
  if (role_ == Role::Host) return steady_ms() - room_epoch_ms_ + room_skew_ms_;
  return steady_ms() + offset_ms_;
}

void HostMultiplayer::log(const std::string& line) const {
  if (options_.log) options_.log->warn(line);
}

void HostMultiplayer::changed(const char* message) {
  messages_.broadcast(message);
}

std::string HostMultiplayer::GetRole() const {
  switch (role_) {
    case Role::Host:
      return "host";
    case Role::Client:
      return "client";
    case Role::None:
      break;
  }
  return "none";
}

// ---- Session

void HostMultiplayer::begin(Role role, Kind kind) {
  // Wipes what an earlier session left, so its lobby, board or clock samples can't show in the new
  // one. The socket, hub and last_error_ are not touched: Leave and the callers see to those.
  role_ = role;
  kind_ = kind;
  state_ = "connecting";
  last_close_code_ = 0;
  last_bye_.clear();
  refusal_.clear();
  my_id_ = -1;
  welcomed_ = false;
  seq_out_ = seq_in_ = 0;
  lobby_ = {};
  stage_ = {};
  stage_.kind = RoomEvent::Kind::Stage;
  ready_ = false;
  board_.clear();
  board_final_ = false;
  wheel_.reset();
  clicks_.clear();
  samples_.clear();
  answers_ = 0;
  offset_ms_ = 0;
  uncertainty_ms_ = 0;
  next_ping_ms_ = 0;
  heard_at_ = steady_ms();
  client_bytes_ = 0;
}

// The current session is left first, even if hosting then fails. An empty name keeps the one
// already in the options.
bool HostMultiplayer::Host(const std::string& device_name) {
  Leave();
  last_error_.clear();
  if (!device_name.empty()) options_.device_name = CutOnCharacter(device_name, kRoomNameBytes);
  if (!network_) network_ = std::make_unique<RoomNetwork>(options_.network);
  // Set before serve, because the clock function handed over there copies it.
  room_epoch_ms_ = steady_ms();
  std::string why;
  // The clock function holds copies and doesn't read this object, since the network thread uses it
  // to answer remote devices. Its sum is the host's room_now, so both give the same room time.
  const std::optional<unsigned short> port = network_->serve(
      [epoch = room_epoch_ms_, skew = room_skew_ms_] {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count() -
               epoch + skew;
      },
      &why);
  if (!port) {
    last_error_ = "Couldn't host a room: " + why;
    log("Play together: " + last_error_);
    return false;
  }
  room_port_ = *port;
  // Reached with the port open; a failed serve returns with the role still None.
  begin(Role::Host, Kind::Lan);
  RoomHub::Options hub;
  hub.name = options_.device_name + "'s room";
  hub.silent_ms = options_.silent_ms;
  hub.answers_clock = false;  // the network thread answers remote devices; device 0 needs none
  hub.seed = static_cast<std::uint64_t>(room_epoch_ms_);
  hub.protocol = options_.network.protocol;
  hub_ = std::make_unique<RoomHub>(
      hub, [this] { return room_now(); },
      [this](int id, const std::string& text) {
        // This device's frames are queued, not read on the spot, so event doesn't run in the
        // middle of a hub call. host_step reads them.
        if (id == 0) return from_hub_.push_back(text);
        for (const auto& [connection, device] : connections_)
          if (device == id) network_->send(connection, text);
      },
      [this](int id) {
        for (auto it = connections_.begin(); it != connections_.end(); ++it)
          if (it->second == id) {
            // The connection is forgotten here, so its later Closed item finds no device and
            // hub_->gone isn't called for it. Erasing invalidates the iterator, hence the return
            // straight after.
            network_->close(it->first);
            connections_.erase(it);
            return;
          }
      },
      [this](const std::string& line) { log(line); });
  // Has to be the hub's first join: the send function above takes id 0 for this device, and remote
  // devices join later, in host_step.
  hub_->welcome(hub_->join().value_or(0));  // this device: 0
  changed(kMultiplayerStateChanged);
  // One step at once, so the welcome just queued is read and answered before Host returns.
  deliver();
  return true;
}

// An unknown key or an incompatible room fails before Leave, so the current session goes on. A
// refused address is found out after it, when that session has already ended.
bool HostMultiplayer::JoinFound(const std::string& key) {
  const auto it = std::find_if(found_.begin(), found_.end(),
                               [&](const FoundRoom& r) { return r.session.Key == key; });
  if (it == found_.end()) {
    last_error_ = kNoSuchRoom;
    return false;
  }
  if (!it->session.Compatible) {
    last_error_ = "That room runs a different version of Quorlavine.";
    return false;
  }
  const std::string url = "ws://" + it->address + ":" + std::to_string(it->port) + "/room";
  Leave();
  last_error_.clear();
  if (RefusedAddress(url)) {
    last_error_ = "That room can't be reached.";
    return false;
  }
  // Comes before the socket opens, because heard goes by kind_ to decide what a close or an error
  // means.
  begin(Role::Client, Kind::Lan);
  SocketOptions socket;
  socket.url = url;
  // A local room that drops the connection is over for this device: heard ends the session on a
  // close or an error.
  socket.reconnect = false;
  socket.ping_seconds = 2;
  socket.pong_timeout = options_.silent_ms / 1000;
  socket_ = sockets_.open(std::move(socket), [this](const SocketItem& item) { heard(item); });
  changed(kMultiplayerStateChanged);
  return true;
}

// Ends the current session before looking at the arguments, so a refused address also leaves this
// device without a room.
std::optional<bool> HostMultiplayer::JoinUrl(const std::string& url, const std::string& token) {
  Leave();
  retired_.reset();
  last_error_.clear();
  if (url.empty() || token.empty() || RefusedAddress(url) ||
      !(url.starts_with("ws://") || url.starts_with("wss://"))) {
    last_error_ = kUnreachable;
    return false;
  }
  // The account's token goes only to the service it belongs to.
  const std::string service = options_.service_url ? options_.service_url() : std::string();
  if (!OnService(url, service)) {
    last_error_ = kNotTheService;
    log("Play together: refused to send the account's token to a room off the service");
    return false;
  }
  SocketOptions socket;
  socket.url = url + (url.find('?') == std::string::npos ? "?" : "&") + "token=" + token;
  socket.reconnect = true;
  begin(Role::Client, Kind::Online);
  socket_ = sockets_.open(std::move(socket), [this](const SocketItem& item) { heard(item); });
  changed(kMultiplayerStateChanged);
  return true;
}

void HostMultiplayer::Leave() {
  if (role_ == Role::None) return;
  // Bye has to go out while the socket is open and welcomed_ still holds, or tell would drop it.
  if (role_ == Role::Client && socket_ && welcomed_) tell(DeviceFrame::Kind::Bye);
  if (socket_) socket_->close();
  socket_.reset();
  if (hub_) {
    hub_.reset();
    // Stops the serving but keeps the network object, so browsing can go on after the room is
    // gone. The queues are emptied because their frames were meant for the old hub.
    network_->stop_serving();
    connections_.clear();
    to_hub_.clear();
    from_hub_.clear();
    room_port_ = 0;
  }
  role_ = Role::None;
  kind_ = Kind::None;
  state_.clear();
  changed(kMultiplayerStateChanged);
}

// The client's way out when the room or the connection ends the session. An empty error means an
// ordinary end: the state change is broadcast without an error message. The lobby and board stay
// in memory, but their getters answer empty while the role is None.
void HostMultiplayer::end(const std::string& error) {
  if (socket_) socket_->close();
  // Heard from inside the socket's own callback: it goes at the next join or with the service.
  retired_ = std::move(socket_);
  role_ = Role::None;
  kind_ = Kind::None;
  state_.clear();
  if (!error.empty()) {
    last_error_ = error;
    log("Play together: " + error);
    changed(kMultiplayerError);
  }
  changed(kMultiplayerStateChanged);
}

void HostMultiplayer::SetPlayers(const std::vector<MultiplayerLobbyPlayer>& players) {
  // Keeps at most two players, those in slots 1 and 2, and skips the rest. Before a welcome they
  // are just remembered, and the hello carries them.
  players_.clear();
  for (const MultiplayerLobbyPlayer& p : players)
    if (players_.size() < 2 && (p.Slot == 1 || p.Slot == 2))
      players_.push_back({CutOnCharacter(p.Name, kRoomNameBytes), p.Slot});
  if (welcomed_) {
    DeviceFrame f;
    f.kind = DeviceFrame::Kind::Players;
    f.players = players_;
    tell(std::move(f));
  }
}

void HostMultiplayer::SetScreen(const std::string& screen) {
  if (screen_ == screen) return;
  // Remembered without a room too: take sends it after the hello, unless it is "lobby".
  screen_ = CutOnCharacter(screen, 16);
  if (welcomed_) {
    DeviceFrame f;
    f.kind = DeviceFrame::Kind::Screen;
    f.screen = screen_;
    tell(std::move(f));
  }
}

void HostMultiplayer::set_network(RoomNetworkOptions network) {
  // An online session runs over its own socket, so a new local network doesn't end it.
  if (kind_ == Kind::Lan) Leave();
  const bool was_browsing = browsing_;
  // Turned off first, so that network_browsing_ is false when browsing is asked for again;
  // otherwise follow_browsing would see no change and the new network wouldn't be told to browse.
  SetBrowsing(false);
  network_.reset();
  options_.network = std::move(network);
  if (was_browsing) SetBrowsing(true);
}

void HostMultiplayer::set_silent(bool on) {
  if (network_) network_->set_silent(on);
}

void HostMultiplayer::stop_listening() {
  if (network_ && role_ == Role::Host) network_->stop_listening();
}

// ---- Discovery

void HostMultiplayer::SetBrowsing(bool on) {
  browsing_ = on;
  follow_browsing();
}

void HostMultiplayer::follow_browsing() {
  // browsing_ is what was asked for and network_browsing_ what is in force. Keeping them apart
  // lets browsing resume by itself once the local network is back.
  const bool on = browsing_ && !local_network_off_;
  if (network_browsing_ == on) return;
  network_browsing_ = on;
  if (!network_ && !on) return;
  if (!network_) network_ = std::make_unique<RoomNetwork>(options_.network);
  network_->browse(on);
  // Rooms found earlier are no longer kept up to date, so the list is emptied when browsing stops.
  if (!on && !found_.empty()) {
    found_.clear();
    changed(kMultiplayerSessionsChanged);
  }
}

void HostMultiplayer::set_local_network_off(bool off) {
  if (local_network_off_ == off) return;
  local_network_off_ = off;
  follow_browsing();
  changed(kMultiplayerSessionsChanged);
}

std::optional<bool> HostMultiplayer::OpenLocalNetworkSettings() {
  ++settings_opened_;
  log("Play together: opened the system's Local Network settings");
  return true;
}

std::vector<MultiplayerFoundSession> HostMultiplayer::GetFoundSessions() const {
  std::vector<MultiplayerFoundSession> out;
  for (const FoundRoom& r : found_) out.push_back(r.session);
  return out;
}

std::string HostMultiplayer::GetDiscoveryError() const {
  return network_ && network_browsing_ ? network_->discovery_error() : std::string();
}

// ---- Frames

void HostMultiplayer::tell(DeviceFrame f) {
  // The number is taken before the checks below, so a frame that can't be sent leaves a gap but
  // the numbers still rise.
  f.seq = ++seq_out_;
  std::string text = WriteDeviceFrame(f);
  // The host's own frames wait for host_step, which hands them to the hub as device 0's.
  if (role_ == Role::Host) return to_hub_.push_back(std::move(text));
  // A client's frames are dropped, not kept, until the room has welcomed it. After a reconnect
  // that means waiting for the next welcome.
  if (!socket_ || !socket_->connected() || !welcomed_) return;
  client_bytes_ += text.size();
  socket_->send(std::move(text), [](bool) {});
}

void HostMultiplayer::tell(DeviceFrame::Kind kind) {
  DeviceFrame f;
  f.kind = kind;
  tell(std::move(f));
}

void HostMultiplayer::heard(const SocketItem& item) {
  switch (item.kind) {
    case SocketItemKind::Open:
      // A room of the session protocol welcomes; a money match's room starts with its lobby.
      welcomed_ = false;
      // Frames on a new connection aren't measured against the numbers of the one before.
      seq_in_ = 0;
      break;
    case SocketItemKind::Message:
      client_bytes_ += item.text.size();
      event(item.text);
      break;
    case SocketItemKind::Close:
      last_close_code_ = item.code;
      if (kind_ == Kind::Lan) return end(refusal_.empty() ? kRoomClosed : refusal_);
      // The reason stays in last_close_code_; no error is broadcast.
      if (EndsSession(item.code)) return end({});
      state_ = "connecting";  // the socket connects again by itself
      welcomed_ = false;
      changed(kMultiplayerStateChanged);
      break;
    case SocketItemKind::Error:
      // The room's own refusal explains most, so it goes first. Without one, "connecting" means
      // this device didn't get in, and any other state means the room was lost.
      if (kind_ == Kind::Lan)
        return end(!refusal_.empty()        ? refusal_
                   : state_ == "connecting" ? "That room can't be reached."
                                            : kRoomClosed);
      // The service has no such room (it closed it): connecting again would never get in.
      if (item.code == kNoSuchPlace) return end(kNoSuchRoom);
      state_ = "connecting";
      welcomed_ = false;
      changed(kMultiplayerStateChanged);
      break;
  }
}

void HostMultiplayer::event(const std::string& text) {
  std::string why;
  std::optional<RoomEvent> e = ReadRoomEvent(text, &why);
  if (!e) {
    log("Play together: dropped a frame from the room: " + why);
    return;
  }
  // Before a welcome, a frame without a number skips the order check; that is how a money match's
  // frames get through.
  if (e->seq > 0 || welcomed_) {
    // The session protocol numbers every frame but the clock's answers.
    if (e->kind != RoomEvent::Kind::Clock && e->kind != RoomEvent::Kind::Welcome &&
        e->seq <= seq_in_) {
      log("Play together: dropped a frame from the room: out of order");
      return;
    }
    if (e->kind != RoomEvent::Kind::Clock) seq_in_ = std::max(seq_in_, e->seq);
  }
  // Frames dropped above don't count as a sign of life. Clock answers do, so the pings keep a
  // quiet room from looking gone.
  heard_at_ = steady_ms();
  take(*e);
}

void HostMultiplayer::take(RoomEvent& e) {
  switch (e.kind) {
    case RoomEvent::Kind::Welcome:
      if (welcomed_) return log("Play together: dropped a second welcome");
      // Set before the hello, because a client's tell sends nothing until it holds.
      welcomed_ = true;
      my_id_ = e.id;
      seq_in_ = e.seq;
      {
        DeviceFrame hello;
        hello.kind = DeviceFrame::Kind::Hello;
        hello.name = options_.device_name;
        hello.protocol = options_.network.protocol;
        hello.players = players_;
        tell(std::move(hello));
        if (screen_ != "lobby") {
          DeviceFrame screen;
          screen.kind = DeviceFrame::Kind::Screen;
          screen.screen = screen_;
          tell(std::move(screen));
        }
      }
      // A host reads the room's clock directly and needs no samples.
      if (role_ == Role::Client) ping();
      return;
    case RoomEvent::Kind::Lobby: {
      const MultiplayerLobbyDevice* before = me();
      // Taken as a value now: the next line replaces the list that before points into.
      const bool was_picker = before && before->IsPicker;
      lobby_ = std::move(e.lobby);
      // The room's list doesn't decide who "me" is. Without a welcome no device is marked, so me()
      // finds none.
      for (MultiplayerLobbyDevice& d : lobby_.Devices) d.IsMe = welcomed_ && d.Id == my_id_;
      if (state_ == "connecting") {
        state_ = "lobby";
        changed(kMultiplayerStateChanged);
      }
      changed(kMultiplayerLobbyChanged);
      const MultiplayerLobbyDevice* now = me();
      if ((now && now->IsPicker) != was_picker) changed(kMultiplayerPickerChanged);
      return;
    }
    case RoomEvent::Kind::Stage: {
      // A copy to compare with, so that a stage sent again with one detail changed doesn't
      // announce its phase a second time.
      const RoomEvent before = stage_;
      stage_ = std::move(e);
      const std::string& phase = stage_.stage.Phase;
      if (phase != "selected") ready_ = false;
      const bool playing = phase == "selected" || phase == "started";
      const bool money = !welcomed_;  // a money match's room tells every stage it has
      if (money || playing) state_ = "stage";
      // A session's room returns to the lobby once the phase is neither "selected" nor "started",
      // for example at "results". A money match stays in "stage".
      if (!money && !playing && state_ == "stage") state_ = "lobby";
      // The same song sent again while still selected keeps the board and says nothing; a new
      // song, or any selected stage of a money match, starts with an empty board.
      if (phase == "selected" &&
          (before.stage.Phase != "selected" || before.stage.Song != stage_.stage.Song || money)) {
        board_.clear();
        board_final_ = false;
        changed(kMultiplayerSongSelected);
      }
      if (stage_.stage.Go && !before.stage.Go) changed(kMultiplayerStageGo);
      if (phase == "started" && (before.stage.Phase != "started" || money))
        changed(kMultiplayerStageStarted);
      if (phase == "aborted" && (before.stage.Phase != "aborted" || money))
        changed(kMultiplayerStageAborted);
      if (phase == "results" && (before.stage.Phase != "results" || money))
        changed(kMultiplayerResults);
      return;
    }
    case RoomEvent::Kind::Board:
      board_ = std::move(e.board);
      for (MultiplayerStanding& s : board_) s.IsMe = welcomed_ && s.Peer == my_id_;
      board_final_ = e.final;
      changed(kMultiplayerScoreboardChanged);
      return;
    case RoomEvent::Kind::Clock: {
      const double now = steady_ms();
      const double rtt = now - e.t;
      // e.t is this device's own time as sent in the ping. A negative trip, or one longer than the
      // silence limit, can't give a usable sample.
      if (rtt < 0 || rtt > options_.silent_ms) return log("Play together: dropped a clock answer");
      // Assumes the answer was written halfway through the trip. Sent at 1000, back at 1040 with
      // room time 5000: the trip is 40 and the offset 5000 + 20 - 1040 = 3980.
      samples_.push_back({rtt, e.room + rtt / 2 - now});
      if (samples_.size() > kClockSamples) samples_.pop_front();
      // The shortest trip leaves least room for error, at most half its length. Of trips of 40, 12
      // and 90 ms the second sets the offset, with an uncertainty of 6.
      const ClockSample& best = *std::min_element(
          samples_.begin(), samples_.end(),
          [](const ClockSample& a, const ClockSample& b) { return a.rtt < b.rtt; });
      offset_ms_ = best.offset;
      uncertainty_ms_ = best.rtt / 2;
      ++answers_;
      return;
    }
    case RoomEvent::Kind::Wheel:
      wheel_ = std::move(e.wheel);
      changed(kMultiplayerPickerBrowsing);
      return;
    case RoomEvent::Kind::Sync:
      clicks_.clear();
      // Room times: a start of 10000, an interval of 500 and three clicks give 10000, 10500 and
      // 11000.
      for (int i = 0; i < e.clicks; ++i) clicks_.push_back(e.sync_at + i * e.interval_ms);
      changed(kMultiplayerSyncTest);
      return;
    case RoomEvent::Kind::Error:
      // Said before the room took this device in (full, another version): the reason it goes.
      if (kind_ == Kind::Lan && state_ == "connecting") refusal_ = e.text;
      last_error_ = e.text;
      changed(kMultiplayerError);
      return;
    case RoomEvent::Kind::Bye:
      last_bye_ = std::move(e.text);
      return;
  }
}

// ---- The network step

void HostMultiplayer::deliver() {
  if (network_ && network_browsing_) {
    bool found_changed = false;
    std::vector<FoundRoom> found = network_->found(&found_changed);
    if (found_changed) {
      found_ = std::move(found);
      changed(kMultiplayerSessionsChanged);
    }
  }
  if (role_ == Role::Host) host_step();
  // The role is read again, since listeners called during the host's step may have changed it.
  if (role_ == Role::Client) client_step();
  if (!clicks_.empty()) {
    // A positive audio offset holds the clicks back: with 30 ms, a click due at 10000 sounds once
    // the room's clock reaches 10030. A late step plays all that are due, in order.
    const double now = room_now() - GetAudioOffsetMs();
    while (!clicks_.empty() && clicks_.front() <= now) {
      clicks_.erase(clicks_.begin());
      if (options_.click) options_.click();
    }
  }
}

void HostMultiplayer::host_step() {
  for (RoomNetworkItem& item : network_->take()) {
    switch (item.kind) {
      case RoomNetworkItem::Kind::Open:
        if (std::optional<int> id = hub_->join()) {
          // Recorded before the welcome, because the hub's send function finds the connection
          // through this map.
          connections_[item.connection] = *id;
          hub_->welcome(*id);
        } else {
          log("Room: turned a device away: the room is full");
          network_->send(item.connection, RoomHub::FullRoomFrame());
          network_->close(item.connection);
        }
        break;
      case RoomNetworkItem::Kind::Frame:
        if (auto it = connections_.find(item.connection); it != connections_.end())
          hub_->heard(it->second, item.text);
        break;
      case RoomNetworkItem::Kind::Dropped:
        log("Room: dropped a frame from device " +
            (connections_.count(item.connection) ? std::to_string(connections_[item.connection])
                                                 : std::string("?")) +
            ": " + item.text);
        break;
      case RoomNetworkItem::Kind::Closed:
        if (auto it = connections_.find(item.connection); it != connections_.end()) {
          const int id = it->second;
          // Erased before the hub hears of it, so nothing the hub says about the departure is sent
          // to the closed connection.
          connections_.erase(it);
          hub_->gone(id);
        }
        break;
    }
    if (!hub_) return;
  }
  // Device 0's frames, both ways, until neither side has more to say.
  for (int round = 0; round < 16 && hub_ && (!to_hub_.empty() || !from_hub_.empty()); ++round) {
    // The whole queue is taken out first, so frames added while these are read wait for the next
    // round. After 16 rounds the rest stay queued for the next step.
    std::deque<std::string> in = std::exchange(from_hub_, {});
    for (const std::string& text : in) event(text);
    std::deque<std::string> out = std::exchange(to_hub_, {});
    for (const std::string& text : out)
      if (hub_) hub_->heard(0, text);
  }
  // Reading an event broadcasts messages, and a listener that calls Leave destroys the hub.
  if (!hub_) return;
  hub_->tick();
  network_->announce(
      {hub_->name(), options_.device_name, hub_->devices(), static_cast<int>(hub_->max_devices())});
  // What the tick said to this device.
  std::deque<std::string> in = std::exchange(from_hub_, {});
  // What this device answers here goes to the hub on the next step.
  for (const std::string& text : in) event(text);
}

void HostMultiplayer::client_step() {
  // Until a welcome there is neither a ping nor a silence limit, so a money match's room, which
  // sends none, isn't ended from here.
  if (!welcomed_) return;
  const double now = steady_ms();
  if (now - heard_at_ > options_.silent_ms) return end(kGoneAway);
  if (now >= next_ping_ms_) ping();
}

void HostMultiplayer::ping() {
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Clock;
  f.t = steady_ms();
  // -1 says that the clock isn't settled yet; from three answers on, the uncertainty in
  // milliseconds is sent.
  f.sync_ms = answers_ >= 3 ? uncertainty_ms_ : -1;
  // Pings are quick for the first eight answers and slower later, but no more than a quarter of
  // the silence limit apart, so a lost answer or two doesn't end the session. A limit of 1200
  // gives 300 ms.
  next_ping_ms_ = f.t + std::min(answers_ < 8 ? 500.0 : 2000.0, options_.silent_ms / 4);
  tell(std::move(f));
}

std::uint64_t HostMultiplayer::room_bytes() const {
  // The host counts the traffic of its network; a client counts the text of its frames, both ways.
  if (role_ == Role::Host && network_) return network_->bytes_sent() + network_->bytes_received();
  return client_bytes_;
}

// ---- The room

const MultiplayerLobbyDevice* HostMultiplayer::me() const {
  // The pointer leads into lobby_ and is good until the next lobby arrives. Null before the first
  // lobby and in a money match, where the calls open to the leader or picker therefore do nothing.
  for (const MultiplayerLobbyDevice& d : lobby_.Devices)
    if (d.IsMe) return &d;
  return nullptr;
}

MultiplayerLobby HostMultiplayer::GetLobby() const {
  return role_ == Role::None ? MultiplayerLobby{} : lobby_;
}

bool HostMultiplayer::IsLeader() const {
  const MultiplayerLobbyDevice* d = me();
  return d && d->IsLeader;
}

bool HostMultiplayer::CanPickSong() const {
  const MultiplayerLobbyDevice* d = me();
  const std::string& phase = stage_.stage.Phase;
  // The picker may still change a selected song until Go is set, and may pick again once the stage
  // is past "started".
  return d && d->IsPicker && !((phase == "selected" && stage_.stage.Go) || phase == "started");
}

std::optional<bool> HostMultiplayer::IsController() const {
  return welcomed_ && stage_.controller == my_id_;
}

void HostMultiplayer::SetPickMode(const std::string& mode) {
  if (!IsLeader()) return;
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Settings;
  f.settings.Pick = mode;
  f.settings.WaitSeconds = -1;  // left as it is
  tell(std::move(f));
}

void HostMultiplayer::SetWaitSeconds(int seconds) {
  if (!IsLeader()) return;
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Settings;
  f.settings.Pick.clear();  // left as it is
  f.settings.WaitSeconds = seconds;
  tell(std::move(f));
}

void HostMultiplayer::StartSyncTest() {
  if (role_ == Role::Host) tell(DeviceFrame::Kind::Sync);
}

int HostMultiplayer::GetAudioOffsetMs() const {
  const double seconds = options_.get_offset ? options_.get_offset() : 0.0;
  // Rounded to the nearest millisecond, so 0.0304 s gives 30; an infinite or NaN setting counts as
  // no offset.
  return std::isfinite(seconds) ? static_cast<int>(std::lround(seconds * 1000)) : 0;
}

void HostMultiplayer::SetAudioOffsetMs(int ms) {
  if (options_.set_offset) options_.set_offset(std::clamp(ms, -1000, 1000) / 1000.0);
}

MultiplayerClockStatus HostMultiplayer::GetClockStatus() const {
  if (role_ == Role::Host) return {true, 0};
  if (role_ == Role::None || answers_ == 0) return {false, 0};
  return {answers_ >= 3, uncertainty_ms_};
}

std::vector<double> HostMultiplayer::GetSyncClicks() const {
  std::vector<double> out;
  // The same shift as in deliver, so a countdown drawn from these seconds reaches zero when the
  // click sounds.
  const double now = room_now() - GetAudioOffsetMs();
  for (double at : clicks_) out.push_back((at - now) / 1000);
  return out;
}

// ---- The stage

bool HostMultiplayer::IsInStage() const {
  const std::string& phase = stage_.stage.Phase;
  if (role_ == Role::None) return false;
  // "finished" still counts, so last scores and the finish itself can be sent after the phase has
  // moved on.
  if (phase != "selected" && phase != "started" && phase != "finished") return false;
  if (!welcomed_) return true;  // a money match's room: both games play every song
  return std::find(stage_.members.begin(), stage_.members.end(), my_id_) != stage_.members.end();
}

MultiplayerStage HostMultiplayer::GetStage() const {
  MultiplayerStage s;
  ReadStage(s);
  return s;
}

void HostMultiplayer::ReadStage(MultiplayerStage& into) const {
  if (role_ == Role::None) {
    into = MultiplayerStage{};
    return;
  }
  // Overwrites what the last call filled in; the fields this device works out for itself are set
  // again below.
  into = stage_.stage;
  into.IsController = welcomed_ && stage_.controller == my_id_;
  into.IAmReady = ready_;
  if (into.SongMatch.empty() && !into.Song.empty()) {
    // Asked once a song: the answer is kept while the stage's song and checksum stay.
    if (match_.empty() || match_song_ != into.Song || match_checksum_ != stage_.checksum) {
      match_song_ = into.Song;
      match_checksum_ = stage_.checksum;
      match_ = options_.song_match ? options_.song_match(into.Song, stage_.checksum) : "missing";
    }
    into.SongMatch = match_;
  }
  // Stops at zero and isn't worked out once Go is set. A limit of 12000 at room time 9500 leaves
  // 2.5 seconds.
  if (stage_.options_until && !into.Go)
    into.OptionsSecondsLeft = std::max(0.0, (*stage_.options_until - room_now()) / 1000);
}

double HostMultiplayer::GetSecondsUntilSong() const {
  if (role_ == Role::None || !stage_.start_at) return 0;
  // Goes negative once the song has begun: a start at 20000 gives 2.5 at 17500 and -1 at 21000.
  // The 0 above also stands for no start time.
  return (*stage_.start_at - room_now()) / 1000;
}

std::vector<MultiplayerStanding> HostMultiplayer::GetScoreboard() const {
  return role_ == Role::None ? std::vector<MultiplayerStanding>{} : board_;
}

void HostMultiplayer::ReadScoreboard(std::vector<MultiplayerStanding>& into) const {
  if (role_ == Role::None) {
    into.clear();
    return;
  }
  // Copied element by element over the list's own, so every name keeps the room it has.
  into = board_;
}

std::vector<MultiplayerStanding> HostMultiplayer::GetResults() const {
  // A running board isn't a result: the list stays empty until the room marks its board final.
  return role_ != Role::None && board_final_ ? board_ : std::vector<MultiplayerStanding>{};
}

std::optional<MultiplayerPickerWheel> HostMultiplayer::GetPickerWheel() const {
  // Whoever can pick has a wheel of their own and isn't shown the room's.
  if (role_ == Role::None || !wheel_ || CanPickSong()) return std::nullopt;
  MultiplayerPickerWheel w = *wheel_;
  // Asked without a checksum, since all that matters here is whether the song is missing.
  w.HasSong =
      w.Kind == "song" && options_.song_match && options_.song_match(w.Song, {}) != "missing";
  return w;
}

void HostMultiplayer::SetPickerWheel(const MultiplayerPickerWheel& wheel) {
  if (!CanPickSong()) return;
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Wheel;
  f.wheel = wheel;
  tell(std::move(f));
}

// False means nothing was sent. True means the choice was handed to tell, not that the room took
// it; that shows in the next stage.
bool HostMultiplayer::SelectSong(const MultiplayerSongChoice& song) {
  if (!CanPickSong() || song.Song.empty()) return false;
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Select;
  f.song = song;
  // The room is told this copy's checksum, so that the others tell a copy of their own that
  // differs.
  if (f.song.Checksum.empty() && options_.song_checksum)
    f.song.Checksum = options_.song_checksum(song.Song);
  tell(std::move(f));
  return true;
}

void HostMultiplayer::SetReady(bool on) {
  if (stage_.stage.Phase != "selected" || stage_.stage.Go || !IsInStage()) return;
  // Set without waiting for the room, so the next ReadStage already shows it; take clears it when
  // the phase leaves "selected".
  ready_ = on;
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Ready;
  f.on = on;
  tell(std::move(f));
}

void HostMultiplayer::StartStage() {
  if (IsController().value_or(false)) tell(DeviceFrame::Kind::Start);
}

void HostMultiplayer::SetLoaded() {
  if (IsInStage()) tell(DeviceFrame::Kind::Loaded);
}

void HostMultiplayer::SendScores(const std::vector<MultiplayerScore>& scores) {
  if (!IsInStage()) return;
  DeviceFrame f;
  f.kind = DeviceFrame::Kind::Scores;
  // At most two scores go out, as with the players; further ones are left off.
  for (const MultiplayerScore& s : scores)
    if (f.scores.size() < 2) f.scores.push_back(s);
  tell(std::move(f));
}

void HostMultiplayer::FinishStage() {
  if (IsInStage()) tell(DeviceFrame::Kind::Finished);
}

void HostMultiplayer::AbortStage() {
  if (IsLeader()) tell(DeviceFrame::Kind::Abort);
}

bool HostMultiplayer::SetManagedPicker(bool on) {
  // Written straight to the socket, because tell holds a client's frames back until a welcome and
  // a money match's room sends none. The frame therefore takes no number from seq_out_. Without a
  // connected socket nothing is sent, and the answer is still true.
  if (socket_ && socket_->connected()) {
    DeviceFrame f;
    f.kind = DeviceFrame::Kind::Picker;
    f.on = on;
    std::string text = WriteDeviceFrame(f);
    socket_->send(std::move(text), [](bool) {});
  }
  return true;
}

}  // namespace qlv::host
