/*
 * Turns the service's times into whole days and words. Parsing is handed to the money-match clock,
 * Day works out a calendar date and weekday by integer arithmetic alone, and Ago falls through to
 * Until from one minute up. Nothing here keeps state.
 */
#include "rankings/dates.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "moneymatch/clock.hpp"

namespace qlv::rankings {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

struct Civil {
  long long year;
  unsigned month, day;
};

// The date of a count of days from 1970-01-01, the inverse of DaysFromCivil.
Civil CivilFromDays(long long z) {
  // Shifts the count to start at 0000-03-01, so a leap day ends its year. Day 0 becomes 719468:
  // era 4, year of era 369, day of year 306, mp 10, hence 1 January, and the year steps from 1969
  // to 1970.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

std::string Count(long long n, const char* unit) {
  std::string out = std::to_string(n) + " " + unit;
  if (n != 1) out += 's';
  return out;
}

}  // namespace

std::optional<double> ParseTime(std::string_view text) {
  // Whole seconds only: a fraction is dropped.
  const std::optional<double> t = moneymatch::ParseTime(text);
  if (!t) return std::nullopt;
  return std::floor(*t);
}

std::optional<double> ParseHttpDate(std::string_view text) {
  return moneymatch::ParseHttpDate(text);
}

std::string Day(double at, bool with_year) {
  const auto days = static_cast<long long>(std::floor(at / 86400));
  const Civil c = CivilFromDays(days);
  // Day 0 was a Thursday, index 4. The second modulo keeps days before 1970 in range: day -5 gives
  // -1, then 6, Saturday.
  const long long weekday = ((days + 4) % 7 + 7) % 7;
  std::string out = std::string(kWeekdays[static_cast<std::size_t>(weekday)]) + " " +
                    std::to_string(c.day) + " " + kMonthNames[c.month - 1];
  if (with_year) out += " " + std::to_string(c.year);
  return out;
}

std::string Until(double seconds) {
  // NaN, infinities and negative lengths count as 0, which reads "1 minute"; the cap below keeps
  // the cast within long long.
  const double s = std::isfinite(seconds) ? std::max(0.0, std::floor(seconds)) : 0;
  const auto whole = static_cast<long long>(std::min(s, 9e15));
  const long long days = whole / 86400;
  const long long hours = (whole % 86400) / 3600;
  if (days >= 2) return Count(days, "day");
  if (days == 1) return hours > 0 ? "1 day, " + Count(hours, "hour") : "1 day";
  if (hours >= 1) return Count(hours, "hour");
  return Count(std::max<long long>(1, whole / 60), "minute");
}

std::string Ago(double seconds) {
  if (seconds < 60) return "a moment";
  return Until(seconds);
}

}  // namespace qlv::rankings
