#pragma once
// Display facts of the headless host.

#include <optional>
#include <string>

#include "platform/display.hpp"

namespace qlv::host {

class HostDisplay : public Display {
 public:
  double width() const override { return width_; }
  double height() const override { return height_; }
  std::string platform_name() const override { return platform_; }
  std::optional<bool> is_portrait_display() const override { return portrait_; }
  // The host's 3D stage is drawn with Mesa's OpenGL, which compiles GLSL.
  bool supports_shaders() const override { return shaders_; }
  std::optional<SongsFolder> songs_folder() const override { return songs_folder_; }

  void set_size(double w, double h) {
    width_ = w;
    height_ = h;
  }
  void set_platform(std::string name) { platform_ = std::move(name); }
  void set_portrait_display(std::optional<bool> portrait) { portrait_ = portrait; }
  void set_supports_shaders(bool on) { shaders_ = on; }
  // What the songs-folder hook answers; nothing: an engine without the hook.
  void set_songs_folder(std::optional<SongsFolder> folder) { songs_folder_ = std::move(folder); }

 private:
  double width_ = 854, height_ = 480;
  std::string platform_ = "linux";
  std::optional<bool> portrait_;
  bool shaders_ = true;
  std::optional<SongsFolder> songs_folder_;
};

}  // namespace qlv::host
