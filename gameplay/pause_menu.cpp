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
#include "platform/gameplay.hpp"
#include "platform/touch_controls.hpp"
#include "scene/all.hpp"

namespace qlv {

std::vector<std::string> AutosyncChoices(bool course) {
  if (course) return {"Off", "Machine"};
  return {"Off", "Song", "Machine"};
}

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

int CursorAfter(int cursor, int step, int rows) {
  if (rows <= 0) return 1;
  return ((cursor - 1 + step) % rows + rows) % rows + 1;
}

std::string ChoiceAfter(std::span<const std::string> choices, std::string_view current, int step) {
  if (choices.empty()) return {};
  const auto it = std::find(choices.begin(), choices.end(), current);
  const int at = it == choices.end() ? 0 : static_cast<int>(it - choices.begin());
  return choices[static_cast<std::size_t>(
      CursorAfter(at + 1, step, static_cast<int>(choices.size())) - 1)];
}

std::string AutosyncName(AutosyncType type) {
  const std::string_view name = kAutosyncNames.name(type);
  return std::string(name.empty() ? "Off" : name);
}

std::optional<AutosyncType> AutosyncOf(std::string_view name) {
  return kAutosyncNames.parse(name);
}

std::optional<double> PadOverlayToStore(std::string_view choice, double present) {
  const double wanted = choice == "Off" ? 0 : present > 0 ? present : 1;
  if (wanted == present) return std::nullopt;
  return wanted;
}

int CountDigitAt(scene::TimeUnits elapsed) {
  const scene::TimeUnits digit = scene::UnitsIn(kCountDigitSeconds);
  const scene::TimeUnits shown = std::max<scene::TimeUnits>(0, elapsed) / digit;
  return shown >= 3 ? 0 : static_cast<int>(3 - shown);
}

MenuAct ReadMenuInput(bool shown, bool counting, bool on_switch, scene::TimeUnits since_open,
                      const ButtonEvent& e) {
  if (!shown || counting) return MenuAct::NotTaken;
  if (e.type == PressType::Release) return MenuAct::Taken;
  const std::string& b = e.GameButton;
  if (b == "MenuUp" || b == "Up") return MenuAct::Up;
  if (b == "MenuDown" || b == "Down") return MenuAct::Down;
  if (b == "MenuLeft" || b == "Left") return on_switch ? MenuAct::StepLeft : MenuAct::Taken;
  if (b == "MenuRight" || b == "Right") return on_switch ? MenuAct::StepRight : MenuAct::Taken;
  const bool first = e.type == PressType::FirstPress;
  if (b == "Start" && first) return MenuAct::Press;
  if (b == "Back" && first)
    return since_open < scene::UnitsIn(kBackIgnoredSeconds) ? MenuAct::Taken : MenuAct::Resume;
  return MenuAct::Taken;
}

namespace {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct RowParts {
  PauseRow def;
  double y = 0;  // the row's middle, from the panel's middle
  scene::Quad* bar = nullptr;
  scene::Quad* edge = nullptr;
  scene::Text* label = nullptr;
  std::vector<scene::Quad*> segments{};
  std::vector<scene::Text*> segment_texts{};
};

// The menu as it lives on the screen.
struct Menu {
  explicit Menu(System& sys) : sys(sys) {}

  // ---- Sizes
  double W = 854, H = 480, row_h = 48, panel_w = 520, panel_h = 0, seg_w = 116;
  double bar_w() const { return panel_w - 36; }
  double row_top(int i) const {  // i from 1
    return -panel_h / 2 + 86 + (i - 1) * (row_h + 8);
  }
  Box row_box(const RowParts& r) const {
    return {-bar_w() / 2, r.y - row_h / 2, bar_w() / 2, r.y + row_h / 2};
  }
  double segment_x(std::size_t i, std::size_t n) const {
    return bar_w() / 2 - 8 - (static_cast<double>(n - i) - 0.5) * seg_w;
  }
  // A segment's touch area: its drawn size padded by 3 across and 7 up and down.
  Box segment_box(const RowParts& r, std::size_t i) const {
    const double x = segment_x(i, r.def.choices.size());
    return {x - seg_w / 2, r.y - row_h / 2, x + seg_w / 2, r.y + row_h / 2};
  }

  // ---- Values in the engine
  std::string current(const RowParts& r) const {
    if (r.def.id == "autosync")
      return AutosyncName(sys.svc.options.song_options(ModsLevel::Song).autosync);
    if (r.def.id == "pad") return PadValue() > 0 ? "On" : "Off";
    return {};
  }
  double PadValue() const {
    const Value v = sys.svc.prefs.get("TouchPadOverlay");
    return v.is_number() ? v.as_number() : 1;
  }
  void set_choice(const RowParts& r, const std::string& choice) {
    if (r.def.id == "autosync") {
      const std::optional<AutosyncType> type = AutosyncOf(choice);
      if (!type) return;
      for (ModsLevel level : {ModsLevel::Song, ModsLevel::Current}) {
        SongOptions o = sys.svc.options.song_options(level);
        o.autosync = *type;
        sys.svc.options.set_song_options(level, o);
      }
      sys.svc.messages.broadcast("AutosyncChanged");
    } else if (r.def.id == "pad") {
      if (const std::optional<double> store = PadOverlayToStore(choice, PadValue())) {
        sys.svc.prefs.set("TouchPadOverlay", *store);
        sys.svc.prefs.save();
      }
    }
    redraw();
  }
  void step(int by) {
    const RowParts& r = rows[static_cast<std::size_t>(cursor - 1)];
    if (!r.def.is_switch()) return;
    set_choice(r, ChoiceAfter(r.def.choices, current(r), by));
  }

  // ---- The menu's life
  PlayingScreen* screen() const { return sys.svc.screens.top<PlayingScreen>(); }
  bool takes() const { return shown && !counting && !leaving; }

  void open() {
    shown = true;
    cursor = 1;
    opened_at = sys.svc.clock.seconds();
    root->visible(true);
    dim->stoptweening().linear(0.15).diffusealpha(0.72);
    panel->stoptweening().zoom(0.94).diffusealpha(0).decelerate(0.18).zoom(1).diffusealpha(1);
    redraw();
  }
  void close() {
    shown = false;
    dim->stoptweening().linear(0.12).diffusealpha(counting ? 0.35 : 0);
    panel->stoptweening().linear(0.12).diffusealpha(0).zoom(0.96);
  }
  // The engine says the song goes on (or the screen goes): everything goes at once.
  void hide() {
    shown = counting = false;
    for (scene::Actor* a : std::array<scene::Actor*, 3>{dim, panel, count}) a->finishtweening();
    dim->diffusealpha(0);
    count->visible(false);
    root->visible(false);
  }
  void resume() {
    if (counting || leaving) return;
    counting = true;
    close();
    counted.reset();
    digit = 0;
    tick_count(0);
  }
  void tick_count(double dt) {
    if (!counting || leaving) return;
    counted.advance(dt);
    const int now = CountDigitAt(counted.units());
    if (now == digit) return;
    digit = now;
    if (now == 0) {
      count->visible(false);
      dim->stoptweening().diffusealpha(0);
      PlayingScreen* s = screen();
      if (s && s->IsPaused()) s->PauseGame(false);
      return;
    }
    count_text->playcommand("SetText", Look::SetTextParams(std::to_string(now)));
    count->visible(true).stoptweening().zoom(3.4).decelerate(kCountDigitSeconds).zoom(2.6);
  }
  void press() {
    if (!takes()) return;
    const RowParts& r = rows[static_cast<std::size_t>(cursor - 1)];
    if (r.def.id == "resume") {
      resume();
    } else if (r.def.is_switch()) {
      step(+1);
    } else if (r.def.id == "restart") {
      leave();
      RestartStage(sys);
    } else if (r.def.id == "exit") {
      leave();
      PlayingScreen* s = screen();
      if (!s) return;
      if (workout) {
        s->PauseGame(false);
        s->GiveUp();
      } else {
        s->BackOut();
      }
    }
  }
  void leave() {
    close();
    leaving = true;
  }

  // ---- Input
  bool input(const InputEvent& event) {
    const auto* b = std::get_if<ButtonEvent>(&event);
    if (!b || leaving) return false;
    const bool on_switch = rows[static_cast<std::size_t>(cursor - 1)].def.is_switch();
    const scene::TimeUnits since = scene::UnitsIn(sys.svc.clock.seconds() - opened_at);
    const int n = static_cast<int>(rows.size());
    switch (ReadMenuInput(shown, counting, on_switch, since, *b)) {
      case MenuAct::NotTaken:
        return false;
      case MenuAct::Taken:
        return true;
      case MenuAct::Up:
        cursor = CursorAfter(cursor, -1, n);
        redraw();
        return true;
      case MenuAct::Down:
        cursor = CursorAfter(cursor, +1, n);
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
  // Where a finger is, in the panel's own units; the row and the segment under it (0: none).
  struct Under {
    int row = 0;
    int segment = 0;  // from 1
  };
  Under under(double x, double y) const {
    const double px = x - W / 2, py = y - H / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const RowParts& r = rows[i];
      if (r.def.is_switch()) {
        for (std::size_t s = 0; s < r.def.choices.size(); ++s)
          if (segment_box(r, s).contains(px, py))
            return {static_cast<int>(i + 1), static_cast<int>(s + 1)};
      } else if (row_box(r).contains(px, py)) {
        return {static_cast<int>(i + 1), 0};
      }
    }
    return {};
  }
  void used() {
    if (TouchControls* touch = sys.svc.touch; touch && touch->offers("SetGestureHandled"))
      touch->SetGestureHandled();
  }
  void touch_down(double x, double y) {
    if (!takes()) return;
    used();
    const Under u = under(x, y);
    if (u.row == 0) return;
    cursor = u.row;
    redraw();
  }
  void tap(double x, double y) {
    if (!takes()) return;
    touch_down(x, y);
    const Under u = under(x, y);
    if (u.row == 0) return;
    const RowParts& r = rows[static_cast<std::size_t>(u.row - 1)];
    if (!r.def.is_switch())
      press();
    else if (u.segment > 0)
      set_choice(r, r.def.choices[static_cast<std::size_t>(u.segment - 1)]);
  }

  // ---- Drawing
  void redraw() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      RowParts& r = rows[i];
      const bool here = static_cast<int>(i + 1) == cursor;
      r.bar->diffusealpha(here ? 0.22 : 0.06);
      r.edge->visible(here);
      r.label->diffuse(r.def.id == "exit" ? Look::Colors.Pink
                       : here             ? Look::Colors.Text
                                          : Look::Colors.Dim);
      if (!r.def.is_switch()) continue;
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

  System& sys;
  bool workout = false;
  std::vector<RowParts> rows;
  int cursor = 1;
  bool shown = false, counting = false, leaving = false;
  double opened_at = 0;
  scene::Stopwatch counted;
  int digit = 0;
  scene::Frame* root = nullptr;
  scene::Quad* dim = nullptr;
  scene::Frame* panel = nullptr;
  scene::Frame* count = nullptr;
  scene::Frame* count_text = nullptr;
  Subscription input_handle;
};

void Build(Menu& m, scene::Frame& root, const std::string& title) {
  m.root = &root;
  m.dim = &root.add(scene::Quad::make()
                        .name("Dim")
                        .size(m.W, m.H)
                        .xy(m.W / 2, m.H / 2)
                        .diffuse(Look::Colors.Night)
                        .diffusealpha(0));
  m.panel = &root.add(scene::Frame::make().name("Panel").xy(m.W / 2, m.H / 2).diffusealpha(0));
  m.panel->add(Look::Panel(m.sys, {.w = m.panel_w,
                                   .h = m.panel_h,
                                   .color = Look::Colors.Magenta,
                                   .glow = true,
                                   .fill = 0.92,
                                   .Name = "Glass"}));
  const double top = -m.panel_h / 2;
  m.panel
      ->add(Look::GlowText({.font = Look::Fonts.Display32,
                            .text = "PAUSED",
                            .glow = Look::Colors.Magenta,
                            .Name = "Heading"}))
      .y(top + 34);
  m.panel->add(scene::Text::make(Look::Fonts.Body22)
                   .name("Title")
                   .settext(title)
                   .y(top + 64)
                   .zoom(0.7)
                   .maxwidth((m.panel_w - 40) / 0.7)
                   .diffuse(Look::Colors.Dim));
  const double bw = m.bar_w();
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    RowParts& r = m.rows[i];
    r.y = m.row_top(static_cast<int>(i + 1)) + m.row_h / 2;
    scene::Frame& row =
        m.panel->add(scene::Frame::make().name("Row" + std::to_string(i + 1)).y(r.y));
    r.bar = &row.add(scene::Quad::make().name("Bar").size(bw, m.row_h).diffuse(Look::Colors.Text));
    r.edge = &row.add(scene::Quad::make()
                          .name("Edge")
                          .size(3, m.row_h)
                          .x(-bw / 2 + 1.5)
                          .diffuse(Look::Colors.Cyan));
    scene::Text& label = row.add(scene::Text::make(Look::Fonts.Body22).name("Label"));
    label.settext(r.def.label);
    if (r.def.is_switch()) label.halign(0).x(-bw / 2 + 18);
    r.label = &label;
    const std::size_t n = r.def.choices.size();
    for (std::size_t s = 0; s < n; ++s) {
      const double x = m.segment_x(s, n);
      r.segments.push_back(&row.add(scene::Quad::make()
                                        .name("Segment" + std::to_string(s + 1))
                                        .size(m.seg_w - 6, m.row_h - 14)
                                        .x(x)));
      scene::Text& text = row.add(scene::Text::make(Look::Fonts.Body22)
                                      .name("Choice" + std::to_string(s + 1))
                                      .settext(r.def.choices[s])
                                      .x(x)
                                      .zoom(0.75)
                                      .maxwidth((m.seg_w - 12) / 0.75));
      r.segment_texts.push_back(&text);
    }
  }
  m.count = &root.add(scene::Frame::make().name("Count").xy(m.W / 2, m.H / 2).visible(false));
  m.count_text = &m.count->add(Look::GlowText(
      {.font = Look::Fonts.Display32, .text = "3", .glow = Look::Colors.Cyan, .Name = "Digit"}));
}

}  // namespace

std::unique_ptr<scene::Frame> PauseMenu::Make(System& sys) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PauseMenu"));
  const Hud::HudView view = Hud::ViewOf(sys);
  if (!Hud::Pauses(view)) return root;
  auto m = std::make_shared<Menu>(sys);
  PauseFacts facts;
  facts.course = sys.svc.style.is_course_mode();
  facts.workout = m->workout = sys.functions.call(fn::Workout::On);
  facts.event_mode = sys.svc.machine.is_event_mode();
  facts.pad_preference = sys.svc.prefs.exists("TouchPadOverlay");
  for (PauseRow& row : PauseRows(facts)) m->rows.push_back({.def = std::move(row)});
  m->W = view.W;
  m->H = view.H;
  m->row_h = std::max(48.0, 1.15 * view.fingertip);
  m->panel_w = std::min(520.0, view.W - 40);
  m->panel_h = 86 + static_cast<double>(m->rows.size()) * (m->row_h + 8) + 18;
  m->seg_w = std::min(
      116.0, (m->panel_w - 200) / static_cast<double>(AutosyncChoices(facts.course).size()));
  const Song* song = sys.svc.selection.current_song();
  Build(*m, *root, song ? song->display_full_title() : std::string());
  root->visible(false);
  root->on("On", [m](scene::Actor&) {
    PlayingScreen* screen = m->screen();
    if (!screen || !screen->offers("SetTouchBackPauses") || !screen->offers("CanPause") ||
        !screen->CanPause())
      return;
    screen->SetTouchBackPauses(true);
    m->input_handle = m->sys.svc.screens.add_input_callback(
        [m](const InputEvent& event) { return m->input(event); });
  });
  // However the screen goes, the menu is leaving: nothing more is taken and the count stops.
  for (const char* leaving : {"Off", "Cancel"})
    root->on(leaving, [m](scene::Actor&) {
      m->leaving = true;
      m->input_handle.reset();
    });
  root->on(GameplayMessages::Paused, [m](scene::Actor&, const Value& params) {
    if (m->leaving) return;
    if (!params.get("Paused").truthy()) {
      m->hide();
    } else if (!m->counting) {
      m->open();
    }
  });
  root->on("TouchDragBegin", [m](scene::Actor&, const Value& p) {
    const Value x = p.get("StartX"), y = p.get("StartY");
    if (x.is_number() && y.is_number()) m->touch_down(x.as_number(), y.as_number());
  });
  root->on("TouchTap", [m](scene::Actor&, const Value& p) {
    const Value x = p.get("X"), y = p.get("Y");
    if (x.is_number() && y.is_number()) m->tap(x.as_number(), y.as_number());
  });
  root->set_update_function([m](scene::Actor&, double dt) { m->tick_count(dt); });
  return root;
}

}  // namespace qlv
