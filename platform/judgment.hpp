#pragma once
// One judgment of the engine, as its judgment message carries it, read into a fixed record
// (no allocation) and written back as the message's parameters.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

enum class TapResult {
  None,
  W1,
  W2,
  W3,
  W4,
  W5,
  Miss,
  HitMine,
  AvoidMine,
  CheckpointHit,
  CheckpointMiss,
  Other
};
inline constexpr std::size_t kTapResultCount = static_cast<std::size_t>(TapResult::Other) + 1;
// The results a tap's judgment counts among, best first: W1 to W5 and Miss.
inline constexpr std::array<TapResult, 6> kTapGrades{TapResult::W1, TapResult::W2, TapResult::W3,
                                                     TapResult::W4, TapResult::W5, TapResult::Miss};
enum class HoldResult { None, Held, LetGo, MissedHold, Other };
enum class NoteType { Tap, HoldHead, Lift, Mine, Other };

// "W1", "Miss", "HitMine", ... ("None" for none).
std::string_view ShortName(TapResult r);
std::string_view EngineName(TapResult r);   // "TapNoteScore_W1"
std::string_view EngineName(HoldResult r);  // "HoldNoteScore_Held"
std::string_view EngineName(NoteType t);    // "TapNoteType_Tap"
TapResult ParseTapResult(std::string_view engine_name);
HoldResult ParseHoldResult(std::string_view engine_name);
NoteType ParseNoteType(std::string_view engine_name);
// 1 to 5 for W1 to W5, else 0.
int GradeOf(TapResult r);

struct JudgedNote {
  int column = 1;  // from 1
  NoteType type = NoteType::Tap;
  TapResult result = TapResult::None;
  bool held = false;  // the note's result says it was held (a miss while holding)
  bool roll = false;  // a hold head whose body is a roll (its subtype)
};

inline constexpr std::size_t kMaxJudgedNotes = 16;

struct JudgmentEvent {
  std::optional<PlayerNumber> player;
  TapResult tap = TapResult::None;
  std::optional<HoldResult> hold;  // present only for a hold's or roll's result
  std::optional<double> offset;    // seconds, below 0 early
  bool early = false;
  TapResult early_result = TapResult::None;  // an early Decent or Way Off this note had
  std::optional<int> first_track;            // from 0
  std::array<JudgedNote, kMaxJudgedNotes> notes{};
  std::size_t note_count = 0;
  bool seeking = false;  // a replay is seeking

  void add_note(const JudgedNote& note) {
    if (note_count < notes.size()) notes[note_count++] = note;
  }
};

// A message's text field, empty when absent or not a text; the player a field names. Neither
// copies anything.
std::string_view TextField(const Value& params, std::string_view key);
std::optional<PlayerNumber> PlayerField(const Value& params, std::string_view key = "Player");

// Reads the judgment message's parameters; false for a value that is no table.
bool ReadJudgment(const Value& params, JudgmentEvent& out);
// The message's parameters for an event.
Value JudgmentParams(const JudgmentEvent& event);
// Which of the message's fields an event has (its optional fields, whether it has notes): two
// events of the same shape have their parameters in the same fields.
std::uint64_t JudgmentShape(const JudgmentEvent& event);
// Writes an event's parameters into a table that is empty or was written for an event of the
// same shape, in place. The notes' tables of columns left without a note go to `spare_notes`
// (when given), and a column that needs one takes a spare first: no allocation once the texts
// have had room for the longest and the spares for the most notes.
void WriteJudgmentParams(const JudgmentEvent& event, Table& params,
                         std::vector<Value>* spare_notes = nullptr);

}  // namespace qlv
