/*
 * Builds a QR code as a white quad named "Margin" with a mesh of black quads named "Modules" added
 * after it. Both kinds of code share that frame and one quad builder, and differ in the cell:
 * QrVertices divides the size exactly, while SetQrRows rounds down to whole units and resizes the
 * margin to match. The setters find the parts by name, so a frame without "Modules" is left as it
 * is.
 */
#include "scene/qr_code.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "scene/quad.hpp"

namespace qlv::scene {

namespace {

// The dark modules of the rows as black quads (top left, top right, bottom right, bottom left),
// each `cell` wide, the first row's first module with its top-left corner at (start, start).
std::vector<Vertex> ModuleQuads(const QrRows& rows, double cell, double start) {
  std::vector<Vertex> out;
  const std::size_t n = rows.size();
  const Color black{0, 0, 0, 1};
  for (std::size_t y = 0; y < n; ++y) {
    // A short row is never read past its end: its missing modules stay light.
    const std::size_t columns = std::min(rows[y].size(), n);
    for (std::size_t x = 0; x < columns; ++x) {
      if (rows[y][x] != '1') continue;
      const double left = start + static_cast<double>(x) * cell;
      const double top = start + static_cast<double>(y) * cell;
      out.push_back({.x = left, .y = top, .color = black});
      out.push_back({.x = left + cell, .y = top, .color = black});
      out.push_back({.x = left + cell, .y = top + cell, .color = black});
      out.push_back({.x = left, .y = top + cell, .color = black});
    }
  }
  return out;
}

Frame WhiteSquareUnderModules(double size) {
  Frame code = Frame::make();
  code.add(Quad::make().name("Margin").size(size, size).diffuse(Color{1, 1, 1, 1}));
  code.add(Mesh::make(MeshMode::Quads).name("Modules").sharp(true));
  return code;
}

}  // namespace

std::vector<Vertex> QrVertices(const QrRows& rows, double size) {
  if (rows.empty()) return {};
  // The quiet zone counts on both sides: 21 rows at size 270 give 270 / 27 = 10, and the first
  // module starts at 30 - 135 = -105.
  const double cell = size / static_cast<double>(rows.size() + 2 * kQrQuietZone);
  return ModuleQuads(rows, cell, kQrQuietZone * cell - size / 2);
}

Frame MakeQrSquare(const QrRows& rows, double size) {
  Frame square = WhiteSquareUnderModules(size);
  SetQrSquareRows(square, rows, size);
  return square;
}

void SetQrSquareRows(Frame& square, const QrRows& rows, double size) {
  if (Mesh* modules = square.child_as<Mesh>("Modules"))
    modules->set_vertices(QrVertices(rows, size));
}

Frame MakeQrCode(const QrRows& rows, double size) {
  Frame code = WhiteSquareUnderModules(size);
  SetQrRows(code, rows, size);
  return code;
}

void SetQrRows(Frame& code, const QrRows& rows, double size) {
  Mesh* modules = code.child_as<Mesh>("Modules");
  if (!modules) return;
  if (rows.empty()) {
    modules->set_vertices(std::vector<Vertex>{});
    return;
  }
  const double across = static_cast<double>(rows.size() + 2 * kQrWholeUnitQuietZone);
  // Rounding down keeps the code within the size: 21 rows at 260 give floor(260 / 25) = 10 and a
  // side of 250. Below one unit a module the floor would be 0 and the code would vanish, hence the
  // minimum of 1.
  const double module = std::max(1.0, std::floor(size / across));
  const double side = module * across;
  if (Quad* margin = code.child_as<Quad>("Margin")) margin->size(side, side);
  modules->set_vertices(ModuleQuads(rows, module, kQrWholeUnitQuietZone * module - side / 2));
}

}  // namespace qlv::scene
