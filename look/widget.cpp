/*
 * Lays boxes in a row, finds the box under a point, and wraps a widget's handlers so that they
 * test the system's token before they run. The wrappers copy that token when they are made, so
 * attach has to come first, and Mount calls it before Build; a handler made earlier would hold an
 * empty token and do nothing.
 */
#include "look/widget.hpp"

#include "core/system.hpp"
#include "core/system_alive.hpp"

namespace qlv::Look {

std::vector<Box> Row(const std::vector<double>& widths, double space, double cx, double cy,
                     double h) {
  std::vector<Box> boxes;
  if (widths.empty()) return boxes;
  // There is one gap fewer than boxes; the early return keeps this subtraction from wrapping round
  // at zero. Widths 100 and 50 with a space of 10 around 0 total 160, so the centres fall at -30
  // and 55.
  double total = space * static_cast<double>(widths.size() - 1);
  for (double w : widths) total += w;
  double left = cx - total / 2;
  for (double w : widths) {
    boxes.push_back({left + w / 2, cy, w, h});
    left += w + space;
  }
  return boxes;
}

// With a reach, neighbouring boxes can both hold a point; the earlier one wins.
std::optional<std::size_t> BoxAt(const std::vector<Box>& boxes, double x, double y, double reach) {
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].contains(x, y, reach)) return i;
  return std::nullopt;
}

void Widget::attach(scene::Frame& root) {
  root_ = &root;
  alive_ = AliveToken(sys_);
}

void Widget::on(scene::Actor& part, scene::CommandName command, std::function<void()> fn) {
  part.on(command, [alive = alive_, fn = std::move(fn)](scene::Actor&) {
    if (!alive.expired()) fn();
  });
}

void Widget::on(scene::Actor& part, scene::CommandName command,
                std::function<void(scene::Actor&, const Value&)> fn) {
  part.on(command, [alive = alive_, fn = std::move(fn)](scene::Actor& a, const Value& params) {
    if (!alive.expired()) fn(a, params);
  });
}

void Widget::every_frame(scene::Actor& part, std::function<void(scene::Actor&, double)> fn) {
  part.set_update_function([alive = alive_, fn = std::move(fn)](scene::Actor& a, double dt) {
    if (!alive.expired()) fn(a, dt);
  });
}

}  // namespace qlv::Look
