/*
 * Checks how a sprite turns a path into a picture: the sheet hint in the file name gives the
 * frames, and the measured sizes give each frame's width and texture rectangle. The measuring is
 * done by a fake that the fixture puts in force through a runtime scope, so no image files are
 * read. Later tests build on this with animation, swapped textures, scrolling and fitting.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scene/runtime.hpp"
#include "scene/sprite.hpp"

namespace qlv::scene {
namespace {

// Stands in for the platform's image measuring. A path that is not in the map has no size, which
// is how a missing file looks to a sprite.
class FakeTextures : public TextureInfo {
 public:
  std::map<std::string, TextureSize> sizes;
  std::optional<TextureSize> size(const std::string& path) override {
    auto it = sizes.find(path);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
};

// The order of the members matters: the runtime points at the textures and the scope at the
// runtime, so each is built after what it needs and destroyed before it.
struct SpriteTest : ::testing::Test {
  FakeTextures textures;
  Runtime runtime{nullptr, &textures};
  Runtime::Scope scope{runtime};
  SpriteTest() {
    // The image's size comes first, then that of the texture holding it, which may be larger: 400
    // by 100 inside 512 by 128.
    textures.sizes["Graphics/arrows 4x2.png"] = {400, 100, 512, 128};
    textures.sizes["Graphics/banner.png"] = {256, 80, 256, 128};
    textures.sizes["Graphics/star 2x1 (doubleres).png"] = {200, 100, 256, 128};
  }
};

TEST(SheetHints, FromTheFileName) {
  struct Case {
    const char* path;
    int columns, rows;
    bool doubleres;
  };
  // The rows mark the limits of the hint: it follows a space, the first of two wins, and a zero or
  // missing number leaves a single frame.
  for (const Case& c :
       {Case{"arrows 4x2.png", 4, 2, false},
        Case{"Graphics/a b/explosion 8x1 (doubleres).png", 8, 1, true},
        Case{"dir 3x3/plain.png", 1, 1, false},  // the folder does not count
        Case{"no hint.png", 1, 1, false}, Case{"x4x2.png", 1, 1, false},
        Case{"digits 10x1(stretch).png", 10, 1, false}, Case{"tail 2x2", 2, 2, false},
        Case{"bad 0x2.png", 1, 1, false}, Case{"bad 2x.png", 1, 1, false},
        Case{"two 2x1 3x3.png", 2, 1, false}, Case{"Tessa 2x6 (doubleres).png", 2, 6, true},
        Case{"Mine 1x7.png", 1, 7, false}}) {
    SCOPED_TRACE(c.path);
    SheetHint h = ParseSheetHint(c.path);
    EXPECT_EQ(h.columns, c.columns);
    EXPECT_EQ(h.rows, c.rows);
    EXPECT_EQ(h.double_resolution, c.doubleres);
    EXPECT_EQ(h.frames(), c.columns * c.rows);
  }
}

TEST_F(SpriteTest, FramesOfASheetInTheTexture) {
  Sprite s = Sprite::make("Graphics/arrows 4x2.png");
  ASSERT_TRUE(s.has_texture());
  EXPECT_EQ(s.frame_count(), 8);
  // Four columns across 400 and two rows down 100 make frames of 100 by 50.
  EXPECT_EQ(s.state().width, 100);  // a frame's size
  EXPECT_EQ(s.state().height, 50);
  EXPECT_TRUE(s.animating());
  // The image fills 400/512 of the texture across and 100/128 down.
  const double u = 400.0 / 512, v = 100.0 / 128;
  EXPECT_EQ(s.texture_rect(), (TextureRect{0, 0, u / 4, v / 2}));
  s.setstate(5);
  // Frames count along the rows: with four columns, frame 5 is the second column of the second
  // row.
  EXPECT_EQ(s.texture_rect(), (TextureRect{u / 4, v / 2, u / 2, v}));
  s.setstate(-1);
  // A negative frame wraps from the end: -1 of 8 frames is frame 7.
  EXPECT_EQ(s.frame_index(), 7);
}

TEST_F(SpriteTest, AnimatesOnTheClockAndPauses) {
  Sprite s = Sprite::make("Graphics/arrows 4x2.png").setallstatedelays(0.25);
  s.update(0.5);
  EXPECT_EQ(s.frame_index(), 2);
  s.update(1.0);  // four frames more
  EXPECT_EQ(s.frame_index(), 6);
  // Pausing stops the clock but not setstate, which still picks a frame.
  s.pause().setstate(1);
  s.update(3);
  EXPECT_EQ(s.frame_index(), 1);
  s.play();
  s.update(0.25);
  // A single step on from frame 1: the three seconds spent paused are not made up.
  EXPECT_EQ(s.frame_index(), 2);
}

TEST_F(SpriteTest, BlankAndMissingPicturesHaveNoTexture) {
  struct Case {
    const char* path;
    bool blank;
  };
  // A path that nothing measures is not blank, yet it has no texture or width either. The path is
  // kept as given in each case.
  for (const Case& c : {Case{"_blank", true}, Case{"", true}, Case{"Graphics/none.png", false}}) {
    SCOPED_TRACE(c.path);
    Sprite s = Sprite::make(c.path);
    EXPECT_EQ(s.blank(), c.blank);
    EXPECT_FALSE(s.has_texture());
    EXPECT_EQ(s.state().width, 0);
    EXPECT_EQ(s.texture_path(), c.path);
  }
}

TEST_F(SpriteTest, SwappingTheTextureTakesTheNewSize) {
  Sprite s = Sprite::make("Graphics/arrows 4x2.png").setstate(3);
  s.load("Graphics/banner.png");
  // Frame 3 does not exist in a picture with one frame, so loading starts again at 0.
  EXPECT_EQ(s.frame_index(), 0);
  EXPECT_EQ(s.frame_count(), 1);
  EXPECT_FALSE(s.animating());
  EXPECT_EQ(s.state().width, 256);
  EXPECT_EQ(s.texture_size()->texture_height, 128);
  EXPECT_EQ(s.texture_rect(), (TextureRect{0, 0, 1, 80.0 / 128}));
  // Double resolution: the size counts half.
  s.load("Graphics/star 2x1 (doubleres).png");
  // The 200 pixels are split over two columns and then halved: 50. The height has one row, so 100
  // becomes 50.
  EXPECT_EQ(s.state().width, 50);
  EXPECT_EQ(s.state().height, 50);
}

TEST_F(SpriteTest, CustomCoordinatesWrapAndScroll) {
  Sprite s = Sprite::make("Graphics/banner.png");
  EXPECT_FALSE(s.texture_wrapping());
  s.customtexturerect(0, 0, 2, 1);
  // A rectangle reaching past 1 repeats the picture, which needs a wrapping texture.
  EXPECT_TRUE(s.texture_wrapping());
  s.texcoordvelocity(0.5, -0.25);
  s.update(1);
  const TextureRect r = s.texture_rect();
  EXPECT_DOUBLE_EQ(r.left, 0.5);
  EXPECT_DOUBLE_EQ(r.right, 2.5);
  // Scrolling up by 0.25 from 0 gives -0.25, brought back into range as 0.75. The bottom edge
  // shifts by the same whole step, 1 - 0.25 + 1 = 1.75, so the height shown stays 1.
  EXPECT_DOUBLE_EQ(r.top, 0.75);
  EXPECT_DOUBLE_EQ(r.bottom, 1.75);
}

TEST_F(SpriteTest, FitCoverAndCrop) {
  Sprite s = Sprite::make("Graphics/banner.png");  // 256 by 80
  s.scaletofit(0, 0, 128, 128);
  // Fitting takes the smaller of 128 / 256 and 128 / 80, which is 0.5; covering takes the larger,
  // 1.6.
  EXPECT_DOUBLE_EQ(s.state().zoom_x, 0.5);
  EXPECT_EQ(s.state().x, 64);
  EXPECT_EQ(s.state().y, 64);
  s.scaletocover(0, 0, 128, 128);
  EXPECT_DOUBLE_EQ(s.state().zoom_x, 1.6);
  // Cropped to a square: the middle 80 by 80 of the picture, drawn 40 by 40.
  s.cropto(40, 40);
  // The crop replaces the zoom left by scaletocover: the new size is carried by the width and the
  // texture rectangle alone.
  EXPECT_EQ(s.state().zoom_x, 1);
  EXPECT_EQ(s.state().width, 40);
  const TextureRect r = s.texture_rect();
  // The square takes the full height of 80, so (256 - 80) / 2 = 88 pixels are cut from either
  // side.
  EXPECT_DOUBLE_EQ(r.left, 88.0 / 256);
  EXPECT_DOUBLE_EQ(r.right, 168.0 / 256);
  EXPECT_DOUBLE_EQ(r.top, 0);
  EXPECT_DOUBLE_EQ(r.bottom, 80.0 / 128);
}

}  // namespace
}  // namespace qlv::scene
