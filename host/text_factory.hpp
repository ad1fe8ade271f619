#pragma once
// Text objects measured the way the engine measures its bitmap fonts: each font name has a fixed
// pixel size, glyph advances come from DejaVu Sans through FreeType, and a fixed-advance metric
// (every character the same width) can be switched on for exact tests.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.hpp"

namespace qlv::host {

// Character widths and line height of one font at its size.
class TextMetric {
 public:
  virtual ~TextMetric() = default;
  virtual double advance(char32_t c) const = 0;
  virtual double line_height() const = 0;
};

class HostBitmapText : public BitmapText {
 public:
  HostBitmapText(std::string font, double zoom, std::shared_ptr<const TextMetric> metric);

  std::string_view name() const override { return name_; }
  std::vector<Actor*> children() const override { return {}; }
  void set_name(std::string name) { name_ = std::move(name); }

  void set_text(std::string text) override;
  const std::string& text() const override { return text_; }
  double width() const override { return width_; }
  double height() const override { return height_; }
  void set_wrap_width_pixels(double w) override;
  void add_attribute(const TextAttribute& attr) override { attributes_.push_back(attr); }
  void clear_attributes() override { attributes_.clear(); }
  const std::vector<TextAttribute>& attributes() const override { return attributes_; }

  // The lines as laid out after wrapping.
  const std::vector<std::u32string>& lines() const { return lines_; }
  const std::string& font() const { return font_; }
  double zoom() const { return zoom_; }
  double wrap_width() const { return wrap_width_; }

 private:
  void layout();
  double line_width(std::u32string_view line) const;

  std::string name_;
  std::string font_;
  double zoom_ = 1;
  std::shared_ptr<const TextMetric> metric_;
  std::string text_;
  double wrap_width_ = -1;  // negative: no wrapping
  std::vector<std::u32string> lines_;
  double width_ = 0, height_ = 0;
  std::vector<TextAttribute> attributes_;
};

class HostTextFactory : public TextFactory {
 public:
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kDefaultPixels = 20;

  HostTextFactory();
  ~HostTextFactory() override;

  std::unique_ptr<BitmapText> make_text(std::string_view font, double zoom = 1.0) override;

  // Later text objects use a fixed advance: every character `advance` wide, lines
  // `line_height` tall (the advance when not given). 0 switches back to the font.
  void set_fixed_advance(double advance, double line_height = 0);
  // The pixel size of a font name; unknown names get the default.
  int pixel_size(std::string_view font) const;
  void set_pixel_size(const std::string& font, int pixels) { sizes_[font] = pixels; }
  // Whether the font file could be read (without it every font falls back to fixed advances).
  bool font_loaded() const;

 private:
  std::shared_ptr<const TextMetric> metric_for(std::string_view font);

  struct FontFace;
  std::shared_ptr<FontFace> face_;  // shared with the metrics, which may outlive the factory
  std::map<std::string, int, std::less<>> sizes_;
  std::map<int, std::shared_ptr<const TextMetric>> by_size_;
  double fixed_advance_ = 0, fixed_line_height_ = 0;
};

}  // namespace qlv::host
