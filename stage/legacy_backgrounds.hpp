#pragma once
// The older visual styles' background layers of the shared background folder, beside its live
// stage: "Normal" and "RainbowMode" tile a texture they are given, "Static" shows the ZUDI10
// style's picture or video, "Rarovovaz" turns rings and an arrow in perspective and "snow"
// lets flakes fall. No menu loads them (every menu stands on the live stage); each is defined
// as a graphic ("_shared background Normal" and so on) and shows itself only under the visual
// style it belongs to, redrawing in the theme colour on "ColorSelected" and coming or going
// on "VisualStyleSelected".

#include <memory>
#include <string>
#include <string_view>

namespace qlv {
struct StageContext;
class Random;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Stage::Legacy {

enum class Layer { Normal, RainbowMode, Static, Rarovovaz, Snow };

// Whether the layer shows under the visual style and rainbow mode; "Static" also only when the
// style was ZUDI10 as it loaded (`loaded_style`).
bool Applies(Layer layer, std::string_view style, bool rainbow, std::string_view loaded_style);

// The layers' fixed noise: 0.5 for 0, else the fraction of sin(3229.3 t) x 43758.5453.
double Noise(double t);

// One snow flake: its place, its speeds (units per second) and its opacity.
struct Flake {
  double x = 0, y = 0, across = 0, down = 0, size = 0, alpha = 0;
};
// A new flake numbered n (from 1) on a screen of that size, fully transparent.
Flake MakeFlake(Random& random, int n, double width, double height);
// A frame's step of dt seconds: the flake fades in over a second and moves; past the screen's
// foot (height + 50) it goes back to y -100, and left of the screen it takes a new x.
void StepFlake(Flake& flake, double dt, Random& random, double width, double height);

// The layers. `texture` is the picture "Normal" and "RainbowMode" tile.
std::unique_ptr<scene::Frame> Normal(const StageContext& cx, const std::string& texture);
std::unique_ptr<scene::Frame> RainbowMode(const StageContext& cx, const std::string& texture);
std::unique_ptr<scene::Frame> Static(const StageContext& cx);
std::unique_ptr<scene::Frame> Rarovovaz(const StageContext& cx);
std::unique_ptr<scene::Frame> Snow(const StageContext& cx);

// The visual style's shared background picture, the one the tiling layers are given.
std::string StyleTexture(const StageContext& cx, std::string_view style);

// Defines each layer as a graphic named "_shared background <layer>".
void DefineLegacyBackgrounds(const StageContext& cx);

}  // namespace qlv::Stage::Legacy
