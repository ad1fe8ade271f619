/*
 * Turns a game and its style into a steps type, column names and column positions for one player.
 * Nothing is kept between calls but constant name tables, so the functions can be called in any
 * order. Both column functions clamp a negative count to zero and return one entry per column, so
 * their results match index by index.
 */
#include "platform/play_style.hpp"

#include <algorithm>
#include <cctype>

namespace qlv {
namespace {

std::string Capitalized(std::string s) {
  // toupper takes a value in unsigned char's range; a negative char passed directly would be
  // undefined behaviour.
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

std::vector<std::string> StyleColumnNames(const std::string& game, const Style& style) {
  static const std::vector<std::string> kDance{"Left", "Down", "Up", "Right"};
  static const std::vector<std::string> kSolo{"Left", "UpLeft", "Down", "Up", "UpRight", "Right"};
  static const std::vector<std::string> kPump{"DownLeft", "UpLeft", "Center", "UpRight",
                                              "DownRight"};
  static const std::vector<std::string> kTechno8{"DownLeft", "Left",    "UpLeft", "Down",
                                                 "Up",       "UpRight", "Right",  "DownRight"};
  const int n = std::max(0, style.columns_per_player);
  const std::vector<std::string>* pad = &kDance;
  if (game == "pump") pad = &kPump;
  if (n == 6 && game != "pump") pad = &kSolo;
  // Later tests override earlier ones; techno with a count that is no multiple of eight keeps the
  // pad chosen above.
  if (game == "techno" && n % 8 == 0) pad = &kTechno8;
  if (game == "kb7") {
    std::vector<std::string> keys;
    for (int i = 1; i <= n; ++i) keys.push_back("Key" + std::to_string(i));
    return keys;
  }
  std::vector<std::string> names;
  // Wider styles repeat the pad: with eight dance columns, index 4 is "Left" again.
  for (int i = 0; i < n; ++i) names.push_back((*pad)[static_cast<std::size_t>(i) % pad->size()]);
  return names;
}

std::vector<double> StyleColumnOffsets(const Style& style) {
  const int n = std::max(0, style.columns_per_player);
  std::vector<double> offsets;
  if (n == 0) return offsets;
  const double lane = style.width_per_player > 0 ? style.width_per_player / n : 64;
  // Four columns over a width of 256 make lanes of 64 and offsets -96, -32, 32, 96.
  for (int i = 0; i < n; ++i) offsets.push_back((i - (n - 1) / 2.0) * lane);
  return offsets;
}

std::string CurrentStepsType(const PlayStyle& style) {
  if (!style.current_game() || !style.current_style()) return {};
  return StepsTypeOf(*style.current_game(), *style.current_style());
}

}  // namespace qlv
