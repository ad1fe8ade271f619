/*
 * Turns a chart into a time-ordered list of things to judge, then answers each with a typed event.
 * Loading builds the list; after that the caller asks what is due and judges or skips it, which
 * moves a shared cursor on. Results come from a script with separate cursors for taps, holds and
 * mines, and a row's result is kept by note so that the hold's end can read it.
 */
#include "host/play/judge.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/files/preferences.hpp"
#include "host/screens/routine_play.hpp"

namespace qlv::host {
namespace {

constexpr double kRowTolerance = 1e-6;  // notes this close in time form one row

double NumberOr(const Value& v, double fallback) {
  return v.is_number() ? v.as_number() : fallback;
}

}  // namespace

// The bound is inclusive and the sign is ignored. With half-widths 0.02, 0.04 and 0.1 and W2 off,
// -0.03 gives W3. The cast needs W1 to W5 to be numbered 1 to 5.
TapResult JudgmentWindows::classify(double offset) const {
  const double magnitude = std::fabs(offset);
  for (std::size_t i = 0; i < seconds.size(); ++i)
    if (enabled[i] && magnitude <= seconds[i]) return static_cast<TapResult>(i + 1);
  return TapResult::Miss;
}

double JudgmentWindows::offset_of(TapResult result) const {
  const int grade = GradeOf(result);
  if (grade <= 1) return 0.0;
  const auto i = static_cast<std::size_t>(grade - 1);
  return (seconds[i - 1] + seconds[i]) / 2;
}

// The addition comes after the scaling: 0.04 at scale 1.5 plus 0.01 gives 0.07. A width that is no
// number counts as 0 before the addition.
JudgmentWindows WindowsOf(const HostPreferences& prefs, const std::array<bool, 5>& enabled) {
  const double scale = NumberOr(prefs.get("TimingWindowScale"), 1);
  const double add = NumberOr(prefs.get("TimingWindowAdd"), 0);
  JudgmentWindows w;
  w.enabled = enabled;
  for (std::size_t i = 0; i < w.seconds.size(); ++i)
    w.seconds[i] =
        NumberOr(prefs.get("TimingWindowSecondsW" + std::to_string(i + 1)), 0) * scale + add;
  return w;
}

// The chart is kept by pointer, so it must outlive its use here. The script's cursors are not
// reset: another load goes on from where they stand.
void Judge::load(const Steps* steps, int columns, bool only_own, const JudgmentWindows& windows) {
  steps_ = steps;
  windows_ = windows;
  judged_.clear();
  next_ = 0;
  head_results_.clear();
  if (!steps_) return;
  const std::vector<Steps::Note>& notes = steps_->notes;
  head_results_.assign(notes.size(), TapResult::None);
  // An index, not a pointer, since each push may move the list's storage; the largest value means
  // no row yet.
  std::size_t current_row = static_cast<std::size_t>(-1);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const Steps::Note& n = notes[i];
    if (only_own && RoutineOwner(n.column, columns) != pn_) continue;
    if (n.type == 4) {
      judged_.push_back({Judged::Kind::Mine, n.second, i, 1});
      continue;
    }
    Judged* row = current_row < judged_.size() ? &judged_[current_row] : nullptr;
    // A row is stored as a first note and a count, so a mine or another player's note in between
    // starts a new row.
    if (row && row->first + row->count == i &&
        std::fabs(notes[row->first].second - n.second) < kRowTolerance) {
      ++row->count;
    } else {
      current_row = judged_.size();
      judged_.push_back({Judged::Kind::Row, n.second, i, 1});
    }
    if (n.type == 2 || n.type == 3) judged_.push_back({Judged::Kind::HoldEnd, n.end_second, i, 1});
  }
  // Stable, so a hold's end at the same second as its head stays behind it and finds the head's
  // result.
  std::stable_sort(judged_.begin(), judged_.end(),
                   [](const Judged& a, const Judged& b) { return a.second < b.second; });
}

std::optional<double> Judge::last_second() const {
  if (judged_.empty()) return std::nullopt;
  return judged_.back().second;
}

const Judged* Judge::due(double second) const {
  if (next_ >= judged_.size() || judged_[next_].second > second) return nullptr;
  return &judged_[next_];
}

// Does not check the cursor: call it only after `due` has answered non-null.
JudgmentEvent Judge::judge_due() {
  const Judged& j = judged_[next_++];
  switch (j.kind) {
    case Judged::Kind::HoldEnd:
      return judge_hold_end(j);
    case Judged::Kind::Mine:
      return judge_mine(j);
    case Judged::Kind::Row:
      break;
  }
  return judge_row(j);
}

JudgmentEvent Judge::judge_row(const Judged& j) {
  JudgmentScript::Tap tap;
  if (next_tap_ < script_.taps.size()) tap = script_.taps[next_tap_++];
  JudgmentEvent e;
  e.player = pn_;
  if (tap.result == TapResult::None) {
    // Judged by its offset; without one it is a miss.
    e.offset = tap.offset.value_or(0);
    e.tap = tap.offset ? windows_.classify(*tap.offset) : TapResult::Miss;
  } else {
    // A result alone is hit late, in the middle of its window.
    e.offset = windows_.offset_of(tap.result);
    const int grade = GradeOf(tap.result);
    const bool in_force = grade > 0 && windows_.enabled[static_cast<std::size_t>(grade - 1)];
    // A scripted W2 with W2 off and half-widths 0.02, 0.04 and 0.1 gets offset 0.03 and becomes
    // W3. Grade 0 results stand as scripted.
    e.tap = grade == 0 || in_force ? tap.result : windows_.classify(*e.offset);
  }
  e.early = e.offset && *e.offset < 0;
  const std::vector<Steps::Note>& notes = steps_->notes;
  e.first_track = notes[j.first].column;
  for (std::size_t i = j.first; i < j.first + j.count; ++i) {
    head_results_[i] = e.tap;
    // Chart columns count from 0, the event's from 1.
    e.add_note({notes[i].column + 1, notes[i].type == 1 ? NoteType::Tap : NoteType::HoldHead, e.tap,
                false, notes[i].type == 3});
  }
  return e;
}

JudgmentEvent Judge::judge_hold_end(const Judged& j) {
  const Steps::Note& note = steps_->notes[j.first];
  JudgmentEvent e;
  e.player = pn_;
  e.tap = head_results_[j.first];
  // A missed head uses up no scripted hold result; the next hold gets it.
  if (e.tap == TapResult::Miss) {
    e.hold = HoldResult::MissedHold;
  } else {
    e.hold = next_hold_ < script_.holds.size() ? script_.holds[next_hold_++] : HoldResult::Held;
  }
  e.first_track = note.column;
  e.add_note(
      {note.column + 1, NoteType::HoldHead, e.tap, *e.hold == HoldResult::Held, note.type == 3});
  return e;
}

JudgmentEvent Judge::judge_mine(const Judged& j) {
  const Steps::Note& note = steps_->notes[j.first];
  JudgmentEvent e;
  e.player = pn_;
  e.tap = next_mine_ < script_.mines.size() ? script_.mines[next_mine_++] : TapResult::AvoidMine;
  e.first_track = note.column;
  e.add_note({note.column + 1, NoteType::Mine, e.tap, false});
  return e;
}

}  // namespace qlv::host
