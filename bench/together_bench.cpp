// The gameplay screen of a song played together by eight devices: the real screen with the
// session's graphic, mid-song, its live standings redrawn on every frame as the scoreboard
// changes (every score moves each frame, and every half second two players swap places, so
// their rows slide). Measures the whole frame (the scoreboard's message and the trees'
// update) and counts its heap allocations, which must be none in the steady state; a frame
// past 0.25 ms on average fails the run. Argument 0 is the same song with no session, for
// comparison.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/allocation_count.hpp"
#include "bench/two_player_song.hpp"
#include "host/message_bus.hpp"
#include "host/net/http_client.hpp"
#include "host/net/multiplayer.hpp"
#include "host/net/websocket_client.hpp"
#include "platform/multiplayer.hpp"
#include "scene/frame.hpp"
#include "tests/support/local_service.hpp"

namespace {

using namespace qlv;

constexpr int kDevices = 8;
constexpr double kBudgetMs = 0.25;

// The first object of that name in the tree, depth first.
const scene::Actor* Named(const scene::Actor& in, std::string_view name) {
  if (in.name() == name) return &in;
  for (std::size_t i = 0; i < in.child_count(); ++i)
    if (const scene::Actor* found = Named(*in.child_at(i), name)) return found;
  return nullptr;
}

// A room of eight devices in the stage's song, its board changed by the benchmark.
struct EightDevices : Multiplayer {
  bool in = false;
  MultiplayerStage stage;
  std::vector<MultiplayerStanding> board;

  EightDevices() {
    stage.Phase = "started";
    stage.Title = "Night Drive (Extended Mix)";
    stage.ControllerName = "Living room cabinet";
    stage.Expected = stage.Ready = kDevices;
    for (int i = 0; i < kDevices; ++i) {
      MultiplayerStanding s;
      s.Rank = i + 1;
      s.Name = i % 3 == 0 ? "" : "Player " + std::to_string(i + 1);
      s.Device = "Device " + std::to_string(i + 1);
      s.Slot = 1;
      s.Peer = i;
      s.Score = 90 - i;
      if (i % 2 == 0) s.Ex = 85 - i;
      s.IsMe = i == 3;
      board.push_back(s);
    }
  }
  bool IsActive() const override { return in; }
  std::string GetState() const override { return in ? "stage" : ""; }
  std::string GetLastError() const override { return {}; }
  void Leave() override { in = false; }
  MultiplayerLobby GetLobby() const override { return {}; }
  bool IsInStage() const override { return in; }
  MultiplayerStage GetStage() const override { return stage; }
  void ReadStage(MultiplayerStage& into) const override { into = stage; }
  double GetSecondsUntilSong() const override { return -30; }
  std::vector<MultiplayerStanding> GetScoreboard() const override { return board; }
  void ReadScoreboard(std::vector<MultiplayerStanding>& into) const override { into = board; }
  // The live scores the gameplay sends, kept as a service keeps them.
  std::vector<MultiplayerScore> sent;
  int sends = 0;
  void SendScores(const std::vector<MultiplayerScore>& scores) override {
    sent = scores;
    ++sends;
  }

  // Every score moves; every thirtieth frame two neighbours swap places.
  void Move(long long frame) {
    for (MultiplayerStanding& s : board) s.Score += 0.001;
    if (frame % 30 != 0) return;
    const std::size_t i = static_cast<std::size_t>(frame / 30) % (kDevices - 1);
    std::swap(board[i], board[i + 1]);
    for (std::size_t r = 0; r < board.size(); ++r) board[r].Rank = static_cast<int>(r) + 1;
  }
};

// The song on the screen with the session swapped in before the system is made.
struct SongTogether {
  EightDevices session;
  host::Host host;
  System sys{With(host.services())};
  Services With(Services s) {
    s.multiplayer = &session;
    return s;
  }
  explicit SongTogether(bool together) {
    session.in = together;
    app::RegisterLoadSteps(sys);
    sys.load();
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    host.game.set_style("versus");
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    host.loop.run_for(2);
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(30);  // past the build, mid-song
  }
};

void BM_GameplayFrameWithStandings(benchmark::State& state) {
  const bool together = state.range(0) == 1;
  SongTogether song(together);
  const std::string changed = kMultiplayerScoreboardChanged;
  long long frame = 0;
  auto one_frame = [&] {
    if (together) {
      song.session.Move(++frame);
      song.host.messages.broadcast(changed);
    }
    song.host.screens.update_trees(1.0 / 60);
  };
  for (int i = 0; i < 300; ++i) one_frame();  // every buffer at its steady size first
  if (together) {
    bool shown = false;
    for (const scene::Actor* tree : song.host.screens.picture_trees())
      if (const scene::Actor* root = Named(*tree, "Multiplayer"))
        if (const scene::Actor* s = scene::FindPath(root, "Standings")) shown = s->state().visible;
    if (!shown) {
      state.SkipWithError("the standings are not on the screen");
      return;
    }
  }
  const bench::FrameRun run = bench::TimeFrames(state, one_frame);
  const double ms = run.ms;
  state.SetLabel(together ? "eight devices, standings redrawn every frame" : "no session");
  bench::RequireNoAllocations(state, run.allocations);
  if (together && ms > kBudgetMs)
    state.SkipWithError(("a frame took " + std::to_string(ms) + " ms, past 0.25").c_str());
}
BENCHMARK(BM_GameplayFrameWithStandings)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

// The host's whole frame of the same song in the same room (the frame loop's every step: the
// judging, the screen's behaviours, the trees): the song flow sends both players' live scores
// four times a second, read into its kept records, and the standings are redrawn as the board
// changes. Ten seconds of frames are measured; none may allocate, the sends' frames included.
void BM_GameplayWholeFrameSendingScores(benchmark::State& state) {
  SongTogether song(true);
  const std::string changed = kMultiplayerScoreboardChanged;
  long long frame = 0;
  auto one_frame = [&] {
    song.session.Move(++frame);
    song.host.messages.broadcast(changed);
    song.host.frame();
  };
  for (int i = 0; i < 300; ++i) one_frame();
  if (song.session.sends == 0) {
    state.SkipWithError("the gameplay sent no scores");
    return;
  }
  long long allocations = 0, frames = 0;
  const int sends_before = song.session.sends;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    for (int i = 0; i < 600; ++i) one_frame();
    allocations += bench::Allocations() - before;
    frames += 600;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["sends_per_second"] = benchmark::Counter(
      static_cast<double>(song.session.sends - sends_before) * 60 / static_cast<double>(frames));
  state.SetLabel("eight devices, both players' scores sent");
  bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_GameplayWholeFrameSendingScores)->Unit(benchmark::kMillisecond)->Iterations(1);

// The host's own session service in a real room of eight devices on 127.0.0.1, mid-song, its
// board holding every player: what the standings read on each redraw (`ReadScoreboard`,
// `ReadStage`) into the records they keep. The counter counts every thread's allocations and
// the room's network threads answer the clock now and then, so the reads are measured in
// batches of a thousand and the quietest batch must have made none (reads that allocated would
// make a thousand in every batch).
//
// The room is one the first device hosts on this network, or (`online`) one the local test
// service opens and keeps, which every device joins with an account's token.
struct EightRealDevices {
  std::unique_ptr<tests::LocalService> service;
  std::string room_url;
  std::vector<std::string> tokens;
  host::BeastWebSocketClient sockets;
  std::vector<std::unique_ptr<host::HostMessageBus>> buses;
  std::vector<std::unique_ptr<host::HostMultiplayer>> devices;

  // `players`: each device's players (one or two).
  int players;

  explicit EightRealDevices(bool online = false, int players_each = 1) : players(players_each) {
    if (online) service = std::make_unique<tests::LocalService>();
    const std::string service_url = service ? service->url() : std::string();
    const auto port = static_cast<unsigned short>(31000 + (getpid() % 1000) * 8);
    for (int i = 0; i < kDevices; ++i) {
      host::HostMultiplayerOptions o;
      o.network.discovery_port = port;
      o.network.discovery_ports = 4;
      o.network.ask_every_seconds = 0.2;
      o.device_name = "Device " + std::to_string(i + 1);
      o.service_url = [service_url] { return service_url; };
      buses.push_back(std::make_unique<host::HostMessageBus>());
      devices.push_back(std::make_unique<host::HostMultiplayer>(sockets, *buses.back(), o));
      std::vector<MultiplayerLobbyPlayer> on_it = {{"Player " + std::to_string(i + 1), 1}};
      if (players > 1) on_it.push_back({"Guest " + std::to_string(i + 1), 2});
      devices.back()->SetPlayers(on_it);
      if (service) {
        const std::string user = "device" + std::to_string(i + 1);
        service->add_account({user, o.device_name, nlohmann::json{{"multiplayer_online", true}}});
        tokens.push_back(service->sign_in(user));
      }
    }
  }
  // Opens the service's room as the first device's account: its address, or empty.
  std::string open_online_room() {
    host::CurlHttpClient http;
    HttpRequest r;
    r.method = "POST";
    r.url = service->url() + "/api/v1/play/rooms";
    r.headers = {{"Authorization", "Bearer " + tokens[0]}, {"Content-Type", "application/json"}};
    r.body = R"({"name": "Eight devices"})";
    std::optional<HttpOutcome> got;
    auto transfer = http.send(r, [&](const HttpOutcome& o) { got = o; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < until) {
      http.deliver();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const nlohmann::json answer =
        got ? nlohmann::json::parse(got->body, nullptr, false) : nlohmann::json();
    if (!answer.is_object() || !answer.value("success", false)) return {};
    return answer["data"].value("url", std::string());
  }
  bool pump(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      sockets.deliver();
      for (auto& d : devices) d->deliver();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  bool all(const std::function<bool(const host::HostMultiplayer&)>& holds) const {
    return std::all_of(devices.begin(), devices.end(), [&](const auto& d) { return holds(*d); });
  }
  // Every device in the room, the first leading it.
  std::string join() {
    if (service) {
      const std::string url = open_online_room();
      if (url.empty()) return "the service opened no room";
      for (std::size_t i = 0; i < devices.size(); ++i) {
        host::HostMultiplayer& d = *devices[i];
        if (d.JoinUrl(url, tokens[i]) != std::optional(true)) return "could not join online";
        if (!pump([&] { return d.GetState() == "lobby"; })) return "a device could not join";
      }
      return {};
    }
    if (!devices[0]->Host("Device 1")) return "could not host: " + devices[0]->GetLastError();
    for (std::size_t i = 1; i < devices.size(); ++i) {
      host::HostMultiplayer& d = *devices[i];
      d.SetBrowsing(true);
      if (!pump([&] { return !d.GetFoundSessions().empty(); })) return "the room was not found";
      d.JoinFound(d.GetFoundSessions()[0].Key);
      d.SetBrowsing(false);
      if (!pump([&] { return d.GetState() == "lobby"; })) return "a device could not join";
    }
    return {};
  }
  // Each device's players' scores, as its gameplay sends them.
  void send_scores(double score) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
      const double own = score - static_cast<double>(i);
      std::vector<MultiplayerScore> scores = {
          {{"Player " + std::to_string(i + 1), 1}, own, own, false}};
      if (players > 1)
        scores.push_back({{"Guest " + std::to_string(i + 1), 2}, own / 2, std::nullopt, false});
      devices[i]->SendScores(scores);
    }
  }
  // Joined, the song chosen and started, everyone's scores on every board.
  std::string play() {
    if (std::string problem = join(); !problem.empty()) return problem;
    if (!pump([&] { return all([](const auto& d) { return d.GetLobby().Devices.size() == 8; }); }))
      return "the room never held eight devices";
    devices[0]->SelectSong({"Night Drive", "Quorlavine Demo/Night Drive", 1, ""});
    if (!pump([&] { return all([](const auto& d) { return d.IsInStage(); }); }))
      return "the song never reached every device";
    for (auto& d : devices) d->SetReady(true);
    if (!pump([&] { return all([](const auto& d) { return d.GetStage().Go; }); }))
      return "the stage never went";
    for (auto& d : devices) d->SetLoaded();
    if (!pump([&] { return all([](const auto& d) { return d.GetStage().Phase == "started"; }); }))
      return "the stage never started";
    const std::size_t everyone = devices.size() * static_cast<std::size_t>(players);
    send_scores(90);
    if (!pump([&] {
          return all([&](const auto& d) { return d.GetScoreboard().size() == everyone; });
        }))
      return "the boards never held everyone";
    return {};
  }
};

void BM_HostSessionReadsInARealRoom(benchmark::State& state) {
  EightRealDevices room;
  if (const std::string problem = room.play(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const host::HostMultiplayer& me = *room.devices[3];
  std::vector<MultiplayerStanding> board;
  MultiplayerStage stage;
  me.ReadScoreboard(board);  // the kept records take their room once
  me.ReadStage(stage);
  long long quietest = -1;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    for (int i = 0; i < 1000; ++i) {
      me.ReadScoreboard(board);
      me.ReadStage(stage);
      benchmark::DoNotOptimize(board.data());
    }
    const long long made = bench::Allocations() - before;
    quietest = quietest < 0 ? made : std::min(quietest, made);
  }
  state.SetLabel("eight devices' board and the stage, read a thousand times a batch");
  if (board.size() != 8 || stage.Phase != "started") {
    state.SkipWithError("the reads did not give the room's board and stage");
    return;
  }
  bench::RequireNoAllocations(state, std::max(0LL, quietest), "in the quietest batch");
}
BENCHMARK(BM_HostSessionReadsInARealRoom)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The room's own traffic in a song of eight devices of two players each, every device sending
// its players' scores four times a second as the gameplay does, for two seconds of the song:
// the bytes per second a device's connection to the room carries both ways (frames' text, no
// WebSocket or TCP headers). Argument 0: a room on this network, a guest's connection
// (`bytes_per_s_device`) and the hosting device's, which carries every guest's
// (`bytes_per_s_host`); 1: an online room the local test service keeps, where every device is a
// guest. Past 20,000 bytes per second a device fails the run: the standings go out at most four
// times a second.
void BM_RoomTrafficPerDevice(benchmark::State& state) {
  const bool online = state.range(0) == 1;
  EightRealDevices room(online, 2);
  if (const std::string problem = room.play(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const host::HostMultiplayer& guest = *room.devices[3];
  const host::HostMultiplayer& first = *room.devices[0];
  double guest_per_s = 0, first_per_s = 0;
  for (auto _ : state) {
    const std::uint64_t guest_before = guest.room_bytes(), first_before = first.room_bytes();
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    double score = 50;
    room.pump([&] {
      const auto now = std::chrono::steady_clock::now();
      if (now >= next) {
        room.send_scores(score += 0.5);
        next += std::chrono::milliseconds(250);
      }
      return now - start >= std::chrono::seconds(2);
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    guest_per_s = static_cast<double>(guest.room_bytes() - guest_before) / seconds;
    first_per_s = static_cast<double>(first.room_bytes() - first_before) / seconds;
  }
  state.counters["bytes_per_s_device"] = benchmark::Counter(guest_per_s);
  if (!online) state.counters["bytes_per_s_host"] = benchmark::Counter(first_per_s);
  state.SetLabel(online ? "online room, eight devices of two players"
                        : "room on this network, eight devices of two players");
  if (guest_per_s <= 0 || guest_per_s > 20000)
    state.SkipWithError(
        ("a device's room traffic was " + std::to_string(guest_per_s) + " bytes per second")
            .c_str());
}
BENCHMARK(BM_RoomTrafficPerDevice)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

}  // namespace
