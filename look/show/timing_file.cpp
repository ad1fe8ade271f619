#include "look/show/timing_file.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace qlv::Show {
namespace {

struct Item {
  double beat = 0;
  double value = 0;
  int line = 0;  // where the item is written
};

// The line of the file on which a view into its text starts. Views asked for in the order of
// the text are counted on from the last one, so a file of many items is counted through once.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  int of(std::string_view part) {
    const auto at = static_cast<std::size_t>(part.data() - text_.data());
    if (at < counted_) counted_ = 0, line_ = 1;
    line_ += static_cast<int>(std::count(text_.begin() + static_cast<long>(counted_),
                                         text_.begin() + static_cast<long>(at), '\n'));
    counted_ = at;
    return line_;
  }

 private:
  std::string_view text_;
  std::size_t counted_ = 0;
  int line_ = 1;
};

void Problem(std::vector<std::string>* problems, int line, const std::string& what) {
  if (problems) problems->push_back("line " + std::to_string(line) + ": " + what);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<double> Number(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.') return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The value of "#TAG:" up to the next ";" (or the end); nothing when the tag is absent.
std::optional<std::string_view> Tag(std::string_view text, std::string_view tag) {
  std::string key(1, '#');
  key.append(tag).push_back(':');
  const auto at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + key.size());
  return rest.substr(0, rest.find(';'));
}

// "beat=value" items separated by commas, sorted by beat (items of one beat keep their order).
std::vector<Item> Items(Lines& lines, std::string_view value, std::string_view tag,
                        std::vector<std::string>* problems) {
  std::vector<Item> items;
  bool ordered = true;
  while (!value.empty()) {
    const auto comma = value.find(',');
    const std::string_view part = Trim(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    if (part.empty()) continue;
    const auto eq = part.find('=');
    std::optional<double> beat, v;
    if (eq != std::string_view::npos) {
      beat = Number(part.substr(0, eq));
      v = Number(part.substr(eq + 1));
    }
    const int line = lines.of(part);
    if (!beat || !v) {
      Problem(problems, line,
              std::string(tag) + ": \"" + std::string(part) + "\" is not beat=value");
      continue;
    }
    if (ordered && !items.empty() && *beat < items.back().beat) {
      ordered = false;
      Problem(problems, line,
              std::string(tag) + ": beat " + std::string(Trim(part.substr(0, eq))) +
                  " comes after a later beat; the items are taken in beat order");
    }
    items.push_back({*beat, *v, line});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.beat < b.beat; });
  return items;
}

}  // namespace

MusicTiming TimingRecord::at(double seconds) const {
  const double t = seconds + shift;
  return {timing.beat_of(t), timing.bpm_of(t) / 60};
}

std::string TimingFilePath(std::string_view music_path) {
  const auto slash = music_path.rfind('/');
  const auto dot = music_path.rfind('.');
  const bool has_ext =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(has_ext ? music_path.substr(0, dot) : music_path) + ".ke";
}

std::optional<TimingRecord> ParseTimingFile(std::string_view text,
                                            std::vector<std::string>* problems) {
  const auto bpms_text = Tag(text, "BPMS");
  if (!bpms_text) return std::nullopt;
  Lines lines(text);
  const std::vector<Item> bpms = Items(lines, *bpms_text, "BPMS", problems);
  if (bpms.empty() || !(bpms.front().value > 0)) {
    if (!bpms.empty()) Problem(problems, bpms.front().line, "BPMS: the first tempo is not above 0");
    return std::nullopt;
  }
  const auto stops_text = Tag(text, "STOPS");
  const std::vector<Item> stops =
      stops_text ? Items(lines, *stops_text, "STOPS", problems) : std::vector<Item>{};
  double offset = 0;
  if (auto o = Tag(text, "OFFSET")) {
    if (auto v = Number(*o))
      offset = *v;
    else
      Problem(problems, lines.of(*o), "OFFSET: \"" + std::string(Trim(*o)) + "\" is not a number");
  }

  // Tempos that are not above 0 are passed over, negative stops count for nothing, and
  // nothing happens before beat 0: the first tempo holds from there, whatever beat it names.
  std::vector<SongTiming::Change> tempos, pauses;
  // A tempo of 0 or less would stand the music still for ever or run it backwards.
  for (const Item& t : bpms) {
    if (t.value > 0)
      tempos.push_back({std::max(0.0, t.beat), t.value});
    else
      Problem(problems, t.line, "BPMS: a tempo of 0 or less is passed over");
  }
  for (const Item& p : stops) {
    if (p.value > 0)
      pauses.push_back({std::max(0.0, p.beat), p.value});
    else if (p.value < 0)
      Problem(problems, p.line, "STOPS: a stop of negative length counts as no stop");
  }
  // Beat 0 falls at minus the offset.
  return TimingRecord{SongTiming(-offset, std::move(tempos), std::move(pauses)), 0};
}

}  // namespace qlv::Show
