/*
 * Turns the bytes of a BMP file into pixels in two steps. ReadBmpLayout checks the headers and
 * settles where palette and rows stand and which masks apply; DecodeBmp then walks the rows by
 * that layout. The decoder tests only the lengths itself and leans on the reader for the rest (no
 * zero width, no broken masks), so it needs a layout that came from there.
 */
#include "host/media/bmp_file.hpp"

#include <bit>
#include <cstring>

namespace qlv::host {

namespace {

constexpr std::size_t kFileHeader = 14;
// The kinds of pixel data read: plain, and plain with masks.
constexpr std::uint32_t kPlain = 0, kMasks = 3, kMasksWithAlpha = 6;

// The casts matter where char is signed: a byte of 0xFF would otherwise widen to -1 and set every
// higher bit.
std::uint32_t Little16(std::string_view s, std::size_t i) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i]) |
                                    static_cast<unsigned char>(s[i + 1]) << 8);
}

std::uint32_t Little32(std::string_view s, std::size_t i) {
  return Little16(s, i) | Little16(s, i + 2) << 16;
}

// One channel of a pixel through its mask, scaled to 0..255; `fallback` for an empty mask.
unsigned Channel(std::uint32_t pixel, std::uint32_t mask, unsigned fallback) {
  if (mask == 0) return fallback;
  // Shifted down, the mask is also the channel's largest value: 0x03E0 gives shift 5 and top 31,
  // so a raw 16 becomes (16 * 255 + 15) / 31 = 132. The product needs 64 bits under a wide mask.
  const unsigned shift = static_cast<unsigned>(std::countr_zero(mask));
  const std::uint64_t top = mask >> shift;
  const std::uint64_t value = (pixel & mask) >> shift;
  return static_cast<unsigned>((value * 255 + top / 2) / top);
}

// A mask is one run of set bits.
bool OneRun(std::uint32_t mask) {
  if (mask == 0) return true;
  // A run moved down to bit 0 shares no bit with itself plus one: 0111 & 1000 is 0, while 101 &
  // 110 leaves 100. Channel depends on this, as it takes the shifted mask for the largest value.
  const std::uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

void Put(unsigned char* at, unsigned r, unsigned g, unsigned b, unsigned a) {
  // Premultiplied, in the machine's own order of a 32-bit word.
  const auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
  // With alpha 128 a channel of 200 is stored as (200 * 128 + 127) / 255 = 100.
  const std::uint32_t word = a << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
  std::memcpy(at, &word, sizeof word);
}

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(std::string_view s) {
  if (s.size() < kFileHeader + 12 || s[0] != 'B' || s[1] != 'M') return std::nullopt;
  BmpLayout l;
  l.pixels_at = Little32(s, 10);
  const std::uint32_t info = Little32(s, kFileHeader);
  std::int64_t width = 0, height = 0;
  std::uint32_t planes = 0, compression = kPlain, colours = 0;
  if (info == 12) {  // the OS/2 header
    width = Little16(s, 18);
    height = Little16(s, 20);
    planes = Little16(s, 22);
    l.bits = Little16(s, 24);
    l.palette_entry_size = 3;
  } else if (info >= 40 && info <= 124) {
    if (s.size() < kFileHeader + info) return std::nullopt;
    width = static_cast<std::int32_t>(Little32(s, 18));
    height = static_cast<std::int32_t>(Little32(s, 22));
    planes = Little16(s, 26);
    l.bits = Little16(s, 28);
    compression = Little32(s, 30);
    colours = Little32(s, 46);
  } else {
    return std::nullopt;
  }
  l.palette_at = kFileHeader + info;
  if (planes != 1 || width <= 0 || height == 0) return std::nullopt;
  l.top_down = height < 0;
  // Held in 64 bits, so even the most negative 32-bit height can be negated.
  if (height < 0) height = -height;
  if (width > 0xFFFFFF || height > 0xFFFFFF) return std::nullopt;
  l.width = static_cast<unsigned>(width);
  l.height = static_cast<unsigned>(height);
  switch (l.bits) {
    case 1:
    case 4:
    case 8:
      if (compression != kPlain) return std::nullopt;
      // A count of 0 stands for the full palette, 256 colours at 8 bits.
      l.palette_entries = colours ? colours : 1u << l.bits;
      if (l.palette_entries > 1u << l.bits) return std::nullopt;
      break;
    case 24:
      if (compression != kPlain) return std::nullopt;
      break;
    case 16:
    case 32:
      if (compression == kPlain) {
        l.masks = l.bits == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                               : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
      } else if (compression == kMasks || compression == kMasksWithAlpha) {
        // The masks follow a 40-byte header, and stand inside a longer one.
        const unsigned n = compression == kMasksWithAlpha || info >= 56 ? 4 : 3;
        const std::size_t at = kFileHeader + 40;
        if (s.size() < at + 4 * n) return std::nullopt;
        for (unsigned i = 0; i < n; ++i) l.masks[i] = Little32(s, at + 4 * i);
        // After a 40-byte header the masks push the palette back: three of them move it from 54 to
        // 66.
        if (info == 40) l.palette_at += 4 * n;
      } else {
        return std::nullopt;
      }
      for (std::uint32_t mask : l.masks)
        if (!OneRun(mask) || (l.bits == 16 && mask > 0xFFFF)) return std::nullopt;
      if (l.masks[0] == 0 && l.masks[1] == 0 && l.masks[2] == 0) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  const std::size_t palette_end =
      l.palette_at + static_cast<std::size_t>(l.palette_entries) * l.palette_entry_size;
  if (l.pixels_at < palette_end) return std::nullopt;
  return l;
}

bool DecodeBmp(std::string_view s, const BmpLayout& l, unsigned char* out, std::size_t stride) {
  // Rows are padded to whole 32-bit words: three pixels of 24 bits are 72 bits, hence 12 bytes.
  const std::uint64_t row_bytes = (static_cast<std::uint64_t>(l.width) * l.bits + 31) / 32 * 4;
  // Dividing the bytes left by the row length, instead of multiplying by the height, leaves no
  // product to overflow.
  if (l.pixels_at > s.size() || (s.size() - l.pixels_at) / row_bytes < l.height) return false;
  if (l.palette_at + static_cast<std::uint64_t>(l.palette_entries) * l.palette_entry_size >
      s.size())
    return false;
  // A 32-bit picture whose alpha is nothing anywhere is one whose alpha was never written.
  bool alpha = l.masks[3] != 0;
  // Only 32-bit pictures are scanned, up to the first pixel with alpha; a 16-bit one with an alpha
  // mask keeps its alpha.
  if (alpha && l.bits == 32) {
    alpha = false;
    for (unsigned y = 0; y < l.height && !alpha; ++y)
      for (unsigned x = 0; x < l.width && !alpha; ++x)
        alpha = (Little32(s, l.pixels_at + y * row_bytes + x * 4ull) & l.masks[3]) != 0;
  }
  for (unsigned y = 0; y < l.height; ++y) {
    const std::size_t row = l.pixels_at + (l.top_down ? y : l.height - 1 - y) * row_bytes;
    unsigned char* to = out + y * stride;
    for (unsigned x = 0; x < l.width; ++x, to += 4) {
      if (l.bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * l.bits;
        const unsigned byte = static_cast<unsigned char>(s[row + bit / 8]);
        // The leftmost pixel sits in the highest bits: at 4 bits a pixel, x = 1 has bit 4 and
        // shift 0, the low half.
        const unsigned index = byte >> (8 - l.bits - bit % 8) & ((1u << l.bits) - 1);
        // An index past a short palette becomes opaque black, since its entry would lie outside
        // the palette.
        if (index >= l.palette_entries) {
          Put(to, 0, 0, 0, 255);
          continue;
        }
        const std::size_t at =
            l.palette_at + index * static_cast<std::size_t>(l.palette_entry_size);
        Put(to, static_cast<unsigned char>(s[at + 2]), static_cast<unsigned char>(s[at + 1]),
            static_cast<unsigned char>(s[at]), 255);
      } else if (l.bits == 24) {
        const std::size_t at = row + x * 3ull;
        Put(to, static_cast<unsigned char>(s[at + 2]), static_cast<unsigned char>(s[at + 1]),
            static_cast<unsigned char>(s[at]), 255);
      } else {
        const std::uint32_t pixel =
            l.bits == 16 ? Little16(s, row + x * 2ull) : Little32(s, row + x * 4ull);
        Put(to, Channel(pixel, l.masks[0], 0), Channel(pixel, l.masks[1], 0),
            Channel(pixel, l.masks[2], 0), alpha ? Channel(pixel, l.masks[3], 255) : 255);
      }
    }
  }
  return true;
}

}  // namespace qlv::host
