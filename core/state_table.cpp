#include "core/state_table.hpp"

#include <cmath>

namespace qlv {

const std::array<const char*, 7> kMenuTimerScreens{
    "ScreenSelectMusic",       "ScreenSelectMusicCasual", "ScreenPlayerOptions", "ScreenEvaluation",
    "ScreenEvaluationNonstop", "ScreenEvaluationSummary", "ScreenNameEntry"};

void PlayerRecord::initialize() {
  ActiveModifiers = {};
  Streams = {};
  HighScores = {};
  Stages = {};
  PlayerOptionsString.reset();
  EvalPanePrimary = 1;
  EvalPaneSecondary = 5;
  Favorites.clear();
}

void PlayerRecord::initialize_keeping_stages() {
  auto stages = std::move(Stages);
  initialize();
  Stages = std::move(stages);
}

void GlobalRecord::initialize(const ResetInputs& in) {
  ActiveModifiers = {};
  Stages = {};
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
  P1 = old.P1;
  P2 = old.P2;
  Global = old.Global;
  for (const auto& [key, value] : old.extra) extra.try_emplace(key, value);
}

const ModePreferences* TL::FindModePrefs(std::string_view mode) const {
  auto it = Preferences.find(std::string(mode));
  return it == Preferences.end() ? nullptr : &it->second;
}

const ModePreferences& TL::ModePrefs(std::string_view mode) const {
  if (const auto* p = FindModePrefs(mode)) return *p;
  return Preferences.at("ITG");
}

Value TL::ModePref(std::string_view mode, std::string_view key) const {
  const auto* prefs = FindModePrefs(mode);
  if (!prefs) return {};
  for (const auto& [k, v] : *prefs)
    if (k == key) return v;
  return {};
}

// ---- JSON ----------------------------------------------------------------------------------

nlohmann::json ValueToJson(const Value& v) {
  if (v.is_nil()) return nullptr;
  if (v.is_bool()) return v.as_bool();
  if (v.is_number()) {
    double n = v.as_number();
    if (!std::isfinite(n)) return nullptr;
    if (n == std::floor(n) && std::fabs(n) < 9.0e15) return static_cast<long long>(n);
    return n;
  }
  if (v.is_text()) return v.as_text();
  const Table& t = v.as_table();
  if (t.fields.empty() && (!t.object_hint || !t.array.empty())) {
    auto arr = nlohmann::json::array();
    for (const auto& e : t.array) arr.push_back(ValueToJson(e));
    return arr;
  }
  auto obj = nlohmann::json::object();
  for (std::size_t i = 0; i < t.array.size(); ++i)
    obj[std::to_string(i + 1)] = ValueToJson(t.array[i]);
  for (const auto& [k, e] : t.fields) obj[k] = ValueToJson(e);
  return obj;
}

namespace {

template <typename T>
nlohmann::json Opt(const std::optional<T>& o) {
  return o ? nlohmann::json(*o) : nlohmann::json(nullptr);
}

nlohmann::json ToJson(const ActiveModifiers& m) {
  nlohmann::json j;
#define QLV_FIELD(name) j[#name] = m.name
  QLV_FIELD(SpeedModType);
  QLV_FIELD(SpeedMod);
  QLV_FIELD(JudgmentGraphic);
  QLV_FIELD(ComboFont);
  QLV_FIELD(HoldJudgment);
  QLV_FIELD(Mini);
  QLV_FIELD(BackgroundFilter);
  QLV_FIELD(JudgmentLayer);
  QLV_FIELD(VisualDelay);
  QLV_FIELD(HideTargets);
  QLV_FIELD(HideSongBG);
  QLV_FIELD(HideCombo);
  QLV_FIELD(HideLifebar);
  QLV_FIELD(HideScore);
  QLV_FIELD(HideDanger);
  QLV_FIELD(HideComboExplosions);
  QLV_FIELD(FlashMiss);
  QLV_FIELD(FlashWayOff);
  QLV_FIELD(FlashDecent);
  QLV_FIELD(FlashGreat);
  QLV_FIELD(FlashExcellent);
  QLV_FIELD(FlashFantastic);
  QLV_FIELD(SubtractiveScoring);
  QLV_FIELD(MeasureCounter);
  QLV_FIELD(MeasureCounterLeft);
  QLV_FIELD(MeasureCounterUp);
  QLV_FIELD(HideLookahead);
  QLV_FIELD(MeasureLines);
  QLV_FIELD(DataVisualizations);
  QLV_FIELD(TargetScore);
  QLV_FIELD(ActionOnMissedTarget);
  QLV_FIELD(Pacemaker);
  QLV_FIELD(LifeMeterType);
  QLV_FIELD(NPSGraphAtTop);
  QLV_FIELD(JudgmentTilt);
  QLV_FIELD(TiltMultiplier);
  QLV_FIELD(ColumnCues);
  QLV_FIELD(ErrorBar);
  QLV_FIELD(ErrorBarUp);
  QLV_FIELD(ErrorBarMultiTick);
  QLV_FIELD(ErrorBarTrim);
  QLV_FIELD(HideEarlyDecentWayOffJudgments);
  QLV_FIELD(HideEarlyDecentWayOffFlash);
  QLV_FIELD(TimingWindows);
  QLV_FIELD(ShowFaPlusWindow);
  QLV_FIELD(ShowExScore);
  QLV_FIELD(ShowHardExScore);
  QLV_FIELD(ShowFaPlusPane);
  QLV_FIELD(NoteFieldOffsetX);
  QLV_FIELD(NoteFieldOffsetY);
#undef QLV_FIELD
  if (m.NoteSkin) j["NoteSkin"] = *m.NoteSkin;
  if (m.NoteSkinVariant) j["NoteSkinVariant"] = *m.NoteSkinVariant;
  if (m.NoteSkinChosen) j["NoteSkinChosen"] = *m.NoteSkinChosen;
  return j;
}

nlohmann::json ToJson(const Streams& s) {
  nlohmann::json cues = nlohmann::json::array();
  for (const auto& c : s.ColumnCues) {
    nlohmann::json cols = nlohmann::json::array();
    for (const auto& col : c.columns)
      cols.push_back({{"colNum", col.colNum}, {"isMine", col.isMine}});
    cues.push_back({{"startTime", c.startTime}, {"duration", c.duration}, {"columns", cols}});
  }
  nlohmann::json measures = nlohmann::json::array();
  for (const auto& m : s.Measures)
    measures.push_back(
        {{"streamStart", m.streamStart}, {"streamEnd", m.streamEnd}, {"isBreak", m.isBreak}});
  return {{"NotesPerMeasure", s.NotesPerMeasure},
          {"PeakNPS", s.PeakNPS},
          {"NPSperMeasure", s.NPSperMeasure},
          {"ColumnCues", cues},
          {"Crossovers", s.Crossovers},
          {"Footswitches", s.Footswitches},
          {"Sideswitches", s.Sideswitches},
          {"Jacks", s.Jacks},
          {"Brackets", s.Brackets},
          {"Measures", measures}};
}

nlohmann::json ToJson(const ExCounts& c) {
  return {{"W0", c.W0},
          {"W1", c.W1},
          {"W2", c.W2},
          {"W3", c.W3},
          {"W4", c.W4},
          {"W5", c.W5},
          {"Miss", c.Miss},
          {"HitMine", c.HitMine},
          {"Held", c.Held},
          {"LetGo", c.LetGo},
          {"W0_total", c.W0_total},
          {"W010", c.W010},
          {"W010_total", c.W010_total}};
}

nlohmann::json ToJson(const PlayerStageRecord& r) {
  nlohmann::json offsets = nlohmann::json::array();
  for (const auto& o : r.sequential_offsets)
    offsets.push_back(
        {o.second, o.offset ? nlohmann::json(*o.offset) : nlohmann::json("Miss"), o.no_step});
  nlohmann::json j = ValueToJson(r.extra);
  j["ex_counts"] = r.ex_counts ? ToJson(*r.ex_counts) : nlohmann::json(nullptr);
  j["sequential_offsets"] = offsets;
  j["column_judgments"] = ValueToJson(r.column_judgments);
  j["TotalSeconds"] = Opt(r.TotalSeconds);
  j["DeathSecond"] = Opt(r.DeathSecond);
  j["GraphPercentage"] = Opt(r.GraphPercentage);
  j["GraphLabel"] = Opt(r.GraphLabel);
  j["DeathMeasures"] = ValueToJson(r.DeathMeasures);
  j["duration"] = Opt(r.duration);
  return j;
}

}  // namespace

nlohmann::json ToJson(const PlayerRecord& r) {
  nlohmann::json stats = nlohmann::json::object();
  for (const auto& [n, rec] : r.Stages.Stats) stats[std::to_string(n)] = ToJson(rec);
  return {
      {"ActiveModifiers", ToJson(r.ActiveModifiers)},
      {"Streams", ToJson(r.Streams)},
      {"HighScores", {{"EnteringName", r.HighScores.EnteringName}, {"Name", r.HighScores.Name}}},
      {"Stages", {{"Stats", stats}}},
      {"PlayerOptionsString", Opt(r.PlayerOptionsString)},
      {"EvalPanePrimary", r.EvalPanePrimary},
      {"EvalPaneSecondary", r.EvalPaneSecondary},
      {"Favorites", r.Favorites}};
}

nlohmann::json ToJson(const GlobalRecord& g) {
  nlohmann::json stats = nlohmann::json::object();
  for (const auto& [n, rec] : g.Stages.Stats)
    stats[std::to_string(n)] = {{"song", rec.song}, {"MusicRate", rec.MusicRate}};
  return {{"ActiveModifiers", {{"MusicRate", g.ActiveModifiers.MusicRate}}},
          {"Stages",
           {{"PlayedThisGame", g.Stages.PlayedThisGame},
            {"Remaining", g.Stages.Remaining},
            {"Stats", stats}}},
          {"ScreenAfter",
           {{"PlayAgain", g.ScreenAfter.PlayAgain},
            {"PlayerOptions", g.ScreenAfter.PlayerOptions},
            {"PlayerOptions2", g.ScreenAfter.PlayerOptions2},
            {"PlayerOptions3", g.ScreenAfter.PlayerOptions3}}},
          {"ContinuesRemaining", g.ContinuesRemaining},
          {"GameMode", g.GameMode},
          {"ScreenshotTexture", Opt(g.ScreenshotTexture)},
          {"MenuTimer", g.MenuTimer},
          {"TimeAtSessionStart", Opt(g.TimeAtSessionStart)},
          {"SampleMusicLoops", g.SampleMusicLoops},
          {"SampleMusicStartsImmediately", g.SampleMusicStartsImmediately},
          {"MusicWheelLocked", g.MusicWheelLocked},
          {"GameplayReloadCheck", g.GameplayReloadCheck},
          {"ColumnCueMinTime", g.ColumnCueMinTime},
          {"PrevScreenOptionsServiceRow", g.PrevScreenOptionsServiceRow},
          {"ActiveColorIndex", g.ActiveColorIndex()},
          {"FastProfileSwitchInProgress", g.FastProfileSwitchInProgress}};
}

nlohmann::json ToJson(const TL& tl) {
  return {{"P1", ToJson(*tl.P1)}, {"P2", ToJson(*tl.P2)}, {"Global", ToJson(*tl.Global)}};
}

}  // namespace qlv
