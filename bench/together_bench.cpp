// The gameplay screen of a song played together by eight devices: the real screen with the
// session's graphic, mid-song, its live standings redrawn on every frame as the scoreboard
// changes (every score moves each frame, and every half second two players swap places, so
// their rows slide). Measures the whole frame (the scoreboard's message and the trees'
// update) and counts its heap allocations, which must be none in the steady state; a frame
// past 0.25 ms on average fails the run. Argument 0 is the same song with no session, for
// comparison.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "bench/allocation_count.hpp"
#include "bench/two_player_song.hpp"
#include "platform/multiplayer.hpp"
#include "scene/frame.hpp"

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
  long long allocations = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const long long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    one_frame();
    spent += std::chrono::steady_clock::now() - start;
    allocations += bench::Allocations() - before;
  }
  const double ms = std::chrono::duration<double, std::milli>(spent).count() /
                    static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = ms;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  state.SetLabel(together ? "eight devices, standings redrawn every frame" : "no session");
  bench::RequireNoAllocations(state, allocations);
  if (together && ms > kBudgetMs)
    state.SkipWithError(("a frame took " + std::to_string(ms) + " ms, past 0.25").c_str());
}
BENCHMARK(BM_GameplayFrameWithStandings)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

}  // namespace
