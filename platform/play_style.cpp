#include "platform/play_style.hpp"

#include <cctype>

namespace qlv {
namespace {

std::string Capitalized(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

std::string StepsTypeOf(const std::string& game, const Style& style) {
  // Versus plays the single charts on each side ("versus8" the "single8" ones).
  std::string s = style.name;
  if (s.rfind("versus", 0) == 0) s = "single" + s.substr(6);
  if (game.empty() || s.empty()) return {};
  return "StepsType_" + Capitalized(game) + "_" + Capitalized(s);
}

std::string CurrentStepsType(const PlayStyle& style) {
  if (!style.current_game() || !style.current_style()) return {};
  return StepsTypeOf(*style.current_game(), *style.current_style());
}

}  // namespace qlv
