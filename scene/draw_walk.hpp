#pragma once
// The order in which a tree is drawn, for whoever draws it (the host's painter) and for tests:
// every object that shows, with its place on the screen and the tint its ancestors give it.
//
// Parents come before their children, children in draw order. Hidden or sleeping objects are
// skipped with everything under them. A proxy gives its target (and the target's children)
// placed under the proxy, whatever the target's own visibility; a proxy without a target gives
// nothing. A render target's children are not on the screen: walk them with WalkRenderTarget;
// nor are a 3D stage's: walk them with WalkStage.

#include <functional>

#include "scene/actor.hpp"

namespace qlv::scene {

class RenderTarget;
class Stage;

struct DrawItem {
  const Actor* actor = nullptr;
  Matrix world;   // the object's own placement included
  Color tint;     // the product of the tints above it (its own colours not included)
  int depth = 0;  // how many objects above it in this walk
  const Actor* through_proxy = nullptr;  // the proxy it is drawn for, if any
};

using DrawVisitor = std::function<void(const DrawItem&)>;

void WalkDrawn(const Actor& root, const DrawVisitor& visit);
// The render target's children as drawn into its texture: placed from its origin.
void WalkRenderTarget(const RenderTarget& target, const DrawVisitor& visit);
// The 3D stage's world: its children placed in world units, untinted (the stage's renderer
// tints the whole).
void WalkStage(const Stage& stage, const DrawVisitor& visit);

}  // namespace qlv::scene
