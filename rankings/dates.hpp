#pragma once
// The rankings' dates and ages in words: the service's times read (the service's JSON and the
// answers' Date header, as the money-match clock reads them), the day of a moment, how long
// something lasts and how long ago it came. UTC only, the proleptic Gregorian calendar.

#include <optional>
#include <string>
#include <string_view>

namespace qlv::rankings {

// Seconds since 1970 of the service's ISO time, or nothing.
std::optional<double> ParseTime(std::string_view text);
// Seconds since 1970 of an HTTP Date header, or nothing.
std::optional<double> ParseHttpDate(std::string_view text);
// "Monday 9 November", with the year after a blank when asked.
std::string Day(double at, bool with_year);
// A length of time in its largest whole units: "5 days", "1 day, 3 hours", "2 hours",
// "20 minutes"; at least one minute.
std::string Until(double seconds);
// "a moment" under a minute, else Until.
std::string Ago(double seconds);

}  // namespace qlv::rankings
