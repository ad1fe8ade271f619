#include "scene/qr_code.hpp"

#include <cstddef>

#include "scene/quad.hpp"

namespace qlv::scene {

std::vector<Vertex> QrVertices(const QrRows& rows, double size) {
  std::vector<Vertex> out;
  const std::size_t n = rows.size();
  if (n == 0) return out;
  const double cell = size / static_cast<double>(n + 2 * kQrQuietZone);
  const Color black{0, 0, 0, 1};
  for (std::size_t y = 0; y < n; ++y) {
    const std::size_t columns = rows[y].size() < n ? rows[y].size() : n;
    for (std::size_t x = 0; x < columns; ++x) {
      if (rows[y][x] != '1') continue;
      const double left = static_cast<double>(x + kQrQuietZone) * cell - size / 2;
      const double top = static_cast<double>(y + kQrQuietZone) * cell - size / 2;
      out.push_back({.x = left, .y = top, .color = black});
      out.push_back({.x = left + cell, .y = top, .color = black});
      out.push_back({.x = left + cell, .y = top + cell, .color = black});
      out.push_back({.x = left, .y = top + cell, .color = black});
    }
  }
  return out;
}

Frame MakeQrCode(const QrRows& rows, double size) {
  Frame code = Frame::make();
  code.add(Quad::make().name("Margin").size(size, size).diffuse(Color{1, 1, 1, 1}));
  code.add(Mesh::make(MeshMode::Quads).name("Modules").sharp(true));
  SetQrRows(code, rows, size);
  return code;
}

void SetQrRows(Frame& code, const QrRows& rows, double size) {
  if (Mesh* modules = code.child_as<Mesh>("Modules")) modules->set_vertices(QrVertices(rows, size));
}

}  // namespace qlv::scene
