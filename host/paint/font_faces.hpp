#pragma once
// The font files the host measures text with, opened once each as cairo font faces through
// FreeType, so pictures show the same glyphs at the same sizes as were measured.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

namespace qlv::host::paint {

struct FontFace {
  cairo_font_face_t* face = nullptr;  // owned by the cache
  // Per pixel of size, from the font's own design units.
  double ascent = 0.8, descent = 0.2;
  unsigned glyph(char32_t c) const;
  void* ft_face = nullptr;
};

class FontFaces {
 public:
  FontFaces();
  ~FontFaces();
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  // The face of a font file; null when it cannot be opened (remembered as such).
  const FontFace* get(const std::string& file);

 private:
  std::map<std::string, std::unique_ptr<FontFace>> faces_;
};

}  // namespace qlv::host::paint
