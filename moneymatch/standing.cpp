/*
 * Turns a load's arguments, the screen's shape and measured widths into places, rows and caption
 * choices. The news functions keep their state in two maps the caller passes in: BeginNewsTurns
 * opens a turn for each unsaid item, then NewsStandingAlone closes those that are over and picks
 * the one to show. That order matters, since an unsaid item without a turn counts as over and
 * would be marked said without being shown.
 */
#include "moneymatch/standing.hpp"

#include <algorithm>
#include <cmath>

namespace qlv::moneymatch {

namespace {
constexpr double kSmallMost = 140;
constexpr double kSmallLeast = 116;
constexpr double kBoxMost = 270;
constexpr double kCaptionLeast = 0.8;
constexpr double kThreeRows = 56;
constexpr double kOverPitch = 19;
constexpr double kUprightPitch = 24;
}  // namespace

StandingFrame FrameOf(const MoneyMatchStandingArgs& args, double screen_w, bool portrait) {
  StandingFrame f;
  f.x = args.x.value_or(screen_w / 2);
  f.y = args.y;
  f.w = args.w.value_or(args.size == StandingSize::Small ? 140 : 292);
  f.h = args.h.value_or(args.size == StandingSize::Box ? 46 : 42);
  f.zoom = args.zoom.value_or(args.size == StandingSize::Strip && portrait ? 1.0 : 0.8);
  return f;
}

StandingRows RowsOf(StandingSize size, bool portrait, bool zoom_given, double w, double h) {
  // Half the height above the centre: a box 46 high has its top at -23, so without a given zoom
  // its caption stands at -11.
  const double top = -h / 2;
  switch (size) {
    case StandingSize::Strip:
      if (portrait) return {top + 20, top + 20, 12, w / 4 - 20, w / 2 - 24};
      return {-10, -10, 12, w / 4 - 20, w / 2 - 24};
    case StandingSize::Box:
      return {top + (zoom_given ? 17 : 12), zoom_given ? 12.0 : 8.0, 12, w / 2 - 18, w - 16};
    case StandingSize::Small:
      break;
  }
  return {top + 12, 9, 10, w / 2 - 14, w - 16};
}

bool Narrow(StandingSize size, double w, double zoom) {
  switch (size) {
    case StandingSize::Strip:
      return w < 440 * zoom / 0.8;
    case StandingSize::Box:
      return w < 230;
    case StandingSize::Small:
      break;
  }
  return false;
}

std::optional<double> SmallWidth(double gap) {
  // A gap of 130.7 gives 122. Gaps of 148 and more stop at 140, and one under 124 leaves less than
  // 116 and gives none.
  const double w = std::min(kSmallMost, std::floor(gap) - 8);
  if (w < kSmallLeast) return std::nullopt;
  return w;
}

std::optional<SmallPlace> SmallBetween(double x1, double w1, double x2, double w2, double screen_w,
                                       double plate_h, bool portrait) {
  if (portrait) return std::nullopt;
  // The gap runs between the fields' facing edges, so the first field has to be the left one.
  // Centres 150 and 490, both 200 wide, leave 390 - 250 = 140, a width of 132.
  const auto w = SmallWidth((x2 - w2 / 2) - (x1 + w1 / 2));
  if (!w) return std::nullopt;
  return SmallPlace{screen_w / 2, plate_h + 3, *w};
}

DockedBox BoxUnderStandings(const StandingsRoomArea& room, std::optional<double> reported_bottom) {
  DockedBox b;
  b.row = std::clamp((room.bottom - room.top - 30) / 2, 14.0, 22.0);
  b.x = (room.left + room.right) / 2;
  b.w = std::min(kBoxMost, room.right - room.left);
  // Without a reported bottom it is estimated from the rows: top 100 and row 20 give 100 + 22 + 40
  // + 8 + 6 = 176.
  b.y = reported_bottom ? *reported_bottom + 6 : room.top + 22 + 2 * b.row + 8 + 6;
  return b;
}

CaptionForm CaptionOf(const CaptionFacts& f) {
  if (f.size == StandingSize::Small || f.stake_only || (f.size == StandingSize::Box && f.narrow))
    return CaptionForm::Stake;
  // The strip caption may be squeezed to 0.8 of its width before it gives way to the stake: at w
  // 640 and zoom 0.8 the room is 296, enough for a natural width of 462.5.
  if (f.size == StandingSize::Strip)
    return f.strip_caption_width * f.zoom * kCaptionLeast <= f.w / 2 - 24
               ? CaptionForm::StripCaption
               : CaptionForm::Stake;
  // A count below 1 is taken as 1. A single song gets a head caption only once the match is over.
  if (std::max(f.songs, 1) == 1 && !f.over) return CaptionForm::Stake;
  if (f.over) return CaptionForm::HeadOver;
  if (f.played && !f.plays_on_their_way) return CaptionForm::HeadPlayed;
  return CaptionForm::HeadSong;
}

bool TotalsBare(StandingSize size, bool narrow, double widest_named_total, double zoom,
                double total_room) {
  if (size == StandingSize::Small) return true;
  if (size == StandingSize::Strip && !narrow) return false;
  return widest_named_total * zoom > 1.3 * total_room;
}

BoxBand BandOf(int lines, double pitch, double h, bool note_above, bool fixed) {
  const int n = std::max(lines, 1);
  BoxBand b;
  b.depth = 6 + pitch * n;
  const double off = h / 2 + b.depth / 2;
  b.line_y = note_above ? -off : off;
  // Moves up one pitch for each line past the first, which keeps the band's lower edge in place.
  // Three lines at pitch 13 under a box 46 high: depth 45, line centre 45.5, shift 26.
  b.box_shift = (!note_above && !fixed) ? pitch * (n - 1) : 0;
  return b;
}

StripRows StripRowsOf(const StripRowFacts& f) {
  StripRows r;
  const double grown = f.two && (f.portrait || f.h < kThreeRows) ? f.grow : 0;
  r.height = f.h + grown;
  // Positions count from the centre of the ungrown strip, so moving the panel down by half the
  // growth keeps its top edge still.
  const double m = grown / 2;
  r.panel_y = m;
  if (f.portrait) {
    // From the top, which stays: the caption and totals 20 under it, the line 54 (70 on two
    // lines, 24 apart).
    const double top = -f.h / 2;
    r.caption_y = top + 20;
    r.line_y = top + (f.two ? 70 : 54);
    // Divided by the zoom because spacing is in the text's own units: line height 20 at zoom 0.8
    // needs 24 - 16 = 8 on screen, so 10 here.
    if (f.two) r.spacing = (kUprightPitch - f.line_height * f.zoom) / f.zoom;
    return r;
  }
  if (!f.two) {
    r.caption_y = -10;
    r.line_y = 10;
    return r;
  }
  r.caption_y = m - 19;
  r.line_y = m + 11;
  if (f.spaced) {
    // The reason over the line stands 19 apart from it; the lower line stays where it was.
    r.spacing = std::round((kOverPitch - f.line_height * f.zoom) / f.zoom);
    // The added spacing pushes both lines half of it away from the middle; moving up by that half
    // leaves the lower line in place.
    r.line_y -= r.spacing * f.zoom / 2;
  }
  return r;
}

bool Said(const StripNewsItem& item, const StripSaid& said) {
  const auto it = said.find(item.key);
  return it != said.end() && it->second == item.news;
}

void BeginNewsTurns(const std::vector<StripNewsItem>& items, const StripSaid& said,
                    StripTurns& turns, const StripNewsMoment& at) {
  std::optional<double> before;  // the seconds of the nearest item before still to be said
  for (const StripNewsItem& item : items) {
    if (Said(item, said)) continue;
    auto it = turns.find(item.key);
    if (it == turns.end() || it->second.news != item.news) {
      // With now at 10 and the fade-in ending at 12, three new items begin at 12, 18 and 24.
      const double since = before ? *before + kSaidSeconds : std::max(at.now, at.shown_from);
      it = turns.insert_or_assign(item.key, StripNewsTurn{item.news, since, at.words, at.strip})
               .first;
    }
    before = it->second.since;
  }
}

std::optional<std::size_t> NewsStandingAlone(const std::vector<StripNewsItem>& items,
                                             StripSaid& said, const StripTurns& turns,
                                             const StripNewsMoment& at) {
  std::optional<std::size_t> alone;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StripNewsItem& item = items[i];
    if (Said(item, said)) continue;
    const auto turn = turns.find(item.key);
    const bool over = turn == turns.end() || turn->second.news != item.news || at.words_break ||
                      turn->second.strip != at.strip || turn->second.words != at.words ||
                      at.now >= turn->second.since + kSaidSeconds;
    if (over) {
      said[item.key] = item.news;
      continue;
    }
    // The loop goes on after finding one, so later items whose time is over are still marked said
    // in this call.
    if (!alone) alone = i;
  }
  return alone;
}

}  // namespace qlv::moneymatch
