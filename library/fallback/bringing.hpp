#pragma once
// The fallback layer's plain bringing line, which every theme without its own gets: a black
// ground and one centred line, no wider than 90% of the screen, from key "Bringing" of section
// `OtherGames`, shown as the host brings the other games' noteskins in at start.

#include <memory>
#include <string>

#include "platform/value.hpp"

namespace qlv {
class ThemeResources;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kPlainBringingSection = "OtherGames";

// The line for the command's {Game, Number, Total}: key "Bringing" of the section formatted with
// the game's name, the number and the total.
std::string BringingText(const ThemeResources& theme, const char* section, const Value& params);

std::unique_ptr<scene::Frame> PlainBringingLayer(const LibraryContext& cx);

}  // namespace qlv::library
