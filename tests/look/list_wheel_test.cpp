/*
 * Drives a ListWheel whose items are recorders, so that each place and take the wheel calls can be
 * read back. The Wheel helper supplies the factory that makes the items and keeps plain pointers
 * to them beside the wheel that owns them. The tests fill the wheel, scroll it and compare what
 * the items were told with what the wheel says of its slots. Slots and entries both count from 1.
 */
#include "look/list_wheel.hpp"

#include <gtest/gtest.h>

#include "scene/frame.hpp"

namespace qlv::Look {
namespace {

// An item that remembers what it was told.
struct Recorder : ListWheelItem {
  explicit Recorder(int id) : id(id) {}
  void place(int s, int n, bool f) override {
    slot = s;
    count = n;
    focus = f;
  }
  void take(int e) override {
    entry = e;
    ++takes;
  }
  int id, slot = 0, count = 0, entry = 0, takes = 0;
  bool focus = false;
};

struct Wheel {
  explicit Wheel(int n)
      : wheel("Wheel", n, [this](scene::Frame& frame) {
          auto item = std::make_unique<Recorder>(static_cast<int>(items.size()) + 1);
          names.push_back(frame.name());
          // The pointer is noted before ownership passes to the wheel, so items may be used only
          // while the wheel keeps them alive.
          items.push_back(item.get());
          return item;
        }) {}
  std::vector<Recorder*> items;
  std::vector<std::string> names;
  // Must stay below items and names: members are built in the order they are declared, and the
  // wheel's constructor already runs the factory that pushes into both.
  ListWheel wheel;
  std::vector<int> entries() const {
    std::vector<int> out;
    for (int s = 1; s <= wheel.count(); ++s) out.push_back(wheel.entry_of_slot(s));
    return out;
  }
  const Recorder& in(int slot) const {
    // The cast holds because the factory makes nothing but Recorders.
    return static_cast<const Recorder&>(wheel.item_in_slot(slot));
  }
};

TEST(ListWheelTest, BuildsNamedItemFramesAndFillsAroundTheFocus) {
  Wheel w(7);
  EXPECT_EQ(w.names, (std::vector<std::string>{"item1", "item2", "item3", "item4", "item5", "item6",
                                               "item7"}));
  std::unique_ptr<scene::Frame> frame = w.wheel.take_frame();
  EXPECT_EQ(frame->name(), "Wheel");
  EXPECT_EQ(frame->child_count(), 7u);
  EXPECT_EQ(w.wheel.focus_slot(), 3);
  w.wheel.fill(12, 0);  // wraps to 12
  EXPECT_EQ(w.wheel.focus_entry(), 12);
  // Entry 0 wraps to 12 in the focus slot, 3. Counting back gives 11 and 10 for slots 2 and 1, and
  // counting on wraps to 1 to 4 for slots 4 to 7.
  EXPECT_EQ(w.entries(), (std::vector<int>{10, 11, 12, 1, 2, 3, 4}));
  for (int s = 1; s <= 7; ++s) {
    EXPECT_EQ(w.in(s).entry, w.wheel.entry_of_slot(s));
    EXPECT_EQ(w.in(s).slot, s);
    EXPECT_EQ(w.in(s).focus, s == 3);
  }
}

TEST(ListWheelTest, ScrollRecyclesTheItemPushedOffAndRetakesTheFarEnd) {
  Wheel w(11);
  w.wheel.fill(12, 5);
  const Recorder* first = &w.in(1);
  const Recorder* last = &w.in(11);
  std::vector<int> takes;
  // The fill has already counted takes, so the scroll's own are found by difference.
  for (const Recorder* r : w.items) takes.push_back(r->takes);
  w.wheel.scroll(1);
  EXPECT_EQ(w.wheel.focus_entry(), 6);
  EXPECT_EQ(&w.in(11), first);  // the one pushed off comes back at the far end
  EXPECT_EQ(&w.in(10), last);
  EXPECT_EQ(w.in(11).entry, w.wheel.entry_of_slot(11));
  EXPECT_EQ(w.in(10).entry, w.wheel.entry_of_slot(10));
  int retaken = 0;
  for (std::size_t i = 0; i < w.items.size(); ++i) retaken += w.items[i]->takes - takes[i];
  // The sum runs over all eleven items, so a wheel that refilled every slot on a scroll would fail
  // here even with the right entries.
  EXPECT_EQ(retaken, 2);
  for (int s = 1; s <= 11; ++s) {
    EXPECT_EQ(w.in(s).slot, s);
    EXPECT_EQ(w.in(s).entry, w.wheel.entry_of_slot(s));
  }
  w.wheel.scroll(-1);
  w.wheel.scroll(-1);
  EXPECT_EQ(w.wheel.focus_entry(), 4);
  // After the first scroll this item was in slot 10 and the old first in slot 11. One step back
  // brings the old first round to slot 1 and moves this one to 11; the second step brings this one
  // round to slot 1.
  EXPECT_EQ(&w.in(1), last);
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(w.in(s).entry, w.wheel.entry_of_slot(s));
}

TEST(ListWheelTest, AnEmptyListDoesNothing) {
  Wheel w(7);
  w.wheel.fill(0, 1);
  w.wheel.scroll(1);
  // Since entries start at 1, a focus of 0 stands for no entry.
  EXPECT_EQ(w.wheel.focus_entry(), 0);
  for (const Recorder* r : w.items) EXPECT_EQ(r->takes, 0);
}

}  // namespace
}  // namespace qlv::Look
