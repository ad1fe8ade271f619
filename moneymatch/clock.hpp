#pragma once
// The service's clock as the model estimates it from the Date headers of the service's answers,
// and the match clocks' lengths. Every money-match countdown runs on this estimate, counted on
// the game clock, never on the device's calendar.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moneymatch/context.hpp"
#include "moneymatch/views.hpp"

namespace qlv::moneymatch {

// A sample counts for this long (game-clock seconds).
inline constexpr double kClockSampleSeconds = 120;

struct ClockSample {
  double at = 0;      // the game clock when the answer was handled
  double offset = 0;  // the service's time minus that game clock
};
struct ServiceClock {
  std::vector<ClockSample> heard;
  std::optional<double> offset;  // the estimate in force; none until the first sample
};

// The match clocks' lengths as the last options answer gave them (absent or not above 0: the
// default).
enum class MatchClock { Pick, Ready, Rejoin };
struct MatchClockLengths {
  std::optional<double> pick, ready, rejoin;
};

// Days from 1970-01-01 of a date in the proleptic Gregorian calendar (months from 1).
long long DaysFromCivil(long long y, unsigned m, unsigned d);
// Seconds since 1970-01-01 00:00 UTC of an ISO 8601 time ("YYYY-MM-DDTHH:MM:SS", a space for
// the "T", an optional fraction, then an offset "+HH:MM" or "+HHMM"; anything else after the
// seconds, "Z" included, leaves it UTC); nothing for any other text.
std::optional<double> ParseTime(std::string_view text);
// Seconds since 1970 of the first "D Mon YYYY HH:MM:SS" in an HTTP date, read as UTC.
std::optional<double> ParseHttpDate(std::string_view text);

// Pure estimate: the clock after a sample of `offset` heard at game clock `now`.
void HearSample(ServiceClock& clock, double now, double offset);

ServiceClock& ClockOf(const MoneyMatchContext& cx);
MatchClockLengths& ClockLengthsOf(const MoneyMatchContext& cx);
// Takes one sample (the service's time minus the game clock now).
void HeardClock(const MoneyMatchContext& cx, double offset);
// The service's clock now, or nothing before the first sample.
std::optional<double> Now(const MoneyMatchContext& cx);
// Seconds from now until an ISO time on the service's clock, never below 0; nothing when the
// time does not parse or no sample has been taken.
std::optional<double> SecondsLeft(const MoneyMatchContext& cx, std::string_view iso);
// The length of a match clock: pick 120, ready 90, rejoin 60 unless the options said more
// than 0.
double ClockSeconds(const MoneyMatchContext& cx, MatchClock clock);
// The seconds a player gone from an online match's room has to come back before forfeiting:
// their side's `rejoin_by` on the service clock; nothing without one, or when it falls after
// the match's `expires_at` unless `decide_at` is later still.
std::optional<double> RejoinLeft(const MoneyMatchContext& cx, const MoneyMatchView& match,
                                 std::string_view username);

}  // namespace qlv::moneymatch
