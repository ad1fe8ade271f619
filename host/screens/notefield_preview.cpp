/*
 * Draws a chart's notes with actors made once and reused. The constructor fills hidden pools of
 * arrows and hold bodies, loading a chart builds receptors to match its column count, and each
 * update takes the song's beat and second from the game state and hands them to place(). place()
 * works out the whole picture afresh from those two numbers and keeps no note positions between
 * frames, so a jump in the music needs no special handling.
 */
#include "host/screens/notefield_preview.hpp"

#include <algorithm>
#include <cmath>

#include "host/game_state.hpp"
#include "host/songs/song_format.hpp"
#include "host/songs/song_library.hpp"

namespace qlv::host {
namespace {

// Also the pixels a beat covers at speed 1, so a change here alters the scroll as well as the
// column gaps.
constexpr double kSpacing = 64;
// Pool sizes, and so the most arrows and bodies one frame can show; notes are taken in time order,
// so the later ones go without.
constexpr std::size_t kArrows = 96, kBodies = 24;
constexpr Color kWhite{1, 1, 1, 1};

// An arrow pointing up, about 52 pixels tall: a head and a stem.
std::vector<scene::Vertex> ArrowShape() {
  auto v = [](double x, double y) { return scene::Vertex{x, y, 0, kWhite, 0, 0}; };
  return {v(0, -26), v(-26, 2), v(26, 2),                                      // head
          v(-10, 0), v(10, 0),  v(10, 24), v(-10, 0), v(10, 24), v(-10, 24)};  // stem
}

// Which way a column's arrow points, as a turn from up: left, down, up, right, repeating.
double Turn(int column) {
  static constexpr double kTurns[] = {-90, 180, 0, 90};
  // The second modulo keeps a negative column in range: -1 gives (-1 + 4) % 4 = 3, the last turn.
  return kTurns[((column % 4) + 4) % 4];
}

// The colour of a note by where it falls in the beat: quarters, eighths, triplets, sixteenths.
Color NoteColor(double beat) {
  const double f = beat - std::floor(beat);
  // The second test catches a beat just short of the next one: 3.995 leaves 0.995, which is 0.005
  // from 1 and counts as on the beat.
  auto near = [f](double at) { return std::abs(f - at) < 0.01 || std::abs(f - at - 1) < 0.01; };
  if (near(0)) return Color{1, 0.25, 0.35, 1};
  if (near(0.5)) return Color{0.3, 0.55, 1, 1};
  if (near(1.0 / 3) || near(2.0 / 3)) return Color{0.75, 0.4, 1, 1};
  if (near(0.25) || near(0.75)) return Color{1, 0.85, 0.25, 1};
  return Color{0.55, 0.9, 0.7, 1};
}

}  // namespace

HostNoteFieldPreview::HostNoteFieldPreview(const HostGameState& game) : game_(game) {
  name("NoteFieldPreview");
  const std::vector<scene::Vertex> shape = ArrowShape();
  for (std::size_t i = 0; i < kBodies; ++i)
    bodies_.push_back(&add(scene::Quad::make().visible(false)));
  for (std::size_t i = 0; i < kArrows; ++i)
    arrows_.push_back(
        &add(scene::Mesh::make(scene::MeshMode::Triangles).set_vertices(shape).visible(false)));
}

void HostNoteFieldPreview::LoadSteps(const Steps* chart) {
  if (chart) game_.songs().read_notes(*chart);  // a previewed chart's notes are read now
  chart_ = chart;
  const int columns = chart ? std::max(1, ColumnsOf(chart->steps_type)) : 4;
  // columns_ starts at 4, so the empty test is what gets receptors built for a first four-column
  // chart.
  if (columns != columns_ || receptors_.empty()) {
    columns_ = columns;
    for (scene::Mesh* r : receptors_) remove(*r);
    receptors_.clear();
    const std::vector<scene::Vertex> shape = ArrowShape();
    for (int c = 0; c < columns_; ++c) {
      auto receptor = std::make_unique<scene::Mesh>(scene::Mesh::make(scene::MeshMode::Triangles));
      receptor->set_vertices(shape);
      // Centres the columns on x 0: four of them stand at -96, -32, 32 and 96.
      receptor->x((c - (columns_ - 1) / 2.0) * kSpacing)
          .rotationz(Turn(c))
          .diffuse(Color{0.6, 0.66, 0.8, 0.45});
      receptors_.push_back(&add(std::move(receptor)));
    }
  }
  place(game_.song_beat(), game_.music_seconds());
}

void HostNoteFieldPreview::SetDrawDistance(double before, double after) {
  before_ = std::max(0.0, before);
  after_ = std::max(0.0, after);
}

void HostNoteFieldPreview::update_self(scene::TimeUnits units) {
  scene::Frame::update_self(units);
  place(game_.song_beat(), game_.music_seconds());
}

void HostNoteFieldPreview::place(double beat_now, double seconds_now) {
  const PlayerOptions& o = game_.player_options(player_, ModsLevel::Preferred);
  const double speed = o.speed > 0 ? o.speed : 1;
  // Pixels from the receptors, positive below. Type 'X' scales beats; any other type reads the
  // speed as beats a minute, so 600 puts a note half a second ahead at 0.5 * 600 / 60 * 64 = 320.
  auto offset = [&](double beat, double second) {
    if (o.speed_type == 'X') return (beat - beat_now) * kSpacing * speed;
    return (second - seconds_now) * speed / 60 * kSpacing;
  };
  std::size_t arrows = 0, bodies = 0;
  std::vector<double> flash(static_cast<std::size_t>(columns_), 0);
  if (chart_) {
    for (const Steps::Note& n : chart_->notes) {
      if (n.column < 0 || n.column >= columns_) continue;
      const auto col = static_cast<std::size_t>(n.column);
      const double x = (n.column - (columns_ - 1) / 2.0) * kSpacing;
      const double y = offset(n.beat, n.second);
      const bool hold = (n.type == 2 || n.type == 3) && n.end_second > n.second;
      double end_y = y;
      if (hold) {
        // Beats a second near the note, for the end's place at a multiple speed.
        const double bps = std::abs(n.second - seconds_now) > 0.01
                               ? (n.beat - beat_now) / (n.second - seconds_now)
                               : 2.0;
        // At beat 8, second 4, a hold from beat 12, second 6, to second 7 has bps 4 / 2 = 2, so
        // its end is taken as beat 14.
        end_y = offset(n.beat + (n.end_second - n.second) * bps, n.end_second);
      }
      if (y > after_) break;  // the notes are in time order
      // Every note is hit as it arrives: its receptor flashes and the note leaves (a hold
      // stays down at the receptor until its end).
      const double since = seconds_now - n.second;
      if (n.type != 4 && since >= 0 && since < 0.15)
        flash[col] = std::max(flash[col], 1 - since / 0.15);
      // Type 4 passes the receptors without a flash and rises on until it is `before_` pixels
      // above them.
      const bool gone = hold ? end_y <= 0 : (n.type == 4 ? y < -before_ : y < 0);
      if (gone) continue;
      if (hold && bodies < bodies_.size()) {
        const double top = std::max(0.0, y), bottom = std::min(after_, end_y);
        bodies_[bodies++]
            ->visible(true)
            .xy(x, (top + bottom) / 2)
            .size(28, std::max(0.0, bottom - top))
            .diffuse(NoteColor(n.beat))
            .diffusealpha(0.55);
      }
      if (arrows >= arrows_.size()) continue;
      scene::Mesh& arrow = *arrows_[arrows++];
      // A pooled arrow keeps what its last note set, so both branches set place, turn, zoom and
      // colour.
      if (n.type == 4)
        arrow.visible(true).xy(x, y).rotationz(45).zoom(0.5).diffuse(Color{0.9, 0.9, 0.9, 1});
      else
        arrow.visible(true)
            .xy(x, std::max(0.0, y))
            .rotationz(Turn(n.column))
            .zoom(1)
            .diffuse(NoteColor(n.beat));
    }
  }
  for (std::size_t i = arrows; i < arrows_.size(); ++i) arrows_[i]->visible(false);
  for (std::size_t i = bodies; i < bodies_.size(); ++i) bodies_[i]->visible(false);
  for (std::size_t c = 0; c < receptors_.size(); ++c)
    receptors_[c]->glow(Color{1, 1, 1, 0.8 * flash[c]});
  shown_ = arrows;
}

MadeNoteFieldPreview HostNoteFieldPreviews::make() {
  auto field = std::make_unique<HostNoteFieldPreview>(game_);
  NoteFieldPreview* preview = field.get();
  return {std::move(field), preview};
}

}  // namespace qlv::host
