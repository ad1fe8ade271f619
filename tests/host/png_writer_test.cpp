/*
 * Checks EncodePng against cairo's own PNG writer: the same premultiplied pixels go through both,
 * and Decoded turns each file back into pixels for the comparison. The two files' bytes are not
 * compared, as encoders may filter and compress differently; only the signature and the colour
 * type are read from the file itself. A second test covers input that holds no picture.
 */
#include "host/paint/png_writer.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/paint/pictures.hpp"

namespace qlv::host::paint {
namespace {

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  // The length is passed on because PNG data holds zero bytes, where a plain C string would end.
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The premultiplied pixels a PNG file decodes to, row after row.
std::vector<std::uint32_t> Decoded(const std::string& png, int width, int height) {
  Surface s = DecodePicture(std::vector<unsigned char>(png.begin(), png.end()));
  std::vector<std::uint32_t> out;
  if (!s || cairo_image_surface_get_width(s.get()) != width ||
      cairo_image_surface_get_height(s.get()) != height)
    return out;
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Copied row by row, since a cairo stride may be wider than width * 4 bytes.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y * width)], data + y * stride,
                static_cast<std::size_t>(width) * 4);
  return out;
}

TEST(PngWriter, PicturesDecodeToThePixelsTheSurfaceHeld) {
  constexpr int kWidth = 37, kHeight = 23;
  struct Case {
    const char* name;
    bool opaque;
  };
  for (const Case& c : {Case{"opaque", true}, Case{"with transparency", false}}) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1103515245 + 12345;
        // Every alpha from none to whole, the colour premultiplied by it.
        const std::uint32_t a = c.opaque ? 255 : (seed >> 8) % 256;
        // A premultiplied channel may not exceed its alpha: with a = 100 the remainder by 101
        // gives 0 to 100.
        auto channel = [&](int shift) { return a == 0 ? 0 : (seed >> shift) % (a + 1); };
        const std::uint32_t p = a << 24 | channel(3) << 16 | channel(11) << 8 | channel(19);
        std::memcpy(data + y * stride + x * 4, &p, 4);
      }
    // cairo has to be told of pixels written straight into its memory before it reads the surface
    // again.
    cairo_surface_mark_dirty(surface.get());
    std::string ours, cairos;
    ASSERT_TRUE(EncodePng(data, kWidth, kHeight, stride, ours)) << c.name;
    ASSERT_EQ(cairo_surface_write_to_png_stream(surface.get(), AppendTo, &cairos),
              CAIRO_STATUS_SUCCESS);
    // The signature takes 8 bytes and the IHDR chunk 25, so byte 25, read below, is there.
    ASSERT_GT(ours.size(), 33u) << c.name;
    EXPECT_EQ(ours.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << c.name;
    // The colour type in the header: RGB for an opaque picture, RGBA otherwise.
    EXPECT_EQ(static_cast<int>(ours[25]), c.opaque ? 2 : 6) << c.name;
    const std::vector<std::uint32_t> mine = Decoded(ours, kWidth, kHeight);
    // Decoded returns an empty vector on failure, and two failures would compare equal below.
    ASSERT_FALSE(mine.empty()) << c.name;
    EXPECT_EQ(mine, Decoded(cairos, kWidth, kHeight)) << c.name;
  }
}

TEST(PngWriter, NothingIsEncodedOfNoPicture) {
  const std::vector<unsigned char> pixel(4, 0xff);
  std::string out = "left over";
  EXPECT_FALSE(EncodePng(nullptr, 1, 1, 4, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(EncodePng(pixel.data(), 0, 1, 4, out));
  // One pixel needs 4 bytes a row, so a stride of 3 is refused; the next call changes only the
  // stride and succeeds.
  EXPECT_FALSE(EncodePng(pixel.data(), 1, 1, 3, out));
  EXPECT_TRUE(EncodePng(pixel.data(), 1, 1, 4, out));
}

}  // namespace
}  // namespace qlv::host::paint
