#pragma once
// Neon glass: a nine-slice box that stretches a picture to any size without stretching its
// corners, and the glass panel made of it (a dark fill, a coloured frame and its halo).
//
// Both answer "Resize" {w, h}. Objects are centred on their own origin.

#include <optional>
#include <span>
#include <string>

#include "look/look.hpp"
#include "scene/actor.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"

namespace qlv::Look {

struct NineSliceParams {
  std::string Texture{};  // the picture's path
  double w = 0, h = 0;    // the box's size
  double corner = 0;      // a corner of the picture, in its pixels
  double unit = 0.5;      // theme units one pixel of the picture takes
  std::optional<scene::BlendMode> blend{};
  bool hollow = false;  // leaves the middle piece out
};

// The picture's own size in pixels, for laying the quads.
struct PictureSize {
  double width = 0, height = 0;
};

// The quads of a nine-slice box of that size over a picture of that size: row by row from the
// top, left to right, each as top left, bottom left, bottom right, top right; opaque white. The
// corner on screen is the smallest of corner x unit, w / 2 and h / 2. Writes 36 vertices (32
// when hollow) into `out` and answers how many.
std::size_t NineSliceVertices(const NineSliceParams& p, PictureSize picture,
                              std::span<scene::Vertex, 36> out);

// One mesh that draws the box in one batch, tinted by its own colour. "Resize" {w, h}: either
// may be missing and keeps its value.
scene::Mesh NineSlice(const NineSliceParams& p);

// The frame picture's line: its inner edge lies this far in from the box's edge and curves with
// this radius there.
inline constexpr double FRAME_LINE = 2.25;
inline constexpr double FRAME_RADIUS = 13.75;
inline constexpr double kDefaultPanelFill = 0.72;

struct PanelParams {
  double w = 64, h = 64;
  Color color = Colors.Cyan;     // the frame's and the halo's colour
  bool glow = false;             // adds the halo
  std::optional<double> fill{};  // the fill's alpha; 0 counts, only a missing value is 0.72
  // The fill is the same dark blue right up to the frame's line, whatever the frame's colour.
  bool hollow = false;
  std::string Name{};
};

// The rounded fill of a hollow panel of that size: a fan of 38 vertices from the centre around
// the four corners clockwise from the top right, nine points a corner, closed on its first arc
// point; opaque white (the mesh's own colour tints it).
void RoundedFillVertices(double w, double h, std::span<scene::Vertex, 38> out);

// The glass panel: "Fill" (or, hollow, the rounded fill over the others), "Glow" when asked for
// and "Frame". "Resize" {w, h} reshapes the fill to (w - 8) x (h - 8) (hollow: the rounded fill),
// the frame to w x h and the halo to (w + 64) x (h + 64), however the command reaches them.
scene::Frame Panel(const System& sys, const PanelParams& p);

}  // namespace qlv::Look
