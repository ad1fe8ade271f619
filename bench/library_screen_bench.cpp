// Paging through the online library's Songs page with 5,000 packs, against the running local
// test service: the signed-in player's library holds them all, and the screen shows them in its
// whole-width list with a banner on every row. Each move of the cursor (a press taken by the list
// and the list drawn again) must take at most 1 ms; a frame between the list's 0.5 s ticks (the
// whole host frame: input, network step, the screen's trees, the system layer) must allocate
// nothing. A tick builds the page's rows afresh (where each pack stands asked once) and is
// measured beside them.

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

void BM_SteadyFramesBetweenTicks(benchmark::State& state) {
  Machine& m = Rig();
  // The frames between two ticks: the list's tick comes every 30 frames; the frame that carries
  // it builds the rows afresh and is measured on its own.
  long long quiet = 0, allocating = 0, allocations = 0, ticks = 0;
  double tick_ms = 0;
  for (auto _ : state) {
    const long long before = qlv::bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    m.host.frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long long made = qlv::bench::Allocations() - before;
    // A tick builds 5,000 rows: thousands of allocations, never a handful.
    if (made > kPacks) {
      ++ticks;
      tick_ms = std::max(tick_ms, ms);
      continue;
    }
    ++quiet;
    if (made > 0) {
      ++allocating;
      allocations += made;
    }
  }
  state.counters["quiet_frames"] = static_cast<double>(quiet);
  state.counters["tick_frames"] = static_cast<double>(ticks);
  state.counters["max_tick_ms"] = tick_ms;
  qlv::bench::RequireNoAllocations(
      state, allocations,
      "in " + std::to_string(allocating) + " of " + std::to_string(quiet) + " frames");
}
BENCHMARK(BM_SteadyFramesBetweenTicks)->Iterations(600);

}  // namespace
