/*
 * Merges two copies of a profile in memory and computes the signature over its settings and stats;
 * the texts come in and go out by file name, and no disk is touched here. MergeProfileFiles lists
 * the names to merge, parses both sides and passes them to the ini merge or the score join. It
 * collects the texts that differ from the copy here. A failure at any name drops what was
 * collected before it, so the caller gets a complete result or nothing to write.
 */
#include "host/files/profile_merge.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "host/files/file_system.hpp"
#include "host/files/ini.hpp"
#include "host/songs/high_scores.hpp"
#include "platform/value.hpp"

namespace qlv::host {
namespace {

// The leading space belongs to the ending, and names must be longer than it, so a theme name has
// to stand in front.
constexpr std::string_view kThemeSettingsEnd = " UserPrefs.ini";
// The most a count is written as: nine digits, as the stats are read back.
constexpr long long kMostCount = 999999999;

// Which kind of merge a file takes.
enum class Kind { Settings, Counts, Scores };

struct Merged {
  Kind kind;
  std::string name;
};

// The three fixed files come first, then the theme settings found on either side; the set lists a
// theme that both sides have once.
std::vector<Merged> FilesToMerge(const ProfileFiles& here, const ProfileFiles& there) {
  std::vector<Merged> out = {{Kind::Settings, kProfileSettingsFile},
                             {Kind::Counts, kProfileStatsFile},
                             {Kind::Scores, kProfileScoresFile}};
  std::set<std::string> themes;
  for (const ProfileFiles* side : {&here, &there})
    for (const auto& [name, file] : *side)
      if (name.size() > kThemeSettingsEnd.size() && name.ends_with(kThemeSettingsEnd))
        themes.insert(name);
  for (const std::string& name : themes) out.push_back({Kind::Settings, name});
  return out;
}

// An entry marked as not there counts as missing. An unreadable one is still returned, so callers
// have to check `text`.
const ProfileFile* Find(const ProfileFiles& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() || !it->second.there ? nullptr : &it->second;
}

// A settings text read back: nothing when it has problems.
std::optional<RawIniSections> ReadSettings(const std::string& text) {
  std::vector<IniProblem> problems;
  IniDocument doc = ReadIniDocument(text, &problems);
  if (!problems.empty()) return std::nullopt;
  return std::move(doc.sections);
}

// A null `ini` stands for no base and reads like a missing entry.
std::optional<std::string> Entry(const RawIniSections* ini, const std::string& section,
                                 const std::string& key) {
  if (!ini) return std::nullopt;
  const auto s = ini->find(section);
  if (s == ini->end()) return std::nullopt;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

// A count as written: a whole number, or a finite decimal.
struct Count {
  bool whole = false;
  long long n = 0;
  double d = 0;
};
std::optional<Count> ReadCount(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  Count c;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [at, ec] = std::from_chars(first, last, c.n);
  // "12" ends here as whole. "12.5" stops at the dot and goes on to strtod; "-3" and "1234567890"
  // are whole but out of range, and so no count.
  if (ec == std::errc() && at == last) {
    if (c.n < 0 || c.n > kMostCount) return std::nullopt;  // no count of ours
    c.whole = true;
    c.d = static_cast<double>(c.n);
    return c;
  }
  char* end = nullptr;
  c.d = std::strtod(text->c_str(), &end);
  if (end != text->c_str() + text->size() || !std::isfinite(c.d)) return std::nullopt;
  return c;
}

// here gains what there gained since base (never less than nothing).
std::string AddGain(const Count& here, const Count& there, const Count& base) {
  // With here 10, there 15 and base 12 the result is 13. Were there 8, below the base, the gain
  // would be 0 and here would stay 10.
  if (here.whole && there.whole && base.whole) {
    const long long gain = std::max(0ll, there.n - base.n);
    return std::to_string(std::min(kMostCount, here.n + gain));
  }
  return FormatNumber(here.d + std::max(0.0, there.d - base.d));
}

// Merges a settings (or stats) text: `counts` adds the gains of numbers.
std::string MergeIni(const std::string& here_text, const RawIniSections& here,
                     const RawIniSections& there, const RawIniSections* base, bool counts) {
  // The loop goes over the entries of the copy there, so an entry that exists only here is left in
  // the text untouched.
  std::string out = here_text;
  for (const auto& [section, entries] : there) {
    for (const auto& [key, there_value] : entries) {
      const std::optional<std::string> mine = Entry(&here, section, key);
      const std::optional<std::string> was = Entry(base, section, key);
      std::optional<std::string> value;
      if (!mine) {
        value = there_value;
      } else if (counts && ReadCount(mine) && ReadCount(there_value)) {
        // Without a readable base the gain is unknown, and adding the whole number could count
        // shared plays twice, so the count here stays.
        const std::optional<Count> b = ReadCount(was);
        if (b) value = AddGain(*ReadCount(mine), *ReadCount(there_value), *b);
      } else if (base && was && *mine == *was && there_value != *was) {
        // With base 1, here 1 and there 2 this takes 2; had here been changed to 3, it would stay
        // 3.
        value = there_value;
      }
      if (value && value != mine) out = SetIniEntry(out, section, key, *value);
    }
  }
  return out;
}

// Two scores are one and the same only when all the tied fields match; a difference in any of them
// keeps both.
bool SameScore(const HighScore& a, const HighScore& b) {
  auto tie = [](const HighScore& s) {
    return std::tie(s.name, s.score, s.percent_dp, s.date, s.grade, s.modifiers, s.max_combo,
                    s.survival_seconds, s.tap_note_scores, s.hold_note_scores);
  };
  return tie(a) == tie(b);
}

HighScoreLists JoinScores(HighScoreLists here, const HighScoreLists& there) {
  for (const auto& [chart, list] : there) {
    // operator[] makes an empty list for a chart that only the copy there has, so its scores are
    // taken in like the rest.
    std::vector<HighScore>& mine = here[chart];
    for (const HighScore& s : list)
      if (std::none_of(mine.begin(), mine.end(),
                       [&s](const HighScore& m) { return SameScore(m, s); }))
        mine.push_back(s);
    // Scores from there were appended, and the sort is stable, so at equal percent those already
    // here stay ahead and survive the cut below.
    std::stable_sort(mine.begin(), mine.end(), [](const HighScore& a, const HighScore& b) {
      return a.percent_dp > b.percent_dp;
    });
    if (mine.size() > static_cast<std::size_t>(kHighScoreListSize)) mine.resize(kHighScoreListSize);
  }
  return here;
}

}  // namespace

bool IsProfileOwnFile(std::string_view name) {
  if (name == kProfileSettingsFile || name == kProfileStatsFile || name == kProfileScoresFile ||
      name == kProfileSignatureFile)
    return true;
  // The theme part is free text, so path separators, a colon and a leading dot are refused: "Dark
  // UserPrefs.ini" passes, "a/b UserPrefs.ini" does not.
  return name.size() > kThemeSettingsEnd.size() && name.ends_with(kThemeSettingsEnd) &&
         name.find_first_of("/\\:") == std::string_view::npos && name.front() != '.';
}

ProfileFilesMerge MergeProfileFiles(const ProfileFiles& here, const ProfileFiles& there,
                                    const ProfileFiles* base) {
  ProfileFilesMerge out;
  auto fail = [&out](const char* why) {
    out.result = {false, why};
    out.write.clear();
    return out;
  };
  // Neither copy is a profile without its settings.
  if (!Find(there, kProfileSettingsFile)) return fail(profile_merge::kUnreadableThere);
  if (!Find(here, kProfileSettingsFile)) return fail(profile_merge::kUnreadableHere);
  for (const Merged& m : FilesToMerge(here, there)) {
    const ProfileFile* mine = Find(here, m.name);
    const ProfileFile* theirs = Find(there, m.name);
    const ProfileFile* was = base ? Find(*base, m.name) : nullptr;
    // An unreadable file on either side fails the whole merge, while one that is missing there is
    // skipped.
    if (theirs && !theirs->text) return fail(profile_merge::kUnreadableThere);
    if (mine && !mine->text) return fail(profile_merge::kUnreadableHere);
    if (!theirs) continue;  // nothing to bring
    if (m.kind == Kind::Scores) {
      std::string why;
      const std::optional<HighScoreLists> t = ReadHighScores(*theirs->text, why);
      if (!t) return fail(profile_merge::kUnreadableThere);
      // Missing scores here start as empty lists, which the join then fills from the other copy.
      std::optional<HighScoreLists> h = mine ? ReadHighScores(*mine->text, why) : HighScoreLists{};
      if (!h) return fail(profile_merge::kUnreadableHere);
      const std::string text = WriteHighScores(JoinScores(std::move(*h), *t));
      if (!mine || text != *mine->text) out.write[m.name] = text;
      continue;
    }
    const std::optional<RawIniSections> t = ReadSettings(*theirs->text);
    if (!t) return fail(profile_merge::kUnreadableThere);
    const std::string mine_text = mine ? *mine->text : std::string();
    // A file missing here is parsed as empty text, so each entry there counts as one this side
    // lacks and is taken.
    const std::optional<RawIniSections> h = ReadSettings(mine_text);
    if (!h) return fail(profile_merge::kUnreadableHere);
    // A base file that doesn't read counts as no base for it.
    const std::optional<RawIniSections> b =
        was && was->text ? ReadSettings(*was->text) : std::nullopt;
    const std::string text = MergeIni(mine_text, *h, *t, b ? &*b : nullptr, m.kind == Kind::Counts);
    if (!mine || text != mine_text) out.write[m.name] = text;
  }
  out.result = {true, ""};
  return out;
}

// Each text is preceded by its name and length, which fixes where one file ends and the next
// begins. A missing file is signed with length -1 and an empty one with 0, so the two give
// different signatures.
std::string ProfileSignature(const ProfileFiles& files) {
  std::string signed_text;
  for (const char* name : {kProfileSettingsFile, kProfileStatsFile}) {
    const ProfileFile* f = Find(files, name);
    const std::string text = f && f->text ? *f->text : std::string();
    signed_text += std::string(name) + "\n" +
                   std::to_string(f ? static_cast<long long>(text.size()) : -1) + "\n" + text;
  }
  return Sha256Hex(signed_text);
}

}  // namespace qlv::host
