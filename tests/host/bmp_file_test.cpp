/*
 * Builds BMP files in memory and checks what the host reads from them in two separate ways. A
 * BmpLayout says what a file holds, Bmp turns it into bytes, and those bytes go both to
 * PictureSize, which answers from the header, and through Decoded to the painter, which has to
 * produce the pixels. The tests cover the kinds of file that decode, malformed ones that must
 * yield nothing, and a picture too large to be accepted.
 */
#include "host/media/bmp_file.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/media/textures.hpp"
#include "host/paint/pictures.hpp"

namespace qlv::host {
namespace {

// Appends the low 16 bits of v, low byte first. Higher bits are dropped, so a negative height cast
// to unsigned keeps its two's complement low half.
void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8 & 0xFF));
}

// The low half goes first, which makes the whole word little-endian: 40 is stored as 28 00 00 00.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// The defaults describe an uncompressed 2 by 2 picture of 24 bits, and a case names just the
// fields in which it differs. Designated initializers must follow the order of declaration, so
// moving a field here breaks the cases that name it.
struct BmpLayout {
  std::uint32_t info = 40;  // the header's length: 12, 40 or 108
  std::int32_t width = 2, height = 2;
  std::uint32_t bits = 24, compression = 0, colours = 0;
  std::string between = {};  // masks after a 40-byte header, or the palette
  std::string rows = {};     // as stored, bottom row first unless the height is negative
  std::vector<std::uint32_t> header_masks = {};  // inside a 108-byte header
};

// Joins the parts into one file and works out the lengths and offsets itself. It checks nothing,
// so a layout that makes no sense still becomes a file; the refusal cases depend on that.
std::string Bmp(const BmpLayout& b) {
  std::string info;
  Put32(info, b.info);
  // The short header has 16-bit dimensions and no place for compression, a colour count or masks,
  // so those fields of the layout are ignored here. Its parts add up to 4 + 2 + 2 + 2 + 2 = 12
  // bytes.
  if (b.info == 12) {
    Put16(info, static_cast<std::uint32_t>(b.width));
    Put16(info, static_cast<std::uint32_t>(b.height));
    Put16(info, 1);
    Put16(info, b.bits);
  } else {
    Put32(info, static_cast<std::uint32_t>(b.width));
    Put32(info, static_cast<std::uint32_t>(b.height));
    Put16(info, 1);
    Put16(info, b.bits);
    Put32(info, b.compression);
    Put32(info, static_cast<std::uint32_t>(b.rows.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, b.colours);
    Put32(info, 0);
    // Forty bytes are written by now, so the masks begin at offset 40 of the header, where the
    // 108-byte form keeps them.
    for (std::uint32_t m : b.header_masks) Put32(info, m);
    // Pads or cuts the header to the length it claims. Four masks end at byte 56 and zeros fill
    // the rest up to 108, while a claimed length of 20 keeps just the first 20 bytes.
    info.resize(b.info, '\0');
  }
  std::string file = "BM";
  // The 14 bytes are the file header: 2 of magic, 4 of file size, 4 reserved and 4 for the offset
  // of the rows. With a 40-byte header, nothing between and 16 bytes of rows, the size is 70 and
  // the offset 54.
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + b.between.size() + b.rows.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + b.between.size()));
  return file + info + b.between + b.rows;
}

// A palette of BGR entries, four bytes each (three in the OS/2 header's files).
std::string Palette(const std::vector<std::uint32_t>& rgb, unsigned entry = 4) {
  std::string s;
  for (std::uint32_t c : rgb) {
    s.push_back(static_cast<char>(c & 0xFF));
    s.push_back(static_cast<char>(c >> 8 & 0xFF));
    s.push_back(static_cast<char>(c >> 16 & 0xFF));
    if (entry == 4) s.push_back('\0');
  }
  return s;
}

// The premultiplied ARGB words the painter decodes the file to, top row first; empty when it
// decodes nothing.
std::vector<std::uint32_t> Decoded(const std::string& file) {
  paint::Surface s = paint::DecodePicture(std::vector<unsigned char>(file.begin(), file.end()));
  std::vector<std::uint32_t> out;
  if (!s) return out;
  const int w = cairo_image_surface_get_width(s.get());
  const int h = cairo_image_surface_get_height(s.get());
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t word;
      // The rows may be longer than 4 * w bytes, hence the stride. Cairo keeps an ARGB32 pixel as
      // a word in the machine's own byte order, so copying a whole word gives 0xAARRGGBB on any
      // host.
      std::memcpy(&word, data + y * stride + x * 4, 4);
      out.push_back(word);
    }
  return out;
}

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

TEST(BmpFile, EachKindDecodesToItsPixels) {
  struct Case {
    const char* what;
    BmpLayout layout;
    std::vector<std::uint32_t> pixels;  // top row first
  };
  // Each row is two pixels of three bytes and two bytes of padding. The explicit length of 8 is
  // needed because the data holds zero bytes, at which a plain C string would end.
  const std::string bgr_rows =  // bottom: blue, white; top: red, green (rows padded to 4 bytes)
      std::string("\xFF\0\0\xFF\xFF\xFF\0\0", 8) + std::string("\0\0\xFF\0\xFF\0\0\0", 8);
  // The stored values trace as follows. 0xA0 is 1010 0000, so three 1-bit pixels take entries 1,
  // 0, 1. 0x12 holds the 4-bit indices 1 and 2, both green in a palette of sixteen equal entries.
  // In 5-5-5, 00 7C is 0x7C00, all the red bits, and E0 03 is 0x03E0, all the green ones. In the
  // alpha case, red 0xFF under alpha 0x80 is premultiplied to 0x80, giving 0x80800000.
  const Case cases[] = {
      {"24 bits, bottom row first", {.rows = bgr_rows}, {kRed, kGreen, kBlue, kWhite}},
      {"24 bits, top row first", {.height = -2, .rows = bgr_rows}, {kBlue, kWhite, kRed, kGreen}},
      {"the OS/2 header", {.info = 12, .rows = bgr_rows}, {kRed, kGreen, kBlue, kWhite}},
      {"1 bit through a palette of two",
       {.width = 3,
        .height = 1,
        .bits = 1,
        .colours = 2,
        .between = Palette({0x000000, 0xFF0000}),
        .rows = std::string("\xA0\0\0\0", 4)},
       {kRed, kBlack, kRed}},
      {"4 bits through the OS/2 header's palette",
       {.info = 12,
        .width = 2,
        .height = 1,
        .bits = 4,
        .between = Palette(std::vector<std::uint32_t>(16, 0x00FF00), 3),
        .rows = std::string("\x12\0\0\0", 4)},
       {kGreen, kGreen}},
      {"8 bits, an index past the palette is black",
       {.width = 2,
        .height = 1,
        .bits = 8,
        .colours = 1,
        .between = Palette({0x0000FF}),
        .rows = std::string("\0\x07\0\0", 4)},
       {kBlue, kBlack}},
      {"16 bits of 5-5-5",
       {.width = 2, .height = 1, .bits = 16, .rows = std::string("\x00\x7C\xE0\x03", 4)},
       {kRed, kGreen}},
      {"16 bits of 5-6-5 masks",
       {.width = 1,
        .height = 1,
        .bits = 16,
        .compression = 3,
        .between = std::string("\0\xF8\0\0\xE0\x07\0\0\x1F\0\0\0", 12),
        .rows = std::string("\xE0\x07\0\0", 4)},
       {kGreen}},
      {"32 bits whose alpha was never written are opaque",
       {.width = 1, .height = 1, .bits = 32, .rows = std::string("\xFF\0\0\0", 4)},
       {kBlue}},
      {"32 bits with an alpha mask are premultiplied",
       {.info = 108,
        .width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .rows = std::string("\0\0\xFF\x80\0\0\xFF\xFF", 8),
        .header_masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
       {0x80800000, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Bmp(c.layout);
    const std::optional<TextureSize> size = PictureSize(file);
    ASSERT_TRUE(size);
    // The sign of the height just tells the order of the rows, so the size must come out positive.
    const double w = c.layout.width, h = std::abs(c.layout.height);
    EXPECT_EQ(*size, (TextureSize{w, h, w, h}));
    EXPECT_EQ(Decoded(file), c.pixels);
  }
}

TEST(BmpFile, WhatIsNotAReadablePictureDecodesToNothing) {
  // Sixteen bytes are exactly what the default layout needs, two rows of eight, so cases that keep
  // its dimensions and depth fail for what their header says.
  const std::string rows(16, '\0');
  struct Case {
    const char* what;
    std::string file;
    bool sized;  // its header still declares a size
  };
  // The first case keeps the 54 header bytes and 10 of the 16 row bytes, so its size can still be
  // read though its pixels cannot. A palette of three is too long because one bit reaches two
  // entries. The first mask of the last BMP case is 0x00000005, binary 101, whose set bits have a
  // gap.
  const Case cases[] = {
      {"rows cut short", Bmp({.rows = rows}).substr(0, 54 + 10), true},
      {"no width", Bmp({.width = 0, .rows = rows}), false},
      {"no height", Bmp({.height = 0, .rows = rows}), false},
      {"run-length compressed", Bmp({.bits = 8, .compression = 1, .rows = rows}), false},
      {"an unknown depth", Bmp({.bits = 7, .rows = rows}), false},
      {"an unknown header", Bmp({.info = 20, .rows = rows}), false},
      {"a palette longer than its depth", Bmp({.bits = 1, .colours = 3, .rows = rows}), false},
      {"masks that are not runs of bits",
       Bmp({.bits = 32,
            .compression = 3,
            .between = std::string("\x05\0\0\0\0\xFF\0\0\xFF\0\0\0", 12),
            .rows = rows}),
       false},
      {"the magic alone", "BM", false},
      {"not a picture", "BMX and more words, no picture at all", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PictureSize(c.file).has_value(), c.sized);
    EXPECT_TRUE(Decoded(c.file).empty());
  }
}

TEST(BmpFile, ASizePastTheLimitIsRefusedBeforeItsPixels) {
  // A row this wide needs 60000 bytes and the file has four. The message about the limit therefore
  // shows that the dimensions are judged before the missing rows are noticed.
  const std::string file = Bmp({.width = 20000, .height = 1, .rows = std::string(4, '\0')});
  EXPECT_FALSE(PictureSize(file));
  std::string problem;
  EXPECT_FALSE(
      paint::DecodePicture(std::vector<unsigned char>(file.begin(), file.end()), &problem));
  EXPECT_NE(problem.find("more than a picture may have"), std::string::npos) << problem;
}

}  // namespace
}  // namespace qlv::host
