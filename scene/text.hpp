#pragma once
// A text in a named font, measured through the platform's font metrics: those given, else the
// fonts of its runtime (scene/runtime.hpp), the one in scope as it is made; attached to a scene
// of another runtime, it measures again with that one's fonts. Texts are UTF-8; "\n" starts a
// new line.
//
// Measures are in the object's own unzoomed units: width() is the widest line, height() the
// lines' height plus the extra spacing between them. Wrapping breaks only at blanks (a word
// wider than the width stays whole on its line) and stays set for every later text. A maximum
// width or height squeezes the drawn text (content zoom below 1), never cuts it. The object's
// set size follows the measure, so it takes touches over its text.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.hpp"
#include "scene/actor.hpp"
#include "scene/runtime.hpp"

namespace qlv::scene {

// A colour over a range of characters (counted from 0, line breaks included).
struct TextAttribute {
  int start = 0;
  int length = 1;
  Color color;
  friend bool operator==(const TextAttribute&, const TextAttribute&) = default;
};

struct TextLine {
  std::u32string_view characters;
  std::size_t first = 0;  // index of its first character in the whole text
  double width = 0;
};

class Text : public Chained<Text> {
 public:
  static Text make(std::string_view font);
  // Measured with these fonts or metrics wherever it is attached.
  static Text make(std::string_view font, Fonts& fonts);
  Text(std::string_view font, std::shared_ptr<const FontMetrics> metrics);

  Text& settext(std::string_view text) &;
  QLV_SCENE_RVALUE_SETTER(Text, settext)
  const std::string& text() const { return text_; }
  // 0 or less: no wrapping.
  Text& wrapwidthpixels(double width) &;
  QLV_SCENE_RVALUE_SETTER(Text, wrapwidthpixels)
  // 0 or less: no maximum.
  Text& maxwidth(double width) &;
  QLV_SCENE_RVALUE_SETTER(Text, maxwidth)
  Text& maxheight(double height) &;
  QLV_SCENE_RVALUE_SETTER(Text, maxheight)
  // Extra space between lines (may be negative).
  Text& vertspacing(double extra) &;
  QLV_SCENE_RVALUE_SETTER(Text, vertspacing)
  Text& add_attribute(const TextAttribute& attribute) &;
  QLV_SCENE_RVALUE_SETTER(Text, add_attribute)
  Text& clear_attributes() &;
  QLV_SCENE_RVALUE_SETTER(Text, clear_attributes)

  const std::vector<TextAttribute>& attributes() const { return attributes_; }
  const std::string& font() const { return font_; }
  const FontMetrics& metrics() const { return *metrics_; }
  double wrap_width() const { return wrap_width_; }
  double max_width() const { return max_width_; }
  double max_height() const { return max_height_; }
  double vert_spacing() const { return vert_spacing_; }
  double line_height() const { return metrics_->line_height(); }
  // The runtime whose fonts measured it; null when its fonts were given.
  const Runtime* measured_with() const { return runtime_; }

  double width() const { return width_; }
  double height() const { return height_; }
  // As drawn: with the squeeze and the zoom.
  double zoomed_width() const;
  double zoomed_height() const;

  std::size_t line_count() const { return lines_.size(); }
  TextLine line(std::size_t i) const;
  // Where a line is laid, in the object's own units before zoom and squeeze: its left edge
  // (lines are aligned within the text by the horizontal alignment) and its top.
  double line_left(std::size_t i) const;
  double line_top(std::size_t i) const;
  // The whole text decoded (invalid bytes become U+FFFD).
  const std::u32string& characters() const { return chars_; }

 protected:
  void on_attach() override;

 private:
  struct Line {
    std::size_t begin = 0, end = 0;
    double width = 0;
  };
  void layout();
  double measure(std::size_t begin, std::size_t end) const;

  static constexpr std::size_t kShortText = 16;  // characters

  std::string font_;
  std::shared_ptr<const FontMetrics> metrics_;
  const Runtime* runtime_ = nullptr;
  std::string text_;
  std::u32string chars_;
  std::vector<Line> lines_;
  std::vector<TextAttribute> attributes_;
  double wrap_width_ = 0, max_width_ = 0, max_height_ = 0, vert_spacing_ = 0;
  double width_ = 0, height_ = 0;
};

}  // namespace qlv::scene
