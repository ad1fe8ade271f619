#pragma once
// Colours picked by number from the theme's colour tables, so that one theme colour index
// tints every screen.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/overridable.hpp"
#include "platform/color.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

class System;

// "#rrggbb" as red, green and blue over 255 with alpha 1 ("#rrggbbaa" also gives alpha). White
// for a text that is no colour.
Color ColorFromHex(std::string_view hex);

// Red, green and blue times 1.25, alpha unchanged; nothing is clamped.
Color LightenColor(Color c);

// Picks a colour from a list by number: the number wraps around the list (0 is the last), and
// anything that is not a whole number gives white.
Color PickColor(std::span<const std::string> colors, const Value& n);

// The colour numbered n of the text colours, or of the decorative ones; under the event style
// from its own list for both, the text colours lightened.
Color GetHexColor(const System& sys, const Value& n, bool decorative = false);

namespace fn {
// The base theme's colour functions. Its own definitions are never used: the product's look
// defines them at load, and screens call the definition in force.
inline constexpr Overridable<Color(std::optional<PlayerNumber> pn)> PlayerColor{"PlayerColor"};
inline constexpr Overridable<Color(std::string_view difficulty)> DifficultyColor{"DifficultyColor"};
inline constexpr Overridable<Color()> GetCurrentColor{"GetCurrentColor"};
// The picture for a song or pack without a banner.
inline constexpr Overridable<std::string()> GetFallbackBanner{"GetFallbackBanner"};
// The accent with which the fallback layer's play-together, sign-in and package screens light
// their focus; those screens use #4fb3ff of their own while nothing defines it.
inline constexpr Overridable<Color()> MultiplayerAccentColor{"MultiplayerAccentColor"};
// The warning colour of the same screens (#ff6b6b of their own while nothing defines it).
inline constexpr Overridable<Color()> MultiplayerWarningColor{"MultiplayerWarningColor"};
}  // namespace fn

}  // namespace qlv
