#pragma once
// The Tutorial's layer over the notes: it plays the lesson's timeline against the song's
// position. What is said stands in a glass panel beside the notes (over them where there is no
// room beside); under it a dance pad seen from above for each player lights the panels to step
// on and dims those a part of the song does not use; the screen dims behind some lines; the
// targets, the moment to step and the row of judgment names are pointed out, and the plate and
// the song card hear `QLVTutorialPoint` {what, length} and `QLVTutorialLife` {level}. Empty
// outside the Tutorial.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/context.hpp"
#include "modes/tutorial.hpp"
#include "scene/frame.hpp"

namespace qlv::TutorialOverlay {

// One event of the timeline at its song times: from `from` (seconds) to `to`.
struct TimedEvent {
  const Tutorial::TutorialEvent* event = nullptr;
  double from = 0, to = 0;
};
// The timeline at the song's times: a dark event from beat 0's time plus its seconds, every
// other from its beat's time plus its `at`; `to` is `from` plus its length.
std::vector<TimedEvent> Timed(const std::vector<Tutorial::TutorialEvent>& script,
                              const std::function<double(double beat)>& second_of_beat);

// The panels of the dance pad as bits: Left 1, Down 2, Up 4, Right 8.
int PanelBits(const std::vector<std::string>& panels);

// What the timeline says at a moment.
struct Moment {
  std::string keys;  // the say events' keys in row order, joined with "|"
  bool veiled = false;
  bool pads_shown = false;
  int lit = 0, dimmed = 0;  // panel bits
  bool centre = false;
  friend bool operator==(const Moment&, const Moment&) = default;
};
// Active(kind): from <= now < to; Latest(kind): the greatest from <= now, the later in the list
// of equals. `keys` is written over (its room kept).
void MomentAt(const std::vector<TimedEvent>& events, double now, Moment& out);

// The fire-once events (point, life, judgments) due by `now` and not yet done, in list order;
// each is marked done.
std::vector<std::size_t> DueOnce(const std::vector<TimedEvent>& events, double now,
                                 std::vector<bool>& done);

// Where the layer's parts stand, worked out once.
struct Placement {
  double x0 = 0, x1 = 0, cx = 0, panel_w = 0, say_y = 0, cell = 34, pad_y = 0;
  double text_zoom = 0.9, line_h = 30;
};
Placement PlacementOf(const ModesContext& cx);

std::unique_ptr<scene::Frame> Layer(const ModesContext& cx);

}  // namespace qlv::TutorialOverlay
