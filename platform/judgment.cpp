/*
 * Translates judgments between the engine's parameter tables and JudgmentEvent, with the enum
 * names both directions share. ReadJudgment takes a table apart through small lookups that turn an
 * absent or wrongly typed field into an empty result, so a partial table still reads.
 * WriteJudgmentParams does the reverse and can refill a table that was used before, recycling the
 * note tables inside it. It sets keys but does not erase them, so JudgmentShape tells whether two
 * events fill the same optional keys.
 */
#include "platform/judgment.hpp"

#include <algorithm>
#include <iterator>

#include "platform/engine_names.hpp"

namespace qlv {
namespace {

// Other shares its row with the engine's Invalid name, and unknown names also parse to Other, so
// an unknown name read and written again comes out as "TapNoteScore_Invalid".
constexpr EngineNames<TapResult, 12> kTapNames{{{
    {TapResult::None, "TapNoteScore_None"},
    {TapResult::W1, "TapNoteScore_W1"},
    {TapResult::W2, "TapNoteScore_W2"},
    {TapResult::W3, "TapNoteScore_W3"},
    {TapResult::W4, "TapNoteScore_W4"},
    {TapResult::W5, "TapNoteScore_W5"},
    {TapResult::Miss, "TapNoteScore_Miss"},
    {TapResult::HitMine, "TapNoteScore_HitMine"},
    {TapResult::AvoidMine, "TapNoteScore_AvoidMine"},
    {TapResult::CheckpointHit, "TapNoteScore_CheckpointHit"},
    {TapResult::CheckpointMiss, "TapNoteScore_CheckpointMiss"},
    {TapResult::Other, "TapNoteScore_Invalid"},
}}};
// ShortName cuts this many characters without comparing them, so each name in the table above has
// to start with it.
constexpr std::string_view kTapPrefix = "TapNoteScore_";

constexpr EngineNames<HoldResult, 5> kHoldNames{{{
    {HoldResult::None, "HoldNoteScore_None"},
    {HoldResult::Held, "HoldNoteScore_Held"},
    {HoldResult::LetGo, "HoldNoteScore_LetGo"},
    {HoldResult::MissedHold, "HoldNoteScore_MissedHold"},
    {HoldResult::Other, "HoldNoteScore_Invalid"},
}}};
constexpr EngineNames<NoteType, 5> kNoteTypes{{{
    {NoteType::Tap, "TapNoteType_Tap"},
    {NoteType::HoldHead, "TapNoteType_HoldHead"},
    {NoteType::Lift, "TapNoteType_Lift"},
    {NoteType::Mine, "TapNoteType_Mine"},
    {NoteType::Other, "TapNoteType_Invalid"},
}}};

// Gives a pointer into the table rather than a copy, so it must not outlive the entry; null means
// the key is absent.
const Value* Field(const Table& t, std::string_view key) {
  auto it = t.fields.find(key);
  return it == t.fields.end() ? nullptr : &it->second;
}
// The view owns no text, so the value has to outlive it.
std::string_view TextOf(const Value* v) {
  return v && v->is_text() ? std::string_view(v->as_text()) : std::string_view();
}
std::optional<double> NumberOf(const Value* v) {
  if (v && v->is_number()) return v->as_number();
  return std::nullopt;
}
bool TruthOf(const Value* v) {
  return v && v->truthy();
}

}  // namespace

std::string_view TextField(const Value& params, std::string_view key) {
  return params.is_table() ? TextOf(Field(params.as_table(), key)) : std::string_view();
}

std::optional<PlayerNumber> PlayerField(const Value& params, std::string_view key) {
  return ParsePlayer(TextField(params, key));
}

// Cuts the prefix by length: "TapNoteScore_W1" loses 13 characters and leaves "W1".
std::string_view ShortName(TapResult r) {
  return EngineName(r).substr(kTapPrefix.size());
}

std::string_view EngineName(TapResult r) {
  return kTapNames.name(r);
}
std::string_view EngineName(HoldResult r) {
  return kHoldNames.name(r);
}
std::string_view EngineName(NoteType t) {
  return kNoteTypes.name(t);
}

TapResult ParseTapResult(std::string_view name) {
  // An absent field arrives as empty text and must stay distinct from an unknown name: the first
  // is None, the second Other.
  if (name.empty()) return TapResult::None;
  return kTapNames.parse(name).value_or(TapResult::Other);
}
HoldResult ParseHoldResult(std::string_view name) {
  return kHoldNames.parse(name).value_or(HoldResult::Other);
}
NoteType ParseNoteType(std::string_view name) {
  return kNoteTypes.parse(name).value_or(NoteType::Other);
}

// W1 to W5 give 1 to 5. Everything else gives 0, Miss included, so 0 must not be taken for a rank
// ahead of W1.
int GradeOf(TapResult r) {
  switch (r) {
    case TapResult::W1:
      return 1;
    case TapResult::W2:
      return 2;
    case TapResult::W3:
      return 3;
    case TapResult::W4:
      return 4;
    case TapResult::W5:
      return 5;
    default:
      return 0;
  }
}

bool ReadJudgment(const Value& params, JudgmentEvent& out) {
  // The reset comes first so that a reused event keeps nothing of the previous one, even when the
  // answer is false.
  out = JudgmentEvent{};
  if (!params.is_table()) return false;
  const Table& t = params.as_table();
  out.player = ParsePlayer(TextOf(Field(t, "Player")));
  out.tap = ParseTapResult(TextOf(Field(t, "TapNoteScore")));
  // The result stays unset unless there is text, since ParseHoldResult would turn an empty name
  // into Other and make a tap look like it had a hold result.
  if (const Value* hold = Field(t, "HoldNoteScore"); hold && hold->is_text())
    out.hold = ParseHoldResult(hold->as_text());
  out.offset = NumberOf(Field(t, "TapNoteOffset"));
  out.early = TruthOf(Field(t, "Early"));
  out.early_result = ParseTapResult(TextOf(Field(t, "EarlyTapNoteScore")));
  if (std::optional<double> track = NumberOf(Field(t, "FirstTrack")))
    out.first_track = SaturatingInt(*track);
  out.seeking = TruthOf(Field(t, "IsReplaySeeking"));
  if (const Value* notes = Field(t, "Notes"); notes && notes->is_table()) {
    const Table& by_column = notes->as_table();
    for (std::size_t i = 0; i < by_column.array.size(); ++i) {
      const Value& note = by_column.array[i];
      // Skipped entries still count towards the column: with an empty first entry and a note in
      // the second, that note gets column 2.
      if (!note.is_table()) continue;
      const Table& n = note.as_table();
      out.add_note(
          JudgedNote{static_cast<int>(i) + 1, ParseNoteType(TextOf(Field(n, "TapNoteType"))),
                     ParseTapResult(TextOf(Field(n, "TapNoteScore"))), TruthOf(Field(n, "Held")),
                     TextOf(Field(n, "TapNoteSubType")) == "TapNoteSubType_Roll"});
    }
  }
  return true;
}

Value JudgmentParams(const JudgmentEvent& e) {
  Value params = Value::table();
  WriteJudgmentParams(e, params.as_table());
  return params;
}

// Sets one bit for each optional key that WriteJudgmentParams would write; TapNoteScore and Early
// are written for every event and need none. An event with only a player and an offset has bits 0
// and 2, which is 5; with notes it adds bit 6 and is 69. The conditions here must match those in
// the writer, or a table refilled for an equal shape could keep a stale key.
std::uint64_t JudgmentShape(const JudgmentEvent& e) {
  std::uint64_t shape = 0;
  const bool parts[] = {e.player.has_value(),      e.hold.has_value(),
                        e.offset.has_value(),      e.early_result != TapResult::None,
                        e.first_track.has_value(), e.seeking,
                        e.note_count > 0};
  for (std::size_t i = 0; i < std::size(parts); ++i)
    if (parts[i]) shape |= std::uint64_t{1} << i;
  return shape;
}

void WriteJudgmentParams(const JudgmentEvent& e, Table& t, std::vector<Value>* spare_notes) {
  if (e.player) t.set_text("Player", EngineName(*e.player));
  t.set_text("TapNoteScore", EngineName(e.tap));
  if (e.hold) t.set_text("HoldNoteScore", EngineName(*e.hold));
  if (e.offset) t.set("TapNoteOffset", *e.offset);
  t.set("Early", e.early);
  if (e.early_result != TapResult::None)
    t.set_text("EarlyTapNoteScore", EngineName(e.early_result));
  if (e.first_track) t.set("FirstTrack", *e.first_track);
  if (e.seeking) t.set("IsReplaySeeking", true);
  // An event without notes leaves any "Notes" already in the table untouched.
  if (e.note_count == 0) return;
  auto it = t.fields.find(std::string_view("Notes"));
  if (it == t.fields.end() || !it->second.is_table())
    it = t.fields.insert_or_assign(std::string("Notes"), Value::table()).first;
  std::vector<Value>& by_column = it->second.as_table().array;
  // The array reaches up to the highest column used: notes in columns 2 and 4 give four entries,
  // with the first and third empty.
  int highest = 0;
  for (std::size_t i = 0; i < e.note_count; ++i) highest = std::max(highest, e.notes[i].column);
  // A column without a note of this event holds nothing; its table, if it had one, is kept
  // among the spares for a later note.
  auto has_note = [&](std::size_t c) {
    return std::any_of(e.notes.begin(), e.notes.begin() + static_cast<std::ptrdiff_t>(e.note_count),
                       [&](const JudgedNote& n) { return n.column == static_cast<int>(c) + 1; });
  };
  // Runs before the resize, which would otherwise destroy the tables of columns past the new end
  // instead of saving them as spares.
  for (std::size_t c = 0; c < by_column.size(); ++c) {
    if (has_note(c) || !by_column[c].is_table()) continue;
    if (spare_notes) spare_notes->push_back(std::move(by_column[c]));
    // A moved-from value has no promised content, so the column is emptied explicitly to read as
    // having no note.
    by_column[c] = Value();
  }
  by_column.resize(static_cast<std::size_t>(std::max(highest, 0)));
  for (std::size_t i = 0; i < e.note_count; ++i) {
    const JudgedNote& n = e.notes[i];
    // Columns count from 1, so anything lower has no entry to go to. Two notes in one column share
    // its table, and the later one wins.
    if (n.column < 1) continue;
    Value& note = by_column[static_cast<std::size_t>(n.column - 1)];
    if (!note.is_table()) {
      // A spare that nobody else holds, else a new table.
      while (spare_notes && !spare_notes->empty() && !note.is_table()) {
        // A table still held elsewhere would change under its holder if it were refilled, so a
        // shared spare is dropped from the list and the next one tried.
        if (spare_notes->back().table_ptr().use_count() == 1) note = std::move(spare_notes->back());
        spare_notes->pop_back();
      }
      if (!note.is_table()) note = Value::table();
    }
    // All four keys are set each time, so a recycled table shows nothing of its earlier note.
    note.as_table().set_text("TapNoteType", EngineName(n.type));
    note.as_table().set_text("TapNoteScore", EngineName(n.result));
    note.as_table().set("Held", n.held);
    // Only a hold head has a subtype; the roll flag on any other type is not written and reads
    // back as false.
    note.as_table().set_text("TapNoteSubType", n.type != NoteType::HoldHead
                                                   ? "TapNoteSubType_Invalid"
                                               : n.roll ? "TapNoteSubType_Roll"
                                                        : "TapNoteSubType_Hold");
  }
}

}  // namespace qlv
