#pragma once
// The credit roll (`ScreenCredits`): the engine's stock roll of lines, which scroll up one line
// every kCreditLineSeconds after a lead-in of kCreditLeadInLines and run out kCreditRunOutLines
// after the last. What the system lays over it (a card at its end) reads it through this.

#include "platform/screen_abilities.hpp"

namespace qlv {

inline constexpr double kCreditLineSeconds = 0.5;
inline constexpr int kCreditLeadInLines = 4;
inline constexpr int kCreditRunOutLines = 15;

class CreditRoll {
 public:
  virtual ~CreditRoll() = default;
  // How many lines the roll scrolls.
  virtual int line_count() const = 0;
  // Seconds from the screen's start until the roll has run out.
  double run_seconds() const {
    return kCreditLineSeconds * (line_count() - 1 + kCreditLeadInLines + kCreditRunOutLines);
  }
  // Fades the roll out over that many seconds (something laid over it takes its place).
  virtual void fade_out(double seconds) = 0;
};

QLV_SCREEN_ABILITY(CreditRoll, CreditRoll);

}  // namespace qlv
