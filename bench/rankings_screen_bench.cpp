// The rankings screen's board page over a board of 100,000 players served by the running local
// test service: once a page's answer has come through the cache into the board's view, the
// screen redraws: that page's hundred players' rows made, the rows of the pages before it
// reused, the list drawn and the panel filled. With 1 and with 10 pages shown, that redraw must
// take at most 2 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/online_machine.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "rankings/context.hpp"
#include "rankings/rankings_screen.hpp"
#include "tests/support/rankings_demo.hpp"

namespace {

constexpr int kPlayers = 100000;

struct Machine : qlv::bench::OnlineMachine {
  Machine() : OnlineMachine("rankings_screen_bench") {
    qlv::tests::ServeBigBoard(service, kPlayers);
    host.screens.set_new_screen(qlv::rankings::kRankingsScreen);
    Until([&] { return Screen() && Screen()->boards(); }, "the boards did not come");
    // The cursor opens on the first board: Start opens its page.
    host.screens.press(qlv::PlayerNumber::P1, "Start");
    Until([&] { return Row(Player(1)); }, "the board's first page did not come");
  }

  // The row key of the made-up player at that rank ("p000001", ...).
  static std::string Player(int rank) {
    char name[16];
    std::snprintf(name, sizeof name, "p%06d", rank);
    return std::string("player ") + name;
  }
  const qlv::rankings::RankingsContext& cx() const {
    return sys->context<qlv::rankings::RankingsContext>();
  }
  qlv::rankings::RankingsScreen* Screen() const {
    return cx().part<qlv::Look::ScreenSlot<qlv::rankings::RankingsScreen>>().screen.get();
  }
  qlv::Look::RowsList& List() const { return *qlv::Look::LiveRowsLists(*sys).back(); }
  bool Row(const std::string& key) const {
    if (qlv::Look::LiveRowsLists(*sys).empty()) return false;
    for (const qlv::Look::ListRow& r : List().rows())
      if (qlv::Look::Identity(r) == key) return true;
    return false;
  }
  // More players until `pages` pages show.
  void Show(int pages) {
    for (int p = 2; p <= pages; ++p) {
      const std::string last = Player(p * 100);
      for (const qlv::Look::ListRow& r : List().rows())
        if (qlv::Look::Identity(r) == "more" && r.action) r.action(std::nullopt);
      Until([&] { return Row(last); }, "a further page did not come");
    }
  }
  template <typename Done>
  void Until(Done done, const char* what) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) Fail(what);
      host.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

void BM_BoardPageShownAfterItsAnswer(benchmark::State& state) {
  Machine machine;
  machine.Show(static_cast<int>(state.range(0)));
  qlv::Look::RowsList& list = machine.List();
  qlv::rankings::RankingsScreen& screen = *machine.Screen();
  for (auto _ : state) {
    screen.ForgetRowsOfLastPage();
    list.refresh();
  }
  state.counters["rows"] = static_cast<double>(list.rows().size());
}
BENCHMARK(BM_BoardPageShownAfterItsAnswer)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
