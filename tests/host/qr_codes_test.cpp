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
  using Maker = scene::Frame (*)(const QrRows&, double);
  for (const Case& c : cases)
    for (Maker make : {Maker{scene::MakeQrSquare}, Maker{scene::MakeQrCode}}) {
      SCOPED_TRACE(c.text);
      SCOPED_TRACE(make == scene::MakeQrCode ? "whole-unit code" : "square");
      const QrRows rows = host.qr_codes.QRCode(c.text);
      ASSERT_FALSE(rows.empty());
      scene::Frame root = scene::Frame::make();
      root.add(scene::Quad::make().size(200, 200).xy(100, 100).diffuse(Color{0.3, 0.3, 0.4, 1}));
      scene::Frame& code = root.add(make(rows, c.size).xy(c.x, c.y));
      const double side = code.child("Margin")->state().width;
      const int pw = 200 * c.pixels_per_unit;
      const PaintedImage image = painter.paint({&root}, 200, 200, pw, pw);
      EXPECT_EQ(tests::DecodeQrCodes(image), std::vector<std::string>{c.text});
      const int half = static_cast<int>(side / 2 * c.pixels_per_unit) - 1;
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
  const int n = static_cast<int>(rows.size());
  struct Case {
    const char* what;
    scene::Frame code;
    int side, quiet;  // pixels: the white square's, and the quiet zone's on each side
  };
  // Two pixels a module in both.
  Case cases[] = {
      {"a square", scene::MakeQrSquare(rows, 2.0 * (n + 6)), 2 * (n + 6), 2 * scene::kQrQuietZone},
      {"a whole-unit code, of a size it does not fill", scene::MakeQrCode(rows, 2.0 * (n + 4) + 1),
       2 * (n + 4), 2 * scene::kQrWholeUnitQuietZone},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.code.xy(100, 100);
    const PaintedImage image = painter.paint({&c.code}, 200, 200, 200, 200);
    const int left = 100 - c.side / 2, right = left + c.side;
    for (int i = left; i < right; ++i)
      for (int depth = 0; depth < c.quiet; ++depth) {
        EXPECT_EQ(image.at(i, left + depth), (Pixel{255, 255, 255, 255})) << i << " " << depth;
        EXPECT_EQ(image.at(left + depth, i), (Pixel{255, 255, 255, 255})) << i << " " << depth;
      }
    // Just outside the square the white ends.
    EXPECT_NE(image.at(left - 1, 100), (Pixel{255, 255, 255, 255}));
    EXPECT_NE(image.at(right, 100), (Pixel{255, 255, 255, 255}));
    // The first module of the code proper: the finder pattern's dark corner, a whole module.
    const int first = left + c.quiet;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(image.at(first + dx, first + dy), (Pixel{0, 0, 0, 255}));
  }
}

}  // namespace
}  // namespace qlv::host
