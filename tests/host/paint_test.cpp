/*
 * Builds small scene trees, paints them to images in memory or to PNG files, and checks single
 * pixels, pixel counts, log lines and cache sizes. The fixture holds one host, with its fonts,
 * textures, log and save folder, and one painter built on them, so pictures the painter keeps and
 * warnings already logged carry over from one paint to the next within a test. Tests that need
 * picture files write them into the save folder first, often with a second painter, and then load
 * them through "/Save/" paths. Expected pixels follow from the geometry, with a screen of 200 by
 * 100 units painted at one pixel a unit unless a test says otherwise.
 */
#include "host/paint/painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

// Only to make a JPEG file for the painter to read.
#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdio>
#include <iterator>

#include "host/host.hpp"
#include "host/paint/pictures.hpp"
#include "host/text/font_fallback.hpp"
#include "scene/all.hpp"

namespace qlv::host {
namespace {

using scene::Frame;
using scene::Quad;

// Scene colours run from 0 to 1 and may go past either end, while painted pixels run from 0 to
// 255.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
const Pixel kBlack{0, 0, 0, 255};

// Close to the colour, allowing for antialiasing and rounding.
::testing::AssertionResult Near(const Pixel& p, int r, int g, int b, int tolerance = 10) {
  // The tolerance is inclusive and applies to each channel by itself; alpha is not compared.
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
      std::abs(p.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b
                                       << ") is not near (" << r << ", " << g << ", " << b << ")";
}

// Looser than an exact match with kBlack, so faint antialiasing at an edge still counts as unlit.
// One channel at 16 or more makes the pixel lit, so pure blue is not dark.
bool Dark(const Pixel& p) {
  return p.r < 16 && p.g < 16 && p.b < 16;
}

// A JPEG file of one colour.
void WriteJpeg(const std::string& path, int width, int height, unsigned char r, unsigned char g,
               unsigned char b) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler must be in place before jpeg_create_compress, which already reports through
  // it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  FILE* out = std::fopen(path.c_str(), "wb");
  // A fatal assertion returns from this helper only, so the calling test carries on after the
  // failure.
  ASSERT_NE(out, nullptr);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults are chosen from in_color_space, so that has to be set before this call.
  jpeg_set_defaults(&info);
  // TRUE keeps the quantisation tables within baseline limits. The frame header is then marked FF
  // C0, the marker the test of oversized pictures searches for.
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), {r, g, b});
  // jpeg_write_scanlines advances next_scanline, which ends the loop; the same row buffer is
  // handed over for each line.
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  // Finishing flushes the last compressed bytes to the file, so it comes before the destroy and
  // the close.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
}

class PaintTest : public ::testing::Test {
 protected:
  // A screen of 200 by 100 units, one pixel a unit unless asked otherwise.
  PaintedImage paint(const scene::Actor& root, int pw = 200, int ph = 100) {
    // The tree is laid out in 200 by 100 units whatever pw and ph are; those two only set how many
    // pixels the result has.
    return painter.paint({&root}, 200, 100, pw, ph);
  }
  // A picture file of 4 by 2 pixels: the left half red, the right half blue.
  std::string two_colour_picture() {
    // With align(0, 0) a quad's xy is its top left corner, so the two 2 by 2 quads meet at x = 2
    // without overlapping.
    Frame f = Frame::make();
    f.add(Quad::make().size(2, 2).align(0, 0).xy(0, 0).diffuse(kRed));
    f.add(Quad::make().size(2, 2).align(0, 0).xy(2, 0).diffuse(kBlue));
    Painter maker(host.fonts, host.textures, host.log);
    // A non-fatal check, because gtest's fatal assertions can't be used in a function that returns
    // a value.
    EXPECT_TRUE(maker.paint_png({&f}, 4, 2, 4, 2, host.save_dir() + "/two.png"));
    return "/Save/two.png";
  }

  // The painter is built from the host's members, so the host must be declared first: members are
  // constructed in declaration order and destroyed in reverse.
  Host host;
  Painter painter{host.fonts, host.textures, host.log};
};

TEST_F(PaintTest, PaintsATreeToAPngFile) {
  Frame root = Frame::make();
  root.add(Quad::make().size(100, 100).xy(100, 100).diffuse(kRed));
  // A 100-unit square turned by 45 degrees reaches 50 × √2, about 70.7, along each axis, so the
  // points 62 out are inside it. At 45 across and 45 down the distances add up to 90, past 70.7,
  // though an upright square would cover that point.
  root.add(Quad::make().size(100, 100).xy(300, 100).rotationz(45).diffuse(kGreen));
  root.add(scene::Sprite::make("/Save/no such picture.png").size(80, 80).xy(500, 300));
  const std::string file = host.save_dir() + "/screen.png";
  ASSERT_TRUE(painter.paint_png({&root}, 854, 480, 854, 480, file));
  // The second write goes over a file that already exists, and must succeed as well.
  ASSERT_TRUE(painter.paint_png({&root}, 854, 480, 854, 480, file));

  std::ifstream in(file, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
  // The same picture as painted in memory.
  const PaintedImage image = painter.paint({&root}, 854, 480, 854, 480);
  ASSERT_EQ(image.width(), 854);
  ASSERT_EQ(image.height(), 480);
  EXPECT_TRUE(Near(image.at(100, 100), 255, 0, 0));
  EXPECT_EQ(image.at(10, 400), kBlack);
  // The turned square reaches past an upright one's side, and leaves its corners.
  EXPECT_TRUE(Near(image.at(300 + 62, 100), 0, 255, 0));
  EXPECT_TRUE(Near(image.at(300, 100 - 62), 0, 255, 0));
  EXPECT_TRUE(Dark(image.at(300 + 45, 100 + 45)));
  // The missing picture: an outlined box with a cross, empty elsewhere inside.
  EXPECT_TRUE(Near(image.at(461, 300), 255, 0, 255, 60));
  // The box spans 460 to 540 across and 260 to 340 down. Its cross meets at (500, 300), while at y
  // = 330 the arms are near x = 470 and 530, which leaves (500, 330) empty.
  EXPECT_TRUE(Near(image.at(500, 300), 255, 0, 255, 60));
  EXPECT_TRUE(Dark(image.at(500, 330)));
  EXPECT_EQ(image.at(560, 300), kBlack);
  // Logged once for three pictures.
  int warnings = 0;
  for (const auto& line : host.log.lines())
    if (line.text.find("picture missing or unreadable: /Save/no such picture.png") !=
        std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(PaintTest, AFileThatCannotBeWrittenIsAnErrorAndNoPicture) {
  Frame root = Frame::make();
  const std::string blocker = host.save_dir() + "/file";
  std::ofstream(blocker) << "x";
  // The path runs through a regular file as if it were a folder, so it can't be opened whatever
  // the user's permissions are.
  EXPECT_FALSE(painter.paint_png({&root}, 10, 10, 10, 10, blocker + "/under a file.png"));
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "picture not written"));
  EXPECT_EQ(host.log.write_failures(), 1);
  // A picture zero pixels wide also fails, and must not leave an empty file behind.
  EXPECT_FALSE(painter.paint_png({&root}, 10, 10, 0, 10, host.save_dir() + "/empty.png"));
  EXPECT_FALSE(std::filesystem::exists(host.save_dir() + "/empty.png"));
}

TEST_F(PaintTest, ColoursAreClampedOnlyWhenDrawn) {
  struct Case {
    const char* what;
    Color diffuse;
    int r, g, b;
  };
  // 0.5 × 255 rounds to 128 and 0.25 × 255 to 64. In "colour past 1" the green stays 128, which
  // shows that channels are clamped one by one: scaling the whole colour down by 1.35 would give
  // about 94.
  for (const Case& c : {Case{"half alpha over black", {1, 1, 1, 0.5}, 128, 128, 128},
                        Case{"alpha past 1", {1, 0, 0, 2}, 255, 0, 0},
                        Case{"colour past 1", {1.35, 0.5, 0, 1}, 255, 128, 0},
                        Case{"below 0", {-1, 0.25, 0, 1}, 0, 64, 0}}) {
    SCOPED_TRACE(c.what);
    Quad q = Quad::make().size(40, 40).xy(100, 50).diffuse(c.diffuse);
    EXPECT_TRUE(Near(paint(q).at(100, 50), c.r, c.g, c.b, 3));
  }
}

TEST_F(PaintTest, CornerColoursFadesCropsAndGlow) {
  struct Case {
    const char* what;
    std::function<void(Quad&)> set;
    int x;  // a pixel on the quad's middle row (the quad spans x 50..150)
    int r, g, b;
  };
  // The quad is 100 wide, so pixel 52 lies about 2.5% of the way across and is still nearly all
  // red: about 249 red and 6 blue. A fade of 0.5 climbs over the left 50 units, so x = 75 is half
  // lit and x = 120 is past it. A right crop of 0.5 removes x 100 to 150.
  const std::vector<Case> cases = {
      {"left edge red", [](Quad& q) { q.diffuseleftedge(kRed).diffuserightedge(kBlue); }, 52, 250,
       0, 5},
      {"right edge blue", [](Quad& q) { q.diffuseleftedge(kRed).diffuserightedge(kBlue); }, 148, 5,
       0, 250},
      {"halfway purple", [](Quad& q) { q.diffuseleftedge(kRed).diffuserightedge(kBlue); }, 100, 128,
       0, 128},
      {"fade: the edge is dark", [](Quad& q) { q.fadeleft(0.5); }, 51, 5, 5, 5},
      {"fade: half way in", [](Quad& q) { q.fadeleft(0.5); }, 75, 128, 128, 128},
      {"fade: past the fade", [](Quad& q) { q.fadeleft(0.5); }, 120, 255, 255, 255},
      {"crop: the kept part", [](Quad& q) { q.cropright(0.5); }, 90, 255, 255, 255},
      {"crop: the cut part", [](Quad& q) { q.cropright(0.5); }, 110, 0, 0, 0},
      {"glow over black",
       [](Quad& q) {
         // A black diffuse adds no light of its own, so whatever shows comes from the glow. This
         // also proves that glow is not multiplied by the diffuse colour.
         q.diffuse(Color{0, 0, 0, 1}).glow(Color{0, 1, 0, 1});
       },
       100, 0, 255, 0},
      {"half glow",
       [](Quad& q) {
         q.diffuse(Color{0, 0, 0, 1}).glow(Color{1, 1, 1, 0.5});
       },
       100, 128, 128, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh quad, so no fade, crop or glow carries over to the next.
    Quad q = Quad::make().size(100, 40).xy(100, 50);
    c.set(q);
    EXPECT_TRUE(Near(paint(q).at(c.x, 50), c.r, c.g, c.b, 6));
  }
}

TEST_F(PaintTest, AdditiveBlendAddsNormalBlendCovers) {
  for (bool additive : {false, true}) {
    Frame root = Frame::make();
    root.add(Quad::make().size(40, 40).xy(100, 50).diffuse(kRed));
    // Red and green share no channel, so the sum is a plain (255, 255, 0), while covering leaves
    // (0, 255, 0). The red channel alone tells the two modes apart.
    root.add(Quad::make().size(40, 40).xy(100, 50).diffuse(kGreen).blend(
        additive ? scene::BlendMode::Add : scene::BlendMode::Normal));
    EXPECT_TRUE(Near(paint(root).at(100, 50), additive ? 255 : 0, 255, 0, 3)) << additive;
  }
}

TEST_F(PaintTest, PlacementVisibilityAndTint) {
  struct Case {
    const char* what;
    std::function<void(Frame&)> build;
    int x, y;
    bool lit;
  };
  // The sampled points lie where the property changes the answer. Centred, a 20-unit quad at x =
  // 100 covers 90 to 110; left-aligned it covers 100 to 120, so 115 turns lit and 95 dark.
  // zoomx(3) stretches it to 70 to 130, a base zoom of 0.5 shrinks it to 95 to 105, and a skew of
  // 1 moves the row 8 units below the centre right by 8, to 98 to 118.
  const std::vector<Case> cases = {
      {"left-aligned reaches right",
       [](Frame& f) { f.add(Quad::make().size(20, 20).x(100).y(50).halign(0)); }, 115, 50, true},
      {"left-aligned leaves left",
       [](Frame& f) { f.add(Quad::make().size(20, 20).x(100).y(50).halign(0)); }, 95, 50, false},
      {"zoom x", [](Frame& f) { f.add(Quad::make().size(20, 20).xy(100, 50).zoomx(3)); }, 125, 50,
       true},
      {"base zoom", [](Frame& f) { f.add(Quad::make().size(20, 20).xy(100, 50).basezoom(0.5)); },
       107, 50, false},
      {"frame moves its children",
       [](Frame& f) { f.x(50).add(Quad::make().size(10, 10).xy(50, 50)); }, 100, 50, true},
      {"hidden", [](Frame& f) { f.add(Quad::make().size(20, 20).xy(100, 50).visible(false)); }, 100,
       50, false},
      {"hidden by parent",
       [](Frame& f) {
         // add returns the child as it sits in the tree, so the chained second add puts the quad
         // under the hidden frame, not beside it.
         f.add(Frame::make().visible(false)).add(Quad::make().size(20, 20).xy(100, 50));
       },
       100, 50, false},
      {"transparent frame tints away",
       [](Frame& f) {
         // The quad itself is opaque white; it vanishes only because the frame's alpha of 0 is
         // multiplied into its children.
         f.add(Frame::make().diffusealpha(0)).add(Quad::make().size(20, 20).xy(100, 50));
       },
       100, 50, false},
      {"skewed", [](Frame& f) { f.add(Quad::make().size(20, 20).xy(100, 50).skewx(1)); }, 115, 58,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame root = Frame::make();
    c.build(root);
    const Pixel p = paint(root).at(c.x, c.y);
    EXPECT_EQ(!Dark(p), c.lit) << p.r << " " << p.g << " " << p.b;
  }
}

TEST_F(PaintTest, MasksAreKeptInDrawOrder) {
  using scene::MaskMode;
  // The mask marks x 0..100, then x 0..50 is unmarked again; a red quad drawn inside and a blue
  // one outside both cover the screen.
  struct Case {
    int x;
    int r, b;
  };
  Frame root = Frame::make();
  root.add(Quad::make().size(100, 100).align(0, 0).mask(MaskMode::Source));
  // The order matters: after both steps only x 50 to 100 is marked. Were the clearing done before
  // the marking, the sample at x = 25 would come out red instead of blue.
  root.add(Quad::make().size(50, 100).align(0, 0).mask(MaskMode::Clear));
  root.add(Quad::make().size(200, 100).align(0, 0).diffuse(kRed).mask(MaskMode::Inside));
  root.add(Quad::make().size(200, 100).align(0, 0).diffuse(kBlue).mask(MaskMode::Outside));
  const PaintedImage image = paint(root);
  for (const Case& c : {Case{25, 0, 255}, Case{75, 255, 0}, Case{150, 0, 255}})
    EXPECT_TRUE(Near(image.at(c.x, 50), c.r, 0, c.b)) << c.x;
  // Nothing marked: inside shows nothing, outside everything.
  Frame unmasked = Frame::make();
  unmasked.add(Quad::make().size(100, 100).align(0, 0).diffuse(kRed).mask(MaskMode::Inside));
  unmasked.add(
      Quad::make().size(100, 100).align(0, 0).x(100).diffuse(kBlue).mask(MaskMode::Outside));
  const PaintedImage plain = paint(unmasked);
  EXPECT_TRUE(Dark(plain.at(50, 50)));
  EXPECT_TRUE(Near(plain.at(150, 50), 0, 0, 255));
}

TEST_F(PaintTest, DrawOrderDecidesWhatIsOnTop) {
  Frame root = Frame::make();
  // Red is added first, so by tree order blue would cover it; the higher draworder is what puts
  // red on top.
  root.add(Quad::make().size(40, 40).xy(100, 50).diffuse(kRed).draworder(2));
  root.add(Quad::make().size(40, 40).xy(100, 50).diffuse(kBlue).draworder(1));
  EXPECT_TRUE(Near(paint(root).at(100, 50), 255, 0, 0));
}

TEST_F(PaintTest, ThePictureScalesTheScreen) {
  Quad q = Quad::make().size(20, 20).xy(100, 50).diffuse(kRed);
  // Two pixels a unit: the quad covers 90 to 110 units, which is pixels 180 to 220, so 218 is
  // inside and 222 just outside.
  const PaintedImage big = paint(q, 400, 200);
  EXPECT_EQ(big.width(), 400);
  EXPECT_TRUE(Near(big.at(218, 100), 255, 0, 0));
  EXPECT_TRUE(Dark(big.at(222, 100)));
  EXPECT_EQ(DefaultPictureSize(854, 480), std::make_pair(854, 480));
  // 1137.7 is rounded to 1138; cutting off the fraction would give 1137.
  EXPECT_EQ(DefaultPictureSize(640, 1137.7), std::make_pair(640, 1138));
}

TEST_F(PaintTest, ProxiesDrawTheirTargetAtTheirPlaceWhateverItsVisibility) {
  Frame root = Frame::make();
  // The proxy needs the address of the quad inside the tree, which is what add returns; the
  // temporary passed in is gone after this statement.
  Quad& target = root.add(Quad::make().size(20, 20).xy(30, 50).diffuse(kRed).visible(false));
  root.add(scene::Proxy::make().xy(100, 0).settarget(&target));
  root.add(scene::Proxy::make().xy(150, 0));  // no target: nothing
  const PaintedImage image = paint(root);
  EXPECT_TRUE(Dark(image.at(30, 50)));
  // The proxy's place is added to the target's own: 100 + 30 across and 0 + 50 down.
  EXPECT_TRUE(Near(image.at(130, 50), 255, 0, 0));
}

TEST_F(PaintTest, SpritesDrawTheirPictureFramesAndTint) {
  const std::string path = two_colour_picture();
  struct Case {
    const char* what;
    std::function<void(scene::Sprite&)> set;
    int x;
    int r, g, b;
  };
  // Drawn 80 wide around x = 100, the picture covers 60 to 140 and changes colour at 100, so 80
  // and 120 are the middles of the red and blue halves. With texture coordinates 0.5 to 1 the blue
  // half fills the whole width, hence blue at 80. Cropping the left half removes 60 to 100.
  const std::vector<Case> cases = {
      {"left half", [](scene::Sprite&) {}, 80, 255, 0, 0},
      {"right half", [](scene::Sprite&) {}, 120, 0, 0, 255},
      {"texture coordinates: the right half only",
       [](scene::Sprite& s) { s.customtexturerect(0.5, 0, 1, 1); }, 80, 0, 0, 255},
      {"tinted",
       [](scene::Sprite& s) {
         s.diffuse(Color{0.5, 0.5, 0.5, 1});
       },
       80, 128, 0, 0},
      {"half alpha", [](scene::Sprite& s) { s.diffusealpha(0.5); }, 120, 0, 0, 128},
      {"cropped", [](scene::Sprite& s) { s.cropleft(0.5); }, 80, 0, 0, 0},
      {"glow",
       [](scene::Sprite& s) {
         s.glow(Color{1, 1, 1, 1});
       },
       80, 255, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene::Sprite s = scene::Sprite::make(path);
    ASSERT_TRUE(s.has_texture());
    s.xy(100, 50).zoomto(80, 40);
    c.set(s);
    EXPECT_TRUE(Near(paint(s).at(c.x, 50), c.r, c.g, c.b, 8));
  }
  // A sheet of two frames: the second is the blue half.
  std::filesystem::copy_file(host.save_dir() + "/two.png", host.save_dir() + "/sheet 2x1.png");
  // The file is a plain copy of two.png, so the "2x1" in its name is all that makes it a sheet.
  // States count from 0.
  scene::Sprite sheet = scene::Sprite::make("/Save/sheet 2x1.png");
  sheet.setstate(1).xy(100, 50).zoomto(40, 40);
  EXPECT_TRUE(Near(paint(sheet).at(100, 50), 0, 0, 255));
  // The blank graphic draws nothing and is not missing.
  scene::Sprite blank = scene::Sprite::make("_blank");
  // A size is set on purpose: even with an area to fill, the blank graphic must leave the
  // background exactly as it was.
  blank.size(50, 50).xy(100, 50);
  EXPECT_EQ(paint(blank).at(100, 50), kBlack);
  EXPECT_FALSE(host.log.contains("picture missing"));
}

TEST_F(PaintTest, JpegPicturesAreReadAndBrokenOnesAreMissing) {
  WriteJpeg(host.save_dir() + "/photo.jpg", 16, 8, 0, 200, 0);
  // The file starts with a JPEG's opening bytes, so a check of those alone would accept it; only
  // decoding finds it broken.
  std::ofstream(host.save_dir() + "/broken.jpg") << "\xFF\xD8\xFF not really";
  Frame root = Frame::make();
  root.add(scene::Sprite::make("/Save/photo.jpg").xy(50, 50).zoom(4));
  root.add(scene::Sprite::make("/Save/broken.jpg").size(40, 40).xy(150, 50));
  const PaintedImage image = paint(root);
  // The tolerance is a little wider than usual because JPEG compression may shift the colour.
  EXPECT_TRUE(Near(image.at(50, 50), 0, 200, 0, 12));
  EXPECT_TRUE(Near(image.at(150, 50), 255, 0, 255, 60));
  EXPECT_TRUE(host.log.contains("picture missing or unreadable: /Save/broken.jpg"));
}

// Pictures that would hold the painter: a few hundred bytes that declare gigabytes of pixels,
// and a named pipe in a picture's place. Each is drawn as a missing picture, named once.
TEST_F(PaintTest, PicturesTooLargeOrNotRegularFilesAreRefusedAsMissing) {
  const std::string dir = host.save_dir();
  WriteJpeg(dir + "/huge.jpg", 16, 8, 0, 200, 0);
  {
    std::fstream jpeg(dir + "/huge.jpg", std::ios::in | std::ios::out | std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(jpeg)), std::istreambuf_iterator<char>());
    const std::size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Height and width follow the marker (2 bytes), the segment length (2) and the sample
    // precision (1), so they start 5 bytes in. The seek is also what a file stream needs between
    // reading and writing.
    jpeg.seekp(static_cast<std::streamoff>(sof + 5));
    jpeg.write("\xEA\x60\xEA\x60", 4);  // 60000 by 60000
  }
  two_colour_picture();
  {
    std::fstream png(dir + "/two.png", std::ios::in | std::ios::out | std::ios::binary);
    // The width in a PNG comes after the 8-byte signature and the first chunk's 4-byte length and
    // 4-byte type, at offset 16.
    png.seekp(16);
    // The explicit length is needed because the bytes contain zeros, which would end a C string.
    // At 16385 by 2 the pixels would take only about 128 KB, so it is the width that is refused,
    // not the amount of memory.
    png.write("\x00\x00\x40\x01\x00\x00\x00\x02", 8);  // 16385 by 2
  }
  std::filesystem::rename(dir + "/two.png", dir + "/wide.png");
  // Opening a pipe for reading blocks until something opens it for writing, and nothing here does,
  // so a painter that simply opened it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir + "/pipe.png").c_str(), 0600), 0);
  Frame root = Frame::make();
  const char* const paths[] = {"/Save/huge.jpg", "/Save/wide.png", "/Save/pipe.png"};
  float x = 30;
  for (const char* path : paths) {
    root.add(scene::Sprite::make(path).size(40, 40).xy(x, 50));
    x += 60;
  }
  paint(root);
  const PaintedImage image = paint(root);  // twice: named once all the same
  x = 30;
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Near(image.at(static_cast<int>(x), 50), 255, 0, 255, 60));
    x += 60;
    int named = 0;
    // Counts log lines of whatever wording that name the path, so a refused picture must not be
    // reported a second time as missing.
    for (const LogLine& line : host.log.lines()) named += line.text.find(path) != std::string::npos;
    EXPECT_EQ(named, 1);
  }
  EXPECT_TRUE(
      host.log.contains(LogLevel::Warn, "picture refused: /Save/huge.jpg declares 60000x60000"));
  EXPECT_TRUE(
      host.log.contains(LogLevel::Warn, "picture refused: /Save/wide.png declares 16385x2"));
  EXPECT_TRUE(host.log.contains("picture missing or unreadable: /Save/pipe.png"));
}

TEST_F(PaintTest, RenderTargetsAreDrawnIntoTheirTexture) {
  Frame root = Frame::make();
  auto& target = root.add(scene::RenderTarget::make("paint test target").create(20, 20));
  Quad& inside = target.add(Quad::make().size(10, 20).align(0, 0).diffuse(kGreen));
  // The sprite finds the texture by name, so the render target is created first. Zoomed by 2, the
  // 20-unit texture covers x 80 to 120, with its green half at 80 to 100.
  auto& shown = root.add(scene::Sprite::make("paint test target").xy(100, 50).zoom(2));
  ASSERT_TRUE(shown.has_texture());
  const PaintedImage image = paint(root);
  EXPECT_TRUE(Near(image.at(85, 50), 0, 255, 0));  // the texture's left half
  EXPECT_TRUE(Dark(image.at(115, 50)));
  EXPECT_TRUE(Dark(image.at(5, 5)));  // not drawn on the screen itself
  // A later picture shows the texture as it is then, tinted or not.
  shown.diffuse(Color{0.5, 0.5, 0.5, 1});
  EXPECT_TRUE(Near(paint(root).at(85, 50), 0, 128, 0));
  // The tint stays the same while the texture's content changes, so a tinted copy kept from the
  // paint before would still show green here.
  inside.diffuse(kRed);
  EXPECT_TRUE(Near(paint(root).at(85, 50), 128, 0, 0));
}

TEST_F(PaintTest, MeshesShadePerVertexAndDrawLines) {
  Frame root = Frame::make();
  // Moved by (10, 10), the long side runs from (70, 10) to (10, 70), where x + y = 80. The point
  // (20, 20) adds up to 40 and is inside; (60, 60) adds up to 120 and is outside.
  const scene::Vertex tri[] = {{0, 0, 0, kRed}, {60, 0, 0, kRed}, {0, 60, 0, kRed}};
  root.add(scene::Mesh::make(scene::MeshMode::Triangles).xy(10, 10).set_vertices(tri));
  const scene::Vertex quad[] = {
      {0, 0, 0, kBlue}, {40, 0, 0, kBlue}, {40, 40, 0, kGreen}, {0, 40, 0, kGreen}};
  root.add(scene::Mesh::make(scene::MeshMode::Quads).xy(100, 10).set_vertices(quad));
  // Only two sides are given; the loop adds the third, from (190, 90) back to (150, 60), which
  // passes through (170, 75). The point (180, 65) lies inside the outline and stays dark because a
  // loop is not filled.
  const scene::Vertex line[] = {{0, 0, 0, kWhite}, {40, 0, 0, kWhite}, {40, 30, 0, kWhite}};
  root.add(
      scene::Mesh::make(scene::MeshMode::LineLoop).linewidth(4).xy(150, 60).set_vertices(line));
  const PaintedImage image = paint(root);
  EXPECT_TRUE(Near(image.at(20, 20), 255, 0, 0));
  EXPECT_TRUE(Dark(image.at(60, 60)));  // past the triangle's long side
  EXPECT_TRUE(Near(image.at(120, 11), 0, 0, 255, 20));
  EXPECT_TRUE(Near(image.at(120, 49), 0, 255, 0, 20));
  EXPECT_TRUE(Near(image.at(170, 60), 255, 255, 255));
  EXPECT_TRUE(Near(image.at(170, 75), 255, 255, 255));  // the closing line
  EXPECT_TRUE(Dark(image.at(180, 65)));
}

TEST_F(PaintTest, AFieldOfViewBringsNearerObjectsCloser) {
  for (bool perspective : {false, true}) {
    Frame root = Frame::make();
    // Half the height over the tangent of half the angle is 50 / 1 = 50 units. At z = 25 the scale
    // is 50 / (50 - 25) = 2, so the quad grows from 80..120 to 60..140: 135 becomes lit, while 145
    // stays dark either way.
    if (perspective) root.fov(90).vanishpoint(100, 50);
    root.add(Quad::make().size(40, 40).xy(100, 50).z(25).diffuse(kWhite));
    // The view is 50 units away for a screen 100 high: half way there, twice the size.
    const PaintedImage image = paint(root);
    EXPECT_EQ(!Dark(image.at(135, 50)), perspective);
    EXPECT_TRUE(Dark(image.at(145, 50)));
  }
}

TEST_F(PaintTest, TextIsDrawnInItsFontWithAttributesAndShadow) {
  scene::Text t = scene::Text::make("Common Bold", host.fonts);
  t.settext("IIIIIIII").xy(100, 50).diffuse(kWhite);
  // Counts the columns with at least one lit pixel in the given rows; the break keeps a column
  // from counting twice.
  const auto lit_columns = [](const PaintedImage& image, int y0, int y1) {
    int lit = 0;
    for (int x = 0; x < image.width(); ++x)
      for (int y = y0; y < y1; ++y)
        if (!Dark(image.at(x, y))) {
          ++lit;
          break;
        }
    return lit;
  };
  const PaintedImage plain = paint(t);
  const int columns = lit_columns(plain, 0, 100);
  EXPECT_GT(columns, 8);
  // Two columns of slack allow for antialiasing at both ends of the text.
  EXPECT_LE(columns, static_cast<int>(t.width()) + 2);
  // Zoom widens it.
  t.zoomx(2);
  EXPECT_GT(lit_columns(paint(t), 0, 100), columns * 3 / 2);
  // Back to the normal width, because the shadow check further down compares with the unzoomed
  // column count.
  t.zoomx(1);
  // The first character red, the rest white.
  t.add_attribute({0, 1, kRed});
  const PaintedImage coloured = paint(t);
  bool red = false, white = false;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 100; ++y) {
      const Pixel p = coloured.at(x, y);
      red = red || (p.r > 200 && p.g < 40);
      white = white || (p.r > 200 && p.g > 200);
    }
  }
  EXPECT_TRUE(red && white);
  // A shadow reaches further right and down.
  t.clear_attributes().shadowlength(4).shadowcolor(Color{1, 1, 1, 1});
  EXPECT_GT(lit_columns(paint(t), 0, 100), columns);
  // Any line logged by these paints fails the test and is printed, so a font that quietly fell
  // back with a warning would show up here.
  for (const auto& line : host.log.lines()) ADD_FAILURE() << line.text;
}

TEST_F(PaintTest, HaloFontsGlowAroundTheirGlyphs) {
  const auto lit = [](const PaintedImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += Dark(image.at(x, y)) ? 0 : 1;
    return n;
  };
  scene::Text plain = scene::Text::make("QLV Display 22", host.fonts);
  scene::Text halo = scene::Text::make("QLV Halo Display 22", host.fonts);
  plain.settext("Glow").xy(100, 50);
  halo.settext("Glow").xy(100, 50);
  // The text, place and colour are the same, so the extra quarter of lit pixels can only come from
  // the font.
  EXPECT_GT(lit(paint(halo)), lit(paint(plain)) * 5 / 4);
}

// A title in scripts the font lacks is drawn in the fallback font: ink where each character is,
// unlike the font's missing-glyph boxes.
TEST_F(PaintTest, CharactersTheFontLacksAreDrawnInTheFallbackFont) {
  // A second host whose fonts get an empty fallback, so the same titles come out there as
  // missing-glyph boxes to compare with.
  Host boxed_host;
  boxed_host.fonts.set_fallback(std::make_shared<const FontFallback>());
  Painter boxed_painter{boxed_host.fonts, boxed_host.textures, boxed_host.log};
  const auto lit_in = [](const PaintedImage& image, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = x0; x < x1; ++x) n += Dark(image.at(x, y)) ? 0 : 1;
    return n;
  };
  const char* const titles[] = {"かな", "한글", "中文", "日本"};
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    scene::Text t = scene::Text::make("Common Bold", host.fonts);
    t.settext(title).xy(100, 50).diffuse(kWhite);
    scene::Text boxes = scene::Text::make("Common Bold", boxed_host.fonts);
    boxes.settext(title).xy(100, 50).diffuse(kWhite);
    const PaintedImage drawn = paint(t);
    const PaintedImage boxed = boxed_painter.paint({&boxes}, 200, 100, 200, 100);
    // Each character's cell has ink of its own.
    const double left = 100 - t.width() / 2;
    double x = left;
    for (char32_t c : t.characters()) {
      const double advance = t.metrics().advance(c);
      // Walks the cells from the text's left edge, one advance at a time. Leaving out 2 pixels on
      // each side keeps a neighbour's overhanging ink from passing as this character's own.
      EXPECT_GT(lit_in(drawn, static_cast<int>(x + 2), static_cast<int>(x + advance - 2)), 20);
      x += advance;
    }
    // Not the boxes: the pictures differ in many pixels.
    int differing = 0;
    for (int py = 0; py < 100; ++py)
      for (int px = 0; px < 200; ++px) differing += drawn.at(px, py) == boxed.at(px, py) ? 0 : 1;
    EXPECT_GT(differing, 100);
    EXPECT_GT(lit_in(boxed, 0, 200), 0);  // the boxes are drawn, so they are what differs
  }
  for (const auto& line : host.log.lines()) ADD_FAILURE() << line.text;
}

// An object zoomed to nothing, or flattened to a line, shows nothing and loses nothing drawn
// after it.
TEST_F(PaintTest, AnObjectFlattenedToNothingHidesNothingAfterIt) {
  struct Case {
    const char* what;
    std::function<void(Quad&)> flatten;
  };
  // A zero scale gives a transform with no inverse. Edge-on is a separate case because the cosine
  // of 90 degrees usually comes out in floating point as a tiny number rather than exactly zero.
  for (const Case& c :
       {Case{"zoom 0", [](Quad& q) { q.zoom(0); }}, Case{"zoomx 0", [](Quad& q) { q.zoomx(0); }},
        Case{"turned edge-on", [](Quad& q) { q.rotationy(90); }}}) {
    SCOPED_TRACE(c.what);
    Frame root = Frame::make();
    // The flattened quad is added first, so a drawing state spoiled by it would show in the blue
    // quad that follows.
    c.flatten(root.add(Quad::make().size(40, 40).xy(50, 50).diffuse(kRed)));
    root.add(Quad::make().size(40, 40).xy(150, 50).diffuse(kBlue));
    const PaintedImage image = paint(root);
    EXPECT_TRUE(Near(image.at(150, 50), 0, 0, 255, 3));
    // The tolerance of 3 is tight enough that even a faint line left by the flattened quad would
    // fail.
    EXPECT_TRUE(Near(image.at(50, 50), 0, 0, 0, 3));
  }
}

TEST_F(PaintTest, TintedSheetsAndDecodedPicturesStayWithinTheirBounds) {
  // A sheet of 8 by 4 frames of 256 pixels, each frame drawn in many tints.
  constexpr int kSheetW = 2048, kSheetH = 1024;
  Frame f = Frame::make();
  f.add(Quad::make().size(kSheetW, kSheetH).align(0, 0).xy(0, 0).diffuse(kGreen));
  Painter maker(host.fonts, host.textures, host.log);
  for (int k = 0; k < 6; ++k)
    ASSERT_TRUE(maker.paint_png({&f}, kSheetW, kSheetH, kSheetW, kSheetH,
                                host.save_dir() + "/sheet" + std::to_string(k) + " 8x4.png"));
  const std::size_t sheet_bytes = std::size_t{kSheetW} * kSheetH * 4;
  for (int k = 0; k < 150; ++k) {
    scene::Sprite s = scene::Sprite::make("/Save/sheet" + std::to_string(k % 6) + " 8x4.png");
    const double level = 0.2 + 0.8 * (k % 97) / 97.0;
    // Sheet, frame and tint cycle with periods 6, 32 and 97, so none of the 150 combinations
    // repeats. For k = 100 it is sheet 4, frame 4 and level 0.2 + 0.8 × 3 / 97, about 0.225, so a
    // green of 57.
    s.setstate(k % 32).xy(100, 50).zoomto(40, 40).diffuse(Color{level, level, level, 1});
    const PaintedImage picture = paint(s);
    ASSERT_TRUE(Near(picture.at(100, 50), 0, static_cast<int>(255 * level + 0.5), 0, 3)) << k;
    // One frame's part of the sheet is tinted, never the whole sheet.
    if (k == 0) {
      // One frame is 1/32 of the sheet's bytes, so an eighth leaves room for rounding up but not
      // for a tinted copy of the sheet. It is checked at k = 0, before other tints add to the
      // total.
      EXPECT_LT(painter.kept().tinted, sheet_bytes / 8);
    }
    // Checked after each paint, so the cache may not go over its bound even for a while between
    // two pictures.
    EXPECT_LE(painter.kept().tinted, paint::PictureCache::kTintedBytes);
    EXPECT_LE(painter.kept().pictures, paint::PictureCache::kPictureBytes);
  }
}

TEST_F(PaintTest, AScreenOfManyLargePicturesHoldsNoMoreOfThemAtOnceThanTheBound) {
  // Five pictures of 4 MB each, side by side on one screen: 20 MB of pixels, decoded in turn.
  constexpr int kSide = 1024;
  const std::size_t one = std::size_t{kSide} * kSide * 4;
  Painter maker(host.fonts, host.textures, host.log);
  Frame screen = Frame::make();
  // The colours all differ, so a picture drawn with another one's pixels would be noticed.
  const std::array<Color, 5> colours{kRed, kGreen, kBlue, kWhite, Color{1, 1, 0, 1}};
  for (std::size_t k = 0; k < colours.size(); ++k) {
    Quad q = Quad::make().size(kSide, kSide).align(0, 0).diffuse(colours[k]);
    const std::string name = "/big" + std::to_string(k) + ".png";
    ASSERT_TRUE(maker.paint_png({&q}, kSide, kSide, kSide, kSide, host.save_dir() + name));
    // Centres are 40 units apart and the pictures 30 wide, so the five cover separate parts of the
    // 200-unit screen.
    screen.add(scene::Sprite::make("/Save" + name).xy(20 + 40.0 * k, 50).zoomto(30, 30));
  }
  const PaintedImage image = paint(screen);
  for (std::size_t k = 0; k < colours.size(); ++k) {
    const Color& c = colours[k];
    EXPECT_TRUE(Near(image.at(20 + 40 * static_cast<int>(k), 50), static_cast<int>(255 * c.r),
                     static_cast<int>(255 * c.g), static_cast<int>(255 * c.b), 3))
        << k;
  }
  // Without this, a figure that was never recorded would stay 0 and meet the limit below for
  // nothing.
  EXPECT_GT(painter.kept().pictures_while_painting, 0u);
  // A picture larger than the bound must still be held while it is drawn, so the limit during
  // painting is the larger of the two. Once the paint is over, the plain bound applies.
  EXPECT_LE(painter.kept().pictures_while_painting,
            std::max(paint::PictureCache::kPictureBytes, one));
  EXPECT_LE(painter.kept().pictures, paint::PictureCache::kPictureBytes);
}

}  // namespace
}  // namespace qlv::host
