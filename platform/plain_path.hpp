#pragma once
// Names and paths that outside input (the online service, another device) may give for a file
// inside a folder of ours: each part a plain name, so that the path can never leave its folder,
// name a hidden (temporary) file, or carry a separator of another system.

#include <string_view>

namespace qlv {

// One folder or file name: not empty, at most 200 bytes, not beginning with "." (so neither "."
// nor ".." nor a hidden file), without "/", "\" or a control byte.
bool PlainName(std::string_view name);
// A relative path of plain names joined by single "/", at most 400 bytes.
bool PlainPath(std::string_view path);
// A SHA-256 digest as 64 lower-case hexadecimal digits.
bool Sha256Digest(std::string_view digest);
// A character's name, which is also its folder's and its model's ("<Name>/<Name>.gltf"): an
// ASCII capital letter, then ASCII letters only.
bool CharacterName(std::string_view name);

}  // namespace qlv
