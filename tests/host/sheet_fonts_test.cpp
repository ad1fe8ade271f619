/*
 * Reads font descriptions that map characters to the frames of a picture, then measures and paints
 * text with them. The first test parses description text alone. The others write a small sheet and
 * its description into a host's save folder, look the font up by its /Save path and check the
 * painted pixels.
 */
#include "host/text/sheet_fonts.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "scene/all.hpp"

namespace qlv::host {
namespace {

TEST(SheetFonts, DescriptionsThatParseAndThoseThatDoNot) {
  struct Case {
    const char* what;
    const char* text;
    bool parses;
  };
  const std::vector<Case> cases{
      {"complete",
       "[Font]\nSheet=D 5x2 (doubleres).png\nCharacters=0123456789\nAdvance=38\n"
       "LineHeight=64\n",
       true},
      {"no section", "Sheet=D 5x2.png\n", false},
      {"no sheet", "[Font]\nCharacters=01\nAdvance=1\nLineHeight=1\n", false},
      {"a sheet in another folder",
       "[Font]\nSheet=../x 2x1.png\nCharacters=01\nAdvance=1\nLineHeight=1\n", false},
      {"no characters", "[Font]\nSheet=D 2x1.png\nAdvance=1\nLineHeight=1\n", false},
      {"an advance of 0", "[Font]\nSheet=D 2x1.png\nCharacters=01\nAdvance=0\nLineHeight=1\n",
       false},
      {"a line height that is not a number",
       "[Font]\nSheet=D 2x1.png\nCharacters=01\nAdvance=1\nLineHeight=tall\n", false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<SheetFont> font = ParseSheetFont(c.text, "/Theme/Fonts/D", error);
    EXPECT_EQ(font.has_value(), c.parses) << c.what;
    // An error text and a font exclude each other: a refused description has to say why, and an
    // accepted one leaves the text empty.
    EXPECT_EQ(error.empty(), c.parses) << c.what;
  }
  std::string error;
  const SheetFont font = *ParseSheetFont(cases[0].text, "/Theme/Fonts/D", error);
  EXPECT_EQ(font.sheet, "/Theme/Fonts/D/D 5x2 (doubleres).png");
  // The grid comes from "5x2" in the sheet's file name, columns first.
  EXPECT_EQ(font.columns, 5);
  EXPECT_EQ(font.rows, 2);
  EXPECT_EQ(font.frame(U'0'), 0);
  // A frame number is the character's place in Characters, counted from 0.
  EXPECT_EQ(font.frame(U'7'), 7);
  EXPECT_EQ(font.frame(U'x'), std::nullopt);
  // A character past the sheet's frames is not drawn from it.
  const SheetFont short_sheet = *ParseSheetFont(
      "[Font]\nSheet=D 2x1.png\nCharacters=012\nAdvance=1\nLineHeight=1\n", "/F", error);
  // "2x1" makes frames 0 and 1. The third character would need frame 2, so it has none, though the
  // description still parses.
  EXPECT_EQ(short_sheet.frame(U'2'), std::nullopt);
}

// A sheet of two frames, 4 by 2 pixels: "a" red on the left, "b" blue on the right.
struct SheetFontPainting : ::testing::Test {
  void SetUp() override {
    scene::Frame f = scene::Frame::make();
    f.add(scene::Quad::make().size(2, 2).align(0, 0).xy(0, 0).diffuse(Color{1, 0, 0, 1}));
    f.add(scene::Quad::make().size(2, 2).align(0, 0).xy(2, 0).diffuse(Color{0, 0, 1, 1}));
    Painter maker(host.fonts, host.textures, host.log);
    ASSERT_TRUE(maker.paint_png({&f}, 4, 2, 4, 2, host.save_dir() + "/ab 2x1.png"));
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a test looks the font up.
    std::ofstream(host.save_dir() + "/ab.ini")
        << "[Font]\nSheet=ab 2x1.png\nCharacters=ab\nAdvance=20\nLineHeight=20\n";
  }
  // Declared before the painter, which is built from its parts.
  Host host;
  Painter painter{host.fonts, host.textures, host.log};
};

TEST_F(SheetFontPainting, TextIsMeasuredAndDrawnFromTheSheet) {
  ASSERT_NE(host.fonts.sheet_font("/Save/ab"), nullptr);
  EXPECT_EQ(host.fonts.sheet_font("/Save/none"), nullptr);
  EXPECT_EQ(host.fonts.sheet_font("QLV Body 22"), nullptr);
  scene::Text t = scene::Text::make("/Save/ab");
  t.settext("ab").xy(100, 50);
  // Two characters at an advance of 20 make 40; the height is the LineHeight of 20, not the
  // sheet's 2 pixels.
  EXPECT_DOUBLE_EQ(t.width(), 40);
  EXPECT_DOUBLE_EQ(t.height(), 20);
  const PaintedImage picture = painter.paint({&t}, 200, 100, 200, 100);
  // The text is centred on x = 100 and spans 80 to 120, so "a" has its middle at 90 and "b" at
  // 110.
  const Pixel left = picture.at(90, 50), right = picture.at(110, 50);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 40);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 40);
  // Tinted as a whole; a character the sheet lacks leaves its place empty.
  t.settext("a?").diffuse(Color{0, 1, 0, 1});
  const PaintedImage tinted = painter.paint({&t}, 200, 100, 200, 100);
  EXPECT_LT(tinted.at(90, 50).r, 40);
  EXPECT_EQ(tinted.at(110, 50), (Pixel{0, 0, 0, 255}));
  EXPECT_FALSE(host.log.contains("Unknown font"));
}

TEST_F(SheetFontPainting, ABrokenDescriptionIsAnErrorOnce) {
  // Characters, Advance and LineHeight are missing, so parsing fails. Asking a second time has to
  // give null again, and the log has to name the file.
  std::ofstream(host.save_dir() + "/bad.ini") << "[Font]\nSheet=ab 2x1.png\n";
  EXPECT_EQ(host.fonts.sheet_font("/Save/bad"), nullptr);
  EXPECT_EQ(host.fonts.sheet_font("/Save/bad"), nullptr);
  EXPECT_TRUE(host.log.contains("/Save/bad.ini"));
}

}  // namespace
}  // namespace qlv::host
