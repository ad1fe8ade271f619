// The 3D stage display class: its camera on the shots it was given, by the beat of its scene,
// its lights and depth range as set, its tint by how the play stands, and its world walked apart
// from the screen's.

#include "scene/stage.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/message_bus.hpp"
#include "scene/beat.hpp"
#include "scene/draw_walk.hpp"
#include "scene/quad.hpp"
#include "scene/scene.hpp"
#include "tests/scene/scene_time.hpp"

namespace qlv::scene {
namespace {

StageShot At(double z, double sway = 0) {
  return {{0, -500, z}, {0, -300, 0}, 50, sway};
}

TEST(Stage, TheCameraTakesAShotEverySoManyBeatsAndGlidesIntoTheNext) {
  TestBeat beat;
  host::HostMessageBus bus;
  Scene scene(bus, &beat);
  Stage& stage = scene.attach(Stage::make());
  const std::vector<StageShot> shots{At(1000), At(2000), At(3000)};
  stage.SetShots(shots, 16, 4);
  struct Case {
    double beat;
    int shot;
    double z;
  };
  const Case cases[] = {
      {-8, 1, 1000},  // before the song's first beat: the first shot
      {0, 1, 1000},  {15.9, 1, 1000},
      {16, 2, 1000},  // the new shot starts where the one before stood...
      {18, 2, 1500},  // ... is halfway there after half the glide (eased, even about the middle)
      {20, 2, 2000},  // ... and on it after 4 beats
      {32, 3, 2000}, {36, 3, 3000},
      {48, 1, 3000},  // round again
      {52, 1, 1000},
  };
  for (const Case& c : cases) {
    beat.now = c.beat;
    stage.update(0);
    EXPECT_EQ(stage.GetShot(), c.shot) << "beat " << c.beat;
    EXPECT_NEAR(stage.GetEye().z, c.z, 1e-9) << "beat " << c.beat;
  }
  // A list given in the middle of a shot shows it as it is, with no glide from the one before.
  beat.now = 17;
  stage.SetShots(shots, 16, 4);
  EXPECT_EQ(stage.GetShot(), 2);
  EXPECT_NEAR(stage.GetEye().z, 2000, 1e-9);
  // A one-shot list given with 0 is shown exactly, whatever the beat.
  const StageShot one = At(777);
  stage.SetShots(std::span<const StageShot>(&one, 1), 16, 0);
  for (double b : {-3.0, 5.0, 1000.5}) {
    beat.now = b;
    stage.update(0);
    EXPECT_EQ(stage.camera(), one);
  }
}

TEST(Stage, SwayDriftsTheEyeAboutTheShot) {
  TestBeat beat;
  host::HostMessageBus bus;
  Scene scene(bus, &beat);
  Stage& stage = scene.attach(Stage::make());
  const StageShot still = At(1000, 0), swaying = At(1000, 5);
  double widest = 0;
  for (const StageShot& s : {still, swaying}) {
    stage.SetShots(std::span<const StageShot>(&s, 1), 16, 0);
    widest = 0;
    for (int i = 0; i < 64; ++i) {
      beat.now = i / 8.0;
      stage.update(0);
      widest = std::max(widest, std::abs(stage.GetEye().x));
      EXPECT_EQ(stage.camera().at.x, s.at.x);
    }
    // Sway x 6 units across at most.
    EXPECT_NEAR(widest, s.sway * 6, 0.2);
  }
}

TEST(Stage, KeepsItsLightsDepthAndTints) {
  Stage stage = Stage::make();
  stage.SetDepthRange(10, 8000)
      .SetDangerColor({1, 0.32, 0.32, 1})
      .SetFailedColor({0.4, 0.4, 0.5, 1});
  EXPECT_EQ(stage.depth_near(), 10);
  EXPECT_EQ(stage.depth_far(), 8000);
  // A range with near not before far is refused.
  stage.SetDepthRange(100, 50);
  EXPECT_EQ(stage.depth_far(), 8000);
  const StageLight key{{0.3, -0.8, 0.55}, {0.42, 0.42, 0.48, 1}, {1, 0.5, 0.5, 1}};
  stage.SetLight(1, key).SetLight(0, {}).SetLight(4, {});
  EXPECT_EQ(stage.lights()[0], key);
  struct Case {
    bool danger, failed;
    Color tint;
  };
  for (const Case& c :
       {Case{false, false, {1, 1, 1, 1}}, Case{true, false, {1, 0.32, 0.32, 1}},
        Case{false, true, {0.4, 0.4, 0.5, 1}}, Case{true, true, {0.4, 0.4, 0.5, 1}}}) {
    stage.SetPlayState(c.danger, c.failed);
    EXPECT_EQ(stage.play_tint(), c.tint);
  }
}

TEST(Stage, ItsWorldIsWalkedApartFromTheScreen) {
  Frame root = Frame::make();
  Stage& stage = root.add(Stage::make().xy(100, 100));
  stage.add(Quad::make().size(10, 10).xy(5, 0).z(-300));
  std::vector<const Actor*> on_screen, in_world;
  WalkDrawn(root, [&](const DrawItem& i) { on_screen.push_back(i.actor); });
  EXPECT_EQ(on_screen.size(), 2u);  // the root and the stage, not its quad
  WalkStage(stage, [&](const DrawItem& i) {
    in_world.push_back(i.actor);
    // In world units, whatever the stage's own place on the screen.
    EXPECT_EQ(i.world.apply({0, 0, 0}).x, 5);
    EXPECT_EQ(i.world.apply({0, 0, 0}).z, -300);
  });
  EXPECT_EQ(in_world.size(), 1u);
}

}  // namespace
}  // namespace qlv::scene
