/*
 * Checks names, paths and digests by their bytes alone; PlainPath holds each part to PlainName.
 */
#include "platform/plain_path.hpp"

#include <algorithm>

namespace qlv {

bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  // Without the cast, bytes from 0x80 up (UTF-8 letters) would be negative where char is signed,
  // and refused as control bytes.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

bool PlainPath(std::string_view path) {
  if (path.empty() || path.size() > 400) return false;
  std::size_t start = 0;
  // With <= an empty last part is tested too: for "a/" start reaches 2, the size, and the empty
  // name fails.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (!PlainName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool Sha256Digest(std::string_view digest) {
  return digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool CharacterName(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  return !name.empty() && name.front() >= 'A' && name.front() <= 'Z' &&
         std::all_of(name.begin(), name.end(), letter);
}

}  // namespace qlv
