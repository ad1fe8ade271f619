#include "scene/utf8.hpp"

#include <utf8.h>

namespace qlv::scene {

void DecodeUtf8(std::string_view text, std::u32string& out) {
  const char* it = text.data();
  const char* end = it + text.size();
  while (it != end) {
    const char* start = it;
    try {
      out.push_back(static_cast<char32_t>(utf8::next(it, end)));
    } catch (const utf8::exception&) {
      // A byte that starts no valid sequence stands for itself as U+FFFD.
      out.push_back(0xFFFD);
      it = start + 1;
    }
  }
}

}  // namespace qlv::scene
