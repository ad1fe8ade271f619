/*
 * Turns the dance table, the tempo and the stored character into what each dancer dances and which
 * model it uses. The table is read once and kept with the context, as is the last rejected
 * character name. Picking a loop and fitting its length work on a table passed in, while the
 * character functions look at the device's files and the theme preference on each call.
 */
#include "stage/stage_dancers.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/theme_prefs.hpp"
#include "core/typed_reads.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/plain_path.hpp"
#include "platform/theme.hpp"
#include "stage/context.hpp"

namespace qlv::Stage {
namespace {

// The last "StageCharacter" that was no character's name, once it has been said.
struct WarnedCharacter {
  std::string name;
};

// An empty optional means not read yet; an empty list means read with nothing usable, so a missing
// file is not tried again.
struct LoopTable {
  std::optional<std::vector<DanceLoop>> loops;
};

const char* MoodName(int mode) {
  return mode == 0 ? "calm" : mode == 2 ? "loud" : "groove";
}

}  // namespace

// Text that is no array gives an empty list, and an entry without a string name is skipped. Other
// missing or mistyped fields keep their defaults, so a loop without a mood joins no mood's set but
// can still be chosen by name.
std::vector<DanceLoop> ParseDanceLoops(std::string_view text) {
  std::vector<DanceLoop> out;
  const Json list = ParseOutsideJson(text);
  if (!list.is_array()) return out;
  for (const Json& e : list) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
    DanceLoop l;
    l.name = e["name"].get<std::string>();
    if (e.contains("beats") && e["beats"].is_number()) l.beats = e["beats"].get<double>();
    if (e.contains("seconds") && e["seconds"].is_number()) l.seconds = e["seconds"].get<double>();
    if (e.contains("mood") && e["mood"].is_string()) l.mood = e["mood"].get<std::string>();
    out.push_back(std::move(l));
  }
  return out;
}

// The reference points into the table kept with the context, so it must not be used beyond that.
const std::vector<DanceLoop>& DanceLoops(const StageContext& cx) {
  LoopTable& t = cx.part<LoopTable>();
  if (!t.loops) {
    std::optional<std::string> text = cx.files.read(cx.theme.graphic_path(kDanceLoopsFile));
    t.loops = text ? ParseDanceLoops(*text) : std::vector<DanceLoop>{};
  }
  return *t.loops;
}

std::vector<std::string> MoodSet(const std::vector<DanceLoop>& loops, int mode, bool character) {
  std::vector<std::string> out;
  // Groove is tried second, so a character whose only loud loop is "Dance_Loop" gets the groove
  // names. The result is empty only if both passes find none.
  for (const char* mood : {MoodName(mode), "groove"}) {
    for (const DanceLoop& l : loops)
      if (l.mood == mood && !(character && l.name == "Dance_Loop")) out.push_back(l.name);
    if (!out.empty()) break;
  }
  return out;
}

// A chosen dance that is absent or barred falls through to the mood's set rather than failing. In
// a groove set of 4, phrase 3 gives 9 mod 4 = 1, the second entry.
std::optional<std::string> PickDance(const std::vector<DanceLoop>& loops,
                                     const std::optional<std::string>& chosen, int mode,
                                     long long phrase, int k, bool character) {
  if (chosen && !(character && *chosen == "Dance_Loop") &&
      std::any_of(loops.begin(), loops.end(),
                  [&](const DanceLoop& l) { return l.name == *chosen; }))
    return chosen;
  const std::vector<std::string> set = MoodSet(loops, mode, character);
  if (set.empty()) return std::nullopt;
  const long long spread = mode == 2 && k >= 4 ? 5 : 0;
  const long long n = static_cast<long long>(set.size());
  // The added n keeps the index in range for a negative phrase: with 4 names, phrase -1 gives -3,
  // then 1.
  return set[static_cast<std::size_t>((((3 * phrase + spread) % n) + n) % n)];
}

int SongBeats(const std::vector<DanceLoop>& loops, std::string_view name, double bps) {
  const auto it =
      std::find_if(loops.begin(), loops.end(), [&](const DanceLoop& l) { return l.name == name; });
  if (it == loops.end()) return 0;
  // An 8-beat loop of 4 seconds at 3 beats a second has a natural length of 12; of 4, 8, 16 and
  // 32, 16 is nearest by ratio.
  const double natural = it->seconds * std::max(0.5, bps);
  std::optional<double> best;
  double nearest = std::numeric_limits<double>::infinity();
  for (double times : {0.5, 1.0, 2.0, 4.0}) {
    const double candidate = it->beats * times;
    if (candidate < 2 || candidate > 32) continue;
    // The logarithm makes half and double equally far off. A loop of 0 seconds makes this
    // infinite, so no candidate wins and its own beats are used.
    const double off = std::abs(std::log(candidate / natural));
    if (off < nearest) nearest = off, best = candidate;
  }
  return static_cast<int>(std::lround(best.value_or(it->beats)));
}

// The floor of 0.5 avoids dividing by zero when the tempo is 0. Below about 1.33 beats a second
// the 0.75 cap applies.
double OneBeat(double bps) {
  return std::min(0.75, 1 / std::max(0.5, bps));
}

std::vector<DancerSpot> DancerSpots(bool full) {
  std::vector<DancerSpot> spots{
      {0, 70, 1}, {-240, 0, 0.96}, {240, 0, 0.96}, {-470, -60, 0.92}, {470, -60, 0.92}};
  // Keeps the lead and the inner pair, so the order of the spots above matters.
  if (!full) spots.resize(3);
  return spots;
}

bool IsCharacterName(std::string_view name) {
  return CharacterName(name);
}

std::string CharacterModel(std::string_view name) {
  return "/Characters/" + std::string(name) + "/" + std::string(name) + ".gltf";
}

std::string CharacterCard(std::string_view name) {
  return "/Characters/" + std::string(name) + "/card.png";
}

std::vector<std::string> CharactersHere(const StageContext& cx) {
  std::vector<std::string> out;
  for (const std::string& entry : cx.files.list("/Characters"))
    if (IsCharacterName(entry) && cx.files.exists(CharacterModel(entry))) out.push_back(entry);
  // Sorted so that the crew does not depend on the order in which the folder is listed.
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> ChosenCharacter(const StageContext& cx) {
  const std::string name = ThemePrefText(cx.system, "StageCharacter");
  // Checked before a path is built from the name, as the preference can hold any text.
  if (!IsCharacterName(name)) {
    // Said once a value: the library's Characters page asks twice a second while it shows.
    std::string& warned = cx.part<WarnedCharacter>().name;
    if (!name.empty() && name != warned)
      cx.log.warn("StageCharacter \"" + name + "\" is no character's name");
    // An empty setting clears the remembered name too, so the same bad name is reported again if
    // it returns after that.
    warned = name;
    return std::nullopt;
  }
  // A well-formed name whose model is absent gives nothing, without a warning.
  if (!cx.files.exists(CharacterModel(name))) return std::nullopt;
  return name;
}

void ChooseCharacter(const StageContext& cx, const std::optional<std::string>& name) {
  SetThemePref(cx.system, "StageCharacter", name.value_or(""));
  SaveThemePrefs(cx.system);
}

// With no usable lead, all entries stay empty, one per dancer. A negative count is raised to 0
// before the cast, which would otherwise make it a huge size.
std::vector<std::optional<std::string>> Crew(const StageContext& cx, int count) {
  std::vector<std::optional<std::string>> crew(static_cast<std::size_t>(std::max(0, count)));
  const std::optional<std::string> lead = ChosenCharacter(cx);
  if (!lead || crew.empty()) return crew;
  std::vector<std::string> others;
  for (const std::string& n : CharactersHere(cx))
    if (n != *lead) others.push_back(n);
  crew[0] = CharacterModel(*lead);
  // The others repeat in turn behind the lead: with two of them, dancers 2 to 5 get the first,
  // second, first and second. With none, the lead's model fills the line.
  for (std::size_t i = 1; i < crew.size(); ++i)
    crew[i] =
        others.empty() ? CharacterModel(*lead) : CharacterModel(others[(i - 1) % others.size()]);
  return crew;
}

}  // namespace qlv::Stage
