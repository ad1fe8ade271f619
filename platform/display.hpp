#pragma once
// The display: its size in screen units, the platform's name, its orientation and whether it
// runs shaders.

#include <optional>
#include <string>

namespace qlv {

// Where players put songs of their own on this device, as the engine's songs-folder hook says.
struct SongsFolder {
  bool FilesApp = false;  // the folder shows in the system's Files app on the device
  std::string Device;     // that device's name
  std::string Path;       // else a folder on this computer, "" for none
};

class Display {
 public:
  virtual ~Display() = default;
  virtual double width() const = 0;  // screen units
  virtual double height() const = 0;
  // The machine's platform name: "linux", "windows", "iOS", "Android", "Android TV", "Web", ...
  virtual std::string platform_name() const = 0;
  // Whether the display itself stands upright; nothing when the build cannot tell.
  virtual std::optional<bool> is_portrait_display() const = 0;
  // The display's height in pixels (a build that cannot tell: one pixel a unit).
  virtual double pixel_height() const { return height(); }
  // Whether the display runs fragment shaders (a build that cannot tell: it does not).
  virtual bool supports_shaders() const { return false; }
  // The engine's songs-folder hook; nothing from an engine without it.
  virtual std::optional<SongsFolder> songs_folder() const { return std::nullopt; }
};

}  // namespace qlv
