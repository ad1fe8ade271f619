/*
 * Reads the chart's difficulty name in two forms: whole as the key of the colour function, and
 * without its prefix as the key of the language string.
 */
#include "gameplay/chart_words.hpp"

#include "core/colors.hpp"
#include "core/system.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"

namespace qlv {

// A name without the prefix comes back unchanged.
std::string ShortDifficultyName(std::string_view difficulty) {
  constexpr std::string_view prefix = "Difficulty_";
  if (difficulty.starts_with(prefix)) difficulty.remove_prefix(prefix.size());
  return std::string(difficulty);
}

ChartWords ChartWordsOf(const System& sys, const Steps* steps) {
  ChartWords words;
  // Without a chart the colour lookup still needs a key.
  const std::string difficulty = steps ? steps->difficulty.str() : std::string("Difficulty_Medium");
  const auto* color = sys.functions.find(fn::DifficultyColor);
  words.color = color ? (*color)(difficulty) : Look::Colors.Gold;
  if (!steps) return words;
  words.difficulty =
      Look::Capitals(sys.svc.theme.get_string("Difficulty", ShortDifficultyName(difficulty)));
  words.level = std::to_string(steps->meter);
  return words;
}

}  // namespace qlv
