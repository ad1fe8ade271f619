#pragma once
// Each player's note-field aids frame, "NoteFieldContainer<P1|P2>": the aids drawn with the
// player's notes (miss flashes, the error bar, the measure counter, subtractive scoring, column
// cues and the modifier list, in that drawing order). As the screen starts it moves the
// player's note field by the player's offsets and sets the field's beat bars. Beside it the
// rules the aids share: the columns' places, which columns scroll in reverse and the counter
// font.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/state_table.hpp"
#include "look/widget.hpp"
#include "platform/game_options.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"

namespace qlv {

class System;

// The columns of one player's field as the engine's style reports them.
struct AidColumns {
  int count = 4;       // columns per player
  double width = 256;  // the field's width
  // The middle of column i (1 to count) from the field's middle, and a column's width.
  double x(int i) const { return (i - (count / 2.0 + 0.5)) * width / count; }
  double column_width() const { return width / count; }
};
AidColumns AidColumnsOf(const System& sys);

// Whether a column (1 to count) of the player's field scrolls in reverse: Reverse turns every
// column over, Alternate the even ones, Split those above count / 2 and Cross those with
// count / 4 < c <= count - count / 4; each only at exactly 1.
bool IsReversedColumn(const PlayerOptions& options, int count, int column);
bool IsReversedColumn(const System& sys, PlayerNumber pn, int column);

// The font the aids' counters (the break countdown, the measure counter, subtractive scoring)
// are drawn in, whatever the player's combo font.
std::string CounterFont(const System& sys, const std::string& combo_font);

// The note field's beat bars by `MeasureLines`: whether they are on, and the alphas of the
// measure, quarter, eighth and sixteenth lines.
struct BeatBars {
  bool on = false;
  std::array<double, 4> alphas{};
  friend bool operator==(const BeatBars&, const BeatBars&) = default;
};
BeatBars BeatBarsFor(const std::string& measure_lines);

// How far the player's offset options move the note field: across (player 1 to the left) and
// down.
struct FieldOffset {
  double x = 0, y = 0;
};
FieldOffset FieldOffsetOf(const ActiveModifiers& options, PlayerNumber pn);

// The widget (look/widget.hpp) of one quad per column that column cues and miss flashes light:
// at the player's field x, 80 down, scaled across by the mini zoom factor; each quad a column
// wide, reaching to the screen's foot and fading over its lower third, transparent; a reversed
// column turned over to reach up from the reversed receptors. Quads are named `prefix` and the
// column.
class ColumnLights : public Look::Widget {
 protected:
  ColumnLights(System& sys, PlayerNumber pn, std::string prefix)
      : Widget(sys), pn_(pn), prefix_(std::move(prefix)) {}
  // Places the root and makes the lights; a kind's own Build calls it first.
  void Build() override;
  // The light of drawn column `column` (from 1), or null outside the field.
  scene::Quad* light(int column) const;

  PlayerNumber pn_;
  std::vector<Part<scene::Quad>> lights_;

 private:
  std::string prefix_;
};

class NoteFieldAids {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);
};

// The layers a screen that plays a chart without the gameplay screen's underlay (practice)
// names in its configuration, each built for every human player: the aids frame, and the
// background filter behind the notes (on the gameplay screen the lane panel darkens instead).
namespace AidLayers {
inline constexpr const char* NoteFieldContainer = "NoteFieldContainer";
inline constexpr const char* BackgroundFilter = "BackgroundFilter";
void Install(System& sys);
}  // namespace AidLayers

}  // namespace qlv
