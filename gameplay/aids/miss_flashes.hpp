#pragma once
// Miss flashes: a column of the player's note field lights briefly in the judgment's colour
// when a note in it is judged with a result the player chose to see flashed.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/state_table.hpp"
#include "gameplay/aids/aids_frame.hpp"
#include "platform/color.hpp"
#include "platform/judgment.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// From the column an event names (from 1) to the column drawn, under Flip and Invert; nothing
// when both are on, or either with other than 4 or 8 columns.
std::optional<std::vector<int>> FlashColumnMapping(bool flip, bool invert, int columns);

// A result's flash: its colour and fade, when the player's option for it is on.
struct ColumnFlash {
  Color color;
  double fade = 0;
  friend bool operator==(const ColumnFlash&, const ColumnFlash&) = default;
};
std::optional<ColumnFlash> FlashFor(TapResult tap, std::optional<HoldResult> hold,
                                    const ActiveModifiers& options);

// The player's miss flashes ("MissFlashes"): the column lights flashed for each judgment (and
// early hit) the player's options flash, through the drawn columns' mapping.
class MissFlashes final : public ColumnLights {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);
  MissFlashes(System& sys, PlayerNumber pn, std::vector<int> mapping)
      : ColumnLights(sys, pn, "Flash"), mapping_(std::move(mapping)) {}

 private:
  void Build() override;
  void Flash(TapResult tap, std::optional<HoldResult> hold, int column);

  std::vector<int> mapping_;
};

}  // namespace qlv
