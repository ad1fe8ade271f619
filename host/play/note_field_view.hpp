#pragma once
// One player's note field as the host draws it: the player's frame ("Player<n>" with its
// "NoteField"), a receptor and two hit explosions (dim and bright) per column, and per column
// pools of arrows, hold and roll bodies and mines that scroll the chart's notes by the song
// position at the player's speed (by beats for an X-mod, by seconds at the speed's tempo
// otherwise), up or in reverse. Every piece is the player's noteskin's element for the
// column's button, as the noteskins' scripts draw it, its art made for a 64-unit lane; a
// noteskin that nothing draws falls back on "quorlavine", and without any scripts the pieces
// are plain shapes. Behind everything, while the beat bars are on, a line across the field
// scrolls with each measure, quarter, eighth and sixteenth beat (four beats a measure) at that
// kind's alpha; a kind at alpha 0 draws nothing.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/judgment.hpp"
#include "platform/song_timing.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv::host {

class HostNoteSkins;

class NoteFieldView {
 public:
  struct Layout {
    double x = 0, y = 0, zoom = 1;
    int columns = 4;
    double lane = 64;       // a column's width
    double receptor_y = 0;  // the receptors' line in the field
    // The noteskin the pieces are drawn with (null: plain shapes), in that game.
    const HostNoteSkins* noteskins = nullptr;
    std::string game = "dance";
    std::string noteskin;
  };
  // Builds the player's frame into the content; it stays the view's.
  scene::Frame& build(scene::Frame& content, PlayerNumber pn, const Layout& layout);
  scene::Frame* frame() const { return frame_; }
  // The "NoteField" frame in it, which takes the system's commands to the field.
  scene::Frame* note_field() const { return note_field_; }

  // The chart shown from its first note: of a shared field, only the notes that `pn` steps
  // on when `only_own`.
  void show(const Steps* steps, PlayerNumber pn, bool only_own);

  // How the player's modifiers change the field's look, each by its amount (0: not at all),
  // as a Battle's attacks bring them: the columns' places across (Flip, Drunk, Tornado) and up
  // and down (Tipsy), how far from the receptors a note is drawn (Boost, Wave), which notes
  // show (Sudden, Hidden) and whether the receptors do (Dark).
  struct Looks {
    double drunk = 0, tipsy = 0, tornado = 0, flip = 0, boost = 0, wave = 0;
    double sudden = 0, hidden = 0, dark = 0;
    static Looks Of(const PlayerOptions& o);
    bool any() const;
    // Where a note `d` units from the receptors on its way (of `reach` at most) is drawn.
    double distance(double d, double reach) const;
    // A column's middle across the field for a note drawn `d` from the receptors (0: the
    // receptor's), and its receptors' shift down the field, at the song's second.
    double column_x(int column, int columns, double lane, double d, double seconds) const;
    double column_y(int column, double lane, double seconds) const;
    // Whether a note drawn `d` from the receptors shows.
    bool shows(double d, double reach) const;
  };

  // The moment the notes scroll to.
  struct Moment {
    double seconds = 0, beat = 0;
    const PlayerOptions* options = nullptr;
    const SongTiming* timing = nullptr;  // the song's, for the hold ends' beats
    double reach = 0;                    // how far from the receptors a note is drawn
  };
  void scroll(const Moment& m);

  // The beat bars: whether they are on, and the alphas of the measure, quarter, eighth and
  // sixteenth lines.
  void set_beat_bars(bool on, const std::array<double, 4>& alphas);
  // The bar lines drawn at the last scroll, nearest first: each one's beat and y in the field.
  struct DrawnBar {
    double beat = 0, y = 0, alpha = 0;
  };
  std::vector<DrawnBar> drawn_bars() const;

  // Flashes the explosion of every column a tap's judgment hit, dim.
  void flash(const JudgmentEvent& e);
  // Flashes a column's hit explosion (from 1): dim in the result's colour, bright near white
  // (its ring bursting as the noteskin has it for W1 to W3).
  void explode(int column, TapResult result, bool bright);

  // The buttons of a field of that many columns, left to right.
  static std::vector<std::string> Buttons(int columns);
  // A note's rhythm name by its beat ("4th", "8th", "12th" .. "192nd").
  static const char* RhythmOf(double beat);

 private:
  // A pooled piece: its drawing at its place, or, for a piece of several kinds (the rhythms of
  // a note, a hold's and a roll's body), a frame at its place holding one drawing per kind, one
  // shown at a time.
  struct Piece {
    scene::Actor* holder = nullptr;
    std::vector<scene::Actor*> kinds;
    std::size_t shown = 0;
    void show_kind(std::size_t kind);
  };
  struct Column {
    scene::Actor* receptor = nullptr;
    scene::Actor *dim = nullptr, *bright = nullptr;
    std::vector<Piece> arrows, bodies, mines;
    std::size_t arrows_used = 0, bodies_used = 0, mines_used = 0;
  };
  Piece make_piece(scene::Frame& parent, const std::vector<std::string>& buttons, int column,
                   const std::vector<std::pair<std::string, std::string>>& kinds);

  // Places the receptors and explosions as the looks have them; nothing while no look has
  // moved them and none did at the last call.
  void place_receptors(const Looks& looks, double seconds);
  // Places the bar lines for the moment, hiding the pool's rest.
  void scroll_bars(const Moment& m, double receptor_y, double direction);

  scene::Frame* frame_ = nullptr;
  scene::Frame* note_field_ = nullptr;
  std::vector<scene::Actor*> bars_;  // the pool of bar lines, behind the receptors
  std::size_t bars_used_ = 0;
  std::vector<double> bar_beats_;  // each drawn line's beat
  bool bars_on_ = false;
  bool looks_shown_ = false;  // the receptors stood where the looks put them
  std::array<double, 4> bar_alphas_{};
  Layout layout_;
  std::vector<Column> columns_;
  const Steps* steps_ = nullptr;
  PlayerNumber pn_ = PlayerNumber::P1;
  bool only_own_ = false;
  std::size_t first_visible_ = 0;
};

}  // namespace qlv::host
