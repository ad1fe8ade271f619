/*
 * Keeps a fixed pool of row objects and moves them to match the scoreboard it is given. Build must
 * run before the first Draw, since it makes the parts that Fill and HideUnassigned dereference and
 * sizes keys_. A Draw then runs Assign, which turns entries into row numbers, Fill once per entry,
 * and HideUnassigned, which reads the used_ flags Assign left. Row numbers start at 1 while rows_
 * and used_ are indexed from 0, hence the subtractions.
 */
#include "together/standings_board.hpp"

#include <cstdio>

#include "platform/multiplayer.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/text.hpp"
#include "together/helpers.hpp"

namespace qlv::together {
namespace {

constexpr const char* kRowFont = "Common Normal";
constexpr double kSlide = 0.25;

// A number in a format of at most a few characters, into a buffer that stays small enough for
// the text's own storage.
std::string_view Printed(char (&buffer)[24], const char* format, double value) {
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  // snprintf returns the length the full text would have had, so a cut text is capped at the 23
  // characters stored, and an error gives an empty view.
  return std::string_view(
      buffer, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1) : 0);
}

double WidthOf(scene::Text& measure, std::string_view text) {
  measure.settext(text);
  return measure.width();
}

}  // namespace

void StandingsBoard::Build(scene::Frame& into) {
  scene::Text& measure = into.add(scene::Text::make(kRowFont).name("Measure").visible(false));
  font_.line = measure.settext("0").height();
  font_.w16 = WidthOf(measure, "16");
  font_.w_score = WidthOf(measure, "100.00%");
  font_.w_plain = WidthOf(measure, "100.00");
  font_.w_ex = WidthOf(measure, "EX 100.00");
  // Written as a negation so that NaN is caught along with zero and negatives; the layout divides
  // by this height.
  if (!(font_.line > 0)) font_.line = 1;
  for (std::size_t i = 0; i < kMaxRows; ++i) {
    Row& row = rows_[i];
    scene::Frame& frame = into.add(scene::Frame::make().name("Row" + std::to_string(i + 1)));
    frame.visible(false).reservetweens(4);
    row.frame = Look::Part<scene::Frame>(frame);
    row.wash = Look::Part<scene::Quad>(
        frame.add(scene::Quad::make().name("Wash").diffuse(wash_).visible(false)));
    // Only the theme's form has a marker, so Fill must touch it under the same test.
    if (form_ == Form::Theme)
      row.marker = Look::Part<scene::Quad>(
          frame.add(scene::Quad::make().name("Marker").diffuse(wash_).visible(false)));
    row.rank =
        Look::Part<scene::Text>(frame.add(scene::Text::make(kRowFont).name("Rank").halign(0)));
    row.name =
        Look::Part<scene::Text>(frame.add(scene::Text::make(kRowFont).name("Name").halign(0)));
    row.ex = Look::Part<scene::Text>(frame.add(scene::Text::make(kRowFont).name("Ex").halign(1)));
    row.score =
        Look::Part<scene::Text>(frame.add(scene::Text::make(kRowFont).name("Score").halign(1)));
  }
  keys_.resize(kMaxRows);
  key_views_.reserve(kMaxRows);
  assigned_.reserve(kMaxRows);
}

// `count` indexes both `entries` and keys_, so it must not exceed the size of either. The views
// point into keys_, which is not resized here, so they hold through AssignRows.
void StandingsBoard::Assign(const std::vector<MultiplayerStanding>& entries, std::size_t count) {
  key_views_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    RowKeyInto(entries[i], keys_[i]);
    key_views_.push_back(keys_[i]);
  }
  AssignRows(map_, key_views_, assigned_);
  used_.fill(false);
  for (int n : assigned_) used_[static_cast<std::size_t>(n - 1)] = true;
}

void StandingsBoard::Fill(const MultiplayerStanding& e, Row& row, const StandingsLayout& l,
                          double y, const RowColors& colors) {
  scene::Frame& frame = *row.frame;
  // A hidden row still has the place it last had, so it jumps; sliding it would sweep it in from
  // there. Stopping the running tween first keeps quick updates from queueing slides.
  if (frame.state().visible) {
    frame.stoptweening().decelerate(kSlide).y(y);
  } else {
    frame.stoptweening().y(y).visible(true);
  }
  const bool theme = form_ == Form::Theme;
  if (theme) {
    row.wash->size(l.width - 4, l.row_height - 2).diffusealpha(0.16).visible(e.IsMe);
    row.marker->size(2, l.row_height - 4).x(-l.width / 2 + 4).visible(e.IsMe);
  } else {
    row.wash->size(l.width, l.row_height).diffusealpha(0.4).visible(e.IsMe);
  }
  char buffer[24];
  row.rank->settext(Printed(buffer, "%.0f", static_cast<double>(e.Rank)));
  row.rank->zoom(l.zoom).xy(l.rank_x, l.name_y).diffuse(colors.rank);

  scene::Text& name = *row.name;
  name.zoom(l.zoom).xy(l.name_x, l.name_y).diffuse(colors.name);
  name.visible(l.name_width >= 16);
  if (l.name_width >= 16) {
    const std::pair<std::string, std::string> named = PlayerName(functions_, e);
    // Measuring writes trial texts into the visible name itself, so the settext with the fitted
    // result must come last.
    const Measure measure = [&name, &l](std::string_view text) {
      name.settext(text);
      return name.width() * l.zoom;
    };
    name.maxwidth(0);
    name.settext(names_.fit(named.first, named.second, l.name_width, l.zoom, measure));
  }

  row.score->settext(Printed(buffer, l.percent_sign ? "%.2f%%" : "%.2f", e.Score));
  row.score->zoom(l.zoom).xy(l.score_x, l.score_y).diffuse(colors.score);

  const bool ex = l.ex && e.Ex.has_value();
  row.ex->visible(ex);
  if (ex) {
    row.ex->settext(Printed(buffer, "EX %.2f", *e.Ex));
    // The layout reserved the EX column at this same 0.8 scale. Height 0 suits it because a
    // stacked layout has no EX column.
    row.ex->zoom(0.8 * l.zoom).xy(l.ex_x, 0).diffuse(colors.ex);
  }
}

void StandingsBoard::HideUnassigned() {
  for (std::size_t i = 0; i < kMaxRows; ++i)
    if (!used_[i]) rows_[i].frame->stoptweening().visible(false);
}

}  // namespace qlv::together
