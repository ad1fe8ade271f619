#pragma once
// The words of a money match, the same on every screen that shows one: countdowns, amounts in a
// match's currency, scores, the terms and their names. They keep nothing: each call reads what it
// is given (and the language strings of section "QLVMoneyMatch") and returns words.
//
// Units: amounts are whole minor units of their currency; scores whole hundredths of a percent
// (9512 is 95.12 %); seconds real numbers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moneymatch/context.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/views.hpp"
#include "platform/color.hpp"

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
// The clock until an ISO time on the service's clock, or none while those seconds can't be
// worked out (no readable time, or no service clock yet).
std::optional<std::string> Countdown(const MoneyMatchContext& cx, std::string_view iso);

// An amount in minor units as the currency writes it (the look's, one for every screen).
using MoneyMatch::Money;
// What each player puts up: `Each` with the stake as money.
std::string Stake(const ThemeResources& theme, const MoneyMatchView& match);
// What the winner gets: the payout, else the stake, as money.
std::string Payout(const MoneyMatchView& match);
// The money a decided match moves, while it moves: settling, `PayingOut` with the winner's name
// and the payout; cancelling, `Returning`; else none.
std::optional<std::string> MoneyMoving(const MoneyMatchContext& cx, const MoneyMatchView* match);

// A score in hundredths of a percent with two decimals and no percent sign ("95.12"); none or
// an unreadable value reads "0.00".
std::string Score(std::optional<double> hundredths);

// The scoring's name and its short name.
std::string ScoringName(const ThemeResources& theme, MatchScoring scoring);
std::string ShortScoring(const ThemeResources& theme, MatchScoring scoring);
// The number of songs in words: `OneSong` for 1 or none, else `SomeSongs` with the count.
std::string SongsText(const ThemeResources& theme, std::optional<double> songs);
// The mode's name.
std::string ModeName(const ThemeResources& theme, MatchMode mode);

// A match's terms before there is a match (the new-match page), or a match's own.
struct MatchTerms {
  std::int64_t stake_minor = 0;
  MoneyMatchCurrency currency;
  int songs = 1;
  MatchScoring scoring = MatchScoring::Itg;
  std::optional<MatchMode> mode;
};
MatchTerms TermsOf(const MoneyMatchView& match);
// `Terms` (the stake as money, the songs, the scoring's name); with a mode, that in `TermsMode`
// with the mode's name.
std::string Terms(const ThemeResources& theme, const MatchTerms& terms);

// A side in its place on screen, in its place's colour.
struct PlacedSide {
  SideView side;
  Color color;
};
// The two sides, left then right: a side whose player here is joined as player 1 goes left, as
// player 2 right; then the sides with a player here fill the places left, then the others; the
// left in player 1's colour, the right in player 2's, whoever stands there.
std::array<PlacedSide, 2> Placed(const MoneyMatchContext& cx, const MoneyMatchView& match);
// The other side of a player in the match (letter case aside): the opponent of the challenger,
// else the challenger.
const MoneyMatchSide& OtherOf(const MoneyMatchView& match, std::string_view username);

// The seconds until an online live match's first song must have started, or none (no
// `start_by` once it has, or no service clock yet).
std::optional<double> StartLeft(const MoneyMatchContext& cx, const MoneyMatchView& match);
// The match has one song.
bool OneSong(const MoneyMatchView* match);
// The wait on a played-out match's decision, `left` a clock: side by side, a player without a
// play of a song the other has plays it before then; else the decision on the scores so far.
std::string DecideLine(const MoneyMatchContext& cx, const MoneyMatchView& match,
                       std::string_view left);
// The one clock line a match shows (what runs out, and what happens then), or none.
std::optional<std::string> ClockLine(const MoneyMatchContext& cx, const MoneyMatchView* match);
// A player's time to be back in the online match's room, or none when nobody is counting.
std::optional<std::string> RejoinLine(const MoneyMatchContext& cx, const MoneyMatchView& match,
                                      std::string_view username);
// A hint line in the form for one or two players: with a name and more than one player here,
// the string `key` with that player's name in capitals first; else `key` followed by "One"
// where the language files hold it; else `key`.
std::string Hint(const MoneyMatchContext& cx, const std::string& key,
                 std::optional<std::string_view> username = std::nullopt);

// A match's scores as its card shows them, the players where Placed puts them.
struct ScoreTotals {
  double total = 0;  // the deciding total
  double other = 0;  // the other scoring's, the tie-break
};
struct ScoreRow {
  int number = 0;
  std::string title;                  // empty when the service gave none
  std::optional<double> left, right;  // none: no play of it
};
struct MoneyMatchScoreTable {
  MatchScoring scoring = MatchScoring::Itg;
  ScoreTotals left, right;
  bool tie = true;              // the deciding totals are equal (before any play too)
  std::vector<ScoreRow> songs;  // each played song someone has a score of, by number
  std::array<PlacedSide, 2> placed;
};
MoneyMatchScoreTable ScoreTable(const MoneyMatchContext& cx, const MoneyMatchView& match);

}  // namespace moneymatch
}  // namespace qlv
