#pragma once
// The font files the host measures text with, opened once each as cairo font faces through
// FreeType, so pictures show the same glyphs at the same sizes as were measured.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

  // The face of a font file (the index-th of a collection); null when it cannot be opened
  // (remembered as such).
  const FontFace* get(const std::string& file, int index = 0);

 private:
  // By file and index, found without copying the file's name.
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const int order = std::string_view(a.first).compare(std::string_view(b.first));
      return order < 0 || (order == 0 && a.second < b.second);
    }
  };
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>, Less> faces_;
};

}  // namespace qlv::host::paint
