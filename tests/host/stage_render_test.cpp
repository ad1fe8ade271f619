// The painter's 3D stage: rendered offscreen with OpenGL (Mesa's software rasteriser, no
// display needed) from the stage's camera, with depth, its lights on models, its tint and its
// glow, and composited over the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "scene/all.hpp"

namespace qlv::host {
namespace {

using scene::Quad;
using scene::Stage;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

struct StageRenderTest : ::testing::Test {
  // The stage alone on a screen of 320 by 180 units, one pixel a unit.
  PaintedImage paint(const scene::Actor& root) {
    return painter.paint({&root}, 320, 180, 320, 180);
  }

  // A camera 1000 units in front of the world's middle, looking at it, 60 degrees high.
  static Stage Looking() {
    Stage s = Stage::make();
    const scene::StageShot shot{{0, 0, 1000}, {0, 0, 0}, 60, 0};
    s.SetShots(std::span<const scene::StageShot>(&shot, 1), 16, 0);
    return s;
  }

  Host host;
  Painter painter{host.fonts, host.textures, host.log};
};

bool Near(const Pixel& p, int r, int g, int b, int tolerance = 12) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

TEST_F(StageRenderTest, TheWorldIsSeenInPerspectiveWithDepth) {
  Stage stage = Looking();
  // A red square at the middle and, in front of it, a green one to its right half; far away a
  // red one as big as the near one.
  stage.add(Quad::make().size(200, 200).diffuse(kRed));
  stage.add(Quad::make().size(200, 200).xy(150, 0).z(100).diffuse(kGreen));
  const PaintedImage image = paint(stage);
  // The screen's middle is the red square's; its right, nearer, is green over it.
  EXPECT_TRUE(Near(image.at(160, 90), 255, 0, 0));
  EXPECT_TRUE(Near(image.at(190, 90), 0, 255, 0));
  // y runs down in the world: a square raised into negative y shows above the middle.
  Stage raised = Looking();
  raised.add(Quad::make().size(100, 100).xy(0, -300).diffuse(kGreen));
  const PaintedImage up = paint(raised);
  EXPECT_TRUE(Near(up.at(160, 40), 0, 255, 0));
  EXPECT_TRUE(Near(up.at(160, 140), 0, 0, 0));
  // Perspective: the same square four times as far is a quarter of the size.
  const auto width_at = [&](double z) {
    Stage one = Looking();
    one.add(Quad::make().size(200, 200).z(z).diffuse(kRed));
    const PaintedImage seen = paint(one);
    int n = 0;
    for (int x = 0; x < 320; ++x) n += Near(seen.at(x, 90), 255, 0, 0, 60) ? 1 : 0;
    return n;
  };
  const int near_width = width_at(0), far_width = width_at(-3000);
  // 200 units at 1000 from a camera whose 180 pixels cover 2 x 1000 x tan 30 degrees.
  EXPECT_NEAR(near_width, 31, 2);
  EXPECT_NEAR(far_width, 8, 2);
}

TEST_F(StageRenderTest, APictureWithoutTheStageLetsGoOfItsContextAndTheNextStageMakesItAgain) {
  Stage stage = Looking();
  stage.add(Quad::make().size(200, 200).diffuse(kRed));
  EXPECT_TRUE(Near(paint(stage).at(160, 90), 255, 0, 0));
  EXPECT_TRUE(painter.kept().stage_context);
  Quad flat = Quad::make().size(320, 180).align(0, 0).diffuse(kGreen);
  EXPECT_TRUE(Near(paint(flat).at(160, 90), 0, 255, 0));
  EXPECT_FALSE(painter.kept().stage_context);
  // The stage again, as it was.
  EXPECT_TRUE(Near(paint(stage).at(160, 90), 255, 0, 0));
  EXPECT_TRUE(painter.kept().stage_context);
}

TEST_F(StageRenderTest, AStagesFirstRenderFindsNoFlatPictureKeptBeforeIt) {
  // A picture file drawn on the flat screen before the stage in the same picture.
  Quad made = Quad::make().size(64, 64).align(0, 0).diffuse(kGreen);
  Painter maker(host.fonts, host.textures, host.log);
  ASSERT_TRUE(maker.paint_png({&made}, 64, 64, 64, 64, host.save_dir() + "/flat.png"));
  scene::Frame screen = scene::Frame::make();
  screen.add(scene::Sprite::make("/Save/flat.png").xy(40, 40).zoomto(40, 40));
  Stage& stage = screen.add(Looking());
  stage.add(Quad::make().size(200, 200).diffuse(kRed));
  EXPECT_TRUE(Near(paint(screen).at(160, 90), 255, 0, 0));
  // The stage's context was made in that picture: the flat picture went before it.
  EXPECT_EQ(painter.kept().pictures, 0u);
  // With the context held, the flat picture stays from one picture to the next.
  paint(screen);
  EXPECT_GT(painter.kept().pictures, 0u);
}

TEST_F(StageRenderTest, ItsTintFollowsThePlayAndItsCameraTheShots) {
  Stage stage = Looking();
  stage.add(Quad::make().size(4000, 4000).diffuse(Color{1, 1, 1, 1}));
  stage.SetDangerColor({1, 0.32, 0.32, 1}).SetFailedColor({0.42, 0.42, 0.52, 1});
  struct Case {
    bool danger, failed;
    int r, g, b;
  };
  for (const Case& c : {Case{false, false, 255, 255, 255}, Case{true, false, 255, 82, 82},
                        Case{true, true, 107, 107, 133}, Case{false, true, 107, 107, 133}}) {
    stage.SetPlayState(c.danger, c.failed);
    EXPECT_TRUE(Near(paint(stage).at(160, 90), c.r, c.g, c.b))
        << "danger " << c.danger << " failed " << c.failed;
  }
  // A camera turned away sees nothing of it.
  const scene::StageShot away{{0, 0, 1000}, {0, 0, 2000}, 60, 0};
  stage.SetShots(std::span<const scene::StageShot>(&away, 1), 16, 0);
  stage.SetPlayState(false, false);
  EXPECT_TRUE(Near(paint(stage).at(160, 90), 0, 0, 0));
}

TEST_F(StageRenderTest, ModelsAreLitByTheStagesLightsAndTheSetIsReadFromItsFile) {
  Stage stage = Looking();
  // The mannequin, 1.83 model units tall, zoomed to 380 units, its feet at y 190.
  stage.add(scene::Model::make("/Themes/Quorlavine/Graphics/_Quorlavine/models/Dancer.gltf")
                .xy(0, 190)
                .zoom(380 / 1.83)
                .diffuse(Color{1, 1, 1, 1}));
  const auto middle = [&] { return paint(stage).at(160, 80); };
  const Pixel unlit = middle();
  stage.SetLight(1, {{0, 0, 1}, {0.2, 0.2, 0.2, 1}, {0.8, 0.8, 0.8, 1}});
  const Pixel lit = middle();
  EXPECT_GT(lit.r, unlit.r + 100) << "the key light from the camera's side lights the body";
  stage.SetLight(1, {{0, 0, 1}, {0.2, 0.2, 0.2, 1}, {0.8, 0, 0, 1}});
  const Pixel red = middle();
  EXPECT_GT(red.r, red.g + 100);

  // The event stage's model: a deck in front of the camera, drawn in its own colours.
  Stage set = Looking();
  set.add(scene::Model::make("/Themes/Quorlavine/Graphics/_Quorlavine/models/EventStage.gltf")
              .xy(0, -102)
              .z(-470)
              .zoom(170));
  const PaintedImage image = paint(set);
  int lit_pixels = 0;
  for (int y = 0; y < 180; y += 4)
    for (int x = 0; x < 320; x += 4)
      if (image.at(x, y).r + image.at(x, y).g + image.at(x, y).b > 30) ++lit_pixels;
  EXPECT_GT(lit_pixels, 200);
}

TEST_F(StageRenderTest, ThePictureFollowsTheScreenWhenItTurns) {
  Stage stage = Looking();
  stage.add(Quad::make().size(4000, 4000).diffuse(kGreen));
  // Landscape, portrait and landscape again: each picture is the stage's, at its own size.
  for (auto [w, h] : {std::pair{320, 180}, std::pair{180, 320}, std::pair{320, 180}}) {
    const PaintedImage image = painter.paint({&stage}, w, h, w, h);
    ASSERT_EQ(image.width(), w);
    EXPECT_TRUE(Near(image.at(w / 2, h / 2), 0, 255, 0)) << w << "x" << h;
    EXPECT_TRUE(Near(image.at(w - 2, h - 2), 0, 255, 0)) << w << "x" << h;
  }
}

// The theme's glow shaders, as the stage reads them.
Stage::BloomShaders ThemeShaders() {
  const std::string folder = host::DefaultDataDir() + "/Graphics/_Quorlavine/shaders/";
  const auto read = [&](const char* name) {
    std::ifstream in(folder + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  return {read("bloom bright.frag"), read("bloom blur h.frag"), read("bloom blur v.frag")};
}

TEST_F(StageRenderTest, TheGlowSpreadsAroundWhatIsBrightestThroughTheThemesShaders) {
  Stage stage = Looking();
  stage.add(Quad::make().size(60, 60).diffuse(Color{1, 1, 1, 1}));
  EXPECT_TRUE(Near(paint(stage).at(160, 78), 0, 0, 0, 2));
  // Asked for without its shaders, there is no glow.
  stage.SetBloom(true);
  EXPECT_TRUE(Near(paint(stage).at(160, 78), 0, 0, 0, 2));
  stage.SetBloomShaders(ThemeShaders());
  const PaintedImage glowing = paint(stage);
  EXPECT_GT(glowing.at(160, 78).r, 4);
  EXPECT_TRUE(Near(glowing.at(160, 90), 255, 255, 255));
  // Far from the square the night stays dark, and stronger glow is brighter.
  EXPECT_TRUE(Near(glowing.at(20, 20), 0, 0, 0, 2));
  stage.SetBloomStrength(0.2);
  const int weak = paint(stage).at(160, 78).r;
  stage.SetBloomStrength(1);
  EXPECT_GT(paint(stage).at(160, 78).r, weak);
}

TEST_F(StageRenderTest, GlowShadersThatDoNotCompileGiveNoGlowAndSaySoOnce) {
  Stage stage = Looking();
  stage.add(Quad::make().size(60, 60).diffuse(Color{1, 1, 1, 1}));
  Stage::BloomShaders broken = ThemeShaders();
  broken.across = "#version 120\nvoid main() { gl_FragColor = nothing_here; }\n";
  stage.SetBloom(true).SetBloomShaders(broken);
  EXPECT_TRUE(Near(paint(stage).at(160, 78), 0, 0, 0, 2));
  EXPECT_TRUE(Near(paint(stage).at(160, 90), 255, 255, 255));
  int said = 0;
  for (const LogLine& line : host.log.lines())
    said += line.text.find("glow shaders do not run") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);
  // Mended, the glow comes back.
  stage.SetBloomShaders(ThemeShaders());
  EXPECT_GT(paint(stage).at(160, 78).r, 4);
}

TEST_F(StageRenderTest, AStagePresentedSmallerIsDrawnAtItsSizeAndStretchedOverTheScreen) {
  Stage stage = Looking();
  stage.add(Quad::make().size(200, 200).diffuse(kRed));
  stage.SetPresentedSizes(160, 90, 40, 22);
  paint::StageImage rendered;
  ASSERT_TRUE(painter.render_stage(stage, 320, 180, rendered));
  EXPECT_EQ(rendered.width, 160);
  EXPECT_EQ(rendered.height, 90);
  EXPECT_EQ(rendered.argb.size(), 160u * 90u);
  // The screen's picture is the same world: the red square in the middle, black at the edges.
  const PaintedImage image = paint(stage);
  EXPECT_TRUE(Near(image.at(160, 90), 255, 0, 0));
  EXPECT_TRUE(Near(image.at(10, 10), 0, 0, 0));
  EXPECT_TRUE(Near(image.at(310, 170), 0, 0, 0));
}

TEST_F(StageRenderTest, ACharacterIsDrawnFromItsOwnModelAndDancesItsLoops) {
  // A character made from the mannequin's file with its shell red.
  const std::string models = host::DefaultDataDir() + "/Graphics/_Quorlavine/models/";
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  nlohmann::json doc = nlohmann::json::parse(read(models + "Dancer.gltf"));
  doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1, 0, 0, 1};
  ASSERT_TRUE(host.files.write("/Characters/Ana/Ana.gltf", doc.dump()));
  ASSERT_TRUE(host.files.write("/Characters/Ana/Dancer.bin", read(models + "Dancer.bin")));
  const auto picture = [&](const char* loop, double seconds) {
    Stage stage = Looking();
    stage.SetLight(1, {{0, 0, 1}, {0.3, 0.3, 0.3, 1}, {0.8, 0.8, 0.8, 1}});
    scene::Model& m = stage.add(scene::Model::make("/Characters/Ana/Ana.gltf"));
    m.xy(0, 190).zoom(380 / 1.83).diffuse(Color{1.35, 1.35, 1.35, 1});
    m.playanimation(loop);
    m.update(seconds);
    return paint(stage);
  };
  const PaintedImage standing = picture("Robot", 0.1);
  const Pixel chest = standing.at(160, 80);
  EXPECT_GT(chest.r, 120);
  EXPECT_LT(chest.g, 20) << "its own colours, not the mannequin's white";
  // Another loop, or the same one later, poses it otherwise.
  const auto differing = [&](const PaintedImage& other) {
    int n = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        const Pixel a = standing.at(x, y), b = other.at(x, y);
        if (std::abs(a.r - b.r) > 40) ++n;
      }
    return n;
  };
  EXPECT_GT(differing(picture("Ymca", 0.1)), 100);
  EXPECT_GT(differing(picture("Robot", 0.6)), 30);
}

}  // namespace
}  // namespace qlv::host
