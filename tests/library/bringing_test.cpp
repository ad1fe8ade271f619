// The layer drawn while the other games' noteskins are brought in: this theme's line over the
// Night ground, zoomed for the screen's shape and held to 90% of its width, and the plain line
// of the fallback layer over black, for each number and total.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/bringing.hpp"
#include "library/context.hpp"
#include "library/fallback/bringing.hpp"
#include "look/look.hpp"
#include "platform/other_games_bringing.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::tests {
namespace {

Value BringingParams(const std::string& game, int number, int total) {
  Value p = Value::table(true);
  p.as_table().set("Game", game);
  p.as_table().set("Number", number);
  p.as_table().set("Total", total);
  return p;
}

TEST(OtherGamesBringing, TheLineForEachNoteSkinInBothShapesAndBothLayers) {
  const struct {
    const char* game;
    int number, total;
    const char* line;
  } lines[] = {
      {"Stepper", 1, 1, "Bringing in the noteskins of Stepper: 1 of 1"},
      {"Stepper", 1, 2, "Bringing in the noteskins of Stepper: 1 of 2"},
      {"Stepper", 2, 2, "Bringing in the noteskins of Stepper: 2 of 2"},
      {"Groove Box", 12, 40, "Bringing in the noteskins of Groove Box: 12 of 40"},
  };
  const struct {
    ScreenShape shape;
    double zoom;
  } shapes[] = {{kLandscape, 0.9}, {kPortrait, 1.08}};
  for (const auto& s : shapes) {
    ScreenHarness h({.shape = s.shape});
    h.load();
    const library::LibraryContext cx = library::LibraryContext::For(h.sys);
    const double w = s.shape.width;
    // The theme's stands over the plain one.
    const std::unique_ptr<scene::Frame> given = h.host.screens.element(kOtherGamesBringing);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->name(), "Bringing");
    const std::unique_ptr<scene::Frame> plain = library::PlainBringingLayer(cx);
    const struct {
      scene::Frame* layer;
      Color ground;
      double zoom;
    } layers[] = {{given.get(), Look::Colors.Night, s.zoom}, {plain.get(), Color{0, 0, 0, 1}, 1}};
    for (const auto& l : layers) {
      SCOPED_TRACE(l.layer->name() + " " + std::to_string(w));
      const auto& ground = FindIn<scene::Quad>(*l.layer, "Ground");
      EXPECT_EQ(ground.state().corner(scene::Corner::TopLeft), l.ground);
      EXPECT_DOUBLE_EQ(ground.state().width, w);
      EXPECT_DOUBLE_EQ(ground.state().height, s.shape.height);
      auto& line = FindIn<scene::Text>(*l.layer, "Line");
      EXPECT_DOUBLE_EQ(line.state().zoom_x, l.zoom);
      EXPECT_DOUBLE_EQ(line.state().x, w / 2);
      EXPECT_DOUBLE_EQ(line.state().y, s.shape.height / 2);
      for (const auto& c : lines) {
        l.layer->playcommand("Bringing", BringingParams(c.game, c.number, c.total));
        EXPECT_EQ(line.text(), c.line);
      }
      // A name too long for the line is squeezed to 90% of the screen.
      l.layer->playcommand("Bringing", BringingParams(std::string(300, 'W'), 3, 9));
      EXPECT_LE(line.zoomed_width(), 0.9 * w + 0.5);
      EXPECT_GT(line.zoomed_width(), 0.5 * w);
    }
  }
}

}  // namespace
}  // namespace qlv::tests
