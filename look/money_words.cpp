#include "look/money_words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace qlv::MoneyMatch {
namespace {

constexpr std::string_view kBullet = "\u2022";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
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

struct Break {
  std::string first, second;
  double width = 0;
};

// The two lines around the piece [at, at + length) of the text, without it.
Break Around(std::string_view text, std::size_t at, std::size_t length, const Measure& measure,
             bool drop_bullets) {
  std::string_view first = Trim(text.substr(0, at)), second = Trim(text.substr(at + length));
  if (drop_bullets) {
    if (first.ends_with(kBullet)) first = Trim(first.substr(0, first.size() - kBullet.size()));
    if (second.starts_with(kBullet)) second = Trim(second.substr(kBullet.size()));
  }
  Break b{std::string(first), std::string(second), 0};
  b.width = std::max(measure(b.first), measure(b.second));
  return b;
}

}  // namespace

std::string Money(long long minor, const Currency& currency) {
  const int decimals = std::max(0, currency.decimals);
  const long long scale =
      currency.scale > 0 ? currency.scale : static_cast<long long>(std::pow(10, decimals) + 0.5);
  const bool negative = minor < 0;
  const double amount = std::abs(static_cast<double>(minor)) / static_cast<double>(scale);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, amount);
  const std::string_view written = buf;
  const std::size_t point = written.find('.');
  std::string number = Grouped(written.substr(0, point));
  if (point != std::string_view::npos) number += written.substr(point);
  if (negative) number = "-" + number;
  if (!currency.symbol.empty()) return currency.symbol + number;
  return currency.code.empty() ? number : number + " " + currency.code;
}

std::string TwoLines(std::string_view text, double room, const Measure& measure,
                     std::optional<double> widest) {
  std::optional<Break> best;
  for (std::size_t at = text.find(kBullet); at != std::string_view::npos;
       at = text.find(kBullet, at + kBullet.size())) {
    Break b = Around(text, at, kBullet.size(), measure, false);
    if (!b.first.empty() && !b.second.empty() && (!best || b.width < best->width))
      best = std::move(b);
  }
  if (best && best->width <= widest.value_or(room)) return best->first + "\n" + best->second;
  // The most even break at a blank or a bullet.
  best.reset();
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool blank = text[at] == ' ';
    if (!blank && !text.substr(at).starts_with(kBullet)) continue;
    Break b = Around(text, at, blank ? 1 : kBullet.size(), measure, true);
    if (!b.first.empty() && !b.second.empty() && (!best || b.width < best->width))
      best = std::move(b);
  }
  if (!best) return std::string(text);
  return best->first + "\n" + best->second;
}

}  // namespace qlv::MoneyMatch
