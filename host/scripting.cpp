/*
 * Turns scenario text into judgment scripts and holds what a scenario has set until the game asks
 * for it. The two parsers return nothing on the first bad entry and explain it in problem, so a
 * script is never half applied. Setting a value again before it is taken replaces it, and the take
 * methods hand a value over once and leave its slot empty.
 */
#include "host/scripting.hpp"

#include <charconv>
#include <utility>

#include "host/text/text_util.hpp"

namespace qlv::host {
namespace {

std::size_t Index(PlayerNumber pn) {
  return static_cast<std::size_t>(pn);
}

// "x300" -> 300.
std::optional<int> CountOf(std::string_view word) {
  if (word.size() < 2 || (word[0] != 'x' && word[0] != 'X')) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(word.data() + 1, word.data() + word.size(), n);
  // The whole word must be a number, so "x3a" fails, as does "x-1". "x0" is allowed and adds
  // nothing. The upper limit bounds how many entries one word can create.
  if (ec != std::errc() || end != word.data() + word.size() || n < 0 || n > 1'000'000)
    return std::nullopt;
  return n;
}

// The words are views into the given text and are valid only as long as it is.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

}  // namespace

std::optional<JudgmentScript> ParseJudgmentStream(std::string_view text, std::string& problem) {
  JudgmentScript script;
  std::size_t start = 0;
  // The <= lets an empty last piece through to be refused, so "W1 x3," and an empty text are
  // errors, while "W1 x3" ends the loop with start one past the size.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::vector<std::string_view> words = Words(text.substr(start, comma - start));
    start = comma + 1;
    if (words.empty() || words.size() > 2) {
      problem = "each judgment is a result and a count, such as W1 x300";
      return std::nullopt;
    }
    int count = 1;
    if (words.size() == 2) {
      const std::optional<int> n = CountOf(words[1]);
      if (!n) {
        problem = "not a count: " + std::string(words[1]);
        return std::nullopt;
      }
      count = *n;
    }
    const std::string_view name = words[0];
    const TapResult tap = ParseTapResult("TapNoteScore_" + std::string(name));
    const auto times = static_cast<std::size_t>(count);
    if (GradeOf(tap) > 0 || tap == TapResult::Miss) {
      // Taps, mines and holds go to separate lists, and only the order within each is kept: "W1
      // x2, Held, W3" gives the taps W1, W1, W3 and one hold.
      script.taps.insert(script.taps.end(), times, JudgmentScript::Tap{tap, std::nullopt});
    } else if (tap == TapResult::HitMine || tap == TapResult::AvoidMine) {
      script.mines.insert(script.mines.end(), times, tap);
    } else if (name == "Held" || name == "LetGo") {
      script.holds.insert(script.holds.end(), times,
                          name == "Held" ? HoldResult::Held : HoldResult::LetGo);
    } else {
      problem = "not a judgment: " + std::string(name) +
                " (W1 to W5, Miss, Held, LetGo, HitMine, AvoidMine)";
      return std::nullopt;
    }
  }
  return script;
}

std::optional<JudgmentScript> ParseJudgmentOffsets(std::string_view text, std::string& problem) {
  JudgmentScript script;
  LineReader lines(text);
  std::string_view raw;
  while (lines.next(raw)) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line == "Miss") {
      // A miss here is an entry with neither a result nor an offset, unlike the stream form, which
      // stores TapResult::Miss.
      script.taps.push_back({TapResult::None, std::nullopt});
      continue;
    }
    double offset = 0;
    auto [stop, ec] = std::from_chars(line.data(), line.data() + line.size(), offset);
    // Both ends are excluded. Written as a negated range, the test also refuses "nan", which
    // from_chars accepts but which fails both comparisons.
    if (ec != std::errc() || stop != line.data() + line.size() || !(offset > -1 && offset < 1)) {
      problem =
          "line " + std::to_string(lines.number()) +
          ": an offset is a number of seconds between -1 and 1, or Miss: " + std::string(line);
      return std::nullopt;
    }
    // The result stays None, since the line gives only the timing.
    script.taps.push_back({TapResult::None, offset});
  }
  return script;
}

void Scripting::preselect(std::string song_dir, std::optional<std::string> difficulty) {
  preselection_ = Preselection{std::move(song_dir), std::move(difficulty)};
}

void Scripting::choose_style(std::string style) {
  style_ = std::move(style);
}

void Scripting::script_judgments(PlayerNumber pn, JudgmentScript script) {
  judgments_[Index(pn)] = std::move(script);
}

void Scripting::fail_next_stage(PlayerNumber pn) {
  fail_next_[Index(pn)] = true;
}

std::optional<Scripting::Preselection> Scripting::take_preselection() {
  // The exchange reads and clears in one step, so a second call gets nothing until a new
  // preselection is set.
  return std::exchange(preselection_, std::nullopt);
}

std::optional<HostCourse> Scripting::take_course() {
  return std::exchange(course_, std::nullopt);
}

std::optional<std::string> Scripting::take_style() {
  return std::exchange(style_, std::nullopt);
}

std::optional<JudgmentScript> Scripting::take_judgments(PlayerNumber pn) {
  // Each player has a slot of their own, so taking one script leaves the other player's in place.
  return std::exchange(judgments_[Index(pn)], std::nullopt);
}

bool Scripting::take_fail(PlayerNumber pn) {
  // Clears the flag as it is read, so one request fails one stage at most.
  return std::exchange(fail_next_[Index(pn)], false);
}

}  // namespace qlv::host
