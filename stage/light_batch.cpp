/*
 * Builds the lights' quads as one additive mesh and rewrites its vertices in place. Quad i owns
 * vertices 4i to 4i + 3, and building, placing, colouring and counting all rely on that layout.
 * Callers keep i below count().
 */
#include "stage/light_batch.hpp"

#include <span>

#include "scene/runtime.hpp"

namespace qlv::Stage {

scene::Mesh LightBatch::Make(const std::string& texture, std::size_t n) {
  double ru = 1, rv = 1;
  // With no texture info, or a size of zero, ru and rv stay 1 and the quads map the whole texture.
  if (TextureInfo* info = scene::Runtime::Current().textures())
    if (std::optional<TextureSize> size = info->size(texture);
        size && size->texture_width > 0 && size->texture_height > 0) {
      ru = size->image_width / size->texture_width;
      rv = size->image_height / size->texture_height;
    }
  scene::Mesh mesh = scene::Mesh::make(scene::MeshMode::Quads).texture(texture);
  mesh.blend(scene::BlendMode::Add);
  std::span<scene::Vertex> v = mesh.vertices(4 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const Color clear{1, 1, 1, 0};
    v[4 * i + 0] = {0, 0, 0, clear, 0, 0};
    v[4 * i + 1] = {0, 0, 0, clear, 0, rv};
    v[4 * i + 2] = {0, 0, 0, clear, ru, rv};
    v[4 * i + 3] = {0, 0, 0, clear, ru, 0};
  }
  return mesh;
}

void LightBatch::place(std::size_t i, double x, double y, double w, double h) {
  // Asks for the count the mesh already has, so this yields writable vertices and keeps the
  // batch's size.
  std::span<scene::Vertex> v = mesh_->vertices(mesh_->vertices().size());
  const double l = x - w / 2, r = x + w / 2, t = y - h / 2, b = y + h / 2;
  v[4 * i + 0].x = l, v[4 * i + 0].y = t;
  v[4 * i + 1].x = l, v[4 * i + 1].y = b;
  v[4 * i + 2].x = r, v[4 * i + 2].y = b;
  v[4 * i + 3].x = r, v[4 * i + 3].y = t;
}

void LightBatch::corners(std::size_t i, const scene::Vertex& a, const scene::Vertex& b,
                         const scene::Vertex& c, const scene::Vertex& d) {
  std::span<scene::Vertex> v = mesh_->vertices(mesh_->vertices().size());
  v[4 * i + 0] = a;
  v[4 * i + 1] = b;
  v[4 * i + 2] = c;
  v[4 * i + 3] = d;
}

void LightBatch::color(std::size_t i, const Color& c) {
  std::span<scene::Vertex> v = mesh_->vertices(mesh_->vertices().size());
  for (std::size_t k = 0; k < 4; ++k) v[4 * i + k].color = c;
}

const Color& LightBatch::color(std::size_t i) const {
  // Reads the first corner for all four, which holds while colours come from color(); corners()
  // can give each corner its own.
  return mesh_->vertices()[4 * i].color;
}

}  // namespace qlv::Stage
