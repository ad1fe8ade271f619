#include "moneymatch/words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
  return n && std::isfinite(*n) ? *n : otherwise;
}

// Digits grouped by threes with commas.
std::string Grouped(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string Clock(const ThemeResources& theme, std::optional<double> seconds) {
  // The second being counted down, except in its first twentieth.
  const double left = std::max(0.0, std::ceil(Read(seconds, 0) - 0.05));
  if (left >= 36000) return Words(theme, "Hours", {std::floor(left / 3600)});
  const long long whole = static_cast<long long>(left);
  char buf[48];
  if (whole >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
  return buf;
}

std::string Money(std::optional<double> minor, const MoneyFormat& currency) {
  const double scale = std::max(0.0, std::floor(Read(currency.scale, 2)));
  const double decimals = std::clamp(std::floor(Read(currency.decimals, scale)), 0.0, 8.0);
  const double amount = Read(minor, 0) / std::pow(10.0, scale);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), std::abs(amount));
  const std::string_view written = buf;
  const std::size_t point = written.find('.');
  std::string number = amount < 0 ? "-" : "";
  number += Grouped(written.substr(0, point));
  if (point != std::string_view::npos) number += written.substr(point);
  if (!currency.symbol.empty()) return currency.symbol + number;
  return number + " " + currency.code;
}

std::string Score(std::optional<double> hundredths) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.2f", Read(hundredths, 0) / 100);
  return buf;
}

std::string ScoringName(const ThemeResources& theme, std::string_view scoring) {
  return Word(theme, scoring == "ex" ? "ScoringEx" : "ScoringItg");
}

std::string ShortScoring(const ThemeResources& theme, std::string_view scoring) {
  return Word(theme, scoring == "ex" ? "ShortEx" : "ShortItg");
}

std::string SongsText(const ThemeResources& theme, std::optional<double> songs) {
  const double count = Read(songs, 1);
  if (count == 1) return Word(theme, "OneSong");
  return Words(theme, "SomeSongs", {count});
}

std::string ModeName(const ThemeResources& theme, std::string_view mode) {
  return Word(theme, mode == "local" ? "ModeLocal" : "ModeOnline");
}

}  // namespace qlv::moneymatch
