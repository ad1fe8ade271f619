#pragma once
// The error bar: how early or late every tap was. "Colorful" draws the timing windows as
// coloured segments from the most exact in the middle outwards and marks each hit with a tick
// at its offset; "Monochrome" is the same bar in one colour, its height held to the place's
// limit; "Text" shows EARLY or LATE for a hit outside the top window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hud_layout.hpp"
#include "look/widget.hpp"
#include "platform/color.hpp"
#include "platform/judgment.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// What the bar's windows are made from.
struct ErrorBarFacts {
  std::string game_mode = "ITG";
  std::string trim = "Off";  // ErrorBarTrim
  bool fa_plus = false;      // ShowFaPlusWindow
  std::array<bool, 5> windows{true, true, true, true, true};
  std::array<double, 5> sizes{};  // GetTimingWindow 1..5
  double fa_plus_w1 = 0, fa_plus_w2 = 0;
  std::array<Color, 5> colors{};  // the mode's judgment colours
};

struct BarWindow {
  double size = 0;  // seconds
  Color color;
  friend bool operator==(const BarWindow&, const BarWindow&) = default;
};

// Whether a result is left off the trimmed bar.
bool TrimmedResult(TapResult r, const std::string& trim, const std::string& game_mode);
// The windows drawn, inner first: the split Fantastic's two when asked.
std::vector<BarWindow> BarWindows(const ErrorBarFacts& f);
// Screen units per second of offset: 80 over the widest window drawn; 0 when none is.
double BarScale(const std::vector<BarWindow>& windows);
// The Text style's threshold: the first window that is on (the FA+ W1 with the split).
double TextThreshold(const ErrorBarFacts& f);

// Which hits draw: an early hit (unless trimmed); an engine judgment of a tap, not trimmed, and
// not the final judgment of a note already drawn as an early Decent or Way Off.
bool ErrorBarDraws(const JudgmentEvent& e, bool early_hit, bool trims, const ErrorBarFacts& f);

// The segment of `window` (0 the split Fantastic's inner half, else 1 to 5) among the windows
// drawn, counted over those that are on and untrimmed; nothing when it is not drawn.
std::optional<std::size_t> BarSegment(const ErrorBarFacts& f, int window);

// The player's bar: a widget (look/widget.hpp) that follows the player's engine judgments and
// early hits; each style draws them its own way.
class ErrorBar : public Look::Widget {
 public:
  // Nothing in the "Casual" game mode or with ErrorBar "None".
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn,
                                            const ErrorBarPlacement& place);

 protected:
  ErrorBar(System& sys, PlayerNumber pn, const ErrorBarPlacement& place, ErrorBarFacts facts);
  // The root on the player's field at the place's height, and the hits followed.
  void Build() override;
  // A hit of the player's (an early hit when told so).
  virtual void Draw(const JudgmentEvent& e, bool early_hit) = 0;

  PlayerNumber pn_;
  ErrorBarPlacement place_;
  ErrorBarFacts facts_;
};

}  // namespace qlv
