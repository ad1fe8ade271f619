#pragma once
// Fitting texts of any language into text objects: emoji kept in their own colours, wrapping
// that also breaks East Asian text, and cutting to a length with an ellipsis. Texts are UTF-8;
// a character's class is told by its first byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/text.hpp"

namespace qlv {

// The ellipsis that a cut text ends with (U+2026).
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The characters of a text, each as its bytes. A byte that starts no valid sequence stands as a
// character of its own, so every byte of the text is kept.
std::vector<std::string_view> SplitCharacters(std::string_view text);
// First byte 0xE2 or 0xF0.
bool IsEmojiCharacter(std::string_view character);
// First byte 0xC8 to 0xEF: two-byte characters from U+0200 and all three-byte characters.
bool IsWideCharacter(std::string_view character);
// Its length in bytes equals its number of characters.
bool IsSingleByteText(std::string_view text);
// Characters, a wide one counting 4.
long long WeightedLength(std::string_view text);
// The text cut to `max_chars` as `Truncate` does: unchanged when it is short enough, else its
// first characters followed by the ellipsis (the cut scaled down for texts with wide characters).
std::string TruncateText(std::string_view text, int max_chars);

// Marks every emoji-class character of `text` (the object's own text when not given) with a
// white opaque colour attribute one character long, so that it keeps its own colours.
void DiffuseEmojis(scene::Text& bmt, std::optional<std::string> text = std::nullopt);
// Wraps the object's text to `w` pixels in its own unzoomed units. A single-byte text is left to
// the object's own wrapping (which stays set for later texts); any other is rebuilt once, one
// character at a time, breaking before a wide character that overflows or after the last blank
// or wide character of the line.
scene::Text& _wrapwidthpixels(scene::Text& bmt, double w);
// Cuts the object's text to `max_chars` characters (see TruncateText).
scene::Text& Truncate(scene::Text& bmt, int max_chars);

}  // namespace qlv
