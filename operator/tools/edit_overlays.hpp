#pragma once
// The layers on the chart editor (`ScreenEdit underlay`: its help down the left, a section at a
// time, and the heading over the editor's information at the right) and on practice
// (`ScreenPractice underlay`: its shorter help; `ScreenPractice overlay`: the "PRACTICE MODE"
// label, each player's background filter, note-field aids and a proxy of the notes while the
// chart plays, and the first player's notes-per-second graph while editing). Each shows and
// hides its pieces as the editor switches between editing, playing and recording.

#include <span>
#include <string_view>
#include "operator/context.hpp"

namespace qlv::EditOverlays {

// A help section: its name (the language strings "<name>Label" and "<name>Text") and how far
// below the help area's top it starts.
struct HelpSection {
  std::string_view name;
  double offset;
};
std::span<const HelpSection> EditorHelp();
std::span<const HelpSection> PracticeHelp();

struct Point {
  double x = 0, y = 0;
};
// Where an editor help section stands: clear of the touch Back button (`back_bottom` its foot,
// `back_right` its right edge; both 0 without touch), below it upright, the first section
// beside it and the others under it lying down.
Point EditorSectionAt(double offset, bool first, bool portrait, double back_bottom,
                      double back_right);

// The practice graph: `thickness` across, `length` down the screen from (x, y).
struct Graph {
  double thickness = 0, length = 0, x = 0, y = 0;
};
// For a screen w x h, a note field `field_w` wide and the style's name.
Graph GraphFor(double w, double h, double field_w, std::string_view style);

void InstallEditOverlays(const OperatorContext& cx);

}  // namespace qlv::EditOverlays
