/*
 * Builds a column of five meter boxes over a translucent plate and refills their texts in place.
 * DifficultyGrid creates the actors once, blank; Redraw then finds each text by name and fills it
 * from the window that StepsToDisplay returns. Song and chart messages only queue
 * RedrawStepsDisplay on the frame, whose handler does the filling. In the auto style the frame is
 * returned hidden, with no handlers attached.
 */
#include "songselect/difficulty_grid.hpp"

#include <string>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "songselect/chart_window.hpp"
#include "songselect/overlay_shared.hpp"

namespace qlv {
namespace {

constexpr int kRows = 5;
constexpr Color kUnset = Look::Rgb(0x182025);

void Redraw(System& sys, scene::Frame& grid) {
  const ChartWindow window = StepsToDisplay(sys);
  for (int n = 1; n <= kRows; ++n) {
    auto* meter = grid.child_as<scene::Text>("Meter_" + std::to_string(n));
    if (!meter) continue;
    const auto at = static_cast<std::size_t>(n - 1);
    // Row n takes slot n - 1; a slot past the window's end or a null one blanks the row, so a
    // window of 3 leaves rows 4 and 5 empty.
    const Steps* chart = at < window.size() ? window[at] : nullptr;
    if (chart) {
      meter->settext(std::to_string(chart->meter));
      meter->diffuse(ChartColor(sys, chart->difficulty));
    } else {
      meter->settext("");
      meter->diffuse(kUnset);
    }
  }
}

}  // namespace

double GridRowY(int row) {
  // Row 3 is the middle: row 1 gives -60 and row 5 gives 60, leaving 2 units between the 28-unit
  // boxes.
  return (row - 3) * 30.0;
}

std::unique_ptr<scene::Frame> DifficultyGrid(System& sys) {
  const bool auto_style = ThemePrefText(sys, "PreferredStyle") == "auto";
  const double cx = sys.svc.display.width() / 2;
  auto root =
      std::make_unique<scene::Frame>(scene::Frame::make()
                                         .name("StepsDisplayList")
                                         .xy(cx - 26, SSMLayout::ColumnHeight(sys) / 2 + 67));
  root->add(scene::Quad::make()
                .name("Plate")
                .size(32, 152)
                .diffuse(Look::Rgb(0x1e282f))
                .diffusealpha(0.5));
  auto& grid = root->add(scene::Frame::make().name("Grid"));
  for (int n = 1; n <= kRows; ++n) {
    grid.add(scene::Quad::make()
                 .name("MeterBackground_" + std::to_string(n))
                 .size(28, 28)
                 .y(GridRowY(n))
                 .diffuse(Look::Rgb(0x0f0f0f)));
    grid.add(scene::Text::make(Look::Fonts.Display22)
                 .name("Meter_" + std::to_string(n))
                 .y(GridRowY(n))
                 .zoom(0.6)
                 .maxwidth(26 / 0.6)
                 .diffuse(kUnset));
  }
  if (auto_style) {
    root->visible(false);
    return root;
  }
  // The grid belongs to root, which also holds the handler, so this pointer lasts as long as the
  // handler.
  scene::Frame* g = &grid;
  auto redraw = [&sys, g](scene::Actor&) { Redraw(sys, *g); };
  root->on("RedrawStepsDisplay", redraw);
  root->on("On", [](scene::Actor& a) { a.queuecommand("RedrawStepsDisplay"); });
  for (const char* message :
       {"CurrentSongChanged", "CurrentStepsP1Changed", "CurrentStepsP2Changed"})
    root->on(message, [](scene::Actor& a) { a.queuecommand("RedrawStepsDisplay"); });
  return root;
}

}  // namespace qlv
