#pragma once
// What each stage keeps of a player's play beyond the engine's totals: the EX counts with the
// W0 Fantastics apart (broadcast live as ExCountsChanged), every timed tap judgment's offset,
// each column's judgments, when and where the player failed, and the time spent on the screen.
// The give-up check fails the players who left early or let the engine play for them, and the
// white count goes into the play's high score.
//
// Each tracker is a display object that draws nothing: it hears the engine's messages while the
// screen is up and writes into the player's record of the stage being played (Stats entry
// PlayedThisGame + 1), which the overlay makes empty just before the trackers load.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/state_table.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// ---- Pure cores ----------------------------------------------------------------------------

// Counts one judgment; whether a count changed. `w0` and `w010` say whether the judgment lies
// in those windows; outside "ITG" mode (FA+) every grade counts one higher.
bool AddToExCounts(ExCounts& counts, const JudgmentEvent& e, bool itg_mode, bool w0, bool w010);

// The offset entry of a judgment: nothing for a hold's result or a judgment without an offset.
std::optional<SequentialOffset> OffsetEntryOf(const JudgmentEvent& e, double second,
                                              bool require_step_on_hold_heads);

struct ColumnCount {
  std::array<int, 6> W{};  // W0..W5
  int Miss = 0;
  int MissBecauseHeld = 0;
  std::array<int, 6> Early{};  // W0..W5
  friend bool operator==(const ColumnCount&, const ColumnCount&) = default;
};
// Counts a judgment's notes into their columns (from 1; others are skipped); a hold's result
// counts nothing, its head having been counted when it was hit. `w0` says whether
// the judgment lies in the W0 window; `fa_plus_pane` whether the player counts W0 apart.
void AddToColumns(std::vector<ColumnCount>& columns, const JudgmentEvent& e, bool w0,
                  bool fa_plus_pane);
// The record's `column_judgments`: a list of {W0..W5, Miss, MissBecauseHeld, Early {W0..W5}}.
Value ColumnJudgmentsValue(std::span<const ColumnCount> columns);

struct FailTimeInputs {
  double rate = 1;
  double visible_seconds = 0;  // the player's music position
  double visible_beat = 0;
  double song_last_second = 0;
  bool course = false;
  std::vector<double> trail_last_seconds;  // each course song's last second
  int course_index = 0;                    // the current course song, from 0
  std::span<const int> notes_per_measure;
  std::span<const SegmentRecord> measures;
};
struct FailTime {
  double DeathSecond = 0;
  double TotalSeconds = 0;
  double GraphPercentage = 0;  // 0 when the song or course has no length
  std::optional<std::string> DeathMeasures;
};
FailTime FailTimeOf(const FailTimeInputs& in);

struct GiveUpInputs {
  std::optional<bool> engine_gave_up;
  double music_seconds = 0;
  double song_last_second = 0;
  bool course = false;
  int course_index = 0;
  int trail_entries = 0;
  bool workout = false;
};
bool IsGiveUp(const GiveUpInputs& in);

// The white count to keep: never above a 100% score's already kept on the chart at the same
// percentage, for a persistent profile.
int WhiteCountToKeep(int whites, double percent_dp, bool persistent,
                     std::span<const KeptHighScore> kept);

// ---- The pieces ----------------------------------------------------------------------------

// The player's record of the stage being played; made when missing.
PlayerStageRecord& CurrentStageRecord(System& sys, PlayerNumber pn);
// Replaces that record by an empty one (the same object stays in place).
void MakeEmptyStageRecord(System& sys, PlayerNumber pn);

enum class TrackerSet { Gameplay, Embed, Replay };

// The trackers of one player for the overlay, in their order (time, offsets, EX counts, fail
// time, columns), as one frame named "Trackers<P1|P2>"; the set picks which are built. In the
// "Casual" game mode only the time and fail-time trackers are built.
std::unique_ptr<scene::Frame> StageTrackers(System& sys, PlayerNumber pn, TrackerSet set);

// The give-up check (`FailOnHoldStart`): one for the screen.
std::unique_ptr<scene::Frame> FailOnHoldStart(System& sys);

// Writes each human player's white count into the play's high score ("ITG" mode only), and in
// the routine style the routine's (the players' whites together) into the routine's; a failed
// play (or routine) is left as it is.
void WriteWhiteCounts(System& sys);

}  // namespace qlv
