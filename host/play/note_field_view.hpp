#pragma once
// One player's note field as the host draws it: the player's frame ("Player<n>" with its
// "NoteField"), a receptor and a hit explosion per column, and pools of arrows and hold bodies
// that scroll the chart's notes by the song position at the player's speed (by beats for an
// X-mod, by seconds at the speed's tempo otherwise), up or in reverse.

#include <cstddef>
#include <vector>

#include "platform/judgment.hpp"
#include "platform/song_timing.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv::host {

class NoteFieldView {
 public:
  struct Layout {
    double x = 0, y = 0, zoom = 1;
    int columns = 4;
    double lane = 64;       // a column's width
    double receptor_y = 0;  // the receptors' line in the field
  };
  // Builds the player's frame into the content; it stays the view's.
  scene::Frame& build(scene::Frame& content, PlayerNumber pn, const Layout& layout);
  scene::Frame* frame() const { return frame_; }
  // The "NoteField" frame in it, which takes the system's commands to the field.
  scene::Frame* note_field() const { return note_field_; }

  // The chart shown from its first note: of a shared field, only the notes that `pn` steps
  // on when `only_own`.
  void show(const Steps* steps, PlayerNumber pn, bool only_own);

  // The moment the notes scroll to.
  struct Moment {
    double seconds = 0, beat = 0;
    const PlayerOptions* options = nullptr;
    const SongTiming* timing = nullptr;  // the song's, for the hold ends' beats
    double reach = 0;                    // how far from the receptors a note is drawn
  };
  void scroll(const Moment& m);

  // Flashes the explosion of every column a tap's judgment hit, dim.
  void flash(const JudgmentEvent& e);
  // Flashes a column's hit explosion (from 1): dim in the result's colour, bright near white.
  void explode(int column, TapResult result, bool bright);

 private:
  scene::Frame* frame_ = nullptr;
  scene::Frame* note_field_ = nullptr;
  Layout layout_;
  std::vector<scene::Actor*> receptors_, explosions_, arrows_, bodies_;
  const Steps* steps_ = nullptr;
  PlayerNumber pn_ = PlayerNumber::P1;
  bool only_own_ = false;
  std::size_t first_visible_ = 0;
};

}  // namespace qlv::host
