#pragma once
// Facts about picture files: the image's own size and the size of the texture it is loaded
// into (an image may sit in a larger texture).

#include <optional>
#include <string>

namespace qlv {

struct TextureSize {
  double image_width = 0, image_height = 0;
  double texture_width = 0, texture_height = 0;
  friend bool operator==(const TextureSize&, const TextureSize&) = default;
};

class TextureInfo {
 public:
  virtual ~TextureInfo() = default;
  // Nothing when the file cannot be read as a picture.
  virtual std::optional<TextureSize> size(const std::string& path) = 0;
  // How many frames, at 30 a second, the named loop of a model file lasts; nothing when the
  // platform cannot tell (the model or its loop missing, or models not measured).
  virtual std::optional<int> model_frames(const std::string& /*path*/,
                                          const std::string& /*loop*/) {
    return std::nullopt;
  }
};

}  // namespace qlv
