/*
 * Writes amounts of money and makes text fit a given room by shortening or breaking it. Widths
 * come from the caller's `measure`, in the same units as the room, so no font is known here. The
 * shortening functions drop whole characters from the end and tidy what is left before the
 * ellipsis; the breaking ones work on words and return lines joined by line feeds. `KeepLines`
 * shortens through `FitName`, and `TwoLines` falls back on `EvenLines`, where `EvenBreaks` chooses
 * the line starts.
 */
#include "look/money_words.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "core/text_fitting.hpp"
#include "look/glow_text.hpp"
#include "platform/value.hpp"

namespace qlv::MoneyMatch {
namespace {

// A fixed list, free of the locale and of the negative `char` values that `std::isspace` can't
// take.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsSpace(std::string_view character) {
  return character.size() == 1 && IsSpace(character[0]);
}

bool IsOpening(std::string_view character) {
  return character == "(" || character == "[" || character == "{";
}

using Characters = std::vector<std::string_view>;

std::string Joined(const Characters& chars, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < chars.size(); ++i) out += chars[i];
  return out;
}

void DropTrailing(Characters& chars, bool (*drop)(std::string_view)) {
  while (!chars.empty() && drop(chars.back())) chars.pop_back();
}

bool IsSpaceOrOpening(std::string_view c) {
  return IsSpace(c) || IsOpening(c);
}

// The text's pieces between line feeds; a text ending in one has an empty last piece.
std::vector<std::string_view> LinesOf(std::string_view text) {
  // The pieces are views into `text` and last only as long as it does.
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::vector<std::string_view> WordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// Words [from, to) joined by single spaces.
std::string JoinedWords(const std::vector<std::string_view>& words, std::size_t from,
                        std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// The starts of the lines of one too-wide line's words, each word measured once.
class EvenBreaks {
 public:
  // Needs at least one word, since the widest is read through `max_element`; `EvenLines` passes
  // two or more. Only single words are measured, and the width of a run is summed from them.
  EvenBreaks(const std::vector<std::string_view>& words, double space, const Measure& measure)
      : n_(words.size()), width_(n_ * n_, 0) {
    std::vector<double> w(n_);
    for (std::size_t i = 0; i < n_; ++i) w[i] = measure(words[i]);
    widest_word_ = *std::max_element(w.begin(), w.end());
    // Summed word by word from each start, so that equal runs of words give equal widths.
    for (std::size_t i = 0; i < n_; ++i) {
      double sum = w[i];
      width_[i * n_ + i] = sum;
      for (std::size_t j = i + 1; j < n_; ++j) width_[i * n_ + j] = sum += space + w[j];
    }
  }

  double widest_word() const { return widest_word_; }
  // Words i to j, both included, on one line.
  double width(std::size_t i, std::size_t j) const { return width_[i * n_ + j]; }

  // The fewest lines whose widest is within `target`, or `most` lines where reached first.
  std::vector<std::size_t> Starts(double target, std::optional<int> most) const {
    // best[k][i]: the least widest line of the first i words on k + 1 lines; from[k][i]: where
    // its last line starts.
    std::vector<std::vector<double>> best;
    std::vector<std::vector<std::size_t>> from;
    std::size_t k = 0;
    // Each pass allows one more line and builds on the pass before. Three words of width 3 with a
    // space of 1 and a target of 7 give 11 on one line, then 7 on two, where the search stops with
    // one word above two.
    for (;; ++k) {
      best.emplace_back(n_ + 1, 0);
      from.emplace_back(n_ + 1, 0);
      // Every line needs a word, so k + 1 lines start at k + 1 words; smaller entries stay 0 and
      // are never read.
      for (std::size_t i = k + 1; i <= n_; ++i) {
        if (k == 0) {
          best[0][i] = width(0, i - 1);
          continue;
        }
        // The earliest start wins among equals: the last line takes the most words.
        for (std::size_t s = k; s < i; ++s) {
          const double v = std::max(best[k - 1][s], width(s, i - 1));
          if (s == k || v < best[k][i]) {
            best[k][i] = v;
            from[k][i] = s;
          }
        }
      }
      // `k` counts from 0, so this pass has k + 1 lines. A `most` of 0 or less still gives one
      // line.
      const bool capped = most && static_cast<long long>(k) + 1 >= *most;
      if (best[k][n_] <= target || capped || k + 1 == n_) break;
    }
    std::vector<std::size_t> starts(k + 1, 0);
    // Walks back from the end: where a line starts is where the line before it ends. The first
    // start stays 0.
    for (std::size_t i = n_, line = k; line > 0; --line) starts[line] = i = from[line][i];
    return starts;
  }

 private:
  // Must stay declared before `width_`, whose size is worked out from it as the members are
  // initialised.
  std::size_t n_;
  std::vector<double> width_;
  double widest_word_ = 0;
};

}  // namespace

std::string Money(std::int64_t minor, const Currency& currency) {
  const int scale = std::max(0, currency.scale.value_or(2));
  // Without a setting, as many decimals are shown as the scale has: 123456 at scale 2 is written
  // 1234.56 before grouping.
  const int decimals = std::clamp(currency.decimals.value_or(scale), 0, 8);
  const double amount = static_cast<double>(minor) / std::pow(10.0, scale);
  char buf[512];
  // The absolute value keeps the minus out of the digits to be grouped; it is put back in front of
  // the number, after any symbol.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::abs(amount));
  const std::string_view written = buf;
  const std::size_t point = written.find('.');
  std::string number = amount < 0 ? "-" : "";
  // With no decimals there is no point, and a length of `npos` takes the whole text.
  number += GroupedDigits(written.substr(0, point));
  if (point != std::string_view::npos) number += written.substr(point);
  if (!currency.symbol.empty()) return currency.symbol + number;
  return number + " " + currency.code;
}

std::string Caps(std::string_view text) {
  return Look::AllCapitals(text);
}

std::vector<std::string> Sentences(std::string_view text) {
  std::vector<std::string> pieces(1);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\n') {
      pieces.emplace_back();
      continue;
    }
    pieces.back() += c;
    // Whitespace must follow the mark, so "3.50" stays whole. The whole run of it is swallowed,
    // line feeds included, so the next piece starts at its first word.
    if ((c == '.' || c == '!' || c == '?') && at + 1 < text.size() && IsSpace(text[at + 1])) {
      while (at + 1 < text.size() && IsSpace(text[at + 1])) ++at;
      pieces.emplace_back();
    }
  }
  // Blank lines, and whitespace after the last mark, leave empty pieces.
  std::erase_if(pieces, [](const std::string& p) { return p.empty(); });
  return pieces;
}

std::string FitText(std::string_view text, double room, const Measure& measure, double least,
                    std::string_view before) {
  const std::string lead(before);
  std::string whole = lead + std::string(text);
  // `least` scales the width before the comparison: at 0.8, a width of 120 counts as 96 and fits a
  // room of 100.
  if (measure(whole) * least <= room) return whole;
  Characters chars = SplitCharacters(text);
  std::string line;
  while (!chars.empty()) {
    chars.pop_back();
    // Keeps the ellipsis off a space or an open bracket: "Ann (B" cut by one character ends as
    // "Ann" and the ellipsis.
    DropTrailing(chars, IsSpaceOrOpening);
    line = lead + Joined(chars, chars.size()) + std::string(kEllipsis);
    if (measure(line) * least <= room) return line;
  }
  // Returned even if it is too wide itself, as there is nothing left to drop.
  return lead + std::string(kEllipsis);
}

std::string ShortTitle(std::string_view title, int most) {
  const Characters chars = SplitCharacters(title);
  const std::size_t room = static_cast<std::size_t>(std::max(most, 1));
  if (chars.size() <= room) return std::string(title);
  // One place of the room is left for the ellipsis, so a `most` of 1 gives the ellipsis alone.
  Characters kept(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(room - 1));
  if (!IsSpace(chars[room - 1])) {
    // The cut falls inside a word: back to the end of the word before it, if enough stays.
    std::size_t end = kept.size();
    while (end > 0 && !IsSpace(kept[end - 1])) --end;  // the last whitespace run's end
    while (end > 0 && IsSpace(kept[end - 1])) --end;   // the word before it
    // Going back is accepted only if at least half of the kept length stays. With `most` 9, "Night
    // Train" keeps "Night Tr" and goes back to "Night", as 10 >= 8; "A Nightingale" would go back
    // to 1, so it stays cut inside the word.
    if (end > 0 && end * 2 >= room - 1) kept.resize(end);
  }
  DropTrailing(kept, IsSpace);
  return Joined(kept, kept.size()) + std::string(kEllipsis);
}

// `make` builds the whole line round the name, so `fits` judges the text beside it too. The name
// is never cut to nothing: when no cut fits, the last line made comes back, too wide as it is.
std::string FitName(const std::function<std::string(std::string_view name)>& make,
                    std::string_view name, const std::function<bool(std::string_view line)>& fits) {
  std::string line = make(name);
  if (fits(line)) return line;
  Characters chars = SplitCharacters(name);
  while (!chars.empty()) {
    chars.pop_back();
    DropTrailing(chars, IsSpace);
    if (chars.empty()) break;
    line = make(Joined(chars, chars.size()) + std::string(kEllipsis));
    if (fits(line)) break;
  }
  return line;
}

std::string KeepLines(std::string_view text, double room, const Measure& measure) {
  std::vector<std::string> out;
  for (std::string_view line : LinesOf(text)) {
    out.emplace_back(line);
    // The first line is kept at any width; only those after it are shortened.
    if (out.size() == 1 || !(measure(line) > room)) continue;
    // The first colon with whitespace and then something more after it ends the name.
    std::size_t colon = line.find(':');
    while (colon != std::string_view::npos &&
           !(colon + 2 < line.size() && IsSpace(line[colon + 1])))
      colon = line.find(':', colon + 1);
    // Without such a colon, or with no name before it, the line stays too wide rather than lose
    // part of its meaning.
    if (colon == std::string_view::npos || colon == 0) continue;
    // Starts at the colon, so "Annabel: no funds" keeps ": no funds" whole and only "Annabel" gets
    // shorter.
    const std::string_view why = line.substr(colon);
    out.back() =
        FitName([why](std::string_view name) { return std::string(name) + std::string(why); },
                line.substr(0, colon), [&](std::string_view cut) { return measure(cut) <= room; });
  }
  return JoinedLines(out);
}

std::string EvenLines(std::string_view text, double room, const Measure& measure,
                      std::optional<double> plain, std::optional<int> most) {
  std::optional<double> space;  // measured once a call, when a line first needs it
  std::vector<std::string> out;
  for (std::string_view line : LinesOf(text)) {
    const std::vector<std::string_view> words = WordsOf(line);
    // Such a line goes out exactly as written, while a broken one has its whitespace reduced to
    // single spaces.
    if (words.size() < 2 || measure(line) <= room) {
      out.emplace_back(line);
      continue;
    }
    // What a space adds between two letters; the `max` stops it from making lines narrower.
    if (!space) space = std::max(0.0, measure("a a") - measure("aa"));
    const EvenBreaks even(words, *space, measure);
    // No break makes the widest word narrower, so the target is raised to it. A smaller target
    // would send the search on to one word a line, unless `most` stopped it.
    std::vector<std::size_t> starts = even.Starts(std::max(room, even.widest_word()), most);
    if (starts.size() == 2) {
      // On two lines, a break after the first word ending in a colon is preferred to the even one,
      // provided both sides are within `plain`, or within the room when none is given.
      const double part = plain.value_or(room);
      for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].ends_with(':') && even.width(0, i) <= part &&
            even.width(i + 1, words.size() - 1) <= part) {
          starts[1] = i + 1;
          break;
        }
    }
    // The word count closes the last line, so each line runs from its start to the next entry.
    starts.push_back(words.size());
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
      const std::string piece = JoinedWords(words, starts[k], starts[k + 1]);
      if (k == 0)
        out.push_back(piece);
      else
        out.back() += "\n" + piece;
    }
  }
  return JoinedLines(out);
}

// Tries a break at a bullet first, answering true with it, and otherwise breaks evenly or leaves
// the text on one line, answering false.
TwoLinesText TwoLines(std::string_view text, double room, const Measure& measure,
                      std::optional<double> widest) {
  const std::vector<std::string_view> words = WordsOf(text);
  const std::size_t n = words.size();
  struct Candidate {
    std::string first, second;
    double width = 0;
  };
  std::optional<Candidate> best;
  // A bullet at either end is passed over, as it would leave one line empty. The bullet broken at
  // is dropped.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (words[i] != kBullet) continue;
    Candidate c{JoinedWords(words, 0, i), JoinedWords(words, i + 1, n), 0};
    c.width = std::max(measure(c.first), measure(c.second));
    // Only a strictly narrower pair replaces the best, so the earliest bullet wins among equals.
    if (!best || c.width < best->width) best = std::move(c);
  }
  if (best && best->width <= widest.value_or(room))
    return {best->first + "\n" + best->second, true};
  // A colon in a line with bullets belongs to a name: it never takes the break.
  const std::string even = EvenLines(text, room, measure, best ? 0.0 : room, 2);
  const std::size_t feed = even.find('\n');
  if (feed == std::string::npos) return {std::string(text), false};
  // `EvenLines` keeps the words and their order, so counting those before the feed finds the same
  // break in `words`.
  std::size_t first_end = WordsOf(std::string_view(even).substr(0, feed)).size();
  std::size_t second_start = first_end;
  // The line break stands in for a bullet beside it: "A", bullet, "B C" broken after "A" continues
  // with "B C". The other conditions keep either line from ending up empty.
  if (second_start < n && words[second_start] == kBullet && second_start + 1 != n)
    ++second_start;
  else if (first_end > 1 && words[first_end - 1] == kBullet)
    --first_end;
  return {JoinedWords(words, 0, first_end) + "\n" + JoinedWords(words, second_start, n), false};
}

}  // namespace qlv::MoneyMatch
