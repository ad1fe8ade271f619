#pragma once
// UTF-8 decoding for measuring and drawing text.

#include <string>
#include <string_view>

namespace qlv::scene {

// Appends the characters of `text` to `out`; a byte that starts no valid sequence becomes
// U+FFFD on its own, so nothing is skipped silently.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace qlv::scene
