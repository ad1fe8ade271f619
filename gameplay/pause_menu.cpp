/*
 * Builds the menu shown over a paused song and runs it from opening to the count that ends the
 * pause. Free functions decide the rows, the cursor's moves, the switch values and what a button
 * means, while the Menu widget keeps the state and carries the result out. It opens and hides on
 * the engine's Paused message. Resuming only closes the panel and starts the count, and the end of
 * the count calls PauseGame(false). Buttons arrive through an input callback and touches through
 * two messages, and nothing more is taken once leaving_ is set.
 */
#include "gameplay/pause_menu.hpp"

#include <algorithm>
#include <array>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/keyboard_restart.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "look/widget.hpp"
#include "platform/gameplay.hpp"
#include "platform/touch_controls.hpp"
#include "scene/all.hpp"

namespace qlv {

// The number of choices also sets the segment width in PauseMenu::Make, so a longer list makes
// every segment narrower.
std::vector<std::string> AutosyncChoices(bool course) {
  if (course) return {"Off", "Machine"};
  return {"Off", "Song", "Machine"};
}

// The order here is the order on screen. The ids are what press, current and set_choice go by, so
// a new row needs a branch there, while labels may change freely. Resume and exit are always
// present, so the list is never empty, which indexing by the cursor relies on.
std::vector<PauseRow> PauseRows(const PauseFacts& f) {
  std::vector<PauseRow> rows;
  rows.push_back({"resume", "Resume", {}});
  rows.push_back({"autosync", "AutoSync", AutosyncChoices(f.course)});
  if (f.pad_preference) rows.push_back({"pad", "Pad Overlay", {"Off", "On"}});
  if (f.event_mode && !f.course && !f.workout) rows.push_back({"restart", "Restart", {}});
  const char* exit =
      f.workout ? (f.course ? "End course" : "End song") : (f.course ? "Exit course" : "Exit song");
  rows.push_back({"exit", exit, {}});
  return rows;
}

// Positions count from 1 and wrap at both ends. The second "+ rows" is needed because % keeps a
// negative sign: from 1 by -1 in 4 rows, -1 % 4 is -1, plus 4 is 3, and the result is row 4.
int CursorAfter(int cursor, int step, int rows) {
  // Guards the division by zero below.
  if (rows <= 0) return 1;
  return ((cursor - 1 + step) % rows + rows) % rows + 1;
}

// Wraps like the cursor: from "Machine", the last of three, +1 gives "Off". A current value that
// is not in the list counts as the first, so +1 from it gives the second choice.
std::string ChoiceAfter(std::span<const std::string> choices, std::string_view current, int step) {
  if (choices.empty()) return {};
  const auto it = std::find(choices.begin(), choices.end(), current);
  const int at = it == choices.end() ? 0 : static_cast<int>(it - choices.begin());
  return choices[static_cast<std::size_t>(
      CursorAfter(at + 1, step, static_cast<int>(choices.size())) - 1)];
}

// A type without a name reads as "Off", so the result is never empty.
std::string AutosyncName(AutosyncType type) {
  const std::string_view name = kAutosyncNames.name(type);
  return std::string(name.empty() ? "Off" : name);
}

std::optional<AutosyncType> AutosyncOf(std::string_view name) {
  return kAutosyncNames.parse(name);
}

// "On" keeps a strength already set: at 0.5 it wants 0.5 and there is nothing to store. Once "Off"
// has stored 0 the old strength is gone, and "On" then stores 1. The exact comparison works
// because the wanted value is a copy of the present one when unchanged.
std::optional<double> PadOverlayToStore(std::string_view choice, double present) {
  const double wanted = choice == "Off" ? 0 : present > 0 ? present : 1;
  if (wanted == present) return std::nullopt;
  return wanted;
}

int CountDigitAt(scene::TimeUnits elapsed) {
  const scene::TimeUnits digit = scene::UnitsIn(kCountDigitSeconds);
  // Integer division gives the number of whole digits already shown: 0 reads 3, one and a half
  // digits reads 2, and three or more reads 0, the end. A negative time counts as 0.
  const scene::TimeUnits shown = std::max<scene::TimeUnits>(0, elapsed) / digit;
  return shown >= 3 ? 0 : static_cast<int>(3 - shown);
}

MenuAct ReadMenuInput(bool shown, bool counting, bool on_switch, scene::TimeUnits since_open,
                      const ButtonEvent& e) {
  // During the count the menu lets buttons through to whatever else listens.
  if (!shown || counting) return MenuAct::NotTaken;
  // Releases are swallowed too, so nothing behind the open menu sees half of a press.
  if (e.type == PressType::Release) return MenuAct::Taken;
  const std::string& b = e.GameButton;
  if (b == "MenuUp" || b == "Up") return MenuAct::Up;
  if (b == "MenuDown" || b == "Down") return MenuAct::Down;
  if (b == "MenuLeft" || b == "Left") return on_switch ? MenuAct::StepLeft : MenuAct::Taken;
  if (b == "MenuRight" || b == "Right") return on_switch ? MenuAct::StepRight : MenuAct::Taken;
  // Moves and steps also follow a held button's repeats, but Start and Back need a fresh press, so
  // holding Start cannot fire row after row.
  const bool first = e.type == PressType::FirstPress;
  if (b == "Start" && first) return MenuAct::Press;
  // A Back too soon after opening is swallowed, so that it does not close the menu the moment it
  // appears.
  if (b == "Back" && first)
    return since_open < scene::UnitsIn(kBackIgnoredSeconds) ? MenuAct::Taken : MenuAct::Resume;
  return MenuAct::Taken;
}

namespace {

// One row as it lives on the screen: its box (the bar's, a press's touch area) and, on a
// switch, each segment's box (its touch area: the drawn segment padded by 3 across and 7 up and
// down).
struct RowParts {
  PauseRow def;
  Look::Box box{};
  // The boxes, quads and texts of the segments run parallel to the row's choices: index s means
  // the same choice in all of them.
  std::vector<Look::Box> segment_boxes{};
  Look::Part<scene::Quad> bar{}, edge{};
  Look::Part<scene::Text> label{};
  std::vector<Look::Part<scene::Quad>> segments{};
  std::vector<Look::Part<scene::Text>> segment_texts{};
};

// The measures the menu is laid out by.
struct MenuSizes {
  // The panel's height stays 0 until the Menu constructor works it out from the number of rows.
  double W = 854, H = 480, row_h = 48, panel_w = 520, panel_h = 0, seg_w = 116;
  double bar_w() const { return panel_w - 36; }
};

// The menu: a widget that lays its rows' boxes once, in the panel's own units, draws on them and
// reads them for the touches.
class Menu final : public Look::Widget {
 public:
  // The order is fixed: the rows give the height, and Lay measures from the panel's top edge, so
  // it needs both.
  Menu(System& sys, const PauseFacts& facts, const MenuSizes& sizes, std::string title)
      : Widget(sys), workout_(facts.workout), z_(sizes), title_(std::move(title)) {
    for (PauseRow& row : PauseRows(facts)) rows_.push_back({.def = std::move(row)});
    // 86 for the heading, each row with a gap of 8, and 18 below. Four rows of 48 give 86 + 4 * 56
    // + 18 = 328.
    z_.panel_h = 86 + static_cast<double>(rows_.size()) * (z_.row_h + 8) + 18;
    Lay();
  }

 private:
  void Build() override {
    scene::Frame& root = this->root();
    AddParts();
    root.visible(false);
    on(root, "On", [this] { Begin(); });
    // However the screen goes, the menu is leaving: nothing more is taken and the count stops.
    for (const char* leaving : {"Off", "Cancel"})
      on(root, leaving, [this] {
        leaving_ = true;
        input_handle_.reset();
      });
    // A pause message during the count does not reopen the menu, while the end of a pause hides it
    // even then.
    on(root, GameplayMessages::Paused, [this](scene::Actor&, const Value& params) {
      if (leaving_) return;
      if (!params.get("Paused").truthy()) {
        hide();
      } else if (!counting_) {
        open();
      }
    });
    // A message without numeric coordinates is ignored.
    on(root, "TouchDragBegin", [this](scene::Actor&, const Value& p) {
      const Value x = p.get("StartX"), y = p.get("StartY");
      if (x.is_number() && y.is_number()) touch_down(x.as_number(), y.as_number());
    });
    on(root, "TouchTap", [this](scene::Actor&, const Value& p) {
      const Value x = p.get("X"), y = p.get("Y");
      if (x.is_number() && y.is_number()) tap(x.as_number(), y.as_number());
    });
    every_frame(root, [this](scene::Actor&, double dt) { tick_count(dt); });
  }

  // ---- Layout: the rows' and segments' boxes, in the panel's own units
  void Lay() {
    const double bw = z_.bar_w();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      RowParts& r = rows_[i];
      // Measured from the panel's centre, with y growing downwards. In a panel 328 high the first
      // row's top is -164 + 86 = -78 and the next, with rows of 48, is 56 lower at -22.
      const double top = -z_.panel_h / 2 + 86 + static_cast<double>(i) * (z_.row_h + 8);
      r.box = Look::Box::FromTop(0, top, bw, z_.row_h);
      const std::size_t n = r.def.choices.size();
      r.segment_boxes.clear();
      for (std::size_t s = 0; s < n; ++s) {
        // Places the segments from the right end, 8 in from the bar's edge. With a bar of 484 and
        // three segments of 100, the centres are -16, 84 and 184.
        const double x = bw / 2 - 8 - (static_cast<double>(n - s) - 0.5) * z_.seg_w;
        r.segment_boxes.push_back({x, r.box.cy, z_.seg_w, z_.row_h});
      }
    }
  }

  // ---- The parts, placed on the boxes
  void AddParts() {
    dim_ = add(scene::Quad::make()
                   .name("Dim")
                   .size(z_.W, z_.H)
                   .xy(z_.W / 2, z_.H / 2)
                   .diffuse(Look::Colors.Night)
                   .diffusealpha(0));
    // Sits at the screen's centre, so its children use the same centred units as the boxes from
    // Lay and the touch test in under.
    panel_ = add(scene::Frame::make().name("Panel").xy(z_.W / 2, z_.H / 2).diffusealpha(0));
    AddHeading();
    for (std::size_t i = 0; i < rows_.size(); ++i) AddRow(i);
    // A sibling of the panel, not a child, so it can be seen while the panel is faded out.
    count_ = add(scene::Frame::make().name("Count").xy(z_.W / 2, z_.H / 2).visible(false));
    count_text_ = add(count_, Look::GlowText({.font = Look::Fonts.Display32,
                                              .text = "3",
                                              .glow = Look::Colors.Cyan,
                                              .Name = "Digit"}));
  }

  // The glass, "PAUSED" and the song's title.
  void AddHeading() {
    panel_->add(Look::Panel(sys(), {.w = z_.panel_w,
                                    .h = z_.panel_h,
                                    .color = Look::Colors.Magenta,
                                    .glow = true,
                                    .fill = 0.92,
                                    .Name = "Glass"}));
    const double top = -z_.panel_h / 2;
    panel_
        ->add(Look::GlowText({.font = Look::Fonts.Display32,
                              .text = "PAUSED",
                              .glow = Look::Colors.Magenta,
                              .Name = "Heading"}))
        .y(top + 34);
    // The width limit is divided by the zoom so that the shown title is at most the panel's width
    // less 40: for 520 that is 480 on screen.
    panel_->add(scene::Text::make(Look::Fonts.Body22)
                    .name("Title")
                    .settext(title_)
                    .y(top + 64)
                    .zoom(0.7)
                    .maxwidth((z_.panel_w - 40) / 0.7)
                    .diffuse(Look::Colors.Dim));
  }

  void AddRow(std::size_t i) {
    RowParts& r = rows_[i];
    const double bw = r.box.w;
    // The row's frame carries the vertical position, so the parts inside it set only their x.
    const Part<scene::Frame> row =
        add(panel_, scene::Frame::make().name("Row" + std::to_string(i + 1)).y(r.box.cy));
    r.bar = add(row, scene::Quad::make().name("Bar").size(bw, r.box.h).diffuse(Look::Colors.Text));
    // 3 wide with its centre 1.5 in from the end, so it lies flush with the bar's left side.
    r.edge = add(row, scene::Quad::make()
                          .name("Edge")
                          .size(3, r.box.h)
                          .x(-bw / 2 + 1.5)
                          .diffuse(Look::Colors.Cyan));
    r.label = add(row, scene::Text::make(Look::Fonts.Body22).name("Label"));
    r.label->settext(r.def.label);
    // A switch's label moves to the left to leave the right side to its segments; other labels
    // stay centred.
    if (r.def.is_switch()) r.label->halign(0).x(-bw / 2 + 18);
    for (std::size_t s = 0; s < r.segment_boxes.size(); ++s) {
      const Look::Box& b = r.segment_boxes[s];
      r.segments.push_back(add(row, scene::Quad::make()
                                        .name("Segment" + std::to_string(s + 1))
                                        .size(b.w - 6, b.h - 14)
                                        .x(b.cx)));
      r.segment_texts.push_back(add(row, scene::Text::make(Look::Fonts.Body22)
                                             .name("Choice" + std::to_string(s + 1))
                                             .settext(r.def.choices[s])
                                             .x(b.cx)
                                             .zoom(0.75)
                                             .maxwidth((b.w - 12) / 0.75)));
    }
  }

  // ---- Values in the engine
  std::string current(const RowParts& r) const {
    // Read afresh on every call and never kept in the menu, so a redraw shows a value that was
    // changed elsewhere.
    if (r.def.id == "autosync")
      return AutosyncName(sys().svc.options.song_options(ModsLevel::Song).autosync);
    if (r.def.id == "pad") return PadValue() > 0 ? "On" : "Off";
    return {};
  }
  // A setting that is not a number counts as 1, which shows as "On".
  double PadValue() const {
    const Value v = sys().svc.prefs.get("TouchPadOverlay");
    return v.is_number() ? v.as_number() : 1;
  }
  void set_choice(const RowParts& r, const std::string& choice) {
    System& sys = this->sys();
    if (r.def.id == "autosync") {
      const std::optional<AutosyncType> type = AutosyncOf(choice);
      if (!type) return;
      // Both levels get the new value. Each level's options are read, changed in this one field
      // and put back, so other differences between the two levels survive.
      for (ModsLevel level : {ModsLevel::Song, ModsLevel::Current}) {
        SongOptions o = sys.svc.options.song_options(level);
        o.autosync = *type;
        sys.svc.options.set_song_options(level, o);
      }
      sys.svc.messages.broadcast("AutosyncChanged");
    } else if (r.def.id == "pad") {
      // Saves only if the value really changes; choosing the lit segment again writes nothing.
      if (const std::optional<double> store = PadOverlayToStore(choice, PadValue())) {
        sys.svc.prefs.set("TouchPadOverlay", *store);
        sys.svc.prefs.save();
      }
    }
    redraw();
  }
  void step(int by) {
    const RowParts& r = rows_[static_cast<std::size_t>(cursor_ - 1)];
    if (!r.def.is_switch()) return;
    set_choice(r, ChoiceAfter(r.def.choices, current(r), by));
  }

  // ---- The menu's life
  PlayingScreen* screen() const { return sys().svc.screens.top<PlayingScreen>(); }
  // The gate for touches and for press. Buttons meet the same conditions in ReadMenuInput,
  // together with the leaving_ test in input.
  bool takes() const { return shown_ && !counting_ && !leaving_; }

  // As the screen starts: the menu takes the input while the screen can pause.
  void Begin() {
    // The callback is added only if the screen on top can pause; otherwise buttons never reach the
    // menu.
    PlayingScreen* screen = this->screen();
    if (!screen || !screen->offers("SetTouchBackPauses") || !screen->offers("CanPause") ||
        !screen->CanPause())
      return;
    screen->SetTouchBackPauses(true);
    // system_alive() is asked first because input reads the clock through the system.
    input_handle_ = sys().svc.screens.add_input_callback(
        [this](const InputEvent& event) { return system_alive() && input(event); });
  }
  void open() {
    shown_ = true;
    // Each opening starts again on the first row, Resume.
    cursor_ = 1;
    // Start of the short time in which Back is ignored.
    opened_at_ = sys().svc.clock.seconds();
    root().visible(true);
    dim_->stoptweening().linear(0.15).diffusealpha(0.72);
    // Set to 0.94 and clear before the tween, so the panel grows in from the same start even if an
    // earlier close was still running.
    panel_->stoptweening().zoom(0.94).diffusealpha(0).decelerate(0.18).zoom(1).diffusealpha(1);
    redraw();
  }
  void close() {
    shown_ = false;
    // Reads counting_, so resume must set it before calling close: the dim then stays at 0.35
    // behind the digits. On leaving it goes to 0.
    dim_->stoptweening().linear(0.12).diffusealpha(counting_ ? 0.35 : 0);
    panel_->stoptweening().linear(0.12).diffusealpha(0).zoom(0.96);
  }
  // The engine says the song goes on (or the screen goes): everything goes at once.
  void hide() {
    shown_ = counting_ = false;
    // The tweens are ended before the values are set, so none of them goes on changing the alpha
    // afterwards.
    dim_->finishtweening();
    panel_->finishtweening();
    count_->finishtweening();
    dim_->diffusealpha(0);
    count_->visible(false);
    root().visible(false);
  }
  void resume() {
    if (counting_ || leaving_) return;
    counting_ = true;
    close();
    counted_.reset();
    // 0 differs from the first digit, so the tick below shows the 3 at once and not a frame later.
    digit_ = 0;
    tick_count(0);
  }
  void tick_count(double dt) {
    if (!counting_ || leaving_) return;
    counted_.advance(dt);
    const int now = CountDigitAt(counted_.units());
    // Acts only when the digit changes. This also makes the end happen once: digit_ is then 0, so
    // later frames stop here even while counting_ is still set.
    if (now == digit_) return;
    digit_ = now;
    if (now == 0) {
      count_->visible(false);
      dim_->stoptweening().diffusealpha(0);
      PlayingScreen* s = screen();
      // Only a screen that is still paused is told to go on, as it may have been resumed or
      // replaced during the count.
      if (s && s->IsPaused()) s->PauseGame(false);
      return;
    }
    count_text_->playcommand("SetText", Look::SetTextParams(std::to_string(now)));
    // The shrink lasts exactly as long as the digit, so each one ends its move as the next begins.
    count_->visible(true).stoptweening().zoom(3.4).decelerate(kCountDigitSeconds).zoom(2.6);
  }
  void press() {
    if (!takes()) return;
    const RowParts& r = rows_[static_cast<std::size_t>(cursor_ - 1)];
    if (r.def.id == "resume") {
      resume();
    } else if (r.def.is_switch()) {
      step(+1);
    } else if (r.def.id == "restart") {
      // Called first here and for exit, so no further input is taken while the screen changes.
      leave();
      RestartStage(sys());
    } else if (r.def.id == "exit") {
      leave();
      PlayingScreen* s = screen();
      if (!s) return;
      // A workout ends by unpausing and then giving up; any other play backs out straight from the
      // pause.
      if (workout_) {
        s->PauseGame(false);
        s->GiveUp();
      } else {
        s->BackOut();
      }
    }
  }
  void leave() {
    close();
    leaving_ = true;
  }

  // ---- Input
  bool input(const InputEvent& event) {
    const auto* b = std::get_if<ButtonEvent>(&event);
    // Only button events are handled here; anything else is passed on.
    if (!b || leaving_) return false;
    const bool on_switch = rows_[static_cast<std::size_t>(cursor_ - 1)].def.is_switch();
    // Turned into the scene's time units, the same ones ReadMenuInput compares against.
    const scene::TimeUnits since = scene::UnitsIn(sys().svc.clock.seconds() - opened_at_);
    const int n = static_cast<int>(rows_.size());
    switch (ReadMenuInput(shown_, counting_, on_switch, since, *b)) {
      case MenuAct::NotTaken:
        return false;
      case MenuAct::Taken:
        return true;
      case MenuAct::Up:
        cursor_ = CursorAfter(cursor_, -1, n);
        redraw();
        return true;
      case MenuAct::Down:
        cursor_ = CursorAfter(cursor_, +1, n);
        redraw();
        return true;
      case MenuAct::StepLeft:
        step(-1);
        return true;
      case MenuAct::StepRight:
        step(+1);
        return true;
      case MenuAct::Press:
        press();
        return true;
      case MenuAct::Resume:
        resume();
        return true;
    }
    return true;
  }
  // Where a finger is: the row and the segment under it (0: none), read off the laid boxes.
  struct Under {
    int row = 0;
    int segment = 0;  // from 1
  };
  Under under(double x, double y) const {
    // From screen to panel units: on a screen 854 wide, x = 437 becomes 10.
    const double px = x - z_.W / 2, py = y - z_.H / 2;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const RowParts& r = rows_[i];
      if (r.def.is_switch()) {
        // On a switch only the segments count. A touch on its label gives row 0, as does one in
        // the gap between rows, and the cursor stays.
        if (const std::optional<std::size_t> s = Look::BoxAt(r.segment_boxes, px, py))
          return {static_cast<int>(i + 1), static_cast<int>(*s + 1)};
      } else if (r.box.contains(px, py)) {
        return {static_cast<int>(i + 1), 0};
      }
    }
    return {};
  }
  void used() {
    if (TouchControls* touch = sys().svc.touch; touch && touch->offers("SetGestureHandled"))
      touch->SetGestureHandled();
  }
  void touch_down(double x, double y) {
    if (!takes()) return;
    // Claimed before looking for a row, so a touch beside the panel is also marked as handled
    // while the menu is open.
    used();
    const Under u = under(x, y);
    if (u.row == 0) return;
    cursor_ = u.row;
    redraw();
  }
  void tap(double x, double y) {
    if (!takes()) return;
    // Puts the cursor on the tapped row first, because press below acts on the cursor and takes no
    // row.
    touch_down(x, y);
    const Under u = under(x, y);
    if (u.row == 0) return;
    const RowParts& r = rows_[static_cast<std::size_t>(u.row - 1)];
    // A tapped segment sets its own choice directly, where Start on the same row would step to the
    // next one.
    if (!r.def.is_switch())
      press();
    else if (u.segment > 0)
      set_choice(r, r.def.choices[static_cast<std::size_t>(u.segment - 1)]);
  }

  // ---- Drawing
  void redraw() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      RowParts& r = rows_[i];
      const bool here = static_cast<int>(i + 1) == cursor_;
      r.bar->diffusealpha(here ? 0.22 : 0.06);
      r.edge->visible(here);
      r.label->diffuse(r.def.id == "exit" ? Look::Colors.Pink
                       : here             ? Look::Colors.Text
                                          : Look::Colors.Dim);
      if (!r.def.is_switch()) continue;
      // Asked once per row. If the value is not among the choices, no segment is lit.
      const std::string now = current(r);
      for (std::size_t s = 0; s < r.segments.size(); ++s) {
        const bool on = r.def.choices[s] == now;
        r.segments[s]
            ->diffuse(on ? Look::Colors.Cyan : Look::Colors.Panel)
            .diffusealpha(on ? 0.85 : 0.9);
        r.segment_texts[s]->diffuse(on ? Look::Colors.Night : Look::Colors.Text);
      }
    }
  }

  bool workout_;
  MenuSizes z_;
  std::string title_;
  std::vector<RowParts> rows_;
  // Counts from 1 and stays within the rows; subtract 1 to index rows_.
  int cursor_ = 1;
  // leaving_ is never cleared, so a menu that has been left stays dead; counting_ is cleared only
  // by hide.
  bool shown_ = false, counting_ = false, leaving_ = false;
  double opened_at_ = 0;
  scene::Stopwatch counted_;
  // The digit on screen; 0 stands for none, both before a count and at its end.
  int digit_ = 0;
  Part<scene::Quad> dim_;
  Part<scene::Frame> panel_, count_, count_text_;
  Subscription input_handle_;
};

}  // namespace

// Where the view does not allow pausing, an empty frame of the same name takes the menu's place.
// Otherwise the facts and sizes are read once here and stay fixed for the widget's life.
std::unique_ptr<scene::Frame> PauseMenu::Make(System& sys) {
  const Hud::HudView view = Hud::ViewOf(sys);
  if (!Hud::Pauses(view))
    return std::make_unique<scene::Frame>(scene::Frame::make().name("PauseMenu"));
  PauseFacts facts;
  facts.course = sys.svc.style.is_course_mode();
  facts.workout = sys.functions.call(fn::Workout::On);
  facts.event_mode = sys.svc.machine.is_event_mode();
  facts.pad_preference = sys.svc.prefs.exists("TouchPadOverlay");
  MenuSizes sizes;
  sizes.W = view.W;
  sizes.H = view.H;
  // Rows grow with the fingertip but never go below 48: a fingertip of 50 gives 57.5, one of 40
  // keeps 48.
  sizes.row_h = std::max(48.0, 1.15 * view.fingertip);
  sizes.panel_w = std::min(520.0, view.W - 40);
  // Keeps 200 of the panel for the label. At a width of 520, three choices give 320 / 3, about
  // 106.7 each; the two of a course would get 160 and are held to 116.
  sizes.seg_w = std::min(
      116.0, (sizes.panel_w - 200) / static_cast<double>(AutosyncChoices(facts.course).size()));
  const Song* song = sys.svc.selection.current_song();
  // With no current song the title is left empty.
  return Look::Widget::Mount<Menu>(sys, "PauseMenu", facts, sizes,
                                   song ? song->display_full_title() : std::string())
      .first;
}

}  // namespace qlv
