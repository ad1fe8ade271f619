#pragma once
// The layout of gameplay's session standings for a number of rows, in both forms: this
// theme's box in the room the notes leave, and the fallback's plain table in the scoreboard
// area. Pure functions of the font's measures, the width and the height left for rows.

#include <cstddef>

namespace qlv::together {

// The font's measures at zoom 1: the height of "0" and the widths of the column texts.
struct RowFont {
  double line = 20;
  double w16 = 20;      // "16"
  double w_score = 70;  // "100.00%"
  double w_plain = 60;  // "100.00"
  double w_ex = 90;     // "EX 100.00"
};

// A drawing's layout; places are from the box's (table's) centre line.
struct StandingsLayout {
  double width = 0;  // the box's (table's) width
  double row_height = 0, zoom = 0;
  bool stacked = false;  // the score goes under the name
  double rank_x = 0, name_x = 0, name_width = 0, name_y = 0;
  double score_x = 0, score_y = 0;
  double ex_x = 0;
  bool ex = false;  // the EX column shows
  bool percent_sign =
      true;  // the score reads "%.2f%%", else "%.2f" (the plain form's narrow table)
};

// This theme's box: `width` the box's (the room's, at most 270), `room` the height left for
// rows (the room's height less the 22-unit heading and 8 below).
StandingsLayout ThemeLayout(const RowFont& font, double width, double room, std::size_t count);
// The fallback's table: `width` the table's (the area's less 12, at most 300), `room` the
// area's height less 8.
StandingsLayout PlainLayout(const RowFont& font, double width, double room, std::size_t count);

// The theme's box is at most this wide, the plain table at most that.
inline constexpr double kThemeBoxWidth = 270;
inline constexpr double kPlainMaxWidth = 300;
// The theme's heading's height above the rows and the room below them.
inline constexpr double kThemeHeading = 22;
inline constexpr double kBelowRows = 8;

}  // namespace qlv::together
