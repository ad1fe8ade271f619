// Song selection over a big library (20,000 and 200,000 generated songs): one move of the wheel
// that gives every item its row again (row, grade and text banner events). The search over the
// same library is bench/search_bench.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/generated_libraries.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/music_wheel.hpp"
#include "host/screens/wheel_view.hpp"
#include "scene/frame.hpp"
#include "songselect/load_steps.hpp"

namespace {

using qlv::bench::GeneratedLibrary;

// The wheel over the generated library, drawn with the system's graphics, an open section.
struct WheelRig {
  explicit WheelRig(const qlv::SongLibrary& songs)
      : wheel(songs, host.game, host.files, host.random), view(wheel, host.game) {
    host.game.set_current_game("dance");
    host.game.join_player(qlv::PlayerNumber::P1);
    host.game.set_style("single");
    qlv::Services services = host.services();
    services.wheel = &wheel;
    sys = std::make_unique<qlv::System>(services);
    qlv::RegisterSongselectLoadSteps(*sys);
    sys->load();
    // Grades from the kept high scores, at the difficulty of player 1's chart.
    const qlv::Song* middle = songs.songs()[songs.songs().size() / 2];
    wheel.keep_scores_from(&host.high_scores);
    host.game.set_current_steps(qlv::PlayerNumber::P1, &middle->steps.front());
    wheel.rebuild(middle);
    view.build(content, host.display.width(), host.display.height());
  }
  qlv::host::Host host;
  qlv::host::HostMusicWheel wheel;
  qlv::host::WheelView view;
  std::unique_ptr<qlv::System> sys;
  qlv::scene::Frame content = qlv::scene::Frame::make();
};

void BM_WheelMove(benchmark::State& state) {
  WheelRig rig(GeneratedLibrary(state.range(0)));
  int step = 1;
  for (auto _ : state) {
    rig.wheel.move(step);
    rig.view.refresh();
    step = -step;
  }
}
BENCHMARK(BM_WheelMove)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_WheelMoveInTheTitleSort(benchmark::State& state) {
  WheelRig rig(GeneratedLibrary(state.range(0)));
  rig.wheel.change_sort(qlv::WheelSort::Title);
  int step = 1;
  for (auto _ : state) {
    rig.wheel.move(step);
    rig.view.refresh();
    step = -step;
  }
}
BENCHMARK(BM_WheelMoveInTheTitleSort)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
