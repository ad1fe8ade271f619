#pragma once
// Picture sizes for sprites, read from the file's header (PNG, JPEG, GIF) and kept per path, so
// one file shared by several sprites is read once. Paths are virtual ("/Appearance/x.png") or
// under the theme folder ("Graphics/x.png"). Pictures are loaded into textures of their own size
// here, so the texture size is the image size.

#include <map>
#include <optional>
#include <string>

#include "host/file_system.hpp"
#include "platform/textures.hpp"

namespace qlv::host {

// The size of a picture in a file's first bytes; nothing for another or a broken format.
std::optional<TextureSize> PictureSize(const std::string& header);

class HostTextures : public TextureInfo {
 public:
  HostTextures(const HostFileSystem& files, std::string theme_folder)
      : files_(files), theme_folder_(std::move(theme_folder)) {}
  std::optional<TextureSize> size(const std::string& path) override;
  // Where a sprite's path is on disk, for the painter.
  std::optional<std::string> real_path(const std::string& path) const;

 private:
  const HostFileSystem& files_;
  std::string theme_folder_;
  std::map<std::string, std::optional<TextureSize>> cache_;
};

}  // namespace qlv::host
