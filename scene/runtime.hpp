#pragma once
// What the display objects of one host reach the platform through: font metrics for text,
// picture sizes for sprites, the sound player for sound objects, and the render targets by
// their texture names. Each host owns one and gives it to every scene it makes; an object
// attached to a scene asks that scene's runtime, an object off screen asks the runtime in scope
// (Runtime::Scope, set by whoever builds or runs trees: the screen manager, a test fixture),
// and with none in scope the plain defaults: fixed-advance fonts (10 wide, 20 tall), no
// pictures, silence and a table of render targets of their own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fonts.hpp"
#include "platform/sound_objects.hpp"
#include "platform/textures.hpp"

namespace qlv::scene {

class RenderTarget;

class Runtime {
 public:
  // Anything null takes the plain default.
  explicit Runtime(Fonts* fonts = nullptr, TextureInfo* textures = nullptr,
                   SoundPlayer* sounds = nullptr);
  // Render targets still registered here are let go: they hold their name nowhere after.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Never null: the fixed-advance fonts when none are set.
  Fonts& fonts() const;
  TextureInfo* textures() const { return textures_; }
  SoundPlayer* sounds() const { return sounds_; }
  // What is measured or loaded after a change follows it; what was measured before stays.
  void set_fonts(Fonts* fonts) { fonts_ = fonts; }
  void set_textures(TextureInfo* textures) { textures_ = textures; }
  void set_sounds(SoundPlayer* sounds) { sounds_ = sounds; }

  // The live render target holding a texture name here; null when none does.
  RenderTarget* find_render_target(std::string_view texture_name) const;
  std::size_t render_target_count() const { return targets_.size(); }

  // The runtime of the innermost live scope, else the plain defaults.
  static Runtime& Current();
  // The plain defaults: what is used with nothing in scope.
  static Runtime& Defaults();

  // Puts a runtime in scope for its lifetime. Scopes nest; when one ends, the one it covered is
  // in scope again, whichever order they end in.
  class Scope {
   public:
    explicit Scope(Runtime& runtime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class Runtime;
    Runtime& runtime_;
    Scope* outer_;
    Scope* inner_ = nullptr;
  };

 private:
  friend class RenderTarget;
  // Registers a render target under its texture name; false when another holds the name.
  bool claim(const std::string& texture_name, RenderTarget* target);
  // Hands a held name over to another object (a render target moved).
  void hand_over(std::string_view texture_name, RenderTarget* from, RenderTarget* to);
  void release(std::string_view texture_name, const RenderTarget* target);

  Fonts* fonts_;
  TextureInfo* textures_;
  SoundPlayer* sounds_;
  std::map<std::string, RenderTarget*, std::less<>> targets_;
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
