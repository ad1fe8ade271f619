#include "host/text_factory.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace qlv::host {

// The font file, opened once per factory and shared by the metrics made from it.
struct HostTextFactory::FontFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FontFace() {
    // On failure both handles stay null, which the destructor and font_loaded rely on.
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      return;
    }
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) face = nullptr;
  }
  ~FontFace() {
    // The face goes first, because releasing the library also destroys the faces still open in it.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
};

namespace {

class FixedMetric : public TextMetric {
 public:
  FixedMetric(double advance, double line_height) : advance_(advance), line_height_(line_height) {}
  double advance(char32_t) const override { return advance_; }
  double line_height() const override { return line_height_; }

 private:
  double advance_, line_height_;
};

// Unhinted advances, so that the widths do not depend on hinting settings.
class FreeTypeMetric : public TextMetric {
 public:
  FreeTypeMetric(std::shared_ptr<void> keep_alive, FT_Face face, int pixels)
      : keep_alive_(std::move(keep_alive)), face_(face), pixels_(pixels) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels_));
    line_height_ = static_cast<double>(face_->size->metrics.height) / 64.0;
  }
  double advance(char32_t c) const override {
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    // Another metric may have left the shared face at a different size since the constructor ran.
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels_));
    double a = 0;
    if (FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
      a = static_cast<double>(face_->glyph->advance.x) / 64.0;
    // A failed load is cached as 0 as well and is not tried again.
    cache_.emplace(c, a);
    return a;
  }
  double line_height() const override { return line_height_; }

 private:
  std::shared_ptr<void> keep_alive_;
  FT_Face face_;
  int pixels_;
  double line_height_ = 0;
  mutable std::map<char32_t, double> cache_;
};

std::u32string Decode(const std::string& text) {
  std::string valid;
  // utf8to32 throws on malformed input, so bad sequences are first replaced with the replacement
  // character.
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  std::u32string out;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

// The pieces of a text between its separators (one piece more than separators).
std::vector<std::u32string> SplitOn(const std::u32string& text, char32_t separator) {
  std::vector<std::u32string> pieces;
  std::size_t pos = 0;
  // Running up to and including the text's size yields the empty piece after a trailing separator:
  // "a\n" gives "a" and "", and an empty text gives one empty piece.
  while (pos <= text.size()) {
    std::size_t end = text.find(separator, pos);
    if (end == std::u32string::npos) end = text.size();
    pieces.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return pieces;
}

}  // namespace

// The name is copied from the parameter before the font moves out of it, which depends on name_
// being declared before font_.
HostBitmapText::HostBitmapText(std::string font, double zoom,
                               std::shared_ptr<const TextMetric> metric)
    : name_(font), font_(std::move(font)), zoom_(zoom), metric_(std::move(metric)) {}

void HostBitmapText::set_text(std::string text) {
  text_ = std::move(text);
  layout();
}

void HostBitmapText::set_wrap_width_pixels(double w) {
  wrap_width_ = w;
  layout();
}

double HostBitmapText::line_width(std::u32string_view line) const {
  double w = 0;
  for (char32_t c : line) w += metric_->advance(c);
  return w;
}

// Rebuilds the lines and the size from the text, wrap width and metric. The zoom plays no part, so
// width and height are unzoomed.
void HostBitmapText::layout() {
  lines_.clear();
  for (std::u32string& paragraph : SplitOn(Decode(text_), U'\n')) {
    // Only a negative width turns wrapping off; a width of 0 still wraps, normally putting every
    // word on its own line.
    if (wrap_width_ < 0) {
      lines_.push_back(std::move(paragraph));
      continue;
    }
    // Greedy: each word joins the line while the line still fits; a word wider than the
    // width stays whole on a line of its own.
    std::u32string line;
    // A flag rather than a test for an empty line, since the first word may itself be empty: " a"
    // splits into "" and "a", and joining them keeps the leading space.
    bool line_has_word = false;
    for (std::u32string& word : SplitOn(paragraph, U' ')) {
      if (!line_has_word) {
        line = word;
        // The whole candidate line is measured, joining space included. With an advance of 10 and
        // a width of 50, "ab cd" fits exactly and "ab cde" breaks after "ab".
        line_has_word = true;
      } else if (line_width(line + U" " + word) <= wrap_width_) {
        line += U" " + word;
      } else {
        lines_.push_back(std::move(line));
        line = word;
      }
    }
    lines_.push_back(std::move(line));
  }
  // An empty text has gone through the loop as one empty paragraph and left one empty line;
  // clearing it makes the height 0. A text of just "\n" keeps its two empty lines.
  if (text_.empty()) lines_.clear();
  width_ = 0;
  for (const auto& l : lines_) width_ = std::max(width_, line_width(l));
  height_ = static_cast<double>(lines_.size()) * metric_->line_height();
}

HostTextFactory::HostTextFactory() : face_(std::make_shared<FontFace>()) {
  sizes_ = {{"Common Normal", 20},
            {"Common Large", 32},
            {"Common Small", 14},
            {"Common Header", 26},
            {"Common Bold", 20}};
}

HostTextFactory::~HostTextFactory() = default;

bool HostTextFactory::font_loaded() const {
  return face_ && face_->face;
}

int HostTextFactory::pixel_size(std::string_view font) const {
  auto it = sizes_.find(font);
  return it == sizes_.end() ? kDefaultPixels : it->second;
}

void HostTextFactory::set_fixed_advance(double advance, double line_height) {
  fixed_advance_ = advance;
  fixed_line_height_ = line_height > 0 ? line_height : advance;
}

std::shared_ptr<const TextMetric> HostTextFactory::metric_for(std::string_view font) {
  // Made anew for each text, so changing the fixed advance later does not affect texts that
  // already exist.
  if (fixed_advance_ > 0) return std::make_shared<FixedMetric>(fixed_advance_, fixed_line_height_);
  int px = pixel_size(font);
  if (!font_loaded()) {
    // Without the font file: a stand-in metric of the same size, still deterministic.
    return std::make_shared<FixedMetric>(px * 0.6, px * 1.2);
  }
  // Keyed by pixel size alone because there is only one font file: "Common Normal" and "Common
  // Bold", both 20 by default, share a metric and its cached advances.
  auto& m = by_size_[px];
  if (!m) {
    m = std::make_shared<FreeTypeMetric>(face_, face_->face, px);
  }
  return m;
}

std::unique_ptr<BitmapText> HostTextFactory::make_text(std::string_view font, double zoom) {
  return std::make_unique<HostBitmapText>(std::string(font), zoom, metric_for(font));
}

}  // namespace qlv::host
