#pragma once
// The host's painter: draws a whole screen (its trees in order: the screen's layers, the system
// layer, the top modal screen) into a picture with cairo, the screen's size in units scaled to
// the picture's size in pixels.
//
// What is drawn: quads in their corner colours with crops, faded edges and glow; text in the
// font files and pixel sizes the host measured it with, laid out as the scene's Text laid it
// out (its lines, alignment, squeeze and zoom), with colour attributes, shadow, and a soft glow
// around halo fonts; a character its font lacks in the fallback font the metrics measured it in
// (host/text/font_fallback.hpp); sprites from PNG and JPEG files or from render targets (by texture
// name), with their texture coordinates, sheet frames, crops and scroll; meshes; every object's
// full placement, including the perspective of a frame with a field of view. Additive blending uses
// cairo's ADD operator. Colours and alphas past 1 are clamped here, and only here.
//
// Approximations: a sprite's picture is tinted by the mean of its corner colours (its corner
// alphas and fades are exact); a textured mesh triangle takes the mean colour of its vertices,
// a line segment the mean of its two ends (untextured triangles and quads shade per vertex);
// pictures and text under perspective are drawn in cells, each with the affine map fitting its
// corners. Models and sounds draw nothing on the flat screen; the 3D stage (scene::Stage) is
// rendered offscreen with its models by StageRenderer and laid over the screen. A frame's blend
// mode does not reach its children.
//
// A sprite whose picture cannot be found or read is drawn as an outlined box with a cross and
// its path, and the path is logged once. Render targets are drawn as their children are at the
// time of the picture.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/log.hpp"
#include "host/paint/stage_image.hpp"
#include "scene/actor.hpp"

namespace qlv::scene {
class Stage;
}

namespace qlv::host {

class HostFonts;
class HostTextures;

// A painted picture's pixels, 8 bits a channel, not premultiplied.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class PaintedImage {
 public:
  PaintedImage() = default;
  PaintedImage(int width, int height, std::vector<std::uint32_t> argb)
      : width_(width), height_(height), argb_(std::move(argb)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Outside the picture: a transparent black pixel.
  Pixel at(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> argb_;  // premultiplied, row by row
};

// The picture size for a screen of that many units: one pixel a unit (854x480 landscape,
// 640x1138 portrait).
std::pair<int, int> DefaultPictureSize(double width_units, double height_units);

class Painter {
 public:
  using Roots = std::vector<const scene::Actor*>;

  // Fonts resolve text's font names; textures find pictures on disk. All three must outlive
  // the painter.
  Painter(const HostFonts& fonts, const HostTextures& textures, HostLog& log);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The trees drawn in order over black. Null roots and roots under a hidden parent are
  // skipped.
  PaintedImage paint(const Roots& roots, double width_units, double height_units, int pixel_width,
                     int pixel_height);
  // The same, written as a PNG file atomically; false when the picture could not be made or
  // written, which the log counts as a failed write. With `within`, a file whose folder leads
  // out of that folder (through a link) is refused.
  bool paint_png(const Roots& roots, double width_units, double height_units, int pixel_width,
                 int pixel_height, const std::string& png_path, const std::string& within = {});

  // The 3D stage alone, rendered as a picture of a screen of width x height pixels draws it,
  // at the stage's presented size when it gives one (StageRenderer); false when it cannot be
  // drawn here (no offscreen OpenGL).
  bool render_stage(const scene::Stage& stage, int width, int height, paint::StageImage& out);

  // What the painter keeps from one picture to the next, in bytes: decoded picture files and
  // tinted copies of their parts, each within its bound; the most decoded picture files held at
  // once while the last picture was painted (within the bound, or the one picture larger than
  // it); and whether the 3D stage's OpenGL context is held (only after a picture with a stage).
  struct Kept {
    std::size_t pictures = 0, tinted = 0, pictures_while_painting = 0;
    bool stage_context = false;
  };
  Kept kept() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qlv::host
