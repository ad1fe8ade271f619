// The wheel's rows cascading in as song selection opens: the covers lie on the rows the wheel
// shows, in both shapes and beside the chart previews, and are gone once the rows are revealed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "host/host.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "songselect/small_layers.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

TEST(LitWheelRowsTest, AShortListFillsOnlyTheSlotsItsRowsTake) {
  struct Case {
    std::size_t listed;
    int above, below;
    std::optional<WheelSpan> lit;
  };
  const Case cases[] = {
      {0, 6, 6, std::nullopt},       {1, 6, 6, WheelSpan{0, 0}},    {2, 6, 6, WheelSpan{0, 1}},
      {9, 6, 6, WheelSpan{-4, 4}},   {10, 6, 6, WheelSpan{-4, 5}},  {13, 6, 6, WheelSpan{-6, 6}},
      {500, 6, 6, WheelSpan{-6, 6}}, {500, 2, 9, WheelSpan{-2, 9}}, {5, 2, 9, WheelSpan{-2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    EXPECT_EQ(LitWheelRows(c.listed, c.above, c.below), c.lit);
  }
}

// A band of rows on the screen, and how many rows it holds.
struct Band : tests::ScreenBox {
  std::size_t rows = 0;
};

struct WheelCascadeTest : tests::OnePlayerSongSelectTest {
  void Open(double width, double height, bool previews) {
    host.display.set_size(width, height);
    host.engine.offer_display_class("NoteFieldPreview", previews);
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(1);
  }
  std::vector<const scene::Actor*> Covers() const {
    std::vector<const scene::Actor*> out;
    const auto& cascade = find<scene::Frame>("MusicWheelAnimation");
    for (std::size_t i = 0; i < cascade.child_count(); ++i)
      if (cascade.child_at(i)->is_drawn()) out.push_back(cascade.child_at(i));
    return out;
  }
  // The band of the rows the wheel shows (from the first item's top to the last one's bottom)
  // and the left and right edges of its rows' glass.
  Band Rows() const {
    const auto& wheel = find<scene::Frame>("MusicWheel");
    std::vector<double> middles;
    std::optional<tests::ScreenBox> glass;
    for (std::size_t i = 0; i < wheel.child_count(); ++i) {
      const auto* item = dynamic_cast<const scene::Frame*>(wheel.child_at(i));
      if (!item || item->name() != "Item") continue;
      middles.push_back(item->world_transform().apply({0, 0, 0}).y);
      if (!item->is_drawn()) continue;
      if (const auto* g = tests::FindOrNullIn<scene::Quad>(*item, "Glass"); g && g->is_drawn())
        glass = tests::BoxOnScreen(*g);
    }
    EXPECT_TRUE(glass.has_value());
    if (!glass || middles.size() < 2) return Band{};
    const double step = middles[1] - middles[0];
    double top = 1e9, bottom = -1e9;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < wheel.child_count(); ++i) {
      const auto* item = dynamic_cast<const scene::Frame*>(wheel.child_at(i));
      if (!item || item->name() != "Item" || !item->is_drawn()) continue;
      const double y = item->world_transform().apply({0, 0, 0}).y;
      ++shown;
      top = std::min(top, y - step / 2);
      bottom = std::max(bottom, y + step / 2);
    }
    return Band{{glass->left, top, glass->right, bottom}, shown};
  }
};

TEST_F(WheelCascadeTest, TheCoversLieOnTheRowsTheWheelShows) {
  struct Case {
    const char* what;
    double width, height;
    bool previews;
  };
  for (const Case& c :
       {Case{"landscape", 854, 480, false}, Case{"landscape beside the previews", 854, 480, true},
        Case{"portrait", 640, 1138, false}, Case{"portrait with the previews", 640, 1138, true}}) {
    SCOPED_TRACE(c.what);
    Open(c.width, c.height, c.previews);
    const std::size_t listed = host.wheel.rows().size();
    ASSERT_GT(listed, 2u);
    ASSERT_LT(listed, 12u);  // a short list: slots below it stay empty
    const std::vector<const scene::Actor*> covers = Covers();
    const Band rows = Rows();
    EXPECT_EQ(covers.size(), 2 * rows.rows);  // two halves a row, none on an empty slot
    for (const scene::Actor* cover : covers) {
      const tests::ScreenBox r = tests::BoxOnScreen(*cover);
      // As wide as the rows, and within the rows' band: nothing black beside or below them.
      EXPECT_NEAR(r.left, rows.left, 0.5);
      EXPECT_NEAR(r.right, rows.right, 0.5);
      EXPECT_GE(r.top, rows.top - 0.5);
      EXPECT_LE(r.bottom, rows.bottom + 0.5);
    }
    // The last row is revealed 0.05 s a row after the first, in 0.1 s.
    run_for(0.05 * static_cast<double>(listed) + 0.15);
    EXPECT_TRUE(Covers().empty());
  }
}

}  // namespace
}  // namespace qlv
