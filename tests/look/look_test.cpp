/*
 * Checks the values and measures that the look's screens share: colours, font names, the beat
 * pulse, touch sizes, stage art and picture paths. The palette, font and pulse tests need no
 * loaded system. The others use a fixture that loads a System on a host, then change the host's
 * display size or platform and ask Look again through that System. Many expected values are
 * written as the sum that produces them, so a case shows its rule as well as its result.
 */
#include "look/look.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "scene/sprite.hpp"

namespace qlv {
namespace {

struct LookTest : ::testing::Test {
  // Declared before sys, which is built from its services; members are destroyed in reverse, so
  // the host also outlives the system.
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
  // The platform is set on every call, and a call without one sets iOS, so a test after desktop
  // sizes has to name its platform.
  void Screen(double w, double h, const char* platform = "iOS") {
    host.display.set_size(w, h);
    host.display.set_platform(platform);
  }
};

TEST(LookPalette, ElevenColoursFromTheirHexTexts) {
  struct Case {
    Color color;
    const char* hex;
  };
  const auto& c = Look::Colors;
  for (const Case& k :
       {Case{c.Cyan, "#2fe6ff"}, Case{c.Blue, "#3d7dff"}, Case{c.Violet, "#8f4dff"},
        Case{c.Magenta, "#ff3ad2"}, Case{c.Pink, "#ff5ca8"}, Case{c.Gold, "#ffc83a"},
        Case{c.Green, "#36f59b"}, Case{c.Night, "#060a1d"}, Case{c.Panel, "#0a1130"},
        Case{c.Text, "#eef4ff"}, Case{c.Dim, "#93a3d6"}}) {
    // The wanted colour comes from the same hex parser the rest of the program can use, so this
    // ties the palette to its texts, not to separate numbers.
    const Color want = ColorFromHex(k.hex);
    EXPECT_DOUBLE_EQ(k.color.r, want.r) << k.hex;
    EXPECT_DOUBLE_EQ(k.color.g, want.g) << k.hex;
    EXPECT_DOUBLE_EQ(k.color.b, want.b) << k.hex;
    EXPECT_EQ(k.color.a, 1) << k.hex;
  }
  EXPECT_EQ(Look::LightColors[0], c.Cyan);
  EXPECT_EQ(Look::LightColors[1], c.Magenta);
  EXPECT_EQ(Look::LightColors[2], c.Violet);
  EXPECT_EQ(Look::LightColors[3], c.Blue);
}

TEST(LookFonts, RolesAndHaloTwins) {
  EXPECT_EQ(Look::Fonts.Display48, "QLV Display 48");
  EXPECT_EQ(Look::Fonts.Numbers, "QLV Numbers 64");
  EXPECT_EQ(Look::Fonts.Count, "QLV Count 48");
  EXPECT_EQ(Look::Fonts.Wide16, "QLV Wide 16");
  // The halo name is made by putting "Halo" after a leading "QLV ", space included. A name that
  // lacks that exact start comes back unchanged, so asking for the twin of a foreign font is
  // harmless.
  EXPECT_EQ(Look::Halo("QLV Display 22"), "QLV Halo Display 22");
  EXPECT_EQ(Look::Halo(Look::Fonts.Display32), "QLV Halo Display 32");
  EXPECT_EQ(Look::Halo("QLV Grade 80"), "QLV Halo Grade 80");
  EXPECT_EQ(Look::Halo("Common Normal"), "Common Normal");
  EXPECT_EQ(Look::Halo("My QLV Display"), "My QLV Display");
  EXPECT_EQ(Look::Halo("QLVDisplay"), "QLVDisplay");
}

TEST(LookFonts, EveryRoleAndGlowingTwinIsInTheFontTable) {
  host::Host host;
  const auto& f = Look::Fonts;
  // The size each name ends in is the size it is drawn at.
  auto pixels = [](std::string_view name) {
    // Takes the text after the last space, so "QLV Display 48" gives 48. A font name that does not
    // end in a number makes stoi throw.
    return std::stoi(std::string(name.substr(name.rfind(' ') + 1)));
  };
  for (std::string_view font : {f.Display48, f.Display32, f.Display22, f.Numbers, f.Count, f.Body22,
                                f.Body16, f.Body12, f.Wide16, std::string_view("QLV Grade 80")}) {
    auto entry = host.fonts.table().find(font);
    // Stops the test here, because the entry is dereferenced on the next lines.
    ASSERT_TRUE(entry) << font;
    EXPECT_FALSE(entry->halo) << font;
    EXPECT_EQ(entry->pixels, pixels(font)) << font;
  }
  // The fonts drawn with a glow have their halo twins.
  for (std::string_view font :
       {f.Display48, f.Display32, f.Display22, f.Wide16, std::string_view("QLV Grade 80")}) {
    auto twin = host.fonts.table().find(Look::Halo(font));
    ASSERT_TRUE(twin) << Look::Halo(font);
    EXPECT_TRUE(twin->halo) << Look::Halo(font);
    // The twin must be drawn from the same font file as its plain font, so that the glow has the
    // same letter shapes.
    EXPECT_EQ(twin->file, host.fonts.table().find(font)->file) << font;
  }
}

TEST(LookPulse, OneOnTheBeatFallingAwayNegativeBeatsToo) {
  struct Case {
    double beat, sharpness, expected;
  };
  // The value is exp(-sharpness * f), with f the part of the beat since the whole beat below it.
  // For -0.25 that beat is -1, so f is 0.75 and the exponent 6 * 0.75 = 4.5; a fraction that kept
  // the minus sign would rise above 1 instead.
  for (const Case& c :
       {Case{0, 6, 1}, Case{3, 6, 1}, Case{-2, 6, 1}, Case{0.5, 6, std::exp(-3.0)},
        Case{0.5, 5, std::exp(-2.5)}, Case{7.5, 5, std::exp(-2.5)}, Case{-0.5, 6, std::exp(-3.0)},
        Case{-0.25, 6, std::exp(-4.5)}, Case{-1.75, 4, std::exp(-1.0)}})
    EXPECT_NEAR(Look::Pulse(c.beat, c.sharpness), c.expected, 1e-12) << c.beat;
  // Without a sharpness the result matches 6: exp(-6 * 0.5) = 0.0498.
  EXPECT_NEAR(Look::Pulse(0.5), 0.0498, 1e-4);
  EXPECT_NEAR(Look::Pulse(0.5, 5), 0.0821, 1e-4);
}

TEST(LookPlayerColor, MagentaForPlayerTwoOnly) {
  EXPECT_EQ(Look::PlayerColor(PlayerNumber::P2), Look::Colors.Magenta);
  EXPECT_EQ(Look::PlayerColor(PlayerNumber::P1), Look::Colors.Cyan);
  // With no player given the answer is player one's colour.
  EXPECT_EQ(Look::PlayerColor(std::nullopt), Look::Colors.Cyan);
}

TEST_F(LookTest, TouchFirstByPlatformName) {
  struct Case {
    const char* platform;
    bool touch;
  };
  // A version after the name is accepted and case matters, so "ios" fails. "Android TV" begins
  // with "Android" too and has to be ruled out, with or without a version.
  for (const Case& c :
       {Case{"iOS", true}, Case{"iOS 17", true}, Case{"Android", true}, Case{"Android 14", true},
        Case{"Android TV", false}, Case{"Android TV 12", false}, Case{"linux", false},
        Case{"ios", false}, Case{"Web", false}, Case{"", false}}) {
    host.display.set_platform(c.platform);
    EXPECT_EQ(Look::TouchFirst(sys), c.touch) << c.platform;
  }
}

TEST_F(LookTest, FingertipOnPhonesTabletsAndComputers) {
  struct Case {
    double w, h;
    const char* platform;
    double expected;
  };
  // The measure is 44 times the short side over 390 for a phone or 820 for a tablet. The long side
  // over the short one decides: 816 / 480 = 1.7 is still a phone, 815 / 480 = 1.698 a tablet, and
  // turning the screen changes nothing. Platforms that are not touch first get 0.
  for (const Case& c : {
           Case{1040, 480, "iOS", 44 * 480 / 390.0},         // landscape phone
           Case{640, 1386.67, "Android", 44 * 640 / 390.0},  // portrait phone
           Case{640, 480, "iOS", 44 * 480 / 820.0},          // 4:3 tablet
           Case{816, 480, "iOS", 44 * 480 / 390.0},          // exactly 1.7: a phone
           Case{480, 816, "iOS", 44 * 480 / 390.0},
           Case{815, 480, "iOS", 44 * 480 / 820.0},  // just under: a tablet
           Case{1040, 480, "linux", 0},
           Case{640, 480, "Android TV", 0},
       }) {
    Screen(c.w, c.h, c.platform);
    EXPECT_NEAR(Look::Fingertip(sys), c.expected, 1e-9) << c.w << "x" << c.h << " " << c.platform;
  }
  Screen(1040, 480);
  EXPECT_NEAR(Look::Fingertip(sys), 54.15, 0.01);
  Screen(640, 1386.67);
  EXPECT_NEAR(Look::Fingertip(sys), 72.21, 0.01);
  Screen(640, 480);
  EXPECT_NEAR(Look::Fingertip(sys), 25.76, 0.01);
}

TEST_F(LookTest, TouchCornerMeasures) {
  struct Case {
    double w, h;
    const char* platform;
    double back_bottom, back_right, back_right_gameplay, corner_bottom;
  };
  // Landscape measures grow with the height over 480: at 720 the factor is 1.5, so 50 becomes 75
  // and the gameplay 56 becomes 84. In portrait the corner's bottom follows the width instead, 640
  // / 480 * 50 = 66.67, and the back button takes room at the bottom but none at the right.
  for (const Case& c : {
           Case{640, 1138, "iOS", 120, 0, 0, 640 / 480.0 * 50},
           Case{854, 480, "Android", 50, 50, 56, 50},
           Case{1280, 720, "iOS", 75, 75, 84, 75},
           Case{854, 480, "linux", 0, 0, 0, 0},
           Case{640, 1138, "Android TV", 0, 0, 0, 0},
       }) {
    Screen(c.w, c.h, c.platform);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.platform;
    EXPECT_DOUBLE_EQ(Look::BackButtonBottom(sys), c.back_bottom) << what;
    EXPECT_DOUBLE_EQ(Look::BackButtonRight(sys), c.back_right) << what;
    EXPECT_DOUBLE_EQ(Look::BackButtonRight(sys, true), c.back_right_gameplay) << what;
    EXPECT_DOUBLE_EQ(Look::TouchCornerBottom(sys), c.corner_bottom) << what;
  }
  Screen(640, 1138);
  EXPECT_NEAR(Look::TouchCornerBottom(sys), 66.67, 0.01);
}

TEST_F(LookTest, StageArtInBothShapes) {
  struct Case {
    double w, h;
    Look::Size size;
    double zoom;
  };
  // The zoom is the larger of width over art width and height over art height, times 1.04. At
  // 640x480 these are 0.5 and 0.667, so the height decides; at 854x480 they are 0.6672 and 0.6667,
  // so the width just does.
  for (const Case& c : {Case{854, 480, {1280, 720}, 854 / 1280.0 * 1.04},
                        Case{640, 480, {1280, 720}, 480 / 720.0 * 1.04},
                        Case{640, 1138, {720, 1280}, 1138 / 1280.0 * 1.04},
                        Case{640, 960, {720, 1280}, 640 / 720.0 * 1.04}}) {
    Screen(c.w, c.h, "linux");
    EXPECT_EQ(Look::StageSize(sys), c.size) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(Look::StageZoom(sys), c.zoom) << c.w << "x" << c.h;
    // Points are given as fractions of the art, not of the screen, and its middle lies on the
    // screen's middle.
    EXPECT_EQ(Look::StagePoint(sys, 0.5, 0.5), (Look::Point{c.w / 2, c.h / 2}));
    // The art's lower left corner: x goes left of the centre by half the zoomed width, and y,
    // which grows downwards, goes below it by half the zoomed height.
    const Look::Point corner = Look::StagePoint(sys, 0, 1);
    EXPECT_DOUBLE_EQ(corner.x, c.w / 2 - 0.5 * c.size.width * c.zoom);
    EXPECT_DOUBLE_EQ(corner.y, c.h / 2 + 0.5 * c.size.height * c.zoom);
    // The art covers the screen with room to spare.
    EXPECT_LT(corner.x, 0);
    EXPECT_GT(corner.y, c.h);
  }
  Screen(854, 480);
  EXPECT_NEAR(Look::StageZoom(sys), 0.693875, 1e-12);
  const Look::Point p = Look::StagePoint(sys, 0.5, 0.765);
  // The point lies 0.765 - 0.5 = 0.265 of the art's height below the centre: 190.8 art pixels, or
  // 132.39 after the zoom, which gives y = 372.39.
  EXPECT_DOUBLE_EQ(p.y, 240 + 0.265 * 720 * 0.693875);
  Screen(640, 480);
  EXPECT_NEAR(Look::StageZoom(sys), 0.6933, 1e-4);
}

TEST_F(LookTest, CoverFillsTheScreenCentred) {
  struct Case {
    double screen_w, screen_h, w, h, extra, zoom;
  };
  // The same zoom goes to both axes, so the picture keeps its shape. For 400x100 on 640x1138 the
  // ratios are 1.6 and 11.38; the larger wins, and the extra of 2 makes it 22.76.
  for (const Case& c :
       {Case{854, 480, 1280, 720, 1, 854 / 1280.0}, Case{854, 480, 1280, 720, 1.04, 0.693875},
        Case{640, 480, 1280, 720, 1, 480 / 720.0}, Case{640, 1138, 100, 400, 1, 6.4},
        Case{640, 1138, 400, 100, 2, 22.76}}) {
    Screen(c.screen_w, c.screen_h, "linux");
    scene::Sprite sprite = scene::Sprite::make();
    sprite.size(c.w, c.h);
    Look::Cover(sys, sprite, c.extra);
    EXPECT_DOUBLE_EQ(sprite.state().zoom_x, c.zoom) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(sprite.state().zoom_y, c.zoom) << c.w << "x" << c.h;
    EXPECT_EQ(sprite.state().x, c.screen_w / 2);
    EXPECT_EQ(sprite.state().y, c.screen_h / 2);
  }
  // Without a size the sprite is left alone.
  for (const auto& [w, h] : {std::pair{0.0, 720.0}, std::pair{1280.0, -1.0}}) {
    // A width or height of zero or less gives no usable ratio, so zoom and position must both stay
    // as they were set.
    scene::Sprite sprite = scene::Sprite::make();
    sprite.size(w, h).xy(5, 6);
    Look::Cover(sys, sprite);
    EXPECT_EQ(sprite.state().zoom_x, 1);
    EXPECT_EQ(sprite.state().x, 5);
  }
}

TEST_F(LookTest, ArtPathsThroughTheGraphicsLookup) {
  const std::string graphics = std::string(host.theme.folder_path()) + "/Graphics/";
  EXPECT_EQ(Look::Texture(sys, "frame.png"), graphics + "_Quorlavine/ui/frame.png");
  EXPECT_EQ(Look::Art(sys, "Logo.png"), graphics + "_Quorlavine/Logo.png");
  // A file that is not there still yields the path it would have, so a path alone does not prove
  // that the picture exists.
  EXPECT_EQ(Look::Texture(sys, "no such.png"), graphics + "_Quorlavine/ui/no such.png");
  Screen(854, 480, "linux");
  // ArtFor picks by the screen's shape at the time of the call, so the size has to be set before
  // each one.
  const std::string landscape = Look::ArtFor(sys, "Stage");
  Screen(640, 1138, "linux");
  const std::string portrait = Look::ArtFor(sys, "Stage");
  // The stage pictures are PNG files the lookup finds under their JPEG names.
  EXPECT_EQ(landscape, graphics + "_Quorlavine/Stage.png");
  EXPECT_EQ(portrait, graphics + "_Quorlavine/StagePortrait.png");
  // Needed beside the path checks, since the lookup also returns paths for absent files.
  EXPECT_TRUE(host.files.exists(landscape));
  EXPECT_TRUE(host.files.exists(portrait));
}

}  // namespace
}  // namespace qlv
