/*
 * Runs the host's side of a multiplayer room: it takes text frames from devices, checks them
 * against the room's state and answers with events through the callbacks it was given. A device
 * joins, is welcomed, says hello and then counts in the lobby. A song moves from "selected"
 * through Go to "started" and "results", or to "aborted", and check_stage() makes the steps that
 * depend on the members' progress or on time. The owner has to call tick() regularly, since
 * deadlines, silent devices and held-back score boards are handled there.
 */
#include "host/net/room_hub.hpp"

#include <algorithm>
#include <utility>

namespace qlv::host {
namespace {

constexpr const char* kOtherVersion = "That room runs a different version of Quorlavine.";
constexpr const char* kFull = "That room is full.";

bool KnownPick(const std::string& pick) {
  return pick == kPickLeader || pick == kPickTurns || pick == kPickRandom;
}

// The wait has to equal one of the listed choices; a number between two of them is refused.
bool KnownWait(int seconds) {
  return std::find(std::begin(kWaitChoices), std::end(kWaitChoices), seconds) !=
         std::end(kWaitChoices);
}

bool Playing(const std::string& phase) {
  return phase == "selected" || phase == "started";
}

}  // namespace

RoomHub::RoomHub(Options options, Now now, Send send, Drop drop, Log log)
    : options_(std::move(options)),
      now_(std::move(now)),
      send_(std::move(send)),
      drop_(std::move(drop)),
      log_(std::move(log)),
      random_(options_.seed),
      next_id_(options_.first_id) {
  options_.name = CutOnCharacter(options_.name, kRoomNameBytes);
}

// The limit counts devices that have not said hello too, so a connection holds its place from here
// on. IDs only count up, so one that left is not given out again and late calls for it find
// nothing.
std::optional<int> RoomHub::join() {
  if (devices_.size() >= options_.max_devices) return std::nullopt;
  Device d;
  d.id = next_id_++;
  d.heard_at = now_();
  const int id = d.id;
  devices_[id] = std::move(d);
  return id;
}

// Goes out before the hello, and through send(), so it takes a number in the device's sequence
// like the events after it.
void RoomHub::welcome(int id) {
  Device* d = find(id);
  if (!d) return;
  RoomEvent welcome;
  welcome.kind = RoomEvent::Kind::Welcome;
  welcome.id = id;
  welcome.protocol = options_.protocol;
  send(*d, welcome);
}

int RoomHub::devices() const {
  return static_cast<int>(std::count_if(devices_.begin(), devices_.end(),
                                        [](const auto& e) { return e.second.hello; }));
}

std::string RoomHub::song_title() const {
  return Playing(stage_.Phase) ? stage_.Title : std::string();
}

RoomHub::Device* RoomHub::find(int id) {
  auto it = devices_.find(id);
  return it == devices_.end() ? nullptr : &it->second;
}

// The first device in the map's order that has said hello. Nothing is stored, so leadership passes
// on by itself when that device leaves.
const RoomHub::Device* RoomHub::leader() const {
  for (const auto& [id, d] : devices_)
    if (d.hello) return &d;
  return nullptr;
}

// In leader mode picker_ is ignored. In the other modes the leader stands in while picker_ names a
// device that is gone or has not said hello.
const RoomHub::Device* RoomHub::picker() const {
  if (settings_.Pick == kPickLeader) return leader();
  auto it = devices_.find(picker_);
  if (it != devices_.end() && it->second.hello) return &it->second;
  return leader();
}

bool RoomHub::member(int id) const {
  return std::find(members_.begin(), members_.end(), id) != members_.end();
}

void RoomHub::heard(int id, std::string_view text) {
  Device* d = find(id);
  if (!d) return;
  std::string why;
  std::optional<DeviceFrame> f = ReadDeviceFrame(text, &why);
  if (!f) {
    log_("Room: dropped a frame from device " + std::to_string(id) + ": " + why);
    return;
  }
  // Numbers must rise but may skip: after 7, a 9 is taken, and an 8 that comes later is dropped.
  if (f->seq <= d->seq_in) {
    log_("Room: dropped a frame from device " + std::to_string(id) + ": out of order");
    return;
  }
  d->seq_in = f->seq;
  d->heard_at = now_();
  // The number and the time are already noted here, so a readable, in-order frame keeps a device
  // from counting as silent even when it is refused.
  if (!d->hello && f->kind != DeviceFrame::Kind::Hello) {
    log_("Room: dropped a frame from device " + std::to_string(id) + ": before its hello");
    return;
  }
  act(*d, *f);
}

// Carries out one checked frame. The branches that call drop() return at once, because drop()
// erases the device and d no longer refers to anything; heard() likewise does not touch it after
// this call.
void RoomHub::act(Device& d, DeviceFrame& f) {
  using K = DeviceFrame::Kind;
  auto refuse = [&](const char* what) {
    log_("Room: dropped a frame from device " + std::to_string(d.id) + ": " + what);
  };
  switch (f.kind) {
    case K::Hello: {
      if (d.hello) return refuse("a second hello");
      if (f.protocol != options_.protocol) {
        RoomEvent e;
        e.kind = RoomEvent::Kind::Error;
        e.text = kOtherVersion;
        // The reason has to be sent before drop(), which removes the device from the room.
        send(d, std::move(e));
        return drop(d.id, "runs another version of the room");
      }
      // Set before the broadcast, which skips devices without it; otherwise the newcomer would
      // miss its own first lobby.
      d.hello = true;
      d.name = f.name.empty() ? "Device " + std::to_string(d.id) : f.name;
      d.players = std::move(f.players);
      broadcast_lobby();
      // What the newcomer missed.
      RoomEvent stage = stage_event();
      send(d, std::move(stage));
      if (wheel_) {
        RoomEvent w;
        w.kind = RoomEvent::Kind::Wheel;
        w.wheel = wheel_;
        send(d, std::move(w));
      }
      return;
    }
    case K::Players:
      d.players = std::move(f.players);
      return broadcast_lobby();
    case K::Screen:
      if (d.screen == f.screen) return;
      d.screen = std::move(f.screen);
      return broadcast_lobby();
    case K::Clock: {
      // Only a change between a negative and a non-negative value is worth a lobby broadcast: -1
      // to 12 sends one, 12 to 15 does not, and the 15 travels with the next lobby.
      const bool changed = (d.sync_ms < 0) != (f.sync_ms < 0);
      d.sync_ms = f.sync_ms;
      if (options_.answers_clock) {
        RoomEvent e;
        e.kind = RoomEvent::Kind::Clock;
        e.t = f.t;
        e.room = now_();
        // A clock answer carries no sequence number: a late one only measures worse.
        send_(d.id, WriteRoomEvent(e));
      }
      if (changed) broadcast_lobby();
      return;
    }
    case K::Settings:
      if (leader() != &d) return refuse("settings from a device that does not lead");
      // Either setting may be left out (empty, or a wait below 0): it stays as it is.
      if ((!f.settings.Pick.empty() && !KnownPick(f.settings.Pick)) ||
          (f.settings.WaitSeconds >= 0 && !KnownWait(f.settings.WaitSeconds)))
        return refuse("settings out of range");
      // A new way of picking starts from the leader. Sending the current way again leaves picker_
      // alone, so it does not restart the turns.
      if (!f.settings.Pick.empty() && settings_.Pick != f.settings.Pick) {
        picker_ = leader()->id;
        settings_.Pick = f.settings.Pick;
      }
      if (f.settings.WaitSeconds >= 0) settings_.WaitSeconds = f.settings.WaitSeconds;
      return broadcast_lobby();
    case K::Wheel: {
      if (picker() != &d) return refuse("a wheel from a device that does not pick");
      // Kept as well as passed on, so that a device that says hello later can be shown it.
      wheel_ = std::move(f.wheel);
      RoomEvent e;
      e.kind = RoomEvent::Kind::Wheel;
      e.wheel = wheel_;
      for (auto& [id, other] : devices_)
        if (other.hello && id != d.id) send(other, e);
      return;
    }
    case K::Select: {
      if (picker() != &d) return refuse("a song from a device that does not pick");
      // Until the stage goes, the picker may replace its song; the new choice clears the ready
      // marks and starts the options wait again.
      if (Playing(stage_.Phase) && (stage_.Go || stage_.Phase == "started"))
        return refuse("a song while one is played");
      stage_ = {};
      stage_.Phase = "selected";
      stage_.Title = f.song.Title;
      stage_.Song = f.song.Song;
      stage_.Rate = f.song.Rate;
      stage_.PickerName = d.name;
      stage_.OptionsFlow = true;
      checksum_ = f.song.Checksum;
      // stage_event() sends these times along with the stage, so those of the last song must not
      // remain.
      start_at_.reset();
      options_until_.reset();
      // The room's clock is in milliseconds: a wait of 30 ends 30000 after now. With 0 there is no
      // deadline, and the stage goes when all are ready or the leader starts it.
      if (settings_.WaitSeconds > 0) options_until_ = now_() + settings_.WaitSeconds * 1000.0;
      // The members are fixed here. A device that says hello later sees the stage, but is not
      // waited for and cannot send scores.
      members_.clear();
      for (auto& [id, m] : devices_) {
        m.ready = m.loaded = m.finished = false;
        m.scores.clear();
        if (m.hello) members_.push_back(id);
      }
      wheel_.reset();
      broadcast_stage();
      return broadcast_lobby();
    }
    case K::Ready:
      if (stage_.Phase != "selected" || stage_.Go || !member(d.id))
        return refuse("ready outside a song's options");
      d.ready = f.on;
      broadcast_lobby();
      // The new mark is sent before check_stage(), which may let the stage go and broadcast it
      // again.
      broadcast_stage();
      return check_stage();
    case K::Start:
      if (leader() != &d) return refuse("a start from a device that does not control the stage");
      if (stage_.Phase != "selected" || stage_.Go) return refuse("a start with no song waiting");
      return go();
    case K::Loaded:
      if (!stage_.Go || stage_.Phase != "selected" || !member(d.id))
        return refuse("loaded before the stage went");
      d.loaded = true;
      broadcast_lobby();
      broadcast_stage();
      return check_stage();
    case K::Scores:
      // Scores are taken from Go on, before the common start, and end with the device's own
      // finished frame.
      if (!(stage_.Go || stage_.Phase == "started") || !member(d.id) || d.finished)
        return refuse("scores outside the song");
      d.scores = std::move(f.scores);
      board_dirty_ = true;
      return;
    case K::Finished:
      if (stage_.Phase != "started" || !member(d.id)) return refuse("finished outside the song");
      d.finished = true;
      board_dirty_ = true;
      return check_stage();
    case K::Abort:
      if (leader() != &d || !Playing(stage_.Phase)) return refuse("an abort it may not make");
      stage_ = {};
      stage_.Phase = "aborted";
      members_.clear();
      broadcast_stage();
      return;
    case K::Sync: {
      // Leading is not enough: the device must have ID 0. In a room whose first_id is above 0 no
      // device gets that ID, so the test is refused there.
      if (leader() != &d || d.id != 0)
        return refuse("a sync test from a device that does not host");
      RoomEvent e;
      e.kind = RoomEvent::Kind::Sync;
      e.sync_at = now_() + 1500;
      e.clicks = 8;
      e.interval_ms = 500;
      return broadcast(e);
    }
    case K::Bye:
      return drop(d.id, "said goodbye");
    case K::Picker:
      return refuse("a money match's frame in a room of this network");
  }
}

// Ends the options and starts the wait for loading. The phase stays "selected"; Go alone tells the
// two apart.
void RoomHub::go() {
  stage_.Go = true;
  go_at_ = now_();
  options_until_.reset();
  broadcast_stage();
}

// Moves the song on by at most one step per call, so it can be called after any change. Besides
// the frames, tick() calls it for the deadlines and gone() because the one that left may have been
// the last one waited for.
void RoomHub::check_stage() {
  if (stage_.Phase == "selected" && !stage_.Go) {
    // all_of is true for an empty list, so without the first test a song with no members would go
    // at once.
    const bool all_ready =
        !members_.empty() &&
        std::all_of(members_.begin(), members_.end(), [&](int id) { return find(id)->ready; });
    if (all_ready || (options_until_ && now_() >= *options_until_)) go();
    return;
  }
  if (stage_.Phase == "selected" && stage_.Go) {
    const bool all_loaded =
        std::all_of(members_.begin(), members_.end(), [&](int id) { return find(id)->loaded; });
    // A device that does not finish loading holds up the others for load_wait_ms at most.
    if (all_loaded || now_() - go_at_ >= options_.load_wait_ms) {
      stage_.Phase = "started";
      // The start lies ahead by the lead-in and is given on the room's clock, the one that clock
      // answers report.
      start_at_ = now_() + options_.lead_in_ms;
      broadcast_stage();
    }
    return;
  }
  if (stage_.Phase == "started") {
    const bool all_finished =
        std::all_of(members_.begin(), members_.end(), [&](int id) { return find(id)->finished; });
    if (!all_finished) return;
    // Set before the board is sent, because board_event() marks a board as final by this phase.
    stage_.Phase = "results";
    broadcast_board();
    broadcast_stage();
    // Comes before the lobby broadcast, so that the lobby already names the next picker.
    next_picker();
    broadcast_lobby();
  }
}

void RoomHub::next_picker() {
  std::vector<int> ids;
  for (const auto& [id, d] : devices_)
    if (d.hello) ids.push_back(id);
  if (ids.empty()) return;
  if (settings_.Pick == kPickTurns) {
    // Needs the IDs in ascending order. With devices 0, 2 and 5, the turn goes from 2 to 5 and
    // from 5 back to 0. It also works when the picker has left: without 2, the next after it is
    // still 5.
    auto it = std::upper_bound(ids.begin(), ids.end(), picker_);
    picker_ = it == ids.end() ? ids.front() : *it;
  } else if (settings_.Pick == kPickRandom) {
    picker_ = ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random_)];
  }
}

void RoomHub::tick() {
  const double now = now_();
  // Collected first, because drop() erases from the map this loop walks.
  std::vector<int> silent;
  for (const auto& [id, d] : devices_) {
    // The hosting device is this room's own process: it never goes silent.
    if (options_.first_id == 0 && id == 0) continue;
    if (now - d.heard_at > options_.silent_ms) silent.push_back(id);
  }
  for (int id : silent) drop(id, "went silent");
  check_stage();
  // Scores only mark the board as changed; sending it here limits running boards to one per
  // board_every_ms, however many scores come in.
  if (board_dirty_ && now - board_sent_at_ >= options_.board_every_ms) broadcast_board();
}

void RoomHub::drop(int id, const std::string& why) {
  if (!find(id)) return;
  log_("Room: device " + std::to_string(id) + " left the room: " + why);
  drop_(id);
  gone(id);
}

// Takes a device out of the room's state without calling drop_, which drop() does beforehand. An
// ID already removed is ignored, so a second call does no harm.
void RoomHub::gone(int id) {
  auto it = devices_.find(id);
  if (it == devices_.end()) return;
  // Has to be read before the ID is taken out of members_.
  const bool was_member = member(id);
  devices_.erase(it);
  members_.erase(std::remove(members_.begin(), members_.end(), id), members_.end());
  if (picker_ == id) next_picker();
  // With the last member gone nobody could finish the song, so it is aborted; check_stage() then
  // has nothing to move on.
  if (members_.empty() && Playing(stage_.Phase)) {
    stage_ = {};
    stage_.Phase = "aborted";
  }
  broadcast_lobby();
  if (was_member) {
    broadcast_stage();
    board_dirty_ = true;
    check_stage();
  }
}

// Takes the event by value, because the number is the receiver's own: one broadcast may be 12 for
// one device and 40 for another.
void RoomHub::send(Device& d, RoomEvent e) {
  e.seq = ++d.seq_out;
  send_(d.id, WriteRoomEvent(e));
}

void RoomHub::broadcast(const RoomEvent& e) {
  for (auto& [id, d] : devices_)
    if (d.hello) send(d, e);
}

RoomEvent RoomHub::lobby_event() const {
  RoomEvent e;
  e.kind = RoomEvent::Kind::Lobby;
  e.lobby.SessionName = options_.name;
  e.lobby.Settings = settings_;
  const Device* lead = leader();
  const Device* pick = picker();
  for (const auto& [id, d] : devices_) {
    if (!d.hello) continue;
    MultiplayerLobbyDevice out;
    out.Id = id;
    out.Name = d.name;
    out.Players = d.players;
    out.IsLeader = &d == lead;
    out.IsPicker = &d == pick;
    // The leader is always shown as 0, whatever it reported.
    out.SyncMs = &d == lead ? 0 : d.sync_ms;
    out.State = d.screen;
    out.Loaded = d.loaded;
    out.StageReady = d.ready;
    e.lobby.Devices.push_back(std::move(out));
  }
  return e;
}

// Built from the current state at every call, so a newcomer gets the same picture as the others.
// The counts and the controller are filled into the copy, not into stage_.
RoomEvent RoomHub::stage_event() const {
  RoomEvent e;
  e.kind = RoomEvent::Kind::Stage;
  e.stage = stage_;
  e.members = members_;
  e.checksum = checksum_;
  e.options_until = options_until_;
  e.start_at = start_at_;
  if (const Device* lead = leader()) {
    e.controller = lead->id;
    e.stage.ControllerName = lead->name;
  }
  e.stage.Expected = static_cast<int>(members_.size());
  for (int id : members_) {
    auto it = devices_.find(id);
    if (it == devices_.end()) continue;
    // Two different counts: StageReady is for members done with the options, Ready for those that
    // have loaded the song.
    e.stage.StageReady += it->second.ready ? 1 : 0;
    e.stage.Ready += it->second.loaded ? 1 : 0;
  }
  return e;
}

std::vector<MultiplayerStanding> RoomHub::standings() const {
  std::vector<MultiplayerStanding> out;
  for (int id : members_) {
    auto it = devices_.find(id);
    if (it == devices_.end()) continue;
    for (const MultiplayerScore& s : it->second.scores) {
      MultiplayerStanding st;
      st.Name = s.Player.Name;
      st.Device = it->second.name;
      st.Slot = s.Player.Slot;
      st.Peer = id;
      st.Score = s.Score;
      st.Ex = s.Ex;
      st.Failed = s.Failed;
      out.push_back(std::move(st));
    }
  }
  // Stable, so that equal scores keep the members' order and do not swap places between boards.
  std::stable_sort(
      out.begin(), out.end(),
      [](const MultiplayerStanding& a, const MultiplayerStanding& b) { return a.Score > b.Score; });
  // Equal scores share a rank and the next one skips: 90, 90, 80 gives 1, 1, 3.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i].Rank =
        i > 0 && out[i].Score == out[i - 1].Score ? out[i - 1].Rank : static_cast<int>(i) + 1;
  // Cut only after sorting and ranking, so the best scores are the ones that stay.
  if (out.size() > kMaxStandings) out.resize(kMaxStandings);
  return out;
}

RoomEvent RoomHub::board_event() const {
  RoomEvent e;
  e.kind = RoomEvent::Kind::Board;
  e.board = standings();
  e.final = stage_.Phase == "results";
  return e;
}

void RoomHub::broadcast_lobby() {
  broadcast(lobby_event());
}
void RoomHub::broadcast_stage() {
  broadcast(stage_event());
}
void RoomHub::broadcast_board() {
  // Cleared for the final board too, so tick() does not send the same standings again.
  board_dirty_ = false;
  board_sent_at_ = now_();
  broadcast(board_event());
}

// Carries no number from a device's sequence, as it is built without a device.
std::string RoomHub::FullRoomFrame() {
  RoomEvent e;
  e.kind = RoomEvent::Kind::Error;
  e.text = kFull;
  return WriteRoomEvent(e);
}

}  // namespace qlv::host
