/*
 * Walks an actor tree depth first and hands the objects that show to a visitor. The three entry
 * points choose the starting placement and tint, then share one recursive walk that multiplies
 * matrices and tints on the way down.
 */
#include "scene/draw_walk.hpp"

#include "scene/frame.hpp"
#include "scene/proxy.hpp"
#include "scene/render_target.hpp"
#include "scene/stage.hpp"

namespace qlv::scene {

namespace {

// Proxies may show each other; a loop of them stops at this depth.
constexpr int kMaxDepth = 64;

void Walk(const Actor& a, const Matrix& parent, const Color& tint, int depth, const Actor* proxy,
          bool forced, const DrawVisitor& visit) {
  if (depth > kMaxDepth) return;
  // forced is true only for a proxy's target, so a hidden target is still drawn; its children are
  // tested as usual.
  if (!forced && (!a.state().visible || a.hibernating())) return;
  const Matrix world = parent * a.local_transform();
  visit(DrawItem{&a, world, tint, depth, proxy});
  // The object itself has been visited by now, but its children belong to a separate walk.
  if (a.kind() == Kind::RenderTarget || a.kind() == Kind::Stage) return;
  if (a.kind() == Kind::Proxy) {
    if (const Actor* target = static_cast<const Proxy&>(a).target())
      Walk(*target, world, tint, depth + 1, &a, true, visit);
    return;
  }
  if (a.kind() != Kind::Frame) return;
  // Only the top-left corner's colour passes down: a corner of 0.5 under a tint of 0.5 gives 0.25.
  const Color below = tint * a.drawn().corner(Corner::TopLeft);
  for (const Actor* child : static_cast<const Frame&>(a).draw_list())
    Walk(*child, world, below, depth + 1, proxy, false, visit);
}

}  // namespace

void WalkDrawn(const Actor& root, const DrawVisitor& visit) {
  Matrix parent;
  Color tint{1, 1, 1, 1};
  // A tree walked from the middle keeps what its ancestors give it.
  if (root.parent()) {
    parent = root.parent()->world_transform();
    tint = root.inherited_tint();
  }
  Walk(root, parent, tint, 0, nullptr, false, visit);
}

void WalkRenderTarget(const RenderTarget& target, const DrawVisitor& visit) {
  const Color below = target.drawn().corner(Corner::TopLeft);
  for (const Actor* child : target.draw_list())
    Walk(*child, Matrix(), below, 1, nullptr, false, visit);
}

}  // namespace qlv::scene

namespace qlv::scene {

void WalkStage(const Stage& stage, const DrawVisitor& visit) {
  for (const Actor* child : stage.draw_list())
    Walk(*child, Matrix(), Color{1, 1, 1, 1}, 1, nullptr, false, visit);
}

}  // namespace qlv::scene
