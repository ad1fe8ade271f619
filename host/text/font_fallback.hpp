#pragma once
// The fonts that stand in for a role font's missing characters: a title in Japanese, Chinese or
// Korean is drawn in an installed font that has those characters instead of as boxes. The list
// is asked of fontconfig once per program: the installed sans-serif fonts in fontconfig's order,
// each adding characters the ones before it lack. Per character, the first font of the list
// that has it is chosen; the host's metrics and its painter both choose through this, so what
// was measured is what is drawn.

#include <memory>
#include <string>
#include <vector>

namespace qlv::host {

struct FallbackFont {
  std::string file;
  int index = 0;  // the face in a font collection
  friend bool operator==(const FallbackFont&, const FallbackFont&) = default;
};

class FontFallback {
 public:
  // No fonts: every missing character stays missing.
  FontFallback();
  // These font files, in order (a file that cannot be read has no characters).
  explicit FontFallback(std::vector<FallbackFont> fonts);
  ~FontFallback();
  FontFallback(const FontFallback&) = delete;
  FontFallback& operator=(const FontFallback&) = delete;

  // The installed fonts, asked of fontconfig on the first call and the same afterwards. The
  // order does not depend on the locale.
  static std::shared_ptr<const FontFallback> Installed();

  const std::vector<FallbackFont>& fonts() const { return fonts_; }
  // The first font that has a glyph for the character; -1 when none has.
  int font_for(char32_t c) const;

 private:
  std::vector<FallbackFont> fonts_;
  std::vector<void*> charsets_;  // each font's characters (fontconfig's), null when unknown
};

}  // namespace qlv::host
