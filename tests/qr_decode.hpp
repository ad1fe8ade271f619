#pragma once
// Reading QR codes back from a painted picture with zbar, as a phone's camera would.

#include <zbar.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/paint/painter.hpp"

namespace qlv::tests {

// The texts of every QR code zbar finds in the picture, read as grey levels.
inline std::vector<std::string> DecodeQrCodes(const host::PaintedImage& image) {
  const int w = image.width(), h = image.height();
  std::vector<unsigned char> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const host::Pixel p = image.at(x, y);
      grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
           static_cast<std::size_t>(x)] = static_cast<unsigned char>((p.r + p.g + p.b) / 3);
    }
  const std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)>
      scanner(zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  // The bytes as encoded: zbar would otherwise guess a character set for text outside ASCII.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
  const std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> picture(
      zbar::zbar_image_create(), &zbar::zbar_image_destroy);
  zbar::zbar_image_set_format(picture.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(picture.get(), static_cast<unsigned>(w), static_cast<unsigned>(h));
  zbar::zbar_image_set_data(picture.get(), grey.data(), grey.size(), nullptr);
  std::vector<std::string> found;
  if (zbar::zbar_scan_image(scanner.get(), picture.get()) <= 0) return found;
  for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(picture.get()); s;
       s = zbar::zbar_symbol_next(s))
    found.emplace_back(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
  return found;
}

}  // namespace qlv::tests
