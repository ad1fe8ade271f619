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

#include <nlohmann/json.hpp>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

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
};

struct SegmentRecord {
  int streamStart = 0;
  int streamEnd = 0;  // exclusive
  bool isBreak = false;
  friend bool operator==(const SegmentRecord&, const SegmentRecord&) = default;
};

struct CueColumn {
  int colNum = 0;
  bool isMine = false;
};

struct CueRecord {
  double startTime = 0;
  double duration = 0;
  std::vector<CueColumn> columns;
};

// Statistics of the chart the player has selected.
struct Streams {
  std::vector<int> NotesPerMeasure;
  double PeakNPS = 0;
  std::vector<double> NPSperMeasure;
  std::vector<CueRecord> ColumnCues;
  int Crossovers = 0, Footswitches = 0, Sideswitches = 0, Jacks = 0, Brackets = 0;
  std::vector<SegmentRecord> Measures;
};

// The EX tracker's counts for one stage.
struct ExCounts {
  int W0 = 0, W1 = 0, W2 = 0, W3 = 0, W4 = 0, W5 = 0, Miss = 0, HitMine = 0, Held = 0, LetGo = 0;
  int W0_total = 0, W010 = 0, W010_total = 0;
};

// One timed tap judgment: music second, offset in seconds (nothing: "Miss"), and whether the
// note needed no step.
struct SequentialOffset {
  double second = 0;
  std::optional<double> offset;
  bool no_step = false;
};

// The per-stage player record. Gameplay fills the first fields during the song; the results
// complete it. Fields of later subsystems that have no typed home yet live in `extra`.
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
  Value extra = Value::table(true);
};

struct PlayerRecord {
  qlv::ActiveModifiers ActiveModifiers;
  qlv::Streams Streams;
  struct {
    bool EnteringName = false;
    std::string Name;
  } HighScores;
  struct {
    std::map<int, PlayerStageRecord> Stats;  // by stage number, from 1
  } Stages;
  std::optional<std::string> PlayerOptionsString;
  int EvalPanePrimary = 1;
  int EvalPaneSecondary = 5;
  std::vector<std::string> Favorites;

  // The reset: every field takes a fresh value.
  void initialize();
  // The reset at a profile or guest load: the stages played stay with the side.
  void initialize_keeping_stages();
};

// The song record of one stage.
struct GlobalStageRecord {
  std::string song;  // the song's (or course's) folder
  double MusicRate = 1.0;
};

struct GlobalRecord {
  struct {
    double MusicRate = 1.0;
  } ActiveModifiers;
  struct {
    int PlayedThisGame = 0;
    int Remaining = 3;
    std::map<int, GlobalStageRecord> Stats;
  } Stages;
  struct {
    std::string PlayAgain = "ScreenEvaluationSummary";
    std::string PlayerOptions = "ScreenGameplay";
    std::string PlayerOptions2 = "ScreenGameplay";
    std::string PlayerOptions3 = "ScreenGameplay";
  } ScreenAfter;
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
    std::string gameplay_screen = "ScreenGameplay";
    int continues_allowed = 0;
    std::map<std::string, double> menu_timers;  // entry name -> seconds
    bool sample_music_loops = true;
    bool sample_music_starts_immediately = true;
  };
  void initialize(const ResetInputs& in);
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

// The whole table as JSON: "P1", "P2", "Global" with every field.
nlohmann::json ToJson(const PlayerRecord& r);
nlohmann::json ToJson(const GlobalRecord& g);
nlohmann::json ToJson(const TL& tl);
nlohmann::json ValueToJson(const Value& v);

}  // namespace qlv
