// Painting one landscape screen of a few hundred objects (quads with gradients and fades,
// sprites from the theme's art, text in several fonts, a mesh) into a PNG file, as the program
// does after every screen change. The last picture stays in the temporary folder
// (qlv-paint-bench.png) for a look.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "scene/all.hpp"

namespace qlv {
namespace {

using scene::Frame;
using scene::Quad;

// Everything is a direct child of one root: 1 backdrop, 200 quads, 40 sprites, 60 texts and 1
// mesh, 302 in all. Positions and variations come from the loop index alone, so every call builds
// the same tree and timings can be compared between runs.
Frame BusyScreen(host::Host& host) {
  const std::string art = std::string(host::HostThemeResources::kFolderPath) + "/Graphics/";
  Frame root = Frame::make();
  root.add(scene::Sprite::make(art + "_Quorlavine/Stage.png").scaletocover(0, 0, 854, 480));
  const char* const pictures[] = {"flare",   "frame", "beam",    "lens",      "star",
                                  "chevron", "led",   "diamond", "pad arrow", "glow arrow"};
  for (int i = 0; i < 200; ++i) {
    // Twenty quads to a row, ten rows: i = 45 lands in column 5, row 2, at x = 20 + 5 * 41 = 225,
    // y = 20 + 2 * 44 = 108.
    const double x = 20 + (i % 20) * 41, y = 20 + (i / 20) * 44;
    Quad& q = root.add(Quad::make().size(36, 30).xy(x, y));
    q.diffusetopedge(Color{0.1, 0.6, 0.9, 0.8}).diffusebottomedge(Color{0.6, 0.1, 0.8, 0.5});
    // The steps 3 and 7 share no factor, so the quads cover each mix: plain, faded, turned, and
    // both at once, as at i = 21.
    if (i % 3 == 0) q.fadeleft(0.2).faderight(0.2);
    if (i % 7 == 0) q.rotationz(i * 3.0);
  }
  for (int i = 0; i < 40; ++i) {
    auto& s = root.add(scene::Sprite::make(art + "_Quorlavine/ui/" + pictures[i % 10] + ".png"));
    s.xy(40 + (i % 10) * 80, 300 + (i / 10) * 40).zoomto(48, 32);
    if (i % 4 == 1) s.blend(scene::BlendMode::Add).diffusealpha(0.7);
  }
  const char* const fonts[] = {"Common Normal", "QLV Display 22", "QLV Body 16",
                               "QLV Halo Display 32"};
  // Neighbouring texts differ in font, so each of the four fonts is used 15 times, in strings that
  // differ by their number.
  for (int i = 0; i < 60; ++i) {
    auto& t = root.add(scene::Text::make(fonts[i % 4], host.fonts));
    t.settext("Song title " + std::to_string(i)).xy(70 + (i % 6) * 140, 30 + (i / 6) * 45);
    t.diffuse(Color{1, 1, 1, 1}).zoom(0.8);
    if (i % 5 == 0) t.shadowlength(2);
  }
  std::vector<scene::Vertex> strip;
  // The y values alternate between 450 and 470 while x runs from 0 to 63 * 13 = 819, a zigzag
  // along the bottom edge.
  for (int i = 0; i < 64; ++i)
    strip.push_back({i * 13.0, 460 + 10 * ((i % 2) ? 1.0 : -1.0), 0, Color{1, 0.8, 0, 1}});
  root.add(scene::Mesh::make(scene::MeshMode::Strip).set_vertices(strip));
  return root;
}

void BM_PaintScreenToPng(benchmark::State& state) {
  // Host, painter and tree are made once, outside the timed loop. The painter holds on to whatever
  // it keeps between calls, and host is declared first so that it outlives both users of its
  // fonts.
  host::Host host;
  host::Painter painter(host.fonts, host.textures, host.log);
  const Frame root = BusyScreen(host);
  const std::string file =
      (std::filesystem::temp_directory_path() / "qlv-paint-bench.png").string();
  for (auto _ : state) {
    // Each iteration writes to the same path; a false return turns the result into an error
    // instead of a time.
    if (!painter.paint_png({&root}, 854, 480, 854, 480, file)) state.SkipWithError("not written");
  }
  state.counters["objects"] = static_cast<double>(root.child_count());
}
BENCHMARK(BM_PaintScreenToPng)->Unit(benchmark::kMillisecond);

void BM_PaintScreenInMemory(benchmark::State& state) {
  host::Host host;
  host::Painter painter(host.fonts, host.textures, host.log);
  const Frame root = BusyScreen(host);
  // The same tree and sizes as in the PNG run, but with no file named, so the two times can be set
  // side by side.
  for (auto _ : state) benchmark::DoNotOptimize(painter.paint({&root}, 854, 480, 854, 480));
}
BENCHMARK(BM_PaintScreenInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qlv
