#pragma once
// The engine's key-mapping screen (class "ScreenMapControllers") in working form: a scrolling
// list ("LineScroller") of one line per game button, each with its label and four slots (two a
// player, each a text named "MappedTo"), then the action lines and the exit line, whose
// graphics are the system's elements by name. A cursor moves over the slots and actions; Start
// (or a second tap) makes a slot wait for a press, which sets it; Select clears it. The cursor's
// messages go out as the screen configuration broadcasts them: "MapControllersFocusChanged"
// {Line, Slot} (the line's index in the list and the slot's, 0 for the label), ...FocusLost,
// ...Waiting and ...Mapped. The warning comes up as the screen opens and goes at the first press.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/screens/screen.hpp"

namespace qlv::host {

class MapControllersScreen final : public HostScreen {
 public:
  using HostScreen::HostScreen;
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;
  bool tap(double x, double y) override;
  // A drag scrolls the list with the finger, as far as its first and last lines go; the cursor
  // stays where it was.
  bool drag(TouchEvent::Kind kind, double x, double y) override;

  static constexpr int kSlots = 4;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  struct Line {
    std::string button;  // empty on an action line
    std::string action;  // "Save", "SetList", "Exit"
    scene::Frame* frame = nullptr;
  };
  bool take(const InputEvent& event);
  void move(int rows, int slots);
  void focus(int row, int slot);
  void activate();
  void set_waiting(bool on);
  void scroll_to_cursor();
  // The list's height of a line, and how far up it scrolls at most (where its last line shows).
  double line_height() const;
  int fitting_lines() const;
  double lowest_y() const;
  scene::Actor* element(const std::string& name) const;
  scene::Text* slot_text(int row, int slot) const;

  std::vector<Line> lines_;  // the list's lines under its header line
  scene::Frame* scroller_ = nullptr;
  double top_ = -1;  // where the list was placed, read as the screen starts
  int row_ = 0, slot_ = 0;
  bool waiting_ = false, warning_up_ = false, prompt_up_ = false, started_ = false;
  Subscription taking_;
  // The drag under way: the finger's y and the list's where it began.
  std::optional<std::pair<double, double>> drag_from_;
};

}  // namespace qlv::host
