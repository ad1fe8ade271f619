#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qlv::host {

// The text without blanks, tabs and carriage returns at either end.
inline std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r";
  auto b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// The names of a comma-separated list (or one split by `separator`), each trimmed, empty ones
// left out ("a, b,,c": a, b, c).
inline std::vector<std::string> SplitNames(std::string_view list, char separator = ',') {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(separator, start);
    const std::string_view name =
        Trim(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) return names;
    start = comma + 1;
  }
}

// Orders texts as their ASCII letters' lower case would, so a map keyed by it finds a name in
// any case without building a lowered copy.
struct CaseLess {
  using is_transparent = void;
  static char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
  }
};

// The lines of a text, one at a time, each without its "\n" or "\r\n" end, counted from 1.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // The next line; false once the text is used up (a text ending in "\n" has no empty line
  // after it).
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }
  // Moves on to the line holding `offset` (in the line last read or after it) as if every line
  // up to it had been read, and gives the rest of that line from `offset` on, without its line
  // end; the next line read is the one after it.
  std::string_view skip_past(std::size_t offset) {
    if (offset >= pos_)
      number_ +=
          static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                      text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) +
          1;
    std::size_t end = text_.find('\n', offset);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view rest = text_.substr(offset, end - offset);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    pos_ = end + 1;
    return rest;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

}  // namespace qlv::host
