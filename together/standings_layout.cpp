#include "together/standings_layout.hpp"

#include <algorithm>

namespace qlv::together {
namespace {

// What sets one form's layout apart from the other's.
struct Rules {
  double row_lo, row_hi, zoom_k, zoom_lo, zoom_hi, rank_pad;
  double ex_from;     // the least width with an EX column
  double fit_margin;  // width less this, the columns and the EX column: the name's room...
  double least_name;  // ... which below this drops the percent sign (where it may), then stacks
  bool drops_percent;
  double name_margin;  // the name's width: width less this and the columns
  double stacked_row_lo, stacked_row_hi, stacked_zoom_k, stacked_zoom_lo, stacked_zoom_hi,
      stacked_rank_pad;
  double stacked_name_margin;
  double edge;  // the rank and the score this far in from the sides
};

constexpr Rules kTheme{14, 22, 0.8, 0.3,  0.62, 8,   230, 20, 44, false,
                       22, 22, 34,  0.42, 0.26, 0.5, 6,   20, 10};
constexpr Rules kPlain{14, 24, 0.85, 0.3,  0.8,  6,   250, 16, 40, true,
                       16, 20, 36,   0.45, 0.25, 0.6, 4,   12, 6};

StandingsLayout Lay(const Rules& r, const RowFont& font, double width, double room,
                    std::size_t count) {
  StandingsLayout l;
  l.width = width;
  const double per_row = room / static_cast<double>(std::max<std::size_t>(count, 1));
  l.row_height = std::clamp(per_row, r.row_lo, r.row_hi);
  l.zoom = std::clamp(l.row_height * r.zoom_k / font.line, r.zoom_lo, r.zoom_hi);
  double rank = font.w16 * l.zoom + r.rank_pad;
  double ex = width >= r.ex_from ? font.w_ex * 0.8 * l.zoom + 10 : 0;
  double score = font.w_score * l.zoom;
  const auto left = [&] { return width - r.fit_margin - rank - score - ex; };
  if (r.drops_percent && left() < r.least_name) {
    l.percent_sign = false;
    score = font.w_plain * l.zoom;
  }
  if (left() < r.least_name) {
    l.stacked = true;
    l.row_height = std::clamp(per_row, r.stacked_row_lo, r.stacked_row_hi);
    l.zoom = std::clamp(l.row_height * r.stacked_zoom_k / font.line, r.stacked_zoom_lo,
                        r.stacked_zoom_hi);
    rank = font.w16 * l.zoom + r.stacked_rank_pad;
    ex = 0;
  }
  l.rank_x = -width / 2 + r.edge;
  l.name_x = l.rank_x + rank;
  l.name_width =
      l.stacked ? width - r.stacked_name_margin - rank : width - r.name_margin - rank - score - ex;
  l.name_y = l.stacked ? -l.row_height / 4 : 0;
  l.score_x = width / 2 - r.edge;
  l.score_y = l.stacked ? l.row_height / 4 : 0;
  l.ex_x = width / 2 - r.edge - score - 8;
  l.ex = ex > 0;
  return l;
}

}  // namespace

StandingsLayout ThemeLayout(const RowFont& font, double width, double room, std::size_t count) {
  return Lay(kTheme, font, width, room, count);
}

StandingsLayout PlainLayout(const RowFont& font, double width, double room, std::size_t count) {
  return Lay(kPlain, font, width, room, count);
}

}  // namespace qlv::together
