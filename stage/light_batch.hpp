#pragma once
// A batch of lights: quads of one texture that follow each other in a stage's draw order, kept
// as one vertex mesh drawn additively in one go. Each quad has four corners and one colour its
// corners share (white at alpha 0 when built) and maps the whole image of the texture (its
// coordinates scaled by the image's size over the texture's, as an image may sit in a larger
// texture). The stage's per-frame work places the quads and changes their colours in place, so
// a steady frame allocates nothing.

#include <cstddef>
#include <string>

#include "platform/color.hpp"
#include "scene/mesh.hpp"

namespace qlv::Stage {

class LightBatch {
 public:
  // Builds the mesh of n quads on the texture (through the runtime in scope for its size).
  static scene::Mesh Make(const std::string& texture, std::size_t n);

  explicit LightBatch(scene::Mesh& mesh) : mesh_(&mesh) {}
  std::size_t count() const { return mesh_->vertices().size() / 4; }
  // Puts quad i where a sprite centred at (x, y) and sized w by h would be: corners top left,
  // bottom left, bottom right, top right.
  void place(std::size_t i, double x, double y, double w, double h);
  // Puts quad i on four corners, in that order.
  void corners(std::size_t i, const scene::Vertex& a, const scene::Vertex& b,
               const scene::Vertex& c, const scene::Vertex& d);
  // Gives quad i the colour (its four corners share it).
  void color(std::size_t i, const Color& c);
  // Quad i's colour now.
  const Color& color(std::size_t i) const;

 private:
  scene::Mesh* mesh_;
};

}  // namespace qlv::Stage
