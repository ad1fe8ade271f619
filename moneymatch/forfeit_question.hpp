#pragma once
// The question gameplay asks when a player presses Back in a live money match: forfeit the
// match, or keep playing. This is its state and its answers alone; the gameplay layer shows it,
// holds the asking player's buttons back from the engine while it is open and sends the forfeit.
//
// Only the asking player answers: their own buttons, and side by side their own taps (a tap
// belongs to the player on whose half of the screen it lands), so the other player's Start or
// tap never gives up a match for them.

#include <optional>

#include "platform/types.hpp"

namespace qlv::moneymatch {

enum class QuestionButton { KeepPlaying = 1, Forfeit = 2 };
enum class QuestionKey { Left, Right, Start, Back, Other };

// What an answer asks of the layer.
enum class QuestionStep {
  Nothing,
  Moved,        // the focus moved: the common "value" sound
  KeepPlaying,  // close the question, the buttons reach the engine again
  Forfeit,      // send the forfeit
};

struct ForfeitQuestion {
  static constexpr double kSettle = 0.3;  // no answer counts this soon after it opened

  std::optional<PlayerNumber> asking;
  bool busy = false;
  double opened = 0;
  QuestionButton focus = QuestionButton::KeepPlaying;

  bool Open() const { return asking.has_value(); }
  // Opens for the side (else the master player); false where it cannot open now.
  bool Ask(std::optional<PlayerNumber> side, PlayerNumber master, bool match_current, double now);
  // A first press of a button by a player.
  QuestionStep Press(PlayerNumber pn, QuestionKey key, double now);
  // A tap on one of the buttons (none: missed them), by the player whose side it came from
  // (none with one player here: any tap counts).
  QuestionStep Tap(std::optional<QuestionButton> hit, std::optional<PlayerNumber> by, double now);
  void Close();

 private:
  bool Answers(double now) const { return Open() && !busy && now - opened >= kSettle; }
  QuestionStep PressFocused();
};

// Side by side, the player a tap at x belongs to: the half of the screen it lands on.
std::optional<PlayerNumber> TapSide(double x, double screen_w, bool side_by_side);

}  // namespace qlv::moneymatch
