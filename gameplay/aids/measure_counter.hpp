#pragma once
// The measure counter: inside a stream the measures played out of its length ("5/16"), in a
// rest the measures left in brackets ("(3)"), and beside it, smaller and dimmer, the lengths of
// the next three segments.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/hud_layout.hpp"
#include "core/state_table.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The measure at the visible beat: the whole beat over 4 (beat 21 gives 5.25).
double MeasureOfBeat(double beat);
// Whether the count in the segment at `index` (from 1) has run past its length.
bool IsEndOfStream(double m, std::span<const SegmentRecord> segments, std::size_t index);

// One counter's text and its grey (hidden without a segment).
struct CounterText {
  std::string text;
  std::optional<double> grey;  // nothing: hidden
  friend bool operator==(const CounterText&, const CounterText&) = default;
};
CounterText GetTextForMeasure(double m, std::span<const SegmentRecord> segments, std::size_t index,
                              bool lookahead);

class MeasureCounter {
 public:
  // Nothing in the "Casual" game mode or with MeasureCounter "None".
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn, const HudPlacement& at);
};

}  // namespace qlv
