// The density graph of the demo's long song with its position line, checked on the tree and
// painted (the picture is left in "test-pictures/" of the folder the tests run in).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/nps_histogram.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"

namespace qlv {
namespace {

constexpr double kW = 600, kH = 120;

TEST(DensityGraphPicture, TheLongSongsGraphFillsItsBoxAndIsDrawn) {
  host::Host host;
  System sys{host.services()};
  sys.load();
  const Song* song = host.songs.find("Quorlavine Demo/Long Way Home");
  ASSERT_NE(song, nullptr);
  const auto chart = std::find_if(song->steps.begin(), song->steps.end(), [](const Steps& s) {
    return s.difficulty == "Difficulty_Medium";
  });
  ASSERT_NE(chart, song->steps.end());
  host.game.set_current_song(song);
  host.game.set_current_steps(PlayerNumber::P1, &*chart);

  scene::Frame root = scene::Frame::make();
  scene::Frame& graph = root.add(NPS_Histogram_With_Position_Line(sys, PlayerNumber::P1, kW, kH));
  graph.xy(127, 300);
  auto* bars = dynamic_cast<scene::Mesh*>(graph.unnamed_child(0));
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(graph.child_as<scene::Mesh>("PositionLine"), nullptr);
  bars->playcommand("Redraw");

  // The strip runs left to right from the song's first second, rises from the baseline and
  // reaches the box's top where the chart is densest, never above it.
  const auto& vs = bars->vertices();
  ASSERT_GE(vs.size(), 4u);
  EXPECT_GE(vs.front().x, 0);
  for (std::size_t i = 2; i < vs.size(); i += 2) EXPECT_GE(vs[i].x, vs[i - 2].x);
  double top = 0;
  for (const scene::Vertex& v : vs) {
    EXPECT_LE(v.y, 0);
    EXPECT_GE(v.y, -kH);
    top = std::min(top, v.y);
  }
  EXPECT_DOUBLE_EQ(top, -kH);
  for (std::size_t i = 0; i + 1 < vs.size(); i += 2) EXPECT_DOUBLE_EQ(vs[i].y, 0);

  std::filesystem::create_directories("test-pictures");
  host::Painter painter{host.fonts, host.textures, host.log};
  ASSERT_TRUE(
      painter.paint_png({&root}, 854, 480, 854, 480, "test-pictures/density_long_song.png"));
  const host::PaintedImage image = painter.paint({&root}, 854, 480, 854, 480);
  // The densest measure's bar is coloured just above the baseline; nothing is drawn above the
  // box or below the baseline.
  std::size_t peak = 1;
  while (peak < vs.size() && vs[peak].y > -kH) peak += 2;
  ASSERT_LT(peak, vs.size());
  const host::Pixel bar = image.at(int(127 + vs[peak].x) + (peak + 2 < vs.size() ? 1 : -1), 298);
  EXPECT_GT(bar.r + bar.g + bar.b, 100);
  auto dark = [](host::Pixel p) { return p.r + p.g + p.b == 0; };
  EXPECT_TRUE(dark(image.at(427, 300 - int(kH) - 10)));
  EXPECT_TRUE(dark(image.at(427, 310)));
}

}  // namespace
}  // namespace qlv
