#pragma once
// The words of a money match that every screen writes the same way, the money matches' own and
// the earlier screens' that show a match (the stage's song card, the play-link card, the touch
// buttons): an amount as its currency writes it, and the fitting of texts into narrow places:
// capitals for the all-capitals fonts, sentences, a text cut to its room with an ellipsis,
// short song titles, player names cut to keep a line whole, and lines broken evenly or in two at
// a bullet. Pure functions of their arguments: they keep nothing, draw nothing and read no
// match. Texts are UTF-8; a character is one code point, lengths count characters and a cut
// never splits one. Whitespace is ASCII's.
//
// A measure gives the width a piece of text would be drawn at, in the room's unit; callers
// usually set the piece into the text object that shows it and read its zoomed width.
//
// The records here are what other screens read of a money match played here; the money
// matches keep the matches themselves.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv::MoneyMatch {

// A currency as a match carries it.
struct Currency {
  std::string code;             // "EUR"
  std::string name;             // "Euro"
  std::string symbol;           // empty: the amount is followed by a blank and the code
  std::optional<int> scale;     // minor units to the major one, as a power of ten (2 when absent)
  std::optional<int> decimals;  // decimals shown (the scale when absent)
};

struct Match {
  std::string mode;  // "online" or "local" (side by side)
  std::int64_t stake_minor = 0;
  Currency currency;
};

// The song being played or next, and how many songs the match has.
struct SongCount {
  int number = 1;
  int count = 1;
};

// An amount in minor units as the currency writes it: minor / 10^scale (the scale 2 when not
// given, never below 0) with `decimals` digits (the scale when not given, held within 0 to 8),
// the whole part grouped in threes: "$1,250.00", or "1,250.00 CHF" without a symbol.
std::string Money(std::int64_t minor, const Currency& currency);

using Measure = std::function<double(std::string_view)>;

inline constexpr std::string_view kBullet = "\u2022";
inline constexpr std::string_view kMiddleDot = "\u00b7";

// The title lengths with which a line too long for its place is made again, most room first;
// when none fits, the shortest stands.
inline constexpr std::array<int, 5> kTitleRoom{28, 22, 16, 12, 8};

// The text for the all-capitals fonts: a to z upper-cased, every middle dot a bullet.
std::string Caps(std::string_view text);

// The text cut into sentences after a full stop, question mark or exclamation mark followed by
// whitespace (a point inside "5.00" ends none) and at its own line breaks, empty pieces dropped.
std::vector<std::string> Sentences(std::string_view text);

// `before` and the whole text when it measures within the room squeezed to `least` of its
// width; else `before`, as much of the text's beginning as fits so, and the ellipsis, cut a
// character at a time with no whitespace or opening bracket left before the ellipsis.
std::string FitText(std::string_view text, double room, const Measure& measure, double least = 0.8,
                    std::string_view before = {});

// A song title for a line that says more than it: whole up to `most` characters; longer, its
// first most - 1 characters, cut back to the end of a word where the cut falls inside one and
// at least half the room stays, then the ellipsis.
std::string ShortTitle(std::string_view title, int most = kTitleRoom.front());

// make(name) where fits() takes it; else make() of the name cut one character at a time
// (trailing whitespace dropped) with the ellipsis, until a line fits or one character is left:
// the last line made.
std::string FitName(const std::function<std::string(std::string_view name)>& make,
                    std::string_view name, const std::function<bool(std::string_view line)>& fits);

// Each line stays one line: every line after the first that reads "name: why" and measures
// wider than the room has its name cut (FitName) until it fits or one letter is left.
std::string KeepLines(std::string_view text, double room, const Measure& measure);

// Each of the text's lines that is wider than the room and has two words or more, on the fewest
// lines whose widest is within the room (or within its widest word, when that is wider), the
// widest as narrow as it can be and the later lines taking the most words; with `most`, never
// more lines than that, however wide. On two lines, a break after the first word ending in ":"
// is taken instead where both parts are within `plain` (the room when not given).
std::string EvenLines(std::string_view text, double room, const Measure& measure,
                      std::optional<double> plain = std::nullopt,
                      std::optional<int> most = std::nullopt);

struct TwoLinesText {
  std::string text;
  bool at_bullet = false;  // broken in a bullet's place, both lines within `widest`
};

// The line on two lines: at the bullet (a word of its own, neither first nor last) that leaves
// the wider line narrowest, where that is within `widest` (the room when not given); else as
// EvenLines breaks it on two lines, a bullet beside the break dropped; unchanged when it makes
// one line.
TwoLinesText TwoLines(std::string_view text, double room, const Measure& measure,
                      std::optional<double> widest = std::nullopt);

}  // namespace qlv::MoneyMatch
