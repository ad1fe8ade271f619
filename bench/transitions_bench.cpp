// One frame of a menu screen's trees (the shared stage, the header and footer, the screen's
// content and its layers) while the whole screen fades in or out, as the frame loop's tween
// step runs it; and the same screen standing still, for the difference. Counts the heap
// allocations made during the measured work (a replaced global operator new), which must be
// none in the steady state.

#include <benchmark/benchmark.h>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

// The profile selection screen of the program, a second in: on the stage, with its chrome.
struct MenuScreen {
  qlv::host::Host host;
  qlv::System sys{host.services()};
  MenuScreen() {
    qlv::app::RegisterLoadSteps(sys);
    sys.load();
    host.screens.set_new_screen("ScreenSelectProfile");
    host.loop.run_for(1);
  }
  qlv::scene::Frame& screen() { return *host.screens.top()->root(); }
  // The trees' frame: the clock's tick and the tween step.
  void frame() {
    host.clock.tick();
    host.screens.update_trees(kFrame);
  }
};

void BM_MenuFrameWithRunningTransition(benchmark::State& state) {
  MenuScreen menu;
  bool in = false;
  // Fades in and out in turn, each starting as the last one ends.
  auto keep_fading = [&] {
    if (menu.screen().tween_time_left() > 0) return;
    in = !in;
    if (in)
      qlv::Transitions::FadeIn(menu.sys, menu.screen(), false);
    else
      qlv::Transitions::FadeOut(menu.sys, menu.screen(), false);
  };
  for (int i = 0; i < 120; ++i) {  // every queue at its steady size
    keep_fading();
    menu.frame();
  }
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) {
    keep_fading();
    menu.frame();
  }
  state.counters["allocations"] = static_cast<double>(qlv::bench::Allocations() - before);
}
BENCHMARK(BM_MenuFrameWithRunningTransition);

void BM_MenuFrameStandingStill(benchmark::State& state) {
  MenuScreen menu;
  for (int i = 0; i < 120; ++i) menu.frame();
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) menu.frame();
  state.counters["allocations"] = static_cast<double>(qlv::bench::Allocations() - before);
}
BENCHMARK(BM_MenuFrameStandingStill);

}  // namespace
