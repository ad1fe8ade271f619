#include "host/play/note_field_view.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "host/screens/routine_play.hpp"
#include "host/songs/noteskins.hpp"
#include "scene/quad.hpp"

namespace qlv::host {
namespace {

constexpr double kArrowSpacing = 64;  // units a beat at speed 1
constexpr double kArt = 64;           // the lane the noteskins' art is made for
constexpr std::size_t kArrowPool = 16, kBodyPool = 4, kMinePool = 3;  // per column
constexpr std::size_t kBarPool = 64;  // bar lines of the whole field
constexpr double kBarsBehind = 1;     // beats a passed line is still drawn
constexpr std::array<const char*, 9> kRhythms{"4th",  "8th",  "12th", "16th", "24th",
                                              "32nd", "48th", "64th", "192nd"};

// Arrow colours by column, left to right on one pad, for the plain shapes.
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

// The command a bright explosion plays for a result ("W1" .. "W5"); nothing for the others.
std::optional<scene::CommandName> ExplosionCommand(TapResult r) {
  static const std::array<scene::CommandName, 5> kNames{
      scene::CommandName("W1"), scene::CommandName("W2"), scene::CommandName("W3"),
      scene::CommandName("W4"), scene::CommandName("W5")};
  const int grade = GradeOf(r);
  if (grade < 1 || grade > 5) return std::nullopt;
  return kNames[static_cast<std::size_t>(grade - 1)];
}

// The plain shape that stands for an element nothing draws, sized for a 64-unit lane.
std::unique_ptr<scene::Actor> PlainShape(const std::string& element, Color c) {
  auto quad = std::make_unique<scene::Quad>(scene::Quad::make());
  if (element == "Receptor") {
    quad->size(0.62 * kArt, 0.62 * kArt).rotationz(45).diffuse(Color{0.55, 0.58, 0.66, 0.55});
  } else if (element.find("Explosion") != std::string::npos) {
    quad->size(0.8 * kArt, 0.8 * kArt).rotationz(45).blend(scene::BlendMode::Add);
  } else if (element.find("Body") != std::string::npos) {
    const bool roll = element.starts_with("Roll");
    quad->size(0.4 * kArt, kArt)
        .diffuse(roll ? Color{0.95, 0.75, 0.2, 0.55} : Color{0.3, 0.9, 0.6, 0.55});
  } else if (element == "Tap Mine") {
    quad->size(0.4 * kArt, 0.4 * kArt).rotationz(45).diffuse(Color{0.9, 0.9, 0.95, 1});
  } else {
    quad->size(0.6 * kArt, 0.6 * kArt).rotationz(45).diffuse(c);
  }
  return quad;
}

// The rhythm of a note by its beat, as an index into the rhythms: on rows of 48 a beat, a
// quarter note falls on a whole beat, an eighth on a half, and so on.
std::size_t RhythmIndex(double beat) {
  const long row = std::lround(std::fmod(std::max(0.0, beat), 1.0) * 48) % 48;
  static constexpr std::array<int, 8> kRows{48, 24, 16, 12, 8, 6, 4, 3};
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (row % kRows[i] == 0) return i;
  return kRhythms.size() - 1;
}

}  // namespace

std::vector<std::string> NoteFieldView::Buttons(int columns) {
  if (columns == 6) return {"Left", "UpLeft", "Down", "Up", "UpRight", "Right"};
  static const std::array<const char*, 4> kPad{"Left", "Down", "Up", "Right"};
  std::vector<std::string> buttons;
  for (int c = 0; c < columns; ++c) buttons.emplace_back(kPad[static_cast<std::size_t>(c) % 4]);
  return buttons;
}

const char* NoteFieldView::RhythmOf(double beat) {
  return kRhythms[RhythmIndex(beat)];
}

void NoteFieldView::Piece::show_kind(std::size_t kind) {
  if (kind == shown || kind >= kinds.size() || kinds.size() < 2) return;
  kinds[shown]->visible(false);
  kinds[kind]->visible(true);
  shown = kind;
}

NoteFieldView::Piece NoteFieldView::make_piece(
    scene::Frame& parent, const std::vector<std::string>& buttons, int column,
    const std::vector<std::pair<std::string, std::string>>& kinds) {
  Piece piece;
  const std::string& button = buttons[static_cast<std::size_t>(column)];
  auto draw = [&](const std::string& element, const std::string& rhythm) {
    std::unique_ptr<scene::Actor> drawn;
    if (layout_.noteskins)
      drawn = layout_.noteskins->load(
          NoteSkinElement{layout_.game, layout_.noteskin, button, element, rhythm, false});
    return drawn ? std::move(drawn) : PlainShape(element, ColumnColor(column));
  };
  const double zoom = layout_.lane / kArt;
  // One drawing stands at its place itself; several share a frame that does.
  if (kinds.size() == 1) {
    scene::Actor& added = parent.add(draw(kinds[0].first, kinds[0].second));
    added.zoom(zoom);
    piece.holder = &added;
    piece.kinds.push_back(&added);
    return piece;
  }
  scene::Frame& holder = parent.add(scene::Frame::make().zoom(zoom));
  piece.holder = &holder;
  for (const auto& [element, rhythm] : kinds) {
    scene::Actor& added = holder.add(draw(element, rhythm));
    added.visible(piece.kinds.empty());
    piece.kinds.push_back(&added);
  }
  return piece;
}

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
  const std::vector<std::string> buttons = Buttons(columns);
  // A look that colours its notes by rhythm has a drawing for each.
  const bool by_rhythm = layout.noteskins && layout.noteskins->setting(layout.game, layout.noteskin,
                                                                       "Global", "Style") == "note";
  std::vector<std::pair<std::string, std::string>> note_kinds;
  if (by_rhythm)
    for (const char* rhythm : kRhythms) note_kinds.emplace_back("Tap Note", rhythm);
  else
    note_kinds.emplace_back("Tap Note", "");
  columns_.assign(static_cast<std::size_t>(columns), Column{});
  // Back to front: the beat bars, the receptors, the bodies, the mines and arrows, the explosions.
  bars_.clear();
  bar_beats_.assign(kBarPool, 0);
  for (std::size_t i = 0; i < kBarPool; ++i)
    bars_.push_back(&notefield.add(scene::Quad::make()
                                       .name("BeatBar")
                                       .size(columns * lane, 2)
                                       .diffuse(Color{1, 1, 1, 0})
                                       .visible(false)));
  bars_used_ = 0;
  for (int c = 0; c < columns; ++c) {
    const double cx = (c - (columns - 1) / 2.0) * lane;
    Column& col = columns_[static_cast<std::size_t>(c)];
    col.receptor = make_piece(notefield, buttons, c, {{"Receptor", ""}}).holder;
    col.receptor->xy(cx, layout.receptor_y);
  }
  for (int c = 0; c < columns; ++c) {
    Column& col = columns_[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < kBodyPool; ++i)
      col.bodies.push_back(
          make_piece(notefield, buttons, c, {{"Hold Body Active", ""}, {"Roll Body Active", ""}}));
  }
  for (int c = 0; c < columns; ++c) {
    Column& col = columns_[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < kMinePool; ++i)
      col.mines.push_back(make_piece(notefield, buttons, c, {{"Tap Mine", ""}}));
    for (std::size_t i = 0; i < kArrowPool; ++i)
      col.arrows.push_back(make_piece(notefield, buttons, c, note_kinds));
  }
  for (Column& col : columns_) {
    for (auto* pool : {&col.bodies, &col.mines, &col.arrows})
      for (Piece& p : *pool) p.holder->visible(false);
  }
  // The explosions over the receptors, in front of the notes.
  for (int c = 0; c < columns; ++c) {
    Column& col = columns_[static_cast<std::size_t>(c)];
    const double x = col.receptor->state().x;
    col.dim = make_piece(notefield, buttons, c, {{"Tap Explosion Dim", ""}}).holder;
    col.bright = make_piece(notefield, buttons, c, {{"Tap Explosion Bright", ""}}).holder;
    // Each flashes in one segment (explode), the first time mid-song.
    for (scene::Actor* e : {col.dim, col.bright})
      e->xy(x, layout.receptor_y).diffusealpha(0).reservetweens(1);
  }
  return *frame_;
}

void NoteFieldView::show(const Steps* steps, PlayerNumber pn, bool only_own) {
  steps_ = steps;
  pn_ = pn;
  only_own_ = only_own;
  first_visible_ = 0;
}

NoteFieldView::Looks NoteFieldView::Looks::Of(const PlayerOptions& o) {
  Looks l;
  l.drunk = o.amount("Drunk");
  l.tipsy = o.amount("Tipsy");
  l.tornado = o.amount("Tornado");
  l.flip = o.amount("Flip");
  l.boost = o.amount("Boost");
  l.wave = o.amount("Wave");
  l.sudden = o.amount("Sudden");
  l.hidden = o.amount("Hidden");
  l.dark = o.amount("Dark");
  return l;
}

bool NoteFieldView::Looks::any() const {
  return drunk != 0 || tipsy != 0 || tornado != 0 || flip != 0 || boost != 0 || wave != 0 ||
         sudden != 0 || hidden != 0 || dark != 0;
}

double NoteFieldView::Looks::distance(double d, double reach) const {
  // Boost: far notes crowd together and speed up as they come near (the rate falls from 1 at
  // the receptors to 1 - boost at the reach).
  if (boost != 0 && d > 0 && reach > 0)
    d -= boost * std::min(d, reach) * std::min(d, reach) / (2 * reach);
  // Wave: the notes bob along their way.
  if (wave != 0) d += wave * 20 * std::sin(d / 38);
  return d;
}

double NoteFieldView::Looks::column_x(int column, int columns, double lane, double d,
                                      double seconds) const {
  const auto at = [&](int c) { return (c - (columns - 1) / 2.0) * lane; };
  const double own = at(column), mirror = at(columns - 1 - column);
  double x = own;
  // Flip: the columns in the other order.
  if (flip != 0) x += flip * (mirror - own);
  // Drunk: the columns sway with the time, each a little behind the one before, the notes the
  // more the farther they are.
  if (drunk != 0) x += drunk * std::cos(seconds + column * 0.2 + d / (lane * 4)) * lane / 2;
  // Tornado: a note swings across toward the mirrored column and back as it comes.
  if (tornado != 0) x += tornado * (mirror - own) * (1 - std::cos(d / (lane * 1.5))) / 2;
  return x;
}

double NoteFieldView::Looks::column_y(int column, double lane, double seconds) const {
  // Tipsy: each column, receptors and notes, bobs up and down on its own beat.
  return tipsy != 0 ? tipsy * std::cos(seconds * 1.2 + column * 1.8) * lane * 0.4 : 0;
}

bool NoteFieldView::Looks::shows(double d, double reach) const {
  // Sudden: notes show only from part of the way; Hidden: they vanish before they arrive.
  if (sudden != 0 && d > reach * (1 - 0.6 * std::min(1.0, sudden))) return false;
  if (hidden != 0 && d > 0 && d < reach * 0.3 * std::min(1.0, hidden)) return false;
  return true;
}

void NoteFieldView::place_receptors(const Looks& looks, double seconds) {
  const bool moved = looks.any();
  if (!moved && !looks_shown_) return;
  looks_shown_ = moved;
  const int columns = layout_.columns;
  for (int c = 0; c < columns; ++c) {
    Column& col = columns_[static_cast<std::size_t>(c)];
    const double x = looks.column_x(c, columns, layout_.lane, 0, seconds);
    const double y = layout_.receptor_y + looks.column_y(c, layout_.lane, seconds);
    // Dark: no receptors; the explosions still show where they are.
    col.receptor->visible(looks.dark < 0.5).xy(x, y);
    col.dim->xy(x, y);
    col.bright->xy(x, y);
  }
}

void NoteFieldView::scroll(const Moment& m) {
  if (!frame_ || !steps_ || !m.options) return;
  const PlayerOptions& o = *m.options;
  const bool reverse = o.amount("Reverse") > 0.5;
  const double direction = reverse ? -1 : 1;
  const double receptor_y = layout_.receptor_y;
  const double speed = o.speed > 0 ? o.speed : 1;
  const Looks looks = Looks::Of(o);
  place_receptors(looks, m.seconds);
  // Units from the receptors: by beats for an X-mod, by seconds at the speed's tempo otherwise.
  auto distance = [&](const Steps::Note& n, double second) {
    if (o.speed_type == 'X') return (n.beat - m.beat) * kArrowSpacing * speed;
    return (second - m.seconds) * speed / 60 * kArrowSpacing;
  };
  scroll_bars(m, receptor_y, direction);
  const std::vector<Steps::Note>& notes = steps_->notes;
  while (first_visible_ < notes.size() &&
         std::max(notes[first_visible_].second, notes[first_visible_].end_second) < m.seconds - 0.3)
    ++first_visible_;
  const int columns = layout_.columns;
  const double lane = layout_.lane;
  for (Column& col : columns_) col.arrows_used = col.bodies_used = col.mines_used = 0;
  for (std::size_t i = first_visible_; i < notes.size(); ++i) {
    const Steps::Note& n = notes[i];
    if (n.column < 0 || n.column >= columns) continue;
    if (only_own_ && RoutineOwner(n.column, columns) != pn_) continue;
    const double straight = distance(n, n.second);
    if (straight > m.reach) break;
    const double d = looks.distance(straight, m.reach);
    Column& col = columns_[static_cast<std::size_t>(n.column)];
    const bool judged = n.second <= m.seconds;
    const double x = looks.column_x(n.column, columns, lane, d, m.seconds);
    const double y = receptor_y + looks.column_y(n.column, lane, m.seconds);
    const bool hold = n.type == 2 || n.type == 3;
    if (hold && col.bodies_used < col.bodies.size() && n.end_second > m.seconds) {
      const double head = std::max(0.0, d);
      const double end_beat = m.timing ? m.timing->beat_of(n.end_second) : n.beat;
      const double end =
          looks.distance(o.speed_type == 'X' ? (end_beat - m.beat) * kArrowSpacing * speed
                                             : distance(n, n.end_second),
                         m.reach);
      const double length = std::max(0.0, end - head);
      Piece& body = col.bodies[col.bodies_used++];
      body.show_kind(n.type == 3 ? 1 : 0);
      body.holder->visible(looks.shows(head, m.reach)).xy(x, y + direction * (head + length / 2));
      // The art is one lane tall: stretched to the hold's length.
      body.kinds[body.shown]->zoomy(length / lane);
    }
    if (judged && n.type != 4) continue;
    const bool mine = n.type == 4;
    std::vector<Piece>& pool = mine ? col.mines : col.arrows;
    std::size_t& used = mine ? col.mines_used : col.arrows_used;
    if (used >= pool.size()) continue;
    Piece& piece = pool[used++];
    if (!mine) piece.show_kind(piece.kinds.size() > 1 ? RhythmIndex(n.beat) : 0);
    piece.holder->visible(!judged && looks.shows(d, m.reach)).xy(x, y + direction * d);
    // A shared field shows each player's notes in the player's colour.
    if (only_own_ && !mine) piece.holder->diffuse(RoutineNoteColor(pn_));
  }
  for (Column& col : columns_) {
    for (std::size_t i = col.arrows_used; i < col.arrows.size(); ++i)
      col.arrows[i].holder->visible(false);
    for (std::size_t i = col.bodies_used; i < col.bodies.size(); ++i)
      col.bodies[i].holder->visible(false);
    for (std::size_t i = col.mines_used; i < col.mines.size(); ++i)
      col.mines[i].holder->visible(false);
  }
}

void NoteFieldView::set_beat_bars(bool on, const std::array<double, 4>& alphas) {
  bars_on_ = on;
  bar_alphas_ = alphas;
}

void NoteFieldView::scroll_bars(const Moment& m, double receptor_y, double direction) {
  const PlayerOptions& o = *m.options;
  const double speed = o.speed > 0 ? o.speed : 1;
  bars_used_ = 0;
  if (bars_on_) {
    // Sixteenth beats from a beat back on: every 16th a measure, every 4th a quarter, every
    // 2nd an eighth. Lines by seconds follow the song's timing (its stops hold them still).
    const auto first = static_cast<long long>(std::floor((m.beat - kBarsBehind) * 4));
    constexpr long long kMostSteps = 4096;  // however long a stop holds the lines still
    for (long long k = first; k < first + kMostSteps && bars_used_ < bars_.size(); ++k) {
      const double beat = static_cast<double>(k) / 4;
      const double d = o.speed_type == 'X' || !m.timing
                           ? (beat - m.beat) * kArrowSpacing * speed
                           : (m.timing->second_of(beat) - m.seconds) * speed / 60 * kArrowSpacing;
      if (d > m.reach) break;
      const long long within = ((k % 16) + 16) % 16;
      const std::size_t kind = within == 0 ? 0 : within % 4 == 0 ? 1 : within % 2 == 0 ? 2 : 3;
      const double alpha = bar_alphas_[kind];
      if (alpha <= 0) continue;
      bar_beats_[bars_used_] = beat;
      bars_[bars_used_++]->visible(true).diffusealpha(alpha).y(receptor_y + direction * d);
    }
  }
  for (std::size_t i = bars_used_; i < bars_.size(); ++i) bars_[i]->visible(false);
}

std::vector<NoteFieldView::DrawnBar> NoteFieldView::drawn_bars() const {
  std::vector<DrawnBar> out;
  for (std::size_t i = 0; i < bars_used_; ++i)
    out.push_back({bar_beats_[i], bars_[i]->state().y, bars_[i]->state().corners[0].a});
  return out;
}

void NoteFieldView::flash(const JudgmentEvent& e) {
  if (!ExplosionColour(e.tap)) return;
  for (std::size_t i = 0; i < e.note_count; ++i) explode(e.notes[i].column, e.tap, false);
}

void NoteFieldView::explode(int column, TapResult result, bool bright) {
  if (column < 1 || static_cast<std::size_t>(column) > columns_.size()) return;
  Color c = ExplosionColour(result).value_or(Color{1, 1, 1, 1});
  if (bright) c = Color{0.5 + c.r / 2, 0.5 + c.g / 2, 0.5 + c.b / 2, 1};
  Column& col = columns_[static_cast<std::size_t>(column - 1)];
  scene::Actor& e = bright ? *col.bright : *col.dim;
  const double k = layout_.lane / kArt;
  e.stoptweening().diffuse(c).diffusealpha(bright ? 1 : 0.7).zoom(k * (bright ? 1.1 : 0.9));
  e.decelerate(0.25).zoom(k * (bright ? 1.5 : 1.2)).diffusealpha(0);
  if (bright)
    if (const std::optional<scene::CommandName> command = ExplosionCommand(result))
      e.playcommand(*command);
}

}  // namespace qlv::host
