// One frame of a screen-sized tree: 1,000 display objects with running tweens, effects, timer
// loops, timers and update functions; and one text layout. Counts the heap allocations made during
// the measured work (a replaced global operator new), which must be none in the steady state.

#include <benchmark/benchmark.h>

#include "bench/allocation_count.hpp"
#include "host/files/data_dir.hpp"
#include "host/text/fonts.hpp"
#include "scene/all.hpp"

namespace {

using namespace qlv::scene;

// Ten rows of a hundred objects: quads, texts and sprites; every object tweens back and forth
// in a command loop, every third has an effect, every fifth an update function, every seventh a
// timer every six frames.
struct Tree {
  FixedAdvanceFonts fonts{10, 20};
  Runtime runtime{&fonts};
  Runtime::Scope scope{runtime};
  Frame root = Frame::make().name("Screen");

  Tree() {
    int n = 1;  // the root
    for (int row = 0; row < 10; ++row) {
      Frame& f = root.add(Frame::make().y(row * 48).diffusealpha(1));
      ++n;
      for (int i = 0; n < 1000 && i < 100; ++i, ++n) {
        Actor* a = nullptr;
        if (i % 10 == 0)
          a = &f.add(Text::make("Common Normal").settext("Score 000000").maxwidth(80));
        else if (i % 10 == 1)
          a = &f.add(Sprite::make("_blank").size(32, 32));
        else
          a = &f.add(Quad::make().size(8, 8).diffuse(qlv::Color{0.2, 0.8, 1, 1}));
        a->x(i * 8.0).on("Again", [](Actor& self) {
          self.linear(0.5).addx(20).diffusealpha(0.5).decelerate(0.5).addx(-20).diffusealpha(1);
          self.queuecommand("Again");
        });
        a->playcommand("Again");
        if (i % 3 == 0) (i % 2 ? a->bob() : a->spin()).effectperiod(0.666);
        if (i % 5 == 0)
          a->set_update_function([](Actor& self, double dt) { self.addrotationz(dt * 10); });
        if (i % 7 == 0) a->every(0.1, [](Actor& self) { self.addy(self.state().y > 0 ? -1 : 1); });
      }
    }
    // Past the first loop's end, so every queue and buffer has its steady size.
    for (int i = 0; i < 120; ++i) root.update(1.0 / 60);
    WalkDrawn(root, [](const DrawItem&) {});  // builds the draw lists once
  }
};

void BM_SceneFrame(benchmark::State& state) {
  Tree tree;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = qlv::bench::Allocations();
    tree.root.update(1.0 / 60);
    allocations += qlv::bench::Allocations() - before;
  }
  state.counters["actors"] = 1000;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// The same frame and then what a painter reads: every object's drawn state and screen matrix.
void BM_SceneFrameAndDrawWalk(benchmark::State& state) {
  Tree tree;
  long long allocations = 0;
  double sink = 0;
  const DrawVisitor visit = [&sink](const DrawItem& item) { sink += item.world.at(0, 3); };
  for (auto _ : state) {
    const long long before = qlv::bench::Allocations();
    tree.root.update(1.0 / 60);
    WalkDrawn(tree.root, visit);
    allocations += qlv::bench::Allocations() - before;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_SceneFrameAndDrawWalk)->Unit(benchmark::kMicrosecond);

// A text set and wrapped again, as fitting loops do after every character, measured with the
// host's FreeType metrics over the bundled fonts.
void BM_TextLayout(benchmark::State& state) {
  qlv::host::HostFonts fonts;
  fonts.set_table(qlv::host::FontTable::Load(qlv::host::DefaultDataDir() + "/fonts.ini",
                                             qlv::host::DefaultDataDir(), nullptr));
  Text t = Text::make("QLV Body 22", fonts).wrapwidthpixels(300);
  const std::string texts[2] = {"Players who sign in keep their options on every machine",
                                "Joueurs connectés : leurs réglages les suivent partout"};
  t.settext(texts[0]).settext(texts[1]);
  long long allocations = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const long long before = qlv::bench::Allocations();
    t.settext(texts[i++ & 1]);
    benchmark::DoNotOptimize(t.width());
    allocations += qlv::bench::Allocations() - before;
  }
  state.counters["allocs_per_layout"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
