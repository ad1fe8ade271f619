/*
 * Owns an actor's children and gives them out in two orders: insertion order for updates, commands
 * and look-ups, and a cached, re-sorted order for drawing. Adding or removing a child marks that
 * cache stale.
 */
#include "scene/frame.hpp"

#include "scene/scene.hpp"

namespace qlv::scene {

Frame::Frame() : Frame(Kind::Frame) {}

Frame::Frame(Kind kind) : Chained<Frame>(kind) {}

Frame::Frame(Frame&& other) noexcept
    : Chained<Frame>(std::move(other)),
      children_(std::move(other.children_)),
      draw_by_z_(other.draw_by_z_),
      fov_(other.fov_),
      vanish_x_(other.vanish_x_),
      vanish_y_(other.vanish_y_) {
  // The children still point at the old frame as their parent, so each is redirected to this one.
  for (auto& c : children_) c->parent_ = this;
  other.children_.clear();
  // The old frame's cached pointers name children it no longer owns, so its next draw_list() must
  // rebuild.
  other.draw_list_dirty_ = true;
}

Frame::~Frame() = default;

void Frame::adopt(std::unique_ptr<Actor> child) {
  Actor& c = *child;
  c.parent_ = this;
  children_.push_back(std::move(child));
  draw_list_dirty_ = true;
  // The child is already linked to its parent and in the list here, so attach and init run on an
  // object that is in the tree.
  if (scene()) {
    c.attach(scene());
    c.init();
  }
}

std::unique_ptr<Actor> Frame::remove(Actor& child) {
  std::unique_ptr<Actor> out = take_out(children_, child);
  if (out) draw_list_dirty_ = true;
  return out;
}

Actor* Frame::child_at(std::size_t i) const {
  return i < children_.size() ? children_[i].get() : nullptr;
}

Actor* Frame::child(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

Actor* Frame::unnamed_child(std::size_t i) const {
  // i counts down only on unnamed children, because the name is tested first: with children "A",
  // "" and "" and i = 1, the third is returned.
  for (const auto& c : children_)
    if (c->name().empty() && i-- == 0) return c.get();
  return nullptr;
}

Actor* FindPath(const Actor* from, std::string_view path) {
  Actor* at = const_cast<Actor*>(from);
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // "a/b" leaves "b" for the next round; "a" and "a/" both leave nothing, which ends the loop at
    // a.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Actor* found = nullptr;
    for (std::size_t i = 0; i < at->child_count() && !found; ++i)
      if (at->child_at(i)->name() == name) found = at->child_at(i);
    at = found;
  }
  return at;
}

Frame* Frame::grandparent() const {
  return parent() ? parent()->parent() : nullptr;
}

// The reference is to the cache itself: later calls may reorder or rebuild it, so it should not be
// held while children change.
const std::vector<Actor*>& Frame::draw_list() const {
  if (draw_list_dirty_ || draw_list_.size() != children_.size()) {
    draw_list_.clear();
    for (const auto& c : children_) draw_list_.push_back(c.get());
    draw_list_dirty_ = false;
  }
  // Insertion sort: stable, in place, and nearly free on a list already in order.
  auto before = [this](const Actor* a, const Actor* b) {
    if (a->draw_order() != b->draw_order()) return a->draw_order() < b->draw_order();
    return draw_by_z_ && a->state().z < b->state().z;
  };
  // Runs on every call, since a draw order or z may change without marking the list stale. With
  // draw orders 0, 2, 1 the last moves past the 2 and stops at the 0.
  for (std::size_t i = 1; i < draw_list_.size(); ++i) {
    Actor* a = draw_list_[i];
    std::size_t j = i;
    for (; j > 0 && before(a, draw_list_[j - 1]); --j) draw_list_[j] = draw_list_[j - 1];
    draw_list_[j] = a;
  }
  return draw_list_;
}

Frame& Frame::drawbyzposition(bool on) & {
  draw_by_z_ = on;
  return *this;
}

Frame& Frame::fov(double degrees) & {
  fov_ = degrees;
  return *this;
}

Frame& Frame::vanishpoint(double x, double y) & {
  vanish_x_ = x;
  vanish_y_ = y;
  return *this;
}

void Frame::update_self(TimeUnits units) {
  // By index: an update may add children (they start next frame) or remove some.
  const std::size_t n = children_.size();
  for (std::size_t i = 0; i < n && i < children_.size(); ++i) children_[i]->update_units(units);
}

void Frame::play_children(CommandName name, const Value& params) {
  // The size is read again at each step, so a child added by the command receives it too, unlike
  // in update_self.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->playcommand(name, params);
}

}  // namespace qlv::scene
