#include "host/text/fonts.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "scene/runtime.hpp"

namespace qlv::host {

// Owns the FreeType library handle, null when initialisation failed. Faces hold it through shared
// pointers, as it must be released after the last face made from it.
struct HostFonts::Library {
  FT_Library library = nullptr;
  Library() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Library() {
    if (library) FT_Done_FreeType(library);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// One font file, shared by the metrics of every size made from it (they may outlive the host).
struct HostFonts::Face {
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  Face(std::shared_ptr<Library> lib, const std::string& file) : library(std::move(lib)) {
    if (!library->library || FT_New_Face(library->library, file.c_str(), 0, &face) != 0)
      face = nullptr;
  }
  // The destructor body runs before the members are destroyed, so the face is closed while the
  // library is still held.
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

// The faces of the fallback fonts, each opened when a character first needs it; shared by the
// metrics of every font (they may outlive the host).
class FallbackFaces {
 public:
  // The vectors are sized from the member fallback_, since the parameter has been moved from by
  // then. This relies on fallback_ being declared before faces_ and opened_.
  FallbackFaces(std::shared_ptr<void> library_keeper, FT_Library library,
                std::shared_ptr<const FontFallback> fallback)
      : keeper_(std::move(library_keeper)),
        library_(library),
        fallback_(std::move(fallback)),
        faces_(fallback_->fonts().size()),
        opened_(fallback_->fonts().size(), false) {}
  ~FallbackFaces() {
    for (FT_Face f : faces_)
      if (f) FT_Done_Face(f);
  }
  FallbackFaces(const FallbackFaces&) = delete;
  FallbackFaces& operator=(const FallbackFaces&) = delete;

  // The face of the first fallback font with the character; null when none has it.
  FT_Face face_for(char32_t c) {
    const int k = fallback_->font_for(c);
    if (k < 0) return nullptr;
    const auto i = static_cast<std::size_t>(k);
    if (!opened_[i]) {
      // Marked before the attempt, so a file that fails to open stays null and is not tried again
      // for every character.
      opened_[i] = true;
      const FallbackFont& font = fallback_->fonts()[i];
      if (!library_ || FT_New_Face(library_, font.file.c_str(), font.index, &faces_[i]) != 0)
        faces_[i] = nullptr;
    }
    return faces_[i];
  }

 private:
  // Keeps the library behind the raw handle alive until the destructor has closed the faces.
  std::shared_ptr<void> keeper_;
  FT_Library library_;
  std::shared_ptr<const FontFallback> fallback_;
  std::vector<FT_Face> faces_;
  std::vector<bool> opened_;
};

namespace {

// The stand-in for a font without its file: deterministic, of about the font's size.
constexpr int kStandInPixels = 20;

class FreeTypeMetrics : public FontMetrics {
 public:
  // The face must not be null: the constructor selects the size on it and reads its metrics at
  // once.
  FreeTypeMetrics(std::shared_ptr<void> face_keeper, FT_Face face, int pixels,
                  std::shared_ptr<FallbackFaces> fallback)
      : keeper_(std::move(face_keeper)),
        face_(face),
        pixels_(pixels),
        fallback_(std::move(fallback)) {
    select();
    // FreeType gives scaled metrics in 64ths of a pixel, so a height of 1536 is 24 pixels. The
    // value belongs to the size selected just before.
    line_height_ = static_cast<double>(face_->size->metrics.height) / 64.0;
    // A negative value marks an advance not loaded yet. A failed load stores 0, so it is not
    // repeated.
    small_.fill(-1);
  }
  double advance(char32_t c) const override {
    // Characters below 256 use the flat array; the others go through the hash map.
    if (c < small_.size()) {
      double& a = small_[c];
      if (a < 0) a = load(c);
      return a;
    }
    auto it = large_.find(c);
    if (it != large_.end()) return it->second;
    return large_.emplace(c, load(c)).first->second;
  }
  double line_height() const override { return line_height_; }

 private:
  void select() const { FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels_)); }
  double load(char32_t c) const {
    FT_Face face = face_;
    // Glyph index 0 means the face lacks the character. The fallback face is checked as well
    // before it is used; if it has no glyph either, the font's own missing-glyph shape is
    // measured.
    if (FT_Get_Char_Index(face_, c) == 0 && fallback_)
      if (FT_Face other = fallback_->face_for(c); other && FT_Get_Char_Index(other, c) != 0)
        face = other;
    // The face is shared with other sizes.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels_));
    if (FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
    return static_cast<double>(face->glyph->advance.x) / 64.0;
  }

  std::shared_ptr<void> keeper_;
  FT_Face face_;
  int pixels_;
  std::shared_ptr<FallbackFaces> fallback_;
  double line_height_ = 0;
  mutable std::array<double, 256> small_;
  mutable std::unordered_map<char32_t, double> large_;
};

}  // namespace

HostFonts::HostFonts() : library_(std::make_shared<Library>()) {
  set_fallback(FontFallback::Installed());
}

void HostFonts::set_fallback(std::shared_ptr<const FontFallback> fallback) {
  // Null becomes an empty list, so fallback_ can always be dereferenced.
  fallback_ = fallback ? std::move(fallback) : std::make_shared<const FontFallback>();
  fallback_faces_ = std::make_shared<FallbackFaces>(library_, library_->library, fallback_);
  // Cached metrics hold the previous fallback faces and advances measured with them. Metrics
  // already handed out keep those faces alive and do not change.
  metrics_.clear();
}

HostFonts::~HostFonts() = default;

std::optional<FontEntry> HostFonts::resolve(std::string_view font) const {
  return table_.resolve(font, log_);
}

const SheetFont* HostFonts::sheet_font(std::string_view font) const {
  // The leading slash also guarantees that the search for the last slash below finds one.
  if (!files_ || !font.starts_with('/')) return nullptr;
  auto it = sheet_fonts_.find(font);
  if (it == sheet_fonts_.end()) {
    // An empty result is cached too, whether the description was missing or did not parse, so a
    // description added later under the same name is not noticed.
    std::optional<SheetFont> sheet;
    const std::string description = std::string(font) + ".ini";
    if (const std::optional<std::string> text = files_->read(description)) {
      std::string error;
      const std::size_t slash = font.find_last_of('/');
      sheet = ParseSheetFont(*text, std::string(font.substr(0, slash)), error);
      if (!sheet && log_) log_->error("The font description " + description + ": " + error);
    }
    it = sheet_fonts_.emplace(std::string(font), std::move(sheet)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// Leaves the cached metrics alone: they are bypassed while fixed_ is set and used again once it is
// reset.
void HostFonts::set_fixed_advance(double advance, double line_height) {
  if (advance > 0)
    fixed_ = scene::FixedAdvanceFonts(advance, line_height).metrics({});
  else
    fixed_.reset();
}

std::shared_ptr<HostFonts::Face> HostFonts::face(const std::string& file) {
  auto it = faces_.find(file);
  if (it != faces_.end()) return it->second;
  auto f = std::make_shared<Face>(library_, file);
  // The failed face is replaced by null before it is cached, so callers need to test only the
  // pointer and the error is logged once per file.
  if (!f->face) {
    if (log_) log_->error("Could not read the font file " + file);
    f.reset();
  }
  return faces_.emplace(file, std::move(f)).first->second;
}

bool HostFonts::font_loaded(std::string_view font) {
  if (sheet_font(font)) return true;
  const std::optional<FontEntry> entry = resolve(font);
  return entry && face(entry->file);
}

std::shared_ptr<const FontMetrics> HostFonts::metrics(std::string_view font) {
  if (fixed_) return fixed_;
  if (const SheetFont* sheet = sheet_font(font)) {
    // Size 0 keeps sheet fonts apart from table fonts, whose sizes are at least 1.
    auto& m = metrics_[{std::string(font), 0}];
    if (!m) m = scene::FixedAdvanceFonts(sheet->advance, sheet->line_height).metrics({});
    return m;
  }
  const std::optional<FontEntry> entry = resolve(font);
  const std::string file = entry ? entry->file : std::string();
  const int px = entry ? entry->pixels : kStandInPixels;
  // The key is the file and size, not the name, so names that share both get the same metrics
  // object and its cached advances.
  auto& m = metrics_[{file, px}];
  if (m) return m;
  std::shared_ptr<Face> f = file.empty() ? nullptr : face(file);
  if (f)
    m = std::make_shared<FreeTypeMetrics>(f, f->face, px, fallback_faces_);
  else
    m = scene::FixedAdvanceFonts(px * 0.6, px * 1.2).metrics({});
  return m;
}

}  // namespace qlv::host
