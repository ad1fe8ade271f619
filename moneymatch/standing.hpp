#pragma once
// The live standing's geometry and choices: where the strip, the box and the small standing go,
// their rows, when they are narrow, what their caption says and how the box's line lies. Pure
// functions of what they are given; they read no match and draw nothing.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qlv::moneymatch {

enum class StandingSize { Strip, Box, Small };

// How a screen loads the standing; every field is optional, the defaults are the usual ones.
struct MoneyMatchStandingArgs {
  StandingSize size = StandingSize::Box;
  std::optional<double> x;  // the piece's centre across; the screen's centre without one
  double y = 60;            // the piece's top edge
  std::optional<double> w, h;
  std::optional<double> grow;
  std::optional<double> refresh;
  bool played = false, stake_only = false, note_above = false, fixed = false;
  std::optional<double> zoom;
  double note_zoom = 0.7;
  double note_pitch = 13;
  std::optional<int> note_room;
};

// The values a load leaves out, filled in for the shape of the screen.
struct StandingFrame {
  double x = 0, y = 0, w = 0, h = 0, zoom = 0.8;
  friend bool operator==(const StandingFrame&, const StandingFrame&) = default;
};
StandingFrame FrameOf(const MoneyMatchStandingArgs& args, double screen_w, bool portrait);

// Inside the piece, from its centre (down positive).
struct StandingRows {
  double caption_y = 0, totals_y = 0, inset = 0, total_room = 0, caption_room = 0;
  friend bool operator==(const StandingRows&, const StandingRows&) = default;
};
StandingRows RowsOf(StandingSize size, bool portrait, bool zoom_given, double w, double h);

// A strip narrower than 440 at its zoom (440 in landscape, 550 upright); a box under 230.
bool Narrow(StandingSize size, double w, double zoom);

// Between two players' note fields: the small standing's place, none where it has no room.
struct SmallPlace {
  double x = 0, y = 0, w = 0;
  friend bool operator==(const SmallPlace&, const SmallPlace&) = default;
};
std::optional<double> SmallWidth(double gap);
std::optional<SmallPlace> SmallBetween(double x1, double w1, double x2, double w2, double screen_w,
                                       double plate_h, bool portrait);

// One player online: the box docked under the room's standings.
struct StandingsRoomArea {
  double left = 0, right = 0, top = 0, bottom = 0;
};
struct DockedBox {
  double x = 0, y = 0, w = 0, row = 0;
  friend bool operator==(const DockedBox&, const DockedBox&) = default;
};
DockedBox BoxUnderStandings(const StandingsRoomArea& room, std::optional<double> reported_bottom);

// Which caption the standing shows.
enum class CaptionForm { Stake, StripCaption, HeadOver, HeadPlayed, HeadSong };
struct CaptionFacts {
  StandingSize size = StandingSize::Box;
  bool stake_only = false, narrow = false;
  double strip_caption_width = 0;  // the strip caption's natural width, in text units
  double zoom = 0.8, w = 0;
  int songs = 1;
  bool over = false, played = false, plays_on_their_way = false;
};
CaptionForm CaptionOf(const CaptionFacts& facts);

// Whether both totals stand without names: never on a wide strip, always on the small size,
// else when either name with the largest total is wider at the zoom than 1.3 rooms of a total.
bool TotalsBare(StandingSize size, bool narrow, double widest_named_total, double zoom,
                double total_room);

// The band of the box's line for n lines (an empty line counts as one).
struct BoxBand {
  double depth = 0;      // 6 + pitch × n
  double line_y = 0;     // the lines' centre from the box's centre
  double box_shift = 0;  // how far the whole box moves up
  friend bool operator==(const BoxBand&, const BoxBand&) = default;
};
BoxBand BandOf(int lines, double pitch, double h, bool note_above, bool fixed);

// ---- The strip's rows

// What the strip's rows are worked out from, once its line is chosen.
struct StripRowFacts {
  bool portrait = false;
  double h = 42;        // its own height
  double grow = 0;      // how much taller it gets downwards on two lines, where it has to
  bool two = false;     // its line on two lines (broken, came so, or a reason has stood alone)
  bool spaced = false;  // landscape: a reason stands together over the line
  double zoom = 0.8;
  double line_height = 0;  // the line's font: the distance between two lines, unzoomed
};
// Positions from the piece's centre (its top plus half its own height), down positive.
struct StripRows {
  double height = 0;     // as drawn
  double panel_y = 0;    // the panel's centre: half the growth down
  double caption_y = 0;  // the caption's and the totals' row
  double line_y = 0;     // the line's middle
  double spacing = 0;    // extra space between the line's two lines, in its own units
  friend bool operator==(const StripRows&, const StripRows&) = default;
};
StripRows StripRowsOf(const StripRowFacts& facts);

// ---- The strip's news taking turns

// One reason a play didn't count, as the strip says it.
struct StripNewsItem {
  std::string key;  // the username, or "both"
  long news = 0;
  std::string words;
};
// When a reason's seconds began, with the line's words then and the strip that began them.
struct StripNewsTurn {
  long news = 0;
  double since = 0;
  std::string words;
  long strip = 0;
};
// The news already said (key to its number) and the turns begun, kept by the model for the run
// of a match so that a later screen's strip does not say them again.
using StripSaid = std::map<std::string, long, std::less<>>;
using StripTurns = std::map<std::string, StripNewsTurn, std::less<>>;

inline constexpr double kSaidSeconds = 6;

struct StripNewsMoment {
  double now = 0;
  double shown_from = 0;     // when the strip's fade-in ends: no reason's seconds begin before
  long strip = 0;            // the strip asking
  std::string words;         // the line's first form, digits as "0"
  bool words_break = false;  // that form holds a line break
};
bool Said(const StripNewsItem& item, const StripSaid& said);
// Every item not yet said that has no turn for its news gets one: its seconds begin 6 s after
// those of the nearest item before it still to be said, else at the later of now and the end of
// the fade-in.
void BeginNewsTurns(const std::vector<StripNewsItem>& items, const StripSaid& said,
                    StripTurns& turns, const StripNewsMoment& at);
// Marks said each item not yet said whose time is over: the line came on two lines, its turn
// was begun by another strip, the line's words are no longer those it began with, or its 6 s
// are over. The first item left stands alone in the line's place (none where none is left).
std::optional<std::size_t> NewsStandingAlone(const std::vector<StripNewsItem>& items,
                                             StripSaid& said, const StripTurns& turns,
                                             const StripNewsMoment& at);

}  // namespace qlv::moneymatch
