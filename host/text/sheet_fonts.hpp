#pragma once
// Fonts drawn from a sheet of glyphs (the combo fonts): a font named by a path "<folder>/<name>"
// whose description "<folder>/<name>.ini" names the sheet beside it, the character of each of
// its frames (left to right along the top row, then row by row), the advance and the line
// height in screen units:
//
//     [Font]
//     Sheet=Darid 5x2 (doubleres).png
//     Characters=0123456789
//     Advance=38
//     LineHeight=64
//
// A character the sheet lacks advances and draws nothing.

#include <optional>
#include <string>
#include <string_view>

namespace qlv::host {

struct SheetFont {
  std::string sheet;  // the sheet's path, in the description's folder
  int columns = 1, rows = 1;
  std::u32string characters;
  double advance = 0, line_height = 0;
  // The frame drawing a character; nothing for a character the sheet lacks.
  std::optional<int> frame(char32_t c) const;
};

// The font a description's text gives (`folder` is where its sheet lies); nothing, with the
// reason in `error`, for a description without a sheet of frames, characters or sizes above 0.
std::optional<SheetFont> ParseSheetFont(std::string_view text, const std::string& folder,
                                        std::string& error);

}  // namespace qlv::host
