#pragma once
// What the display objects ask of the platform, installed once for the program by whoever runs
// the scene (the host at start, a test for its own fixture): font metrics for text, picture
// sizes for sprites and the sound player for sound objects. Anything left null has a plain
// default: fixed-advance fonts (10 wide, 20 tall), no pictures and silence. The beat effects
// follow is each scene's own (scene/beat.hpp).

#include <memory>
#include <string_view>

#include "platform/fonts.hpp"
#include "platform/sound_objects.hpp"
#include "platform/textures.hpp"
#include "scene/beat.hpp"

namespace qlv::scene {

struct Context {
  Fonts* fonts = nullptr;
  TextureInfo* textures = nullptr;
  SoundPlayer* sounds = nullptr;
};

// The context in force, with the defaults filled in for what is null (never null itself).
Fonts& CurrentFonts();
TextureInfo* CurrentTextures();
SoundPlayer* CurrentSounds();
const Context& CurrentContext();

// Installs a context for its lifetime; the one before comes back when it ends. Scopes nest.
class ContextScope {
 public:
  explicit ContextScope(Context context);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Context previous_;
};

// Every character `advance` wide, every line `line_height` tall (the advance when 0): exact
// numbers for tests, whatever the font name.
class FixedAdvanceFonts : public Fonts {
 public:
  explicit FixedAdvanceFonts(double advance = 10, double line_height = 0);
  std::shared_ptr<const FontMetrics> metrics(std::string_view font) override;

 private:
  std::shared_ptr<const FontMetrics> metrics_;
};

}  // namespace qlv::scene
