/*
 * Keeps the state of the forfeit question and turns presses and taps into steps for the caller to
 * carry out. Ask opens it for one side, and Press and Tap heed that side alone. An answer does not
 * close it: the caller does that with Close, and sets `busy` itself.
 */
#include "moneymatch/forfeit_question.hpp"

namespace qlv::moneymatch {

bool ForfeitQuestion::Ask(std::optional<PlayerNumber> side, PlayerNumber master, bool match_current,
                          double now) {
  // Asking again while it is open changes neither the asking player nor the settling time.
  if (Open() || busy || !match_current) return false;
  asking = side.value_or(master);
  opened = now;
  focus = QuestionButton::KeepPlaying;
  return true;
}

QuestionStep ForfeitQuestion::PressFocused() {
  return focus == QuestionButton::Forfeit ? QuestionStep::Forfeit : QuestionStep::KeepPlaying;
}

QuestionStep ForfeitQuestion::Press(PlayerNumber pn, QuestionKey key, double now) {
  // Answers goes first: it proves `asking` is set before it is read.
  if (!Answers(now) || pn != *asking) return QuestionStep::Nothing;
  switch (key) {
    case QuestionKey::Left:
    case QuestionKey::Right:
      focus =
          focus == QuestionButton::Forfeit ? QuestionButton::KeepPlaying : QuestionButton::Forfeit;
      return QuestionStep::Moved;
    case QuestionKey::Start:
      return PressFocused();
    case QuestionKey::Back:
      return QuestionStep::KeepPlaying;
    case QuestionKey::Other:
      break;
  }
  return QuestionStep::Nothing;
}

QuestionStep ForfeitQuestion::Tap(std::optional<QuestionButton> hit, std::optional<PlayerNumber> by,
                                  double now) {
  if (!hit || !Answers(now) || (by && *by != *asking)) return QuestionStep::Nothing;
  focus = *hit;
  return PressFocused();
}

void ForfeitQuestion::Close() {
  asking.reset();
  busy = false;
  focus = QuestionButton::KeepPlaying;
}

std::optional<PlayerNumber> TapSide(double x, double screen_w, bool side_by_side) {
  if (!side_by_side) return std::nullopt;
  // The exact middle is P2's: x 640 of 1280.
  return x < screen_w / 2 ? PlayerNumber::P1 : PlayerNumber::P2;
}

}  // namespace qlv::moneymatch
