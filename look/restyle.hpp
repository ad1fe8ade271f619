#pragma once
// The product's colours in the base theme's place: the state table's two colour lists become
// one wheel of neon colours, and the base theme's colour and banner functions (and the
// play-together accent) are defined again to give the look's colours and banner. A load step
// of the product's, so a reload, which rebuilds the state table with the base lists, restyles
// it again.

#include <array>
#include <string_view>

#include "platform/color.hpp"

namespace qlv {

class System;

namespace Look {

// The wheel `GetHexColor` picks from, as hex texts, entry 1 first.
inline constexpr std::array<std::string_view, 12> ColorWheel{
    "#2fe6ff", "#2fb3ff", "#3d7dff", "#8f4dff", "#c04dff", "#ff3ad2",
    "#ff5ca8", "#ff6b6b", "#ffc83a", "#b6f542", "#36f59b", "#2fd6c8"};

// The colour of an engine difficulty ("Difficulty_Medium", or just "Medium"): Beginner Cyan,
// Easy Green, Medium Gold, Hard Pink, Challenge Violet; grey #B4B7BA for Edit, none or anything
// else.
Color DifficultyColorOf(std::string_view difficulty);

// Sets the state table's `Colors` and `DecorativeColors` to the wheel and defines
// `PlayerColor`, `DifficultyColor`, `GetCurrentColor`, `GetFallbackBanner` and
// `MultiplayerAccentColor` over the earlier definitions.
void RestyleBaseColors(System& sys);

}  // namespace Look
}  // namespace qlv
