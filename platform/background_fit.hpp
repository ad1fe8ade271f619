#pragma once
// How a song's background is fitted to the screen: the engine's modes, in the engine's order,
// its names for them, and where a background of one shape lands in a screen of another under
// each mode. The engine preference "BackgroundFitMode" holds the mode's name without its
// "BackgroundFitMode_" prefix.

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/engine_names.hpp"

namespace qlv {

enum class BackgroundFitMode {
  CoverDistort,          // stretched over the whole screen
  CoverPreserve,         // covers the screen, its shape kept, what overflows cut off
  FitInside,             // wholly inside the screen, its shape kept, bars beside or above
  FitInsideAvoidLetter,  // inside, but a wider background covers the height (no bars above)
  FitInsideAvoidPillar,  // inside, but a narrower background covers the width (no bars beside)
};

inline constexpr std::array<BackgroundFitMode, 5> kBackgroundFitModes{
    BackgroundFitMode::CoverDistort, BackgroundFitMode::CoverPreserve, BackgroundFitMode::FitInside,
    BackgroundFitMode::FitInsideAvoidLetter, BackgroundFitMode::FitInsideAvoidPillar};

inline constexpr EngineNames<BackgroundFitMode, 5> kBackgroundFitModeNames{{{
    {BackgroundFitMode::CoverDistort, "BackgroundFitMode_CoverDistort"},
    {BackgroundFitMode::CoverPreserve, "BackgroundFitMode_CoverPreserve"},
    {BackgroundFitMode::FitInside, "BackgroundFitMode_FitInside"},
    {BackgroundFitMode::FitInsideAvoidLetter, "BackgroundFitMode_FitInsideAvoidLetter"},
    {BackgroundFitMode::FitInsideAvoidPillar, "BackgroundFitMode_FitInsideAvoidPillar"},
}}};

// The mode's name without the prefix ("CoverPreserve").
inline std::string_view ShortName(BackgroundFitMode mode) {
  return kBackgroundFitModeNames.name(mode).substr(sizeof("BackgroundFitMode_") - 1);
}
// A mode by its full or its short name.
inline std::optional<BackgroundFitMode> ParseBackgroundFitMode(std::string_view name) {
  for (BackgroundFitMode mode : kBackgroundFitModes)
    if (name == kBackgroundFitModeNames.name(mode) || name == ShortName(mode)) return mode;
  return std::nullopt;
}

// The size a background of bw x bh takes in a screen of sw x sh, centred on it; larger than the
// screen where the mode covers (the screen shows the middle of it).
struct FittedSize {
  double width = 0, height = 0;
};
inline FittedSize FitBackground(BackgroundFitMode mode, double bw, double bh, double sw,
                                double sh) {
  if (bw <= 0 || bh <= 0) return {sw, sh};
  const double inside = std::min(sw / bw, sh / bh), cover = std::max(sw / bw, sh / bh);
  const bool wider = bw / bh > sw / sh;
  double zoom = inside;
  switch (mode) {
    case BackgroundFitMode::CoverDistort:
      return {sw, sh};
    case BackgroundFitMode::CoverPreserve:
      zoom = cover;
      break;
    case BackgroundFitMode::FitInside:
      break;
    case BackgroundFitMode::FitInsideAvoidLetter:
      zoom = wider ? cover : inside;
      break;
    case BackgroundFitMode::FitInsideAvoidPillar:
      zoom = wider ? inside : cover;
      break;
  }
  return {bw * zoom, bh * zoom};
}

}  // namespace qlv
