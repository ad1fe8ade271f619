// The stage's light show a frame at a time: one update with the cabinet's lamps, then a stage's
// worth of lights aimed from it (twelve moving heads in two rows, sixteen laser beams, two tower
// sweepers, eight uplights and the strobe), on the intro's song with its light cues and round
// again; and a frame of the menu stage with the show, its patterns and all its pieces and
// lights (budget: 0.2 ms). The allocations of a steady-state frame are counted and reported
// (they must be 0), and a run of 10,000 frames is timed as a whole.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "look/load_steps.hpp"
#include "look/show/show.hpp"
#include "scene/frame.hpp"
#include "scene/runtime.hpp"
#include "scene/stage.hpp"
#include "stage/cabinet_show.hpp"
#include "stage/context.hpp"
#include "stage/light_patterns.hpp"
#include "stage/load_steps.hpp"
#include "stage/menu_stage.hpp"
#include "stage/stage3d.hpp"
#include "stage/stage_show.hpp"

namespace {
std::atomic<long long> g_allocations{0};
// While a 3D render is measured, an allocation made by Mesa (its shader compiler compiling a
// variant of a shader for a state it meets for the first time, say) is Mesa's own, not the
// render's: it is counted apart.
std::atomic<bool> g_telling_mesa_apart{false};
std::atomic<long long> g_mesa_allocations{0};

// Whether Mesa (its OpenGL or its compiler) stands among the callers of the allocation: Mesa
// calls nothing of ours, so an allocation made beneath it is its own.
bool MadeByMesa() {
  std::array<void*, 16> frames{};
  const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
  for (int i = 1; i < n; ++i) {
    Dl_info info;
    if (dladdr(frames[static_cast<std::size_t>(i)], &info) == 0 || !info.dli_fname) continue;
    const std::string_view file(info.dli_fname);
    if (file.find("libLLVM") != std::string_view::npos ||
        file.find("libOSMesa") != std::string_view::npos ||
        file.find("libgallium") != std::string_view::npos)
      return true;
  }
  return false;
}
}  // namespace

// Kept out of line, so that no call site pairs the malloc and the free it sees.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (g_telling_mesa_apart.load(std::memory_order_relaxed) && MadeByMesa())
    ++g_mesa_allocations;
  else
    ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

struct StageRig {
  StageRig() {
    qlv::RegisterLookLoadSteps(sys);
    qlv::RegisterStageLoadSteps(sys);
    sys.load();
    host.music.play("/Themes/Quorlavine/Sounds/Quorlavine Intro.ogg");
    for (int i = 0; i < 600; ++i) Frame();  // past every first-time lookup
  }

  // One frame of a stage: the show's update and every light aimed from it.
  double Frame() {
    if (++frames % (72 * 60) == 0) host.music.seek(0);
    host.clock.tick();
    const qlv::Show::State& show = qlv::Show::Update(sys);
    qlv::Stage::LightPatterns& patterns = qlv::Stage::Patterns(sys.context<qlv::StageContext>());
    double sum = 0;
    for (int row = 0; row < 2; ++row)
      for (int k = 1; k <= 6; ++k)
        sum += patterns.Head(show, -1 + 0.4 * (k - 1), k, 6, 0, head, row == 1).pan;
    for (int j = 1; j <= 16; ++j)
      sum += patterns.Laser(show, -1 + (j - 1) / 7.5, j, 16, laser).angle;
    for (int side : {-1, 1}) sum += patterns.Sweep(show, side, head).pan;
    for (int k = 1; k <= 8; ++k) sum += patterns.Par(show, k, 8) ? 1 : 0;
    sum += qlv::Stage::Cabinet(sys.context<qlv::StageContext>()).Strobe(show);
    return sum;
  }

  qlv::host::Host host;
  qlv::System sys{host.services()};
  qlv::Stage::HeadAim head;
  qlv::Stage::LaserAim laser;
  long long frames = 0;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

void BM_OneStageFrame(benchmark::State& state) {
  StageRig rig;
  rig.host.lights.set_showing(true);
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.Frame());
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_OneStageFrame);

void BM_TenThousandFrames(benchmark::State& state) {
  StageRig rig;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 10000; ++i) sum += rig.Frame();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TenThousandFrames)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The menu stage behind every menu: the show, its patterns and every piece and light of the
// stage, one frame at a time.
void BM_MenuStageFrame(benchmark::State& state) {
  StageRig rig;
  rig.host.lights.set_showing(true);
  std::unique_ptr<qlv::scene::Frame> stage;
  {
    qlv::scene::Runtime::Scope scope(*rig.host.screens.runtime());
    stage = qlv::Stage::MakeMenuStage(rig.sys.context<qlv::StageContext>(), {}, rig.alive);
  }
  for (int i = 0; i < 600; ++i) {
    rig.host.clock.tick();
    stage->update(1 / 60.0);
  }
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    if (++rig.frames % (72 * 60) == 0) rig.host.music.seek(0);
    rig.host.clock.tick();
    stage->update(1 / 60.0);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_MenuStageFrame);

// The 3D stage behind the notes, Full: the show and every piece's work of a frame (the camera,
// the lights, the heads, lasers, towers, floor, dancers and crowd), without drawing it.
std::unique_ptr<qlv::scene::Frame> MakeFullStage(StageRig& rig) {
  rig.host.engine.offer_display_class("Stage", true);
  qlv::scene::Runtime::Scope scope(*rig.host.screens.runtime());
  return qlv::Stage::MakeStage3D(rig.sys.context<qlv::StageContext>(), {"Full", std::nullopt});
}

void BM_Stage3DFrame(benchmark::State& state) {
  StageRig rig;
  rig.host.lights.set_showing(true);
  std::unique_ptr<qlv::scene::Frame> stage = MakeFullStage(rig);
  for (int i = 0; i < 600; ++i) {
    rig.host.clock.tick();
    stage->update(1 / 60.0);
  }
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    if (++rig.frames % (72 * 60) == 0) rig.host.music.seek(0);
    rig.host.clock.tick();
    stage->update(1 / 60.0);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Stage3DFrame);

// The host's offscreen render of the 3D stage into a picture of 854 by 480, reported on its own:
// it stands in for the engine's own renderer and has no budget here.
void BM_Stage3DRender(benchmark::State& state) {
  StageRig rig;
  std::unique_ptr<qlv::scene::Frame> stage = MakeFullStage(rig);
  for (int i = 0; i < 60; ++i) {
    rig.host.clock.tick();
    stage->update(1 / 60.0);
  }
  qlv::host::Painter painter(rig.host.fonts, rig.host.textures, rig.host.log);
  qlv::scene::Runtime::Scope scope(*rig.host.screens.runtime());
  for (auto _ : state) benchmark::DoNotOptimize(painter.paint({stage.get()}, 854, 480, 854, 480));
}
BENCHMARK(BM_Stage3DRender)->Unit(benchmark::kMillisecond);

// The stage's own render at 854 by 480 as the painter has it drawn, the show moving on between
// renders (budget: 8 ms, no allocation of ours once its pictures and models are known; Mesa's
// own are not counted).
void BM_Stage3DRenderOnly(benchmark::State& state) {
  StageRig rig;
  std::unique_ptr<qlv::scene::Frame> stage = MakeFullStage(rig);
  qlv::scene::Runtime::Scope scope(*rig.host.screens.runtime());
  auto* world = qlv::scene::FindPathAs<qlv::scene::Stage>(stage.get(), "Presented");
  qlv::host::Painter painter(rig.host.fonts, rig.host.textures, rig.host.log);
  qlv::host::paint::StageImage argb;
  const auto next_frame = [&] {
    rig.host.clock.tick();
    stage->update(1 / 60.0);
  };
  for (int i = 0; i < 60; ++i) {
    next_frame();
    painter.render_stage(*world, 854, 480, argb);
  }
  long long allocated = 0, renders = 0;
  for (auto _ : state) {
    // The show's own frame work is measured apart (BM_Stage3DFrame).
    state.PauseTiming();
    next_frame();
    const long long before = g_allocations.load();
    state.ResumeTiming();
    g_telling_mesa_apart = true;
    const bool drawn = painter.render_stage(*world, 854, 480, argb);
    g_telling_mesa_apart = false;
    if (!drawn) {
      state.SkipWithError("no offscreen OpenGL");
      break;
    }
    state.PauseTiming();
    allocated += g_allocations.load() - before;
    ++renders;
    state.ResumeTiming();
  }
  state.counters["allocations_per_render"] =
      static_cast<double>(allocated) / static_cast<double>(std::max(1LL, renders));
  state.counters["mesa_allocations"] = static_cast<double>(g_mesa_allocations.load());
  if (allocated > 0) state.SkipWithError("a render allocated");
}
BENCHMARK(BM_Stage3DRenderOnly)->Unit(benchmark::kMillisecond);

}  // namespace
