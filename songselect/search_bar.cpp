/*
 * Runs the song search box: a closed box that opens on a click, a tap or "/", takes typed text and
 * lists matching songs to jump to. SearchBar creates a shared Bar, LayOut computes its geometry,
 * Build makes the actors and the frame's handlers then drive it. Input changes the SearchBarState,
 * Refresh searches again and Draw copies the state onto the actors. While open, the box captures
 * all input and a Poll command, queued again each time, collects edits from the on-screen
 * keyboard. Close gives the input back and lets the polling end.
 */
#include "songselect/search_bar.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/layouts.hpp"
#include "look/look.hpp"
#include "look/touch_settings.hpp"
#include "platform/services.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"
#include "songselect/input_capture.hpp"
#include "songselect/song_search.hpp"
#include "songselect/wheel_menu_card.hpp"

namespace qlv {
namespace {

using Look::Colors;

constexpr double kPollSeconds = 1.0 / 30;
constexpr double kOpenSeconds = 0.15;
constexpr double kDimAlpha = 0.72;
constexpr double kHair = 1;
constexpr double kTitleZoom = 0.8, kPackZoom = 0.6, kTypedZoom = 0.8;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;  // centre and size
  // sx and sy widen the rectangle on each side, which gives fingers some slack. Points on the edge
  // count as inside.
  bool holds(double px, double py, double sx = 0, double sy = 0) const {
    return std::abs(px - x) <= w / 2 + sx && std::abs(py - y) <= h / 2 + sy;
  }
};

// Pointers into the actor tree, which owns the actors. Build fills them once and Draw reuses them
// for whichever song is listed.
struct Row {
  scene::Frame* root = nullptr;
  scene::Quad* light = nullptr;
  scene::Text* title = nullptr;
  scene::Text* pack = nullptr;
};

// Everything the handlers share. The root frame's handlers hold it by shared pointer, so it lives
// as long as they do, and the raw actor pointers are valid only while that frame exists.
struct Bar {
  explicit Bar(System& s) : sys(s) {}
  System& sys;
  SearchBarState st;
  bool portrait = false, touch = false, glass_only = false;
  double finger = 0;
  Rect closed, open;
  double list_x = 0, list_w = 0, list_top = 0, row_h = 26;
  OverlayInputCapture capture;
  // The input callback for the closed box, held from the screen's On to its Off.
  Subscription closed_input;
  scene::ActorRef root;
  scene::Frame* closed_frame = nullptr;
  scene::Frame* open_frame = nullptr;
  scene::Actor* dim = nullptr;
  scene::Actor* open_box = nullptr;
  scene::Text* typed = nullptr;
  scene::Quad* caret = nullptr;
  scene::Quad* list_back = nullptr;
  scene::Text* hint = nullptr;
  scene::Sound* start_sound = nullptr;
  std::array<Row, kSearchPool> rows{};
  bool pressed_box = false;  // a finger is down on the closed box

  // Null unless a keyboard was available when the bar was built, so callers test the result and
  // need no other check.
  SoftKeyboard* keyboard() const { return st.keyboard ? sys.svc.soft_keyboard : nullptr; }
};

// Weak, so that this system-wide entry does not keep a bar alive after its screen has gone.
struct LiveBar {
  std::weak_ptr<Bar> bar;
};

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the byte that starts the last character.
// For "é", two bytes long, it returns 0, and for "aé" 1. Empty text gives 0.
std::size_t LastCharacterStart(const std::string& text) {
  std::size_t at = text.size();
  while (at > 0) {
    --at;
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
  }
  return at;
}

// The same from the front: for "éa" it returns 2, the length of "é" in bytes. Empty text gives 0.
std::size_t FirstCharacterEnd(const std::string& text) {
  std::size_t at = text.empty() ? 0 : 1;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// A title or pack fitted to the room: squeezed down to 85 % of its width, else cut at a whole
// character with "…" until that fits.
void Fit(scene::Text& text, std::string value, double room, double zoom) {
  // The earlier limit is lifted before measuring, since the loop needs the natural width. With a
  // room of 100 and a zoom of 0.8, text up to about 147 units wide passes uncut.
  text.maxwidth(0).settext(value);
  while (!value.empty() && text.width() * zoom * 0.85 > room) {
    // The "…" added by the last round is three bytes and is taken off first. Otherwise each round
    // would remove only the ellipsis and the loop would never end.
    const std::size_t cut =
        LastCharacterStart(value.ends_with("…") ? value.substr(0, value.size() - 3) : value);
    value = value.substr(0, cut) + "…";
    // Once no character is left the value is emptied, which ends the loop and shows nothing
    // instead of a lone "…".
    if (cut == 0) value.clear();
    text.settext(value);
  }
  // The limit applies before the zoom, so the room is divided by it.
  text.maxwidth(room / zoom);
}

// The typed text showing its end: whole characters dropped from the front, "…" before the rest.
void FitEnd(scene::Text& text, const std::string& typed, double room, double zoom) {
  std::string rest = typed;
  text.settext(rest);
  bool cut = false;
  // Each round drops at least one byte, so the loop ends even when nothing fits.
  while (!rest.empty() && text.width() * zoom > room) {
    rest = rest.substr(FirstCharacterEnd(rest));
    cut = true;
    text.settext("…" + rest);
  }
  if (!cut) text.settext(rest);
}

// Copies the state onto the actors and changes none of it, so it may be called after any change. A
// closed bar needs only the two visibility switches.
void Draw(Bar& b) {
  const bool open = b.st.focused;
  b.closed_frame->visible(!open);
  b.open_frame->visible(open);
  if (!open) return;
  // The glass takes a square as wide as the box is high, and a further 18 units are kept free for
  // margins and the caret.
  const double room = b.open.w - b.open.h - 18;
  if (b.st.typed.empty()) {
    b.typed->settext(b.sys.svc.theme.get_string(kScreenSelectMusic, "SearchPlaceholder"))
        .diffuse(Colors.Dim);
  } else {
    FitEnd(*b.typed, b.st.typed, room, kTypedZoom);
    b.typed->diffuse(Colors.Text);
  }
  // In the box's own units, from its left edge.
  const double text_left = -b.open.w / 2 + b.open.h + 6;
  // The placeholder does not push the caret along. In a box 300 by 24 the text starts at -120, so
  // typed text 100 wide puts the caret at -120 + 3 + 80 = -37.
  const double caret_x = text_left + 3 + (b.st.typed.empty() ? 0 : b.typed->width() * kTypedZoom);
  b.caret->x(std::min(caret_x, b.open.w / 2 - 4));
  // An empty list keeps the height of one row, which leaves room for the hint.
  const int listed = std::max(b.st.shown, 1);
  const double list_h = listed * b.row_h + 8;
  b.list_back->size(b.list_w, list_h).y(b.list_top + list_h / 2);
  // Only rows at least 38 high have room for the pack under the title; lower ones put both on one
  // line.
  const bool two_lines = b.row_h >= 38;
  for (int i = 0; i < kSearchPool; ++i) {
    Row& row = b.rows[static_cast<std::size_t>(i)];
    const bool on = i < b.st.shown;
    row.root->visible(on);
    if (!on) continue;
    const Song& song = *b.st.results[static_cast<std::size_t>(i)];
    row.root->y(b.list_top + 4 + (i + 0.5) * b.row_h);
    // The cursor counts from 1 and i from 0. Rows without the highlight stay faintly lit.
    row.light->diffuse(Colors.Cyan).diffusealpha(i + 1 == b.st.cursor ? 0.4 : 0.01);
    const double inner = b.list_w - 24;
    if (two_lines) {
      Fit(*row.title, song.display_full_title(), inner, kTitleZoom);
      Fit(*row.pack, song.group, inner, kPackZoom);
      row.title->y(-b.row_h * 0.18);
      row.pack->x(-inner / 2).halign(0).y(b.row_h * 0.24);
    } else {
      Fit(*row.pack, song.group, inner * 0.35, kPackZoom);
      Fit(*row.title, song.display_full_title(), inner * 0.62, kTitleZoom);
      row.title->y(0);
      row.pack->x(inner / 2).halign(1).y(0);
    }
  }
  b.hint->visible(b.st.shown == 0);
  b.hint->settext(b.sys.svc.theme.get_string(
      kScreenSelectMusic, b.st.typed.empty() ? "SearchHint" : "SearchNoResults"));
  b.hint->y(b.list_top + list_h / 2);
}

// Goes from typed text to screen: search, count the rows that fit, bring the cursor into range,
// draw. Call it whenever the text or the keyboard's height changes.
void Refresh(Bar& b) {
  b.st.results.clear();
  if (!b.st.typed.empty())
    if (auto found = SearchSongs(b.st.typed, CurrentSongSearchIndex(b.sys), kSearchPool))
      b.st.results = std::move(*found);
  const int fit = SearchRowsShown(b.sys.svc.display.height(), b.list_top, b.row_h,
                                  b.keyboard() != nullptr, b.st.covered, b.portrait);
  b.st.shown = std::min(static_cast<int>(b.st.results.size()), fit);
  // The cursor stays at 1 even when no row is shown, so code that indexes by it must check shown
  // first, as ChooseCursor does.
  b.st.cursor = std::max(1, std::min(b.st.cursor, b.st.shown));
  Draw(b);
}

void Type(Bar& b, std::string_view text) {
  // Text that would go over the limit is refused whole, and then neither the search nor the cursor
  // changes.
  if (!SearchType(b.st.typed, text)) return;
  b.st.cursor = 1;
  Refresh(b);
}

void Backspace(Bar& b) {
  SearchBackspace(b.st.typed);
  b.st.cursor = 1;
  Refresh(b);
}

// The text is the same, so a redraw is enough and no new search is made.
void Move(Bar& b, int by) {
  b.st.cursor = SearchMove(b.st.cursor, by, b.st.shown);
  Draw(b);
}

// May be called at any time, as it does nothing when already closed. Clearing focused also stops
// the polling, because Poll does not queue itself again once it is false.
void Close(Bar& b) {
  if (!b.st.focused) return;
  b.st.focused = false;
  if (SoftKeyboard* k = b.keyboard()) k->SetShown(false);
  b.capture.give_back();
  Draw(b);
}

void Choose(Bar& b, const Song* song) {
  if (!song) return;
  // The box closes first, so input is given back and the dimming is gone before the wheel jumps.
  Close(b);
  if (b.start_sound) b.start_sound->play();
  JumpToSong(b.sys, *song);
}

void ChooseCursor(Bar& b) {
  if (b.st.shown > 0) Choose(b, b.st.results[static_cast<std::size_t>(b.st.cursor - 1)]);
}

// Declared early because Open hands it to the capture, while it reaches Open again through Click.
bool FocusedInput(Bar& b, const InputEvent& event);

// Opening an open box only brings the on-screen keyboard back, for a player who has dismissed it.
// The capture, the animation and the typed text are left alone.
void Open(Bar& b) {
  if (b.st.focused) {
    if (SoftKeyboard* k = b.keyboard()) k->SetShown(true);
    return;
  }
  b.st.focused = true;
  CurrentSongSearchIndex(b.sys);  // made as the box opens, not at the first keystroke
  // The bar owns the capture, so a shared pointer in the callback could make the bar keep itself
  // alive.
  std::weak_ptr<Bar> weak = b.sys.part<LiveBar>().bar;
  b.capture.take(b.sys.svc.screens, [weak](const InputEvent& event) {
    const std::shared_ptr<Bar> live = weak.lock();
    return live && FocusedInput(*live, event);
  });
  if (SoftKeyboard* k = b.keyboard()) k->SetShown(true);
  // The text from the last time is kept, so this lists its results again and makes the open frame
  // visible before the animation starts.
  Refresh(b);
  b.dim->finishtweening().diffusealpha(0).linear(kOpenSeconds).diffusealpha(kDimAlpha);
  // The box starts at the closed box's height and grows to its own: 26 over 40 starts it at 0.65.
  b.open_box->finishtweening().diffusealpha(0).zoomy(b.closed.h / b.open.h);
  b.open_box->decelerate(kOpenSeconds).diffusealpha(1).zoomy(1);
  // Clearing the queue first drops a Poll left over from an earlier opening, so two polling chains
  // never run side by side.
  if (scene::Actor* root = b.root.get()) root->stoptweening().queuecommand("Poll");
}

// Which listed row holds the point, from 1; 0 for none.
int RowAt(const Bar& b, double x, double y) {
  for (int i = 0; i < b.st.shown; ++i) {
    // The same centre as in Draw, so the two must change together. Rows are a hair smaller than
    // their spacing, and a point in the gap belongs to none.
    const Rect row{b.list_x, b.list_top + 4 + (i + 0.5) * b.row_h, b.list_w - kHair,
                   b.row_h - kHair};
    if (row.holds(x, y)) return i + 1;
  }
  return 0;
}

bool OnClosed(const Bar& b, double x, double y) {
  // On touch devices the target grows to the height of a fingertip: a finger of 44 on a box 24
  // high adds 10 above and 10 below. At least 4 is added each way.
  const double reach_y = b.touch ? std::max(4.0, (b.finger - b.closed.h) / 2) : 0;
  return b.closed.holds(x, y, b.touch ? 2 : 0, reach_y);
}

// A finger down: the closed box shrinks about its middle, a listed row lights; the finger's
// lift brings the box back and the rows to their highlight.
void Press(Bar& b, double x, double y) {
  b.pressed_box = false;
  if (!b.st.focused) {
    if (!OnClosed(b, x, y)) return;
    b.pressed_box = true;
    constexpr double z = 0.94;
    // The frame zooms about the screen's origin, so it is moved to hold the box's middle still: at
    // x 200, 200 × 0.94 + 200 × 0.06 is 200 again.
    b.closed_frame->stoptweening().linear(0.05).zoom(z).xy(b.closed.x * (1 - z),
                                                           b.closed.y * (1 - z));
    return;
  }
  if (const int row = RowAt(b, x, y))
    b.rows[static_cast<std::size_t>(row - 1)].light->diffusealpha(0.55);
}

void Release(Bar& b) {
  // The flag is read and cleared in one step, so a release without a press on the closed box does
  // not start the animation.
  if (std::exchange(b.pressed_box, false))
    b.closed_frame->decelerate(0.12).zoom(1).xy(0, 0);
  else if (b.st.focused)
    Draw(b);
}

// Returns whether the click was taken. While the box is open every click is: on the box, on a row,
// or elsewhere, which closes it.
bool Click(Bar& b, double x, double y) {
  if (!b.st.focused) {
    if (!OnClosed(b, x, y)) return false;
    Open(b);
    return true;
  }
  if (b.open.holds(x, y)) {
    Open(b);  // asks for the on-screen keyboard again
    return true;
  }
  if (const int row = RowAt(b, x, y)) {
    Choose(b, b.st.results[static_cast<std::size_t>(row - 1)]);
    return true;
  }
  Close(b);
  return true;
}

// Returns true for every event, even those it ignores, so nothing reaches the screen below while
// the box is open.
bool FocusedInput(Bar& b, const InputEvent& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    // Only releases are dropped, so a held key repeats and Backspace or the arrows keep working
    // while down.
    if (key->type == PressType::Release) return true;
    if (key->key == "Key_escape") {
      Close(b);
    } else if (key->key == "Key_backspace") {
      Backspace(b);
    } else if (key->key == "Key_enter" || key->key == "Key_KP_enter") {
      ChooseCursor(b);
    } else if (key->key == "Key_up") {
      Move(b, -1);
    } else if (key->key == "Key_down") {
      Move(b, 1);
    } else if (!key->text.empty()) {
      // Text comes after the named keys, so a key such as Enter that also carries text is not
      // typed into the box.
      Type(b, key->text);
    } else if (key->key == "Key_/") {
      Type(b, "/");
    }
    return true;
  }
  if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
    if (mouse->kind == MouseEvent::Kind::Press && mouse->button == "Mouse_left" &&
        !Look::GameTakesMouse(b.sys))
      Click(b, mouse->x, mouse->y);
    return true;
  }
  if (const auto* button = std::get_if<ButtonEvent>(&event)) {
    if (button->type == PressType::Release) return true;
    const std::string& g = button->GameButton;
    if (g == "MenuUp" || g == "MenuLeft") Move(b, -1);
    if (g == "MenuDown" || g == "MenuRight") Move(b, 1);
    // Choosing and closing need a fresh press, while moving also answers repeats, so a held
    // direction scrolls through the list.
    if (button->type == PressType::FirstPress) {
      if (g == "Start") ChooseCursor(b);
      if (g == "Back" || g == "Select") Close(b);
    }
    return true;
  }
  return true;
}

bool ClosedInput(Bar& b, const InputEvent& event) {
  // An open box is served by the capture, so this callback steps aside.
  if (b.st.focused) return false;
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    if (key->type != PressType::FirstPress) return false;
    // The typed text is checked as well as the key, since on some keyboard layouts "/" comes from
    // another key.
    if (key->key == "Key_/" || key->text == "/") {
      Open(b);
      return true;
    }
    return false;
  }
  if (const auto* mouse = std::get_if<MouseEvent>(&event))
    if (mouse->kind == MouseEvent::Kind::Press && mouse->button == "Mouse_left" &&
        !Look::GameTakesMouse(b.sys))
      return Click(b, mouse->x, mouse->y);
  return false;
}

void Poll(Bar& b, scene::Actor& self) {
  if (!b.st.focused) return;
  if (SoftKeyboard* k = b.keyboard()) {
    for (const SoftKeyboardEdit& e : k->TakeEdits()) {
      // An edit that is neither text nor a backspace counts as confirming, and chooses the
      // highlighted song.
      if (e.Type == "Text")
        Type(b, e.Text);
      else if (e.Type == "Backspace")
        Backspace(b);
      else
        ChooseCursor(b);
      // Choosing a song closes the box. The rest of the batch is then dropped and polling stops.
      if (!b.st.focused) return;
    }
    const double now = k->CoveredFraction().value_or(0);
    // The list is laid out again only when the covered share moves by more than a hundredth, not
    // on every poll.
    if (std::abs(now - b.st.covered) > 0.01) {
      b.st.covered = now;
      Refresh(b);
    }
  }
  self.sleep(kPollSeconds).queuecommand("Poll");
}

// A magnifying glass for a height s, centred at (x, y): a ring of short strokes and a handle.
void AddGlass(scene::Frame& into, double x, double y, double s, Color color) {
  auto& glass = into.add(scene::Frame::make().name("Glass").xy(x, y - 0.06 * s));
  const double r = 0.3 * s, line = std::max(1.5, 0.07 * s);
  constexpr int kStrokes = 16;
  for (int i = 0; i < kStrokes; ++i) {
    const double a = 2 * std::numbers::pi * i / kStrokes;
    glass.add(scene::Quad::make()
                  .size(line, 2 * std::numbers::pi * r / kStrokes + 0.5)
                  .xy(r * std::cos(a), r * std::sin(a))
                  .rotationz(a * 180 / std::numbers::pi)
                  .diffuse(color));
  }
  const double handle = 0.3 * s;
  // The handle's middle lies half its length outside the ring, so its inner end meets it. For a
  // height of 24 that is 10.8 from the centre.
  const double d = r + handle / 2;
  glass.add(scene::Quad::make()
                .name("Handle")
                .size(handle, std::max(2.0, 0.09 * s))
                .xy(d * std::cos(std::numbers::pi / 4), d * std::sin(std::numbers::pi / 4))
                .rotationz(45)
                .diffuse(color));
}

// Computes positions only and makes no actors. Build and the hit tests read these numbers, so it
// must run before either.
void LayOut(Bar& b) {
  System& sys = b.sys;
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  b.portrait = h > w;
  b.touch = Look::TouchFirst(sys);
  b.finger = Look::Fingertip(sys);
  const std::optional<SSMLayout::Box> menu = SSMLayout::MenuButton(sys);
  if (b.portrait) {
    const double sh = SSMLayout::SearchHeight(sys);
    const double right = menu ? menu->x - menu->w / 2 - 8 : w - 24;
    b.closed = {(24 + right) / 2, SSMLayout::SearchY(sys), right - 24, sh};
    // Under the header and the touch Back button.
    const double top = std::max(40.0, Look::BackButtonBottom(sys) + 8);
    b.open = {w / 2, top + sh / 2, w - 48, sh};
  } else {
    const double left = w / 2 + 52;
    double right = w - (b.touch ? 150 : 70);
    if (menu) right = menu->x - menu->w / 2 - 8;
    b.closed = {(left + right) / 2, 16, right - left, 24};
    b.open = b.closed;
    // Below 150 units there is no room for a text box, so only the glass is shown and the open box
    // gets its own place lower down. A touch screen 640 wide without a menu button has 490 - 372 =
    // 118.
    if (right - left < 150) {
      b.glass_only = true;
      const double gw = menu ? menu->w : 26, gh = menu ? menu->h : 26;
      b.closed = {right - gw / 2, 16, gw, gh};
      const double oh = std::clamp(b.finger * 0.75, 28.0, 40.0);
      const double wl = SSMLayout::WheelLeft(sys);
      b.open = {(wl + w - 8) / 2, 32 + 4 + oh / 2, w - 8 - wl, oh};
    }
  }
  // With touch, a fingertip of 44 gives rows of 35.2, one line each; from 47.5 they reach the 38
  // that Draw needs for two lines.
  b.row_h = b.touch ? std::clamp(b.finger * 0.8, 30.0, 58.0) : 26;
  b.list_w = std::max(b.open.w, std::min(560.0, w - 16));
  // A wide list is pushed back inside the screen: 560 wide under a box at 631.5 on a screen of
  // 854, it is centred at 566. The clamp needs a list no wider than the screen less 16.
  b.list_x = std::clamp(b.open.x, b.list_w / 2 + 8, w - b.list_w / 2 - 8);
  b.list_top = b.open.y + b.open.h / 2 + 4;
}

// Makes the actors once, in drawing order: the dimming goes behind the open box, and the list's
// back behind its rows. Text and row positions are left to Draw.
void Build(Bar& b, scene::Frame& root) {
  const double w = b.sys.svc.display.width(), h = b.sys.svc.display.height();
  b.closed_frame = &root.add(scene::Frame::make().name("Closed"));
  b.closed_frame->add(scene::Quad::make()
                          .name("Box")
                          .size(b.closed.w, b.closed.h)
                          .xy(b.closed.x, b.closed.y)
                          .diffuse(Colors.Panel));
  AddGlass(*b.closed_frame,
           b.glass_only ? b.closed.x : b.closed.x - b.closed.w / 2 + b.closed.h / 2, b.closed.y,
           b.closed.h, Colors.Cyan);
  if (!b.glass_only)
    b.closed_frame->add(
        scene::Text::make(Look::Fonts.Body16)
            .name("Placeholder")
            .settext(b.sys.svc.theme.get_string(kScreenSelectMusic, "SearchPlaceholder"))
            .halign(0)
            .zoom(0.7)
            .maxwidth((b.closed.w - b.closed.h - 12) / 0.7)
            .xy(b.closed.x - b.closed.w / 2 + b.closed.h + 4, b.closed.y)
            .diffuse(Colors.Dim));
  b.closed_frame->add(scene::Quad::make()
                          .name("Accent")
                          .size(b.closed.w, 1.5)
                          .xy(b.closed.x, b.closed.y + b.closed.h / 2)
                          .diffuse(Colors.Cyan)
                          .diffusealpha(b.glass_only ? 1 : 0.45));

  b.open_frame = &root.add(scene::Frame::make().name("Open").visible(false));
  b.dim = &b.open_frame->add(
      scene::Quad::make().name("Dim").size(w, h).xy(w / 2, h / 2).diffuse(Colors.Night));
  auto& box = b.open_frame->add(scene::Frame::make().name("Box").xy(b.open.x, b.open.y));
  b.open_box = &box;
  box.add(scene::Quad::make().name("Fill").size(b.open.w, b.open.h).diffuse(Colors.Night));
  box.add(scene::Quad::make()
              .name("Accent")
              .size(b.open.w, 2)
              .y(b.open.h / 2 - 1)
              .diffuse(Colors.Cyan));
  AddGlass(box, -b.open.w / 2 + b.open.h / 2, 0, b.open.h, Colors.Cyan);
  // Draw works out the same left edge for the caret, so the two must stay equal.
  const double text_left = -b.open.w / 2 + b.open.h + 6;
  b.typed = &box.add(
      scene::Text::make(Look::Fonts.Body16).name("Typed").halign(0).zoom(kTypedZoom).x(text_left));
  b.caret = &box.add(scene::Quad::make()
                         .name("Caret")
                         .size(std::max(2.0, 0.06 * b.open.h), 0.62 * b.open.h)
                         .diffuse(Colors.Cyan));
  b.caret->diffuseshift()
      .effectcolor1(Colors.Cyan)
      .effectcolor2(Color{Colors.Cyan.r, Colors.Cyan.g, Colors.Cyan.b, 0})
      .effectperiod(1);
  b.caret->x(text_left + 3);
  b.list_back = &b.open_frame->add(
      scene::Quad::make().name("List").x(b.list_x).diffuse(Colors.Night).diffusealpha(0.96));
  b.open_frame->add(scene::Quad::make()
                        .name("ListAccent")
                        .size(b.list_w, 1.5)
                        .xy(b.list_x, b.list_top)
                        .diffuse(Colors.Cyan)
                        .diffusealpha(0.6));
  // All rows are made up front and hidden; searching shows, fills and hides them but never creates
  // any.
  for (int i = 0; i < kSearchPool; ++i) {
    Row& row = b.rows[static_cast<std::size_t>(i)];
    row.root = &b.open_frame->add(
        scene::Frame::make().name("Row" + std::to_string(i + 1)).x(b.list_x).visible(false));
    row.light =
        &row.root->add(scene::Quad::make().name("Light").size(b.list_w - kHair, b.row_h - kHair));
    row.title = &row.root->add(
        scene::Text::make(Look::Fonts.Body16).name("Title").zoom(kTitleZoom).diffuse(Colors.Text));
    row.pack = &row.root->add(
        scene::Text::make(Look::Fonts.Body16).name("Pack").zoom(kPackZoom).diffuse(Colors.Dim));
  }
  b.hint = &b.open_frame->add(scene::Text::make(Look::Fonts.Body16)
                                  .name("Hint")
                                  .x(b.list_x)
                                  .zoom(0.7)
                                  .wrapwidthpixels((b.list_w - 24) / 0.7)
                                  .diffuse(Colors.Dim));
  b.start_sound = &root.add(scene::Sound::make().name("StartSound").load_theme("Common", "start"));
}

}  // namespace

// All or nothing: text that does not fit is not cut, so a character is never split. Reaching the
// limit exactly is allowed.
bool SearchType(std::string& typed, std::string_view text, std::size_t max_bytes) {
  if (typed.size() + text.size() > max_bytes) return false;
  typed += text;
  return true;
}

void SearchBackspace(std::string& typed) {
  typed.erase(LastCharacterStart(typed));
}

// Wraps at both ends: with 5 rows, up from 1 gives 5 and down from 5 gives 1. The second remainder
// is needed because % keeps the sign of a negative number.
int SearchMove(int cursor, int by, int shown) {
  if (shown <= 0) return cursor;
  return ((cursor - 1 + by) % shown + shown) % shown + 1;
}

int SearchRowsShown(double screen_h, double list_top, double row_h, bool keyboard, double covered,
                    bool portrait) {
  double bottom = 0.6 * screen_h;
  if (keyboard) {
    // Until the keyboard reports how much it covers, a share is assumed: 0.42 in portrait, 0.5
    // otherwise.
    const double fraction = covered > 0 ? covered : portrait ? 0.42 : 0.5;
    bottom = screen_h * (1 - fraction) - 8;
  }
  // The list's top is already the gap under the open box.
  const int rows = static_cast<int>(std::floor((bottom - 8 - list_top) / row_h));
  return std::clamp(rows, 3, kSearchPool);
}

// Null when no bar is alive. The pointer does not keep the bar alive, so use it at once and do not
// store it.
const SearchBarState* LiveSearchBar(System& sys) {
  const std::shared_ptr<Bar> bar = sys.part<LiveBar>().bar.lock();
  return bar ? &bar->st : nullptr;
}

std::unique_ptr<scene::Frame> SearchBar(System& sys) {
  auto b = std::make_shared<Bar>(sys);
  sys.part<LiveBar>().bar = b;
  // Decided once per bar; a keyboard that becomes available later is used from the next build of
  // the screen.
  b->st.keyboard = sys.svc.soft_keyboard && sys.svc.soft_keyboard->Available();
  LayOut(*b);
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("SearchBar").draworder(200));
  b->root = root->ref();
  Build(*b, *root);
  std::weak_ptr<Bar> weak = b;
  root->on("On", [b, weak](scene::Actor&) {
    // The bar holds the subscription, so the callback keeps only a weak pointer to it.
    b->closed_input = b->sys.svc.screens.add_input_callback([weak](const InputEvent& event) {
      const std::shared_ptr<Bar> live = weak.lock();
      return live && ClosedInput(*live, event);
    });
    Draw(*b);
  });
  root->on("Off", [b](scene::Actor&) {
    // Leaving with the box open must still hand back the captured input and hide the keyboard.
    Close(*b);
    b->closed_input.reset();
  });
  root->on("Poll", [b](scene::Actor& self) { Poll(*b, self); });
  auto menu_up = [b] {
    const SortMenuState* menu = LiveSortMenu(b->sys);
    return menu && menu->showing;
  };
  root->on("TouchBegan", [b, menu_up](scene::Actor&, const Value& p) {
    if (menu_up()) return;
    // A missing coordinate becomes -1, off the screen, so it hits neither the box nor a row.
    Press(*b, p.get("X").is_number() ? p.get("X").as_number() : -1,
          p.get("Y").is_number() ? p.get("Y").as_number() : -1);
  });
  root->on("TouchEnded", [b](scene::Actor&) { Release(*b); });
  root->on("TouchTap", [b](scene::Actor&, const Value& p) {
    const double x = p.get("X").is_number() ? p.get("X").as_number() : -1;
    const double y = p.get("Y").is_number() ? p.get("Y").as_number() : -1;
    // Taps outside the closed box return before the gesture is marked as handled, which leaves
    // them to others. An open box takes taps anywhere.
    if (!b->st.focused && !OnClosed(*b, x, y)) return;
    // The wheel's menu, drawn over the box, takes the taps while it shows.
    if (const SortMenuState* menu = LiveSortMenu(b->sys); menu && menu->showing) return;
    if (TouchControls* touch = b->sys.svc.touch) touch->SetGestureHandled();
    Click(*b, x, y);
  });
  return root;
}

}  // namespace qlv
