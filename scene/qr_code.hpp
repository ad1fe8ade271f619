#pragma once
// Drawing QR codes (rows as platform/qr_codes.hpp gives them): the dark modules as quads over a
// white square whose margin is the code's quiet zone. The modules' mesh is sharp, so the painter
// keeps each module a crisp cell.

#include <vector>

#include "platform/qr_codes.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"

namespace qlv::scene {

// The light modules left around the code on each side.
inline constexpr int kQrQuietZone = 3;

// The dark modules as quads, four black vertices each (top left, top right, bottom right, bottom
// left), for a code `size` units wide centred on the origin: n rows give a cell of
// size / (n + 6), the code starting 3 cells in from the edge. Characters other than "1" and
// columns past the n-th are light. No rows: no vertices.
std::vector<Vertex> QrVertices(const QrRows& rows, double size);

// A QR code `size` units square, centred on its origin: "Margin", a white square of that size,
// and over it "Modules", the sharp mesh of the dark modules. No rows: the white square alone.
Frame MakeQrCode(const QrRows& rows, double size);
// Shows other rows on a code MakeQrCode made (no rows: the white square alone).
void SetQrRows(Frame& code, const QrRows& rows, double size);

}  // namespace qlv::scene
