/*
 * Checks texts made by a HostTextFactory under two ways of measuring. With a fixed advance, width
 * and height follow from counting characters and lines, so sizes and breaks are checked to the
 * pixel; without one the sizes come from a font file and are compared with each other. Wrap width
 * and attributes are state the text keeps between calls.
 */
#include "host/text_factory.hpp"

#include <gtest/gtest.h>

namespace qlv::host {
namespace {

TEST(TextFactory, FixedAdvanceMeasuresExactlyAndWrapsAtBlanks) {
  HostTextFactory factory;
  factory.set_fixed_advance(10, 24);
  auto text = factory.make_text("Common Normal", 0.5);
  struct Case {
    const char* text;
    double wrap;  // negative: no wrapping
    double width, height;
  };
  // At 10 pixels a character and 24 a line, "one two" is exactly 70 wide, so a line that just fits
  // is not broken. The blank at a break is not counted: at 80 the width is still 70. At 20 no word
  // fits, so there are three lines and "three" sets the width, 50.
  const Case cases[] = {
      {"", -1, 0, 0},
      {"abc", -1, 30, 24},
      {"ab\nabcdef", -1, 60, 48},
      {"h\xC3\xA9llo", -1, 50, 24},   // one character, two bytes
      {"one two three", 70, 70, 48},  // "one two" | "three"
      {"one two three", 80, 70, 48},
      {"one two three", 20, 50, 72},  // words wider than the width stay whole
      {"abcdefghij", 30, 100, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.wrap));
    text->set_wrap_width_pixels(c.wrap);
    text->set_text(c.text);
    EXPECT_EQ(text->width(), c.width);  // unzoomed, whatever the zoom
    EXPECT_EQ(text->height(), c.height);
  }
  text->set_wrap_width_pixels(70);
  text->set_text("one two three");
  // The cast is unchecked, so it holds only while make_text gives a HostBitmapText.
  auto* t = static_cast<HostBitmapText*>(text.get());
  ASSERT_EQ(t->lines().size(), 2u);
  EXPECT_EQ(t->lines()[0], U"one two");
}

TEST(TextFactory, FontMetricsAreDeterministicAndFollowTheFontSize) {
  HostTextFactory a, b;
  ASSERT_TRUE(a.font_loaded()) << HostTextFactory::kFontFile;
  auto t1 = a.make_text("Common Normal");
  auto t2 = b.make_text("Common Normal");
  auto big = a.make_text("Common Large");
  auto unknown = a.make_text("No Such Font");
  for (auto* t : {t1.get(), t2.get(), big.get(), unknown.get()}) t->set_text("Wimpy iron");
  EXPECT_GT(t1->width(), 0);
  EXPECT_EQ(t1->width(), t2->width());
  EXPECT_EQ(t1->height(), t2->height());
  EXPECT_EQ(unknown->width(), t1->width());  // unknown names use the default size
  // The ratio wanted is 1.6, and anything from 1.55 to 1.65 passes.
  EXPECT_NEAR(big->width() / t1->width(), 32.0 / 20.0, 0.05);
  // Proportional: a wide letter is wider than a narrow one.
  t1->set_text("WWWW");
  double wide = t1->width();
  t1->set_text("iiii");
  EXPECT_GT(wide, 2 * t1->width());
}

TEST(TextFactory, AttributesAreKeptAndTextsOutliveTheirFactory) {
  // Declared outside the block so that the factory is destroyed first; measuring afterwards must
  // not reach back into it.
  std::unique_ptr<BitmapText> text;
  {
    HostTextFactory factory;
    text = factory.make_text("Common Normal");
  }
  text->set_text("still measured");
  EXPECT_GT(text->width(), 0);
  text->add_attribute({0, 5, Color{1, 0, 0, 1}});
  text->add_attribute({6, 8, Color{0, 1, 0, 1}});
  ASSERT_EQ(text->attributes().size(), 2u);
  EXPECT_EQ(text->attributes()[1].color, (Color{0, 1, 0, 1}));
  text->clear_attributes();
  EXPECT_TRUE(text->attributes().empty());
}

}  // namespace
}  // namespace qlv::host
