/*
 * Checks the geometry of panels: a nine-slice picture whose corners are not stretched, a rounded
 * fill built as a triangle fan, and the Panel frame that combines fill, halo and border. The first
 * tests call the vertex functions on plain arrays; the later ones build actors and read their
 * vertices back. Resize is sent as a command with a table of w and h, and each piece works out its
 * own size from the panel's.
 */
#include "look/glass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <cmath>
#include <numbers>

#include "scene/quad.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

// The sides start inverted, so the first vertex sets all four. Without any vertex the width is
// -2e9, which no expectation here would accept.
struct Extent {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

// The actor must be a Mesh, since the cast is static; the fill of a panel that is not hollow is a
// Quad and is measured by its state instead. Positions are the mesh's own, before any zoom or
// move.
Extent ExtentOf(const scene::Actor* a) {
  Extent e;
  for (const scene::Vertex& v : static_cast<const scene::Mesh*>(a)->vertices()) {
    e.left = std::min(e.left, v.x);
    e.right = std::max(e.right, v.x);
    e.top = std::min(e.top, v.y);
    e.bottom = std::max(e.bottom, v.y);
  }
  return e;
}

// A side left out is missing from the table, not zero, which tells Resize to keep the present one.
Value Size(std::optional<double> w, std::optional<double> h) {
  Value v = Value::table(true);
  if (w) v.as_table().set("w", *w);
  if (h) v.as_table().set("h", *h);
  return v;
}

TEST(NineSliceVertices, CornersAreNeverStretchedNorLargerThanHalfTheBox) {
  // A corner is half its pixels in units, but at most half of either side: for 300 by 20, 32
  // pixels would make 16 units, yet half of 20 is 10. The picture is cut at the matching place, 10
  // units being 20 pixels, so the corner is cropped and not squashed.
  struct Case {
    double w, h, corner, picture;
    double corner_units, corner_fraction;
  };
  // The frame picture is 96 pixels; its corner 32 pixels at half a unit each.
  for (const Case& c :
       {Case{64, 64, 32, 96, 16, 32.0 / 96}, Case{300, 20, 32, 96, 10, 20.0 / 96},
        Case{128, 128, 96, 256, 48, 96.0 / 256}, Case{8, 100, 32, 96, 4, 8.0 / 96}}) {
    std::array<scene::Vertex, 36> out;
    const Look::NineSliceParams p{.Texture = "x.png", .w = c.w, .h = c.h, .corner = c.corner};
    ASSERT_EQ(Look::NineSliceVertices(p, {c.picture, c.picture}, out), 36u);
    // The first quad is the top left corner: top left, bottom left, bottom right, top right.
    const std::array<std::array<double, 4>, 4> corner{{
        {-c.w / 2, -c.h / 2, 0, 0},
        {-c.w / 2, -c.h / 2 + c.corner_units, 0, c.corner_fraction},
        {-c.w / 2 + c.corner_units, -c.h / 2 + c.corner_units, c.corner_fraction,
         c.corner_fraction},
        {-c.w / 2 + c.corner_units, -c.h / 2, c.corner_fraction, 0},
    }};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(out[i].x, corner[i][0]) << c.w << "x" << c.h << " vertex " << i;
      EXPECT_DOUBLE_EQ(out[i].y, corner[i][1]) << c.w << "x" << c.h << " vertex " << i;
      EXPECT_DOUBLE_EQ(out[i].u, corner[i][2]) << c.w << "x" << c.h << " vertex " << i;
      EXPECT_DOUBLE_EQ(out[i].v, corner[i][3]) << c.w << "x" << c.h << " vertex " << i;
      EXPECT_EQ(out[i].color, (Color{1, 1, 1, 1}));
    }
    // The last quad is the bottom right corner, ending at the box's edge.
    EXPECT_DOUBLE_EQ(out[34].x, c.w / 2);
    EXPECT_DOUBLE_EQ(out[34].y, c.h / 2);
    EXPECT_DOUBLE_EQ(out[34].u, 1);
    EXPECT_DOUBLE_EQ(out[35].y, c.h / 2 - c.corner_units);
    EXPECT_DOUBLE_EQ(out[35].v, 1 - c.corner_fraction);
  }
}

TEST(NineSliceVertices, HollowLeavesTheMiddleOut) {
  std::array<scene::Vertex, 36> out;
  // For 100 by 60 the corner is 16 units, which puts the inner edges at -50 + 16 = -34 across and
  // -30 + 16 = -14 down.
  Look::NineSliceParams p{.Texture = "x.png", .w = 100, .h = 60, .corner = 32};
  EXPECT_EQ(Look::NineSliceVertices(p, {96, 96}, out), 36u);
  // The middle quad (the fifth) spans the inner edges.
  EXPECT_DOUBLE_EQ(out[16].x, -34);
  EXPECT_DOUBLE_EQ(out[16].y, -14);
  EXPECT_DOUBLE_EQ(out[18].x, 34);
  // Without the middle quad 8 quads remain, 32 vertices; only the returned count tells how much of
  // the array belongs to the shape.
  p.hollow = true;
  EXPECT_EQ(Look::NineSliceVertices(p, {96, 96}, out), 32u);
  // The fifth quad is now the middle row's right piece.
  EXPECT_DOUBLE_EQ(out[16].x, 34);
  EXPECT_DOUBLE_EQ(out[18].x, 50);
}

TEST(RoundedFillVertices, AFanAroundFourArcs) {
  // The radius r is 13.75 unless half the shorter side is less: 15.5 gives 7.75, which rounds the
  // whole square into a circle, and 40 by 10 gives 5.
  struct Case {
    double w, h, r;
  };
  for (const Case& c : {Case{195.5, 35.5, 13.75}, Case{15.5, 15.5, 7.75}, Case{40, 10, 5}}) {
    // One centre, four arcs of nine points and a closing point make 38. The arcs take the indices
    // 1 to 9, 10 to 18, 19 to 27 and 28 to 36.
    std::array<scene::Vertex, 38> out;
    Look::RoundedFillVertices(c.w, c.h, out);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].y, 0);
    // The top right arc begins at the top edge and ends on the right edge.
    EXPECT_NEAR(out[1].x, c.w / 2 - c.r, 1e-9);
    EXPECT_NEAR(out[1].y, -c.h / 2, 1e-9);
    EXPECT_NEAR(out[9].x, c.w / 2, 1e-9);
    EXPECT_NEAR(out[9].y, -c.h / 2 + c.r, 1e-9);
    // Clockwise on screen: the bottom right arc next, then the bottom left and the top left.
    EXPECT_NEAR(out[18].y, c.h / 2, 1e-9);
    EXPECT_NEAR(out[27].x, -c.w / 2, 1e-9);
    EXPECT_NEAR(out[36].y, -c.h / 2, 1e-9);
    // An eighth of the way round the first arc is 11.25 degrees on.
    EXPECT_NEAR(out[2].x, c.w / 2 - c.r + c.r * std::sin(11.25 * std::numbers::pi / 180), 1e-9);
    // The fan closes only if its last point equals the first one on the rim; otherwise the wedge
    // under the top edge would stay open.
    EXPECT_EQ(out[37], out[1]);
  }
}

struct PanelTest : LookFixture {};

TEST_F(PanelTest, ThePanelsPieces) {
  scene::Frame panel =
      Look::Panel(sys, {.w = 64, .h = 64, .color = Look::Colors.Gold, .glow = true, .Name = "P"});
  EXPECT_EQ(panel.name(), "P");
  ASSERT_EQ(panel.child_count(), 3u);
  EXPECT_EQ(panel.child_at(0)->name(), "Fill");
  EXPECT_EQ(panel.child_at(1)->name(), "Glow");
  EXPECT_EQ(panel.child_at(2)->name(), "Frame");
  const auto* fill = panel.child_as<scene::Quad>("Fill");
  ASSERT_NE(fill, nullptr);
  // The fill lies 4 units inside each side: 64 - 8 = 56. The colour given to the panel goes to the
  // border, while the fill stays in the Panel colour.
  EXPECT_EQ(fill->state().width, 56);
  EXPECT_EQ(fill->state().height, 56);
  Color panel_fill = Look::Colors.Panel;
  panel_fill.a = 0.72;
  EXPECT_EQ(fill->state().corner(scene::Corner::TopLeft), panel_fill);

  const auto* frame = panel.child_as<scene::Mesh>("Frame");
  EXPECT_EQ(frame->texture_path(), Look::Texture(sys, "frame.png"));
  EXPECT_EQ(frame->vertices().size(), 36u);
  EXPECT_EQ(frame->state().corner(scene::Corner::TopLeft), Look::Colors.Gold);
  // Frame corners of 16 units, halo corners of 48.
  EXPECT_DOUBLE_EQ(frame->vertices()[2].x, -32 + 16);
  const auto* glow = panel.child_as<scene::Mesh>("Glow");
  EXPECT_EQ(glow->texture_path(), Look::Texture(sys, "frame glow.png"));
  EXPECT_EQ(glow->blend_mode(), scene::BlendMode::Add);
  EXPECT_DOUBLE_EQ(glow->vertices()[2].x, -64 + 48);
  EXPECT_DOUBLE_EQ(glow->state().corner(scene::Corner::TopLeft).a, 0.55);
  // The halo reaches 32 units beyond each side, 64 + 64 = 128, so its left edge is at -64.
  EXPECT_DOUBLE_EQ(ExtentOf(glow).width(), 128);
}

TEST_F(PanelTest, FillAlphaZeroCountsOnlyAMissingOneIsTheDefault) {
  // The optional keeps a given 0 apart from no value: 0.0 makes a clear fill that is still a child
  // of the panel, and nullopt becomes 0.72.
  struct Case {
    std::optional<double> fill;
    bool glow;
    double alpha;
    std::size_t children;
  };
  for (const Case& c :
       {Case{std::nullopt, false, 0.72, 2}, Case{0.0, false, 0, 2}, Case{0.9, true, 0.9, 3}}) {
    scene::Frame panel = Look::Panel(sys, {.glow = c.glow, .fill = c.fill});
    EXPECT_EQ(panel.child_count(), c.children);
    EXPECT_DOUBLE_EQ(panel.child("Fill")->state().corner(scene::Corner::BottomRight).a, c.alpha);
    EXPECT_EQ(panel.child("Glow") != nullptr, c.glow);
  }
}

TEST_F(PanelTest, ResizingKeepsEveryPieceInStep) {
  for (bool hollow : {false, true}) {
    scene::Frame panel = Look::Panel(sys, {.w = 64, .h = 64, .glow = true, .hollow = hollow});
    panel.playcommand("Resize", Size(300, 100));
    const Extent frame = ExtentOf(panel.child("Frame"));
    EXPECT_DOUBLE_EQ(frame.width(), 300);
    EXPECT_DOUBLE_EQ(frame.height(), 100);
    const Extent glow = ExtentOf(panel.child("Glow"));
    EXPECT_DOUBLE_EQ(glow.width(), 364);
    EXPECT_DOUBLE_EQ(glow.height(), 164);
    // The hollow panel's fill is 2.25 units inside each side, 300 - 4.5 = 295.5, and is a mesh;
    // the other is 4 inside, 300 - 8 = 292, and is a quad sized by its state.
    if (hollow) {
      const Extent fill = ExtentOf(panel.child("Fill"));
      EXPECT_DOUBLE_EQ(fill.width(), 295.5);
      EXPECT_DOUBLE_EQ(fill.height(), 95.5);
    } else {
      EXPECT_EQ(panel.child("Fill")->state().width, 292);
      EXPECT_EQ(panel.child("Fill")->state().height, 92);
    }
    // However it reaches the halo, the halo ends 64 larger than the frame.
    panel.child("Glow")->playcommand("Resize", Size(100, std::nullopt));
    // The halo goes by the panel's size, not its own: the width becomes 100 + 64, and the height,
    // left out of the command, stays at the panel's 100 + 64. Had it kept its own 164 as the base,
    // the height would now be 228.
    EXPECT_DOUBLE_EQ(ExtentOf(panel.child("Glow")).width(), 164);
    EXPECT_DOUBLE_EQ(ExtentOf(panel.child("Glow")).height(), 164);
  }
}

TEST_F(PanelTest, AHollowPanelFillsToTheFramesLineLast) {
  struct Case {
    double w, h, fill_w, fill_h;
  };
  for (const Case& c : {Case{200, 40, 195.5, 35.5}, Case{20, 20, 15.5, 15.5}}) {
    scene::Frame panel = Look::Panel(
        sys, {.w = c.w, .h = c.h, .color = Look::Colors.Pink, .glow = true, .hollow = true});
    ASSERT_EQ(panel.child_count(), 3u);
    EXPECT_EQ(panel.child_at(0)->name(), "Glow");
    EXPECT_EQ(panel.child_at(1)->name(), "Frame");
    EXPECT_EQ(panel.child_at(2)->name(), "Fill");
    EXPECT_EQ(static_cast<const scene::Mesh*>(panel.child("Frame"))->vertices().size(), 32u);
    EXPECT_EQ(static_cast<const scene::Mesh*>(panel.child("Glow"))->vertices().size(), 32u);
    const auto* fill = panel.child_as<scene::Mesh>("Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->mode(), scene::MeshMode::Fan);
    EXPECT_EQ(fill->vertices().size(), 38u);
    EXPECT_DOUBLE_EQ(ExtentOf(fill).width(), c.fill_w);
    EXPECT_DOUBLE_EQ(ExtentOf(fill).height(), c.fill_h);
    Color dark = Look::Colors.Panel;
    dark.a = 0.72;
    EXPECT_EQ(fill->state().corner(scene::Corner::TopLeft), dark);
  }
}

TEST_F(PanelTest, ANineSliceAloneResizesEitherSide) {
  scene::Mesh box = Look::NineSlice({.Texture = Look::Texture(sys, "frame.png"),
                                     .w = 64,
                                     .h = 64,
                                     .corner = 32,
                                     .blend = scene::BlendMode::Add});
  EXPECT_EQ(box.blend_mode(), scene::BlendMode::Add);
  box.playcommand("Resize", Size(std::nullopt, 20));
  EXPECT_DOUBLE_EQ(ExtentOf(&box).width(), 64);
  EXPECT_DOUBLE_EQ(ExtentOf(&box).height(), 20);
  // Its corners shrink to 10 units and 20 pixels of the picture.
  EXPECT_DOUBLE_EQ(box.vertices()[1].y, -10 + 10);
  EXPECT_DOUBLE_EQ(box.vertices()[1].v, 20.0 / 96);
  // The height of 20 came from the command before and must survive this one.
  box.playcommand("Resize", Size(10, std::nullopt));
  EXPECT_DOUBLE_EQ(ExtentOf(&box).width(), 10);
  EXPECT_DOUBLE_EQ(ExtentOf(&box).height(), 20);
}

}  // namespace
}  // namespace qlv
