/*
 * Turns a numbered entry of a theme colour list into a colour, by wrapping the number into the
 * list and parsing the hex text found there. The lookup keeps "no such entry" apart from a real
 * colour until its callers replace it with white.
 */
#include "core/colors.hpp"

#include <cmath>
#include <optional>

#include "core/event_style.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"

namespace qlv {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color ColorFromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return Color{};
  double channels[4] = {1, 1, 1, 1};
  // Six digits fill three channels and leave alpha at 1. "#ff8000" gives 1, 128/255 and 0.
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]);
    int lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return Color{};
    channels[i] = (hi * 16 + lo) / 255.0;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color LightenColor(Color c) {
  return Color{c.r * 1.25, c.g * 1.25, c.b * 1.25, c.a};
}

namespace {

// The entry numbered n (wrapping); nothing when no entry has that number.
std::optional<Color> Entry(std::span<const std::string> colors, const Value& n) {
  if (!n.is_number() || colors.empty()) return std::nullopt;
  const double len = static_cast<double>(colors.size());
  // Numbers count from 1. In a list of five, 6 gives 0, the first entry, while 0 gives -1, which
  // becomes 4, the last. An infinite number makes fmod return NaN.
  double m = std::fmod(n.as_number() - 1, len);
  if (std::isnan(m)) return std::nullopt;
  if (m < 0) m += len;
  // A fractional number names no entry.
  if (m != std::floor(m) || m >= len) return std::nullopt;
  return ColorFromHex(colors[static_cast<std::size_t>(m)]);
}

}  // namespace

Color PickColor(std::span<const std::string> colors, const Value& n) {
  return Entry(colors, n).value_or(Color{});
}

Color GetHexColor(const System& sys, const Value& n, bool decorative) {
  if (!n.is_number()) return Color{};
  const TL& tl = sys.tl();
  if (tl.ZUDI10 && ThemePrefText(sys, "VisualStyle") == "ZUDI10") {
    std::optional<Color> c = Entry(tl.ZUDI10->Colors, n);
    // White is returned before lightening, which would raise its channels to 1.25.
    if (!c) return Color{};
    return decorative ? *c : LightenColor(*c);
  }
  return PickColor(decorative ? tl.DecorativeColors : tl.Colors, n);
}

}  // namespace qlv
