#pragma once
// A picture from a file, or from a render target by its texture name (found when loaded), both
// through its runtime (scene/runtime.hpp): its scene's, or off screen the one in scope as it is
// loaded; attached to a scene of another runtime, it finds its picture's size again there.
//
// File-name hints: " WxH" (as in "arrows 4x2.png") cuts the picture into W columns and H rows
// of frames, numbered left to right, top to bottom, each frame's size being the set size;
// "(doubleres)" marks a picture drawn at twice the density, so its size counts half;
// "(stretch)" and "(mipmaps)" are ways of loading that change nothing about size or frames.
// "_blank" (or no path) is the blank graphic: no picture, nothing drawn, size 0.

#include <optional>
#include <string>
#include <string_view>

#include "platform/textures.hpp"
#include "scene/actor.hpp"
#include "scene/runtime.hpp"

namespace qlv::scene {

// A part of the texture in fractions of its size: left, top, right, bottom.
struct TextureRect {
  double left = 0, top = 0, right = 1, bottom = 1;
  friend bool operator==(const TextureRect&, const TextureRect&) = default;
};

struct SheetHint {
  int columns = 1, rows = 1;
  bool double_resolution = false;
  int frames() const { return columns * rows; }
};
// The hints in a path's file name.
SheetHint ParseSheetHint(std::string_view path);

class Sprite : public Chained<Sprite> {
 public:
  static constexpr double kDefaultFrameDelay = 0.1;  // seconds a frame while animating

  static Sprite make(std::string_view path = "");
  Sprite();

  // Loads the picture now (the sprite's texture may be swapped at any time). Its size becomes
  // the frame's size; the frame goes back to the first.
  Sprite& load(std::string_view path) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, load)
  const std::string& texture_path() const { return path_; }
  bool blank() const { return blank_; }
  // Whether the picture could be read (false for the blank graphic).
  bool has_texture() const { return size_.has_value(); }
  // The image's own size and the size of the texture it sits in.
  const std::optional<TextureSize>& texture_size() const { return size_; }
  // The runtime the picture was looked up in; null for the blank graphic.
  const Runtime* loaded_with() const { return runtime_; }

  int sheet_columns() const { return hint_.columns; }
  int sheet_rows() const { return hint_.rows; }
  int frame_count() const { return hint_.columns * hint_.rows; }
  // Shows a frame (wrapped into the frame count).
  Sprite& setstate(int frame) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, setstate)
  int frame_index() const { return frame_; }
  Sprite& animate(bool on) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, animate)
  Sprite& pause() & { return animate(false); }
  QLV_SCENE_RVALUE_SETTER(Sprite, pause)
  Sprite& play() & { return animate(true); }
  QLV_SCENE_RVALUE_SETTER(Sprite, play)
  bool animating() const { return animate_; }
  Sprite& setallstatedelays(double seconds) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, setallstatedelays)

  // The part of the texture to draw, in texture fractions; custom coordinates imply wrapping.
  Sprite& customtexturerect(double left, double top, double right, double bottom) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, customtexturerect)
  // Scrolls the texture coordinates by so much a second.
  Sprite& texcoordvelocity(double u, double v) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, texcoordvelocity)
  Sprite& texturewrapping(bool on) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, texturewrapping)
  Sprite& texturefiltering(bool on) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, texturefiltering)
  bool texture_wrapping() const { return wrapping_; }
  bool texture_filtering() const { return filtering_; }
  // What is drawn now: the frame (or custom part), with the scroll and any crop to a box.
  TextureRect texture_rect() const;

  // Zooms to fit inside the box (or to cover it) keeping the frame's shape, centred on it.
  Sprite& scaletofit(double left, double top, double right, double bottom) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, scaletofit)
  Sprite& scaletocover(double left, double top, double right, double bottom) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, scaletocover)
  // Covers a box of w by h and crops what overflows: the size becomes w by h at zoom 1.
  Sprite& cropto(double w, double h) &;
  QLV_SCENE_RVALUE_SETTER(Sprite, cropto)

 protected:
  void update_self(TimeUnits units) override;
  void on_attach() override;

 private:
  // The picture's size as `runtime` knows it.
  void look_up(Runtime& runtime);
  double frame_width() const;
  double frame_height() const;
  Sprite& zoom_into_box(double left, double top, double right, double bottom, bool cover);

  std::string path_;
  bool blank_ = true;
  std::optional<TextureSize> size_;
  const Runtime* runtime_ = nullptr;
  SheetHint hint_;
  int frame_ = 0;
  bool animate_ = false;
  // In time units: frames step on whole counts, never on a sum of seconds.
  TimeUnits frame_delay_ = UnitsIn(kDefaultFrameDelay), frame_time_ = 0;
  std::optional<TextureRect> custom_;
  TextureRect crop_{};  // the part of the frame a cropto() keeps, in frame fractions
  // The scroll is the one reached when the velocity was set plus the velocity times the time
  // since.
  double scroll_u() const;
  double scroll_v() const;
  double velocity_u_ = 0, velocity_v_ = 0, scroll_base_u_ = 0, scroll_base_v_ = 0;
  TimeUnits scroll_time_ = 0;
  bool wrapping_ = false, filtering_ = true;
};

}  // namespace qlv::scene
