#include "host/text/font_fallback.hpp"

#include <fontconfig/fontconfig.h>
// After fontconfig.h, whose types it uses.
#include <fontconfig/fcfreetype.h>

#include <utility>

namespace qlv::host {

namespace {

const FcChar8* Chars(const char* s) {
  return reinterpret_cast<const FcChar8*>(s);
}

// A copy of the pattern's characters, null when it has none.
FcCharSet* CharsOf(FcPattern* pattern) {
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &set) != FcResultMatch || !set) return nullptr;
  return FcCharSetCopy(set);
}

}  // namespace

FontFallback::FontFallback() = default;

FontFallback::FontFallback(std::vector<FallbackFont> fonts) : fonts_(std::move(fonts)) {
  for (const FallbackFont& font : fonts_) {
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(Chars(font.file.c_str()),
                                         static_cast<unsigned>(font.index), nullptr, &count);
    charsets_.push_back(pattern ? CharsOf(pattern) : nullptr);
    if (pattern) FcPatternDestroy(pattern);
  }
}

FontFallback::~FontFallback() {
  for (void* set : charsets_)
    if (set) FcCharSetDestroy(static_cast<FcCharSet*>(set));
}

std::shared_ptr<const FontFallback> FontFallback::Installed() {
  static const std::shared_ptr<const FontFallback> installed = [] {
    auto out = std::make_shared<FontFallback>();
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = config ? FcNameParse(Chars("sans-serif")) : nullptr;
    if (!pattern) {
      if (config) FcConfigDestroy(config);
      return std::shared_ptr<const FontFallback>(std::move(out));
    }
    // A fixed language, so the order is the same whatever the locale says.
    FcPatternAddString(pattern, FC_LANG, Chars("en"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that adds no character to the ones before it is left out.
    if (FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
      for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        // Bitmap fonts have no sizes but their own: only outlines scale to every pixel size.
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
          continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcCharSet* chars = CharsOf(font);
        if (!chars) continue;
        out->fonts_.push_back({reinterpret_cast<const char*>(file), index});
        out->charsets_.push_back(chars);
      }
      FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return std::shared_ptr<const FontFallback>(std::move(out));
  }();
  return installed;
}

int FontFallback::font_for(char32_t c) const {
  for (std::size_t i = 0; i < charsets_.size(); ++i)
    if (charsets_[i] && FcCharSetHasChar(static_cast<const FcCharSet*>(charsets_[i]), c))
      return static_cast<int>(i);
  return -1;
}

}  // namespace qlv::host
