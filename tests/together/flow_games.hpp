#pragma once
// Whole games in this process playing together over real rooms: each game is a host with the
// system on it and its session service offered, P1 joined in single. The games meet in a room
// on this network (the first hosts it, the others find and join it on 127.0.0.1) or in an online
// room the local test service opens and keeps (each game joins it with an account's token, in
// turn, so the first one in leads). The fixture runs the games' frames until a condition holds,
// and reads what each game's screens show of the session: the gameplay standings' rows and the
// results' standings pane.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/net/http_client.hpp"
#include "platform/gameplay.hpp"
#include "scene/text.hpp"
#include "tests/network_wait.hpp"
#include "tests/player_numbers.hpp"
#include "tests/room_options.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {

// A discovery range of this process's own, apart from the other room tests' ranges.
inline unsigned short FlowDiscoveryBase() {
  return static_cast<unsigned short>(30012 + (getpid() % 1000) * 16);
}

// One game: a host, its session service offered, and the system on it, P1 joined in single.
struct FlowGame {
  // `service_url`: the online service whose rooms this game may join (empty: none).
  FlowGame(const std::string& name, double silent_ms, const std::string& service_url)
      : silent_ms(silent_ms) {
    host::HostMultiplayerOptions o = LoopbackRoomOptions(FlowDiscoveryBase(), name);
    o.silent_ms = silent_ms;
    o.log = &host.log;
    o.service_url = [service_url] { return service_url; };
    o.song_checksum = [this](const std::string& song) { return host.song_checksum(song); };
    o.song_match = [this](const std::string& song, const std::string& checksum) {
      asked_checksum = checksum;
      return host::SongMatchOf(host.songs.find(song) != nullptr, host.song_checksum(song),
                               checksum);
    };
    host.multiplayer.set_options(o);
    host.enable_multiplayer(true);
    sys = std::make_unique<System>(host.services());
    app::RegisterLoadSteps(*sys);
    sys->load();
    host.game.join_player(P1);
    host.game.set_style("single");
  }
  Multiplayer& session() { return host.multiplayer; }
  std::string name() const { return host.multiplayer.GetDeviceName().value_or(""); }
  const std::string& top() const { return host.screens.top_screen_name(); }
  // Song selection with the wheel on that song and P1's steps scripted so.
  void to_song_selection(const std::string& song, const std::string& judged) {
    std::string problem;
    if (std::optional<host::JudgmentScript> script = host::ParseJudgmentStream(judged, problem))
      host.scripting.script_judgments(P1, *script);
    host.scripting.preselect(song, "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
  // A device's score on this game's live board, or -1 when it is not on it.
  double board_score(const std::string& device) const {
    for (const MultiplayerStanding& s : host.multiplayer.GetScoreboard())
      if (s.Device == device) return s.Score;
    return -1;
  }
  // What is on this game's screen, as the screen tests look at it.
  std::vector<scene::Actor*> trees() const {
    std::vector<scene::Actor*> out;
    for (const scene::Actor* tree : host.screens.picture_trees())
      out.push_back(const_cast<scene::Actor*>(tree));
    return out;
  }
  // The rows a standings view of this game shows, by name: the score as the row reads. Rows
  // `row_path` followed by 1 to 16 under the view; empty when the view is not there or hidden.
  std::map<std::string, std::string> shown(const std::string& view,
                                           const std::string& row_path) const {
    std::map<std::string, std::string> out;
    const detail::Lookup box = detail::LookUp(trees(), view, true);
    if (!box.found || !box.found->state().visible) return out;
    for (int i = 1; i <= 16; ++i) {
      const std::string row = row_path + std::to_string(i);
      const auto* frame = FindOrNullIn<scene::Actor>(*box.found, row);
      const auto* name = FindOrNullIn<scene::Text>(*box.found, row + "/Name");
      const auto* score = FindOrNullIn<scene::Text>(*box.found, row + "/Score");
      if (frame && name && score && frame->state().visible) out[name->text()] = score->text();
    }
    return out;
  }
  // The gameplay screen's standings (this theme's box) and the results' standings pane.
  std::map<std::string, std::string> gameplay_standings() const {
    return shown("Multiplayer/Standings", "Row");
  }
  std::map<std::string, std::string> results_standings() const {
    return shown("Panes/Pane8_SideP2", "Row");
  }
  // The results' standings pane's heading, or empty without the pane.
  std::string results_heading() const {
    const detail::Lookup l = detail::LookUp(trees(), "Panes/Pane8_SideP2/Heading", true);
    const auto* text = l.found ? dynamic_cast<const scene::Text*>(l.found) : nullptr;
    return text ? text->text() : std::string();
  }

  host::Host host;
  std::unique_ptr<System> sys;
  double silent_ms;            // a device or room not heard this long is given up
  bool running = true;         // false: this game went silent
  std::string asked_checksum;  // the room's checksum of its song, as this game was asked
};

// The devices of a board, in name order.
inline std::vector<std::string> DevicesOf(const std::vector<MultiplayerStanding>& board) {
  std::vector<std::string> out;
  for (const MultiplayerStanding& s : board) out.push_back(s.Device);
  std::sort(out.begin(), out.end());
  return out;
}

// A standing's name as the rows show a player of no profile: the device and the slot.
inline std::string PlayerOf(const std::string& device) {
  return device + " P1";
}

enum class RoomKind { Lan, Online };

inline const char* RoomKindText(RoomKind kind) {
  return kind == RoomKind::Lan ? "OnThisNetwork" : "Online";
}
inline std::string RoomKindName(const testing::TestParamInfo<RoomKind>& info) {
  return RoomKindText(info.param);
}
inline void PrintTo(RoomKind kind, std::ostream* out) {
  *out << RoomKindText(kind);
}

struct FlowRooms : ::testing::TestWithParam<RoomKind> {
  std::unique_ptr<LocalService> service;
  std::vector<std::unique_ptr<FlowGame>> games;

  FlowRooms() {
    if (GetParam() == RoomKind::Online) service = std::make_unique<LocalService>();
  }
  // A game; in an online room, signed in as an account of its own name in lower case.
  FlowGame& add(const std::string& name, double silent_ms = 10000) {
    games.push_back(
        std::make_unique<FlowGame>(name, silent_ms, service ? service->url() : std::string()));
    return *games.back();
  }
  // The first game's room, with the others in it: on this network, the first hosts it; online,
  // the service opens it and the games join it in turn. Either room drops a device it has not
  // heard for the first game's `silent_ms`.
  void room_of() {
    if (!service) {
      ASSERT_TRUE(games[0]->session().Host(games[0]->name()));
      for (std::size_t i = 1; i < games.size(); ++i) {
        Multiplayer& s = games[i]->session();
        s.SetBrowsing(true);
        ASSERT_TRUE(run_until([&] { return s.GetFoundSessions().size() == 1; }));
        ASSERT_TRUE(s.JoinFound(s.GetFoundSessions()[0].Key));
        s.SetBrowsing(false);
      }
    } else {
      service->set_play_room_silent_ms(games[0]->silent_ms);
      std::vector<std::string> tokens;
      for (auto& g : games) {
        std::string user = g->name();
        std::transform(user.begin(), user.end(), user.begin(), ::tolower);
        service->add_account({user, g->name(), nlohmann::json{{"multiplayer_online", true}}});
        tokens.push_back(service->sign_in(user));
      }
      const std::string url = open_online_room(tokens[0], games[0]->name() + "'s room");
      ASSERT_FALSE(url.empty());
      for (std::size_t i = 0; i < games.size(); ++i) {
        ASSERT_EQ(games[i]->session().JoinUrl(url, tokens[i]), std::optional(true));
        // The first one in leads: each is in before the next joins.
        ASSERT_TRUE(run_until([&] {
          return games[i]->session().GetLobby().Devices.size() == i + 1;
        })) << games[i]->name()
            << " never came into the room";
      }
    }
    ASSERT_TRUE(run_until([&] {
      return every(
          [&](FlowGame& g) { return g.session().GetLobby().Devices.size() == games.size(); });
    }));
    ASSERT_TRUE(games[0]->session().IsLeader());
  }
  // Opens an online room ("play/rooms") as the token's account: its address, or empty.
  std::string open_online_room(const std::string& token, const std::string& name) {
    host::CurlHttpClient http;
    HttpRequest r;
    r.method = "POST";
    r.url = service->url() + "/api/v1/play/rooms";
    r.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}};
    r.body = nlohmann::json{{"name", name}}.dump();
    std::optional<HttpOutcome> got;
    auto transfer = http.send(r, [&](const HttpOutcome& o) { got = o; });
    PumpUntil([&] { http.deliver(); }, [&] { return got.has_value(); }, 8);
    const nlohmann::json answer =
        got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    if (!answer.is_object() || !answer.value("success", false)) return {};
    return answer["data"].value("url", std::string());
  }
  // Every game on song selection, its wheel on that song and its steps scripted (`judged`, one
  // a game in order), and the picker's Start choosing the song for the room.
  void pick_song(FlowGame& picker, const std::string& song,
                 const std::vector<std::string>& judged) {
    for (std::size_t i = 0; i < games.size(); ++i) games[i]->to_song_selection(song, judged.at(i));
    ASSERT_TRUE(run_until(
        [&] { return every([](FlowGame& g) { return g.top() == "ScreenSelectMusic"; }); }));
    picker.host.input.press(P1, "Start");
  }
  // A few frames of every game still running, and some real time for the network.
  bool run_until(const std::function<bool()>& done, double seconds = 10) {
    return PumpUntil(
        [&] {
          for (int i = 0; i < 3; ++i)
            for (auto& g : games)
              if (g->running) g->host.frame();
        },
        done, seconds);
  }
  bool every(const std::function<bool(FlowGame&)>& holds) {
    return std::all_of(games.begin(), games.end(),
                       [&](const auto& g) { return !g->running || holds(*g); });
  }
  // Each game's screen and stage, for a failure's message.
  std::string described() {
    std::string out;
    for (auto& g : games) {
      const MultiplayerStage st = g->session().GetStage();
      out += g->name() + ": " + g->top() + " " + st.Phase + (st.Go ? " go" : "") + " ready " +
             std::to_string(st.StageReady) + " loaded " + std::to_string(st.Ready) + "/" +
             std::to_string(st.Expected) + " (";
      for (const MultiplayerLobbyDevice& d : g->session().GetLobby().Devices)
        out += d.Name + " " + d.State + (d.StageReady ? " ready" : "") + ", ";
      out += "); ";
    }
    return out;
  }
  void give_up(FlowGame& g) {
    auto* playing = g.host.screens.top<PlayingScreen>();
    ASSERT_NE(playing, nullptr) << "not playing: " << g.top();
    playing->GiveUp();
  }
};

}  // namespace qlv::tests
