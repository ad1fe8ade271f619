/*
 * Records what happens to a player during a stage and writes it to that stage's record, which the
 * end of play reads to settle fails and white counts. The pure functions come first and work on
 * plain inputs; the Trackers widget feeds them from the engine's messages. A judgment is heard
 * once, its windows are told once, and it is then passed to the offset, EX and column trackers in
 * turn. EX counts go straight into the record as they change, while offsets and columns are
 * gathered in the widget and written at "Off". FailOnHoldStart and WriteWhiteCounts stand apart
 * and act on the engine's own results.
 */
#include "gameplay/stage_trackers.hpp"

#include <algorithm>
#include <cmath>

#include "core/ex_score.hpp"
#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "core/typed_reads.hpp"
#include "look/widget.hpp"

namespace qlv {
namespace {

// A number that may have come out of a division by nothing: 0 unless finite.
double Finite(double v) {
  return std::isfinite(v) ? v : 0.0;
}

int* GradeSlot(std::array<int, 6>& grades, int grade) {
  // Null for a grade outside 0 to 5, so callers test the slot before counting.
  return grade >= 0 && grade <= 5 ? &grades[static_cast<std::size_t>(grade)] : nullptr;
}

}  // namespace

// ---- Pure cores ----------------------------------------------------------------------------

bool AddToExCounts(ExCounts& c, const JudgmentEvent& e, bool itg_mode, bool w0, bool w010) {
  // An event with a hold result is settled here and returns, so its tap result is never counted.
  // The return value tells whether a count changed, which HearEx uses to decide whether to send.
  if (e.hold) {
    switch (*e.hold) {
      case HoldResult::Held:
        ++c.Held;
        return true;
      case HoldResult::LetGo:
      case HoldResult::MissedHold:
        ++c.LetGo;
        return true;
      default:
        return false;
    }
  }
  bool changed = false;
  // Counted beside the grade below, not instead of it, so one judgment can raise W010, W010_total
  // and a grade's count.
  if (w010) {
    ++c.W010;
    ++c.W010_total;
    changed = true;
  }
  // W0 to W5; outside "ITG" mode the engine's W1 already is the W0 window, so every grade
  // counts one higher.
  static constexpr std::array<int ExCounts::*, 6> kGrades{
      &ExCounts::W0, &ExCounts::W1, &ExCounts::W2, &ExCounts::W3, &ExCounts::W4, &ExCounts::W5};
  int* slot = nullptr;
  if (const int grade = GradeOf(e.tap); grade > 0) {
    // W0_total rises in "ITG" mode alone; WriteWhiteCounts later takes it away from the engine's
    // W1 count.
    if (itg_mode && grade == 1 && w0) ++c.W0_total;
    // In "ITG" mode a W1 inside the W0 window goes to W0 and the other grades keep their own
    // number. In other modes each moves down one: W1 goes to W0 and W5 to W4, so the W5 count is
    // not used there.
    const int index = itg_mode ? (grade == 1 && w0 ? 0 : grade) : grade - 1;
    slot = &(c.*kGrades[static_cast<std::size_t>(index)]);
  } else if (e.tap == TapResult::Miss) {
    slot = &c.Miss;
  } else if (e.tap == TapResult::HitMine) {
    slot = &c.HitMine;
  }
  if (slot) ++*slot;
  return changed || slot != nullptr;
}

std::optional<SequentialOffset> OffsetEntryOf(const JudgmentEvent& e, double second,
                                              bool require_step_on_hold_heads) {
  // Holds and judgments without an offset leave no entry.
  if (e.hold || !e.offset) return std::nullopt;
  SequentialOffset entry;
  entry.second = second;
  const bool missed = e.tap == TapResult::Miss || e.tap == TapResult::CheckpointMiss;
  // A miss keeps its entry and its second but has no offset, so it still has its place in the
  // order.
  if (!missed) entry.offset = e.offset;
  // Starts false for an event without notes, which would otherwise pass as being made up of hold
  // heads only.
  bool only_heads = e.note_count > 0;
  for (std::size_t i = 0; i < e.note_count; ++i)
    only_heads = only_heads && e.notes[i].type == NoteType::HoldHead;
  // Marks entries that needed no step: checkpoint hits, and rows of nothing but hold heads when
  // the game does not ask for a step on them. A row with a tap and a hold head still counts as
  // stepped.
  entry.no_step = e.tap == TapResult::CheckpointHit || (!require_step_on_hold_heads && only_heads);
  return entry;
}

void AddToColumns(std::vector<ColumnCount>& columns, const JudgmentEvent& e, bool w0,
                  bool fa_plus_pane) {
  // A hold's or roll's result carries its head again: the head was counted when it was hit.
  if (e.hold) return;
  const bool miss = e.tap == TapResult::Miss;
  int grade = GradeOf(e.tap);
  // A miss also has no grade, so it must be let through by name.
  if (grade == 0 && !miss) return;  // not a grade the columns count
  const int early = GradeOf(e.early_result);
  for (std::size_t i = 0; i < e.note_count; ++i) {
    const JudgedNote& note = e.notes[i];
    if (note.type != NoteType::Tap && note.type != NoteType::HoldHead &&
        note.type != NoteType::Lift)
      continue;
    // Columns count from 1, and a note outside the player's columns is passed over.
    if (note.column < 1 || static_cast<std::size_t>(note.column) > columns.size()) continue;
    ColumnCount& col = columns[static_cast<std::size_t>(note.column - 1)];
    // A note with an early result can raise two Early counts, one for its final grade and one for
    // its early one. Early W4 and then W2 raises Early[2] and Early[4]; a final W4 or W5 adds
    // nothing of its own. A miss is kept out because its grade of 0 would land in the W0 slot.
    if (e.early_result != TapResult::None) {
      if (w0)
        ++col.Early[0];
      else if (!miss && grade != 4 && grade != 5)
        ++col.Early[static_cast<std::size_t>(grade)];
      // The test for above 0 keeps an early result without a grade from being counted as W0.
      if (int* slot = GradeSlot(col.Early, early); slot && early > 0) ++*slot;
    }
    // Slot 0 is used only when the pane shows the W0 window; otherwise such a hit stays under its
    // own grade.
    const int counted = fa_plus_pane && w0 ? 0 : grade;
    if (miss)
      ++col.Miss;
    else
      ++col.W[static_cast<std::size_t>(counted)];
    // Counted on top of Miss, so it is the part of the misses where the panel was held. Lifts are
    // left out.
    if (note.type != NoteType::Lift && miss && note.held) ++col.MissBecauseHeld;
  }
}

Value ColumnJudgmentsValue(std::span<const ColumnCount> columns) {
  static constexpr std::array<const char*, 6> kGrades{"W0", "W1", "W2", "W3", "W4", "W5"};
  std::vector<Value> list;
  list.reserve(columns.size());
  for (const ColumnCount& c : columns) {
    Value entry = Value::table(true);
    Value early = Value::table(true);
    // The names and the count arrays share one index, so their order must stay W0 to W5.
    for (std::size_t g = 0; g < kGrades.size(); ++g) {
      entry.as_table().set(kGrades[g], c.W[g]);
      early.as_table().set(kGrades[g], c.Early[g]);
    }
    entry.as_table().set("Miss", c.Miss);
    entry.as_table().set("MissBecauseHeld", c.MissBecauseHeld);
    entry.as_table().set("Early", early);
    list.push_back(entry);
  }
  return Value::list(std::move(list));
}

FailTime FailTimeOf(const FailTimeInputs& in) {
  // A rate of 0, below 0 or not finite counts as 1, which keeps the divisions below sound.
  const double rate = in.rate > 0 && std::isfinite(in.rate) ? in.rate : 1.0;
  FailTime out;
  std::vector<double> cumulative;
  if (in.course) {
    // Holds the second at which each song of the course ends, at the music rate. Songs of 100 and
    // 120 seconds at a rate of 2 give 50 and 110.
    double sum = 0;
    for (double last : in.trail_last_seconds)
      cumulative.push_back(sum += std::max(0.0, last) / rate);
  }
  const auto index = static_cast<std::size_t>(std::max(0, in.course_index));
  out.DeathSecond = Finite(in.visible_seconds / rate);
  // Adds the songs already finished. With the ends at 50 and 110, failing 30 music seconds into
  // the second song at a rate of 2 gives 15 + 50 = 65.
  if (in.course && index > 0 && index - 1 < cumulative.size())
    out.DeathSecond += cumulative[index - 1];
  out.TotalSeconds = in.course ? (cumulative.empty() ? 0.0 : cumulative.back())
                               : std::max(0.0, in.song_last_second) / rate;
  out.TotalSeconds = Finite(out.TotalSeconds);
  // The graph's share is measured to the end of the song being played, not to the end of the
  // course. The fail at 65 with that song ending at 110 gives about 0.59, even if more songs
  // follow.
  const double until = in.course
                           ? (index < cumulative.size() ? cumulative[index] : out.TotalSeconds)
                           : out.TotalSeconds;
  out.GraphPercentage = until > 0 ? Finite(out.DeathSecond / until) : 0.0;

  // Four beats make a measure, so beat 37 lies in measure 9, counted from 0. The range is tested
  // while the value is still a double, so the cast to int only sees an index into the chart; a
  // beat before the first measure returns without DeathMeasures.
  const double measure_f = std::floor(Finite(in.visible_beat) / 4);
  if (measure_f < 0 || measure_f >= static_cast<double>(in.notes_per_measure.size())) return out;
  const int measure = static_cast<int>(measure_f);
  // A measure with fewer than 16 notes is not taken as part of a stream, so DeathMeasures stays
  // empty.
  if (in.notes_per_measure[static_cast<std::size_t>(measure)] < 16) return out;
  for (const SegmentRecord& s : in.measures) {
    // The start belongs to the stream and the end does not. Failing in measure 9 of a stream from
    // 8 to 16 gives "2/8".
    if (measure >= s.streamStart && measure < s.streamEnd) {
      out.DeathMeasures = std::to_string(measure - s.streamStart + 1) + "/" +
                          std::to_string(s.streamEnd - s.streamStart);
      break;
    }
  }
  return out;
}

bool IsGiveUp(const GiveUpInputs& in) {
  if (in.workout) return false;
  // The index counts from 0, so this is true while at least one entry is still to come: index 1 of
  // 3 entries counts as giving up, index 2 goes on to the tests below.
  if (in.course && in.course_index + 1 < in.trail_entries) return true;
  if (in.engine_gave_up) return *in.engine_gave_up;
  // Used only when the engine gives no answer: ending before the song's last second is giving up.
  return in.music_seconds < in.song_last_second;
}

int WhiteCountToKeep(int whites, double percent_dp, bool persistent,
                     std::span<const KeptHighScore> kept) {
  int keep = whites;
  if (!persistent) return keep;
  // Only kept scores at exactly full percent count, and only when this play is full as well. With
  // 5 whites and full scores kept at 3 and 8 the result is 3; a play below full keeps its 5.
  for (const KeptHighScore& score : kept)
    if (score.percent_dp == percent_dp && score.percent_dp == 1.0)
      keep = std::min(keep, score.score);
  return keep;
}

// ---- The pieces ----------------------------------------------------------------------------

PlayerStageRecord& CurrentStageRecord(System& sys, PlayerNumber pn) {
  // The stage being played is one past those finished, so after two stages this is record 3. Once
  // PlayedThisGame goes up, the same call names another record.
  return sys.player(pn).Stages.Stats[sys.global().Stages.PlayedThisGame + 1];
}

void MakeEmptyStageRecord(System& sys, PlayerNumber pn) {
  CurrentStageRecord(sys, pn) = PlayerStageRecord{};
}

namespace {

constexpr std::array<std::pair<const char*, int ExCounts::*>, 13> kExFields{{
    {"W0", &ExCounts::W0},
    {"W1", &ExCounts::W1},
    {"W2", &ExCounts::W2},
    {"W3", &ExCounts::W3},
    {"W4", &ExCounts::W4},
    {"W5", &ExCounts::W5},
    {"Miss", &ExCounts::Miss},
    {"HitMine", &ExCounts::HitMine},
    {"Held", &ExCounts::Held},
    {"LetGo", &ExCounts::LetGo},
    {"W0_total", &ExCounts::W0_total},
    {"W010", &ExCounts::W010},
    {"W010_total", &ExCounts::W010_total},
}};

// The live score message, made once: every send writes the numbers in place.
struct ExMessage {
  // The constructor must put in each key that send writes, because put changes only keys that are
  // already there and passes over others without a word.
  Value params = Value::table();
  Value counts = Value::table(true);
  explicit ExMessage(PlayerNumber pn) {
    params.as_table().set("Player", EngineName(pn));
    for (const auto& [name, member] : kExFields) counts.as_table().set(name, 0);
    params.as_table().set("ExCounts", counts);
    for (const char* key : {"ExScore", "HardExScore", "ActualPoints", "ActualPossible"})
      params.as_table().set(key, 0);
  }
  static void put(Table& t, std::string_view key, double v) {
    auto it = t.fields.find(key);
    if (it != t.fields.end()) it->second = Value(v);
  }
  void send(System& sys, PlayerNumber pn, const ExCounts& c) {
    Table& ct = counts.as_table();
    for (const auto& [name, member] : kExFields) put(ct, name, c.*member);
    const ExScoreResult ex = CalculateExScore(sys, pn, &c);
    Table& t = params.as_table();
    put(t, "ExScore", ex.score);
    put(t, "HardExScore", CalculateHardExScore(sys, pn, &c));
    put(t, "ActualPoints", ex.points);
    put(t, "ActualPossible", ex.possible);
    sys.svc.messages.broadcast("ExCountsChanged", params);
  }
};

bool ForPlayer(const JudgmentEvent& e, PlayerNumber pn) {
  // An event that names no player belongs to neither.
  return e.player && *e.player == pn;
}

// One of the engine's judgments of the player, as every tracker hears it: the judge's event
// with its windows told once.
struct HeardJudgment {
  // A reference, good only while the message is being handled; trackers must copy out what they
  // keep.
  const JudgmentEvent& event;
  bool w0 = false, w010 = false;  // a W1 inside the W0, the W010 window
};

int ColumnsPerPlayer(const System& sys) {
  const Style* style = sys.svc.style.current_style();
  // Without a style there are no columns, and AddToColumns then finds no place for a note.
  return style ? std::max(0, style->columns_per_player) : 0;
}

// The music second of the judgment from the start of the course's first song.
double CourseSecond(const System& sys, PlayerNumber pn) {
  double second = sys.svc.position.music_seconds();
  if (!sys.svc.style.is_course_mode()) return second;
  const Trail* trail = sys.svc.selection.current_trail(pn);
  const int index = sys.svc.selection.course_entry_index();
  if (!trail) return second;
  // Adds the full lengths of the entries before the current one, in music seconds without the
  // rate. At index 2, after songs of 100 and 120 seconds, a judgment 30 seconds in lies at 250. An
  // entry without a song adds nothing.
  for (int i = 0; i < index && static_cast<std::size_t>(i) < trail->entries.size(); ++i)
    if (const Song* song = trail->entries[static_cast<std::size_t>(i)].song)
      second += song->last_second;
  return second;
}

std::size_t ChartNoteCount(const System& sys, PlayerNumber pn) {
  const Steps* steps = sys.svc.selection.current_steps(pn);
  return steps ? steps->notes.size() : 0;
}

// A player's trackers: a widget that keeps what each tracker counts as its own, each tracker a
// frame of its own with its ending; the judgment is heard once for all of them.
class Trackers final : public Look::Widget {
 public:
  Trackers(System& sys, PlayerNumber pn, TrackerSet set)
      : Widget(sys),
        pn_(pn),
        live_(set != TrackerSet::Replay),
        casual_(sys.global().GameMode == "Casual"),
        ex_message_(pn) {}

 private:
  void Build() override {
    // A replay leaves out the time and fail trackers, and "Casual" leaves out the offsets, EX
    // counts and columns. A casual player therefore needs no judgment handler, and Build returns
    // before adding it.
    if (live_) AddTimeTracker();
    if (!casual_) AddOffsetTracker();
    if (!casual_) AddExTracker();
    if (live_) AddFailTimeTracker();
    if (!casual_) AddColumnTracker();
    if (casual_) return;
    // Each of the engine's judgments of the player has its windows told once, for every
    // tracker that hears it.
    on(root(), "Judgment", [this] {
      System& sys = this->sys();
      const JudgmentEvent* event = EngineJudgment(sys);
      if (!event || !ForPlayer(*event, pn_)) return;
      // The windows are worked out here for all three trackers, so they cannot disagree about the
      // same judgment.
      const HeardJudgment heard{*event, IsW0Judgment(sys, *event, pn_),
                                IsW010Judgment(sys, *event, pn_)};
      HearOffset(heard);
      HearEx(heard);
      HearColumns(heard);
    });
  }

  // The time spent in gameplay, from the screen's start to its end.
  void AddTimeTracker() {
    const Part<scene::Frame> f = add(scene::Frame::make().name("TrackTimeSpentInGameplay"));
    on(*f, "On", [this] { start_ = sys().svc.clock.seconds(); });
    on(*f, "Off", [this] {
      CurrentStageRecord(sys(), pn_).duration = Finite(sys().svc.clock.seconds() - start_);
    });
  }

  // The offsets of the judgments in their order.
  void AddOffsetTracker() {
    // Makes room for the chart's notes ahead of time, so the list seldom has to grow during play.
    offsets_.reserve(ChartNoteCount(sys(), pn_));
    require_step_on_hold_heads_ = MetricBool(sys(), "Player", "RequireStepOnHoldHeads", true);
    const Part<scene::Frame> f = add(scene::Frame::make().name("JudgmentOffsetTracking"));
    on(*f, "ReplayReset", [this] { offsets_.clear(); });
    // The record gets the offsets only here; until then they exist in the widget alone.
    on(*f, "Off", [this] { CurrentStageRecord(sys(), pn_).sequential_offsets = offsets_; });
  }
  void HearOffset(const HeardJudgment& j) {
    if (auto entry = OffsetEntryOf(j.event, CourseSecond(sys(), pn_), require_step_on_hold_heads_))
      offsets_.push_back(*entry);
  }

  // The EX counts, told to every listener as they change.
  void AddExTracker() {
    // Kept for the whole stage, so the counts go on to this record even while others look theirs
    // up by stage number.
    record_ = &CurrentStageRecord(sys(), pn_);
    const Part<scene::Frame> f = add(scene::Frame::make().name("TrackExScoreJudgments"));
    on(*f, "On", [this] { record_->ex_counts = ExCounts{}; });
    on(*f, "ReplayReset", [this] {
      record_->ex_counts = ExCounts{};
      // Sends the zeros as well, so that listeners go back to the start with the counts.
      ex_message_.send(sys(), pn_, *record_->ex_counts);
    });
  }
  void HearEx(const HeardJudgment& j) {
    System& sys = this->sys();
    if (IsAutoplay(sys, pn_)) return;
    // The record's counts are optional and may have been emptied by MakeEmptyStageRecord; they
    // then start again from zero.
    if (!record_->ex_counts) record_->ex_counts = ExCounts{};
    ExCounts& counts = *record_->ex_counts;
    const bool itg = sys.global().GameMode == "ITG";
    if (AddToExCounts(counts, j.event, itg, j.w0, j.w010)) ex_message_.send(sys, pn_, counts);
  }

  // Where and when the player failed.
  void AddFailTimeTracker() {
    const Part<scene::Frame> f = add(scene::Frame::make().name("TrackFailTime"));
    on(*f, "HealthStateChanged", [this](scene::Actor&, const Value& params) {
      // The message comes for either player, so the other one's is passed over here.
      if (PlayerField(params, "PlayerNumber") != pn_) return;
      if (TextField(params, "HealthState") != "HealthState_Dead") return;
      Failed();
    });
  }
  void Failed() {
    System& sys = this->sys();
    FailTimeInputs in;
    in.rate = sys.global().ActiveModifiers.MusicRate();
    in.visible_seconds = sys.svc.position.music_seconds();
    in.visible_beat = sys.svc.position.song_beat();
    const Song* song = sys.svc.selection.current_song();
    in.song_last_second = song ? song->last_second : 0;
    in.course = sys.svc.style.is_course_mode();
    // An entry without a song still adds a 0, so the list keeps the same positions as the course
    // entries and course_index stays valid for it.
    if (const Trail* trail = sys.svc.selection.current_trail(pn_); trail && in.course)
      for (const TrailEntry& entry : trail->entries)
        in.trail_last_seconds.push_back(entry.song ? entry.song->last_second : 0);
    in.course_index = sys.svc.selection.course_entry_index();
    const Streams& streams = sys.player(pn_).Streams;
    in.notes_per_measure = streams.NotesPerMeasure;
    in.measures = streams.Measures;
    const FailTime t = FailTimeOf(in);
    PlayerStageRecord& record = CurrentStageRecord(sys, pn_);
    record.TotalSeconds = t.TotalSeconds;
    record.DeathSecond = t.DeathSecond;
    record.GraphPercentage = t.GraphPercentage;
    // Written only when the fail came inside a stream; otherwise the record's field is left as it
    // was.
    if (t.DeathMeasures) record.DeathMeasures = *t.DeathMeasures;
  }

  // The judgments of each column, while the player lives.
  void AddColumnTracker() {
    FreshColumns();
    const Part<scene::Frame> f = add(scene::Frame::make().name("PerColumnJudgmentTracking"));
    on(*f, "ReplayReset", [this] { FreshColumns(); });
    on(*f, "Off", [this] {
      CurrentStageRecord(sys(), pn_).column_judgments = ColumnJudgmentsValue(columns_);
    });
  }
  void FreshColumns() {
    columns_.assign(static_cast<std::size_t>(ColumnsPerPlayer(sys())), ColumnCount{});
  }
  void HearColumns(const HeardJudgment& j) {
    const System& sys = this->sys();
    // Column counts stop at the player's death, while the offsets and EX counts go on. Without a
    // gameplay service nothing says the player is dead, so counting continues.
    if (sys.svc.gameplay && sys.svc.gameplay->health(pn_) == HealthState::Dead) return;
    const ActiveModifiers& o = sys.player(pn_).ActiveModifiers;
    AddToColumns(columns_, j.event, j.w0, o.ShowFaPlusWindow && o.ShowFaPlusPane);
  }

  PlayerNumber pn_;
  bool live_, casual_;
  double start_ = 0;
  std::vector<SequentialOffset> offsets_;
  bool require_step_on_hold_heads_ = true;
  PlayerStageRecord* record_ = nullptr;  // the stage's record, which the state table keeps
  ExMessage ex_message_;
  std::vector<ColumnCount> columns_;
};

}  // namespace

std::unique_ptr<scene::Frame> StageTrackers(System& sys, PlayerNumber pn, TrackerSet set) {
  return Look::Widget::Mount<Trackers>(sys, "Trackers" + std::string(ShortName(pn)), pn, set).first;
}

std::unique_ptr<scene::Frame> FailOnHoldStart(System& sys) {
  // Shared by both handlers. It remembers that autoplay was on at any judgment, so switching it
  // off before the end does not clear the mark.
  auto autoplay_seen = std::make_shared<std::array<bool, 2>>();
  return std::make_unique<scene::Frame>(
      scene::Frame::make()
          .name("FailOnHoldStart")
          .on("Judgment",
              [&sys, autoplay_seen](scene::Actor&) {
                const JudgmentEvent* event = EngineJudgment(sys);
                if (event && event->player && IsAutoplay(sys, *event->player))
                  (*autoplay_seen)[static_cast<std::size_t>(*event->player)] = true;
              })
          .on("Off", [&sys, autoplay_seen](scene::Actor&) {
            if (!sys.svc.gameplay) return;
            GiveUpInputs in;
            in.engine_gave_up = sys.svc.gameplay->gave_up();
            in.music_seconds = sys.svc.position.music_seconds();
            const Song* song = sys.svc.selection.current_song();
            in.song_last_second = song ? song->last_second : 0;
            in.course = sys.svc.style.is_course_mode();
            in.course_index = sys.svc.selection.course_entry_index();
            if (const Trail* trail =
                    sys.svc.selection.current_trail(sys.svc.players.master_player()))
              in.trail_entries = static_cast<int>(trail->entries.size());
            in.workout = sys.functions.call(fn::Workout::On);
            // Giving up fails each enabled player, while autoplay fails only the player it was
            // seen on.
            const bool give_up = IsGiveUp(in);
            for (PlayerNumber pn : kPlayers)
              if (sys.svc.players.is_player_enabled(pn) &&
                  (give_up || (*autoplay_seen)[static_cast<std::size_t>(pn)]))
                sys.svc.gameplay->fail_player(pn);
          }));
}

void WriteWhiteCounts(System& sys) {
  if (sys.global().GameMode != "ITG" || !sys.svc.gameplay) return;
  Gameplay& gameplay = *sys.svc.gameplay;
  int routine_whites = 0;
  for (PlayerNumber pn : kPlayers) {
    if (!sys.svc.players.is_human_player(pn)) continue;
    const PlayerStageRecord& record = CurrentStageRecord(sys, pn);
    // The engine's W1 count includes the hits inside the W0 window, so taking W0_total away leaves
    // the whites: 500 W1 with 480 of them in W0 leaves 20.
    const int w0 = record.ex_counts ? record.ex_counts->W0_total : 0;
    const PlayerStageStats& stats = sys.svc.stages.current_stage_stats(pn);
    const int whites = stats.tap_count(TapResult::W1) - w0;
    // Added before the test for a failed play, so the routine total includes both players' whites
    // even if one of them failed.
    routine_whites += whites;
    // A failed play keeps no white count: only a passed one can stand for a quint.
    if (stats.failed) continue;
    const std::vector<KeptHighScore> kept = gameplay.high_scores(pn);
    gameplay.set_play_score(pn, WhiteCountToKeep(whites, gameplay.percent_dance_points(pn),
                                                 gameplay.profile_persistent(pn), kept));
  }
  // The routine's statistics by the same rule: both players' whites, against the master
  // player's scores for the chart.
  const Style* style = sys.svc.style.current_style();
  // Only a passed play in the style shared by two players goes on to write a routine score.
  const PlayerStageStats* routine = sys.svc.stages.routine_stage_stats();
  if (!style || style->type != StyleType::TwoPlayersSharedSides || !routine || routine->failed)
    return;
  const PlayerNumber master = sys.svc.players.master_player();
  const std::vector<KeptHighScore> kept = gameplay.high_scores(master);
  gameplay.set_routine_score(WhiteCountToKeep(routine_whites, routine->percent_dp,
                                              gameplay.profile_persistent(master), kept));
}

}  // namespace qlv
