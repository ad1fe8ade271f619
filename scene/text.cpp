/*
 * Lays out UTF-8 text as measured lines and derives the object's size and squeeze from them.
 * Setters that affect the measure store their value and run layout(), which rebuilds the
 * characters, lines and totals from scratch; the line getters read what it left. Lines are index
 * ranges into the decoded characters, so the two must be rebuilt together.
 */
#include "scene/text.hpp"

#include <algorithm>

#include "scene/scene.hpp"
#include "scene/utf8.hpp"

namespace qlv::scene {

Text Text::make(std::string_view font) {
  Runtime& runtime = Runtime::Current();
  Text text = make(font, runtime.fonts());
  text.runtime_ = &runtime;
  return text;
}

Text Text::make(std::string_view font, Fonts& fonts) {
  return Text(font, fonts.metrics(font));
}

Text::Text(std::string_view font, std::shared_ptr<const FontMetrics> metrics)
    : Chained<Text>(Kind::Text), font_(font), metrics_(std::move(metrics)) {
  // Room for a short text (a count, a percent, a word) to change as it plays without allocating.
  chars_.reserve(kShortText);
  lines_.reserve(1);
  layout();
}

void Text::on_attach() {
  // A null runtime means the metrics were handed in, and they stay. Otherwise only a different
  // runtime calls for a new lookup by font name and a new layout.
  if (!runtime_) return;
  Runtime& now = scene()->runtime();
  if (&now == runtime_) return;
  runtime_ = &now;
  metrics_ = now.fonts().metrics(font_);
  layout();
}

Text& Text::settext(std::string_view text) & {
  text_.assign(text);
  layout();
  return *this;
}

Text& Text::wrapwidthpixels(double width) & {
  wrap_width_ = width > 0 ? width : 0;
  layout();
  return *this;
}

Text& Text::maxwidth(double width) & {
  max_width_ = width > 0 ? width : 0;
  layout();
  return *this;
}

Text& Text::maxheight(double height) & {
  max_height_ = height > 0 ? height : 0;
  layout();
  return *this;
}

Text& Text::vertspacing(double extra) & {
  vert_spacing_ = extra;
  layout();
  return *this;
}

Text& Text::add_attribute(const TextAttribute& attribute) & {
  // Colours do not alter the measure, so no layout is needed. Attributes outlast settext(), their
  // ranges then falling on the new characters.
  attributes_.push_back(attribute);
  return *this;
}

Text& Text::clear_attributes() & {
  attributes_.clear();
  return *this;
}

double Text::zoomed_width() const {
  return width_ * content_zoom_x() * base_zoom_x() * state().zoom_x;
}

double Text::zoomed_height() const {
  return height_ * content_zoom_y() * base_zoom_y() * state().zoom_y;
}

TextLine Text::line(std::size_t i) const {
  // The view points into chars_, so it holds only until the next layout(). An index past the last
  // line throws.
  const Line& l = lines_.at(i);
  return {std::u32string_view(chars_).substr(l.begin, l.end - l.begin), l.begin, l.width};
}

double Text::line_left(std::size_t i) const {
  return -state().halign * lines_.at(i).width;
}

double Text::line_top(std::size_t i) const {
  (void)lines_.at(i);
  // Two 20-unit lines with 5 extra make a height of 45; at valign 0.5 their tops are -22.5 and
  // 2.5.
  return -state().valign * height_ +
         static_cast<double>(i) * (metrics_->line_height() + vert_spacing_);
}

double Text::measure(std::size_t begin, std::size_t end) const {
  double w = 0;
  for (std::size_t i = begin; i < end; ++i) w += metrics_->advance(chars_[i]);
  return w;
}

void Text::layout() {
  chars_.clear();
  lines_.clear();
  DecodeUtf8(text_, chars_);
  const std::size_t n = chars_.size();
  std::size_t pos = 0;
  // pos may equal n, so a text ending in a line break gets an empty last line, while an empty text
  // gets no lines.
  while (!text_.empty() && pos <= n) {
    std::size_t para_end = chars_.find(U'\n', pos);
    if (para_end == std::u32string::npos) para_end = n;
    if (wrap_width_ <= 0) {
      lines_.push_back({pos, para_end, measure(pos, para_end)});
    } else {
      // Greedy: a word joins the line while the line still fits; a word wider than the width
      // stays whole on a line of its own.
      const double blank = metrics_->advance(U' ');
      Line line{pos, pos, 0};
      bool has_word = false;
      std::size_t word = pos;
      // With 10-unit characters and a width of 50, "ab cd ef" gives "ab cd" (20 + 10 + 20, an
      // exact fit) and "ef". Doubled blanks make empty words that still add a blank's width, and
      // an empty paragraph passes once, leaving an empty line.
      while (word <= para_end) {
        std::size_t word_end = chars_.find(U' ', word);
        if (word_end == std::u32string::npos || word_end > para_end) word_end = para_end;
        const double w = measure(word, word_end);
        if (!has_word) {
          line = {word, word_end, w};
          has_word = true;
        } else if (line.width + blank + w <= wrap_width_) {
          line.end = word_end;
          line.width += blank + w;
        } else {
          lines_.push_back(line);
          line = {word, word_end, w};
        }
        word = word_end + 1;
      }
      lines_.push_back(line);
    }
    pos = para_end + 1;
  }
  width_ = 0;
  for (const Line& l : lines_) width_ = std::max(width_, l.width);
  const double count = static_cast<double>(lines_.size());
  height_ = lines_.empty() ? 0 : count * metrics_->line_height() + (count - 1) * vert_spacing_;
  // Each axis is squeezed on its own and never enlarged: a width of 200 under a maximum of 100
  // gives 0.5, a width of 80 gives 1.
  set_content_zoom(max_width_ > 0 && width_ > max_width_ ? max_width_ / width_ : 1,
                   max_height_ > 0 && height_ > max_height_ ? max_height_ / height_ : 1);
  set_natural_size(width_, height_);
}

}  // namespace qlv::scene
