/*
 * Ties a render target's lifetime to its entry in a runtime's table of texture names. The
 * constructor claims the name, a move repoints the entry at the new object, attaching may change
 * runtimes, and the destructor releases. registered_ guards the releases, so an object that lost
 * the claim leaves the holder's entry alone.
 */
#include "scene/render_target.hpp"

#include <utility>

#include "scene/scene.hpp"

namespace qlv::scene {

RenderTarget RenderTarget::make(std::string_view texture_name) {
  return RenderTarget(texture_name);
}

RenderTarget::RenderTarget(std::string_view texture_name)
    : Chained<RenderTarget, Frame>(Kind::RenderTarget),
      texture_name_(texture_name),
      runtime_(&Runtime::Current()) {
  registered_ = runtime_->claim(texture_name_, this);
}

// The table stores raw addresses, so a move has to repoint the entry. Clearing the source's
// registered_ keeps its destructor from releasing the name.
RenderTarget::RenderTarget(RenderTarget&& other) noexcept
    : Chained<RenderTarget, Frame>(std::move(other)),
      texture_name_(other.texture_name_),
      runtime_(other.runtime_),
      registered_(std::exchange(other.registered_, false)),
      texture_width_(other.texture_width_),
      texture_height_(other.texture_height_),
      alpha_(other.alpha_),
      depth_(other.depth_),
      every_frame_(other.every_frame_),
      requested_(other.requested_) {
  if (registered_) runtime_->hand_over(texture_name_, &other, this);
}

RenderTarget::~RenderTarget() {
  if (registered_) runtime_->release(texture_name_, this);
}

void RenderTarget::on_attach() {
  Runtime& now = scene()->runtime();
  // Claiming again in the same runtime would fail on this object's own entry and leave it
  // unregistered.
  if (&now == runtime_) return;
  // The old entry has to go while runtime_ still points at the old table.
  if (registered_) runtime_->release(texture_name_, this);
  runtime_ = &now;
  registered_ = runtime_->claim(texture_name_, this);
}

RenderTarget& RenderTarget::create(double width, double height) & {
  texture_width_ = width;
  texture_height_ = height;
  return *this;
}

RenderTarget& RenderTarget::enablealphabuffer(bool on) & {
  alpha_ = on;
  return *this;
}

RenderTarget& RenderTarget::enabledepthbuffer(bool on) & {
  depth_ = on;
  return *this;
}

RenderTarget& RenderTarget::draweveryframe(bool on) & {
  every_frame_ = on;
  return *this;
}

RenderTarget& RenderTarget::request_draw() & {
  requested_ = true;
  return *this;
}

bool RenderTarget::take_draw_request() {
  // A request made while unregistered is kept, not used up.
  if (!registered_) return false;
  const bool draw = every_frame_ || requested_;
  requested_ = false;
  return draw;
}

RenderTarget* RenderTarget::find(std::string_view texture_name) {
  return Runtime::Current().find_render_target(texture_name);
}

}  // namespace qlv::scene
