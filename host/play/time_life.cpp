/*
 * Holds the usual seconds each judgment gives or takes, and reads a course's text as changes to
 * them. The parser starts from the usual table and overwrites just the judgments the text names,
 * so empty text yields the usual gains. One bad part rejects the whole text.
 */
#include "host/play/time_life.hpp"

#include <charconv>
#include <cmath>

namespace qlv::host {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

TimeGains TimeGains::Usual() {
  TimeGains g;
  g.of(TapResult::W1) = 0.5;
  g.of(TapResult::W2) = 0.25;
  g.of(TapResult::W3) = 0;
  g.of(TapResult::W4) = -1;
  g.of(TapResult::W5) = -2;
  g.of(TapResult::Miss) = -4;
  g.of(TapResult::HitMine) = -2;
  g.held = 0.25;
  g.let_go = -2;
  return g;
}

std::optional<TimeGains> ParseTimeGains(std::string_view text, std::string& problem) {
  TimeGains g = TimeGains::Usual();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = Trimmed(text.substr(0, comma));
    // Without a comma the rest becomes empty, which ends the loop after this part.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (part.empty()) continue;
    const std::size_t colon = part.find(':');
    const std::string_view name = Trimmed(part.substr(0, colon));
    const std::string_view number =
        colon == std::string_view::npos ? std::string_view{} : Trimmed(part.substr(colon + 1));
    double seconds = 0;
    const char* end = number.data() + number.size();
    // from_chars accepts no leading plus, so "+0.5" is read from its second character. Stopping
    // short of end refuses "1s", and a part without a colon fails as an empty number.
    const auto [ptr, ec] =
        std::from_chars(number.data() + (number.starts_with('+') ? 1 : 0), end, seconds);
    if (number.empty() || ec != std::errc{} || ptr != end || !std::isfinite(seconds)) {
      problem = "StepSeconds: \"" + std::string(part) + "\" is not a judgment and its seconds";
      return std::nullopt;
    }
    if (name == "Held") {
      g.held = seconds;
    } else if (name == "LetGo") {
      g.let_go = seconds;
    } else {
      const TapResult r = ParseTapResult("TapNoteScore_" + std::string(name));
      // A name that parses to some other tap result is refused like an unknown one.
      const bool known = r == TapResult::W1 || r == TapResult::W2 || r == TapResult::W3 ||
                         r == TapResult::W4 || r == TapResult::W5 || r == TapResult::Miss ||
                         r == TapResult::HitMine;
      if (!known) {
        problem = "StepSeconds: no judgment " + std::string(name);
        return std::nullopt;
      }
      // A repeated judgment keeps its last value: "W1:1, W1:2" leaves 2.
      g.of(r) = seconds;
    }
  }
  return g;
}

}  // namespace qlv::host
