/*
 * Builds small actor trees and checks what a walk hands its visitor: the order of the actors, the
 * proxy each was reached through, its world transform and its tint. Names turns a walk into a list
 * of strings, adding "@" and the proxy's name where there is one, so a single expectation covers a
 * whole walk. Adding a child gives back a reference into the tree, which lets a test change a node
 * and walk again.
 */
#include "scene/draw_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"

namespace qlv::scene {
namespace {

std::vector<std::string> Names(const Actor& root) {
  std::vector<std::string> out;
  WalkDrawn(root, [&](const DrawItem& item) {
    out.push_back(item.actor->name() +
                  (item.through_proxy ? "@" + item.through_proxy->name() : ""));
  });
  return out;
}

TEST(DrawWalk, ParentsFirstChildrenInDrawOrderHiddenSkipped) {
  Frame root = Frame::make().name("root");
  // Added before b but drawn after it, because of its higher draw order. Its own child a1 still
  // follows it directly: a subtree is not interleaved with its parent's siblings.
  Frame& a = root.add(Frame::make().name("a").draworder(2));
  a.add(Quad::make().name("a1"));
  root.add(Quad::make().name("b"));
  root.add(Quad::make().name("hidden").visible(false));
  // The quad under the sleeping frame is itself visible; it is left out because a skipped frame
  // takes its subtree with it.
  root.add(Frame::make().name("asleep").hibernate(1)).add(Quad::make().name("under"));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"root", "b", "a", "a1"}));
  a.visible(false);
  EXPECT_EQ(Names(root), (std::vector<std::string>{"root", "b"}));
}

TEST(DrawWalk, AProxyWithoutATargetDrawsNothing) {
  Frame root = Frame::make().name("root");
  Proxy& p = root.add(Proxy::make().name("p"));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"root", "p"}));
  {
    Quad gone = Quad::make().name("gone");
    p.settarget(&gone);
    EXPECT_EQ(p.target(), &gone);
  }
  EXPECT_EQ(p.target(), nullptr);  // the target went: nothing again
  EXPECT_EQ(Names(root), (std::vector<std::string>{"root", "p"}));
}

TEST(DrawWalk, AProxyDrawsItsHiddenTargetAtItsOwnPlace) {
  Frame root = Frame::make().name("root");
  // Being hidden keeps bg out of the plain walk only. The proxy draws it all the same, while a
  // hidden child of bg stays hidden.
  Frame& bg = root.add(Frame::make().name("bg").x(10).zoom(2).visible(false));
  bg.add(Quad::make().name("inside").x(1));
  bg.add(Quad::make().name("off").visible(false));
  Proxy& p = root.add(Proxy::make().name("p").xy(100, 50).settarget(&bg));
  EXPECT_EQ(Names(root), (std::vector<std::string>{"root", "p", "bg@p", "inside@p"}));
  std::vector<Point3> places;
  WalkDrawn(root, [&](const DrawItem& item) { places.push_back(item.world.apply({})); });
  // The target's own offset and zoom come under the proxy's place: 100 + 10 + 2 * 1.
  EXPECT_DOUBLE_EQ(places[3].x, 112);
  EXPECT_DOUBLE_EQ(places[3].y, 50);
  EXPECT_EQ(p.target(), &bg);
}

TEST(DrawWalk, AProxyOfItselfStopsAtALimit) {
  Proxy p = Proxy::make().name("p");
  p.settarget(&p);
  std::size_t n = 0;
  WalkDrawn(p, [&](const DrawItem&) { ++n; });
  // More than one item shows that the proxy really follows itself, so the upper bound tests the
  // limit and not a refusal to start.
  EXPECT_GT(n, 1u);
  EXPECT_LT(n, 100u);
}

TEST(DrawWalk, TintsComeDownFromFramesAndRenderTargetsDrawApart) {
  Frame root = Frame::make().name("root").diffuse(Color{1, 0.5, 1, 0.5});
  RenderTarget& rt = root.add(RenderTarget::make("WalkTestTexture").name("rt").x(300));
  rt.add(Quad::make().name("in-texture").x(5));
  root.add(Frame::make().name("f").diffusealpha(0.5)).add(Quad::make().name("q"));
  std::vector<std::string> names;
  std::vector<Color> tints;
  WalkDrawn(root, [&](const DrawItem& item) {
    names.push_back(item.actor->name());
    tints.push_back(item.tint);
  });
  // The render target itself is listed, but its child is not: that one is reached through
  // WalkRenderTarget alone.
  EXPECT_EQ(names, (std::vector<std::string>{"root", "rt", "f", "q"}));
  // The root's alpha of 0.5 times 0.5 from f gives 0.25 for q.
  EXPECT_EQ(tints[3], (Color{1, 0.5, 1, 0.25}));
  std::vector<double> xs;
  WalkRenderTarget(rt, [&](const DrawItem& item) { xs.push_back(item.world.apply({}).x); });
  EXPECT_EQ(xs, (std::vector<double>{5}));  // from the texture's origin, not the screen
}

}  // namespace
}  // namespace qlv::scene
