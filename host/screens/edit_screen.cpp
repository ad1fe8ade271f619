/*
 * Scrolls a chart's notes past a fixed line and lets the player move through, play, practise,
 * record and edit them. Everything turns on beat_, the cursor: presses move it while editing,
 * update() takes it from the music's time while playing or recording, and refresh() places the
 * notes relative to it. Edits go to the working copies in charts_, which the fields point into,
 * and reach the song's file only when save() runs on the way out. Number keys come in through
 * take_key() and other buttons through press(); both change notes through write_note().
 */
#include "host/screens/edit_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/devices/display.hpp"
#include "host/game_state.hpp"
#include "host/screen_manager.hpp"
#include "host/songs/song_library.hpp"
#include "scene/text.hpp"

namespace qlv::host {

namespace {

// Where the cursor's beat stands: near the top of a screen lying down, beside the help down its
// left; on the editor's upright screen, whose width leaves the field no room beside its help,
// below it (practice's help is short enough to stand above the field's top).
constexpr double kReceptorY = 120;
constexpr double kUprightReceptorShare = 0.55;
constexpr double kBeatHeight = 64;  // how far apart the notes of two beats stand
// The dance pad's arrows, a column each from the left.
constexpr std::array<std::string_view, 4> kArrows{"Left", "Down", "Up", "Right"};

// The names serve twice: switch_to() plays them on the screen's trees and refresh() shows them as
// the last line of the information.
const char* NameOf(EditScreen::Mode mode) {
  switch (mode) {
    case EditScreen::Mode::Playing:
      return "Playing";
    case EditScreen::Mode::Record:
      return "Record";
    case EditScreen::Mode::RecordPaused:
      return "RecordPaused";
    case EditScreen::Mode::Edit:
      break;
  }
  return "Edit";
}

}  // namespace

EditScreen::EditScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), game_(parts.game), songs_(parts.songs) {
  const Value practice = manager_.metric(screen_name(), "Practice");
  // Only a number other than 0 turns practice on; a value that is not a number leaves the full
  // editor.
  practice_ = practice.is_number() && practice.as_number() != 0;
}

// Without a song, beats run at the steady bpm_: at 120, beat 4 falls at second 2.
double EditScreen::second_of(double beat) const {
  const Song* song = game_.current_song();
  return song ? songs_.second_of_beat(*song, game_.current_steps(PlayerNumber::P1), beat)
              : beat * 60 / bpm_;
}

void EditScreen::build(scene::Frame& content, double w, double h) {
  // One working copy a chart, shared by the sides that play it.
  charts_.reserve(kPlayers.size());
  const auto working = [this](const Steps* chart) -> Working* {
    if (!chart) return nullptr;
    for (Working& c : charts_)
      if (c.chart == chart) return &c;
    // The notes have to be read in before the next line copies them.
    songs_.read_notes(*chart);
    return &charts_.emplace_back(Working{chart, chart->notes});
  };
  // An upright editor screen 1280 high puts the line at 704; the max keeps it from standing higher
  // than 120.
  receptor_y_ = !practice_ && h > w ? std::max(kReceptorY, h * kUprightReceptorShare) : kReceptorY;
  const Style* style = game_.current_style();
  const int columns = style ? style->columns_per_player : 4;
  const double width = style ? style->width_per_player : 256;
  std::vector<PlayerNumber> players;
  for (PlayerNumber pn : kPlayers)
    if (game_.is_human_player(pn) && game_.current_steps(pn)) players.push_back(pn);
  // With no joined player on a chart, one field still stands for player 1, and its chart may be
  // null.
  if (players.empty()) players.push_back(PlayerNumber::P1);
  for (std::size_t i = 0; i < players.size(); ++i) {
    const double x = players.size() == 1 ? w / 2 : w * (i == 0 ? 0.3 : 0.7);
    scene::Frame& player = content.add(scene::Frame::make().x(x));
    scene::Frame& field = player.add(scene::Frame::make().name("NoteField"));
    Field f{players[i], working(game_.current_steps(players[i])), columns, width};
    const double column_w = width / columns;
    // Columns are centred on the field's own origin: four columns in a width of 256 stand at -96,
    // -32, 32 and 96.
    for (int c = 0; c < columns; ++c)
      field.add(scene::Quad::make()
                    .name("Receptor" + std::to_string(c + 1))
                    .xy((c + 0.5) * column_w - width / 2, receptor_y_)
                    .size(column_w - 8, 8)
                    .diffuse(Color{0.6, 0.7, 0.8, 0.8}));
    // A fixed pool, made once and hidden. refresh() hands these quads to the notes in sight, so
    // scrolling adds no actors.
    for (scene::Quad*& note : f.notes)
      note = &field.add(scene::Quad::make().size(column_w - 12, 14).visible(false));
    fields_.push_back(f);
  }
  content.add(scene::Quad::make()
                  .name("Cursor")
                  .xy(w / 2, receptor_y_)
                  .size(std::min(w, players.size() * width + 40), 2)
                  .diffuse(Color{1, 0.9, 0.3, 0.9}));
  info_ = &content.add(scene::Text::make("Common Normal")
                           .name("EditInfo")
                           .halign(1)
                           .valign(0)
                           .zoom(0.6)
                           .xy(w - 20, h / 4));
  refresh();
}

void EditScreen::begin() {
  // Practice does not listen for the number keys, so they cannot change its chart.
  if (!practice_)
    keys_ = add_input_callback([this](const InputEvent& event) { return take_key(event); });
  beat_ = 0;
  // The practice stretch runs to the measure line at or after the last note, so a last note at
  // beat 30.5 gives 32. It is never shorter than 4 beats here, and a missing or empty chart keeps
  // 16.
  stretch_end_ = 16;
  if (const Steps* chart = game_.current_steps(PlayerNumber::P1); chart && !chart->notes.empty())
    stretch_end_ = std::max(4.0, std::ceil(chart->notes.back().beat / 4) * 4);
  move_to(0);
}

void EditScreen::update(double dt) {
  HostScreen::update(dt);
  // Only these two modes move the clock; editing and a paused recording hold the cursor still.
  if (mode_ != Mode::Playing && mode_ != Mode::Record) return;
  const double seconds = game_.music_seconds() + dt;
  game_.set_music_seconds(seconds);
  beat_ = game_.song_beat_at(seconds);
  // Practice stops at the end of its stretch and waits at the start instead of looping. move_to()
  // has already redrawn by then, hence the early return.
  if (practice_ && mode_ == Mode::Playing && beat_ >= stretch_end_) {
    switch_to(Mode::Edit);
    move_to(stretch_start_);
    return;
  }
  refresh();
}

// The music's time moves with the cursor because update() works the beat out from that time;
// otherwise playing would start somewhere else. Beats below 0 are held at 0.
void EditScreen::move_to(double beat) {
  beat_ = std::max(0.0, beat);
  game_.set_music_seconds(second_of(beat_));
  refresh();
}

void EditScreen::switch_to(Mode mode) {
  // The mode already on must not have its command played on the trees a second time.
  if (mode == mode_) return;
  mode_ = mode;
  play_on_trees(NameOf(mode));
  refresh();
}

void EditScreen::press(PlayerNumber pn, const std::string& button) {
  // Also true for a recording, running or paused. Back therefore only stops those, and it takes
  // another Back from editing to save and leave.
  const bool playing = mode_ != Mode::Edit;
  if (button == "Back") {
    if (playing) {
      switch_to(Mode::Edit);
    } else {
      save();
      manager_.go_back();
    }
    return;
  }
  if (button == "Start") {
    if (playing) {
      switch_to(Mode::Edit);
      if (practice_) move_to(stretch_start_);
    } else {
      // Practice plays from the start of the stretch, wherever the cursor stood, so the clock is
      // set before the mode changes.
      if (practice_) move_to(stretch_start_);
      switch_to(Mode::Playing);
    }
    return;
  }
  if (button == "Select" && !practice_) {
    if (mode_ == Mode::Edit || mode_ == Mode::RecordPaused)
      switch_to(Mode::Record);
    else if (mode_ == Mode::Record)
      switch_to(Mode::RecordPaused);
    return;
  }
  if (mode_ == Mode::Record && !practice_ && !fields_.empty()) {
    // A player without a field of their own writes into the first one.
    Field* field = &fields_.front();
    for (Field& f : fields_)
      if (f.pn == pn) field = &f;
    const auto arrow = std::find(kArrows.begin(), kArrows.end(), button);
    // The arrow's place in kArrows is the column, so Up writes column 2. A field whose column
    // count is not a multiple of four takes no arrows.
    if (arrow != kArrows.end() && field->columns % 4 == 0)
      write_note(*field, static_cast<int>(arrow - kArrows.begin()), beat_, false);
    return;
  }
  if (playing) return;
  const bool left = button == "MenuLeft" || button == "Left";
  const bool right = button == "MenuRight" || button == "Right";
  if (button == "MenuUp" || button == "Up") {
    move_to(beat_ - 1);
  } else if (button == "MenuDown" || button == "Down") {
    move_to(beat_ + 1);
  } else if (practice_ && left) {
    // Keeps at least one beat in the stretch: with the end at 16 and the cursor at 20, the start
    // becomes 15. Setting the end below holds it one beat past the start in the same way.
    stretch_start_ = std::min(beat_, stretch_end_ - 1);
    refresh();
  } else if (practice_ && right) {
    stretch_end_ = std::max(beat_, stretch_start_ + 1);
    refresh();
  } else if (left || right) {
    move_to(beat_ + (right ? 4 : -4));
  }
}

void EditScreen::refresh() {
  for (Field& f : fields_) {
    std::size_t used = 0;
    const double column_w = f.width / f.columns;
    if (f.chart)
      for (const Steps::Note& n : f.chart->notes) {
        // A note 1.5 beats after the cursor stands 96 below the line. Notes more than one beat
        // behind it are dropped from view, as are those that come after the pool is used up.
        const double y = receptor_y_ + (n.beat - beat_) * kBeatHeight;
        if (y < receptor_y_ - kBeatHeight || used == kShownNotes) continue;
        // The notes are in beat order, so the first one past the bottom ends the search. An insert
        // that broke the order would make later notes disappear.
        if (y > display_.height() + 20) break;
        const bool mine = n.type == 4;
        f.notes[used++]
            ->xy((n.column + 0.5) * column_w - f.width / 2, y)
            .diffuse(mine                        ? Color{0.9, 0.2, 0.2, 1}
                     : std::fmod(n.beat, 1) == 0 ? Color{0.9, 0.3, 0.3, 1}
                                                 : Color{0.3, 0.5, 0.95, 1})
            .visible(true);
      }
    // Quads still showing from a fuller view must be hidden, or their old notes would stay on the
    // screen.
    for (std::size_t i = used; i < kShownNotes; ++i) f.notes[i]->visible(false);
  }
  if (!info_) return;
  char line[160];
  const std::vector<Steps::Note>* chart = notes();
  std::snprintf(line, sizeof line, "Beat %.3f\nSecond %.3f\nNotes %zu\n", beat_,
                game_.music_seconds(), chart ? chart->size() : std::size_t{0});
  std::string text = line;
  if (practice_) {
    std::snprintf(line, sizeof line, "Stretch %.0f to %.0f\n", stretch_start_, stretch_end_);
    text += line;
  }
  text += NameOf(mode_);
  info_->settext(text);
}

const std::vector<Steps::Note>* EditScreen::notes() const {
  for (const Field& f : fields_)
    if (f.pn == PlayerNumber::P1 && f.chart) return &f.chart->notes;
  return nullptr;
}

bool EditScreen::take_key(const InputEvent& event) {
  const auto* key = std::get_if<KeyEvent>(&event);
  // Only the first press counts, so holding a key down does not put the note in and take it out
  // over and over.
  if (!key || key->type != PressType::FirstPress || fields_.empty()) return false;
  if (mode_ != Mode::Edit && mode_ != Mode::Record) return false;
  const std::string_view name = key->key;
  // The length is tested first, so name[4] exists when it is read.
  if (name.size() != 5 || !name.starts_with("Key_") || name[4] < '0' || name[4] > '9') return false;
  // Follows the keyboard's row: '1' to '9' give columns 0 to 8, and '0' gives column 9.
  const int column = name[4] == '0' ? 9 : name[4] - '1';
  Field& field = fields_.front();
  if (column >= field.columns) return false;
  // While editing, the beat is rounded to a 48th, so a cursor left at 3.34 writes at 160 / 48,
  // about 3.333.
  if (mode_ == Mode::Edit)
    write_note(field, column, std::round(beat_ * 48) / 48, true);
  else
    write_note(field, column, beat_, false);
  return true;
}

void EditScreen::write_note(Field& field, int column, double beat, bool toggle) {
  if (!field.chart) return;
  // For example, 5.3 becomes 21 / 4 = 5.25.
  if (!toggle) beat = std::round(beat * 4) / 4;  // a recorded step, to the nearest sixteenth
  std::vector<Steps::Note>& notes = field.chart->notes;
  const Song* song = game_.current_song();
  const SongTiming* timing = song ? songs_.timing(*song) : nullptr;
  // Beats are floating point values, so two closer than this count as the same.
  constexpr double kSame = 1e-6;
  for (auto it = notes.begin(); it != notes.end(); ++it) {
    if (it->column != column) continue;
    if (std::abs(it->beat - beat) < kSame) {
      // Recording over a note keeps it; only an edit takes it away.
      if (!toggle) return;
      // Erasing makes `it` invalid, so the loop cannot go on and the method returns from here.
      notes.erase(it);
      field.chart->changed = true;
      refresh();
      return;
    }
    const bool long_note = it->type == 2 || it->type == 3;
    // A long note keeps its end in seconds, which the timing turns into a beat. One from beat 4 to
    // 6 refuses a tap at 6 and lets one in at 6.25. Without a timing the end counts as the start,
    // and the note blocks nothing after it.
    const double end = long_note && timing ? timing->beat_of(it->end_second) : it->beat;
    if (long_note && it->beat < beat && beat <= end + kSame) return;  // inside a hold or roll
  }
  Steps::Note note;
  note.beat = beat;
  note.second = second_of(beat);
  note.column = column;
  note.type = 1;
  // The place is before the first later note, or before a higher column on the same beat. This
  // keeps the beat order that refresh() relies on.
  const auto at = std::find_if(notes.begin(), notes.end(), [&](const Steps::Note& n) {
    return n.beat > beat + kSame || (std::abs(n.beat - beat) < kSame && n.column > column);
  });
  notes.insert(at, note);
  field.chart->changed = true;
  refresh();
}

void EditScreen::save() {
  const Song* song = game_.current_song();
  if (!song) return;
  // Copied, because the song is looked up by it again around each save.
  const std::string dir = song->dir;
  bool saved = false;
  for (Working& c : charts_) {
    const Song* now = songs_.find(dir);
    if (c.changed && now &&
        songs_.save_chart(*now, c.chart->steps_type, c.chart->difficulty, c.notes))
      saved = true;
  }
  const Song* now = saved ? songs_.find(dir) : nullptr;
  // When nothing was stored, the game keeps its current song and charts as they are.
  if (!now) return;
  // The song as read again holds the charts as saved: the players' charts are its own.
  std::array<const Steps*, kPlayers.size()> was{};
  for (PlayerNumber pn : kPlayers) was[static_cast<std::size_t>(pn)] = game_.current_steps(pn);
  game_.set_current_song(now);
  for (PlayerNumber pn : kPlayers) {
    const Steps* chart = was[static_cast<std::size_t>(pn)];
    if (!chart) continue;
    const auto same = std::find_if(now->steps.begin(), now->steps.end(), [&](const Steps& s) {
      return s.steps_type == chart->steps_type && s.difficulty == chart->difficulty;
    });
    game_.set_current_steps(pn, same == now->steps.end() ? nullptr : &*same);
  }
}

}  // namespace qlv::host
