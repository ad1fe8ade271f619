#pragma once
// Picture sizes for sprites, read from the file's header (PNG, JPEG, GIF, BMP) and kept per path,
// so one file shared by several sprites is read once. Paths are virtual ("/Appearance/x.png") or
// under the theme folder ("Graphics/x.png"). Pictures are loaded into textures of their own size
// here, so the texture size is the image size.

#include <map>
#include <optional>
#include <string>

#include "host/files/file_system.hpp"
#include "platform/textures.hpp"

namespace qlv::host {

// The largest picture loaded: no theme picture comes near, and a file that declares more (a
// few hundred bytes can declare gigabytes of pixels) is refused before anything is allocated.
constexpr unsigned kMaxPictureSide = 16384;
constexpr unsigned long long kMaxPicturePixels = 64ull << 20;  // 8192 x 8192
// Why a picture of that size is refused; empty when it is not.
std::string PictureSizeProblem(unsigned long long width, unsigned long long height);

// The size a file's first bytes declare, whatever it is; nothing for another or a broken format.
std::optional<TextureSize> DeclaredPictureSize(const std::string& header);
// The same, nothing too for a picture refused by its size.
std::optional<TextureSize> PictureSize(const std::string& header);

class HostTextures : public TextureInfo {
 public:
  HostTextures(const HostFileSystem& files, std::string theme_folder)
      : files_(files), theme_folder_(std::move(theme_folder)) {}
  std::optional<TextureSize> size(const std::string& path) override;
  // A glTF model's loop length, read once a model file.
  std::optional<int> model_frames(const std::string& path, const std::string& loop) override;
  // Where a sprite's path is on disk, for the painter.
  std::optional<std::string> real_path(const std::string& path) const;

 private:
  const HostFileSystem& files_;
  std::string theme_folder_;
  std::map<std::string, std::optional<TextureSize>> cache_;
  // Each model's loops' frames, by path.
  std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>> model_frames_;
};

}  // namespace qlv::host
