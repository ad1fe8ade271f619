/*
 * Turns difficulty names into colours by plain comparison and puts the look's colour lists and
 * functions into the system in place of the earlier ones.
 */
#include "look/restyle.hpp"

#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "look/look.hpp"

namespace qlv::Look {

// The match is exact and case-sensitive once one leading prefix is dropped: "Difficulty_Hard"
// becomes "Hard" and gives Pink, while "hard" gives the grey.
Color DifficultyColorOf(std::string_view difficulty) {
  static constexpr std::string_view kPrefix = "Difficulty_";
  if (difficulty.starts_with(kPrefix)) difficulty.remove_prefix(kPrefix.size());
  if (difficulty == "Beginner") return Colors.Cyan;
  if (difficulty == "Easy") return Colors.Green;
  if (difficulty == "Medium") return Colors.Gold;
  if (difficulty == "Hard") return Colors.Pink;
  if (difficulty == "Challenge") return Colors.Violet;
  return Rgb(0xb4b7ba);
}

void RestyleBaseColors(System& sys) {
  const std::vector<std::string> wheel(ColorWheel.begin(), ColorWheel.end());
  sys.tl().Colors = wheel;
  sys.tl().DecorativeColors = wheel;

  FunctionRegistry& f = sys.functions;
  f.define(fn::PlayerColor, [](std::optional<PlayerNumber> pn) {
    // No player gives opaque white.
    return pn ? PlayerColor(*pn) : Color{1, 1, 1, 1};
  });
  f.define(fn::DifficultyColor,
           [](std::string_view difficulty) { return DifficultyColorOf(difficulty); });
  f.define(fn::GetCurrentColor, [] { return Colors.Blue; });
  // The art is looked up at each call, not once here.
  f.define(fn::GetFallbackBanner, [&sys] { return Art(sys, "Banner (doubleres).png"); });
  f.define(fn::MultiplayerAccentColor, [] { return Colors.Blue; });
}

}  // namespace qlv::Look
