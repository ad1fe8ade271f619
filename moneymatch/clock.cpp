/*
 * Reads time texts into seconds since 1970 and estimates the service's clock as an offset on the
 * game clock. HeardClock takes the samples, HearSample folds the recent ones into a single offset,
 * and Now adds it to the game clock for SecondsLeft and RejoinLeft. The estimate and the match
 * clocks' lengths are parts of the context, so its holders share them.
 */
#include "moneymatch/clock.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "moneymatch/model.hpp"
#include "platform/clock.hpp"

namespace qlv::moneymatch {
namespace {

// Takes exactly n digits, with no sign or space. A field running past the end of the text fails
// here; after a failure `out` may hold a partial number.
bool Digits(std::string_view t, std::size_t at, std::size_t n, int& out) {
  if (at + n > t.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    out = out * 10 + (t[i] - '0');
  }
  return true;
}

double Seconds(int y, int mo, int d, int h, int mi, int s) {
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) *
                                 86400 +
                             h * 3600 + mi * 60 + s);
}

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Indexed by MatchClock's value, so the order must stay pick, ready, rejoin.
constexpr double kDefaultLength[] = {120, 90, 60};

}  // namespace

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last; January and February count with the
  // year before.
  y -= m <= 2;
  // Division cuts toward zero, so negative years are shifted first: year -1 gives -400 / 400 = -1,
  // not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here: April 1 gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the days of March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::optional<double> ParseTime(std::string_view t) {
  int y, mo, d, h, mi, s;
  if (!Digits(t, 0, 4, y) || t.size() < 19 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
      !Digits(t, 8, 2, d) || (t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, h) ||
      t[13] != ':' || !Digits(t, 14, 2, mi) || t[16] != ':' || !Digits(t, 17, 2, s))
    return std::nullopt;
  double out = Seconds(y, mo, d, h, mi, s);
  std::size_t at = 19;
  if (at < t.size() && t[at] == '.') {
    double scale = 0.1, fraction = 0;
    std::size_t i = at + 1;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, scale /= 10)
      fraction += (t[i] - '0') * scale;
    // A dot without digits leaves `at` on the dot, so an offset after it is not read.
    if (i > at + 1) {
      out += fraction;
      at = i;
    }
  }
  const std::string_view rest = t.substr(at);
  int oh, om;
  // "+02:00" has its minutes at 4, "+0200" at 3. A zone ahead of UTC is subtracted: 12:00:00+02:00
  // becomes 10:00:00 UTC.
  if ((rest.size() == 6 || rest.size() == 5) && (rest[0] == '+' || rest[0] == '-') &&
      Digits(rest, 1, 2, oh)) {
    const bool colon = rest.size() == 6;
    if ((!colon || rest[3] == ':') && Digits(rest, colon ? 4 : 3, 2, om)) {
      const double offset = oh * 3600 + om * 60;
      out += rest[0] == '+' ? -offset : offset;
    }
  }
  return out;
}

std::optional<double> ParseHttpDate(std::string_view t) {
  for (std::size_t start = 0; start < t.size(); ++start) {
    if (t[start] < '0' || t[start] > '9') continue;
    // Only the start of a run of digits may be a day: in "1994 Nov" the tail "994" must not be
    // taken for one.
    if (start > 0 && t[start - 1] >= '0' && t[start - 1] <= '9') continue;
    std::size_t i = start;
    int day = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 3)
      day = day * 10 + (t[i++] - '0');
    if (i + 18 > t.size() || t[i] != ' ') continue;
    const std::string_view month = t.substr(i + 1, 3);
    auto m = std::find(kMonths.begin(), kMonths.end(), month);
    int y, h, mi, s;
    if (t[i + 4] != ' ' || !Digits(t, i + 5, 4, y) || t[i + 9] != ' ' || !Digits(t, i + 10, 2, h) ||
        t[i + 12] != ':' || !Digits(t, i + 13, 2, mi) || t[i + 15] != ':' ||
        !Digits(t, i + 16, 2, s))
      continue;
    if (m == kMonths.end()) return std::nullopt;
    return Seconds(y, static_cast<int>(m - kMonths.begin()) + 1, day, h, mi, s);
  }
  return std::nullopt;
}

void HearSample(ServiceClock& clock, double now, double offset) {
  std::erase_if(clock.heard,
                [now](const ClockSample& s) { return now - s.at > kClockSampleSeconds; });
  clock.heard.push_back({now, offset});
  double latest = clock.heard.front().offset, earliest = latest;
  for (const ClockSample& s : clock.heard) {
    latest = std::max(latest, s.offset);
    earliest = std::min(earliest, s.offset);
  }
  // `latest` and `earliest` are the greatest and smallest offsets, not the newest and oldest.
  // Dates come in whole seconds, so the estimate stays at least one second above the smallest:
  // 100.2 and 100.9 give 101.2, while 100.2 and 101.6 give 101.6.
  clock.offset = std::max(latest, earliest + 1);
}

ServiceClock& ClockOf(const MoneyMatchContext& cx) {
  return cx.part<ServiceClock>();
}

MatchClockLengths& ClockLengthsOf(const MoneyMatchContext& cx) {
  return cx.part<MatchClockLengths>();
}

void HeardClock(const MoneyMatchContext& cx, double offset) {
  HearSample(ClockOf(cx), cx.clock.seconds(), offset);
}

std::optional<double> Now(const MoneyMatchContext& cx) {
  const ServiceClock& clock = ClockOf(cx);
  if (!clock.offset) return std::nullopt;
  return cx.clock.seconds() + *clock.offset;
}

std::optional<double> SecondsLeft(const MoneyMatchContext& cx, std::string_view iso) {
  const std::optional<double> at = ParseTime(iso);
  const std::optional<double> now = Now(cx);
  if (!at || !now) return std::nullopt;
  return std::max(0.0, *at - *now);
}

double ClockSeconds(const MoneyMatchContext& cx, MatchClock clock) {
  const MatchClockLengths& l = ClockLengthsOf(cx);
  const std::optional<double>& v = clock == MatchClock::Pick    ? l.pick
                                   : clock == MatchClock::Ready ? l.ready
                                                                : l.rejoin;
  // The result is above 0 and finite, which LocalTurn needs because it divides by it.
  if (v && std::isfinite(*v) && *v > 0) return *v;
  return kDefaultLength[static_cast<int>(clock)];
}

std::optional<double> RejoinLeft(const MoneyMatchContext& cx, const MoneyMatchView& match,
                                 std::string_view username) {
  const MoneyMatchSide* side = SameName(match.challenger.username, username) ? &match.challenger
                               : SameName(match.opponent.username, username) ? &match.opponent
                                                                             : nullptr;
  if (!side || side->rejoin_by.empty()) return std::nullopt;
  const std::optional<double> by = ParseTime(side->rejoin_by);
  const std::optional<double> expires = ParseTime(match.times.expires_at);
  const std::optional<double> decide = ParseTime(match.times.decide_at);
  // With `expires_at` 12:00:00, a `rejoin_by` of 12:00:40 gives nothing, unless `decide_at` is
  // past 12:00:00. A missing or unreadable `expires_at` leaves the countdown standing.
  if (by && expires && *by > *expires && !(decide && *decide > *expires)) return std::nullopt;
  return SecondsLeft(cx, side->rejoin_by);
}

}  // namespace qlv::moneymatch
