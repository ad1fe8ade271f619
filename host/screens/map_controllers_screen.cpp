/*
 * Builds a scrolling list of key slots and action lines, and turns presses, taps and drags into
 * cursor moves, slot edits and scrolling. build makes the frames and fills lines_; the first
 * update then reads the list's placed position into top_, and until that has happened neither
 * scrolling nor dragging does anything. take handles first presses that dismiss a notice or fill a
 * waiting slot, while press, tap and activate work the cursor. Cursor changes go through focus,
 * which keeps row_ and slot_ in range and notifies the graphics. The mapping shown lives in the
 * slot texts themselves, which activate reads back on Save.
 */
#include "host/screens/map_controllers_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/devices/display.hpp"
#include "host/screen_manager.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"

namespace qlv::host {
namespace {

constexpr double kRow = 24;  // the row height until the screen configuration places the list
constexpr double kFootBar = 30;
// Offsets from the screen's middle: the first two slots stand left of the label and the last two
// right of it. Defaults fill slots 0 and 2, so slots 1 and 3 start empty.
constexpr std::array<double, MapControllersScreen::kSlots> kSlotX{-230, -150, 150, 230};

struct Default {
  const char* button;
  const char* p1;
  const char* p2;
};
constexpr Default kDefaults[] = {
    {"MenuLeft", "delete", "KP 7"}, {"MenuRight", "pgdn", "KP 9"},  {"MenuUp", "home", "KP /"},
    {"MenuDown", "end", "KP *"},    {"Start", "enter", "KP enter"}, {"Select", "/", "KP 0"},
    {"Back", "escape", "KP ."},     {"Left", "left", "KP 4"},       {"Right", "right", "KP 6"},
    {"Up", "up", "KP 8"},           {"Down", "down", "KP 2"}};
constexpr const char* kActions[] = {"Save", "SetList"};

Value FocusParams(int line, int slot) {
  Value v = Value::table(true);
  v.as_table().set("Line", static_cast<double>(line));
  v.as_table().set("Slot", static_cast<double>(slot));
  return v;
}

std::string KeyName(std::string_view key) {
  return std::string(key.starts_with("Key_") ? key.substr(4) : key);
}

}  // namespace

void MapControllersScreen::build(scene::Frame& content, double w, double h) {
  scroller_ = &content.add(scene::Frame::make().name("LineScroller").y(42));
  scene::Frame& header = scroller_->add(scene::Frame::make().name("Line0"));
  header.add(scene::Text::make("Common Normal").name("Label").x(w / 2).zoom(0.6).settext(""));
  // Names and places follow the count of lines so far: the first line is "Line1" at y 24, below
  // the header "Line0" at y 0. The frame pointer is returned rather than a reference into lines_,
  // which the next push_back could move.
  auto add_line = [&](Line line) {
    const int index = static_cast<int>(lines_.size()) + 1;
    line.frame =
        &scroller_->add(scene::Frame::make().name("Line" + std::to_string(index)).y(index * kRow));
    lines_.push_back(std::move(line));
    return lines_.back().frame;
  };
  for (const Default& d : kDefaults) {
    scene::Frame* line = add_line({.button = d.button, .action = {}, .frame = nullptr});
    line->add(
        scene::Text::make("Common Normal").name("Label").x(w / 2).zoom(0.6).settext(d.button));
    for (int s = 0; s < kSlots; ++s)
      line->add(scene::Text::make("Common Normal")
                    .name("MappedTo")
                    .x(w / 2 + kSlotX[static_cast<std::size_t>(s)])
                    .zoom(0.6)
                    .maxwidth(110)
                    .settext(s == 0   ? d.p1
                             : s == 2 ? d.p2
                                      : ""));
  }
  for (const char* action : kActions) {
    scene::Frame* line = add_line({.button = {}, .action = action, .frame = nullptr});
    if (std::unique_ptr<scene::Frame> e = manager_.element("ScreenMapControllers action")) {
      e->name(action).x(w / 2);
      line->add(std::move(e));
    }
  }
  scene::Frame* exit = add_line({.button = {}, .action = "Exit", .frame = nullptr});
  if (std::unique_ptr<scene::Frame> e = manager_.element("ScreenMapControllers exit"))
    exit->add(std::move(e)).x(w / 2);
  content.add(scene::Text::make("Common Normal")
                  .name("Devices")
                  .xy(w / 2, 25)
                  .zoom(0.6)
                  .settext("Keyboard"));
  for (const char* notice : {"warning", "sanitymessage", "nosetlistprompt"})
    if (std::unique_ptr<scene::Frame> e =
            manager_.element(std::string("ScreenMapControllers ") + notice))
      content.add(std::move(e)).name(notice);
  (void)h;
}

void MapControllersScreen::begin() {
  taking_ = add_input_callback([this](const InputEvent& event) { return take(event); });
}

void MapControllersScreen::update(double dt) {
  HostScreen::update(dt);
  if (started_) return;
  // The first frame: the list stands where the screen configuration put it.
  started_ = true;
  // Read here rather than in build, because the list may have been moved from its initial y of 42
  // in between. The value is the upper stop for every later scroll.
  top_ = scroller_->state().y;
  if (scene::Actor* warning = element("warning")) {
    warning->playcommand("TweenOn");
    warning_up_ = true;
  }
  focus(0, 0);
}

scene::Actor* MapControllersScreen::element(const std::string& name) const {
  return content() ? scene::FindPath(content(), name) : nullptr;
}

// The label is child 0 of a button line, so slot 0 is child 1 and slot 3 is child 4. Action lines
// and rows out of range give null, which callers must check.
scene::Text* MapControllersScreen::slot_text(int row, int slot) const {
  if (row < 0 || row >= static_cast<int>(lines_.size()) || !lines_[row].action.empty())
    return nullptr;
  return dynamic_cast<scene::Text*>(
      lines_[row].frame->child_at(static_cast<std::size_t>(slot) + 1));
}

bool MapControllersScreen::take(const InputEvent& event) {
  const auto* key = std::get_if<KeyEvent>(&event);
  const auto* button = std::get_if<ButtonEvent>(&event);
  const bool first = (key && key->type == PressType::FirstPress) ||
                     (button && button->type == PressType::FirstPress);
  // Releases and repeats pass through untouched, so holding the key that started the wait cannot
  // fill the slot.
  if (!first) return false;
  if (warning_up_ || prompt_up_) {
    // One press puts away both notices, whichever is up, and is used up by doing so: it neither
    // moves the cursor nor maps a key.
    for (const char* name : {"warning", "nosetlistprompt"})
      if (scene::Actor* notice = element(name)) notice->playcommand("TweenOff");
    warning_up_ = prompt_up_ = false;
    return true;
  }
  if (!waiting_) return false;
  // The text is set before "MapControllersMapped" goes out, so a listener that reads the slot sees
  // the new name. "Key_a" is shown as "a"; a name without that prefix is shown whole.
  if (scene::Text* slot = slot_text(row_, slot_))
    slot->settext(key ? KeyName(key->key) : KeyName(button->device.button));
  set_waiting(false);
  messages_.broadcast("MapControllersMapped");
  return true;
}

void MapControllersScreen::set_waiting(bool on) {
  waiting_ = on;
  if (on) messages_.broadcast("MapControllersWaiting");
}

// Clamping means the cursor stops at the ends instead of wrapping: from row 0, a move of -1 stays
// on row 0. The slot is kept even on an action line, so moving back to a button line returns to
// the same column.
void MapControllersScreen::focus(int row, int slot) {
  const int last = static_cast<int>(lines_.size()) - 1;
  row = std::clamp(row, 0, last);
  slot = std::clamp(slot, 0, kSlots - 1);
  // This must run before row_ changes, since it needs the line being left. Only action lines get
  // LoseFocus; button lines react to the broadcasts instead.
  if (row != row_ && !lines_[row_].action.empty())
    if (scene::Frame* old = lines_[row_].frame; old && old->child_count() > 0)
      old->child_at(0)->playcommand("LoseFocus");
  row_ = row;
  slot_ = slot;
  if (lines_[row].action.empty()) {
    messages_.broadcast("MapControllersFocusChanged", FocusParams(row + 1, slot + 1));
  } else {
    messages_.broadcast("MapControllersFocusLost");
    if (lines_[row].frame->child_count() > 0)
      lines_[row].frame->child_at(0)->playcommand("GainFocus");
  }
}

void MapControllersScreen::move(int rows, int slots) {
  focus(row_ + rows, slot_ + slots);
  scroll_to_cursor();
}

// Measured between the first two lines rather than taken from kRow, so a list laid out with other
// spacing still scrolls by whole lines. The 0 for a shorter list makes scroll_to_cursor and drag
// give up before fitting_lines divides by it.
double MapControllersScreen::line_height() const {
  if (lines_.size() < 2) return 0;
  return lines_[1].frame->state().y - lines_[0].frame->state().y;
}

// Lines that fit between the list's top and the foot bar, less the header line.
int MapControllersScreen::fitting_lines() const {
  // With a height of 320, a top of 42 and 24 a line, (320 - 30 - 42) / 24 gives 10 whole lines,
  // less the header 9. At least 1 is returned, however small the display.
  return std::max(
      1, static_cast<int>(std::floor((display_.height() - kFootBar - top_) / line_height())) - 1);
}

double MapControllersScreen::lowest_y() const {
  const int last = static_cast<int>(lines_.size()) - 1;
  // With 14 lines of which 9 fit, the list may rise 5 lines: 42 - 5 * 24 = -78. When all lines fit
  // the result is top_, so the clamp in drag always has its lower bound at or below its upper one.
  return top_ - std::max(0, last + 1 - fitting_lines()) * line_height();
}

void MapControllersScreen::scroll_to_cursor() {
  if (top_ < 0 || line_height() <= 0) return;
  // The list stays at its top until the cursor passes the last fitting line, then rises just
  // enough to show it. With 9 fitting, row 11 gives first = 3 and a y of 42 - 72 = -30.
  const int first = std::max(0, row_ + 1 - fitting_lines());
  scroller_->stoptweening().linear(0.1).y(top_ - first * line_height());
}

bool MapControllersScreen::drag(TouchEvent::Kind kind, double, double y) {
  if (top_ < 0 || line_height() <= 0) return false;
  switch (kind) {
    case TouchEvent::Kind::DragBegin:
      // Stops a scroll still running from scroll_to_cursor, which would otherwise go on pulling
      // the list away from the finger.
      scroller_->stoptweening();
      drag_from_.emplace(y, scroller_->state().y);
      return true;
    case TouchEvent::Kind::DragMove:
    case TouchEvent::Kind::DragEnd:
      if (!drag_from_) return false;
      // The list moves by the finger's total travel since the drag began, so clamped steps add up
      // to no drift. A drag begun at y 300 with the list at 42 puts it at -8 when the finger
      // reaches 250.
      scroller_->y(std::clamp(drag_from_->second + y - drag_from_->first, lowest_y(), top_));
      if (kind == TouchEvent::Kind::DragEnd) drag_from_.reset();
      return true;
    case TouchEvent::Kind::Tap:
      break;
  }
  return false;
}

void MapControllersScreen::activate() {
  const Line& line = lines_[row_];
  if (line.action.empty()) {
    set_waiting(true);
  } else if (line.action == "Exit") {
    manager_.go_back();
  } else if (line.action == "SetList") {
    if (scene::Actor* prompt = element("nosetlistprompt")) prompt->playcommand("TweenOn");
    prompt_up_ = true;
  } else {
    // A mapping without Start or Back on either side cannot be kept as it stands.
    for (const Line& l : lines_) {
      // Only these two lines are checked, and one filled slot out of four is enough. The first
      // line found empty, in list order, is reported and the screen stays open.
      if (l.button != "Start" && l.button != "Back") continue;
      bool any = false;
      for (std::size_t s = 1; s < l.frame->child_count(); ++s)
        if (const auto* t = dynamic_cast<const scene::Text*>(l.frame->child_at(s)))
          any = any || !t->text().empty();
      if (any) continue;
      if (scene::Actor* sanity = element("sanitymessage")) {
        Value text = Value::table(true);
        text.as_table().set("Text", "No key is mapped to " + l.button + ".");
        sanity->playcommand("SetText", text);
      }
      return;
    }
    manager_.go_back();
  }
}

void MapControllersScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Back") {
    manager_.go_back();
  } else if (button == "MenuUp" || button == "Up") {
    move(-1, 0);
  } else if (button == "MenuDown" || button == "Down") {
    move(1, 0);
  } else if (button == "MenuLeft" || button == "Left") {
    move(0, -1);
  } else if (button == "MenuRight" || button == "Right") {
    move(0, 1);
  } else if (button == "Start") {
    activate();
  } else if (button == "Select") {
    if (scene::Text* slot = slot_text(row_, slot_)) slot->settext("");
  }
}

bool MapControllersScreen::tap(double x, double y) {
  if (waiting_) {
    // A tap while a slot waits leaves it as it was.
    waiting_ = false;
    // Focusing the same slot again sends "MapControllersFocusChanged", which tells the graphics
    // that the cursor is back to normal; no "MapControllersMapped" goes out, as nothing was
    // mapped.
    focus(row_, slot_);
    return true;
  }
  for (int row = 0; row < static_cast<int>(lines_.size()); ++row) {
    const scene::Frame& line = *lines_[row].frame;
    // On a button line the search starts past the label, so tapping the label does nothing. On an
    // action line child 0 is the graphic itself, and a line whose graphic is missing has nothing
    // to hit.
    for (std::size_t i = line.child_count() == 0 || !lines_[row].action.empty() ? 0 : 1;
         i < line.child_count(); ++i) {
      if (!line.child_at(i)->hit(x, y)) continue;
      const int slot = lines_[row].action.empty() ? static_cast<int>(i) - 1 : 0;
      if (row == row_ && slot == slot_) {
        activate();
      } else {
        focus(row, slot);  // a finger leaves the list where it is
      }
      return true;
    }
  }
  return false;
}

}  // namespace qlv::host
