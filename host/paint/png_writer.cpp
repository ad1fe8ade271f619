/*
 * Turns premultiplied ARGB pixels into a PNG held in a string. EncodePng checks its input, picks
 * RGB or RGBA by scanning for transparency, and converts every row into one buffer before libpng
 * is involved. Write then drives libpng over pointers into that buffer, while Append, installed by
 * WritePngTo, grows the caller's string. A libpng failure jumps back into Write and becomes a
 * plain false, so EncodePng cleans up the same way on success and failure.
 */
#include "host/paint/png_writer.hpp"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qlv::host::paint {
namespace {

// zlib's fastest level: a screen's flat areas still pack well, in a fraction of the default's
// time.
constexpr int kCompressionLevel = 1;

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    // An exception must not unwind through libpng's C frames, so it is turned into a libpng error,
    // which lands at the setjmp in Write.
    png_error(png, "out of memory");
  }
}

// Nothing is buffered outside the string, so there is nothing to push on.
void Flush(png_structp) {}

// libpng reports a failure by jumping back here, so no object with a destructor lives in this
// frame: the caller owns the rows and the output.
bool Write(png_structp png, png_infop info, int width, int height, bool opaque, png_bytepp rows,
           std::string* out) {
  // Set before the libpng calls below, since an error in one of them needs a live jump target.
  if (setjmp(png_jmpbuf(png))) return false;
  WritePngTo(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  // Sub stores each byte as its difference from the pixel to the left, so flat runs become zeros,
  // which even the fastest level packs well.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

std::uint32_t PixelAt(const unsigned char* row, int x) {
  std::uint32_t p;
  std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  return p;
}

// One row of premultiplied native ARGB words as straight RGB or RGBA bytes.
void ConvertRow(const unsigned char* from, int width, bool opaque, unsigned char* to) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = PixelAt(from, x);
    const std::uint32_t a = p >> 24, r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
    if (opaque) {
      to[0] = static_cast<unsigned char>(r);
      to[1] = static_cast<unsigned char>(g);
      to[2] = static_cast<unsigned char>(b);
      to += 3;
      continue;
    }
    // Alpha 0 would divide by zero. Otherwise a = 128 and r = 64 give (16320 + 64) / 128 = 128.
    // Premultiplied input has r <= a, which keeps the result within 255.
    if (a == 0) {
      to[0] = to[1] = to[2] = to[3] = 0;
    } else {
      // Rounded to the nearest straight value.
      to[0] = static_cast<unsigned char>((r * 255 + a / 2) / a);
      to[1] = static_cast<unsigned char>((g * 255 + a / 2) / a);
      to[2] = static_cast<unsigned char>((b * 255 + a / 2) / a);
      to[3] = static_cast<unsigned char>(a);
    }
    to += 4;
  }
}

// Stops at the first pixel whose alpha is below 255; only an opaque picture is scanned whole.
bool Opaque(const unsigned char* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      if (PixelAt(row, x) >> 24 != 0xff) return false;
  }
  return true;
}

}  // namespace

void WritePngTo(png_struct_def* png, std::string* out) {
  png_set_write_fn(png, out, Append, Flush);
}

bool EncodePng(const unsigned char* pixels, int width, int height, int stride, std::string& out) {
  // Cleared ahead of the checks, so refused input also leaves it empty.
  out.clear();
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return false;
  const bool opaque = Opaque(pixels, width, height, stride);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * (opaque ? 3 : 4);
  std::vector<unsigned char> bytes(row_bytes * static_cast<std::size_t>(height));
  // These point into `bytes`, which must not be resized until the write is over.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    unsigned char* to = bytes.data() + row_bytes * static_cast<std::size_t>(y);
    ConvertRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, opaque, to);
    rows[static_cast<std::size_t>(y)] = to;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  const bool written = info && Write(png, info, width, height, opaque, rows.data(), &out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // A write that failed midway may already have appended part of the file.
  if (!written) out.clear();
  return written;
}

}  // namespace qlv::host::paint
