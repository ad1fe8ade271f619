#pragma once
// The list wheel: a fixed number of item objects recycled over a circular list of entries.
// Slots run 1 to N from left to right; the focus slot is floor(N / 2), one left of the centre.
// Filling at position p shows entry p in the focus slot and entry p + (s - focus) in slot s,
// every index wrapped into 1 to n. Scrolling by one moves every slot on by one entry: the item
// objects shift one slot, the one pushed off an end comes back at the other, and the two items
// at the end the wheel moved towards take their entries again; then every item is placed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qlv::scene {
class Frame;
}

namespace qlv::Look {

// One item object of a wheel, made by the item kind for its frame ("item" and its number).
class ListWheelItem {
 public:
  virtual ~ListWheelItem() = default;
  // Places the item in `slot` of `count`; `focus` when it is the focus slot.
  virtual void place(int slot, int count, bool focus) = 0;
  // Shows the entry at that position of the list (1 to n).
  virtual void take(int entry) = 0;
};

using ListWheelItemKind = std::function<std::unique_ptr<ListWheelItem>(scene::Frame& item)>;

class ListWheel {
 public:
  // The wheel's frame, named `name`, holding `count` item frames built by `kind`. The wheel
  // must outlive the frame's use; the caller places the frame (the anchor).
  ListWheel(std::string name, int count, const ListWheelItemKind& kind);
  ~ListWheel();
  ListWheel(const ListWheel&) = delete;
  ListWheel& operator=(const ListWheel&) = delete;

  // The frame, once: the caller adds it to a tree.
  std::unique_ptr<scene::Frame> take_frame();

  int count() const { return static_cast<int>(slots_.size()); }
  int focus_slot() const { return count() / 2; }
  // Fills with a list of `entries` entries at position `position` (1-based).
  void fill(int entries, int position);
  // Moves every slot on by `delta` (+1 or -1) entries.
  void scroll(int delta);
  // The entry in the focus slot (1 to n); 0 before a fill.
  int focus_entry() const { return entries_ > 0 ? position_ : 0; }
  // The entry slot `slot` shows (1 to n).
  int entry_of_slot(int slot) const;
  // The item object in a slot (1 to N).
  ListWheelItem& item_in_slot(int slot) const { return *slots_[slot - 1]; }

 private:
  void place_all() const;

  std::unique_ptr<scene::Frame> frame_;
  std::vector<std::unique_ptr<ListWheelItem>> owned_;
  std::vector<ListWheelItem*> slots_;  // slots_[s - 1]: the item in slot s
  int entries_ = 0, position_ = 1;
};

}  // namespace qlv::Look
