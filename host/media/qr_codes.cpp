#include "host/media/qr_codes.hpp"

#include <qrencode.h>

#include <cstddef>
#include <memory>
#include <string>

namespace qlv::host {

QrRows HostQrCodes::QRCode(std::string_view text) const {
  // The largest code holds 2,953 bytes; a longer text is refused before the library sees it.
  if (text.empty() || text.size() > 2953) return {};
  // QRcode_encodeData takes a length, so a text holding a zero byte is encoded whole.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  if (!code || code->width <= 0) return {};
  const std::size_t width = static_cast<std::size_t>(code->width);
  QrRows rows(width, std::string(width, '0'));
  // Each byte of the library's grid is one module; its lowest bit is set for a dark one.
  for (std::size_t y = 0; y < width; ++y)
    for (std::size_t x = 0; x < width; ++x)
      if (code->data[y * width + x] & 1) rows[y][x] = '1';
  return rows;
}

}  // namespace qlv::host
