#include "look/shared_stage.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "look/show/show.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"

namespace qlv {
namespace {

struct SharedStageTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override {
    RegisterLookLoadSteps(sys);
    sys.load();
  }
  // The top screen's background tree.
  const scene::Frame* Background() const {
    for (const scene::Actor* tree : host.screens.picture_trees())
      if (tree->name() == "_shared background") return dynamic_cast<const scene::Frame*>(tree);
    return nullptr;
  }
};

TEST_F(SharedStageTest, TheFirstScreenStandsOnTheStage) {
  host.screens.set_new_screen("ScreenInit");
  const scene::Frame* stage = Background();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(host.screens.picture_trees().front(), stage);  // under everything of the screen
  const auto* picture = stage->child_as<scene::Sprite>("Stage");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture_path(), Look::ArtFor(sys, "Stage"));
  EXPECT_TRUE(picture->has_texture());
  EXPECT_DOUBLE_EQ(picture->state().zoom_x, Look::StageZoom(sys));
  EXPECT_EQ(picture->state().x, 427);
  EXPECT_EQ(picture->state().y, 240);
  // Other screens have their own backgrounds.
  host.screens.set_new_screen("ScreenLogo");
  EXPECT_EQ(Background(), nullptr);
}

TEST_F(SharedStageTest, CoverAsDarkAsTheTopScreenAsks) {
  struct Case {
    Value dim;
    double alpha;
  };
  for (const Case& c :
       {Case{Value(), 0.45}, Case{Value(0.8), 0.8}, Case{Value(0), 0}, Case{Value("abc"), 0.45}}) {
    host.theme.set_metric("ScreenInit", "StageDim", c.dim);
    EXPECT_DOUBLE_EQ(Look::StageDim(sys, "ScreenInit"), c.alpha);
    host.screens.set_new_screen("ScreenInit");
    const auto* cover = Background()->child_as<scene::Quad>("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_DOUBLE_EQ(cover->state().corner(scene::Corner::TopLeft).a, c.alpha);
    EXPECT_EQ(cover->state().width, 854);
    EXPECT_EQ(cover->state().height, 480);
  }
  EXPECT_DOUBLE_EQ(Look::StageDim(sys, ""), 0.45);
}

TEST_F(SharedStageTest, TheLightPlaysWithTheShow) {
  host.music.play("/Save/plain.ogg");
  host.screens.set_new_screen("ScreenInit");
  const auto* light = Background()->child_as<scene::Sprite>("Light");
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

}  // namespace
}  // namespace qlv
