/*
 * Resets the player and global records, builds the constant tables of the three game modes, and
 * turns the records into JSON and back. Build() makes a table with default records, and TakeOver()
 * then replaces those with the records of the table before it, so references held elsewhere keep
 * pointing at live data. The resets and the JSON readers likewise write into the existing records
 * instead of making new ones. Readers report bad input by throwing JsonReadError with the path of
 * the failing element, and whatever was read before that point stays changed.
 */
#include "core/state_table.hpp"

#include <cmath>

#include "core/screen_names.hpp"

namespace qlv {

// A namespace-scope const has internal linkage by default; the extern declaration in the included
// header is what lets other sources link to this array.
const std::array<const char*, 7> kMenuTimerScreens{
    kScreenSelectMusic,       kScreenSelectMusicCasual, kScreenPlayerOptions, "ScreenEvaluation",
    kScreenEvaluationNonstop, kScreenEvaluationSummary, "ScreenNameEntry"};

void PlayerRecord::initialize() {
  ActiveModifiers = {};
  KeptOptions.reset();
  Streams = {};
  HighScores = {};
  Stages = {};
  EvalPanePrimary = 1;
  EvalPaneSecondary = 5;
  Favorites.clear();
}

void PlayerRecord::initialize_keeping_stages() {
  // Stages has to leave the record before initialize() empties it. Moving the map also keeps its
  // entries at their addresses.
  auto stages = std::move(Stages);
  initialize();
  Stages = std::move(stages);
}

double GlobalModifiers::MusicRate() const {
  // Reads the Song level while SetMusicRate() writes the Preferred level, so the two meet only
  // through the engine.
  return engine_ ? engine_->song_options(ModsLevel::Song).music_rate : 1.0;
}

void GlobalModifiers::SetMusicRate(double rate) {
  if (!engine_) return;
  // The setter takes a whole SongOptions, so the current Preferred set is fetched and only the
  // rate changed; the other options at that level survive.
  SongOptions o = engine_->song_options(ModsLevel::Preferred);
  o.music_rate = rate;
  engine_->set_song_options(ModsLevel::Preferred, o);
}

void GlobalRecord::initialize(const ResetInputs& in) {
  // Goes through the setter because assigning a fresh ActiveModifiers would clear its engine
  // pointer, after which rate writes would be dropped.
  ActiveModifiers.SetMusicRate(1.0);
  Stages = {};
  // Must follow the assignment above, which puts Remaining back to its default of 3.
  Stages.Remaining = in.songs_per_play;
  ScreenAfter = {};
  ScreenAfter.PlayerOptions = in.gameplay_screen;
  ScreenAfter.PlayerOptions2 = in.gameplay_screen;
  ScreenAfter.PlayerOptions3 = in.gameplay_screen;
  ContinuesRemaining = in.continues_allowed;
  GameMode = "ITG";
  ScreenshotTexture.reset();
  MenuTimer = in.menu_timers;
  TimeAtSessionStart.reset();
  SampleMusicLoops = in.sample_music_loops;
  SampleMusicStartsImmediately = in.sample_music_starts_immediately;
  MusicWheelLocked = false;
  GameplayReloadCheck = false;
  ColumnCueMinTime = 1.5;
  PrevScreenOptionsServiceRow.clear();
}

// Returns a pointer into the vector, so it is good only until judgments grows or is replaced; null
// means the name is not listed.
const JudgmentMetric* ModeMetrics::find(std::string_view judgment) const {
  for (const auto& j : judgments)
    if (j.judgment == judgment) return &j;
  return nullptr;
}

namespace {

ModePreferences MakeModePrefs(double regen, double max_regen, const char* min_tns, double w1,
                              double w2, double w3, double w4, double w5) {
  return {
      {"TimingWindowAdd", 0.0015},           {"RegenComboAfterMiss", regen},
      {"MaxRegenComboAfterMiss", max_regen}, {"MinTNSToHideNotes", min_tns},
      {"HarshHotLifePenalty", true},         {"PercentageScoring", true},
      {"AllowW1", "AllowW1_Everywhere"},     {"SubSortByNumSteps", true},
      {"TimingWindowSecondsW1", w1},         {"TimingWindowSecondsW2", w2},
      {"TimingWindowSecondsW3", w3},         {"TimingWindowSecondsW4", w4},
      {"TimingWindowSecondsW5", w5},         {"TimingWindowSecondsHold", 0.32},
      {"TimingWindowSecondsMine", 0.07},     {"TimingWindowSecondsRoll", 0.35},
  };
}

// Score weight and life change per judgment, in the order W1..W5, Miss, LetGo, Held, HitMine.
ModeMetrics MakeMetrics(std::array<double, 9> score, std::array<double, 9> life) {
  // The position ties a name to its numbers: index 5 is "Miss", which in ITG takes score -12 and
  // life -0.1. A reordering here must be made in each caller's two arrays as well.
  static const std::array<const char*, 9> names{"W1",   "W2",    "W3",   "W4",     "W5",
                                                "Miss", "LetGo", "Held", "HitMine"};
  ModeMetrics m;
  for (std::size_t i = 0; i < names.size(); ++i)
    m.judgments.push_back({names[i], score[i], life[i]});
  // Checkpoint hits weigh nothing: with a positive weight a perfect play adds up to less
  // than 100%.
  m.judgments.push_back({"CheckpointHit", 0, std::nullopt});
  return m;
}

}  // namespace

std::unique_ptr<TL> TL::Build() {
  auto tl = std::make_unique<TL>();
  const std::array<std::string, 6> itg_colors{"#21CCE8", "#e29c18", "#66c955",
                                              "#b45cff", "#c9855e", "#ff3030"};
  tl->JudgmentColors = {
      {"Casual", itg_colors},
      {"ITG", itg_colors},
      {"FA+", {"#21CCE8", "#ffffff", "#e29c18", "#66c955", "#b45cff", "#ff3030"}}};
  // FA+ puts a tighter window in front and moves ITG's down one place: ITG's W1 of 0.0215 s is
  // FA+'s W2. Scores below shift along with it, so a tap 0.03 s off is W2 in ITG and W3 in FA+,
  // worth 4 in both. Casual gives W3, W4 and W5 the same 0.102 s, so the last two reach no further
  // than W3.
  tl->Preferences = {
      {"Casual", MakeModePrefs(0, 0, "TapNoteScore_W3", 0.0215, 0.043, 0.102, 0.102, 0.102)},
      {"ITG", MakeModePrefs(5, 10, "TapNoteScore_W3", 0.0215, 0.043, 0.102, 0.135, 0.18)},
      {"FA+", MakeModePrefs(5, 10, "TapNoteScore_W4", 0.0135, 0.0215, 0.043, 0.102, 0.135)},
  };
  tl->Metrics = {
      {"Casual", MakeMetrics({3, 2, 1, 0, 0, 0, 0, 3, -1}, {0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"ITG", MakeMetrics({5, 4, 2, 0, -6, -12, 0, 5, -6},
                          {0.008, 0.008, 0.004, 0, -0.05, -0.1, -0.08, 0.008, -0.05})},
      {"FA+", MakeMetrics({5, 5, 4, 2, 0, -12, 0, 5, -6},
                          {0.008, 0.008, 0.008, 0.004, 0, -0.1, -0.08, 0.008, -0.05})},
  };
  // The base colour wheel; the product's restyle replaces both tables at every load.
  tl->Colors = {"#FF3C23", "#FF003C", "#C1006F", "#8200A1", "#413AD0", "#0073FF",
                "#00ADC0", "#5CE087", "#AEFA44", "#FFFF00", "#FFBE00", "#FF7D00"};
  tl->DecorativeColors = {"#FF3C23", "#FF003C", "#C1006F", "#8200A1", "#413AD0", "#0073FF",
                          "#00ADC0", "#5CE087", "#AEFA44", "#FFFF00", "#FFBE00", "#FF7D00"};
  return tl;
}

void TL::TakeOver(const TL& old) {
  // Copies shared pointers, not records: both tables then own the same three objects. The constant
  // tables and ZUDI10 stay as the new table has them.
  P1 = old.P1;
  P2 = old.P2;
  Global = old.Global;
  // try_emplace leaves a key alone if the new table already holds it, so the old value only fills
  // gaps.
  for (const auto& [key, value] : old.extra) extra.try_emplace(key, value);
}

const ModePreferences* TL::FindModePrefs(std::string_view mode) const {
  // The map's default comparator has no lookup by string_view, hence the temporary string.
  auto it = Preferences.find(std::string(mode));
  return it == Preferences.end() ? nullptr : &it->second;
}

const ModePreferences& TL::ModePrefs(std::string_view mode) const {
  if (const auto* p = FindModePrefs(mode)) return *p;
  // An unknown mode gets ITG's list. The "ITG" entry must therefore exist, since at() throws
  // without it.
  return Preferences.at("ITG");
}

// Unlike ModePrefs(), this does not fall back to ITG: an unknown mode and an unknown key both give
// an empty Value.
Value TL::ModePref(std::string_view mode, std::string_view key) const {
  const auto* prefs = FindModePrefs(mode);
  if (!prefs) return {};
  for (const auto& [k, v] : *prefs)
    if (k == key) return v;
  return {};
}

// ---- JSON ----------------------------------------------------------------------------------

Json ToJson(const SequentialOffset& o) {
  return Json::array({o.second, o.offset ? Json(*o.offset) : Json("Miss"), o.no_step});
}

void FromJson(const Json& j, SequentialOffset& out, const std::string& path) {
  if (!j.is_array() || j.size() != 3)
    throw JsonReadError(path + ": expected [second, offset or \"Miss\", no step]");
  FromJson(j[0], out.second, path + "[0]");
  // The type is tested first, so a numeric offset never reaches get<std::string>(). [12.5, "Miss",
  // false] reads as second 12.5 with no offset.
  if (j[1].is_string() && j[1].get<std::string>() == "Miss")
    out.offset.reset();
  else
    FromJson(j[1], out.offset, path + "[1]");
  FromJson(j[2], out.no_step, path + "[2]");
}

Json ToJson(const PlayerOptions& o) {
  Json mods = Json::array();
  // Pairs in a list keep order and repeated names, which an object keyed by name could not.
  for (const auto& [name, amount] : o.mods) mods.push_back(Json::array({name, amount}));
  // speed_type is a single char; wrapping it in a string writes "M" and not a character code.
  return {{"speed_type", std::string(1, o.speed_type)},
          {"speed", o.speed},
          {"mods", mods},
          {"fail_type", std::string(EngineName(o.fail_type))},
          {"min_tns_to_hide_notes", o.min_tns_to_hide_notes},
          {"timing_windows", ToJson(o.timing_windows)},
          {"noteskin", o.noteskin},
          {"visual_delay", o.visual_delay}};
}

// Members are optional, and one left out keeps the value already in out.
void FromJson(const Json& j, PlayerOptions& out, const std::string& path) {
  if (!j.is_object()) throw JsonReadError(path + ": expected an object");
  auto member = [&](const char* key) -> const Json* {
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  };
  if (const Json* kind = member("speed_type")) {
    std::string text;
    FromJson(*kind, text, path + ".speed_type");
    // Past this test text is exactly one character, so text[0] holds all of it.
    if (text != "X" && text != "C" && text != "M")
      throw JsonReadError(path + ".speed_type: expected \"X\", \"C\" or \"M\"");
    out.speed_type = text[0];
  }
  if (const Json* speed = member("speed")) FromJson(*speed, out.speed, path + ".speed");
  if (const Json* mods = member("mods")) {
    if (!mods->is_array()) throw JsonReadError(path + ".mods: expected a list");
    // The list read replaces the old one instead of adding to it. Clearing comes after the type
    // check, so a value that is no list leaves the old modifiers in place.
    out.mods.clear();
    for (std::size_t i = 0; i < mods->size(); ++i) {
      const Json& entry = (*mods)[i];
      const std::string at = path + ".mods[" + std::to_string(i) + "]";
      if (!entry.is_array() || entry.size() != 2)
        throw JsonReadError(at + ": expected [name, amount]");
      std::pair<std::string, double> mod;
      FromJson(entry[0], mod.first, at + "[0]");
      FromJson(entry[1], mod.second, at + "[1]");
      out.mods.push_back(std::move(mod));
    }
  }
  if (const Json* fail = member("fail_type")) {
    std::string name;
    FromJson(*fail, name, path + ".fail_type");
    const std::optional<FailType> type = ParseFailType(name);
    // ParseFailType() gives nothing for an unknown name, and out.fail_type is assigned only after
    // that is ruled out.
    if (!type) throw JsonReadError(path + ".fail_type: not a fail type: " + name);
    out.fail_type = *type;
  }
  if (const Json* tns = member("min_tns_to_hide_notes"))
    FromJson(*tns, out.min_tns_to_hide_notes, path + ".min_tns_to_hide_notes");
  if (const Json* windows = member("timing_windows"))
    FromJson(*windows, out.timing_windows, path + ".timing_windows");
  if (const Json* skin = member("noteskin")) FromJson(*skin, out.noteskin, path + ".noteskin");
  if (const Json* delay = member("visual_delay"))
    FromJson(*delay, out.visual_delay, path + ".visual_delay");
}

Json ToJson(const TL& tl) {
  // Only the three records are written; the constant tables and the table's own extra keys are not
  // part of the dump.
  return {{"P1", ToJson(*tl.P1)}, {"P2", ToJson(*tl.P2)}, {"Global", ToJson(*tl.Global)}};
}

void FromJson(const Json& j, TL& tl) {
  if (!j.is_object()) throw JsonReadError("the state table: expected an object");
  // Fills the record behind the shared pointer, so code holding a reference to it sees the values
  // read.
  if (auto it = j.find("P1"); it != j.end()) FromJson(*it, *tl.P1, "P1");
  if (auto it = j.find("P2"); it != j.end()) FromJson(*it, *tl.P2, "P2");
  if (auto it = j.find("Global"); it != j.end()) FromJson(*it, *tl.Global, "Global");
}

}  // namespace qlv
