/*
 * Turns a request for a picture into a free file name and has the painter write a PNG there.
 * save_screenshot checks the prefix first, then joins folder, prefix and timestamp into a stem,
 * tries numbered names until one is not on disk, and paints last. A request refused on the way
 * leaves the saved count and the last path as they were, since both change only after the painter
 * reports success.
 */
#include "host/files/screenshots.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/devices/display.hpp"
#include "host/files/file_system.hpp"
#include "host/log.hpp"
#include "host/paint/painter.hpp"
#include "host/screen_manager.hpp"
#include "platform/calendar.hpp"
#include "platform/clock.hpp"
#include "platform/players.hpp"

namespace qlv::host {
namespace {

// The ranges are compared literally, so the locale has no say, and a byte of a multi-byte UTF-8
// character matches none of them.
bool SafeCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// The folder the pictures of a player (or of the machine) go to, as a virtual path ending "/".
std::string ScreenshotFolder(const Players& players, std::optional<PlayerNumber> pn) {
  if (pn) {
    const std::optional<ProfileInfo> profile = players.profile(*pn);
    // A profile that is not persistent, or has no folder, falls through to the machine's folder.
    if (profile && profile->persistent && !profile->dir.empty()) {
      std::string dir = profile->dir;
      if (dir.back() != '/') dir += '/';
      return dir + "Screenshots/";
    }
  }
  return "/Save/Screenshots/";
}

std::string DateAndTime(const Calendar& calendar, const Clock& clock) {
  const Date d = calendar.today();
  const double seconds = clock.seconds();
  // The remainder is taken before the cast, so a very large clock value cannot overflow the
  // integer; a negative or non-finite one counts as midnight. 90061.5 seconds leaves 3661, which
  // prints as "010101".
  const long long s =
      std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::fmod(seconds, 86400)) : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d_%02lld%02lld%02lld", d.year, d.month, d.day,
                s / 3600, s / 60 % 60, s % 60);
  return buf;
}

}  // namespace

bool IsSafeScreenshotPrefix(std::string_view prefix) {
  if (prefix.empty() || prefix.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = prefix.find('/', start);
    const std::string_view part = prefix.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    for (char c : part)
      if (!SafeCharacter(c)) return false;
    if (slash == std::string_view::npos) return true;  // the name part, which may be empty
    if (part.empty()) return false;                    // "a//b": a folder without a name
    // After a closing slash, start equals the length, which find and substr both accept: "Folder/"
    // yields one last empty part and passes.
    start = slash + 1;
  }
}

HostScreenshots::HostScreenshots(Parts parts) : parts_(parts) {}

// Defined here, where Painter is a complete type, because the unique_ptr must be able to delete
// it.
HostScreenshots::~HostScreenshots() = default;

bool HostScreenshots::save_screenshot(std::optional<PlayerNumber> pn, const std::string& prefix,
                                      bool /*lossy*/, bool /*sign*/) {
  if (!IsSafeScreenshotPrefix(prefix)) {
    parts_.log.warn("Screenshot refused: the name \"" + prefix + "\" is not a safe relative name");
    return false;
  }
  const std::string stem =
      ScreenshotFolder(parts_.players, pn) + prefix + DateAndTime(parts_.calendar, parts_.clock);
  std::string path;
  std::optional<std::filesystem::path> real;
  // Tries the bare stem, then "-2" up to "-999". The loop ends as soon as path is set, so real
  // still belongs to the accepted candidate when the painter gets it.
  for (int n = 1; n < 1000 && path.empty(); ++n) {
    std::string candidate = stem;
    if (n > 1) candidate.append("-").append(std::to_string(n));
    candidate.append(".png");
    real = parts_.files.real_path(candidate);
    if (!real) {
      parts_.log.warn("Screenshot refused: no folder holds " + candidate);
      return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(*real, ec)) path = candidate;
  }
  if (path.empty()) {
    parts_.log.warn("Screenshot not taken: too many pictures named " + stem);
    return false;
  }
  if (!painter_) painter_ = std::make_unique<Painter>(parts_.fonts, parts_.textures, parts_.log);
  const double w = parts_.display.width(), h = parts_.display.height();
  const auto [pixel_w, pixel_h] = DefaultPictureSize(w, h);
  if (!painter_->paint_png(parts_.screens.picture_trees(), w, h, pixel_w, pixel_h, real->string()))
    return false;
  last_path_ = path;
  ++saved_;
  return true;
}

}  // namespace qlv::host
