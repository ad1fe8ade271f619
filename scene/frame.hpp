#pragma once
// A display object holding others: its children are owned here, kept in the order they were
// added, updated in that order and drawn in draw order (stable; by z within a draw order when
// asked to). A command played on a frame reaches all its children; stopping or finishing its
// tweens does not.

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "scene/actor.hpp"

namespace qlv::scene {

class Frame : public Chained<Frame> {
 public:
  static Frame make() { return Frame(); }
  Frame();
  Frame(Frame&& other) noexcept;
  ~Frame() override;

  // Takes the object over (a freshly made chain, or std::move of a named one) and returns the child
  // as it now lives in the tree. A child added to a frame on screen gets Init at once and hears
  // messages from then on.
  template <class T>
  requires std::derived_from<std::remove_cvref_t<T>, Actor> std::remove_cvref_t<T>
  &add(T&& child) {
    using U = std::remove_cvref_t<T>;
    auto owned = std::make_unique<U>(std::move(child));
    U& ref = *owned;
    adopt(std::move(owned));
    return ref;
  }
  template <class T>
  requires std::derived_from<T, Actor> T& add(std::unique_ptr<T> child) {
    T& ref = *child;
    adopt(std::move(child));
    return ref;
  }
  // Gives a direct child back to the caller (null when it is not one); it leaves the screen.
  std::unique_ptr<Actor> remove(Actor& child);

  std::size_t child_count() const override { return children_.size(); }
  Actor* child_at(std::size_t i) const override;
  // The first direct child of that name.
  Actor* child(std::string_view name) const;
  template <class T>
  T* child_as(std::string_view name) const {
    return dynamic_cast<T*>(child(name));
  }
  // The i-th (from 0) of the children without a name.
  Actor* unnamed_child(std::size_t i) const;
  // The parent's parent.
  Frame* grandparent() const;

  // The children in the order they are drawn.
  const std::vector<Actor*>& draw_list() const;
  Frame& drawbyzposition(bool on) &;
  QLV_SCENE_RVALUE_SETTER(Frame, drawbyzposition)

  // Perspective for the children: a field of view in degrees (0: none) and the screen point
  // the view converges to.
  Frame& fov(double degrees) &;
  QLV_SCENE_RVALUE_SETTER(Frame, fov)
  Frame& vanishpoint(double x, double y) &;
  QLV_SCENE_RVALUE_SETTER(Frame, vanishpoint)
  double field_of_view() const { return fov_; }
  double vanish_x() const { return vanish_x_; }
  double vanish_y() const { return vanish_y_; }

 protected:
  explicit Frame(Kind kind);
  void update_self(TimeUnits units) override;
  void play_children(CommandName name, const Value& params) override;

 private:
  friend class Actor;
  void adopt(std::unique_ptr<Actor> child);

  std::vector<std::unique_ptr<Actor>> children_;
  mutable std::vector<Actor*> draw_list_;
  mutable bool draw_list_dirty_ = true;
  bool draw_by_z_ = false;
  double fov_ = 0, vanish_x_ = 0, vanish_y_ = 0;
};

// The object down a path of child names from `from`: "Underlay/ColorWheel/item3" is the first
// child named Underlay, its first child named ColorWheel, and that one's first child named
// item3. Any object's children are walked, not only a frame's; an empty path is `from` itself;
// null when `from` is null or a step finds no such child. (A name holding '/' is reached with
// Frame::child.)
Actor* FindPath(const Actor* from, std::string_view path);
template <class T>
T* FindPathAs(const Actor* from, std::string_view path) {
  return dynamic_cast<T*>(FindPath(from, path));
}

}  // namespace qlv::scene
