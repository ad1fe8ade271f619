#pragma once
// The product's one look: the palette, the fonts by role, where the look's art lies, the beat
// for things that pulse with the music, the geometry of the stage art behind the menus, and the
// touch measures that size whatever players tap. None of it keeps state.
//
// W and H are the screen's width and height in theme units, cx and cy its centre.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/color.hpp"
#include "platform/types.hpp"

namespace qlv {
class System;
}
namespace qlv::scene {
class Sprite;
}

namespace qlv::Look {

// A colour written as 0xrrggbb, with alpha 1.
constexpr Color Rgb(unsigned hex) {
  return Color{((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, 1};
}

struct Palette {
  Color Cyan;     // the main accent, player 1
  Color Blue;     // the base theme's current colour, hairlines
  Color Violet;   // hint lines, information panels
  Color Magenta;  // player 2
  Color Pink;     // Hard, bad news, warnings
  Color Gold;     // Medium, money, highlighted rows
  Color Green;    // Easy, good news, Workout
  Color Night;    // the header bar, dims behind notices and dialogs
  Color Panel;    // the dark fill of glass panels and lists
  Color Text;     // ordinary text and titles
  Color Dim;      // quiet text
};

inline constexpr Palette Colors{
    Rgb(0x2fe6ff), Rgb(0x3d7dff), Rgb(0x8f4dff), Rgb(0xff3ad2), Rgb(0xff5ca8), Rgb(0xffc83a),
    Rgb(0x36f59b), Rgb(0x060a1d), Rgb(0x0a1130), Rgb(0xeef4ff), Rgb(0x93a3d6),
};

// Colours for lights cycled bar by bar.
inline constexpr std::array<Color, 4> LightColors{Colors.Cyan, Colors.Magenta, Colors.Violet,
                                                  Colors.Blue};

struct FontRoles {
  std::string_view Display48 = "QLV Display 48";
  std::string_view Display32 = "QLV Display 32";
  std::string_view Display22 = "QLV Display 22";
  std::string_view Numbers = "QLV Numbers 64";
  std::string_view Count = "QLV Count 48";
  std::string_view Body22 = "QLV Body 22";
  std::string_view Body16 = "QLV Body 16";
  std::string_view Body12 = "QLV Body 12";
  std::string_view Wide16 = "QLV Wide 16";
};

inline constexpr FontRoles Fonts{};

// The blurred twin of a font drawn with a glow: "QLV " at the start of the name becomes
// "QLV Halo "; any other name is returned as it is.
std::string Halo(std::string_view font);

// The path of the look's interface piece "_Quorlavine/ui/<name>", through the theme's graphics
// lookup.
std::string Texture(const System& sys, std::string_view name);
// The path of the larger art "_Quorlavine/<name>".
std::string Art(const System& sys, std::string_view name);
// Art for the screen's shape: "<name>Portrait.jpg" on a portrait screen, else "<name>.jpg".
std::string ArtFor(const System& sys, std::string_view name);

// The beat of the music playing, and the beat the lights move to (half speed for fast music);
// both move the light show on to now, once per clock reading.
double MusicBeat(const System& sys);
double Beat(const System& sys);

struct Size {
  double width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The stage art's size in pixels: 1280 x 720, or 720 x 1280 on a portrait screen.
Size StageSize(const System& sys);
// The zoom at which the stage art covers the screen with 4% to spare.
double StageZoom(const System& sys);
// Where the point (fx, fy) of the stage art, as fractions from its top left, lands on screen.
Point StagePoint(const System& sys, double fx, double fy);

// Whether people mostly tap rather than press buttons here: iOS, and Android but not Android TV.
bool TouchFirst(const System& sys);
// A fingertip's touch in theme units on this screen (44 points on a phone or a tablet); 0 where
// the machine is not touch-first.
double Fingertip(const System& sys);
// How far down the engine's touch Back button (top left) reaches.
double BackButtonBottom(const System& sys);
// In landscape, the x at which that button ends; the gameplay screen's is a little bigger. 0 on
// a portrait screen.
double BackButtonRight(const System& sys, bool gameplay = false);
// How far down the engine's touch switches (top right) reach.
double TouchCornerBottom(const System& sys);

// 1 on each beat, falling away until the next: e^-(fraction past the beat x sharpness).
double Pulse(double beat, double sharpness = 6);

// Scales a sprite to fill the screen, centred on it, cutting off what overflows: the zoom is
// the larger of W / its width and H / its height, times `extra`. A sprite without a size (0 or
// less either way) is left alone.
void Cover(const System& sys, scene::Sprite& sprite, double extra = 1);

// Magenta for player 2, Cyan for player 1 or no player.
Color PlayerColor(std::optional<PlayerNumber> player);

}  // namespace qlv::Look
