/*
 * Shows a moving window of a circular list through a fixed set of item objects. `fill` and
 * `scroll` change the position first, then hand out entries, then place every item, because
 * `entry_of_slot` reads the position. `owned_` keeps the items alive in build order, while only
 * the raw pointers in `slots_` are rotated.
 */
#include "look/list_wheel.hpp"

#include <algorithm>

#include "scene/frame.hpp"

namespace qlv::Look {

namespace {

// The added `n` lifts the negative remainder of an index before the list: index 0 of 5 goes
// through -1 and 4 to 5. `n` must be above 0.
int Wrap(int index, int n) {
  return ((index - 1) % n + n) % n + 1;
}

}  // namespace

ListWheel::ListWheel(std::string name, int count, const ListWheelItemKind& kind)
    : frame_(std::make_unique<scene::Frame>(scene::Frame::make().name(std::move(name)))) {
  for (int i = 1; i <= count; ++i) {
    scene::Frame& item = frame_->add(scene::Frame::make().name("item" + std::to_string(i)));
    owned_.push_back(kind(item));
    slots_.push_back(owned_.back().get());
  }
}

ListWheel::~ListWheel() = default;

std::unique_ptr<scene::Frame> ListWheel::take_frame() {
  return std::move(frame_);
}

int ListWheel::entry_of_slot(int slot) const {
  return entries_ > 0 ? Wrap(position_ + slot - focus_slot(), entries_) : 0;
}

void ListWheel::fill(int entries, int position) {
  entries_ = entries;
  if (entries_ <= 0 || slots_.empty()) return;
  position_ = Wrap(position, entries_);
  for (int s = 1; s <= count(); ++s) item_in_slot(s).take(entry_of_slot(s));
  place_all();
}

void ListWheel::scroll(int delta) {
  // Other steps are refused because the rotation below shifts by exactly one slot.
  if (entries_ <= 0 || slots_.empty() || (delta != 1 && delta != -1)) return;
  position_ = Wrap(position_ + delta, entries_);
  const int n = count();
  if (delta > 0) {
    std::rotate(slots_.begin(), slots_.begin() + 1, slots_.end());
    for (int s = std::max(1, n - 1); s <= n; ++s) item_in_slot(s).take(entry_of_slot(s));
  } else {
    std::rotate(slots_.rbegin(), slots_.rbegin() + 1, slots_.rend());
    for (int s = 1; s <= std::min(2, n); ++s) item_in_slot(s).take(entry_of_slot(s));
  }
  place_all();
}

void ListWheel::place_all() const {
  for (int s = 1; s <= count(); ++s) item_in_slot(s).place(s, count(), s == focus_slot());
}

}  // namespace qlv::Look
