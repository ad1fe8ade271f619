#pragma once
// The host's QR codes, made by libqrencode: byte mode, medium error correction (a code that
// stays readable with some 15% of it damaged), the smallest version that holds the text.

#include "platform/qr_codes.hpp"

namespace qlv::host {

class HostQrCodes : public QrCodes {
 public:
  QrRows QRCode(std::string_view text) const override;
};

}  // namespace qlv::host
