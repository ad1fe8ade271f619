/*
 * Checks how the host finds fonts and measures text with them. A FontTable turns ini text into
 * entries of file, pixel size and halo flag, HostFonts measures scene texts by those entries, and
 * a FontFallback supplies the characters a font lacks. Expected widths are worked out separately
 * by reading the same font files with FreeType, so the tests depend on fonts installed on the
 * machine. Warnings and errors go to a log whose lines the tests count, which makes an extra
 * message a failure too.
 */
#include "host/text/fonts.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "host/log.hpp"
#include "scene/text.hpp"
#include "scene/utf8.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

// Both files must be installed at these paths: a font that cannot be opened supplies no
// characters, and the fallback test would then get other indexes.
constexpr const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A glyph's unhinted advance in a font file at a pixel size, read with FreeType here: the font's
// own figure. `glyph` 0 is the font's missing-glyph box.
double OwnAdvance(const FallbackFont& font, int pixels, unsigned glyph) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Stays at -1 if the library, the face or the glyph cannot be loaded, so a failure cannot pass
  // for a real width.
  double advance = -1;
  if (FT_Init_FreeType(&library) != 0) return advance;
  if (FT_New_Face(library, font.file.c_str(), font.index, &face) == 0) {
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    // Hinting would round the advance to whole pixels. FreeType gives it in 64ths of a pixel, so
    // 704 means 11 pixels.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
      advance = static_cast<double>(face->glyph->advance.x) / 64.0;
    // A face belongs to its library, so it is released first, and only if it was opened.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return advance;
}

// The same figure for a character. One the font lacks maps to glyph 0 and gives -1 here, not the
// width of the missing-glyph box.
double OwnAdvanceOf(const FallbackFont& font, int pixels, char32_t c) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  unsigned glyph = 0;
  if (FT_Init_FreeType(&library) != 0) return -1;
  if (FT_New_Face(library, font.file.c_str(), font.index, &face) == 0) {
    glyph = FT_Get_Char_Index(face, c);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return glyph == 0 ? -1 : OwnAdvance(font, pixels, glyph);
}

// Titles in scripts the role fonts lack.
struct Script {
  const char* name;
  const char* title;  // UTF-8
  std::u32string characters() const {
    std::u32string out;
    scene::DecodeUtf8(title, out);
    return out;
  }
};
// The hangul title contains a space, which the role fonts do have, so the tests below treat spaces
// apart from the other characters.
const Script kScripts[] = {
    {"kana", "かなカナ"}, {"hangul", "한국어 노래"}, {"ideographs", "中文歌曲日本語"}};

const char* const kRoleFonts[] = {
    "QLV Display 48", "QLV Display 32", "QLV Display 22", "QLV Numbers 64", "QLV Count 48",
    "QLV Body 22",    "QLV Body 16",    "QLV Body 12",    "QLV Wide 16",    "QLV Grade 80",
    "Common Normal",  "Common Bold",    "Common Footer"};

TEST(FontTable, EveryRoleFontIsListedWithAFileThatOpens) {
  Host host;
  for (const char* name : kRoleFonts) {
    SCOPED_TRACE(name);
    auto entry = host.fonts.table().find(name);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->halo);
    EXPECT_TRUE(host.fonts.font_loaded(name));
  }
  // Every role font has a halo twin of the same file and size.
  for (std::string_view role : kRoleFonts) {
    // The "Common" fonts have no halo twin to look for. For the rest the prefix is cut off and
    // replaced, so "QLV Body 22" is paired with "QLV Halo Body 22".
    if (!role.starts_with("QLV ")) continue;
    const std::string name(role.substr(4));
    auto plain = host.fonts.table().find(std::string("QLV ") + name);
    auto halo = host.fonts.table().find(std::string("QLV Halo ") + name);
    ASSERT_TRUE(plain && halo) << name;
    EXPECT_TRUE(halo->halo);
    EXPECT_EQ(halo->file, plain->file);
    EXPECT_EQ(halo->pixels, plain->pixels);
  }
  EXPECT_EQ(host.fonts.table().find("QLV Body 22")->pixels, 22);
  // Loading the whole table must leave the log empty; each line found there fails the test with
  // its own text.
  for (const auto& line : host.log.lines()) ADD_FAILURE() << line.text;
}

TEST(FontTable, LinesItCannotUseAreWarnedAboutAndSkipped) {
  HostLog log;
  FontTable t = FontTable::Parse(
      "[Fallback]\nFont = Body\n[Fonts]\nBody = /fonts/body.otf, 22\nHalo = rel/a.ttf, 30, halo\n"
      "NoSize = /fonts/x.otf\nBadSize = /fonts/x.otf, big\nZero = /fonts/x.otf, 0\n"
      "Extra = /fonts/x.otf, 12, glow\n",
      "/theme", &log);
  // Of the six font lines only Body and Halo are usable. The other four lack a size, give a word
  // for it, give zero or end in an unknown word, and each leaves one warning.
  EXPECT_EQ(t.size(), 2u);
  // The relative file name is resolved against the folder passed to Parse.
  EXPECT_EQ(t.find("Halo"), (FontEntry{"/theme/rel/a.ttf", 30, true}));
  EXPECT_EQ(log.lines().size(), 4u);
  // An unknown name falls back to the body font, with one warning per name.
  EXPECT_EQ(t.resolve("Nope", &log)->file, "/fonts/body.otf");
  // Asking for the same unknown name again adds nothing, so the count goes from 4 to 5 and stays
  // there.
  t.resolve("Nope", &log);
  EXPECT_EQ(log.lines().size(), 5u);
  EXPECT_TRUE(log.contains("Unknown font \"Nope\""));
}

TEST(FontTable, AMissingTableIsAnErrorAndMeasuringGoesOn) {
  HostLog log;
  HostFonts fonts;
  fonts.set_log(&log);
  fonts.set_table(FontTable::Load("/no/such/fonts.ini", "/", &log));
  EXPECT_EQ(log.lines().size(), 1u);
  // With an empty table there is no font file to measure with, yet the text must still get a
  // width.
  scene::Text t = scene::Text::make("Common Normal", fonts).settext("abc");
  EXPECT_GT(t.width(), 0);  // the deterministic stand-in
}

// A table, or a font it lists, that is a named pipe or a folder is never handed on to be
// read: the table is missing, the font is left out with a warning.
TEST(FontTable, OnlyRegularFilesAreReadAsTablesAndFonts) {
  const tests::TempFolder folder("qlv-font-pipes");
  const std::string dir = folder.string();
  // Opening a pipe that has no writer normally blocks, so code that tried to read one would hang
  // this test.
  ASSERT_EQ(::mkfifo((dir + "/fonts.ini").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir + "/pipe.ttf").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder.ttf");
  std::ofstream(dir + "/table.ini") << "[Fonts]\nPipe=pipe.ttf, 20\nFolder=folder.ttf, 20\n"
                                       "Absent=absent.ttf, 20\n";
  HostLog log;
  // The pipe gives an empty table and an error, just as an unreadable file would.
  EXPECT_EQ(FontTable::Load(dir + "/fonts.ini", dir, &log).size(), 0u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Could not read the font table"));
  const FontTable table = FontTable::Load(dir + "/table.ini", dir, &log);
  EXPECT_FALSE(table.find("Pipe"));
  EXPECT_FALSE(table.find("Folder"));
  EXPECT_TRUE(table.find("Absent"));  // a missing file is the font loader's to report
  EXPECT_TRUE(log.contains(LogLevel::Warn, "font \"Pipe\" is not a regular file"));
  EXPECT_TRUE(log.contains(LogLevel::Warn, "font \"Folder\" is not a regular file"));
}

TEST(HostFonts, MetricsAreDeterministicAndFollowTheSize) {
  // Two separate hosts, to show that the measurements do not depend on one instance's state.
  Host a, b;
  auto t1 = scene::Text::make("QLV Body 22", a.fonts).settext("Wimpy iron");
  auto t2 = scene::Text::make("QLV Body 22", b.fonts).settext("Wimpy iron");
  auto small = scene::Text::make("QLV Body 12", a.fonts).settext("Wimpy iron");
  auto unknown = scene::Text::make("No Such Font", a.fonts).settext("Wimpy iron");
  EXPECT_GT(t1.width(), 0);
  EXPECT_EQ(t1.width(), t2.width());
  EXPECT_EQ(t1.height(), t2.height());
  EXPECT_EQ(unknown.width(), t1.width());  // the body font stands in
  // Widths should scale with pixel size: 12 / 22 is about 0.545, and the ratio may be off by 0.03.
  EXPECT_NEAR(small.width() / t1.width(), 12.0 / 22.0, 0.03);
  // Proportional: a wide letter is wider than a narrow one; numbers are monospaced.
  t1.settext("WWWW");
  // Kept in a variable because the same text object is measured again with other letters.
  const double wide = t1.width();
  t1.settext("iiii");
  EXPECT_GT(wide, 2 * t1.width());
  auto n = scene::Text::make("QLV Numbers 64", a.fonts).settext("1111");
  const double ones = n.width();
  n.settext("8888");
  EXPECT_EQ(n.width(), ones);
  EXPECT_EQ(a.log.count(LogLevel::Warn), 1);  // the unknown name, once
}

TEST(HostFonts, TheHostInstallsItsFontsForTheScene) {
  Host host;
  host.fonts.set_fixed_advance(7, 9);
  // No fonts are passed here, so the text takes those the host has installed for the scene.
  auto t = scene::Text::make("Common Normal").settext("abc");
  EXPECT_EQ(t.width(), 21);
  EXPECT_EQ(t.height(), 9);
  // An advance of 0 switches back to measuring with the real fonts.
  host.fonts.set_fixed_advance(0);
  auto real = scene::Text::make("Common Normal").settext("abc");
  EXPECT_NE(real.width(), 21);
}

TEST(FontFallback, EachCharacterTakesTheFirstFontThatHasIt) {
  const FontFallback latin_first({{kInter, 0}, {kCjk, 0}});
  const FontFallback cjk_first({{kCjk, 0}, {kInter, 0}});
  // A font that cannot be read keeps its place in the list, so the second font still answers with
  // index 1.
  const FontFallback unreadable({{"/no/such/font.ttf", 0}, {kCjk, 0}});
  const FontFallback none;
  // The expected values are indexes into each list, or -1 where no font has the character. "A"
  // gives 0 even with the East Asian font first, as that font has Latin letters too. The last
  // character is a private-use one that neither font has.
  const struct {
    char32_t c;
    int latin_first, cjk_first, unreadable, none;
  } cases[] = {{U'A', 0, 0, 1, -1},
               {U'か', 1, 0, 1, -1},
               {U'한', 1, 0, 1, -1},
               {U'中', 1, 0, 1, -1},
               {U'\U0010FFFD', -1, -1, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(latin_first.font_for(c.c), c.latin_first);
    EXPECT_EQ(cjk_first.font_for(c.c), c.cjk_first);
    EXPECT_EQ(unreadable.font_for(c.c), c.unreadable);
    EXPECT_EQ(none.font_for(c.c), c.none);
  }
}

TEST(FontFallback, TheInstalledFontsAreFoundOnceAndCoverEastAsianTitles) {
  const std::shared_ptr<const FontFallback> installed = FontFallback::Installed();
  EXPECT_EQ(FontFallback::Installed(), installed);
  // The HostFonts here is a temporary. Only the address of its fallback is compared, and
  // `installed` keeps that object alive.
  EXPECT_EQ(&HostFonts().fallback(), installed.get());
  for (const Script& script : kScripts) {
    SCOPED_TRACE(script.name);
    for (char32_t c : script.characters()) {
      if (c == U' ') continue;
      const int k = installed->font_for(c);
      ASSERT_GE(k, 0) << "no installed font has U+" << std::hex << static_cast<unsigned>(c);
      // Confirms with FreeType that the chosen font really has the character; the helper would
      // give -1 otherwise.
      EXPECT_GT(OwnAdvanceOf(installed->fonts()[static_cast<std::size_t>(k)], 22, c), 0);
    }
  }
}

// A title in a script its font lacks measures as the fallback font draws it, not as boxes.
TEST(HostFonts, CharactersTheFontLacksAreMeasuredInTheFallbackFont) {
  Host host;
  // The same table with an empty fallback, so characters the font lacks are measured as its
  // missing-glyph box.
  HostFonts boxed;
  boxed.set_table(host.fonts.table());
  boxed.set_fallback(std::make_shared<const FontFallback>());
  const FontFallback& fallback = host.fonts.fallback();
  // Inter's box is about as wide as an East Asian character; JetBrains Mono's is much narrower.
  const struct {
    const char* font;
    bool box_narrower;
  } fonts[] = {{"QLV Body 22", false}, {"QLV Wide 16", true}};
  for (const auto& role : fonts) {
    const FontEntry entry = *host.fonts.table().find(role.font);
    const FallbackFont own_font{entry.file, 0};
    const double box = OwnAdvance(own_font, entry.pixels, 0);
    ASSERT_GT(box, 0);
    for (const Script& script : kScripts) {
      SCOPED_TRACE(std::string(role.font) + ", " + script.name);
      auto title = scene::Text::make(role.font, host.fonts).settext(script.title);
      auto boxes = scene::Text::make(role.font, boxed).settext(script.title);
      // Two sums are built for each title: `own` with each character in its fallback font,
      // `box_width` with a box in its place.
      double own = 0, box_width = 0;
      for (char32_t c : script.characters()) {
        if (c == U' ') {
          // The space comes from the role font in both sums, since no fallback is needed for it.
          own += OwnAdvanceOf(own_font, entry.pixels, c);
          box_width += OwnAdvanceOf(own_font, entry.pixels, c);
          continue;
        }
        const int k = fallback.font_for(c);
        ASSERT_GE(k, 0);
        own += OwnAdvanceOf(fallback.fonts()[static_cast<std::size_t>(k)], entry.pixels, c);
        box_width += box;
      }
      EXPECT_NEAR(title.width(), own, 0.01);
      EXPECT_NEAR(boxes.width(), box_width, 0.01);
      // Only where the box is narrow can the widths tell the two ways of measuring apart. There
      // the title must be over 30% wider than the boxes; in the other font both come out about
      // equal.
      if (role.box_narrower) {
        EXPECT_GT(title.width(), box_width * 1.3);
      }
    }
    // What the font has is measured in the font.
    auto latin = scene::Text::make(role.font, host.fonts).settext("Ab");
    // The expected width is the plain sum of the two letters' advances.
    EXPECT_NEAR(
        latin.width(),
        OwnAdvanceOf(own_font, entry.pixels, U'A') + OwnAdvanceOf(own_font, entry.pixels, U'b'),
        0.01);
  }
}

TEST(HostFonts, TextsOutliveTheirFonts) {
  // Optional, so the text can be made inside the inner block and still be used after it.
  std::optional<scene::Text> t;
  {
    HostFonts fonts;
    fonts.set_table(FontTable::Parse(
        "[Fonts]\nBody = /usr/share/fonts/opentype/inter/Inter-Regular.otf, 20\n", "/", nullptr));
    t.emplace(scene::Text::make("Body", fonts));
  }
  // The fonts object is destroyed by now, and new text has to be measured afresh. The text must
  // therefore hold on to what it measures with and not refer back to that object.
  t->settext("still measured");
  EXPECT_GT(t->width(), 0);
}

}  // namespace
}  // namespace qlv::host
