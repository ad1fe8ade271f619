#pragma once
// BMP pictures: the layout their headers declare, and their pixels decoded into 32-bit
// premultiplied ARGB rows (cairo's ARGB32). Read: the Windows and OS/2 headers, 1, 4 and
// 8 bits a pixel through a palette, 16 and 32 bits through masks (the header's, else 5-5-5 and
// 8-8-8), 24 bits; rows bottom-up or top-down. Run-length compressed files are not pictures here.
// Every offset and length is checked against the bytes there are: the file is outside input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qlv::host {

struct BmpLayout {
  unsigned width = 0, height = 0;
  bool top_down = false;
  unsigned bits = 0;                     // a pixel's
  std::size_t pixels_at = 0;             // where the rows start in the file
  std::size_t palette_at = 0;            // where the palette starts
  unsigned palette_entries = 0;          // its colours (paletted pictures only)
  unsigned palette_entry_size = 4;       // 3 in the OS/2 header's files
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha (16 and 32 bits a pixel)
};

// The layout a BMP file's first bytes declare; nothing for another format, a kind not read here
// or a header that contradicts itself.
std::optional<BmpLayout> ReadBmpLayout(std::string_view bytes);
// Decodes the picture's rows into `out`, `stride` bytes from one row to the next (at least four
// a pixel); false when the file is shorter than its layout says.
bool DecodeBmp(std::string_view bytes, const BmpLayout& layout, unsigned char* out,
               std::size_t stride);

}  // namespace qlv::host
