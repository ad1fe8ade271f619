// The rows list over 500 rows in 11 slots: a refresh (the rows built afresh and drawn), and a
// tick whose rows came out the same (built afresh, nothing drawn). The second must stay far
// below the first; the counter "redraws" shows that a tick with nothing changed draws nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/rows_list.hpp"
#include "scene/frame.hpp"

namespace {

struct RowsRig {
  RowsRig() {
    sys.load();
    for (int i = 1; i <= 500; ++i) {
      qlv::Look::ListRow row;
      row.text = "Song pack number " + std::to_string(i);
      row.value = std::to_string(i * 7) + " songs";
      row.action = [](std::optional<qlv::PlayerNumber>) {};
      rows.push_back(std::move(row));
    }
    qlv::Look::RowsArgs args;
    args.top = 60;
    args.rows = [this] { return rows; };
    args.back = [](std::optional<qlv::PlayerNumber>) {};
    frame = qlv::Look::MakeRowsList(sys, std::move(args));
    list = qlv::Look::LiveRowsLists(sys).back();
    list->refresh();
    list->focus("Song pack number 250");  // the window in the middle of the rows
  }
  qlv::host::Host host;
  qlv::System sys{host.services()};
  std::vector<qlv::Look::ListRow> rows;
  std::unique_ptr<qlv::scene::Frame> frame;
  std::shared_ptr<qlv::Look::RowsList> list;
};

void BM_RefreshAndRedraw(benchmark::State& state) {
  RowsRig rig;
  const int before = rig.list->redraws();
  for (auto _ : state) rig.list->refresh();
  state.counters["redraws"] =
      benchmark::Counter(rig.list->redraws() - before, benchmark::Counter::kAvgIterations);
  state.counters["slots"] = rig.list->measures().slots;
}
BENCHMARK(BM_RefreshAndRedraw);

void BM_TickWithNothingChanged(benchmark::State& state) {
  RowsRig rig;
  rig.list->tick();
  const int before = rig.list->redraws();
  for (auto _ : state) rig.list->tick();
  state.counters["redraws"] =
      benchmark::Counter(rig.list->redraws() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickWithNothingChanged);

}  // namespace

BENCHMARK_MAIN();
