#pragma once
// Font metrics: how wide each character of a named font is and how tall its lines are, in
// unzoomed units at the font's own size.

#include <memory>
#include <string_view>

namespace qlv {

// One font at its size. Advances are asked for often (text is measured again after every
// change): implementations cache them.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual double advance(char32_t c) const = 0;
  virtual double line_height() const = 0;
};

class Fonts {
 public:
  virtual ~Fonts() = default;
  // The metrics of a font name ("Common Normal", "QLV Body 22"); never null (an unknown name
  // gets a fallback font). The metrics stay valid as long as someone holds them.
  virtual std::shared_ptr<const FontMetrics> metrics(std::string_view font) = 0;
};

}  // namespace qlv
