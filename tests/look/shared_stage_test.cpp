#include "look/shared_stage.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct SharedStageTest : tests::ScreenTest {
  SharedStageTest() : ScreenTest({.load_steps = [](System& sys) { RegisterLookLoadSteps(sys); }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    // Two more screens on the stage, each as dark as it asks.
    host.theme.set_metric("ScreenTitleJoin", "BackgroundLayer", Value("_shared background"));
    host.theme.set_metric("ScreenTitleJoin", "StageDim", Value(0.85));
    host.theme.set_metric("ScreenTitleMenu", "BackgroundLayer", Value("_shared background"));
    host.theme.set_metric("ScreenTitleMenu", "StageDim", Value(0.05));
  }
  // The top screen's frame for the stage.
  const scene::Frame* Background() const {
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (tree->name() == "_shared background") return dynamic_cast<const scene::Frame*>(tree);
    return nullptr;
  }
  // The one stage, in the top screen's frame.
  const scene::Frame* Stage() const {
    const scene::Frame* mount = Background();
    return mount && mount->child_count() == 1
               ? dynamic_cast<const scene::Frame*>(mount->child_at(0))
               : nullptr;
  }
  double CoverAlpha() const {
    const auto* cover = Stage()->child_as<scene::Quad>("Cover");
    return cover->state().corner(scene::Corner::TopLeft).a;
  }
};

TEST_F(SharedStageTest, TheFirstScreenStandsOnTheStage) {
  host.screens.set_new_screen("ScreenInit");
  ASSERT_NE(Background(), nullptr);
  // Under everything of the screen, and apart from the screen's own frame.
  EXPECT_EQ(host.screens.picture_trees().front(), Background());
  EXPECT_EQ(host.screens.picture_trees().at(1), host.screens.top()->root());
  const auto* picture = Stage()->child_as<scene::Sprite>("Stage");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture_path(), Look::ArtFor(sys, "Stage"));
  EXPECT_TRUE(picture->has_texture());
  EXPECT_DOUBLE_EQ(picture->state().zoom_x, Look::StageZoom(sys));
  EXPECT_EQ(picture->state().x, 427);
  EXPECT_EQ(picture->state().y, 240);
  const auto* cover = Stage()->child_as<scene::Quad>("Cover");
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->state().width, 854);
  EXPECT_EQ(cover->state().height, 480);
  // Other screens have their own backgrounds.
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_EQ(Background(), nullptr);
}

TEST_F(SharedStageTest, OneStageCarriesOnFromScreenToScreen) {
  host.screens.set_new_screen("ScreenInit");
  const scene::Frame* stage = Stage();
  const scene::Frame* first_mount = Background();
  host.screens.set_new_screen("ScreenTitleJoin");
  EXPECT_NE(Background(), first_mount);
  EXPECT_EQ(Stage(), stage);
  // A screen without the stage in between: the stage waits for the next screen on it.
  host.screens.set_new_screen("ScreenLogo");
  host.frame();
  host.frame();
  EXPECT_EQ(Background(), nullptr);
  host.screens.set_new_screen("ScreenTitleMenu");
  EXPECT_EQ(Stage(), stage);
}

TEST_F(SharedStageTest, ATurnedScreenGetsAStageLaidOutForItsShape) {
  host.screens.set_new_screen("ScreenTitleJoin");
  host.display.set_size(480, 854);
  host.screens.set_new_screen("ScreenTitleMenu");
  const auto* picture = Stage()->child_as<scene::Sprite>("Stage");
  const auto* cover = Stage()->child_as<scene::Quad>("Cover");
  EXPECT_EQ(picture->state().x, 240);
  EXPECT_EQ(picture->state().y, 427);
  EXPECT_DOUBLE_EQ(picture->state().zoom_x, Look::StageZoom(sys));
  EXPECT_EQ(cover->state().y, 427);
  // The cover eases on from the old stage's darkness, as on any screen change.
  EXPECT_DOUBLE_EQ(CoverAlpha(), 0.85);
  run_for(0.5);
  EXPECT_NEAR(CoverAlpha(), 0.05, 1e-9);
  // Kept from then on while the shape stays.
  const scene::Frame* stage = Stage();
  host.screens.set_new_screen("ScreenInit");
  EXPECT_EQ(Stage(), stage);
}

TEST_F(SharedStageTest, TheCoverIsSetAtOnceAsTheStageStartsAndEasesAtEveryScreenChange) {
  host.screens.set_new_screen("ScreenTitleJoin");
  EXPECT_DOUBLE_EQ(CoverAlpha(), 0.85);
  host.screens.set_new_screen("ScreenTitleMenu");
  EXPECT_DOUBLE_EQ(CoverAlpha(), 0.85);
  // Over 0.4 s, decelerating, to the new screen's 0.05; a screen without a value has 0.45.
  struct Step {
    int ticks;  // since the change
    double alpha;
  };
  const auto eased = [](double from, double to, double t) {
    const double f = 1 - (1 - t / 0.4) * (1 - t / 0.4);
    return from + (to - from) * f;
  };
  int at = 0;
  for (const Step& s : {Step{6, eased(0.85, 0.05, 0.1)}, Step{12, eased(0.85, 0.05, 0.2)},
                        Step{24, 0.05}, Step{60, 0.05}}) {
    run_frames(s.ticks - at);
    at = s.ticks;
    EXPECT_NEAR(CoverAlpha(), s.alpha, 1e-9) << s.ticks;
  }
  host.screens.set_new_screen("ScreenInit");
  run_for(0.2);
  EXPECT_NEAR(CoverAlpha(), eased(0.05, 0.45, 0.2), 1e-9);
  run_for(0.2);
  EXPECT_NEAR(CoverAlpha(), 0.45, 1e-9);
}

TEST_F(SharedStageTest, TheLightPlaysWithTheShow) {
  host.music.play("/Save/plain.ogg");
  host.screens.set_new_screen("ScreenInit");
  const auto* light = Stage()->child_as<scene::Sprite>("Light");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->blend_mode(), scene::BlendMode::Add);
  host.frame();
  // The update moved the show on: the phrase's colour, brightened by the beat's kick.
  const Show::State& show = Show::state(sys);
  const Color& c = light->state().corner(scene::Corner::TopLeft);
  EXPECT_EQ(c.r, show.primary.r);
  EXPECT_EQ(c.b, show.primary.b);
  EXPECT_DOUBLE_EQ(c.a, 0.35 + 0.45 * show.kick);
  EXPECT_GT(show.kick, 0.5);
}

TEST_F(SharedStageTest, TheStageOutlivesAReload) {
  host.screens.set_new_screen("ScreenInit");
  const scene::Frame* stage = Stage();
  sys.reload();
  host.screens.set_new_screen("ScreenTitleJoin");
  EXPECT_EQ(Stage(), stage);
}

}  // namespace
}  // namespace qlv
