/*
 * Checks the flicker's strength as a plain function of time, then steps the whole build-up layer
 * by hand inside a small screen frame. The fixture supplies the host clock, the system and the
 * context `cx` that the layer and the intro share. Each layer test adds the player first, then the
 * layer, and sends "On" before it checks anything.
 */
#include "stage/build_layer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "stage/context.hpp"
#include "stage/load_steps.hpp"
#include "stage/song_intro.hpp"
#include "stage/stage_show.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv {
namespace {

using Stage::SongIntro;

TEST(BuildFlicker, FollowsTheSnaresUntilTheDrop) {
  struct Case {
    double t, strength;
  };
  const double s5 = SongIntro::SnareTime(5);
  for (const Case& c : {Case{0, 0.13 * 0.35}, Case{0.05, 0.13 * 0.35 * std::exp(-1)},
                        Case{s5, 0.13 * SongIntro::SnareStrength(5)},
                        Case{s5 + 0.1, 0.13 * SongIntro::SnareStrength(5) * std::exp(-2)},
                        Case{SongIntro::kDrop, 0}, Case{3, 0}})
    EXPECT_NEAR(Stage::FlickerAt(c.t), c.strength, 1e-12) << c.t;
}

struct BuildLayerTest : testing_stage::StageOnTheTheme {};

TEST_F(BuildLayerTest, TheHudWaitsForTheDropAndTheCardBurstsOnIt) {
  scene::Frame screen = scene::Frame::make().name("ScreenGameplay");
  scene::Actor& p1 = screen.add(scene::Frame::make().name("PlayerP1"));
  // The frame is moved out of the pointer `BuildLayer` returns, so `build` refers to the one the
  // screen now owns.
  scene::Frame& build = screen.add(std::move(*Stage::BuildLayer(cx)));
  build.playcommand("On");
  EXPECT_TRUE(Stage::Intro(cx).Time());
  EXPECT_FALSE(p1.state().visible);
  const double frame = host::TickClock::kTickSeconds;
  for (int i = 0; i < 100; ++i) {  // 1.67 s: before the drop
    // The clock and the actors advance separately: the tick moves host time and `update` moves the
    // tweens, by the same step.
    host.clock.tick();
    build.update(frame);
  }
  EXPECT_FALSE(p1.state().visible);
  scene::Actor* card = build.child("TitleCard");
  ASSERT_NE(card, nullptr);
  EXPECT_NEAR(card->state().zoom_x, 0.62, 1e-9);  // settled at the foot
  for (int i = 0; i < 12; ++i) {                  // past the drop
    host.clock.tick();
    build.update(frame);
  }
  EXPECT_TRUE(p1.state().visible);
  // The drop's flash: the look's text colour, added, easing out (about a third of the way
  // down at mid-fade, where a straight fade would be halfway).
  scene::Actor& flash = *build.child("Flash");
  EXPECT_GT(flash.state().corners[0].a, 0.4);
  EXPECT_EQ(flash.blend_mode(), scene::BlendMode::Add);
  EXPECT_DOUBLE_EQ(flash.state().corners[0].g, Look::Colors.Text.g);
  EXPECT_EQ(build.child("Flicker")->state().corners[0].b, Look::Colors.Text.b);
  // Only the tweens move from here on, as the clock is no longer ticked.
  build.update(0.2);
  EXPECT_GT(flash.state().corners[0].a, 0.1);
  EXPECT_LT(flash.state().corners[0].a, 0.25);
  build.update(1);
  EXPECT_NEAR(card->state().corners[0].a, 0, 1e-9);  // burst
  EXPECT_NEAR(build.child("Dark")->state().corners[0].a, 0, 1e-9);
}

TEST_F(BuildLayerTest, ARestartHasNoBuild) {
  // Set before the layer is built and told "On"; the checks then hold with no tick or update at
  // all.
  sys.global().GameplayReloadCheck = true;
  scene::Frame screen = scene::Frame::make().name("ScreenGameplay");
  scene::Actor& p1 = screen.add(scene::Frame::make().name("PlayerP1"));
  scene::Frame& build = screen.add(std::move(*Stage::BuildLayer(cx)));
  build.playcommand("On");
  EXPECT_FALSE(Stage::Intro(cx).Time());
  EXPECT_TRUE(p1.state().visible);
  EXPECT_NEAR(build.child("Dark")->state().corners[0].a, 0, 1e-9);
}

}  // namespace
}  // namespace qlv
