/*
 * Checks the layout arithmetic of boxes, columns and rows on literal numbers, then the lifetime of
 * a widget mounted in a scene tree. The layout cases need no host. The widget case builds a host
 * and a System, mounts a widget on them, and destroys the System before the tree, so that what the
 * tree keeps alive and what the System keeps running can be told apart.
 */
#include "look/widget.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/screen_form.hpp"
#include "scene/quad.hpp"

namespace qlv {
namespace {

using Look::Box;

TEST(BoxTest, HoldsWhatLiesOnOrInsideItsEdges) {
  const Box box = Box::FromTop(100, 10, 40, 20);  // x 80..120, y 10..30
  struct Case {
    double x, y, reach;
    bool inside;
  };
  // The reach widens the box: with 5 the left edge moves from 80 to 75, so 75 is still in and 74
  // is out.
  for (const Case& c : {Case{100, 20, 0, true}, Case{80, 10, 0, true}, Case{120, 30, 0, true},
                        Case{79.9, 20, 0, false}, Case{100, 30.1, 0, false}, Case{75, 20, 5, true},
                        Case{74, 20, 5, false}})
    EXPECT_EQ(box.contains(c.x, c.y, c.reach), c.inside) << c.x << "," << c.y << " " << c.reach;
  EXPECT_EQ(box.moved(5, -5), (Box{105, 15, 40, 20}));
}

TEST(ColumnTest, BlocksOfNoHeightTakeNoRoomAndNoGap) {
  Look::Column column(100);
  EXPECT_TRUE(column.empty());
  const Box first = column.add(20, 8);  // the first block takes no gap
  const Box none = column.add(0, 8);
  const Box second = column.add(10, 8);
  column.space(4);
  EXPECT_DOUBLE_EQ(first.top(), 100);
  EXPECT_DOUBLE_EQ(none.h, 0);
  // The first block ends at 120 and the gap of 8 follows: 128. Ten more of height and the space of
  // 4 make the bottom 142.
  EXPECT_DOUBLE_EQ(second.top(), 128);
  EXPECT_DOUBLE_EQ(column.bottom(), 142);
  EXPECT_DOUBLE_EQ(column.height(), 42);
}

TEST(RowTest, TheRowIsCentredAndItsBoxesAnswerTheHitTests) {
  const std::vector<Box> row = Look::Row({40, 60}, 10, 0, 50, 20);  // 110 wide, from -55
  ASSERT_EQ(row.size(), 2u);
  EXPECT_DOUBLE_EQ(row[0].cx, -35);
  EXPECT_DOUBLE_EQ(row[1].cx, 25);
  struct Case {
    double x, y;
    std::optional<std::size_t> at;
  };
  // The gap between the boxes runs from -15 to -5, so -10 hits neither.
  for (const Case& c : {Case{-35, 50, 0}, Case{-55, 40, 0}, Case{-10, 50, std::nullopt},
                        Case{55, 60, 1}, Case{25, 61, std::nullopt}})
    EXPECT_EQ(Look::BoxAt(row, c.x, c.y), c.at) << c.x << "," << c.y;
  EXPECT_TRUE(Look::Row({}, 10, 0, 0, 10).empty());
}

// A widget that counts its taps on one part and says when it goes.
class Tally final : public Look::Widget {
 public:
  Tally(System& sys, bool* gone) : Widget(sys), gone_(gone) {}
  ~Tally() override { *gone_ = true; }
  int taps = 0;
  Part<scene::Quad> pad;

 private:
  void Build() override {
    pad = add(scene::Quad::make().name("Pad").size(10, 10));
    on(*pad, "Tap", [this] { ++taps; });
  }
  bool* gone_;
};

TEST(WidgetTest, ItsTreeOwnsItAndItsHandlersRunOnlyWhileTheSystemLives) {
  host::Host host;
  bool gone = false;
  std::unique_ptr<scene::Frame> root;
  // Weak, so that the test itself does not keep the widget alive once the tree is gone.
  std::weak_ptr<Tally> tally;
  {
    auto sys = std::make_unique<System>(host.services());
    auto [made, widget] = Look::Widget::Mount<Tally>(*sys, "Tally", &gone);
    root = std::move(made);
    tally = widget;
    EXPECT_EQ(root->name(), "Tally");
    EXPECT_EQ(root->child("Pad"), widget->pad.get());
    root->child("Pad")->playcommand("Tap");
    EXPECT_EQ(widget->taps, 1);
  }
  // The system is gone: the part stays, its handler does nothing.
  ASSERT_FALSE(tally.expired());
  root->child("Pad")->playcommand("Tap");
  EXPECT_EQ(tally.lock()->taps, 1);
  root.reset();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(tally.expired());
}

}  // namespace
}  // namespace qlv
