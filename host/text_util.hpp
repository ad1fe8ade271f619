#pragma once

#include <string_view>

namespace qlv::host {

// The text without blanks, tabs and carriage returns at either end.
inline std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r";
  auto b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

}  // namespace qlv::host
