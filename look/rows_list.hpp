#pragma once
// The rows list: the one list widget the product's own screens are built on. A screen
// describes its rows as plain records (`ListRow`) and gives a few callbacks (`RowsArgs`); the
// list draws them on a strip of dark glass over a fixed number of row slots, keeps a cursor on
// a row that can be chosen, and takes pads, keyboards, taps and drags. It rebuilds its rows from
// the screen's description on every refresh: a screen changes its own state and plays
// "Refresh" on the list (or lets a tick do it), never editing the list itself.
//
// Commands the screen plays on the list: "Refresh" (rebuild and redraw) and "Focus" {key}
// (the cursor to the row of that key; without one, to the row the list opens on). The list
// refreshes on "QuorlavineChanged" and takes "TouchTap", "TouchDragBegin", "TouchDragMove" and
// "TouchDragEnd" in screen coordinates. It takes its players' buttons itself while its screen
// is on (the screen's own handling of them is off until the screen ends).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "look/rows_model.hpp"
#include "platform/input.hpp"
#include "platform/subscription.hpp"
#include "scene/actor.hpp"

namespace qlv {
class System;
}
namespace qlv::scene {
class Frame;
class Quad;
class Text;
class Sound;
}  // namespace qlv::scene

namespace qlv::Look {

// What a screen gives the list; read once as the list is built, except the callbacks.
struct RowsArgs {
  // Builds the rows afresh; asked at the screen's start, on every refresh and tick, and twice
  // on a focus request. Required.
  std::function<std::vector<ListRow>()> rows;
  // Back or Select was pressed, by that player. Required.
  std::function<void(std::optional<PlayerNumber>)> back;
  double top = 128;             // screen y of the middle of the first slot
  int count = 11;               // slots asked for; capped to what fits
  std::optional<double> x;      // the list's centre; the screen's centre when absent
  std::optional<double> width;  // a row's width; min(W - 48, 820) when absent
  std::optional<double> tick;   // seconds between automatic refreshes
  // What the rows depend on beyond the screen's own refreshes, as a count that moves whenever
  // they would come out differently; a tick that finds it where it stood at the last build
  // builds nothing (and so costs nothing). Absent, or giving none: every tick builds.
  std::function<std::optional<std::uint64_t>()> changes;
  std::function<void(scene::Frame&)> ready;  // the list's object, as soon as it exists
  // Only that player's buttons move the list (taps still do, from anyone); asked at every
  // press. Absent: anyone's buttons. A function that gives no player lets no button through.
  std::function<std::optional<PlayerNumber>()> player;
  // The row under the cursor, on every redraw (nothing while the list is empty).
  std::function<void(const ListRow&)> on_focus;
  // A banner column at the left of every row: each slot shows its row's `banner`, a picture in
  // the game's own files ("/..."), scaled and cropped to fill the column; one that cannot be
  // found, or a web address (which waits for the library's downloads), stays blank and keeps
  // its space.
  bool banners = false;
};

// The list's measures, worked out once as it is built.
struct RowsMeasures {
  double row_height = 30;  // h
  double text_zoom = 1;    // z = h / 30
  int slots = 4;           // n
  double x = 0, top = 0, width = 0;
  double label_zoom = 0.9, value_zoom = 0.8;
  double tag_width = 74, tag_zoom = 0.68;
  double label_left = 0;  // from the list's centre, untagged
  // In banner mode: the banner column's picture, left-aligned 12 in from the row's left edge.
  double banner_w = 0, banner_h = 0;
  double value_right = 0;  // from the list's centre
  // The room for label and value together, tagged or not.
  double room(bool tagged) const;
};
RowsMeasures MeasureRows(const System& sys, const RowsArgs& args);
// The banner a slot shows for an address: a picture in the game's own files that is there, else
// nothing.
std::optional<std::string> BannerPicture(const System& sys, const std::string& address);
// How many slots a list has: the count asked for (11 when none), but never more rows than fit
// above the hint line and the footer, though 4 always count as fitting.
int RowSlots(double screen_height, double top, double row_height, int count);

// One list; its display object holds it. Screens talk to it through commands and messages;
// this interface is for the program's dump, tests and benchmarks.
class RowsList : public std::enable_shared_from_this<RowsList> {
 public:
  RowsList(System& sys, RowsArgs args);
  ~RowsList();
  RowsList(const RowsList&) = delete;
  RowsList& operator=(const RowsList&) = delete;

  const RowsMeasures& measures() const { return m_; }
  const std::vector<ListRow>& rows() const { return cursor_.rows(); }
  int cursor() const { return cursor_.cursor(); }
  bool moved() const { return cursor_.moved(); }
  // The first row shown, from 1.
  int first_shown() const;
  // How many slots show a row.
  int shown() const;
  bool leaving() const { return leaving_; }
  // How many times the list has been drawn (a tick with nothing changed draws nothing).
  int redraws() const { return redraws_; }
  // The list's display object; null once it is gone.
  scene::Frame* frame() const;
  // The slot (from 1) and its pieces, for tests.
  scene::Frame* slot(int i) const;

  void refresh();
  void focus(const std::optional<std::string>& key);
  // A tick: rebuilds (unless the rows' change count stands where it stood), and redraws only
  // when what is shown changed.
  void tick();

 private:
  friend std::unique_ptr<scene::Frame> MakeRowsList(System& sys, RowsArgs args);
  struct Slot;
  void build_objects(scene::Frame& root);
  void build();
  void redraw();
  void draw_slot(Slot& slot, const ListRow* row, bool focused);
  // The groups whose rows all show their short value, worked out again for fresh rows.
  void shorten_groups();
  // A row's value as drawn: its short value where its group is shortened.
  const std::string& drawn_value(const ListRow& row) const;
  double natural_label_width(const std::string& text);
  void move(int d);
  void choose(std::optional<PlayerNumber> pn);
  void adjust(int d);
  void play(scene::Sound* sound);
  void gesture_used();
  bool can_take_touches() const;

  void start();
  void end(bool going_back);
  bool on_button(const InputEvent& event);
  void on_tap(double x, double y);
  void on_drag_begin(double x, double y);
  void on_drag_move(double y);
  void on_drag_end();
  void on_update(double dt);

  System& sys_;
  RowsArgs args_;
  RowsMeasures m_;
  RowsCursor cursor_;
  scene::ActorRef root_;
  scene::Quad* panel_ = nullptr;
  scene::Quad* line_ = nullptr;
  scene::Sound* sound_value_ = nullptr;
  scene::Sound* sound_start_ = nullptr;
  scene::Sound* sound_cancel_ = nullptr;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::unordered_map<std::string, double> widths_;  // natural label widths, for unfolding
  // What was last drawn: the rows' signature (worked out once per build, cursor apart) and the
  // cursor, so that a move redraws only the slots and a tick compares what it built.
  std::string signature_;
  int drawn_cursor_ = 0;
  bool rows_fresh_ = false;  // built since the signature and the shortened groups were worked out
  std::optional<std::uint64_t> built_changes_;  // the rows' change count as they were last built
  std::vector<std::string> squeezed_;
  bool refreshed_ = false, leaving_ = false, first_tick_done_ = false;
  scene::Stopwatch since_tick_;
  std::optional<double> drag_anchor_;
  double scroll_sign_ = 1;
  int redraws_ = 0;
  std::vector<Subscription> input_;
};

// Makes a list: its display object, which `ready` also receives at once.
std::unique_ptr<scene::Frame> MakeRowsList(System& sys, RowsArgs args);

// The lists that are alive for this system, oldest first.
std::vector<std::shared_ptr<RowsList>> LiveRowsLists(const System& sys);

// The rows, window and cursor of every list on screen, for the program's dump: {lists: [{rows:
// [{text, value, selectable, ...}], cursor, first, shown, slots, moved}]}.
Value RowsDump(const System& sys);

}  // namespace qlv::Look
