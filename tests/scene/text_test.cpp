/*
 * Measures, wraps, squeezes and aligns texts with fonts of fixed advance, so expected sizes come
 * from counting characters and lines. A text made with fonts keeps them; one made without takes
 * the fonts of the runtime in scope, then those of the scene it joins. Wrap width, spacing and
 * attributes stay on the object while settext replaces the characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/message_bus.hpp"
#include "scene/frame.hpp"
#include "scene/runtime.hpp"
#include "scene/scene.hpp"
#include "scene/text.hpp"

namespace qlv::scene {
namespace {

// Every character 10 wide, lines 24 tall.
struct TextTest : ::testing::Test {
  FixedAdvanceFonts fonts{10, 24};
  Text make() { return Text::make("Common Normal", fonts); }
  static std::vector<std::u32string> Lines(const Text& t) {
    std::vector<std::u32string> out;
    for (std::size_t i = 0; i < t.line_count(); ++i) out.emplace_back(t.line(i).characters);
    return out;
  }
};

TEST_F(TextTest, MeasuresAndWrapsOnlyAtBlanks) {
  struct Case {
    const char* text;
    double wrap;  // 0: no wrapping
    double width, height;
    std::vector<std::u32string> lines;
  };
  // A line may be just as wide as the limit: "one two" is 7 characters, 70 wide, and fits in 70.
  // The blank at the break counts for neither line, so a wrap of 80 still measures 70.
  const std::vector<Case> cases = {
      {"", 0, 0, 0, {}},
      {"abc", 0, 30, 24, {U"abc"}},
      {"ab\nabcdef", 0, 60, 48, {U"ab", U"abcdef"}},
      {"h\xC3\xA9llo", 0, 50, 24, {U"h\u00E9llo"}},  // one character, two bytes
      {"one two three", 70, 70, 48, {U"one two", U"three"}},
      {"one two three", 80, 70, 48, {U"one two", U"three"}},
      {"one two three", 20, 50, 72, {U"one", U"two", U"three"}},  // words stay whole
      {"abcdefghij", 30, 100, 24, {U"abcdefghij"}},
      {"a\n\nb", 0, 10, 72, {U"a", U"", U"b"}},
      {"bad \xFF byte", 0, 100, 24, {U"bad \uFFFD byte"}},
  };
  // One text serves all cases, so a wrap of 0 has to undo the 30 set before it; otherwise the last
  // text would break at its blanks.
  Text t = make();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.wrap));
    t.wrapwidthpixels(c.wrap).settext(c.text);
    EXPECT_EQ(t.width(), c.width);
    EXPECT_EQ(t.height(), c.height);
    EXPECT_EQ(Lines(t), c.lines);
    // The set size follows the measure.
    EXPECT_EQ(t.state().width, c.width);
    EXPECT_EQ(t.state().height, c.height);
  }
}

// A short text that changes as it plays (a combo's count, a percent) keeps the room it was made
// with: its characters never move to a larger buffer.
TEST_F(TextTest, AShortTextChangesInTheRoomItWasMadeWith) {
  Text t = make();
  // Taken before the first text, so the address is that of the room from make(). The longest text
  // below has 16 characters and must still fit.
  const char32_t* room = t.characters().data();
  for (const char* text : {"4", "99", "100", "+12.34%", "EX 100.00", "1234567890ABCDEF"}) {
    t.settext(text);
    EXPECT_EQ(t.characters().data(), room) << text;
    EXPECT_EQ(t.line_count(), 1u) << text;
  }
}

TEST_F(TextTest, TheWrapWidthStaysSetForLaterTexts) {
  Text t = make();
  t.wrapwidthpixels(45).settext("aaaa bbbb");
  EXPECT_EQ(t.line_count(), 2u);
  t.settext("cccc dddd eeee");
  EXPECT_EQ(t.line_count(), 3u);
  EXPECT_EQ(t.wrap_width(), 45);
  // An index into the whole text with its blanks counted: 4 + 1 + 4 + 1 = 10. The width below
  // leaves the blanks out.
  EXPECT_EQ(t.line(2).first, 10u);
  EXPECT_EQ(t.line(2).width, 40);
}

TEST_F(TextTest, MaximumWidthAndHeightSqueezeNeverCut) {
  struct Case {
    double max_w, max_h, zoom;
    double squeeze_x, squeeze_y, zoomed_w, zoomed_h;
  };
  // "abcdefghij": 100 by 24.
  for (const Case& c : {Case{0, 0, 1, 1, 1, 100, 24}, Case{50, 0, 1, 0.5, 1, 50, 24},
                        Case{200, 0, 1, 1, 1, 100, 24}, Case{50, 12, 2, 0.5, 0.5, 100, 24},
                        Case{0, 0, 0.5, 1, 1, 50, 12}}) {
    // A maximum of 0 sets no limit, and one of 200 does not stretch. The squeeze goes by the
    // unzoomed size, 50 / 100 = 0.5, and the zoom comes on top: 100 x 0.5 x 2 = 100, wider than
    // the maximum of 50.
    SCOPED_TRACE(c.max_w);
    Text t = make();
    t.maxwidth(c.max_w).maxheight(c.max_h).zoom(c.zoom).settext("abcdefghij");
    EXPECT_EQ(t.text(), "abcdefghij");
    EXPECT_EQ(t.width(), 100);  // unzoomed, unsqueezed
    EXPECT_DOUBLE_EQ(t.content_zoom_x(), c.squeeze_x);
    EXPECT_DOUBLE_EQ(t.content_zoom_y(), c.squeeze_y);
    EXPECT_DOUBLE_EQ(t.zoomed_width(), c.zoomed_w);
    EXPECT_DOUBLE_EQ(t.zoomed_height(), c.zoomed_h);
  }
}

TEST_F(TextTest, ZoomPerAxisAndLineSpacing) {
  Text t = make();
  t.zoomx(2).zoomy(0.5).vertspacing(6).settext("ab\ncd\nef");
  EXPECT_EQ(t.height(), 3 * 24 + 2 * 6);
  EXPECT_EQ(t.zoomed_width(), 40);
  // The gaps are zoomed with the lines: (72 + 12) x 0.5 = 42.
  EXPECT_EQ(t.zoomed_height(), 42);
  t.vertspacing(-4);
  EXPECT_EQ(t.height(), 3 * 24 - 2 * 4);
}

TEST_F(TextTest, LinesAreLaidByTheAlignment) {
  struct Case {
    double halign, valign;
    double left0, left1, top0, top1;
  };
  // "abcd" over "ab": 40 and 20 wide, lines 24 tall with 6 between, 54 in all.
  for (const Case& c : {Case{0.5, 0.5, -20, -10, -27, 3}, Case{0, 0, 0, 0, 0, 30},
                        Case{1, 1, -40, -20, -54, -24}}) {
    Text t = make();
    t.vertspacing(6).align(c.halign, c.valign).settext("abcd\nab");
    // Lefts go by each line's own width, tops by the height of the whole block. At 0.5 the second
    // line starts at -0.5 x 20 = -10 and its top is -0.5 x 54 + 24 + 6 = 3.
    EXPECT_EQ(t.line_left(0), c.left0);
    EXPECT_EQ(t.line_left(1), c.left1);
    EXPECT_EQ(t.line_top(0), c.top0);
    EXPECT_EQ(t.line_top(1), c.top1);
  }
}

TEST_F(TextTest, AttributesAreKeptUntilCleared) {
  Text t = make();
  t.settext("red green").add_attribute({0, 3, Color{1, 0, 0, 1}});
  t.add_attribute({4, 5, Color{0, 1, 0, 1}});
  t.settext("other");  // attributes belong to the object, not the text
  ASSERT_EQ(t.attributes().size(), 2u);
  EXPECT_EQ(t.attributes()[1], (TextAttribute{4, 5, Color{0, 1, 0, 1}}));
  t.clear_attributes();
  EXPECT_TRUE(t.attributes().empty());
}

TEST_F(TextTest, MetricsComeFromTheRuntimeInScopeUnlessGiven) {
  FixedAdvanceFonts wide(30);
  Runtime runtime(&wide);
  Runtime::Scope scope(runtime);
  Text t = Text::make("Whatever").settext("ab");
  EXPECT_EQ(t.width(), 60);
  EXPECT_EQ(t.line_height(), 30);
  Text own = make().settext("ab");
  EXPECT_EQ(own.width(), 20);
}

TEST_F(TextTest, AttachedToASceneOfAnotherRuntimeItMeasuresWithThatOnesFonts) {
  host::HostMessageBus bus;
  FixedAdvanceFonts wide(30), narrow(5, 12);
  Runtime wide_runtime(&wide), narrow_runtime(&narrow);
  Scene on_narrow(bus, nullptr, &narrow_runtime);
  Runtime::Scope scope(wide_runtime);
  Text t = Text::make("Whatever").settext("abc").maxwidth(40);
  EXPECT_EQ(t.width(), 90);
  EXPECT_EQ(t.measured_with(), &wide_runtime);
  // The text is moved into the scene, so the checks go on with the reference returned. Three
  // characters at 5 make 15, under the maximum of 40.
  Text& shown = on_narrow.attach(std::move(t));
  EXPECT_EQ(shown.measured_with(), &narrow_runtime);
  EXPECT_EQ(shown.width(), 15);
  EXPECT_EQ(shown.line_height(), 12);
  EXPECT_EQ(shown.content_zoom_x(), 1);  // no longer squeezed to fit
  // Fonts given keep measuring wherever the text goes.
  Text& own = on_narrow.attach(make().settext("ab"));
  EXPECT_EQ(own.measured_with(), nullptr);
  EXPECT_EQ(own.width(), 20);
  // A child joining an attached tree measures with the tree's runtime too.
  Frame& root = on_narrow.attach(Frame::make());
  // Made while the wide runtime is in scope, so only joining the tree brings it to 2 x 5 = 10.
  Text& child = root.add(Text::make("Whatever").settext("ab"));
  EXPECT_EQ(child.width(), 10);
}

TEST_F(TextTest, ShadowAndAlignmentAreKept) {
  Text t = make().settext("x");
  t.shadowlength(2).halign(0).shadowcolor(Color{0, 0, 0, 1});
  EXPECT_EQ(t.shadow_length(), 2);
  EXPECT_EQ(t.state().halign, 0);
  EXPECT_EQ(t.shadow_color(), (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace qlv::scene
