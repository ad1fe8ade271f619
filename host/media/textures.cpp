/*
 * Finds a picture's size from its first bytes, and the length of a model's loops from the model
 * file. HostTextures turns a path into a real one, reads the file and keeps the answer by path,
 * failures too, so a file that appears or changes later goes unseen by the same object.
 * DeclaredPictureSize picks the format by its signature, and PictureSize drops what
 * PictureSizeProblem refuses.
 */
#include "host/media/textures.hpp"

#include <cmath>
#include <string>

#include "host/media/bmp_file.hpp"
#include "host/paint/gltf_model.hpp"

namespace qlv::host {

namespace {

unsigned Byte(const std::string& s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

unsigned Big16(const std::string& s, std::size_t i) {
  return Byte(s, i) << 8 | Byte(s, i + 1);
}

unsigned Big32(const std::string& s, std::size_t i) {
  return Big16(s, i) << 16 | Big16(s, i + 2);
}

std::optional<TextureSize> Sized(double w, double h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  return TextureSize{w, h, w, h};
}

std::optional<TextureSize> JpegSize(const std::string& s) {
  std::size_t i = 2;
  while (i + 9 < s.size()) {
    if (Byte(s, i) != 0xFF) return std::nullopt;
    const unsigned marker = Byte(s, i + 1);
    if (marker == 0xFF) {
      ++i;  // padding
      continue;
    }
    // C4, C8 and CC lie in the range of the frame markers but start no frame.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // After the marker come two bytes of length and one of precision, then the height before the
    // width; the loop's bound keeps i + 8 readable.
    if (frame) return Sized(Big16(s, i + 7), Big16(s, i + 5));
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 ends
    // at 20. Even a length of 0 moves i on, so the loop ends.
    i += 2 + Big16(s, i + 2);
  }
  return std::nullopt;
}

}  // namespace

std::string PictureSizeProblem(unsigned long long width, unsigned long long height) {
  // The sides are tested first, so the product cannot overflow. 16384 x 4096 is exactly the limit
  // and passes; 16384 x 4097 does not.
  if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels)
    return {};
  return "declares " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels, more than a picture may have (" + std::to_string(kMaxPictureSide) + " a side, " +
         std::to_string(kMaxPicturePixels) + " in all)";
}

std::optional<TextureSize> PictureSize(const std::string& s) {
  std::optional<TextureSize> size = DeclaredPictureSize(s);
  if (size && !PictureSizeProblem(static_cast<unsigned long long>(size->image_width),
                                  static_cast<unsigned long long>(size->image_height))
                   .empty())
    return std::nullopt;
  return size;
}

std::optional<TextureSize> DeclaredPictureSize(const std::string& s) {
  if (s.size() >= 24 && s.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && s.compare(12, 4, "IHDR") == 0)
    return Sized(Big32(s, 16), Big32(s, 20));
  if (s.size() >= 10 && (s.compare(0, 6, "GIF87a") == 0 || s.compare(0, 6, "GIF89a") == 0))
    return Sized(Byte(s, 6) | Byte(s, 7) << 8, Byte(s, 8) | Byte(s, 9) << 8);
  if (s.size() >= 4 && Byte(s, 0) == 0xFF && Byte(s, 1) == 0xD8) return JpegSize(s);
  if (const std::optional<BmpLayout> bmp = ReadBmpLayout(s)) return Sized(bmp->width, bmp->height);
  return std::nullopt;
}

std::optional<std::string> HostTextures::real_path(const std::string& path) const {
  const std::string virtual_path =
      !path.empty() && path[0] == '/' ? path : theme_folder_ + "/" + path;
  auto real = files_.real_path(virtual_path);
  if (!real) return std::nullopt;
  return real->string();
}

std::optional<TextureSize> HostTextures::size(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  std::optional<TextureSize> size;
  if (auto real = real_path(path)) {
    // A JPEG's size may come after its metadata: read a generous head of the file.
    if (auto head = ReadRegularFile(*real, 256 * 1024)) size = PictureSize(*head);
  }
  return cache_.emplace(path, size).first->second;
}

std::optional<int> HostTextures::model_frames(const std::string& path, const std::string& loop) {
  auto it = model_frames_.find(path);
  if (it == model_frames_.end()) {
    std::map<std::string, int, std::less<>> frames;
    if (const auto real = real_path(path))
      if (const std::optional<paint::GltfModel> model = paint::ReadGltfModel(*real))
        for (const auto& [name, animation] : model->animations)
          // A loop of a day or more is no dance: not measured.
          if (animation.duration > 0 && animation.duration < 86400)
            frames[name] = static_cast<int>(std::lround(animation.duration * 30));
    // A model that could not be read leaves an empty map, which keeps it from being read again.
    it = model_frames_.emplace(path, std::move(frames)).first;
  }
  const auto found = it->second.find(loop);
  // At 30 frames a second a loop of 1.5 seconds has 45 frames; one of 0.01 rounds to 0 and counts
  // as none.
  if (found == it->second.end() || found->second <= 0) return std::nullopt;
  return found->second;
}

}  // namespace qlv::host
