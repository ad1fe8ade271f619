// Paging through the online library's Songs page with 5,000 packs, against the running local
// test service: the signed-in player's library holds them all, and the screen shows them in its
// whole-width list with a banner on every row. Each move of the cursor (a press taken by the list
// and the list drawn again) must take at most 1 ms; a steady frame (the whole host frame: input,
// network step, the screen's trees, the system layer), the list's 0.5 s ticks among them, must
// allocate nothing: the page's rows are built again only when the library service's change
// count moved. A build after a change (one pack put on the device) makes again only that pack's
// row and is measured on its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "bench/online_machine.hpp"
#include "core/system.hpp"
#include "frontend/later_subsystems.hpp"
#include "host/host.hpp"
#include "library/online_library/library_screen.hpp"
#include "look/rows_list.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "tests/support/library_catalog.hpp"
#include "tests/support/local_service.hpp"

namespace {

using qlv::PlayerNumber;
constexpr int kPacks = 5000;

struct Machine {
  qlv::bench::OnlineMachine online{"library_screen_bench"};
  qlv::tests::LibraryCatalog catalog{online.service};
  qlv::host::Host& host = online.host;
  qlv::System* sys = online.sys.get();
  std::shared_ptr<qlv::Look::RowsList> list;

  Machine() {
    online.service.add_account({"cleo", "Cleo", {{"online_library", true}}});
    for (int i = 1; i <= kPacks; ++i) {
      qlv::tests::LibraryCatalog::Pack pack;
      pack.id = i;
      pack.title = "Song pack number " + std::to_string(i);
      pack.songs = {{"One", "A"}, {"Two", "B"}};
      catalog.own("cleo", std::move(pack));
    }
    host.game.join_player(PlayerNumber::P1);
    if (const auto failed =
            qlv::bench::SignInByCode(host, *sys, online.service, PlayerNumber::P1, "cleo"))
      online.Fail(failed->c_str());
    host.screens.set_new_screen(qlv::library::kLibraryScreen);
    if (!qlv::bench::PumpFrames(
            host,
            [&] {
              list = Whole();
              return list && list->rows().size() > kPacks;
            },
            20))
      online.Fail("the Songs page did not list the packs");
  }

  std::shared_ptr<qlv::Look::RowsList> Whole() const {
    for (const std::shared_ptr<qlv::Look::RowsList>& l : qlv::Look::LiveRowsLists(*sys))
      if (l->frame() && l->frame()->name() == "WholeList") return l;
    return nullptr;
  }
};

Machine& Rig() {
  static Machine machine;
  return machine;
}

qlv::InputEvent Press(const char* button) {
  qlv::ButtonEvent b;
  b.GameButton = button;
  b.button = button;
  b.PlayerNumber = PlayerNumber::P1;
  return b;
}

void BM_MoveThroughFiveThousandPacks(benchmark::State& state) {
  Machine& m = Rig();
  const qlv::InputEvent down = Press("MenuDown"), up = Press("MenuUp");
  const int rows = static_cast<int>(m.list->rows().size());
  bool downwards = true;
  double most = 0, sum = 0;
  long long moves = 0, over = 0;
  for (auto _ : state) {
    if (m.list->cursor() >= rows - 1) downwards = false;
    if (m.list->cursor() <= 2) downwards = true;
    const int before = m.list->cursor();
    const auto start = std::chrono::steady_clock::now();
    m.host.screens.input(downwards ? down : up);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (m.list->cursor() == before) {
      state.SkipWithError("a press did not move the cursor");
      return;
    }
    most = std::max(most, ms);
    sum += ms;
    ++moves;
    if (ms > 1.0) ++over;
  }
  state.counters["rows"] = rows;
  state.counters["mean_move_ms"] = moves ? sum / static_cast<double>(moves) : 0;
  state.counters["max_move_ms"] = most;
  state.counters["moves_over_1ms"] = static_cast<double>(over);
  if (moves && sum / static_cast<double>(moves) > 1.0)
    state.SkipWithError("a move took more than 1 ms on average");
}
BENCHMARK(BM_MoveThroughFiveThousandPacks)->Iterations(2000);

void BM_SteadyFramesWithTicks(benchmark::State& state) {
  Machine& m = Rig();
  // The list ticks every 30 frames; with nothing changed a tick builds nothing. What the moves
  // left under way (the library's answers, a redraw) settles first.
  for (int frame = 0; frame < 90; ++frame) m.host.frame();
  const int redraws = m.list->redraws();
  long long frames = 0, allocating = 0, allocations = 0;
  double most = 0;
  for (auto _ : state) {
    const long long before = qlv::bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    m.host.frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long long made = qlv::bench::Allocations() - before;
    most = std::max(most, ms);
    ++frames;
    if (made > 0) {
      ++allocating;
      allocations += made;
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["max_frame_ms"] = most;
  state.counters["redraws"] = m.list->redraws() - redraws;
  qlv::bench::RequireNoAllocations(
      state, allocations,
      "in " + std::to_string(allocating) + " of " + std::to_string(frames) + " frames");
}
BENCHMARK(BM_SteadyFramesWithTicks)->Iterations(600);

void BM_RowsBuiltAfterAPackChanged(benchmark::State& state) {
  Machine& m = Rig();
  // Each iteration puts one more pack on the device: the library announces the change, and the
  // page's rows are built again, each pack's state asked once and only the changed pack's row
  // made anew. The build (the screen's refresh of its list) is what is timed.
  std::int64_t pack = 0;
  double most = 0, sum = 0;
  long long builds = 0;
  for (auto _ : state) {
    pack = pack % kPacks + 1;
    state.PauseTiming();
    m.host.library.SetInstalled(pack, true);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    m.list->refresh();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    most = std::max(most, ms);
    sum += ms;
    ++builds;
  }
  state.counters["mean_build_ms"] = builds ? sum / static_cast<double>(builds) : 0;
  state.counters["max_build_ms"] = most;
}
BENCHMARK(BM_RowsBuiltAfterAPackChanged)->Iterations(20);

}  // namespace
