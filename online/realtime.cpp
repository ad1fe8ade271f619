/*
 * Keeps a websocket for each account token, turns the events heard on it into calls and
 * broadcasts, and sends presence over it. OpenSocket enters a socket in the shared table, the
 * ready event marks its token, and a drop takes that mark away while the socket stays in the table
 * to reconnect. Presence goes the other way: ScreenPresence sets one status shared by all sides,
 * and SendPresence sends it on a record's socket unless the record's key says that it has already
 * gone out.
 */
#include "online/realtime.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/screen_names.hpp"
#include "online/later_subsystems.hpp"
#include "online/requests.hpp"
#include "platform/clock.hpp"
#include "platform/json.hpp"
#include "platform/messages.hpp"
#include "platform/song_selection.hpp"
#include "platform/songs.hpp"
#include "platform/websocket.hpp"
#include "players/offline_client.hpp"

namespace qlv::online {
namespace {

using nlohmann::json;

// The entry holds the record strongly, so the record lives at least as long as its socket stays in
// the table; the handlers hold it weakly.
struct OpenSocketEntry {
  std::unique_ptr<WebSocket> socket;
  Record record;  // the record it was first opened for
};

struct Sockets {
  std::map<std::string, OpenSocketEntry> sockets;  // token -> socket
  std::map<std::string, double> ready;  // token -> the clock's seconds at which it became ready
  // Numbers the presence frames over all sockets; the first one sent is presence-1.
  long refs = 0;
  // Kept between screen changes, so that a connection that becomes ready later can be told the
  // current status.
  std::string status = "in_menus";
};

Sockets& SocketsOf(const OnlineContext& cx) {
  return cx.part<Sockets>();
}

void ResendFor(const OnlineContext& cx, const std::string& token) {
  for (const auto& [pn, r] : AccountsOf(cx).players)
    if (r->token == token) {
      // A new connection has not heard the status yet. With the old key left in place,
      // SendPresence would take it as unchanged and send nothing.
      r->presence_key.clear();
      SendPresence(cx, r, pn);
    }
}

}  // namespace

std::optional<RealtimeEvent> ReadRealtimeEvent(std::string_view text) {
  json event = ParseOutsideJson(text);
  if (!event.is_object()) return std::nullopt;
  const auto type = event.find("type");
  if (type == event.end() || !type->is_string()) return std::nullopt;
  RealtimeEvent out{type->get<std::string>(), nullptr};
  if (auto data = event.find("data"); data != event.end()) out.data = std::move(*data);
  return out;
}

namespace {

void Heard(const OnlineContext& cx, const std::string& token, const Record& record,
           const SocketItem& item) {
  Sockets& s = SocketsOf(cx);
  // Only the ready mark goes here. The socket was opened to reconnect, and the next ready event
  // sets the mark again with a new time.
  if (item.kind == SocketItemKind::Close || item.kind == SocketItemKind::Error) {
    s.ready.erase(token);
    return;
  }
  if (item.kind != SocketItemKind::Message) return;
  const std::optional<RealtimeEvent> event = ReadRealtimeEvent(item.text);
  if (!event) return;
  const std::string& t = event->type;
  if (t == "realtime:connection:ready") {
    s.ready[token] = cx.clock.seconds();
    ResendFor(cx, token);
  } else if (t == "client:config:changed") {
    Quorlavine(cx.system).RefreshConfig();
  } else if (t == "library:contents:changed") {
    Value params = Value::table(true);
    params.as_table().set("Username", record->player.username);
    cx.messages.broadcast(kLibraryChanged, params);
  } else if (t == "money_matches:match:update") {
    cx.functions.call(fn::MoneyMatch::Heard, record->player.username, event->data);
  }
}

// The side's song and chart, when a song is current and the side has a chart.
std::optional<json> Detail(const OnlineContext& cx, const std::string& pn) {
  const Song* song = cx.selection.current_song();
  const Steps* steps = cx.selection.current_steps(SideOf(pn));
  if (!song || !steps) return std::nullopt;
  std::string difficulty = steps->difficulty;
  // The prefix is 11 characters long, so "Difficulty_Hard" is sent as "Hard"; a name without it
  // goes as it is.
  if (difficulty.starts_with("Difficulty_")) difficulty.erase(0, 11);
  json d{{"song_title", song->title},
         {"song_artist", song->artist},
         {"pack_title", song->group},
         {"difficulty", difficulty},
         {"meter", std::clamp(steps->meter, 0, 99)}};
  // The hash is left out unless it is whole; SendPresence then builds its key from the song's
  // title.
  if (steps->hash.size() == 16) d["chart_hash"] = steps->hash.str();
  return d;
}

}  // namespace

void OpenSocket(const OnlineContext& cx, const Record& record) {
  if (!record || record->token.empty() || !record->realtime_url || !cx.websockets) return;
  Sockets& s = SocketsOf(cx);
  // Records with the same token share one socket, so opening again neither drops the connection
  // nor changes the record it reports to.
  if (s.sockets.contains(record->token)) return;
  SocketOptions options;
  options.url = *record->realtime_url + "?token=" + record->token;
  options.headers = ClientHeaders(cx);
  options.ping_seconds = kPingSeconds;
  options.reconnect = true;
  const std::string token = record->token;
  // An item that arrives after the record is gone is dropped, not acted on for an account no
  // longer held.
  std::weak_ptr<AccountRecord> weak = record;
  OpenSocketEntry entry;
  entry.record = record;
  entry.socket =
      cx.websockets->open(std::move(options), [&cx, token, weak](const SocketItem& item) {
        if (Record r = weak.lock()) Heard(cx, token, r, item);
      });
  s.sockets[token] = std::move(entry);
}

void CloseSocket(const OnlineContext& cx, const std::string& token) {
  Sockets& s = SocketsOf(cx);
  auto it = s.sockets.find(token);
  if (it != s.sockets.end()) {
    it->second.socket->close();
    s.sockets.erase(it);
  }
  s.ready.erase(token);
}

bool SocketReady(const OnlineContext& cx, const AccountRecord* record) {
  return SocketReadySince(cx, record).has_value();
}

std::optional<double> SocketReadySince(const OnlineContext& cx, const AccountRecord* record) {
  if (!record || record->token.empty()) return std::nullopt;
  const Sockets& s = SocketsOf(cx);
  auto it = s.ready.find(record->token);
  if (it == s.ready.end()) return std::nullopt;
  return it->second;
}

std::size_t OpenSockets(const OnlineContext& cx) {
  return SocketsOf(cx).sockets.size();
}

// Names are matched by their beginning, so a variant such as "ScreenEvaluationStage" also gives
// "viewing_results".
std::string PresenceStatus(const std::string& screen) {
  if (screen.starts_with(kScreenGameplay)) return "playing";
  if (screen.starts_with("ScreenEvaluation")) return "viewing_results";
  if (screen.starts_with(kScreenSelectMusic) || screen.starts_with(kScreenSelectCourse))
    return "selecting_music";
  return "in_menus";
}

void SendPresence(const OnlineContext& cx, const Record& record, const std::string& pn) {
  Sockets& s = SocketsOf(cx);
  if (!record) return;
  auto it = s.sockets.find(record->token);
  if (it == s.sockets.end()) return;
  const std::optional<json> detail =
      s.status == "playing" || s.status == "viewing_results" ? Detail(cx, pn) : std::nullopt;
  // Playing a chart with the hash 0123456789abcdef gives "playing|0123456789abcdef"; the menus
  // give "in_menus|". An equal key means that there is nothing new to send.
  std::string key = s.status + "|";
  if (detail)
    key += detail->contains("chart_hash") ? (*detail)["chart_hash"].get<std::string>()
                                          : (*detail)["song_title"].get<std::string>();
  if (key == record->presence_key) return;
  ++s.refs;
  json frame{{"type", "presence:status:set"},
             {"ref", "presence-" + std::to_string(s.refs)},
             {"data", {{"status", s.status}}}};
  if (detail) frame["data"]["detail"] = *detail;
  // A status on its way counts as sent, so that a screen change before the send is done does
  // not send it twice; a send that fails leaves it to be sent again.
  record->presence_key = key;
  std::weak_ptr<AccountRecord> weak = record;
  it->second.socket->send(frame.dump(), [weak, key](bool sent) {
    // A newer status may have replaced the key while this one was on its way, so a failed send
    // clears the key only when it is still its own.
    if (Record r = weak.lock(); r && !sent && r->presence_key == key) r->presence_key.clear();
  });
}

void ScreenPresence(const OnlineContext& cx, const std::string& screen) {
  // Set before the loop, because SendPresence reads the status from the shared table.
  SocketsOf(cx).status = PresenceStatus(screen);
  const auto players = AccountsOf(cx).players;
  for (const auto& [pn, r] : players) SendPresence(cx, r, pn);
}

}  // namespace qlv::online
