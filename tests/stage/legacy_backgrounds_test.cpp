/*
 * Checks the older background layers: first the plain helpers that choose a layer, make noise and
 * move snowflakes, then the layers themselves built on the theme. The layers take the visual style
 * and the active colour index from the shared `sys`. A test therefore changes `sys` first and then
 * sends the matching command, so that the handler finds the new value.
 */
#include "stage/legacy_backgrounds.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/random.hpp"
#include "look/chrome.hpp"
#include "scene/frame.hpp"
#include "stage/context.hpp"
#include "tests/stage/stage_fixture.hpp"

namespace qlv::Stage::Legacy {
namespace {

// `loaded` is the style that was current when Static's picture was loaded, and Static needs it to
// equal the style in force. The rainbow flag adds RainbowMode under Rarovovaz but changes nothing
// under ZUDI10. The field `still` is the answer for `Layer::Static`, since `static` is a reserved
// word.
TEST(LegacyBackgrounds, EachLayerShowsOnlyUnderItsStyle) {
  struct Case {
    const char* style;
    bool rainbow;
    const char* loaded;
    bool normal, rainbow_mode, still, rarovovaz;
  };
  const Case cases[] = {
      // The style forced at every start: only Rarovovaz (and the snow) draw.
      {"Rarovovaz", false, "Rarovovaz", false, false, false, true},
      {"Rarovovaz", true, "Rarovovaz", false, true, false, true},
      {"Zavur", false, "Zavur", true, false, false, false},
      {"ZUDI10", false, "ZUDI10", false, false, true, false},
      {"ZUDI10", true, "ZUDI10", false, false, true, false},
      // Static's picture loads only under the style it was loaded in.
      {"ZUDI10", false, "Zavur", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + (c.rainbow ? " rainbow" : "") + " loaded " + c.loaded);
    EXPECT_EQ(Applies(Layer::Normal, c.style, c.rainbow, c.loaded), c.normal);
    EXPECT_EQ(Applies(Layer::RainbowMode, c.style, c.rainbow, c.loaded), c.rainbow_mode);
    EXPECT_EQ(Applies(Layer::Static, c.style, c.rainbow, c.loaded), c.still);
    EXPECT_EQ(Applies(Layer::Rarovovaz, c.style, c.rainbow, c.loaded), c.rarovovaz);
    EXPECT_TRUE(Applies(Layer::Snow, c.style, c.rainbow, c.loaded));
  }
}

// The result depends on the argument alone, which lets the Rarovovaz test below work out each
// fragment's opacity for itself. Negative and fractional arguments must stay within [0, 1) too.
TEST(LegacyBackgrounds, TheNoiseIsAHalfAtZeroAndAFractionElsewhere) {
  EXPECT_EQ(Noise(0), 0.5);
  for (double t : {1.0, 1.6, 13.0, 2.8 * 11, -4.0}) {
    const double r = Noise(t);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 1);
    EXPECT_EQ(r, Noise(t));  // the same every load
  }
  EXPECT_NE(Noise(1), Noise(2));
}

TEST(LegacyBackgrounds, AFlakeFadesInFallsAndComesBackAboveKeepingItsSpeeds) {
  host::SeededRandom random(7);
  const double w = 854, h = 480;
  for (int n = 1; n <= 50; ++n) {
    // The number `n` shifts the size range slightly: flake 50 measures between 12.25 and 35.25.
    const Flake f = MakeFlake(random, n, w, h);
    EXPECT_EQ(f.alpha, 0);
    EXPECT_GE(f.across, -7);
    EXPECT_LE(f.across, 7);
    EXPECT_GE(f.down, 55);
    EXPECT_LE(f.down, 85);
    EXPECT_GE(f.size, 12 + n / 200.0);
    EXPECT_LE(f.size, 35 + n / 200.0);
    EXPECT_GE(f.x, -40);
    EXPECT_LE(f.y, h + 40);
  }
  // The fields are x, y, across, down, size and alpha, with speeds per second. A step of 0.25 s
  // adds 0.25 to alpha, 3 * 0.25 to x and 60 * 0.25 to y, which reaches 540 and so wraps to -100.
  Flake f{100, h + 45, 3, 60, 20, 0.5};
  StepFlake(f, 0.25, random, w, h);
  EXPECT_DOUBLE_EQ(f.alpha, 0.75);
  EXPECT_DOUBLE_EQ(f.x, 100.75);
  EXPECT_DOUBLE_EQ(f.y, -100);  // h + 60 is past h + 50
  EXPECT_EQ(f.across, 3);
  EXPECT_EQ(f.down, 60);
  // A whole second would bring alpha to 1.75, so it is held at 1, while y goes from -100 to -40 at
  // the speed it had before the wrap.
  StepFlake(f, 1, random, w, h);
  EXPECT_EQ(f.alpha, 1);  // never past opaque
  EXPECT_DOUBLE_EQ(f.y, -40);
  // Moving at -7 takes x from 1 to -6, off the left edge. The new place is random, so only its
  // range can be checked.
  Flake left{1, 10, -7, 55, 20, 1};
  StepFlake(left, 1, random, w, h);
  EXPECT_GE(left.x, -40);
  EXPECT_LE(left.x, w + 40);
  EXPECT_NE(left.x, -6);  // a flake left of the screen takes a new place across
}

using LegacyOnTheTheme = testing_stage::StageOnTheTheme;

// Reads one corner to stand for the whole actor's colour.
Color Tint(const scene::Actor& a) {
  return a.state().corner(scene::Corner::TopLeft);
}
// Compares exactly and leaves alpha out, because opacity is set apart from the tint and is checked
// on its own.
bool SameRgb(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(LegacyOnTheTheme, RarovovazTintsItsFragmentsAndArrowInTheCurrentColour) {
  // Chosen before loading, so the first tint already has to use index 3.
  sys.global().SetActiveColorIndex(3);
  auto layer = Look::LoadGraphic(sys, "", "_shared background Rarovovaz");
  ASSERT_TRUE(layer);
  auto& root = static_cast<scene::Frame&>(*layer);
  EXPECT_TRUE(root.state().visible);  // the forced style
  const Color third = GetHexColor(sys, Value(3), true);
  for (int i = 1; i <= 18; ++i) {
    SCOPED_TRACE(i);
    const scene::Actor* f = root.child("Fragment" + std::to_string(i));
    ASSERT_TRUE(f);
    const bool tinted = i == 2 || i == 3 || i == 7 || i == 9;
    EXPECT_TRUE(SameRgb(Tint(*f), tinted ? third : Color{1, 1, 1, 1}));
    // The first ten fragments take their own number and the rest divide it by 1.6: fragment 11
    // uses Noise(6.875).
    const double opacity = i <= 10 ? Noise(i) : Noise(i / 1.6);
    EXPECT_DOUBLE_EQ(Tint(*f).a, opacity);
  }
  EXPECT_TRUE(SameRgb(Tint(*root.child("Arrow")), third));
  EXPECT_DOUBLE_EQ(Tint(*root.child("Arrow")).a, 0.7);
  // A new colour index re-tints them.
  sys.global().SetActiveColorIndex(5);
  root.playcommand("ColorSelected");
  EXPECT_TRUE(SameRgb(Tint(*root.child("Fragment7")), GetHexColor(sys, Value(5), true)));
  EXPECT_TRUE(SameRgb(Tint(*root.child("Arrow")), GetHexColor(sys, Value(5), true)));
  // A fragment outside the tinted four stays white through the command.
  EXPECT_TRUE(SameRgb(Tint(*root.child("Fragment1")), Color{1, 1, 1, 1}));
}

// At 60 updates a second the first change comes after 1.7 s and the others 0.7 s apart. Ten
// minutes are played so that rounding in the summed frame times would show up as a gap of 41 or
// 43.
TEST_F(LegacyOnTheTheme, RainbowModeStepsItsColoursOnFrame102ThenEvery42) {
  auto rainbow = RainbowMode(cx, StyleTexture(cx, "Rarovovaz"));
  const scene::Actor* inner = scene::FindPath(rainbow.get(), "Outer/Inner");
  ASSERT_TRUE(inner && inner->child_count() > 0);
  const scene::Actor& tile = *inner->child_at(0);
  std::vector<int> steps;
  Color last = tile.final_state().corner(scene::Corner::TopLeft);
  for (int frame = 1; frame <= 10 * 60 * 60; ++frame) {
    rainbow->update(1.0 / 60);
    const Color now = tile.final_state().corner(scene::Corner::TopLeft);
    if (SameRgb(now, last)) continue;
    steps.push_back(frame);
    last = now;
  }
  // Ten minutes hold 1 + (36000 - 102) / 42 = 855 changes. Asserting the count first also keeps
  // `steps[0]` from being read out of an empty vector.
  ASSERT_GT(steps.size(), 800u);
  EXPECT_EQ(steps[0], 102);
  for (std::size_t i = 1; i < steps.size(); ++i)
    ASSERT_EQ(steps[i] - steps[i - 1], 42) << "step " << i;
}

TEST_F(LegacyOnTheTheme, UnderTheForcedStyleTheOlderLayersShowNothingUntilTheirStyleIsChosen) {
  auto normal = Normal(cx, StyleTexture(cx, "Rarovovaz"));
  auto rainbow = RainbowMode(cx, StyleTexture(cx, "Rarovovaz"));
  auto still = Static(cx);
  for (const scene::Frame* f : {normal.get(), rainbow.get(), still.get()}) {
    SCOPED_TRACE(f->name());
    EXPECT_FALSE(f->state().visible);
  }
  auto snow = Snow(cx);
  EXPECT_TRUE(snow->state().visible);
  EXPECT_EQ(static_cast<scene::Frame*>(snow->child("Flakes"))->child_count(), 200u);
  // Normal's tiles take the colours around the current one at their own opacity.
  const scene::Actor& second = *normal->child("Tile2");
  EXPECT_TRUE(
      SameRgb(Tint(second), GetHexColor(sys, Value(sys.global().ActiveColorIndex()), true)));
  EXPECT_DOUBLE_EQ(Tint(second).a, 0.2);
  EXPECT_TRUE(SameRgb(Tint(*normal->child("Tile1")),
                      GetHexColor(sys, Value(sys.global().ActiveColorIndex() - 1), true)));
  // Another style chosen in the operator menu: Normal shows, Rarovovaz goes.
  auto rarovovaz = Rarovovaz(cx);
  // The preference has to be in place before the commands go out; if it can't be set, the checks
  // after it mean nothing.
  ASSERT_TRUE(SetThemePref(sys, "VisualStyle", Value("Zavur")));
  normal->playcommand("VisualStyleSelected");
  rarovovaz->playcommand("VisualStyleSelected");
  // Runs any fade to its end, so that the visibility and alpha read below are the settled ones.
  normal->finishtweening();
  rarovovaz->finishtweening();
  EXPECT_TRUE(normal->state().visible);
  // This is the frame's own alpha, apart from the 0.2 its tiles carry.
  EXPECT_EQ(Tint(*normal).a, 1);
  EXPECT_FALSE(rarovovaz->state().visible);
}

}  // namespace
}  // namespace qlv::Stage::Legacy
