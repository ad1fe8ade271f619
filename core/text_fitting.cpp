#include "core/text_fitting.hpp"

#include <algorithm>

#include <utf8.h>

namespace qlv {

namespace {

unsigned char FirstByte(std::string_view c) {
  return c.empty() ? 0 : static_cast<unsigned char>(c.front());
}

bool IsBlank(std::string_view c) {
  return c.size() == 1 && (c[0] == ' ' || c[0] == '\t' || c[0] == '\r' || c[0] == '\v' ||
                           c[0] == '\f' || c[0] == '\n');
}

std::string Join(const std::vector<std::string_view>& chars) {
  std::string out;
  for (std::string_view c : chars) out += c;
  return out;
}

}  // namespace

std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> chars;
  const char* it = text.data();
  const char* end = text.data() + text.size();
  while (it != end) {
    const char* start = it;
    try {
      utf8::next(it, end);
    } catch (const utf8::exception&) {
      it = start + 1;
    }
    chars.emplace_back(start, static_cast<std::size_t>(it - start));
  }
  return chars;
}

bool IsEmojiCharacter(std::string_view character) {
  unsigned char b = FirstByte(character);
  return b == 0xE2 || b == 0xF0;
}

bool IsWideCharacter(std::string_view character) {
  unsigned char b = FirstByte(character);
  return b >= 0xC8 && b <= 0xEF;
}

bool IsSingleByteText(std::string_view text) {
  return SplitCharacters(text).size() == text.size();
}

long long WeightedLength(std::string_view text) {
  long long n = 0;
  for (std::string_view c : SplitCharacters(text)) n += IsWideCharacter(c) ? 4 : 1;
  return n;
}

std::string TruncateText(std::string_view text, int max_chars) {
  long long m = std::max(max_chars, 0);
  std::vector<std::string_view> chars = SplitCharacters(text);
  bool single_byte = chars.size() == text.size();
  long long length = single_byte ? static_cast<long long>(chars.size()) : WeightedLength(text);
  if (length <= m) return std::string(text);
  long long keep = single_byte ? m : m * m / length;
  // The scaled cut may reach the whole text (ten kana cut at 20): never past its end.
  keep = std::min(keep, static_cast<long long>(chars.size()));
  std::string out;
  for (long long i = 0; i < keep; ++i) out += chars[static_cast<std::size_t>(i)];
  out += kEllipsis;
  return out;
}

void DiffuseEmojis(scene::Text& bmt, std::optional<std::string> text) {
  std::string source = text ? std::move(*text) : bmt.text();
  std::vector<std::string_view> chars = SplitCharacters(source);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (!IsEmojiCharacter(chars[i])) continue;
    scene::TextAttribute attr;
    attr.start = static_cast<int>(i);
    attr.length = 1;
    attr.color = Color{1, 1, 1, 1};
    bmt.add_attribute(attr);
  }
}

scene::Text& _wrapwidthpixels(scene::Text& bmt, double w) {
  const std::string source = bmt.text();
  std::vector<std::string_view> chars = SplitCharacters(source);
  if (chars.size() == source.size()) {
    bmt.wrapwidthpixels(w);
    return bmt;
  }
  static constexpr std::string_view kBreak = "\n";
  std::vector<std::string_view> built;
  std::size_t line_start = 0;  // where the current line begins in `built`
  auto line_width = [&] {
    bmt.settext(Join({built.begin() + static_cast<std::ptrdiff_t>(line_start), built.end()}));
    return bmt.width();
  };
  for (std::string_view c : chars) {
    built.push_back(c);
    if (c == kBreak) {
      line_start = built.size();
      continue;
    }
    // The line being built decides, not a line above it that a whole word made too wide.
    if (!(line_width() > w)) continue;
    if (built.size() - line_start == 1) continue;  // alone on its line: a new line won't help
    if (IsWideCharacter(c)) {
      built.insert(built.end() - 1, kBreak);
      line_start = built.size() - 1;
    } else {
      // Back from c towards the start of the current line: break after the first blank or
      // wide character; a line without one stays whole.
      for (std::size_t i = built.size(); i-- > line_start;) {
        if (IsBlank(built[i]) || IsWideCharacter(built[i])) {
          built.insert(built.begin() + static_cast<std::ptrdiff_t>(i) + 1, kBreak);
          line_start = i + 2;
          break;
        }
      }
    }
  }
  bmt.settext(Join(built));
  return bmt;
}

scene::Text& Truncate(scene::Text& bmt, int max_chars) {
  std::string cut = TruncateText(bmt.text(), max_chars);
  if (cut != bmt.text()) bmt.settext(std::move(cut));
  return bmt;
}

namespace {

using Measure = std::function<double(const std::string&)>;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// Where the lines of `words` begin when each line takes as many words as fit `width`.
std::vector<std::size_t> Greedy(const std::vector<std::string>& words, double width,
                                const Measure& measure) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < words.size()) {
    starts.push_back(i);
    std::size_t j = i + 1;
    while (j < words.size() && measure(Join(words, i, j + 1)) <= width) ++j;
    i = j;
  }
  return starts;
}

std::string Lines(const std::vector<std::string>& words, const std::vector<std::size_t>& starts) {
  std::string out;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    if (k > 0) out += '\n';
    out += Join(words, starts[k], k + 1 < starts.size() ? starts[k + 1] : words.size());
  }
  return out;
}

// The breaks of `words` into at most `lines` lines with the shortest widest line.
std::vector<std::size_t> Even(const std::vector<std::string>& words, std::size_t lines,
                              const Measure& measure) {
  double lo = 0, hi = measure(Join(words, 0, words.size()));
  for (const std::string& w : words) lo = std::max(lo, measure(w));
  if (Greedy(words, lo, measure).size() <= lines) return Greedy(words, lo, measure);
  for (int step = 0; step < 40 && hi - lo > 0.01; ++step) {
    const double mid = (lo + hi) / 2;
    (Greedy(words, mid, measure).size() <= lines ? hi : lo) = mid;
  }
  return Greedy(words, hi, measure);
}

}  // namespace

std::string EvenLines(const std::string& text, double room, const Measure& measure, double plain,
                      int most) {
  if (plain <= 0) plain = room;
  std::vector<std::vector<std::string>> paragraphs;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    paragraphs.push_back(Words(text.substr(at, end - at)));
    at = end + 1;
  }
  // The fewest lines each needs at the room, widened to its widest word.
  std::vector<std::size_t> counts;
  std::size_t total = 0;
  for (const auto& words : paragraphs) {
    double width = room;
    for (const std::string& w : words) width = std::max(width, measure(w));
    counts.push_back(std::max<std::size_t>(1, Greedy(words, width, measure).size()));
    total += counts.back();
  }
  // Too many lines: the longest paragraphs give up lines first.
  while (most > 0 && total > static_cast<std::size_t>(most)) {
    auto longest = std::max_element(counts.begin(), counts.end());
    if (*longest <= 1) break;
    --*longest;
    --total;
  }
  std::string out;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) out += '\n';
    const auto& words = paragraphs[p];
    if (words.empty()) continue;
    std::vector<std::size_t> starts = Even(words, counts[p], measure);
    if (counts[p] == 2)
      for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].ends_with(':') && measure(Join(words, 0, i + 1)) <= plain &&
            measure(Join(words, i + 1, words.size())) <= plain) {
          starts = {0, i + 1};
          break;
        }
    out += Lines(words, starts);
  }
  return out;
}

}  // namespace qlv
