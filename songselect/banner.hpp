#pragma once
// The song banner block at the top of song selection's info column: the screen's own banner
// drawn through a proxy over the fallback banner, a strip with the music rate when it is not 1,
// a strip saying that a money match runs none of the song's own scripts, and the song's CD
// title spinning in at the banner's lower right corner.

#include <memory>
#include <string>

#include "scene/frame.hpp"

namespace qlv {

class System;

inline constexpr double kBannerWidth = 418;
inline constexpr double kBannerHeight = 164;

// The frame "banner", placed at the top of the info column.
std::unique_ptr<scene::Frame> BannerBlock(System& sys);

// ---- The rules, on plain inputs
// The block's zoom: 0.7655 on a wide screen, else 0.75.
double BannerZoom(bool wide);
// The effects-off line's zoom, never below 0.6 of its font size on screen.
double EffectsZoom(double block_zoom, double column_scale, double column_zoom);
// The CD title's zoom for a picture of that size: a short side of 22 for a long, thin one
// (long side at least 2.5 times the short), else a long side of 55.
double CdTitleZoom(double width, double height);
// The music rate strip's text: the rate in its shortest form, "x " and the row's title.
std::string RateText(double rate, const std::string& title);

}  // namespace qlv
