/*
 * Turns the texts that the engine and the theme hand over into version numbers and yes-or-no
 * answers. The functions taking plain text or number lists hold the rules, while those taking a
 * System fetch the input from its services and pass it on. A missing engine family, version text
 * or game type counts as unsupported. No answer is kept here, so each call asks the services
 * again.
 */
#include "core/support_checks.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "platform/value.hpp"

namespace qlv {

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// Only a field made wholly of digits counts, apart from blanks around it: the leading digit test
// shuts out signs, and a number too large for int is dropped like a word. A dropped field leaves
// no gap, so "1.x.3" gives 1, 3.
std::vector<int> GetVersionParts(std::string_view text) {
  std::vector<int> parts;
  while (true) {
    std::size_t dot = text.find('.');
    std::string_view field = Trim(text.substr(0, dot));
    int n = 0;
    const char* end = field.data() + field.size();
    if (!field.empty() && std::isdigit(static_cast<unsigned char>(field.front()))) {
      auto [ptr, ec] = std::from_chars(field.data(), end, n);
      if (ec == std::errc() && ptr == end) parts.push_back(n);
    }
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

std::vector<int> VersionNumbers(std::string_view version_text) {
  return GetVersionParts(version_text.substr(0, version_text.find('-')));
}

bool VersionStartsWith(const std::vector<int>& version, const std::vector<int>& wanted) {
  // std::equal reads wanted.size() numbers from version, so a shorter version has to be turned
  // away first.
  if (wanted.size() > version.size()) return false;
  return std::equal(wanted.begin(), wanted.end(), version.begin());
}

// The first differing position decides, so 1.4 passes a minimum of 1.3.0 without having a third
// number, while 1.3 fails at the missing one.
bool VersionAtLeast(const std::vector<int>& version, const std::vector<int>& minimum) {
  for (std::size_t i = 0; i < minimum.size(); ++i) {
    if (i >= version.size() || version[i] < minimum[i]) return false;
    if (version[i] > minimum[i]) return true;
  }
  return true;
}

std::vector<int> GetProductVersion(const System& sys) {
  std::optional<std::string> text = sys.svc.engine.version_text();
  if (!text) return {};
  return VersionNumbers(*text);
}

bool IsProductVersion(const System& sys, const std::vector<int>& wanted) {
  return VersionStartsWith(GetProductVersion(sys), wanted);
}

bool IsMinimumProductVersion(const System& sys, const std::vector<int>& minimum) {
  return VersionAtLeast(GetProductVersion(sys), minimum);
}

bool IsVelduro(const System& sys) {
  std::optional<std::string> family = sys.svc.engine.family_name();
  if (!family) return false;
  return std::find(std::begin(kAcceptedFamilies), std::end(kAcceptedFamilies), *family) !=
         std::end(kAcceptedFamilies);
}

bool KestruneVersionIsSupported(const System& sys) {
  return IsVelduro(sys) && IsMinimumProductVersion(sys, kMinimumProductVersion);
}

std::string MinimumVersionString() {
  // The format below names three numbers, so kMinimumProductVersion has to keep exactly three.
  std::vector<Value> parts(kMinimumProductVersion.begin(), kMinimumProductVersion.end());
  return FormatPrintf("%i.%i.%i", parts);
}

bool IsSupportedGame(std::string_view game) {
  return std::find(std::begin(kSupportedGames), std::end(kSupportedGames), game) !=
         std::end(kSupportedGames);
}

bool CurrentGameIsSupported(const System& sys) {
  std::optional<std::string> game = sys.svc.style.current_game();
  return game && IsSupportedGame(*game);
}

bool SupportsRenderToTexture(std::string_view platform_name, std::string_view video_renderers) {
  bool windows = Lower(platform_name).find("windows") != std::string::npos;
  // Only the start of the renderer list matters: "D3D,OpenGL" counts as Direct3D first,
  // "OpenGL,D3D" does not. substr accepts a list shorter than three characters.
  bool d3d_first = Lower(video_renderers.substr(0, 3)) == "d3d";
  return !(windows && d3d_first);
}

bool SupportsRenderToTexture(const System& sys) {
  return SupportsRenderToTexture(sys.svc.display.platform_name(),
                                 EnginePrefText(sys, "VideoRenderers"));
}

std::optional<std::string> ThemeInfoValue(std::string_view ini_text, std::string_view key) {
  std::optional<std::string> found;
  bool in_section = false;
  while (!ini_text.empty()) {
    std::size_t eol = ini_text.find('\n');
    std::string_view line = Trim(ini_text.substr(0, eol));
    ini_text.remove_prefix(eol == std::string_view::npos ? ini_text.size() : eol + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // A lone "[" fails the second test, so a line that gets through has at least two characters
    // and size() - 2 cannot wrap around.
    if (line.front() == '[' && line.back() == ']') {
      in_section = Trim(line.substr(1, line.size() - 2)) == "ThemeInfo";
      continue;
    }
    std::size_t eq = line.find('=');
    if (!in_section || eq == std::string_view::npos) continue;
    // A later line with the same key replaces the earlier value, across repeated sections too. The
    // split is at the first "=", so the value may contain more of them, and an empty value still
    // counts as found.
    if (Trim(line.substr(0, eq)) == key) found = std::string(Trim(line.substr(eq + 1)));
  }
  return found;
}

namespace {

std::optional<std::string> ThemeInfo(const System& sys, std::string_view key) {
  std::optional<std::string> text =
      sys.svc.files.read(sys.svc.theme.folder_path() + "/ThemeInfo.ini");
  if (!text) return std::nullopt;
  return ThemeInfoValue(*text, key);
}

}  // namespace

std::optional<std::string> GetThemeVersion(const System& sys) {
  return ThemeInfo(sys, "Version");
}

std::optional<std::string> GetAuthor(const System& sys) {
  return ThemeInfo(sys, "Author");
}

}  // namespace qlv
