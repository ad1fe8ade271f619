/*
 * Checks text drawn in two layers, a halo under plain letters, and the small helpers beside it:
 * Capitals for upper case and ParamText for reading a command's parameter. The two layers must
 * agree in text, alignment, zoom and width limit, and one SetText on the frame reaches both.
 */
#include "look/glow_text.hpp"

#include <gtest/gtest.h>

#include "scene/runtime.hpp"
#include "scene/text.hpp"
#include "tests/look/look_fixture.hpp"

namespace qlv {
namespace {

// Bytes outside a to z pass unchanged, so the accented letters, several bytes long in UTF-8, come
// out whole and stay small.
TEST(Capitals, OnlyTheLettersAToZ) {
  struct Case {
    std::string_view in, out;
  };
  for (const Case& c : {Case{"play again", "PLAY AGAIN"}, Case{"élan café", "éLAN CAFé"},
                        Case{"ïñ·x 3", "ïñ·X 3"}, Case{"", ""}, Case{"ABC", "ABC"}}) {
    EXPECT_EQ(Look::Capitals(c.in), c.out);
  }
}

// Keys match by exact case. A missing key, like a value that is no table, gives an empty text
// rather than an error.
TEST(ParamText, TextsAndNumbersOnly) {
  EXPECT_EQ(Look::ParamText(TextParam("text", "hi"), "text"), "hi");
  EXPECT_EQ(Look::ParamText(TextParam("text", "hi"), "Text"), "");
  EXPECT_EQ(Look::ParamText(Value(), "text"), "");
  Value n = Value::table(true);
  n.as_table().set("text", 3);
  EXPECT_EQ(Look::ParamText(n, "text"), "3");
}

struct GlowTextTest : LookFixture {};

TEST_F(GlowTextTest, TwoLayersTheHaloUnder) {
  scene::Frame glow = Look::GlowText({.font = Look::Fonts.Display22,
                                      .text = "Hello",
                                      .glow = Look::Colors.Magenta,
                                      .align = 0,
                                      .Name = "G"});
  EXPECT_EQ(glow.name(), "G");
  ASSERT_EQ(glow.child_count(), 2u);
  const auto* halo = dynamic_cast<const scene::Text*>(glow.child_at(0));
  const auto* text = dynamic_cast<const scene::Text*>(glow.child_at(1));
  ASSERT_NE(halo, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(halo->name(), "Glow");
  EXPECT_EQ(text->name(), "Text");
  EXPECT_EQ(halo->font(), "QLV Halo Display 22");
  EXPECT_EQ(text->font(), "QLV Display 22");
  EXPECT_EQ(halo->blend_mode(), scene::BlendMode::Add);
  EXPECT_EQ(text->blend_mode(), scene::BlendMode::Normal);
  Color magenta = Look::Colors.Magenta;
  // When no glow_alpha is given, the halo takes 0.8 in place of its colour's own alpha.
  magenta.a = 0.8;
  EXPECT_EQ(halo->state().corner(scene::Corner::TopLeft), magenta);
  EXPECT_EQ(text->state().corner(scene::Corner::TopLeft), Look::Colors.Text);
  EXPECT_EQ(halo->state().halign, 0);
  EXPECT_EQ(text->state().halign, 0);
  EXPECT_EQ(text->max_width(), 0);  // no limit given

  glow.playcommand("SetText", TextParam("text", "Bye"));
  EXPECT_EQ(halo->text(), "Bye");
  EXPECT_EQ(text->text(), "Bye");
  // A command without the text clears it instead of leaving Bye.
  glow.playcommand("SetText", Value());
  EXPECT_EQ(text->text(), "");
}

TEST_F(GlowTextTest, TheLimitHoldsOnScreenWhateverTheZoom) {
  struct Case {
    double zoom, maxwidth, own_limit;
  };
  // A layer's own limit is in units before the zoom, so maxwidth is divided by it: 100 / 0.5 = 200
  // and 300 / 2 = 150. Multiplied back, each layer shows exactly the width asked for.
  for (const Case& c : {Case{0.5, 100, 200}, Case{1, 100, 100}, Case{2, 300, 150}}) {
    scene::Frame glow = Look::GlowText({.font = Look::Fonts.Body16,
                                        .text = std::string(50, 'x'),
                                        .glow_alpha = 0.3,
                                        .zoom = c.zoom,
                                        .maxwidth = c.maxwidth});
    for (const char* layer : {"Glow", "Text"}) {
      const auto* t = glow.child_as<scene::Text>(layer);
      EXPECT_DOUBLE_EQ(t->max_width(), c.own_limit);
      EXPECT_DOUBLE_EQ(t->state().zoom_x, c.zoom);
      EXPECT_NEAR(t->zoomed_width(), c.maxwidth, 1e-9);  // 500 units squeezed
    }
    // Without a glow colour the halo takes the text's.
    Color halo = Look::Colors.Text;
    halo.a = 0.3;
    EXPECT_EQ(glow.child("Glow")->state().corner(scene::Corner::TopLeft), halo);
  }
}

}  // namespace
}  // namespace qlv
