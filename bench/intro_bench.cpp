// One frame of the intro at its busiest beat: every element placed from the beat and the show's
// state (the hidden ones only hide themselves), then the frame's own update. Counts the heap
// allocations made during the measured work, which must be none in the steady state.

#include <benchmark/benchmark.h>

#include <functional>

#include "allocation_count.hpp"
#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "frontend/intro/intro.hpp"
#include "host/host.hpp"
#include "scene/frame.hpp"

namespace {

int Count(const qlv::scene::Actor& a) {
  int n = 1;
  for (std::size_t i = 0; i < a.child_count(); ++i) n += Count(*a.child_at(i));
  return n;
}

int Shown(const qlv::scene::Actor& a) {
  if (!a.state().visible) return 0;
  int n = 1;
  for (std::size_t i = 0; i < a.child_count(); ++i) n += Shown(*a.child_at(i));
  return n;
}

void BM_IntroFrame(benchmark::State& state) {
  qlv::host::Host host;
  qlv::System sys(host.services());
  qlv::app::RegisterLoadSteps(sys);
  sys.load();
  auto run = std::make_shared<qlv::Intro::Run>();
  std::unique_ptr<qlv::scene::Frame> root = qlv::Intro::BuildIntro(sys, run);
  qlv::Show::State show;
  show.kick = 0.6;
  show.hit = 0.3;
  show.primary = {0.2, 0.9, 1, 1};
  // The busiest beat: the most elements on screen.
  double busiest = 0;
  int most = 0;
  for (double beat = 0; beat < 144; beat += 0.05) {
    run->place(show, beat);
    if (const int n = Shown(*root); n > most) {
      most = n;
      busiest = beat;
    }
  }
  long long allocations = 0;
  int frame = 0;
  for (auto _ : state) {
    const double beat = busiest + 0.001 * (frame++ % 20);
    const long long before = qlv::bench::Allocations();
    run->place(show, beat);
    root->update(1 / 60.0);
    allocations += qlv::bench::Allocations() - before;
    benchmark::DoNotOptimize(root.get());
  }
  state.counters["busiest_beat"] = busiest;
  state.counters["elements_shown"] = most;
  state.counters["elements"] = Count(*root);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IntroFrame);

}  // namespace
