/*
 * Scores and records plays of the outside event in one JSON document. EventOf derives the names
 * that IsSong and IsLockedIn match folders against, and ReadEventFile or EmptyEventFile gives the
 * document that RecordPlay and TakeUnlocksFrom change in place. Its pathMap leads from a song
 * folder to a chart hash and its hashMap from that hash to the best entry, so SavedExOf needs
 * both. Outside JSON is checked for type before use, with a fallback or an early return where a
 * member is missing.
 */
#include "rankings/itl_event.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>

#include "platform/types.hpp"

namespace qlv::rankings::itl {
namespace {

// An empty part matches nothing; a plain find would succeed at 0 and make an empty pack name match
// every group.
bool Holds(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

// A number member, or `fallback` where it is missing or not a number.
double NumberOr(const Json& object, const char* key, double fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  const double value = it->get<double>();
  return std::isfinite(value) ? value : fallback;
}

// A count as the file keeps it: a whole number, 0 where none was given.
long long CountOf(const Json& judgments, const char* key) {
  const double value = NumberOr(judgments, key, 0);
  if (value <= 0) return 0;
  // The cap comes before the cast, since converting a double beyond long long's range is
  // undefined. Fractions are cut: 2.9 counts as 2.
  if (value >= 9e15) return 9'000'000'000'000'000LL;
  return static_cast<long long>(value);
}

// Rounded to the nearest millionth, halves up, as a whole number of millionths.
long long Millionths(double value) {
  return static_cast<long long>(std::floor(value * 1e6 + 0.5));
}

// A member that must be a map: made an empty object when it is missing, an array (an empty map
// may be written as one) or anything else that is not an object.
void EnsureMap(Json& data, const char* key) {
  // A null document becomes an object at the assignment, while an array or a scalar would throw,
  // so callers pass an object. Whatever a wrongly typed member held is dropped.
  auto it = data.find(key);
  if (it == data.end() || !it->is_object()) data[key] = Json::object();
}

// An object member of an object, or null.
const Json* MemberObject(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? &*it : nullptr;
}

// The new entry beats the recorded one: a higher EX score, else the first of the seven counts
// where they differ (more of an earlier judgment is better; a count the recorded entry lacks
// loses). A tie keeps the recorded entry.
bool Better(const Json& fresh, const Json& recorded) {
  // EX scores are compared exactly, so the counts decide only when both are equal.
  const double fresh_ex = NumberOr(fresh, "ex", 0), recorded_ex = NumberOr(recorded, "ex", 0);
  if (fresh_ex != recorded_ex) return fresh_ex > recorded_ex;
  const Json* old_counts = MemberObject(recorded, "judgments");
  if (!old_counts) return true;
  const Json& new_counts = fresh["judgments"];
  for (std::size_t i = 0; i < kComparedCounts; ++i) {
    const char* key = kCountNames[i];
    const auto it = old_counts->find(key);
    if (it == old_counts->end() || !it->is_number()) return true;
    const long long was = CountOf(*old_counts, key), now = CountOf(new_counts, key);
    if (now != was) return now > was;
  }
  return false;
}

}  // namespace

ItlEventInfo EventOf(const Json& config) {
  ItlEventInfo event;
  const Json* itl = MemberObject(config, "itl");
  const Json none = Json::object();
  // facts may refer to this local empty object, so it has to live as long as facts does; every
  // lookup then falls back as for a missing member.
  const Json& facts = itl ? *itl : none;
  const double year = NumberOr(facts, "year", 2026);
  // The range is checked before the cast to int; a year outside it leaves the struct's own
  // default.
  if (year >= 1 && year <= 99999) event.year = static_cast<int>(year);
  const std::string year_text = std::to_string(event.year);
  const auto name = facts.find("name");
  // With year 2026 and no name, the name is "ITL Online 2026", the file "ITL2026.json" and the
  // unlocks text "itl online 2026 unlocks". The match texts are lowercased here because folders
  // are lowercased before they are compared.
  event.name = name != facts.end() && name->is_string() ? name->get<std::string>()
                                                        : "ITL Online " + year_text;
  event.file = "ITL" + year_text + ".json";
  event.pack = AsciiLower(event.name);
  event.short_tag = "itl " + year_text;
  event.unlocks = AsciiLower(event.name + " Unlocks");
  const auto packs = facts.find("packs");
  if (packs != facts.end() && packs->is_array())
    for (const Json& pack : *packs)
      if (pack.is_string()) event.folders.insert(AsciiLower(pack.get<std::string>()));
  return event;
}

std::optional<ChartWorth> ChartPoints(std::string_view chart_name) {
  // Finds the two numbers anywhere in the name: "5000 (P) + 3000 (S)" gives passing 5000 and
  // scoring 3000. Static, so the pattern is compiled once.
  static const std::regex kWorth(R"((\d+)\s+\(P\)\s+\+\s+(\d+)\s+\(S\))");
  std::match_results<std::string_view::const_iterator> found;
  if (!std::regex_search(chart_name.begin(), chart_name.end(), found, kWorth)) return std::nullopt;
  ChartWorth worth;
  for (auto [index, into] : {std::pair{1, &worth.passing}, std::pair{2, &worth.scoring}}) {
    const auto& part = found[index];
    const char* first = &*part.first;
    const auto [end, error] = std::from_chars(first, first + part.length(), *into);
    // The pattern lets only digits through, so this catches a number too large for its field; the
    // whole name then counts as having no worth.
    if (error != std::errc() || end != first + part.length()) return std::nullopt;
  }
  return worth;
}

long long SongPoints(long long passing, long long scoring, double ex) {
  // ex is in hundredths of a percent, so 10000 is 100%. The curve runs from 0 to 100 and is steep
  // near the top: with 500 passing and 1000 scoring, ex 5000 gives a share of 9843 millionths, 9
  // points, 509 in all.
  const double x = std::max(0.0, ex / 100);
  const double curve = (std::pow(40.0, x / 40) - 1) * 100 / (std::pow(40.0, 2.5) - 1);
  const long long share = Millionths(curve / 100);
  return passing + static_cast<long long>(
                       std::floor(static_cast<double>(scoring) * static_cast<double>(share) / 1e6));
}

long long ExPoints(double ex) {
  const double x = ex / 100;
  // Zero up to 85%, then exponential to 1000 at 100%; 92.5% gives 90909 millionths, cut to 90.
  // Rounding to millionths first keeps floating-point error from costing a point at the integer
  // division.
  const double v = (std::pow(100.0, std::max(0.0, x - 85) / 15) - 1) * (100.0 / 99) / 100;
  return Millionths(v) / 1000;
}

bool IsNoCmod(std::string_view subtitle) {
  return AsciiLower(subtitle).find("no cmod") != std::string::npos;
}

bool IsSong(const ItlEventInfo& event, const ItlSong& song, const Json* data) {
  const std::string group = AsciiLower(song.group);
  if (event.folders.contains(group) || Holds(group, event.pack) || Holds(group, event.short_tag))
    return true;
  if (!data) return false;
  // A folder that was recorded before still counts even if its group's name matches nothing; this
  // lookup is case-sensitive, unlike the group tests.
  const Json* paths = MemberObject(*data, "pathMap");
  return paths && paths->contains(std::string(song.folder));
}

int ClearType(const Json& judgments) {
  const auto n = [&](const char* key) { return CountOf(judgments, key); };
  // The first failing test decides, so the order matters: a dropped hold or roll gives 1 however
  // good the rest is, and two W3 with no W4, W5 or Miss give 2. A missing count reads as 0.
  if (n("Holds") < n("totalHolds") || n("Rolls") < n("totalRolls")) return 1;
  if (n("Miss") > 0 || n("W5") > 0 || n("W4") > 0) return 1;
  if (n("W3") > 0) return 2;
  if (n("W2") > 0) return 3;
  if (n("W1") > 0) return 4;
  return 5;
}

std::vector<ItlProblem> ProblemsOf(const ItlPlayConditions& play) {
  std::vector<ItlProblem> problems;
  if (!play.service_problems.empty()) problems.push_back(ItlProblem::Service);
  // A rate 0.001 off is still accepted; the 1e-12 is there because in doubles 0.999 lies a hair
  // more than 0.001 from 1.
  if (std::abs(play.music_rate - 1) > 0.001 + 1e-12) problems.push_back(ItlProblem::Rate);
  if (play.no_mines) problems.push_back(ItlProblem::NoMines);
  if (std::ranges::find(play.timing_windows, false) != play.timing_windows.end())
    problems.push_back(ItlProblem::TimingWindows);
  if (play.no_cmod_song && play.cmod) problems.push_back(ItlProblem::CmodOnNoCmod);
  return problems;
}

Json EmptyEventFile() {
  return Json{
      {"pathMap", Json::object()}, {"hashMap", Json::object()}, {"unlockFolders", Json::object()}};
}

std::optional<Json> ReadEventFile(std::string_view text) {
  Json data = ParseOutsideJson(text);
  if (data.is_discarded() || !data.is_object()) return std::nullopt;
  // The other functions can then rely on the three maps, even for a file that lacked them.
  for (const char* key : {"pathMap", "hashMap", "unlockFolders"}) EnsureMap(data, key);
  return data;
}

bool RecordPlay(Json& data, std::string_view folder, const ItlPlay& play) {
  // All refusals come before the first change, so a false return leaves data as it was.
  if (!play.judgments || !play.judgments->is_object()) return false;
  const Json& given = *play.judgments;
  const auto hash_it = given.find("ChartHash");
  if (hash_it == given.end() || !hash_it->is_string() ||
      hash_it->get_ref<const std::string&>().empty())
    return false;
  const std::string hash = hash_it->get<std::string>();
  for (const char* key : {"pathMap", "hashMap", "unlockFolders"}) EnsureMap(data, key);
  Json& entries = data["hashMap"];
  const auto recorded_it = entries.find(hash);
  const Json* recorded =
      recorded_it != entries.end() && recorded_it->is_object() ? &*recorded_it : nullptr;

  ChartWorth worth;
  // A chart name without points falls back on the worth recorded earlier; with neither, worth is
  // zero and so are the points.
  if (play.worth)
    worth = *play.worth;
  else if (recorded)
    worth = {static_cast<long long>(NumberOr(*recorded, "passingPoints", 0)),
             static_cast<long long>(NumberOr(*recorded, "maxScoringPoints", 0))};

  Json counts = Json::object();
  for (const char* key : kCountNames) counts[key] = CountOf(given, key);
  const double ex = NumberOr(given, "Ex", 0);
  Json entry{{"judgments", counts},
             {"ex", ex},
             {"clearType", ClearType(counts)},
             {"points",
              worth.passing + worth.scoring > 0 ? SongPoints(worth.passing, worth.scoring, ex) : 0},
             {"usedCmod", play.used_cmod},
             {"date", play.date},
             {"noCmod", play.no_cmod},
             {"passingPoints", worth.passing},
             {"maxScoringPoints", worth.scoring},
             {"maxPoints", worth.passing + worth.scoring}};

  if (recorded) {
    const double recorded_clear = NumberOr(*recorded, "clearType", 0);
    // The best clear is kept apart from the best score: a recorded 9500 with clear 3 against a new
    // 9600 with clear 2 stores the new entry with clear 3. It is read before entry is moved from.
    const double clear = std::max(recorded_clear, entry["clearType"].get<double>());
    Json kept = Better(entry, *recorded) ? std::move(entry) : *recorded;
    kept["clearType"] = static_cast<int>(clear);
    entries[hash] = std::move(kept);
  } else {
    entries[hash] = std::move(entry);
  }
  // Written even when the recorded entry won, so a second folder holding the same chart also leads
  // to it.
  data["pathMap"][std::string(folder)] = hash;
  return true;
}

bool TakeUnlocksFrom(Json& data, const Json& reply) {
  const Json* itl = MemberObject(reply, "itl");
  const Json* progress = itl ? MemberObject(*itl, "progress") : nullptr;
  if (!progress) return false;
  const auto quests = progress->find("questsCompleted");
  if (quests == progress->end() || !quests->is_array() || quests->empty()) return false;
  EnsureMap(data, "unlockFolders");
  Json& unlocked = data["unlockFolders"];
  // Folders are only added, never locked again, and malformed quests are skipped. The result is
  // true for any non-empty quest list, even one that names no folder.
  for (const Json& quest : *quests) {
    if (!quest.is_object()) continue;
    const auto folders = quest.find("songDownloadFolders");
    if (folders == quest.end() || !folders->is_array()) continue;
    for (const Json& folder : *folders)
      if (folder.is_string()) unlocked[folder.get<std::string>()] = true;
  }
  return true;
}

std::optional<double> SavedExOf(const Json& data, std::string_view folder) {
  const Json* paths = MemberObject(data, "pathMap");
  const Json* entries = MemberObject(data, "hashMap");
  if (!paths || !entries) return std::nullopt;
  const auto hash = paths->find(std::string(folder));
  if (hash == paths->end() || !hash->is_string()) return std::nullopt;
  // A hash without an entry gives nothing, not a score of 0.
  const Json* entry = MemberObject(*entries, hash->get_ref<const std::string&>().c_str());
  if (!entry) return std::nullopt;
  const auto ex = entry->find("ex");
  if (ex == entry->end() || !ex->is_number()) return std::nullopt;
  return ex->get<double>();
}

bool IsLockedIn(const ItlEventInfo& event, const Json& data, std::string_view folder) {
  if (!Holds(AsciiLower(folder), event.unlocks)) return false;
  // Cuts the path to its last piece, the form the unlock map is asked for: ".../ITL Online 2026
  // Unlocks/Song/" becomes "Song", in its own case. Without a map the folder counts as locked.
  std::string_view name = folder;
  if (name.ends_with('/')) name.remove_suffix(1);
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  const Json* unlocked = MemberObject(data, "unlockFolders");
  return !unlocked || !unlocked->contains(std::string(name));
}

}  // namespace qlv::rankings::itl
