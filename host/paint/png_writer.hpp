#pragma once
// Pictures encoded as PNG files, fast: the lowest compression level and one fixed row filter,
// since every screen of a run is written and the time is better spent on the run than on
// squeezing bytes. The pixels are those of the painter's surface: premultiplied ARGB in native
// words are written as straight RGBA (RGB when every pixel is opaque), as any reader shows them.

#include <string>

struct png_struct_def;

namespace qlv::host::paint {

// Makes a libpng writer add what it encodes to `out` (its failure to grow ends the write with a
// libpng error).
void WritePngTo(png_struct_def* png, std::string* out);

// The PNG file of a picture of `width` x `height` premultiplied ARGB pixels, rows `stride` bytes
// apart; false (and `out` empty) when it cannot be encoded.
bool EncodePng(const unsigned char* pixels, int width, int height, int stride, std::string& out);

}  // namespace qlv::host::paint
