/*
 * Opens font files through FreeType, wraps them as cairo faces and keeps them for the life of the
 * cache. Looking up a glyph goes straight to the FreeType face underneath.
 */
#include "host/paint/font_faces.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace qlv::host::paint {

namespace {
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}

// One FreeType library for the program, never closed: cairo may keep a face (and with it our
// FreeType face) in its font caches after we let go of it.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library ft = nullptr;
    return FT_Init_FreeType(&ft) == 0 ? ft : nullptr;
  }();
  return library;
}
}  // namespace

unsigned FontFace::glyph(char32_t c) const {
  return ft_face ? FT_Get_Char_Index(static_cast<FT_Face>(ft_face), c) : 0;
}

FontFaces::FontFaces() = default;

FontFaces::~FontFaces() {
  // Drops the cache's reference; the FreeType face goes through DoneFace once cairo lets go of its
  // last one.
  for (auto& [file, face] : faces_)
    if (face) cairo_font_face_destroy(face->face);
}

const FontFace* FontFaces::get(const std::string& file, int index) {
  auto it = faces_.find(std::pair<std::string_view, int>(file, index));
  if (it != faces_.end()) return it->second.get();
  std::unique_ptr<FontFace> out;
  FT_Face ft = nullptr;
  if (Library() && FT_New_Face(Library(), file.c_str(), index, &ft) == 0) {
    out = std::make_unique<FontFace>();
    out->face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // Ties the FreeType face to the cairo face's lifetime. If that fails, nothing else would free
    // it, so both are released here.
    if (cairo_font_face_set_user_data(out->face, &kFaceKey, ft, DoneFace) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(out->face);
      FT_Done_Face(ft);
      out.reset();
    } else {
      out->ft_face = ft;
      if (ft->units_per_EM > 0) {
        // An ascender of 1900 in an em of 2000 gives 0.95; FreeType's descender is usually
        // negative, hence the sign change.
        out->ascent = static_cast<double>(ft->ascender) / ft->units_per_EM;
        out->descent = -static_cast<double>(ft->descender) / ft->units_per_EM;
      }
    }
  }
  return faces_.emplace(std::pair(file, index), std::move(out)).first->second.get();
}

}  // namespace qlv::host::paint
