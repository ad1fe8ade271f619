/*
 * Answers the look's questions about fonts, art paths, beats and sizes from the system's display,
 * theme and light show at the time of the call. The stage geometry builds up from `StageSize`
 * through `StageZoom` to `StagePoint`, so that points stay on the art they belong to. The touch
 * measures all ask `TouchFirst` and give 0 where it says no.
 */
#include "look/look.hpp"

#include <algorithm>
#include <cmath>

#include "core/notefield.hpp"
#include "core/system.hpp"
#include "look/show/show.hpp"
#include "scene/sprite.hpp"

namespace qlv::Look {
namespace {

constexpr std::string_view kPlain = "QLV ";
constexpr std::string_view kHalo = "QLV Halo ";

constexpr Size kStageLandscape{1280, 720};
constexpr double kStageSpare = 1.04;

// A fingertip is 44 points; a phone's short side about 390 points, a tablet's about 820.
constexpr double kFingertipPoints = 44;
constexpr double kPhoneShortPoints = 390;
constexpr double kTabletShortPoints = 820;

// The engine's touch buttons grow with the screen's short side, in units of 480.
double TouchUnit(const System& sys) {
  // A 640 by 480 screen gives 1, and so does the same screen turned upright.
  return std::min(sys.svc.display.width(), sys.svc.display.height()) / 480;
}

}  // namespace

// Pass the plain name: a halo name also starts with "QLV " and would gain a second "Halo ".
std::string Halo(std::string_view font) {
  if (!font.starts_with(kPlain)) return std::string(font);
  return std::string(kHalo) + std::string(font.substr(kPlain.size()));
}

std::string Texture(const System& sys, std::string_view name) {
  return sys.svc.theme.graphic_path("_Quorlavine/ui/" + std::string(name));
}

std::string Art(const System& sys, std::string_view name) {
  return sys.svc.theme.graphic_path("_Quorlavine/" + std::string(name));
}

std::string ArtFor(const System& sys, std::string_view name) {
  return Art(sys, std::string(name) + (IsPortraitScreen(sys) ? "Portrait.jpg" : ".jpg"));
}

double MusicBeat(const System& sys) {
  return Show::Update(sys).beat;
}

double Beat(const System& sys) {
  return Show::Update(sys).light;
}

Size StageSize(const System& sys) {
  if (IsPortraitScreen(sys)) return {kStageLandscape.height, kStageLandscape.width};
  return kStageLandscape;
}

double StageZoom(const System& sys) {
  const Size art = StageSize(sys);
  // The larger ratio covers the screen both ways: 640 by 480 gives 0.5 and 0.667, so the zoom is
  // 0.667 x 1.04, about 0.693, and the art overflows at the sides.
  return std::max(sys.svc.display.width() / art.width, sys.svc.display.height() / art.height) *
         kStageSpare;
}

Point StagePoint(const System& sys, double fx, double fy) {
  const Size art = StageSize(sys);
  const double zoom = StageZoom(sys);
  // Offsets run from the centre, which art and screen share, so (0.5, 0.5) lands there at any
  // zoom.
  return {sys.svc.display.width() / 2 + (fx - 0.5) * art.width * zoom,
          sys.svc.display.height() / 2 + (fy - 0.5) * art.height * zoom};
}

bool TouchFirst(const System& sys) {
  const std::string name = sys.svc.display.platform_name();
  const std::string_view n = name;
  // "Android TV" also starts with "Android", so it needs its own test.
  return n.starts_with("iOS") || (n.starts_with("Android") && !n.starts_with("Android TV"));
}

double Fingertip(const System& sys) {
  if (!TouchFirst(sys)) return 0;
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  const double short_side = std::min(w, h), long_side = std::max(w, h);
  // A long side of at least 1.7 short sides is a phone; compared in tenths so that exactly 1.7
  // is one.
  const bool phone = long_side * 10 >= short_side * 17;
  // With a short side of 480, a long side of 854 makes a phone and gives about 54 units; a long
  // side of 640 makes a tablet and gives about 26.
  return kFingertipPoints * short_side / (phone ? kPhoneShortPoints : kTabletShortPoints);
}

double BackButtonBottom(const System& sys) {
  if (!TouchFirst(sys)) return 0;
  return (IsPortraitScreen(sys) ? 90 : 50) * TouchUnit(sys);
}

double BackButtonRight(const System& sys, bool gameplay) {
  if (!TouchFirst(sys) || IsPortraitScreen(sys)) return 0;
  return (gameplay ? 56 : 50) * TouchUnit(sys);
}

double TouchCornerBottom(const System& sys) {
  if (!TouchFirst(sys)) return 0;
  return 50 * TouchUnit(sys);
}

double Pulse(double beat, double sharpness) {
  const double fraction = beat - std::floor(beat);
  // `floor` keeps the fraction from 0 up to 1 for beats before zero too: -0.25 gives 0.75. At
  // sharpness 6, half a beat past leaves e^-3, about 0.05.
  return std::exp(-fraction * sharpness);
}

void Cover(const System& sys, scene::Sprite& sprite, double extra) {
  const double w = sprite.state().width, h = sprite.state().height;
  if (w <= 0 || h <= 0) return;
  const double screen_w = sys.svc.display.width(), screen_h = sys.svc.display.height();
  sprite.xy(screen_w / 2, screen_h / 2);
  sprite.zoom(std::max(screen_w / w, screen_h / h) * extra);
}

Color PlayerColor(std::optional<PlayerNumber> player) {
  // An empty `player` never equals P2, so it falls to Cyan without a test of its own.
  return player == PlayerNumber::P2 ? Colors.Magenta : Colors.Cyan;
}

}  // namespace qlv::Look
