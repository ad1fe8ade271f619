#include "core/text_fitting.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "scene/runtime.hpp"

namespace qlv {
namespace {

// Ten kana: each is three bytes with first byte 0xE3.
const std::string kKana10 = "あいうえおかきくけこ";

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string FirstChars(const std::string& text, std::size_t n) {
  std::string out;
  for (std::string_view c : SplitCharacters(text)) {
    if (n-- == 0) break;
    out += c;
  }
  return out;
}

TEST(CharacterClasses, ByFirstByte) {
  struct Case {
    std::string character;
    bool emoji, wide;
  };
  for (const Case& c : {Case{"a", false, false}, Case{"é", false, false},  // U+00E9, 195
                        Case{"ȁ", false, true},                            // U+0201, 200
                        Case{"Ж", false, true},                            // U+0416, 208
                        Case{"あ", false, true},                           // U+3042, 227
                        Case{"…", true, true},                             // U+2026, 226
                        Case{"“", true, true},                             // U+201C, 226
                        Case{"😀", true, false},                            // U+1F600, 240
                        Case{"\xF4\x80\x80\x80", false, false}})           // U+100000, 244
  {
    EXPECT_EQ(IsEmojiCharacter(c.character), c.emoji) << c.character;
    EXPECT_EQ(IsWideCharacter(c.character), c.wide) << c.character;
  }
}

TEST(CharacterClasses, SplittingKeepsEveryByte) {
  EXPECT_EQ(SplitCharacters("aé😀あ").size(), 4u);
  // An invalid sequence: each stray byte stands alone, nothing is lost.
  std::string bad = "a\xE3\x81z";
  auto chars = SplitCharacters(bad);
  std::string joined;
  for (auto c : chars) joined += c;
  EXPECT_EQ(joined, bad);
  EXPECT_EQ(chars.size(), 4u);
  EXPECT_TRUE(IsSingleByteText("plain text"));
  EXPECT_TRUE(IsSingleByteText(""));
  EXPECT_FALSE(IsSingleByteText("café"));
}

TEST(TruncateRule, CutsByWeightedLength) {
  const std::string ascii30 = Repeat("a", 30);
  const std::string ascii28 = Repeat("a", 28);
  const std::string mixed = Repeat("b", 20) + "あいうえ";  // weighted 36
  struct Case {
    std::string text;
    int max;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {ascii30, 28, ascii28 + "…"},
      {ascii28, 28, ascii28},
      // floor(20 * 20 / 40) = 10: every character stays, and the ellipsis follows.
      {kKana10, 20, kKana10 + "…"},
      {kKana10, 40, kKana10},
      // floor(39 * 39 / 40) = 38 is past the text's end: the cut stops at the end.
      {kKana10, 39, kKana10 + "…"},
      {kKana10, 12, FirstChars(kKana10, 3) + "…"},
      {mixed, 28, FirstChars(mixed, 21) + "…"},
      {"abc", 0, "…"},
      {"", 0, ""},
      {"Жa", 1, "…"},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateText(c.text, c.max), c.expected) << c.text;
  EXPECT_EQ(WeightedLength(mixed), 36);
}

// Every character 10 wide, lines 10 tall.
struct TextObjectTest : ::testing::Test {
  scene::FixedAdvanceFonts fonts{10};
  scene::Text text(const std::string& s) {
    return scene::Text::make("Common Normal", fonts).settext(s);
  }
};

TEST_F(TextObjectTest, TruncateChangesTheObjectAndChains) {
  auto t = text(kKana10);
  scene::Text& same = Truncate(Truncate(t, 12), 12);
  EXPECT_EQ(&same, &t);
  // The second cut sees "あいう…" (weighted 16 > 12): floor(144 / 16) = 9 keeps everything.
  EXPECT_EQ(t.text(), FirstChars(kKana10, 3) + "……");
  auto short_text = text("short");
  EXPECT_EQ(Truncate(short_text, 28).text(), "short");
}

TEST_F(TextObjectTest, EmojiKeepTheirOwnColours) {
  auto t = text("a😀b“c”\xF4\x80\x80\x80…");
  DiffuseEmojis(t);
  std::vector<int> starts;
  for (const scene::TextAttribute& a : t.attributes()) {
    starts.push_back(a.start);
    EXPECT_EQ(a.length, 1);
    EXPECT_EQ(a.color, (Color{1, 1, 1, 1}));
  }
  EXPECT_EQ(starts, (std::vector<int>{1, 3, 5, 7}));

  // A given text is used instead of the object's own.
  auto other = text("plain");
  DiffuseEmojis(other, "x😀");
  ASSERT_EQ(other.attributes().size(), 1u);
  EXPECT_EQ(other.attributes()[0].start, 1);
}

TEST_F(TextObjectTest, WrappingRebuildsNonSingleByteTexts) {
  struct Case {
    std::string text;
    double width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Eight kana and kanji, three to a line: each break before the character that overflowed.
      {"日本語のテキスト", 30, "日本語\nのテキ\nスト"},
      // One non-ASCII letter: the break follows the last blank before the overflowing word.
      {"the café is open", 100, "the café \nis open"},
      // A word wider than the width stays whole on its line.
      {"supercalifragïlistic go", 100, "supercalifragïlistic \ngo"},
      // The words after it fill their own line as far as it fits.
      {"supercalifragïlistic go on now", 100, "supercalifragïlistic \ngo on now"},
      // A blank that overflows stays at the end of its line.
      {"abcdé fg", 50, "abcdé \nfg"},
      // A line break in the text starts a new line for the measure too.
      {"ab\ncdé fgh", 50, "ab\ncdé \nfgh"},
      // A wide character is a place to break after.
      {"あいうab", 40, "あいう\nab"},
      {"ab あいうえ", 40, "ab あ\nいうえ"},
      {"日本", 100, "日本"},
      // A character wider than the width alone never gets an empty line before it.
      {"日本", 5, "日\n本"},
  };
  for (const Case& c : cases) {
    auto t = text(c.text);
    scene::Text& same = _wrapwidthpixels(t, c.width);
    EXPECT_EQ(&same, &t);
    EXPECT_EQ(t.text(), c.expected) << c.text;
    // The inserted line breaks are the only change.
    std::string without = t.text();
    std::string original = c.text;
    std::erase(without, '\n');
    std::erase(original, '\n');
    EXPECT_EQ(without, original);
    // The rebuild works once: the object's own wrapping is not switched on.
    t.settext("aaaa bbbb cccc dddd");
    EXPECT_DOUBLE_EQ(t.width(), 190);
  }
}

TEST_F(TextObjectTest, SingleByteTextsUseTheObjectsOwnWrapping) {
  auto t = text("aaaa bbbb cccc");
  _wrapwidthpixels(t, 95);
  EXPECT_EQ(t.text(), "aaaa bbbb cccc");
  EXPECT_DOUBLE_EQ(t.width(), 90);
  // The width stays set for later texts.
  t.settext("dddd eeee ffff");
  EXPECT_DOUBLE_EQ(t.width(), 90);
  EXPECT_DOUBLE_EQ(t.height(), 20);
}

}  // namespace
}  // namespace qlv
