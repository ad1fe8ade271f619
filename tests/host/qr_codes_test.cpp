#include "host/media/qr_codes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/paint/painter.hpp"
#include "scene/all.hpp"
#include "scene/qr_code.hpp"
#include "tests/qr_decode.hpp"

namespace qlv::host {
namespace {

struct QrCodesTest : ::testing::Test {
  Host host;
  Painter painter{host.fonts, host.textures, host.log};
};

TEST_F(QrCodesTest, RowsAreASquareOfDarkAndLightModules) {
  const QrRows rows = host.qr_codes.QRCode("http://127.0.0.1:8080/feedback");
  ASSERT_GE(rows.size(), 21u);  // the smallest code is 21 modules wide
  EXPECT_EQ((rows.size() - 21) % 4, 0u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), rows.size());
    EXPECT_EQ(row.find_first_not_of("01"), std::string::npos);
  }
  // The finder pattern's top row at the top left: seven dark modules, then a light one.
  EXPECT_EQ(rows[0].substr(0, 8), "11111110");
  // A text too long for any code, and no text, give no rows.
  EXPECT_TRUE(host.qr_codes.QRCode(std::string(4000, 'a')).empty());
  EXPECT_TRUE(host.qr_codes.QRCode("").empty());
}

// Painted at sizes whose modules fall on whole pixels and between them, centred on whole and on
// half units, and in pictures larger than the screen: every code reads back as its text, and the
// picture holds only black and white, no smoothed edges.
TEST_F(QrCodesTest, APaintedCodeReadsBackAsItsText) {
  struct Case {
    std::string text;
    double size, x, y;
    int pixels_per_unit;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:8080/feedback", 92, 100, 60, 1},
      {"http://127.0.0.1:8080/feedback", 104, 100.5, 60.5, 1},
      {"http://127.0.0.1:8080/r/ABCD-1234?chart=0123456789abcdef&player=2", 150, 100, 75, 1},
      {"Tänzer ♪ 127.0.0.1", 92, 100.25, 60.75, 2},
      {std::string(300, 'x') + "/end", 180, 100, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QrRows rows = host.qr_codes.QRCode(c.text);
    ASSERT_FALSE(rows.empty());
    scene::Frame root = scene::Frame::make();
    root.add(scene::Quad::make().size(200, 200).xy(100, 100).diffuse(Color{0.3, 0.3, 0.4, 1}));
    root.add(scene::MakeQrCode(rows, c.size).xy(c.x, c.y));
    const int pw = 200 * c.pixels_per_unit;
    const PaintedImage image = painter.paint({&root}, 200, 200, pw, pw);
    EXPECT_EQ(tests::DecodeQrCodes(image), std::vector<std::string>{c.text});
    const int half = static_cast<int>(c.size / 2 * c.pixels_per_unit) - 1;
    const int cx = static_cast<int>(c.x * c.pixels_per_unit),
              cy = static_cast<int>(c.y * c.pixels_per_unit);
    int grey = 0;
    for (int y = cy - half + 1; y < cy + half; ++y)
      for (int x = cx - half + 1; x < cx + half; ++x) {
        const Pixel p = image.at(x, y);
        if (!(p.r == 0 && p.g == 0 && p.b == 0) && !(p.r == 255 && p.g == 255 && p.b == 255))
          ++grey;
      }
    EXPECT_EQ(grey, 0);
  }
}

TEST_F(QrCodesTest, TheModulesKeepTheirQuietZone) {
  const QrRows rows = host.qr_codes.QRCode("http://127.0.0.1/feedback");
  const double n = static_cast<double>(rows.size()), size = 2 * (n + 6);  // two pixels a module
  scene::Frame root = scene::MakeQrCode(rows, size).xy(100, 100);
  const PaintedImage image = painter.paint({&root}, 200, 200, 200, 200);
  const int left = 100 - static_cast<int>(size / 2), right = left + static_cast<int>(size);
  for (int i = left; i < right; ++i)
    for (int depth = 0; depth < 2 * scene::kQrQuietZone; ++depth) {
      EXPECT_EQ(image.at(i, left + depth), (Pixel{255, 255, 255, 255})) << i << " " << depth;
      EXPECT_EQ(image.at(left + depth, i), (Pixel{255, 255, 255, 255})) << i << " " << depth;
    }
  // The first module of the code proper: the finder pattern's dark corner, a whole module.
  const int first = left + 2 * scene::kQrQuietZone;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      EXPECT_EQ(image.at(first + dx, first + dy), (Pixel{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qlv::host
