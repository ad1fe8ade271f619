// The light show's per-frame paths: many readers asking for the beat in one frame (one update,
// then the state as it is), and one frame's update on the intro's song with its light cues.

#include <benchmark/benchmark.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"

namespace {

struct ShowRig {
  ShowRig() {
    qlv::RegisterLookLoadSteps(sys);
    sys.load();
    host.music.play("/Themes/Quorlavine/Sounds/Quorlavine Intro.ogg");
    qlv::Show::Update(sys);
  }
  qlv::host::Host host;
  qlv::System sys{host.services()};
};

// A frame in which 100 display objects ask for the music's beat.
void BM_HundredReadersInOneFrame(benchmark::State& state) {
  ShowRig rig;
  for (auto _ : state) {
    rig.host.clock.tick();
    double sum = 0;
    for (int i = 0; i < 100; ++i) sum += qlv::Look::MusicBeat(rig.sys);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_HundredReadersInOneFrame);

// One frame's update of the show, over the intro's 144 beats and round again.
void BM_OneFrameOnTheIntro(benchmark::State& state) {
  ShowRig rig;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (++frames % (72 * 60) == 0) rig.host.music.seek(0);
    rig.host.clock.tick();
    benchmark::DoNotOptimize(qlv::Show::Update(rig.sys).kick);
  }
}
BENCHMARK(BM_OneFrameOnTheIntro);

}  // namespace
