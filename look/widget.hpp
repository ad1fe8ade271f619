#pragma once
// The one form of a display piece: a widget.
//
// A widget is a class that owns its display objects: its root frame owns the widget, so the
// tree and the widget go together, and what the widget keeps of its tree is a typed `Part<T>`,
// never a pointer found again by name. Its handlers (`on`, `every_frame`) are the widget's: they
// run only while the system that built it lives, so no piece carries a token of its own.
//
// Its layout is a `Box` per part, laid by `Column` and `Row` once; drawing places the parts on
// those boxes and the hit tests read the same boxes, so a tap never lays the piece again.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.hpp"
#include "scene/frame.hpp"

namespace qlv {
class System;
}

namespace qlv::Look {

// A rectangle by its centre and size, in one space (the screen's, or a frame's own).
struct Box {
  double cx = 0, cy = 0, w = 0, h = 0;

  static Box FromTop(double cx, double top, double w, double h) { return {cx, top + h / 2, w, h}; }
  double left() const { return cx - w / 2; }
  double right() const { return cx + w / 2; }
  double top() const { return cy - h / 2; }
  double bottom() const { return cy + h / 2; }
  // The same box moved by (dx, dy): from a frame's space to its parent's.
  Box moved(double dx, double dy) const { return {cx + dx, cy + dy, w, h}; }
  // Whether a point lies inside, edges included; `reach` widens every side.
  bool contains(double x, double y, double reach = 0) const {
    return x >= left() - reach && x <= right() + reach && y >= top() - reach &&
           y <= bottom() + reach;
  }
  bool operator==(const Box&) const = default;
};

// Blocks laid top to bottom from `top`, each centred on `cx`; a block of no height takes no
// room and no gap.
class Column {
 public:
  explicit Column(double top, double cx = 0) : top_(top), y_(top), cx_(cx) {}
  // The next block `h` tall (and `w` wide), `gap` below the block before it (none for the first).
  Box add(double h, double gap = 0, double w = 0) {
    if (h <= 0) return Box{cx_, y_, w, 0};
    if (any_) y_ += gap;
    any_ = true;
    const Box box = Box::FromTop(cx_, y_, w, h);
    y_ += h;
    return box;
  }
  // Empty room of `dy` below what is laid so far.
  void space(double dy) { y_ += dy; }
  double bottom() const { return y_; }
  double height() const { return y_ - top_; }
  bool empty() const { return !any_; }

 private:
  double top_, y_, cx_;
  bool any_ = false;
};

// Boxes of the given widths side by side, `space` apart, the whole row centred on `cx`.
std::vector<Box> Row(const std::vector<double>& widths, double space, double cx, double cy,
                     double h);
// The index of the first box holding the point, if any.
std::optional<std::size_t> BoxAt(const std::vector<Box>& boxes, double x, double y,
                                 double reach = 0);

// A typed handle on a part its widget owns; empty until the part is made.
template <class T>
class Part {
 public:
  Part() = default;
  explicit Part(T& actor) : actor_(&actor) {}
  T& operator*() const { return *actor_; }
  T* operator->() const { return actor_; }
  explicit operator bool() const { return actor_ != nullptr; }
  T* get() const { return actor_; }

 private:
  T* actor_ = nullptr;
};

class Widget {
 public:
  template <class T>
  using Part = Look::Part<T>;

  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget() = default;

  // The widget's root frame (the tree owns the widget).
  scene::Frame& root() const { return *root_; }
  // A widget of kind W made and mounted on a root frame named `name`: the root to hand to
  // the scene, and the widget it owns.
  template <std::derived_from<Widget> W, class... Args>
  static std::pair<std::unique_ptr<scene::Frame>, std::shared_ptr<W>> Mount(System& sys,
                                                                            std::string name,
                                                                            Args&&... args);

 protected:
  explicit Widget(System& sys) : sys_(sys) {}
  System& sys() const { return sys_; }
  // Makes the parts, once, as the widget is mounted.
  virtual void Build() = 0;

  // Adds a part to `into` (the root when none) and gives its handle.
  template <std::derived_from<scene::Actor> T>
  Part<T> add(T&& kind) {
    return Part<T>(root_->add(std::move(kind)));
  }
  template <std::derived_from<scene::Actor> T>
  Part<T> add(Part<scene::Frame> into, T&& kind) {
    return Part<T>(into->add(std::move(kind)));
  }
  template <std::derived_from<scene::Actor> T>
  Part<T> add(Part<scene::Frame> into, std::unique_ptr<T> made) {
    return Part<T>(into->add(std::move(made)));
  }
  // Takes a part away and leaves its handle empty.
  template <class T>
  void remove(Part<scene::Frame> from, Part<T>& part) {
    if (part) from->remove(*part);
    part = {};
  }
  Part<scene::Frame> root_part() const { return Part<scene::Frame>(*root_); }

  // A handler on one of the widget's parts, run only while the system lives.
  void on(scene::Actor& part, scene::CommandName command, std::function<void()> fn);
  void on(scene::Actor& part, scene::CommandName command,
          std::function<void(scene::Actor&, const Value&)> fn);
  // A function run every frame with the part and the frame's seconds, while the system lives.
  void every_frame(scene::Actor& part, std::function<void(scene::Actor&, double)> fn);
  // Whether the system that built the widget still lives.
  bool system_alive() const { return !alive_.expired(); }

 private:
  void attach(scene::Frame& root);

  System& sys_;
  scene::Frame* root_ = nullptr;
  std::weak_ptr<const bool> alive_;
};

// The root frame of a widget: it owns the widget, which goes before the parts it names. It is
// handed over as the pointer it is made in; moving the frame out of it would leave the widget
// behind with its parts gone.
class WidgetRoot final : public scene::Frame {
 public:
  explicit WidgetRoot(std::shared_ptr<Widget> widget) : widget_(std::move(widget)) {}
  ~WidgetRoot() override { widget_.reset(); }

 private:
  std::shared_ptr<Widget> widget_;
};

template <std::derived_from<Widget> W, class... Args>
std::pair<std::unique_ptr<scene::Frame>, std::shared_ptr<W>> Widget::Mount(System& sys,
                                                                           std::string name,
                                                                           Args&&... args) {
  auto widget = std::make_shared<W>(sys, std::forward<Args>(args)...);
  auto root = std::make_unique<WidgetRoot>(widget);
  root->name(std::move(name));
  Widget& base = *widget;
  base.attach(*root);
  base.Build();
  return {std::move(root), std::move(widget)};
}

}  // namespace qlv::Look
