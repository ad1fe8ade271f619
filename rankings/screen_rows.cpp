/*
 * Fills in ListRow records for the rankings lists and does their small sums. WarnRow and DimRow
 * start from InfoRow and add one flag, so both keep its info mark; nothing here holds state.
 */
#include "rankings/screen_rows.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace qlv::rankings {

using Look::ListRow;

ListRow InfoRow(std::string text, std::string value) {
  ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  r.info = true;
  return r;
}

ListRow WarnRow(std::string text, std::string value) {
  ListRow r = InfoRow(std::move(text), std::move(value));
  r.warn = true;
  return r;
}

ListRow DimRow(std::string text, std::string value) {
  ListRow r = InfoRow(std::move(text), std::move(value));
  r.dim = true;
  return r;
}

ListRow ActionRow(std::string text, std::string value, std::string key, std::function<void()> act) {
  ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  r.key = std::move(key);
  // The player handed in is dropped: act runs the same whoever chose the row.
  r.action = [act = std::move(act)](std::optional<PlayerNumber>) { act(); };
  return r;
}

ListRow BrowseRow(std::string text, std::string value, std::string key) {
  ListRow r;
  r.text = std::move(text);
  r.value = std::move(value);
  if (!key.empty()) r.key = std::move(key);
  r.browse = true;
  return r;
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    out += (out.empty() ? "" : between) + p;
  }
  return out;
}

bool SearchOver(const RankingsView& view) {
  // The first test matters when pages_total is 0: the second would then hold before a page was
  // read.
  return view.pages >= 1 && view.pages >= std::min(view.pages_total, kFindPages);
}

std::size_t StepIn(std::size_t at, int d, std::size_t n) {
  if (n == 0) return 0;
  const long m = static_cast<long>(n);
  // C++ remainders keep the sign, hence the added m: at 0, d -1 and n 5 give -1, then 4.
  return static_cast<std::size_t>(((static_cast<long>(at) + d) % m + m) % m);
}

}  // namespace qlv::rankings
