/*
 * Checks the menu stage from two sides: as the host's screens carry it, and as a bare tree built
 * from chosen parameters. The carried stage is looked up again after a screen change, so its
 * address and the alpha of its veil tell whether it was kept. Bare stages are searched for the
 * sprites, meshes and layers their parameters call for. The last fixture needs no stage tree and
 * checks which dances a seed or a preference gives.
 */
#include "stage/menu_stage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "look/look.hpp"
#include "look/show/dances.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "scene/sprite.hpp"
#include "stage/context.hpp"
#include "stage/menu_background.hpp"
#include "stage/menu_stage_parts.hpp"
#include "stage/stage_dances.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Every object of a tree, depth first.
void Walk(const scene::Actor& a, const std::function<void(const scene::Actor&)>& visit) {
  // The parent comes before its children. The visitor goes down by reference, so one closure, with
  // whatever it has captured, serves the whole tree.
  visit(a);
  for (std::size_t i = 0; i < a.child_count(); ++i) Walk(*a.child_at(i), visit);
}

// Matches the end of the texture's path, so the folder does not matter. Visibility is not looked
// at, so a hidden sprite counts too.
int CountSprites(const scene::Actor& root, std::string_view ending) {
  int n = 0;
  Walk(root, [&](const scene::Actor& a) {
    if (const auto* s = dynamic_cast<const scene::Sprite*>(&a))
      if (s->texture_path().ends_with(ending)) ++n;
  });
  return n;
}

struct MenuStageTest : tests::ScreenTest {
  explicit MenuStageTest(tests::ScreenShape shape = tests::kLandscape)
      : ScreenTest({.shape = shape}) {}
  // The one stage in the top screen's background.
  const scene::Frame& Background() const {
    return find<scene::Frame>("_shared background/Shared Stage");
  }
  double VeilAlpha() const {
    return Background().child("Cover")->state().corner(scene::Corner::TopLeft).a;
  }
  // The runtime scope lasts only while the tree is built; the returned stage outlives it and
  // belongs to the caller.
  std::unique_ptr<scene::Frame> Build(const Stage::MenuStageParams& params) {
    scene::Runtime::Scope scope(*host.screens.runtime());
    return Stage::MakeMenuStage(cx, params, alive);
  }
  // A member of the fixture, so it outlives the stages that a test body holds in locals.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  const StageContext& cx = sys.context<StageContext>();
};

TEST_F(MenuStageTest, EveryMenuStandsOnOneStageAsDarkAsItAsks) {
  host.screens.set_new_screen("ScreenTitleMenu");
  const scene::Frame* stage = &Background();
  ASSERT_NE(stage->child("Menu Stage"), nullptr);
  // The first screen's darkness at once.
  EXPECT_DOUBLE_EQ(VeilAlpha(), 0.3);
  struct Visit {
    const char* screen;
    double dim;  // the screen's StageDim, 0.45 for none
  };
  // The dims go up to 0.7 and back down to 0.3, so the veil has to ease both ways.
  for (const Visit& v : {Visit{"ScreenSelectProfile", 0.55}, Visit{"ScreenSelectMusic", 0.6},
                         Visit{"ScreenPlayerOptions", 0.7}, Visit{"ScreenSelectStyle", 0.45},
                         Visit{"ScreenTitleMenu", 0.3}}) {
    const double before = VeilAlpha();
    host.screens.set_new_screen(v.screen);
    // The same stage, carried over; its veil eases from where it stood.
    EXPECT_EQ(&Background(), stage) << v.screen;
    // Exact equality holds because no frame has run since the change.
    EXPECT_DOUBLE_EQ(VeilAlpha(), before) << v.screen;
    run_for(0.4);
    EXPECT_NEAR(VeilAlpha(), v.dim, 1e-9) << v.screen;
  }
}

TEST_F(MenuStageTest, TwoChangesInQuickSuccessionEaseOnFromWhereTheFirstGot) {
  host.screens.set_new_screen("ScreenTitleMenu");
  host.screens.set_new_screen("ScreenPlayerOptions");
  // Stops partway from 0.3 to 0.7, so the next ease has a start that is neither screen's own
  // darkness.
  run_for(0.2);
  const double reached = VeilAlpha();
  EXPECT_GT(reached, 0.3);
  EXPECT_LT(reached, 0.7);
  host.screens.set_new_screen("ScreenSelectProfile");
  // A veil that snapped to 0.7 or began again from 0.3 would fail here.
  EXPECT_DOUBLE_EQ(VeilAlpha(), reached);
  run_for(0.4);
  EXPECT_NEAR(VeilAlpha(), 0.55, 1e-9);
}

TEST_F(MenuStageTest, QuietStagesBuildHalfTheHeadsAndNoLasersOrCrowd) {
  struct Case {
    bool quiet;
    int beams;   // two a head and a sweeper, one an uplight
    int lasers;  // two sprites a laser: nine behind the dancers, four down from each tower
    bool crowd;
  };
  // Full: 14 + 4 + 6 = 24 beams and 2 * 17 = 34 laser sprites. Quiet: 8 + 4 + 6 = 14 beams, since
  // seven heads become four while the sweepers and uplights stay.
  for (const Case& c : {Case{false, 2 * 7 + 2 * 2 + 6, 2 * (9 + 8), true},
                        Case{true, 2 * 4 + 2 * 2 + 6, 0, false}}) {
    std::unique_ptr<scene::Frame> stage = Build({.quiet = c.quiet});
    EXPECT_EQ(CountSprites(*stage, "beam.png"), c.beams) << c.quiet;
    EXPECT_EQ(CountSprites(*stage, "laser.png"), c.lasers) << c.quiet;
    EXPECT_EQ(
        stage->child("Stage") && tests::FindOrNullIn<scene::Mesh>(*stage, "Stage/CrowdLights"),
        c.crowd)
        << c.quiet;
  }
}

TEST_F(MenuStageTest, TheDimLayerIsBuiltOnlyWhenAsked) {
  for (double dim : {0.0, 0.5}) {
    std::unique_ptr<scene::Frame> stage = Build({.dim = dim});
    const scene::Actor* layer = stage->child("Dim");
    // With 0 there must be no layer at all, not one with alpha 0.
    EXPECT_EQ(layer != nullptr, dim > 0) << dim;
    if (layer) {
      EXPECT_DOUBLE_EQ(layer->state().corner(scene::Corner::TopLeft).a, dim);
    }
  }
}

TEST_F(MenuStageTest, TheCrowdsLightsStandOnTheCrowdsPointsTheSameEveryBuild) {
  std::unique_ptr<scene::Frame> a = Build({}), b = Build({});
  const auto& la = tests::FindIn<scene::Mesh>(*a, "Stage/CrowdLights");
  const auto& lb = tests::FindIn<scene::Mesh>(*b, "Stage/CrowdLights");
  // Four vertices for each of the 89 landscape points, 356 in all.
  EXPECT_EQ(la.vertices().size(), 4u * 89);
  host.frame();
  // Both get the same step at the same clock time, so only a difference in how they were built
  // could part their vertices.
  a->update(1 / 60.0);
  b->update(1 / 60.0);
  EXPECT_EQ(la.vertices(), lb.vertices());
}

TEST_F(MenuStageTest, StageHandsHoldEveryPointOfBothShapes) {
  struct Shape {
    bool portrait;
    std::size_t points, up, head, low;
  };
  // The three kinds add up to the whole, 30 + 27 + 32 = 89 and 28 + 51 + 43 = 122, so no point
  // falls outside them.
  for (const Shape& s : {Shape{false, 89, 30, 27, 32}, Shape{true, 122, 28, 51, 43}}) {
    const std::vector<Stage::CrowdPoint> points = Stage::StageHands(cx, s.portrait);
    ASSERT_EQ(points.size(), s.points);
    const auto count = [&](Stage::CrowdPoint::Kind k) {
      return static_cast<std::size_t>(std::count_if(
          points.begin(), points.end(), [k](const Stage::CrowdPoint& p) { return p.kind == k; }));
    };
    EXPECT_EQ(count(Stage::CrowdPoint::Up), s.up);
    EXPECT_EQ(count(Stage::CrowdPoint::Head), s.head);
    EXPECT_EQ(count(Stage::CrowdPoint::Low), s.low);
  }
  const std::vector<Stage::CrowdPoint> landscape = Stage::StageHands(cx, false);
  EXPECT_DOUBLE_EQ(landscape[0].x, 0.1969);
  EXPECT_DOUBLE_EQ(landscape[0].y, 0.6708);
  // Only the first entry has two numbers and a kind. The short one and the bare 5 are skipped
  // without losing it, and a top level that is an array gives an empty list.
  EXPECT_EQ(
      Stage::ParseStageHands(R"({"landscape": [[0.1, 0.2, "up"], [1, "x"], 5]})", false).size(),
      1u);
  EXPECT_TRUE(Stage::ParseStageHands("[]", false).empty());
}

TEST_F(MenuStageTest, TheScreenshotTargetTakesTheDisplaysSizeOnceAndForAll) {
  struct Size {
    double w, h;
  };
  // Width and height differ in each size, so the swap further down would show in the texture's
  // width.
  for (const Size& s : {Size{854, 480}, Size{640, 1138}, Size{1024, 768}}) {
    host.display.set_size(s.w, s.h);
    host.screens.set_new_screen("ScreenTitleMenu");
    auto& target = find<scene::RenderTarget>("_shared background/Shared Stage/Screenshot_AFT");
    // Clears what the previous round left, or the check before the frame would see an old texture.
    sys.global().ScreenshotTexture.reset();
    host.messages.broadcast("ScreenshotCurrentScreen");
    // Taken after the message, on the next frame.
    EXPECT_FALSE(sys.global().ScreenshotTexture);
    host.frame();
    EXPECT_EQ(sys.global().ScreenshotTexture, Stage::kScreenshotTexture);
    EXPECT_DOUBLE_EQ(target.texture_height(), s.h) << s.w;
    EXPECT_DOUBLE_EQ(target.texture_width(), s.w) << s.w;
    // A later change of the display's size leaves the texture as it was.
    host.display.set_size(s.h, s.w);
    // A second shot is taken at the swapped size, in case the resize would come only with a shot.
    host.messages.broadcast("ScreenshotCurrentScreen");
    host.frame();
    EXPECT_DOUBLE_EQ(target.texture_width(), s.w) << s.w;
    host.display.set_size(s.w, s.h);
  }
}

// The sets the dancers dance.
struct DanceSetsTest : tests::ScreenTest {
  const StageContext& cx = sys.context<StageContext>();
};

TEST_F(DanceSetsTest, MixTakesOneCalmTwoGroovesAndTheShuffleWithOneLoud) {
  const std::set<std::string> grooves{"Dance_Loop", "Robot", "Wave", "Shimmy", "KickStep", "Ymca"};
  const std::set<std::string> louds{"RunningMan2", "House", "RaiseRoof", "Twist", "CabbagePatch"};
  for (unsigned long long seed : {0ULL, 1ULL, 86399ULL, 31536000ULL}) {
    const Stage::MixSets m = Stage::DrawMix(cx, seed);
    EXPECT_EQ(m.calm, std::vector<std::string>{"SideToSide"}) << seed;
    ASSERT_EQ(m.groove.size(), 2u);
    EXPECT_NE(m.groove[0], m.groove[1]);
    EXPECT_TRUE(grooves.count(m.groove[0]) && grooves.count(m.groove[1])) << seed;
    ASSERT_EQ(m.loud.size(), 2u);
    // Shuffle has the first place whatever the seed; the draw fills the second from the other
    // five.
    EXPECT_EQ(m.loud[0], "Shuffle");
    EXPECT_TRUE(louds.count(m.loud[1])) << seed;
    // The same seed, the same sets.
    EXPECT_EQ(Stage::DrawMix(cx, seed).groove, m.groove);
  }
  // Held for the run.
  EXPECT_EQ(Stage::Mix(cx).groove, Stage::Mix(cx).groove);
  EXPECT_EQ(Stage::WebMix().loud, (std::vector<std::string>{"Shuffle", "RunningMan2"}));
}

TEST_F(DanceSetsTest, AChosenDanceIsDancedInEveryPart) {
  SetThemePref(sys, "StageDance", "Robot");
  const Stage::MixSets sets = Stage::MenuDanceSets(cx);
  for (int mode : {0, 1, 2}) EXPECT_EQ(sets.ForMode(mode), std::vector<std::string>{"Robot"});
  // The preference counts at each call: going back to Mix brings the held draw back with nothing
  // to reset.
  SetThemePref(sys, "StageDance", "Mix");
  EXPECT_EQ(Stage::MenuDanceSets(cx).loud, Stage::Mix(cx).loud);
}

}  // namespace
}  // namespace qlv
