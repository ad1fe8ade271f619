#pragma once
// TL: the one table through which screens hand what they know to later screens. A record per
// player, one for the game cycle, and the constant tables that scoring, colours and game modes
// share. Other code holds references to the records, never copies; a re-run of the scripts
// keeps the records and rebuilds the constants.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "platform/game_options.hpp"
#include "platform/json.hpp"
#include "platform/record.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

// Every record names its fields once, in `fields()`: that list is what the state dump writes
// and what reading it back fills.

// The player's options under the option rows' value names.
struct ActiveModifiers {
  std::string SpeedModType = "M";
  double SpeedMod = 250;
  std::string JudgmentGraphic = "Tessa 2x6 (doubleres).png";
  std::string ComboFont = "Darid";
  std::string HoldJudgment = "Tessa 1x2 (doubleres).png";
  std::optional<std::string> NoteSkin;
  std::optional<std::string> NoteSkinVariant;
  std::string Mini = "0%";
  std::string BackgroundFilter = "Darker";
  std::string JudgmentLayer = "Behind";
  std::string VisualDelay = "0ms";
  bool HideTargets = false, HideSongBG = false, HideCombo = false, HideLifebar = false,
       HideScore = false, HideDanger = false, HideComboExplosions = false;
  bool FlashMiss = false, FlashWayOff = false, FlashDecent = false, FlashGreat = false,
       FlashExcellent = false, FlashFantastic = false;
  bool SubtractiveScoring = false;
  std::string MeasureCounter = "None";
  bool MeasureCounterLeft = false;
  bool MeasureCounterUp = true;
  bool HideLookahead = false;
  std::string MeasureLines = "Off";
  std::string DataVisualizations = "Step Statistics";
  int TargetScore = 11;
  std::string ActionOnMissedTarget = "Nothing";
  bool Pacemaker = false;
  std::string LifeMeterType = "Standard";
  bool NPSGraphAtTop = false;
  bool JudgmentTilt = false;
  double TiltMultiplier = 1;
  bool ColumnCues = true;
  std::string ErrorBar = "None";
  bool ErrorBarUp = false;
  bool ErrorBarMultiTick = false;
  std::string ErrorBarTrim = "Off";
  bool HideEarlyDecentWayOffJudgments = false;
  bool HideEarlyDecentWayOffFlash = false;
  std::array<bool, 5> TimingWindows{true, true, true, true, true};
  bool ShowFaPlusWindow = false;
  bool ShowExScore = false;
  bool ShowHardExScore = false;
  bool ShowFaPlusPane = true;
  double NoteFieldOffsetX = 0;
  double NoteFieldOffsetY = 0;
  std::optional<bool> NoteSkinChosen;  // set once the player picked a noteskin

  static constexpr auto fields();
};

struct SegmentRecord {
  int streamStart = 0;
  int streamEnd = 0;  // exclusive
  bool isBreak = false;
  friend bool operator==(const SegmentRecord&, const SegmentRecord&) = default;
  static constexpr auto fields() {
    using R = SegmentRecord;
    return std::tuple{field("streamStart", &R::streamStart), field("streamEnd", &R::streamEnd),
                      field("isBreak", &R::isBreak)};
  }
};

struct CueColumn {
  int colNum = 0;
  bool isMine = false;
  static constexpr auto fields() {
    return std::tuple{field("colNum", &CueColumn::colNum), field("isMine", &CueColumn::isMine)};
  }
};

struct CueRecord {
  double startTime = 0;
  double duration = 0;
  std::vector<CueColumn> columns;
  static constexpr auto fields() {
    using R = CueRecord;
    return std::tuple{field("startTime", &R::startTime), field("duration", &R::duration),
                      field("columns", &R::columns)};
  }
};

// Statistics of the chart the player has selected.
struct Streams {
  std::vector<int> NotesPerMeasure;
  double PeakNPS = 0;
  std::vector<double> NPSperMeasure;
  std::vector<CueRecord> ColumnCues;
  int Crossovers = 0, Footswitches = 0, Sideswitches = 0, Jacks = 0, Brackets = 0;
  std::vector<SegmentRecord> Measures;
  static constexpr auto fields() {
    using R = Streams;
    return std::tuple{field("NotesPerMeasure", &R::NotesPerMeasure),
                      field("PeakNPS", &R::PeakNPS),
                      field("NPSperMeasure", &R::NPSperMeasure),
                      field("ColumnCues", &R::ColumnCues),
                      field("Crossovers", &R::Crossovers),
                      field("Footswitches", &R::Footswitches),
                      field("Sideswitches", &R::Sideswitches),
                      field("Jacks", &R::Jacks),
                      field("Brackets", &R::Brackets),
                      field("Measures", &R::Measures)};
  }
};

// The EX tracker's counts for one stage.
struct ExCounts {
  int W0 = 0, W1 = 0, W2 = 0, W3 = 0, W4 = 0, W5 = 0, Miss = 0, HitMine = 0, Held = 0, LetGo = 0;
  int W0_total = 0, W010 = 0, W010_total = 0;
  static constexpr auto fields() {
    using R = ExCounts;
    return std::tuple{field("W0", &R::W0),
                      field("W1", &R::W1),
                      field("W2", &R::W2),
                      field("W3", &R::W3),
                      field("W4", &R::W4),
                      field("W5", &R::W5),
                      field("Miss", &R::Miss),
                      field("HitMine", &R::HitMine),
                      field("Held", &R::Held),
                      field("LetGo", &R::LetGo),
                      field("W0_total", &R::W0_total),
                      field("W010", &R::W010),
                      field("W010_total", &R::W010_total)};
  }
};

// One timed tap judgment: music second, offset in seconds (nothing: "Miss"), and whether the
// note needed no step. Written as the list [second, offset or "Miss", no_step].
struct SequentialOffset {
  double second = 0;
  std::optional<double> offset;
  bool no_step = false;
};
Json ToJson(const SequentialOffset& o);
void FromJson(const Json& j, SequentialOffset& out, const std::string& path);

struct Steps;

// The per-stage player record. Gameplay fills the first fields during the song; the results
// complete it. Fields of later subsystems that have no typed home yet live in `extra`, whose
// keys the dump writes beside the typed fields.
struct PlayerStageRecord {
  std::optional<ExCounts> ex_counts;
  std::vector<SequentialOffset> sequential_offsets;
  Value column_judgments;
  std::optional<double> TotalSeconds;
  std::optional<double> DeathSecond;
  std::optional<double> GraphPercentage;
  std::optional<std::string> GraphLabel;
  Value DeathMeasures;
  std::optional<double> duration;
  // Completed by the results screen.
  std::optional<std::string> profile;  // the display name, or "[GUEST]"
  std::optional<std::string> grade;    // the engine's grade name
  std::optional<double> score;         // the share of the dance points, 0 to 1
  std::optional<double> exscore;
  std::optional<std::map<std::string, int>> judgments;  // "W1".."W5", "Miss", with "W0" split off
  std::optional<bool> showex;
  const Steps* steps = nullptr;  // the chart played (not in the dump)
  std::optional<std::string> difficulty;
  std::optional<int> meter;
  std::optional<std::string> stepartist;
  std::optional<std::array<bool, 5>> timingwindows;
  // The places the score took in the machine's and the player's high-score lists (from 0).
  std::optional<int> machine_place, personal_place;
  Value extra = Value::table(true);
  static constexpr auto fields() {
    using R = PlayerStageRecord;
    return std::tuple{field("ex_counts", &R::ex_counts),
                      field("sequential_offsets", &R::sequential_offsets),
                      field("column_judgments", &R::column_judgments),
                      field("TotalSeconds", &R::TotalSeconds),
                      field("DeathSecond", &R::DeathSecond),
                      field("GraphPercentage", &R::GraphPercentage),
                      field("GraphLabel", &R::GraphLabel),
                      field("DeathMeasures", &R::DeathMeasures),
                      field("duration", &R::duration),
                      field("profile", &R::profile, FieldFlags::OmitWhenAbsent),
                      field("grade", &R::grade, FieldFlags::OmitWhenAbsent),
                      field("score", &R::score, FieldFlags::OmitWhenAbsent),
                      field("exscore", &R::exscore, FieldFlags::OmitWhenAbsent),
                      field("judgments", &R::judgments, FieldFlags::OmitWhenAbsent),
                      field("showex", &R::showex, FieldFlags::OmitWhenAbsent),
                      field("difficulty", &R::difficulty, FieldFlags::OmitWhenAbsent),
                      field("meter", &R::meter, FieldFlags::OmitWhenAbsent),
                      field("stepartist", &R::stepartist, FieldFlags::OmitWhenAbsent),
                      field("timingwindows", &R::timingwindows, FieldFlags::OmitWhenAbsent),
                      field("machine_place", &R::machine_place, FieldFlags::OmitWhenAbsent),
                      field("personal_place", &R::personal_place, FieldFlags::OmitWhenAbsent),
                      field("extra", &R::extra, FieldFlags::ExtraKeys)};
  }
};

// Name entry's state.
struct HighScoreEntry {
  bool EnteringName = false;
  std::string Name;
  static constexpr auto fields() {
    return std::tuple{field("EnteringName", &HighScoreEntry::EnteringName),
                      field("Name", &HighScoreEntry::Name)};
  }
};

struct PlayerStages {
  std::map<int, PlayerStageRecord> Stats;  // by stage number, from 1
  static constexpr auto fields() { return std::tuple{field("Stats", &PlayerStages::Stats)}; }
};

// The engine's options in the dump: an object of their fields, the modifiers as a list of
// [name, amount] in the engine's order, the fail type by its engine name.
Json ToJson(const PlayerOptions& o);
void FromJson(const Json& j, PlayerOptions& out, const std::string& path);

struct PlayerRecord {
  // The player's options are these two, typed, and their one owner is core/player_options.hpp:
  // the theme's own options, and the engine's options as they were kept when the last stage
  // began (or the profile's settings were read), which song selection puts back on the engine.
  qlv::ActiveModifiers ActiveModifiers;
  std::optional<PlayerOptions> KeptOptions;
  qlv::Streams Streams;
  HighScoreEntry HighScores;
  PlayerStages Stages;
  int EvalPanePrimary = 1;
  int EvalPaneSecondary = 5;
  std::vector<std::string> Favorites;

  // The reset: every field takes a fresh value.
  void initialize();
  // The reset at a profile or guest load: the stages played stay with the side.
  void initialize_keeping_stages();

  static constexpr auto fields() {
    using R = PlayerRecord;
    return std::tuple{field("ActiveModifiers", &R::ActiveModifiers),
                      field("Streams", &R::Streams),
                      field("HighScores", &R::HighScores),
                      field("Stages", &R::Stages),
                      field("KeptOptions", &R::KeptOptions),
                      field("EvalPanePrimary", &R::EvalPanePrimary),
                      field("EvalPaneSecondary", &R::EvalPaneSecondary),
                      field("Favorites", &R::Favorites)};
  }
};

// The song record of one stage.
struct GlobalStageRecord {
  std::string song;  // the song's folder, or in course mode the course's name
  double MusicRate = 1.0;
  static constexpr auto fields() {
    return std::tuple{field("song", &GlobalStageRecord::song),
                      field("MusicRate", &GlobalStageRecord::MusicRate)};
  }
};

// The game cycle's options. The music rate is the engine's: its song options hold it, and this
// record reads it from the Song level and writes it to the Preferred level (and with that to
// every level), keeping no copy. Until bound to the engine it reads 1 and drops writes.
class GlobalModifiers {
 public:
  void bind(GameOptions& engine) { engine_ = &engine; }
  double MusicRate() const;
  void SetMusicRate(double rate);
  static constexpr auto fields() {
    using R = GlobalModifiers;
    return std::tuple{accessor("MusicRate", &R::MusicRate, &R::SetMusicRate)};
  }

 private:
  GameOptions* engine_ = nullptr;
};

struct GlobalStages {
  int PlayedThisGame = 0;
  int Remaining = 3;
  std::map<int, GlobalStageRecord> Stats;
  static constexpr auto fields() {
    using R = GlobalStages;
    return std::tuple{field("PlayedThisGame", &R::PlayedThisGame),
                      field("Remaining", &R::Remaining), field("Stats", &R::Stats)};
  }
};

// The screens after the player options pages and after the continue prompt.
struct ScreensAfter {
  std::string PlayAgain = kScreenEvaluationSummary;
  std::string PlayerOptions = kScreenGameplay;
  std::string PlayerOptions2 = kScreenGameplay;
  std::string PlayerOptions3 = kScreenGameplay;
  static constexpr auto fields() {
    using R = ScreensAfter;
    return std::tuple{field("PlayAgain", &R::PlayAgain), field("PlayerOptions", &R::PlayerOptions),
                      field("PlayerOptions2", &R::PlayerOptions2),
                      field("PlayerOptions3", &R::PlayerOptions3)};
  }
};

struct GlobalRecord {
  GlobalModifiers ActiveModifiers;
  GlobalStages Stages;
  ScreensAfter ScreenAfter;
  int ContinuesRemaining = 0;
  std::string GameMode = "ITG";
  std::optional<std::string> ScreenshotTexture;
  std::map<std::string, double> MenuTimer;
  std::optional<double> TimeAtSessionStart;
  bool SampleMusicLoops = true;
  bool SampleMusicStartsImmediately = true;
  bool MusicWheelLocked = false;
  bool GameplayReloadCheck = false;
  double ColumnCueMinTime = 1.5;
  std::map<std::string, int> PrevScreenOptionsServiceRow;

  // Outside the reset.
  std::optional<int> active_color_index;  // set by the colour screen or a random colour
  int initial_color_index = 1;            // "TessalineColor" as it stood at the first load
  bool FastProfileSwitchInProgress = false;

  int ActiveColorIndex() const { return active_color_index.value_or(initial_color_index); }
  void SetActiveColorIndex(int index) { active_color_index = index; }

  // The values the reset takes from outside the table.
  struct ResetInputs {
    int songs_per_play = 3;
    std::string gameplay_screen = kScreenGameplay;
    int continues_allowed = 0;
    std::map<std::string, double> menu_timers;  // entry name -> seconds
    bool sample_music_loops = true;
    bool sample_music_starts_immediately = true;
  };
  void initialize(const ResetInputs& in);

  // The colour indices stand in the dump as the one in use.
  static constexpr auto fields() {
    using R = GlobalRecord;
    return std::tuple{field("ActiveModifiers", &R::ActiveModifiers),
                      field("Stages", &R::Stages),
                      field("ScreenAfter", &R::ScreenAfter),
                      field("ContinuesRemaining", &R::ContinuesRemaining),
                      field("GameMode", &R::GameMode),
                      field("ScreenshotTexture", &R::ScreenshotTexture),
                      field("MenuTimer", &R::MenuTimer),
                      field("TimeAtSessionStart", &R::TimeAtSessionStart),
                      field("SampleMusicLoops", &R::SampleMusicLoops),
                      field("SampleMusicStartsImmediately", &R::SampleMusicStartsImmediately),
                      field("MusicWheelLocked", &R::MusicWheelLocked),
                      field("GameplayReloadCheck", &R::GameplayReloadCheck),
                      field("ColumnCueMinTime", &R::ColumnCueMinTime),
                      field("PrevScreenOptionsServiceRow", &R::PrevScreenOptionsServiceRow),
                      accessor("ActiveColorIndex", &R::ActiveColorIndex, &R::SetActiveColorIndex),
                      field("FastProfileSwitchInProgress", &R::FastProfileSwitchInProgress)};
  }
};

// Names of the menu timer entries, each read from the theme preference "<name>MenuTimer".
extern const std::array<const char*, 7> kMenuTimerScreens;

// Per judgment: the score weight and the life change (nothing for a checkpoint's life).
struct JudgmentMetric {
  std::string judgment;  // "W1".."W5", "Miss", "LetGo", "Held", "HitMine", "CheckpointHit"
  double score = 0;
  std::optional<double> life;
};

struct ModeMetrics {
  std::vector<JudgmentMetric> judgments;
  double InitialValue = 0.5;
  const JudgmentMetric* find(std::string_view judgment) const;
};

struct ExWeights {
  double W0 = 3.5, W1 = 3, W2 = 2, W3 = 1, W4 = 0, W5 = 0, Miss = 0, LetGo = 0, Held = 1,
         HitMine = -1;
};

struct HardExWeights {
  double W010 = 3.5, Fantastic = 3, W2 = 1, Held = 1, HitMine = -1;
};

// One game mode's managed engine preferences, in table order.
using ModePreferences = std::vector<std::pair<std::string, Value>>;

// The event style's table (added right after the state table is built).
struct Zudi10Table;

struct TL {
  std::shared_ptr<PlayerRecord> P1 = std::make_shared<PlayerRecord>();
  std::shared_ptr<PlayerRecord> P2 = std::make_shared<PlayerRecord>();
  std::shared_ptr<GlobalRecord> Global = std::make_shared<GlobalRecord>();

  std::map<std::string, std::array<std::string, 6>> JudgmentColors;
  std::map<std::string, ModePreferences> Preferences;
  std::map<std::string, ModeMetrics> Metrics;
  qlv::ExWeights ExWeights;
  qlv::HardExWeights HardExWeights;
  std::vector<std::string> Colors;
  std::vector<std::string> DecorativeColors;
  std::shared_ptr<Zudi10Table> ZUDI10;

  // Keys other code adds at run time (the operator's chosen theme, ...): no reset touches them.
  std::map<std::string, Value> extra;

  PlayerRecord& operator[](PlayerNumber pn) { return pn == PlayerNumber::P1 ? *P1 : *P2; }
  const PlayerRecord& operator[](PlayerNumber pn) const {
    return pn == PlayerNumber::P1 ? *P1 : *P2;
  }

  // A table with empty records and the constant tables.
  static std::unique_ptr<TL> Build();
  // Carries over the records and every added key of the table that stood before.
  void TakeOver(const TL& old);

  const ModePreferences& ModePrefs(std::string_view mode) const;
  const ModePreferences* FindModePrefs(std::string_view mode) const;
  Value ModePref(std::string_view mode, std::string_view key) const;
};

// The whole table as JSON: "P1", "P2", "Global" with every field of their records.
Json ToJson(const TL& tl);
// Reads such a dump back into the table's records; a key left out keeps its value.
void FromJson(const Json& j, TL& tl);

constexpr auto ActiveModifiers::fields() {
  using R = ActiveModifiers;
  return std::tuple{field("SpeedModType", &R::SpeedModType),
                    field("SpeedMod", &R::SpeedMod),
                    field("JudgmentGraphic", &R::JudgmentGraphic),
                    field("ComboFont", &R::ComboFont),
                    field("HoldJudgment", &R::HoldJudgment),
                    field("NoteSkin", &R::NoteSkin, FieldFlags::OmitWhenAbsent),
                    field("NoteSkinVariant", &R::NoteSkinVariant, FieldFlags::OmitWhenAbsent),
                    field("Mini", &R::Mini),
                    field("BackgroundFilter", &R::BackgroundFilter),
                    field("JudgmentLayer", &R::JudgmentLayer),
                    field("VisualDelay", &R::VisualDelay),
                    field("HideTargets", &R::HideTargets),
                    field("HideSongBG", &R::HideSongBG),
                    field("HideCombo", &R::HideCombo),
                    field("HideLifebar", &R::HideLifebar),
                    field("HideScore", &R::HideScore),
                    field("HideDanger", &R::HideDanger),
                    field("HideComboExplosions", &R::HideComboExplosions),
                    field("FlashMiss", &R::FlashMiss),
                    field("FlashWayOff", &R::FlashWayOff),
                    field("FlashDecent", &R::FlashDecent),
                    field("FlashGreat", &R::FlashGreat),
                    field("FlashExcellent", &R::FlashExcellent),
                    field("FlashFantastic", &R::FlashFantastic),
                    field("SubtractiveScoring", &R::SubtractiveScoring),
                    field("MeasureCounter", &R::MeasureCounter),
                    field("MeasureCounterLeft", &R::MeasureCounterLeft),
                    field("MeasureCounterUp", &R::MeasureCounterUp),
                    field("HideLookahead", &R::HideLookahead),
                    field("MeasureLines", &R::MeasureLines),
                    field("DataVisualizations", &R::DataVisualizations),
                    field("TargetScore", &R::TargetScore),
                    field("ActionOnMissedTarget", &R::ActionOnMissedTarget),
                    field("Pacemaker", &R::Pacemaker),
                    field("LifeMeterType", &R::LifeMeterType),
                    field("NPSGraphAtTop", &R::NPSGraphAtTop),
                    field("JudgmentTilt", &R::JudgmentTilt),
                    field("TiltMultiplier", &R::TiltMultiplier),
                    field("ColumnCues", &R::ColumnCues),
                    field("ErrorBar", &R::ErrorBar),
                    field("ErrorBarUp", &R::ErrorBarUp),
                    field("ErrorBarMultiTick", &R::ErrorBarMultiTick),
                    field("ErrorBarTrim", &R::ErrorBarTrim),
                    field("HideEarlyDecentWayOffJudgments", &R::HideEarlyDecentWayOffJudgments),
                    field("HideEarlyDecentWayOffFlash", &R::HideEarlyDecentWayOffFlash),
                    field("TimingWindows", &R::TimingWindows),
                    field("ShowFaPlusWindow", &R::ShowFaPlusWindow),
                    field("ShowExScore", &R::ShowExScore),
                    field("ShowHardExScore", &R::ShowHardExScore),
                    field("ShowFaPlusPane", &R::ShowFaPlusPane),
                    field("NoteFieldOffsetX", &R::NoteFieldOffsetX),
                    field("NoteFieldOffsetY", &R::NoteFieldOffsetY),
                    field("NoteSkinChosen", &R::NoteSkinChosen, FieldFlags::OmitWhenAbsent)};
}

class System;

// Resets both player records and the global record, at the start of every game cycle.
void InitializeTessaline(System& sys);

}  // namespace qlv
