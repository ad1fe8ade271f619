#pragma once
// Drawing QR codes (rows as platform/qr_codes.hpp gives them): the dark modules as quads over a
// white square whose margin is the code's quiet zone. The modules' mesh is sharp, so the painter
// keeps each module a crisp cell.

#include <vector>

#include "platform/qr_codes.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"

namespace qlv::scene {

// The light modules left around the code on each side by QrVertices, and by the whole-unit code.
inline constexpr int kQrQuietZone = 3;
inline constexpr int kQrWholeUnitQuietZone = 2;

// The dark modules as quads, four black vertices each (top left, top right, bottom right, bottom
// left), for a code `size` units wide centred on the origin: n rows give a cell of
// size / (n + 6), a fraction, the code starting 3 cells in from the edge. Characters other than
// "1" and columns past the n-th are light. No rows: no vertices.
std::vector<Vertex> QrVertices(const QrRows& rows, double size);

// A white square of `size`, "Margin", and over it "Modules", the sharp mesh of QrVertices: the
// code as the screens that give it a square of their own draw it. No rows: the square alone.
Frame MakeQrSquare(const QrRows& rows, double size);
// Shows other rows on a square MakeQrSquare made.
void SetQrSquareRows(Frame& square, const QrRows& rows, double size);

// A QR code of about `size` units, centred on its origin, whose modules are whole units so it
// stays sharp: "Margin", the white square, and "Modules", the dark modules as quads. With n rows
// the module is max(1, floor(size / (n + 4))) units, the square shrinks to module × (n + 4) (larger
// than `size` when that is under n + 4) and the code starts 2 modules in from its edge. No rows:
// the mesh is cleared and the square stays as it was.
Frame MakeQrCode(const QrRows& rows, double size);
// Shows other rows on a code MakeQrCode made, as it does.
void SetQrRows(Frame& code, const QrRows& rows, double size);

}  // namespace qlv::scene
