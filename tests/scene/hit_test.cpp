#include <gtest/gtest.h>

#include "scene/frame.hpp"
#include "scene/quad.hpp"

namespace qlv::scene {
namespace {

struct Point {
  double x, y;
  bool inside;
};

void ExpectHits(const Actor& a, std::initializer_list<Point> points) {
  for (const Point& p : points)
    EXPECT_EQ(a.hit(p.x, p.y), p.inside) << "(" << p.x << ", " << p.y << ")";
}

TEST(HitTest, CentredAlignedAndZoomed) {
  Quad q = Quad::make().size(100, 40).xy(200, 100);
  ExpectHits(
      q,
      {{200, 100, true}, {151, 81, true}, {249, 119, true}, {149, 100, false}, {200, 121, false}});
  // Left-top aligned: the rectangle hangs right and down from the position.
  q.align(0, 0);
  ExpectHits(q, {{201, 101, true}, {299, 139, true}, {199, 101, false}, {301, 101, false}});
  // The zoom scales the touch area, which still follows the set size.
  q.align(0.5, 0.5).zoom(2);
  ExpectHits(q, {{101, 100, true}, {299, 100, true}, {200, 139, true}, {200, 141, false}});
  // A mirrored zoom covers the same place.
  q.zoomx(-1).zoomy(1);
  ExpectHits(q, {{151, 100, true}, {249, 100, true}, {260, 100, false}});
}

TEST(HitTest, RotatedThroughEveryAncestor) {
  Frame outer = Frame::make().xy(100, 100).rotationz(90);
  Frame& inner = outer.add(Frame::make().x(50).zoom(2));
  Quad& bar = inner.add(Quad::make().size(40, 10));
  // Outer turns +x towards +y (down): the inner frame sits at (100, 150); the bar, zoomed to
  // 80 by 20 and turned, runs from y 110 to 190 and x 90 to 110.
  ExpectHits(bar, {{100, 150, true},
                   {100, 112, true},
                   {100, 188, true},
                   {108, 150, true},
                   {100, 195, false},
                   {115, 150, false},
                   {140, 100, false}});
  // Rotated 45 degrees on its own: the corner of the unrotated box is now outside.
  Quad diamond = Quad::make().size(100, 100).rotationz(45);
  ExpectHits(diamond, {{0, 0, true}, {0, 69, true}, {45, 45, false}, {35, 0, true}});
}

TEST(HitTest, OnlyWhatIsDrawnTakesTouches) {
  struct Case {
    const char* what;
    void (*change)(Frame& parent, Quad& q);
    bool hit;
  };
  const Case cases[] = {
      {"plain", [](Frame&, Quad&) {}, true},
      {"hidden", [](Frame&, Quad& q) { q.visible(false); }, false},
      {"transparent", [](Frame&, Quad& q) { q.diffusealpha(0); }, false},
      {"one corner showing",
       [](Frame&, Quad& q) {
         q.diffusealpha(0).diffuseupperleft(Color{1, 1, 1, 0.1});
       },
       true},
      {"parent hidden", [](Frame& f, Quad&) { f.visible(false); }, false},
      {"parent transparent", [](Frame& f, Quad&) { f.diffusealpha(0); }, false},
      {"no size", [](Frame&, Quad& q) { q.size(0, 0); }, false},
      {"asleep", [](Frame&, Quad& q) { q.hibernate(1); }, false},
      {"a mask's source", [](Frame&, Quad& q) { q.mask(MaskMode::Source); }, false},
      {"drawn outside a mask", [](Frame&, Quad& q) { q.mask(MaskMode::Outside); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    Quad& q = f.add(Quad::make().size(10, 10));
    c.change(f, q);
    EXPECT_EQ(q.hit(0, 0), c.hit);
  }
}

TEST(HitTest, EdgeOnPlanesTakeNothing) {
  Quad q = Quad::make().size(10, 10).rotationy(90);
  EXPECT_FALSE(q.hit(0, 0));
  q.rotationy(60);  // foreshortened to half its width
  EXPECT_TRUE(q.hit(2, 0));
  EXPECT_FALSE(q.hit(3, 0));
}

TEST(Transform, EffectsMoveWhatIsDrawn) {
  Quad q = Quad::make().size(10, 10).bob().effectmagnitude(0, 4, 0).effectperiod(1);
  q.update(0.25);  // a quarter period: the full swing
  EXPECT_NEAR(q.drawn().y, 4, 1e-9);
  EXPECT_EQ(q.state().y, 0);
  EXPECT_TRUE(q.hit(0, 8));
  EXPECT_FALSE(q.hit(0, -3));
}

}  // namespace
}  // namespace qlv::scene
