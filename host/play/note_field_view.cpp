#include "host/play/note_field_view.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "host/screens/routine_play.hpp"
#include "scene/quad.hpp"

namespace qlv::host {
namespace {

constexpr double kArrowSpacing = 64;  // units a beat at speed 1
constexpr std::size_t kArrowPool = 64, kBodyPool = 24;

// Arrow colours by column, left to right on one pad.
Color ColumnColor(int column) {
  static constexpr std::array<Color, 4> kColors{Color{1, 0.22, 0.72, 1}, Color{1, 0.8, 0.12, 1},
                                                Color{0.16, 0.62, 1, 1}, Color{1, 0.2, 0.22, 1}};
  return kColors[static_cast<std::size_t>(std::max(0, column)) % kColors.size()];
}

// The explosion's colour of each hit (W1 to W5); nothing for a result that is no hit.
std::optional<Color> ExplosionColour(TapResult r) {
  switch (r) {
    case TapResult::W1:
      return Color{0.13, 0.8, 0.91, 1};
    case TapResult::W2:
      return Color{0.89, 0.61, 0.09, 1};
    case TapResult::W3:
      return Color{0.4, 0.79, 0.33, 1};
    case TapResult::W4:
      return Color{0.71, 0.36, 1, 1};
    case TapResult::W5:
      return Color{0.79, 0.52, 0.37, 1};
    default:
      return std::nullopt;
  }
}

}  // namespace

scene::Frame& NoteFieldView::build(scene::Frame& content, PlayerNumber pn, const Layout& layout) {
  layout_ = layout;
  const int columns = layout.columns;
  const double lane = layout.lane;
  frame_ = &content.add(scene::Frame::make()
                            .name("Player" + std::string(ShortName(pn)))
                            .xy(layout.x, layout.y)
                            .zoom(layout.zoom));
  scene::Frame& notefield = frame_->add(scene::Frame::make().name("NoteField"));
  note_field_ = &notefield;
  for (int c = 0; c < columns; ++c) {
    const double cx = (c - (columns - 1) / 2.0) * lane;
    receptors_.push_back(&notefield.add(scene::Quad::make()
                                            .size(lane * 0.62, lane * 0.62)
                                            .xy(cx, layout.receptor_y)
                                            .rotationz(45)
                                            .diffuse(Color{0.55, 0.58, 0.66, 0.55})));
  }
  for (std::size_t i = 0; i < kBodyPool; ++i)
    bodies_.push_back(&notefield.add(scene::Quad::make().visible(false)));
  for (std::size_t i = 0; i < kArrowPool; ++i)
    arrows_.push_back(&notefield.add(scene::Quad::make().visible(false).rotationz(45)));
  // The explosions over the receptors, in front of the notes.
  for (int c = 0; c < columns; ++c)
    explosions_.push_back(&notefield.add(
        scene::Quad::make()
            .size(lane * 0.8, lane * 0.8)
            .xy(receptors_[static_cast<std::size_t>(c)]->state().x, layout.receptor_y)
            .rotationz(45)
            .blend(scene::BlendMode::Add)
            .diffusealpha(0)));
  return *frame_;
}

void NoteFieldView::show(const Steps* steps, PlayerNumber pn, bool only_own) {
  steps_ = steps;
  pn_ = pn;
  only_own_ = only_own;
  first_visible_ = 0;
}

void NoteFieldView::scroll(const Moment& m) {
  if (!frame_ || !steps_ || !m.options) return;
  const PlayerOptions& o = *m.options;
  const bool reverse = o.amount("Reverse") > 0.5;
  const double direction = reverse ? -1 : 1;
  const double receptor_y = receptors_.empty() ? 0 : receptors_.front()->state().y;
  const double speed = o.speed > 0 ? o.speed : 1;
  // Units from the receptors: by beats for an X-mod, by seconds at the speed's tempo otherwise.
  auto distance = [&](const Steps::Note& n, double second) {
    if (o.speed_type == 'X') return (n.beat - m.beat) * kArrowSpacing * speed;
    return (second - m.seconds) * speed / 60 * kArrowSpacing;
  };
  const std::vector<Steps::Note>& notes = steps_->notes;
  while (first_visible_ < notes.size() &&
         std::max(notes[first_visible_].second, notes[first_visible_].end_second) < m.seconds - 0.3)
    ++first_visible_;
  const int columns = layout_.columns;
  const double lane = layout_.lane;
  std::size_t arrows = 0, bodies = 0;
  for (std::size_t i = first_visible_; i < notes.size() && arrows < arrows_.size(); ++i) {
    const Steps::Note& n = notes[i];
    if (only_own_ && RoutineOwner(n.column, columns) != pn_) continue;
    const double d = distance(n, n.second);
    if (d > m.reach) break;
    const bool judged = n.second <= m.seconds;
    const double x = (n.column - (columns - 1) / 2.0) * lane;
    const bool hold = n.type == 2 || n.type == 3;
    if (hold && bodies < bodies_.size() && n.end_second > m.seconds) {
      const double head = std::max(0.0, d);
      const double end_beat = m.timing ? m.timing->beat_of(n.end_second) : n.beat;
      const double end = o.speed_type == 'X' ? (end_beat - m.beat) * kArrowSpacing * speed
                                             : distance(n, n.end_second);
      const double length = std::max(0.0, end - head);
      bodies_[bodies++]
          ->visible(true)
          .size(lane * 0.4, length)
          .xy(x, receptor_y + direction * (head + length / 2))
          .diffuse(n.type == 3 ? Color{0.95, 0.75, 0.2, 0.55} : Color{0.3, 0.9, 0.6, 0.55});
    }
    if (judged && n.type != 4) continue;
    Color c = n.type == 4 ? Color{0.9, 0.9, 0.95, 1}
              : only_own_ ? RoutineNoteColor(pn_)
                          : ColumnColor(n.column);
    arrows_[arrows++]
        ->visible(!judged)
        .size(lane * (n.type == 4 ? 0.4 : 0.6), lane * (n.type == 4 ? 0.4 : 0.6))
        .xy(x, receptor_y + direction * d)
        .diffuse(c);
  }
  for (std::size_t i = arrows; i < arrows_.size(); ++i) arrows_[i]->visible(false);
  for (std::size_t i = bodies; i < bodies_.size(); ++i) bodies_[i]->visible(false);
}

void NoteFieldView::flash(const JudgmentEvent& e) {
  if (!ExplosionColour(e.tap)) return;
  for (std::size_t i = 0; i < e.note_count; ++i) explode(e.notes[i].column, e.tap, false);
}

void NoteFieldView::explode(int column, TapResult result, bool bright) {
  if (column < 1 || static_cast<std::size_t>(column) > explosions_.size()) return;
  Color c = ExplosionColour(result).value_or(Color{1, 1, 1, 1});
  if (bright) c = Color{0.5 + c.r / 2, 0.5 + c.g / 2, 0.5 + c.b / 2, 1};
  scene::Actor& e = *explosions_[static_cast<std::size_t>(column - 1)];
  e.stoptweening().diffuse(c).diffusealpha(bright ? 1 : 0.7).zoom(bright ? 1.1 : 0.9);
  e.decelerate(0.25).zoom(bright ? 1.5 : 1.2).diffusealpha(0);
}

}  // namespace qlv::host
