#pragma once
// The words of a money match, the same on every screen that shows one: countdowns, amounts in a
// match's currency, scores, the terms and their names. They keep nothing: each call reads what it
// is given (and the language strings of section "QLVMoneyMatch") and returns words.
//
// Units: amounts are whole minor units of their currency; scores whole hundredths of a percent
// (9512 is 95.12 %); seconds real numbers.

#include <optional>
#include <string>
#include <string_view>

namespace qlv {

class ThemeResources;

namespace moneymatch {

// The language strings' section of every money-match word.
inline constexpr const char* kStrings = "QLVMoneyMatch";

// A countdown as players read it: the second being counted down ("0:01" until nothing is left,
// a clock read a few hundredths after its start not a second above its length), "%d:%02d" or,
// from an hour, "%d:%02d:%02d"; from ten hours the string `Hours` with the whole hours. None, a
// negative or an unreadable value reads "0:00".
std::string Clock(const ThemeResources& theme, std::optional<double> seconds);

// How a currency writes its amounts: `scale` is the minor unit's exponent (2 when not given),
// `decimals` the digits shown (the scale when not given, at most 8).
struct MoneyFormat {
  std::string code;
  std::string symbol;  // empty: the amount is followed by a space and the code
  std::optional<double> scale;
  std::optional<double> decimals;
};

// An amount in minor units as the currency writes it: "$1,250.00", or "1,250.00 CHF" without a
// symbol; the whole part grouped in threes. None reads as 0.
std::string Money(std::optional<double> minor, const MoneyFormat& currency);

// A score in hundredths of a percent with two decimals and no percent sign ("95.12"); none or
// an unreadable value reads "0.00".
std::string Score(std::optional<double> hundredths);

// The scoring's name and its short name: "ex", else ITG's.
std::string ScoringName(const ThemeResources& theme, std::string_view scoring);
std::string ShortScoring(const ThemeResources& theme, std::string_view scoring);
// The number of songs in words: `OneSong` for 1 or none, else `SomeSongs` with the count.
std::string SongsText(const ThemeResources& theme, std::optional<double> songs);
// The mode's name: side by side for "local", else online.
std::string ModeName(const ThemeResources& theme, std::string_view mode);

}  // namespace moneymatch
}  // namespace qlv
