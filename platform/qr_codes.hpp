#pragma once
// QR codes, as the online-service client answers them: a text encoded as rows of modules.

#include <string>
#include <string_view>
#include <vector>

namespace qlv {

// A QR code's modules: one text per row, "1" a dark module and "0" a light one, first row on top;
// every row as long as there are rows. The quiet zone around the code is not in the rows: the
// drawing adds it.
using QrRows = std::vector<std::string>;

class QrCodes {
 public:
  virtual ~QrCodes() = default;
  // The text encoded byte for byte (UTF-8 as it stands), in the smallest code that holds it;
  // empty rows when no code can hold it.
  virtual QrRows QRCode(std::string_view text) const = 0;
};

}  // namespace qlv
