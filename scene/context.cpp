/*
 * Keeps one program-wide context that the look-up functions read; a ContextScope replaces it and
 * restores the former one.
 */
#include "scene/context.hpp"

namespace qlv::scene {

namespace {

class FixedMetrics : public FontMetrics {
 public:
  FixedMetrics(double advance, double line_height) : advance_(advance), line_(line_height) {}
  double advance(char32_t) const override { return advance_; }
  double line_height() const override { return line_; }

 private:
  double advance_, line_;
};

Context& Installed() {
  static Context context;
  return context;
}

}  // namespace

FixedAdvanceFonts::FixedAdvanceFonts(double advance, double line_height)
    : metrics_(std::make_shared<FixedMetrics>(advance, line_height > 0 ? line_height : advance)) {}

std::shared_ptr<const FontMetrics> FixedAdvanceFonts::metrics(std::string_view) {
  return metrics_;
}

Fonts& CurrentFonts() {
  if (Installed().fonts) return *Installed().fonts;
  static FixedAdvanceFonts fallback(10, 20);
  return fallback;
}

TextureInfo* CurrentTextures() {
  return Installed().textures;
}

SoundPlayer* CurrentSounds() {
  return Installed().sounds;
}

const Context& CurrentContext() {
  return Installed();
}

// The old context is copied before the body overwrites it, so nested scopes must end in reverse
// order. Only pointers are stored, so what they point to must outlive the scope.
ContextScope::ContextScope(Context context) : previous_(Installed()) {
  Installed() = context;
}

ContextScope::~ContextScope() {
  Installed() = previous_;
}

}  // namespace qlv::scene
