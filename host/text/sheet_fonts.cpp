/*
 * Parses the description of a glyph-sheet font and maps characters to frames. The grid comes from
 * the sheet's file name through ParseSheetHint, while the characters and sizes come from the Font
 * section. Parsing stops at the first unmet requirement, with its reason in the error text.
 */
#include "host/text/sheet_fonts.hpp"

#include <charconv>

#include "host/files/ini.hpp"
#include "scene/sprite.hpp"
#include "scene/utf8.hpp"

namespace qlv::host {

namespace {

std::optional<double> Size(const RawIniSection& font, std::string_view key) {
  auto it = font.find(key);
  if (it == font.end()) return std::nullopt;
  double v = 0;
  const std::string& text = it->second;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Written as !(v > 0) so that NaN, which from_chars accepts, is refused along with zero and
  // negatives; the upper limit also stops infinity.
  if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > 10000)
    return std::nullopt;
  return v;
}

}  // namespace

std::optional<int> SheetFont::frame(char32_t c) const {
  const std::size_t at = characters.find(c);
  // A character's position is its frame number. On a 5 by 2 sheet positions 0 to 9 have frames,
  // and an eleventh character has none. A repeated character uses its first position.
  if (at == std::u32string::npos || at >= static_cast<std::size_t>(columns * rows))
    return std::nullopt;
  return static_cast<int>(at);
}

std::optional<SheetFont> ParseSheetFont(std::string_view text, const std::string& folder,
                                        std::string& error) {
  std::vector<IniProblem> problems;
  const RawIniSections sections = ParseRawIni(text, &problems);
  auto section = sections.find("Font");
  if (section == sections.end()) {
    error = "no [Font] section";
    return std::nullopt;
  }
  const RawIniSection& font = section->second;
  SheetFont out;
  auto sheet = font.find("Sheet");
  // The name is appended to the folder as it stands, so one containing either kind of slash is
  // refused.
  if (sheet == font.end() || sheet->second.empty() ||
      sheet->second.find('/') != std::string::npos ||
      sheet->second.find('\\') != std::string::npos) {
    error = "Sheet must name a file beside the description";
    return std::nullopt;
  }
  const scene::SheetHint hint = scene::ParseSheetHint(sheet->second);
  out.sheet = folder + "/" + sheet->second;
  out.columns = hint.columns;
  out.rows = hint.rows;
  if (auto chars = font.find("Characters"); chars != font.end())
    scene::DecodeUtf8(chars->second, out.characters);
  const std::optional<double> advance = Size(font, "Advance");
  const std::optional<double> line = Size(font, "LineHeight");
  if (out.characters.empty() || !advance || !line) {
    error = "needs Characters, and Advance and LineHeight above 0";
    return std::nullopt;
  }
  out.advance = *advance;
  out.line_height = *line;
  return out;
}

}  // namespace qlv::host
