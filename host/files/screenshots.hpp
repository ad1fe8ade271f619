#pragma once
// The host's screenshots: the painter draws what a picture of the top screen shows (its trees
// and the system layer) into a PNG under "Screenshots/" of the player's kept profile folder, or
// of the save folder for the machine. The name is the caller's prefix, then the date and the
// clock's time of day ("2026-12-25_000012"), then ".png"; a second picture in the same second
// gets "-2", "-3", ... and never replaces the first. Pictures are lossless PNG whatever `lossy`
// allows, and none is signed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screenshots.hpp"

namespace qlv {
class Calendar;
class Clock;
class Players;
}  // namespace qlv

namespace qlv::host {

class HostDisplay;
class HostFileSystem;
class HostFonts;
class HostLog;
class HostScreenManager;
class HostTextures;
class Painter;

// Whether a prefix is one the service takes: "/"-separated parts, each non-empty, of ASCII
// letters, digits, "_" and "-", none "." or ".." (those are not made of such characters anyway),
// not starting with "/" and, at its end, a name part (which may be empty: "Folder/").
bool IsSafeScreenshotPrefix(std::string_view prefix);

class HostScreenshots : public Screenshots {
 public:
  struct Parts {
    const HostFileSystem& files;
    const Players& players;
    const HostScreenManager& screens;
    const HostDisplay& display;
    const Calendar& calendar;
    const Clock& clock;
    const HostFonts& fonts;
    const HostTextures& textures;
    HostLog& log;
  };
  explicit HostScreenshots(Parts parts);
  ~HostScreenshots() override;

  bool save_screenshot(std::optional<PlayerNumber> pn, const std::string& prefix, bool lossy,
                       bool sign) override;

  // The virtual path of the picture written last; empty before the first.
  const std::string& last_path() const { return last_path_; }
  int saved() const { return saved_; }

 private:
  Parts parts_;
  std::unique_ptr<Painter> painter_;  // made with the first picture
  std::string last_path_;
  int saved_ = 0;
};

}  // namespace qlv::host
