/*
 * Turns the JSON text frames between a room and its devices into typed records and back, keeping
 * no state between calls. Reading checks the size, parses, opens the envelope, finds the kind in a
 * table and then reads that kind's fields. Optional fields that are missing or out of range get a
 * fallback, while a frame lacking something its kind cannot do without is refused with a reason in
 * `why`. Writing builds the data object for the kind and wraps it in the same envelope, with the
 * same tables giving the type names, so a field has to be added on both sides under one key.
 */
#include "host/net/room_protocol.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/net/json_fields.hpp"
#include "platform/json.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;

// A text field, cut on a character to at most `max` bytes.
std::string Text(const json& j, const char* key, std::size_t max = kMaxRoomText) {
  return CutOnCharacter(JsonText(j, key), max);
}

// A finite number within [lo, hi], else the fallback.
double Number(const json& j, const char* key, double lo, double hi, double fallback) {
  // Out of range means replaced, not clamped: a rate of 9 read within 0.1 to 4 with fallback 1
  // gives 1, not 4.
  const double n = JsonNumber(j, key, fallback);
  return std::isfinite(n) && n >= lo && n <= hi ? n : fallback;
}

// Keeps a missing field apart from a real 0, for callers to whom the difference matters.
std::optional<double> MaybeNumber(const json& j, const char* key) {
  const json* f = JsonField(j, key);
  if (!f || !f->is_number()) return std::nullopt;
  const double n = f->get<double>();
  if (!std::isfinite(n)) return std::nullopt;
  return n;
}

// The array field's elements, or nothing; `max` bounds how many are read.
template <typename F>
bool EachOf(const json& j, const char* key, std::size_t max, F f) {
  const json* a = JsonField(j, key);
  if (!a || !a->is_array()) return false;
  // Counts every element, objects or not. With a max of 2, an array of a number and two objects
  // gives f only the first object: the number uses up one place and the loop breaks at the third
  // element.
  std::size_t n = 0;
  for (const json& e : *a) {
    if (n++ == max) break;
    if (e.is_object()) f(e);
  }
  // True means the array was there, even when it was empty or held no objects.
  return true;
}

// Reads the first two elements and leaves out those whose slot is not 1 or 2; a missing slot reads
// as 0 and goes the same way.
std::vector<MultiplayerLobbyPlayer> Players(const json& data) {
  std::vector<MultiplayerLobbyPlayer> out;
  EachOf(data, "players", 2, [&](const json& p) {
    const int slot = JsonWhole<int>(p, "slot", 0);
    if (slot == 1 || slot == 2) out.push_back({Text(p, "name", kRoomNameBytes), slot});
  });
  return out;
}

json PlayersJson(const std::vector<MultiplayerLobbyPlayer>& players) {
  json out = json::array();
  for (const MultiplayerLobbyPlayer& p : players)
    out.push_back({{"name", p.Name}, {"slot", p.Slot}});
  return out;
}

// An empty kind means no wheel, which is what WheelJson's empty object reads back as. That is how
// a frame says that the wheel is gone.
std::optional<MultiplayerPickerWheel> Wheel(const json& data) {
  const std::string kind = Text(data, "kind", 16);
  if (kind.empty()) return std::nullopt;
  MultiplayerPickerWheel w;
  w.Kind = kind;
  w.Title = Text(data, "title");
  w.Song = Text(data, "song");
  return w;
}

json WheelJson(const std::optional<MultiplayerPickerWheel>& w) {
  if (!w) return json::object();
  return {{"kind", w->Kind}, {"title", w->Title}, {"song", w->Song}};
}

// The envelope: its type, its data object and its sequence number.
struct Envelope {
  std::string type;
  // Points into the parsed document, so it is valid only while that json stays alive and
  // unchanged.
  const json* data = nullptr;
  std::int64_t seq = 0;
};

// Checks what all frames share, whatever their type. The data object is required even for kinds
// that carry no fields.
std::optional<Envelope> Open(const json& e, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<Envelope> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!e.is_object()) return fail("not an event object");
  Envelope out;
  out.type = JsonText(e, "type");
  out.data = JsonObject(e, "data");
  if (!out.data) return fail("no data object");
  // A frame may come without a sequence number, which leaves 0. One that is present must be above
  // 0, so a written 0 is refused instead of passing for a missing one.
  if (JsonField(e, "seq")) {
    out.seq = JsonWhole<std::int64_t>(e, "seq", -1);
    if (out.seq <= 0) return fail("a sequence number that is not a whole number above 0");
  }
  return out;
}

json Parse(std::string_view text, std::string* why) {
  // Checked before parsing, so an oversized text costs no parse. A text of exactly the limit is
  // still read.
  if (text.size() > kMaxRoomFrameBytes) {
    if (why) *why = "larger than " + std::to_string(kMaxRoomFrameBytes) + " bytes";
    // A discarded value is how the json library marks a failed parse, so OpenFrame needs one check
    // for both failures.
    return json(json::value_t::discarded);
  }
  return ParseOutsideJson(text, why);
}

std::string Dump(const char* type, std::int64_t seq, json data) {
  json e{{"type", type}, {"data", std::move(data)}};
  // 0 stands for no number and is left out, because Open refuses a frame that carries a 0.
  if (seq > 0) e["seq"] = seq;
  // Compact, on one line. Bytes that are not valid UTF-8 become replacement characters, where the
  // default handler would throw.
  return e.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Used in both directions, by KindOf when reading and TypeOf when writing. A new kind needs its
// entry here besides its cases in the two switches.
constexpr std::pair<RoomEvent::Kind, const char*> kRoomTypes[] = {
    {RoomEvent::Kind::Welcome, "room:welcome"}, {RoomEvent::Kind::Lobby, "room:lobby"},
    {RoomEvent::Kind::Stage, "room:stage"},     {RoomEvent::Kind::Board, "room:board"},
    {RoomEvent::Kind::Clock, "room:clock"},     {RoomEvent::Kind::Wheel, "room:wheel"},
    {RoomEvent::Kind::Sync, "room:sync"},       {RoomEvent::Kind::Error, "room:error"},
    {RoomEvent::Kind::Bye, "room:bye"}};

// Picker is the one device frame whose type begins with "room:". The tables are searched
// separately, so it does not mix with the room's own events.
constexpr std::pair<DeviceFrame::Kind, const char*> kDeviceTypes[] = {
    {DeviceFrame::Kind::Hello, "device:hello"},
    {DeviceFrame::Kind::Players, "device:players"},
    {DeviceFrame::Kind::Screen, "device:screen"},
    {DeviceFrame::Kind::Clock, "device:clock"},
    {DeviceFrame::Kind::Settings, "device:settings"},
    {DeviceFrame::Kind::Wheel, "device:wheel"},
    {DeviceFrame::Kind::Select, "device:select"},
    {DeviceFrame::Kind::Ready, "device:ready"},
    {DeviceFrame::Kind::Start, "device:start"},
    {DeviceFrame::Kind::Loaded, "device:loaded"},
    {DeviceFrame::Kind::Scores, "device:scores"},
    {DeviceFrame::Kind::Finished, "device:finished"},
    {DeviceFrame::Kind::Abort, "device:abort"},
    {DeviceFrame::Kind::Sync, "device:sync"},
    {DeviceFrame::Kind::Bye, "device:bye"},
    {DeviceFrame::Kind::Picker, "room:picker"}};

// The table size is deduced from the argument, so one function serves both tables. The match is
// exact, with case.
template <typename Kind, std::size_t N>
std::optional<Kind> KindOf(const std::pair<Kind, const char*> (&table)[N], std::string_view type) {
  for (const auto& entry : table)
    if (type == entry.second) return entry.first;
  return std::nullopt;
}

template <typename Kind, std::size_t N>
const char* TypeOf(const std::pair<Kind, const char*> (&table)[N], Kind kind) {
  for (const auto& entry : table)
    if (kind == entry.first) return entry.second;
  // Reached only for a kind without a table entry; the frame would go out with an empty type,
  // which the reader refuses as unknown.
  return "";
}

// A frame's text read into `j`: its kind by the table and its envelope (pointing into `j`).
template <typename Kind, std::size_t N>
std::optional<std::pair<Kind, Envelope>> OpenFrame(std::string_view text,
                                                   const std::pair<Kind, const char*> (&table)[N],
                                                   json& j, std::string* why) {
  // The caller owns `j` because the envelope's data pointer refers into it; a local here would
  // leave that pointer dangling on return.
  j = Parse(text, why);
  if (j.is_discarded()) return std::nullopt;
  // The envelope is checked before the type, so a frame with no data object is reported as such
  // even when its type is unknown too.
  const std::optional<Envelope> env = Open(j, why);
  if (!env) return std::nullopt;
  const std::optional<Kind> kind = KindOf(table, env->type);
  if (!kind) {
    if (why) *why = "an unknown type";
    return std::nullopt;
  }
  return std::pair{*kind, *env};
}

void ReadLobby(const json& d, MultiplayerLobby& lobby) {
  lobby.SessionName = Text(d, "name", kRoomNameBytes);
  if (const json* s = JsonObject(d, "settings")) {
    const std::string pick = Text(*s, "pick", 16);
    // An empty pick leaves the lobby's default in place instead of blanking it.
    if (!pick.empty()) lobby.Settings.Pick = pick;
    lobby.Settings.WaitSeconds = JsonWhole<int>(*s, "wait", 0);
  }
  // A device entry is kept even when fields are missing; each then has its fallback, such as id 0
  // or a sync_ms of -1.
  EachOf(d, "devices", kMaxRoomDevices, [&](const json& e) {
    MultiplayerLobbyDevice device;
    device.Id = JsonWhole<int>(e, "id", 0);
    device.Name = Text(e, "name", kRoomNameBytes);
    device.Players = Players(e);
    device.IsPicker = JsonTrue(e, "picker");
    device.IsLeader = JsonTrue(e, "leader");
    device.SyncMs = Number(e, "sync_ms", -1, 1e6, -1);
    device.State = Text(e, "state", 16);
    device.Loaded = JsonTrue(e, "loaded");
    device.StageReady = JsonTrue(e, "ready");
    lobby.Devices.push_back(std::move(device));
  });
  // Set only when a whole number was sent, so that "not told" stays apart from 0 left. LobbyJson
  // leaves the field out in the same case.
  if (const json* f = JsonField(d, "not_shared_left"); f && f->is_number_integer())
    lobby.NotSharedLeft = JsonWhole<int>(d, "not_shared_left", 0);
}

json LobbyJson(const MultiplayerLobby& lobby) {
  json devices = json::array();
  for (const MultiplayerLobbyDevice& d : lobby.Devices)
    devices.push_back({{"id", d.Id},
                       {"name", d.Name},
                       {"players", PlayersJson(d.Players)},
                       {"picker", d.IsPicker},
                       {"leader", d.IsLeader},
                       {"sync_ms", d.SyncMs},
                       {"state", d.State},
                       {"loaded", d.Loaded},
                       {"ready", d.StageReady}});
  json out{{"name", lobby.SessionName},
           {"settings", {{"pick", lobby.Settings.Pick}, {"wait", lobby.Settings.WaitSeconds}}},
           {"devices", devices}};
  if (lobby.NotSharedLeft) out["not_shared_left"] = *lobby.NotSharedLeft;
  return out;
}

void ReadStage(const json& d, RoomEvent& e) {
  MultiplayerStage& s = e.stage;
  s.Phase = Text(d, "phase", 16);
  s.Title = Text(d, "title");
  s.Song = Text(d, "song");
  s.SongMatch = Text(d, "song_match", 16);
  s.PickerName = Text(d, "picker", kRoomNameBytes);
  // Wider than the range a device's song choice is read with, so any rate that passes there passes
  // here.
  s.Rate = Number(d, "rate", 0.1, 4, 1);
  if (const json* l = JsonObject(d, "locked")) {
    s.Locked.Difficulty = JsonTrue(*l, "difficulty");
    s.Locked.Options = JsonTrue(*l, "options");
  }
  s.Managed = JsonTrue(d, "managed");
  s.ControllerName = Text(d, "controller", kRoomNameBytes);
  s.OptionsFlow = JsonTrue(d, "options_flow");
  s.Go = JsonTrue(d, "go");
  s.StageReady = JsonWhole<int>(d, "stage_ready", 0);
  s.Ready = JsonWhole<int>(d, "ready", 0);
  s.Expected = JsonWhole<int>(d, "expected", 0);
  // -1 marks no controller; 0 would not do, since it can be a device's id.
  e.controller = JsonWhole<int>(d, "controller_id", -1);
  // Both times stay unset when absent, and StageJson writes them only when set, so a time of 0 is
  // never made up.
  e.options_until = MaybeNumber(d, "options_until");
  e.start_at = MaybeNumber(d, "start_at");
  e.checksum = Text(d, "checksum", 80);
  // Members are bare numbers, which EachOf would skip because it passes on objects only.
  if (const json* m = JsonField(d, "members"); m && m->is_array())
    for (const json& id : *m) {
      // Bounds the ids kept, not the elements looked at, so entries that are not whole numbers
      // take up no place.
      if (e.members.size() == kMaxRoomDevices) break;
      if (id.is_number_integer()) e.members.push_back(id.get<int>());
    }
}

json StageJson(const RoomEvent& e) {
  const MultiplayerStage& s = e.stage;
  json out{{"phase", s.Phase},
           {"title", s.Title},
           {"song", s.Song},
           {"picker", s.PickerName},
           {"rate", s.Rate},
           {"locked", {{"difficulty", s.Locked.Difficulty}, {"options", s.Locked.Options}}},
           {"managed", s.Managed},
           {"controller", s.ControllerName},
           {"controller_id", e.controller},
           {"options_flow", s.OptionsFlow},
           {"go", s.Go},
           {"stage_ready", s.StageReady},
           {"ready", s.Ready},
           {"expected", s.Expected},
           {"members", e.members},
           {"checksum", e.checksum}};
  // The three fields below appear only when they have something to say; the rest of the stage is
  // written every time, so each stage event stands on its own.
  if (!s.SongMatch.empty()) out["song_match"] = s.SongMatch;
  if (e.options_until) out["options_until"] = *e.options_until;
  if (e.start_at) out["start_at"] = *e.start_at;
  return out;
}

// Out of range gives nothing instead of the nearest bound: 104 is no score, not 100. The callers
// choose what a missing one means.
std::optional<double> Percent(const json& j, const char* key) {
  const std::optional<double> n = MaybeNumber(j, key);
  if (!n || *n < 0 || *n > 100) return std::nullopt;
  return n;
}

}  // namespace

std::optional<RoomEvent> ReadRoomEvent(std::string_view text, std::string* why) {
  // Declared before `opened` and kept to the end, since the reference `d` points into it.
  json j;
  const auto opened = OpenFrame(text, kRoomTypes, j, why);
  if (!opened) return std::nullopt;
  const json& d = *opened->second.data;
  RoomEvent e;
  e.kind = opened->first;
  e.seq = opened->second.seq;
  switch (e.kind) {
    case RoomEvent::Kind::Welcome:
      e.id = JsonWhole<int>(d, "id", -1);
      e.protocol = JsonWhole<int>(d, "protocol", 0);
      // The fallback -1 shows a missing id. 0 is accepted, because the hosting device can have it.
      if (e.id < 0) {
        if (why) *why = "a welcome without an id";
        return std::nullopt;
      }
      break;
    case RoomEvent::Kind::Lobby:
      ReadLobby(d, e.lobby);
      break;
    case RoomEvent::Kind::Stage:
      ReadStage(d, e);
      break;
    case RoomEvent::Kind::Board:
      e.final = JsonTrue(d, "final");
      EachOf(d, "standings", kMaxStandings, [&](const json& s) {
        MultiplayerStanding st;
        st.Rank = JsonWhole<int>(s, "rank", 0);
        st.Name = Text(s, "name", kRoomNameBytes);
        st.Device = Text(s, "device", kRoomNameBytes);
        // The slot stays unset unless it is 1 or 2, so a bad value does not put the standing on a
        // player's side.
        const int slot = JsonWhole<int>(s, "slot", 0);
        if (slot == 1 || slot == 2) st.Slot = slot;
        st.Peer = JsonWhole<int>(s, "peer", 0);
        // A standing without a valid score is kept with 0, while Ex stays unset so that it can be
        // told from an Ex of 0.
        st.Score = Percent(s, "score").value_or(0);
        st.Ex = Percent(s, "ex");
        st.Failed = JsonTrue(s, "failed");
        e.board.push_back(std::move(st));
      });
      break;
    case RoomEvent::Kind::Clock: {
      const std::optional<double> t = MaybeNumber(d, "t"), room = MaybeNumber(d, "room");
      // Both are required because an assumed 0 for either would read as a real time and spoil the
      // device's estimate of the room's clock.
      if (!t || !room) {
        if (why) *why = "a clock answer without its times";
        return std::nullopt;
      }
      e.t = *t;
      e.room = *room;
      break;
    }
    case RoomEvent::Kind::Wheel:
      e.wheel = Wheel(d);
      break;
    case RoomEvent::Kind::Sync:
      e.sync_at = Number(d, "at", 0, 1e15, 0);
      // Clicks are clamped while the interval falls back: 40 clicks become 16, but an interval of
      // 50 becomes 500, not 100.
      e.clicks = std::clamp(JsonWhole<int>(d, "clicks", 0), 0, 16);
      e.interval_ms = Number(d, "interval", 100, 5000, 500);
      break;
    case RoomEvent::Kind::Error:
      e.text = Text(d, "text");
      break;
    case RoomEvent::Kind::Bye:
      e.text = Text(d, "reason", 64);
      break;
  }
  return e;
}

// Writes the values as they are given, with no range checks; the limits are applied by the reader.
std::string WriteRoomEvent(const RoomEvent& e) {
  json d = json::object();
  switch (e.kind) {
    case RoomEvent::Kind::Welcome:
      d = {{"id", e.id}, {"protocol", e.protocol}};
      break;
    case RoomEvent::Kind::Lobby:
      d = LobbyJson(e.lobby);
      break;
    case RoomEvent::Kind::Stage:
      d = StageJson(e);
      break;
    case RoomEvent::Kind::Board: {
      json standings = json::array();
      for (const MultiplayerStanding& s : e.board) {
        json one{{"rank", s.Rank}, {"name", s.Name},   {"device", s.Device},
                 {"peer", s.Peer}, {"score", s.Score}, {"failed", s.Failed}};
        // Optional values are left out when unset, which ReadRoomEvent turns back into unset.
        if (s.Slot) one["slot"] = *s.Slot;
        if (s.Ex) one["ex"] = *s.Ex;
        standings.push_back(std::move(one));
      }
      d = {{"final", e.final}, {"standings", standings}};
      break;
    }
    case RoomEvent::Kind::Clock:
      d = {{"t", e.t}, {"room", e.room}};
      break;
    case RoomEvent::Kind::Wheel:
      d = WheelJson(e.wheel);
      break;
    case RoomEvent::Kind::Sync:
      d = {{"at", e.sync_at}, {"clicks", e.clicks}, {"interval", e.interval_ms}};
      break;
    case RoomEvent::Kind::Error:
      d = {{"text", e.text}};
      break;
    case RoomEvent::Kind::Bye:
      d = {{"reason", e.text}};
      break;
  }
  return Dump(TypeOf(kRoomTypes, e.kind), e.seq, std::move(d));
}

// Judges only the form of a frame. Whether the device may ask for it, and whether its sequence
// number is in order, is left to the caller.
std::optional<DeviceFrame> ReadDeviceFrame(std::string_view text, std::string* why) {
  json j;
  const auto opened = OpenFrame(text, kDeviceTypes, j, why);
  if (!opened) return std::nullopt;
  const json& d = *opened->second.data;
  DeviceFrame f;
  f.kind = opened->first;
  f.seq = opened->second.seq;
  switch (f.kind) {
    case DeviceFrame::Kind::Hello:
      f.name = Text(d, "name", kRoomNameBytes);
      // A hello that does not give its version reads as 0, leaving the caller to compare it and
      // decide.
      f.protocol = JsonWhole<int>(d, "protocol", 0);
      f.players = Players(d);
      break;
    case DeviceFrame::Kind::Players:
      f.players = Players(d);
      break;
    case DeviceFrame::Kind::Screen:
      f.screen = Text(d, "state", 16);
      break;
    case DeviceFrame::Kind::Clock: {
      const std::optional<double> t = MaybeNumber(d, "t");
      // The time is what the answer sends back, so a question without one is refused. A bad
      // sync_ms only falls back to -1.
      if (!t) {
        if (why) *why = "a clock question without its time";
        return std::nullopt;
      }
      f.t = *t;
      f.sync_ms = Number(d, "sync_ms", -1, 1e6, -1);
      break;
    }
    case DeviceFrame::Kind::Settings:
      f.settings.Pick = Text(d, "pick", 16);
      // A missing wait gives -1 here, not the 0 that ReadLobby uses, so the receiver can tell it
      // from a chosen 0. A missing pick likewise stays empty.
      f.settings.WaitSeconds = JsonWhole<int>(d, "wait", -1);
      break;
    case DeviceFrame::Kind::Wheel:
      f.wheel = Wheel(d);
      break;
    case DeviceFrame::Kind::Select:
      f.song.Title = Text(d, "title");
      f.song.Song = Text(d, "song");
      // 3.5 is outside the range and gives the normal rate of 1, not 3.
      f.song.Rate = Number(d, "rate", 0.5, 3, 1);
      f.song.Checksum = Text(d, "checksum", 80);
      // Title, rate and checksum may be missing, but without the song itself there is nothing to
      // choose.
      if (f.song.Song.empty()) {
        if (why) *why = "a song choice without its song";
        return std::nullopt;
      }
      break;
    case DeviceFrame::Kind::Ready:
    case DeviceFrame::Kind::Picker:
      f.on = JsonTrue(d, "on");
      break;
    case DeviceFrame::Kind::Scores:
      EachOf(d, "scores", 2, [&](const json& s) {
        const int slot = JsonWhole<int>(s, "slot", 0);
        const std::optional<double> score = Percent(s, "score");
        // Returns from the lambda, so only this entry is skipped. Unlike a standing on the board,
        // a score that is missing or outside 0 to 100 drops the entry instead of counting as 0.
        if ((slot != 1 && slot != 2) || !score) return;
        // A player stands once: a slot already given in the frame is left out.
        for (const MultiplayerScore& given : f.scores)
          if (given.Player.Slot == slot) return;
        MultiplayerScore one;
        one.Player = {Text(s, "name", kRoomNameBytes), slot};
        one.Score = *score;
        one.Ex = Percent(s, "ex");
        one.Failed = JsonTrue(s, "failed");
        f.scores.push_back(std::move(one));
      });
      break;
    // These say everything by their type, so whatever their data object holds is ignored.
    case DeviceFrame::Kind::Start:
    case DeviceFrame::Kind::Loaded:
    case DeviceFrame::Kind::Finished:
    case DeviceFrame::Kind::Abort:
    case DeviceFrame::Kind::Sync:
    case DeviceFrame::Kind::Bye:
      break;
  }
  return f;
}

// The counterpart of ReadDeviceFrame, using the same keys for each kind. It does not check that
// the reader would accept the result: a Select with an empty song is written, and then refused on
// reading.
std::string WriteDeviceFrame(const DeviceFrame& f) {
  json d = json::object();
  switch (f.kind) {
    case DeviceFrame::Kind::Hello:
      d = {{"name", f.name}, {"protocol", f.protocol}, {"players", PlayersJson(f.players)}};
      break;
    case DeviceFrame::Kind::Players:
      d = {{"players", PlayersJson(f.players)}};
      break;
    case DeviceFrame::Kind::Screen:
      d = {{"state", f.screen}};
      break;
    case DeviceFrame::Kind::Clock:
      d = {{"t", f.t}, {"sync_ms", f.sync_ms}};
      break;
    case DeviceFrame::Kind::Settings:
      d = {{"pick", f.settings.Pick}, {"wait", f.settings.WaitSeconds}};
      break;
    case DeviceFrame::Kind::Wheel:
      d = WheelJson(f.wheel);
      break;
    case DeviceFrame::Kind::Select:
      d = {{"title", f.song.Title},
           {"song", f.song.Song},
           {"rate", f.song.Rate},
           {"checksum", f.song.Checksum}};
      break;
    case DeviceFrame::Kind::Ready:
    case DeviceFrame::Kind::Picker:
      d = {{"on", f.on}};
      break;
    case DeviceFrame::Kind::Scores: {
      json scores = json::array();
      for (const MultiplayerScore& s : f.scores) {
        json one{{"name", s.Player.Name},
                 {"slot", s.Player.Slot},
                 {"score", s.Score},
                 {"failed", s.Failed}};
        // Left out when unset, so that the reader does not take it for an Ex of 0.
        if (s.Ex) one["ex"] = *s.Ex;
        scores.push_back(std::move(one));
      }
      d = {{"scores", scores}};
      break;
    }
    case DeviceFrame::Kind::Start:
    case DeviceFrame::Kind::Loaded:
    case DeviceFrame::Kind::Finished:
    case DeviceFrame::Kind::Abort:
    case DeviceFrame::Kind::Sync:
    case DeviceFrame::Kind::Bye:
      // `d` stays an empty object, which is still sent because Open refuses a frame without one.
      break;
  }
  return Dump(TypeOf(kDeviceTypes, f.kind), f.seq, std::move(d));
}

}  // namespace qlv::host
