/*
 * Splits UTF-8 text into characters and uses their first bytes to colour emoji, wrap lines and cut
 * to a length. Colouring, wrapping and cutting all start from SplitCharacters, whose pieces are
 * views into the caller's text, so that text has to stay alive and unchanged while they are in
 * use. Equal byte and character counts mark a single-byte text, which takes the simpler path in
 * wrapping and cutting.
 */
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
      // The bad byte becomes a piece by itself and decoding resumes right after it, so the loop
      // moves forward on broken input too.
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
  // Ten kana weigh 40, so a limit of 12 keeps 12 * 12 / 40 = 3 of them before the ellipsis. The
  // divisor cannot be zero, since length is above m here and m is at least 0.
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
    // The start is the character's index, not its byte offset.
    attr.start = static_cast<int>(i);
    attr.length = 1;
    attr.color = Color{1, 1, 1, 1};
    bmt.add_attribute(attr);
  }
}

scene::Text& _wrapwidthpixels(scene::Text& bmt, double w) {
  // A copy is needed: the pieces in `built` point into it while measuring overwrites the object's
  // own text.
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
      // The break goes in before c, which has just been appended, so c becomes the first character
      // of the new line.
      built.insert(built.end() - 1, kBreak);
      line_start = built.size() - 1;
    } else {
      // Back from c towards the start of the current line: break after the first blank or
      // wide character; a line without one stays whole.
      for (std::size_t i = built.size(); i-- > line_start;) {
        if (IsBlank(built[i]) || IsWideCharacter(built[i])) {
          built.insert(built.begin() + static_cast<std::ptrdiff_t>(i) + 1, kBreak);
          // The break sits at i + 1, so the new line starts one further on. With é, blank, a, b
          // and b overflowing, i is 1, the break lands at 2 and the line restarts at a, now index
          // 3.
          line_start = i + 2;
          break;
        }
      }
    }
  }
  // Measuring left just one line in the object, so the whole text is put back here.
  bmt.settext(Join(built));
  return bmt;
}

scene::Text& Truncate(scene::Text& bmt, int max_chars) {
  std::string cut = TruncateText(bmt.text(), max_chars);
  if (cut != bmt.text()) bmt.settext(std::move(cut));
  return bmt;
}

}  // namespace qlv
