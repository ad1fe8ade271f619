#pragma once
// What other screens read of a money match played here, and the match's words they write too:
// an amount of its stake as the currency writes it, and a line broken in two for a narrow place.
// The money matches keep the matches themselves; these records are their view of one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qlv::MoneyMatch {

struct Currency {
  std::string symbol;   // empty: the amount is followed by a blank and the code
  std::string code;     // "EUR"
  long long scale = 0;  // minor units to one whole unit; 0: ten to the power of `decimals`
  int decimals = 2;     // digits after the point
};

struct Match {
  std::string mode;  // "online" or "local" (side by side)
  long long stake_minor = 0;
  Currency currency;
};

// The song being played or next, and how many songs the match has.
struct SongCount {
  int number = 1;
  int count = 1;
};

// An amount as the currency writes it: "$1,250.00", or "1,250.00 CHF" without a symbol.
std::string Money(long long minor, const Currency& currency);

// How wide a piece of text is drawn.
using Measure = std::function<double(std::string_view)>;

// The text on two lines: at the bullet whose two sides' wider width is least, when that width
// is at most `widest` (else `room`); otherwise at the blank or bullet where the two lines come
// out most even (a bullet next to that break is dropped); unchanged when there is nowhere to
// break it.
std::string TwoLines(std::string_view text, double room, const Measure& measure,
                     std::optional<double> widest = std::nullopt);

}  // namespace qlv::MoneyMatch
