/*
 * Derives a cue name from a theme sound's path: "/Themes/A/Menu Loop.ogg" gives "Menu Loop".
 */
#include "look/show/show_rules.hpp"

#include <cctype>

namespace qlv::Show {

std::optional<std::string> CueName(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  // The lowered copy serves only the folder test; the name keeps its case.
  std::string lower = *path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!lower.starts_with("/themes/")) return std::nullopt;
  const std::string file = path->substr(path->rfind('/') + 1);
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return file.substr(0, dot);
}

}  // namespace qlv::Show
