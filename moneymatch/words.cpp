/*
 * Turns a match view and the screen's context into display text and layout, holding no state
 * between calls. Small formatters for clocks, money, scores and names sit at the bottom; the
 * composed lines are built from them and from theme strings. Functions returning an optional
 * answer none when there is nothing to show, so a caller can draw the result without checking the
 * match state first. `Placed` decides who stands left and right, and `ScoreTable` reads totals and
 * song scores through that same order, so columns and names agree.
 */
#include "moneymatch/words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "look/look.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/text_fit.hpp"
#include "platform/clock_text.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"

namespace qlv::moneymatch {
namespace {

std::string Words(const ThemeResources& theme, const char* key, const std::vector<Value>& args) {
  return FormatPrintf(theme.get_string(kStrings, key), args);
}

std::string Word(const ThemeResources& theme, const char* key) {
  return theme.get_string(kStrings, key);
}

// A number as it is read: none and what is not finite count as `otherwise`.
double Read(std::optional<double> n, double otherwise) {
  // NaN and infinity stop here, so the rounding and integer cast in `Clock` get only finite
  // numbers.
  return n && std::isfinite(*n) ? *n : otherwise;
}

}  // namespace

std::string Clock(const ThemeResources& theme, std::optional<double> seconds) {
  // The second being counted down, except in its first twentieth.
  const double left = std::max(0.0, std::ceil(Read(seconds, 0) - 0.05));
  // 39599 seconds is 10.99 hours and reads as 10: hours are cut, not rounded. Below this limit the
  // value also fits the `long` cast that follows.
  if (left >= 36000) return Words(theme, "Hours", {std::floor(left / 3600)});
  return ClockDigits(static_cast<long>(left));
}

std::string Stake(const ThemeResources& theme, const MoneyMatchView& match) {
  return Words(theme, "Each", {Money(match.stake_minor, match.currency)});
}

std::string Payout(const MoneyMatchView& match) {
  // Only an absent payout falls back to the stake; a payout of 0 that was sent is shown as 0.
  return Money(match.payout_minor.value_or(match.stake_minor), match.currency);
}

std::optional<std::string> MoneyMoving(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) return std::nullopt;
  if (match->state == MatchState::Settling)
    return Words(cx.theme, "PayingOut", {NameOf(cx, match->winner), Payout(*match)});
  if (match->state == MatchState::Cancelling) return Word(cx.theme, "Returning");
  return std::nullopt;
}

std::string Score(std::optional<double> hundredths) {
  // The largest finite double needs 309 digits before the point, so with sign, point and two
  // decimals it still fits.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.2f", Read(hundredths, 0) / 100);
  return buf;
}

std::string ScoringName(const ThemeResources& theme, MatchScoring scoring) {
  return Word(theme, scoring == MatchScoring::Ex ? "ScoringEx" : "ScoringItg");
}

std::string ShortScoring(const ThemeResources& theme, MatchScoring scoring) {
  return Word(theme, scoring == MatchScoring::Ex ? "ShortEx" : "ShortItg");
}

std::string SongsText(const ThemeResources& theme, std::optional<double> songs) {
  const double count = Read(songs, 1);
  // A missing count was read as 1 above; a count of 0 takes the plural string.
  if (count == 1) return Word(theme, "OneSong");
  return Words(theme, "SomeSongs", {count});
}

std::string ModeName(const ThemeResources& theme, MatchMode mode) {
  return Word(theme, mode == MatchMode::Local ? "ModeLocal" : "ModeOnline");
}

std::optional<std::string> Countdown(const MoneyMatchContext& cx, std::string_view iso) {
  const std::optional<double> left = SecondsLeft(cx, iso);
  if (!left) return std::nullopt;
  return Clock(cx.theme, left);
}

MatchTerms TermsOf(const MoneyMatchView& match) {
  // The mode is set here every time, so a match's own terms come out of `Terms` in the `TermsMode`
  // form.
  return {match.stake_minor, match.currency, match.songs, match.scoring, match.mode};
}

std::string Terms(const ThemeResources& theme, const MatchTerms& terms) {
  const std::string line =
      Words(theme, "Terms",
            {Money(terms.stake_minor, terms.currency), SongsText(theme, terms.songs),
             ScoringName(theme, terms.scoring)});
  if (!terms.mode) return line;
  return Words(theme, "TermsMode", {line, ModeName(theme, *terms.mode)});
}

// Works in two passes over the sides: joined players claim their own place first, then whoever is
// left fills the gaps. With nobody joined and only the opponent here, the opponent goes left and
// the challenger right.
std::array<PlacedSide, 2> Placed(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  const std::array<SideView, 2> sides = Sides(cx, match);
  std::array<const SideView*, 2> places{nullptr, nullptr};
  std::array<bool, 2> placed{false, false};
  const auto place = [&](std::size_t i, std::size_t at) {
    // The first claim wins. If both sides ask for the same place, the second stays unplaced and
    // the later pass gives it the other one.
    if (placed[i] || places[at]) return;
    places[at] = &sides[i];
    placed[i] = true;
  };
  // Joined players stand on their own side; then those here, then the others, left first.
  for (std::size_t i = 0; i < 2; ++i)
    if (const PlayerHere* p = sides[i].here; p && p->pn)
      place(i, *p->pn == PlayerNumber::P2 ? 1 : 0);
  // One side fills one place, so an unplaced side means a free place: left if empty, else right.
  // After this pass both pointers are set, which the dereferences below rely on.
  for (bool here : {true, false})
    for (std::size_t i = 0; i < 2; ++i)
      if (!placed[i] && (sides[i].here != nullptr) == here) place(i, places[0] ? 1 : 0);
  return {PlacedSide{*places[0], Look::PlayerColor(PlayerNumber::P1)},
          PlacedSide{*places[1], Look::PlayerColor(PlayerNumber::P2)}};
}

const MoneyMatchSide& OtherOf(const MoneyMatchView& match, std::string_view username) {
  return SameName(username, match.challenger.username) ? match.opponent : match.challenger;
}

std::optional<double> StartLeft(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  if (match.mode != MatchMode::Online || match.state != MatchState::Live ||
      match.times.start_by.empty())
    return std::nullopt;
  return SecondsLeft(cx, match.times.start_by);
}

bool OneSong(const MoneyMatchView* match) {
  // No match counts as one song.
  return !match || match->songs == 1;
}

std::string DecideLine(const MoneyMatchContext& cx, const MoneyMatchView& match,
                       std::string_view left) {
  const std::string clock(left);
  if (match.mode == MatchMode::Local) {
    const std::vector<MissedSongs> missed = Missed(match);
    if (!missed.empty()) {
      // `Missed` lists the challenger first and leaves out players missing nothing, so `songs` has
      // a front here. If the challenger lacks songs 2 and 3 and the opponent lacks 1, the line
      // names the challenger and song 2.
      const MissedSongs& gap = missed.front();
      const std::string name = NameOf(cx, gap.username);
      if (OneSong(&match)) return Words(cx.theme, "MissedLeftOne", {clock, name});
      return Words(cx.theme, "MissedLeft", {clock, name, gap.songs.front().number});
    }
  }
  return Words(cx.theme, "DecideLeft", {clock});
}

std::optional<std::string> ClockLine(const MoneyMatchContext& cx, const MoneyMatchView* match) {
  if (!match) return std::nullopt;
  const MoneyMatchView& m = *match;
  const ThemeResources& theme = cx.theme;
  switch (m.state) {
    case MatchState::Challenged: {
      const std::optional<std::string> left = Countdown(cx, m.times.challenge_expires_at);
      if (!left) return std::nullopt;
      if (Player(cx, m.opponent)) return Words(theme, "AnswerLeft", {*left});
      return Words(theme, "SentLeft", {*left, NameOf(cx, m.opponent)});
    }
    case MatchState::Approving: {
      const std::optional<std::string> left = Countdown(cx, m.times.approval_expires_at);
      if (!left) return std::nullopt;
      const std::array<SideView, 2> sides = Sides(cx, m);
      // Both sides are searched for an unapproved player here before anyone elsewhere is named, so
      // a player who can act sees `ApproveNote` even when the other side comes first and is also
      // unapproved.
      for (const SideView& s : sides)
        if (s.here && !s.approved) return Words(theme, "ApproveNote", {*left});
      for (const SideView& s : sides)
        if (!s.approved) return Words(theme, "OtherApproveNote", {*left, NameOf(cx, s.username)});
      return std::nullopt;
    }
    case MatchState::Live: {
      // This case comes before the other live clocks and does not fall through: without a readable
      // `expires_at` there is no line at all.
      if (TokenGone(cx, m)) {
        const std::optional<std::string> left = Countdown(cx, m.times.expires_at);
        if (!left) return std::nullopt;
        return Words(theme, "TokenGoneNote", {*left});
      }
      if (const std::optional<double> start = StartLeft(cx, m))
        return Words(theme, OneSong(&m) ? "StartLeftOne" : "StartLeft", {Clock(theme, start)});
      // `decide_at` outranks `expires_at`, which is shown only when no earlier clock can be worked
      // out.
      if (const std::optional<std::string> left = Countdown(cx, m.times.decide_at))
        return DecideLine(cx, m, *left);
      if (const std::optional<std::string> left = Countdown(cx, m.times.expires_at))
        return Words(theme, "LiveLeft", {*left});
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::string> RejoinLine(const MoneyMatchContext& cx, const MoneyMatchView& match,
                                      std::string_view username) {
  const std::optional<double> left = RejoinLeft(cx, match, username);
  if (!left) return std::nullopt;
  // The name in the line is that of the player's opponent, not of the one being waited for.
  return Words(cx.theme, "RejoinLeft",
               {Clock(cx.theme, left), NameOf(cx, OtherOf(match, username)),
                Money(match.stake_minor, match.currency)});
}

std::string Hint(const MoneyMatchContext& cx, const std::string& key,
                 std::optional<std::string_view> username) {
  const ThemeResources& theme = cx.theme;
  if (username && Here(cx).size() > 1 && theme.has_string(kStrings, key))
    return FormatPrintf(theme.get_string(kStrings, key), {Caps(NameOf(cx, *username))});
  // Also reached when a name was given but fewer than two players are here, or `key` itself has no
  // string; the name is then dropped.
  if (const std::string one = key + "One"; theme.has_string(kStrings, one))
    return theme.get_string(kStrings, one);
  return theme.get_string(kStrings, key);
}

MoneyMatchScoreTable ScoreTable(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  // The values are positional and must follow the field order of `MoneyMatchScoreTable`.
  MoneyMatchScoreTable table{match.scoring, {}, {}, true, {}, Placed(cx, match)};
  const auto totals = [&](const PlacedSide& p) {
    const MoneyMatchTotal* t = TotalOf(match, p.side.username);
    return t ? ScoreTotals{t->score, t->other} : ScoreTotals{};
  };
  table.left = totals(table.placed[0]);
  table.right = totals(table.placed[1]);
  // Only the deciding totals count: equal ones stay a tie even if the `other` totals differ.
  // Players without totals read 0, so two of them tie.
  table.tie = table.left.total == table.right.total;
  const auto score = [](const MoneyMatchPlayedSong& song,
                        std::string_view username) -> std::optional<double> {
    for (const std::string& key : {std::string(username), Lower(username)})
      if (auto it = song.scores.find(key); it != song.scores.end()) return it->second;
    return std::nullopt;
  };
  for (const MoneyMatchPlayedSong& song : match.played) {
    if (song.scores.empty()) continue;  // started, but nobody has a play of it
    // A song without a usable number takes its position among the rows kept so far: after two rows
    // it becomes 3. Skipped songs do not count.
    const int number = song.number > 0 ? song.number : static_cast<int>(table.songs.size()) + 1;
    table.songs.push_back({number, song.title, score(song, table.placed[0].side.username),
                           score(song, table.placed[1].side.username)});
  }
  // Stable, so rows sharing a number, which the fallback above can produce, keep the order in
  // which they were played.
  std::stable_sort(table.songs.begin(), table.songs.end(),
                   [](const ScoreRow& a, const ScoreRow& b) { return a.number < b.number; });
  return table;
}

}  // namespace qlv::moneymatch
