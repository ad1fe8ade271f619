/*
 * Shows the wheel menu as a card of tiles over song selection and turns buttons, mouse and touch
 * into cursor moves, scrolls and choices. WheelMenu builds the actors once and hangs the commands
 * on the root frame: one takes the input and opens the card, another gives the input back and
 * hides it. Moves and scrolls change the SortMenuState, which Draw copies to a fixed set of tile
 * slots. Where the list itself may have changed, Assess renews the entries, the layout and the
 * cursor's row before drawing. Choices go to ChooseMenuItem, whose commands come back to these
 * handlers.
 */
#include "songselect/wheel_menu_card.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/touch_settings.hpp"
#include "platform/services.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"
#include "songselect/input_capture.hpp"
#include "songselect/preview.hpp"
#include "songselect/song_search_entry.hpp"
#include "songselect/test_input.hpp"
#include "songselect/wheel_menu_actions.hpp"

namespace qlv {
namespace {

using Look::Colors;

constexpr double kDimAlpha = 0.82;
constexpr double kShowSeconds = 0.14;
// The kinds whose words may stand as a small caption over a tile's label, used when the list mixes
// kinds.
constexpr const char* kCaptions[] = {"SortBy", "ChangeStyle", "ChangePlayMode", "MachinePlaylist",
                                     "PersonalPlaylist"};

// One tile position on the card, reused for whichever item is scrolled into it. The pointers don't
// own anything: the actors belong to the frame tree that Build fills.
struct Slot {
  scene::Frame* root = nullptr;
  scene::Quad* fill = nullptr;
  scene::Quad* edge = nullptr;  // the button's outline, drawn as a frame of four quads' colour
  scene::Quad* bar = nullptr;
  scene::Text* caption = nullptr;
  scene::Text* label = nullptr;
  scene::Text* chevron = nullptr;
  int item = 0;  // the item it shows, from 1; 0 while hidden
};

// The menu of one song-selection screen.
struct Menu {
  explicit Menu(System& s) : sys(s) {}
  System& sys;
  SortMenuList table;
  SortMenuState state;
  MenuCardLayout layout;
  // The menu's hold on the engine's input. Opening the menu, the input test and the score board
  // each take it with their own callback.
  OverlayInputCapture capture;
  // Can come back null, so the functions that use it check first. The plain pointers below lead
  // into the same frame's tree and are set by Build.
  scene::ActorRef frame;
  scene::Actor* dim = nullptr;
  scene::Frame* card = nullptr;
  scene::Actor* panel = nullptr;
  scene::Quad* block = nullptr;
  scene::Frame* title = nullptr;
  scene::Frame* back = nullptr;
  scene::Frame* close = nullptr;
  scene::Quad* scroll = nullptr;
  scene::Actor* hint = nullptr;
  scene::Sound* change_sound = nullptr;
  scene::Sound* cancel_sound = nullptr;
  std::vector<Slot> slots;
  // Kept equal to state.showing: Show and Hide write both, and the state is the copy other code
  // can read through LiveSortMenu.
  bool shown = false;
  // The height from which the part of a drag not yet turned into rows is measured; empty when no
  // drag is under way.
  std::optional<double> drag_anchor;
  scene::Actor* pressed = nullptr;  // the button a finger is down on
  double pressed_zoom_back = 0.1;   // how long it takes to come back

  // The card's origin is its centre, so its top edge is at minus half its height. A card 300 high
  // with a head of 46 and a pad of 10 starts its grid at -94.
  double grid_top() const { return -state.card_h / 2 + layout.head_h + layout.pad; }
  double grid_height() const {
    // There is one gap fewer than there are rows: three rows of 50 with gaps of 8 make 166.
    return state.rows_shown * layout.tile_h + (state.rows_shown - 1) * layout.gap;
  }
  // A slot's centre in the card's units.
  std::pair<double, double> slot_centre(std::size_t s) const {
    // Slots count from 0 along each row: with three columns, slot 4 is in column 1 of row 1.
    const auto col = static_cast<int>(s % static_cast<std::size_t>(layout.cols));
    const auto row = static_cast<int>(s / static_cast<std::size_t>(layout.cols));
    const double left = -layout.card_w / 2 + layout.pad;
    return {left + col * (layout.tile_w + layout.gap) + layout.tile_w / 2,
            grid_top() + row * (layout.tile_h + layout.gap) + layout.tile_h / 2};
  }
};

// Weak, so that this per-system record doesn't keep a menu alive after its screen's frame and
// handlers are gone.
struct LiveMenu {
  std::weak_ptr<Menu> menu;
};

bool IsCaption(const std::string& kind) {
  return std::any_of(std::begin(kCaptions), std::end(kCaptions),
                     [&](const char* c) { return kind == c; });
}

// Changes only the bytes a to z, so the bytes of multi-byte characters in translated words pass
// through whole.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Zero when no subsystem has defined the count.
int NeedsCount(const System& sys) {
  return sys.functions.call_or(fn::MoneyMatch::NeedsCount, 0);
}

Color Alpha(Color c, double a) {
  c.a = a;
  return c;
}

// Reads the state without laying it out: card_h, rows_shown and top_row must be current already.
// Assess sees to that through LayOutCard, while moving and scrolling adjust top_row themselves
// before they draw.
void Draw(Menu& m) {
  const MenuCardLayout& L = m.layout;
  SortMenuState& st = m.state;
  if (m.panel)
    m.panel->playcommand("Resize", [&] {
      Value p = Value::table();
      p.as_table().set("w", L.card_w);
      p.as_table().set("h", st.card_h);
      return p;
    }());
  // The block keeps the panel's size because Point tests it to tell a tap on the card from one
  // outside.
  if (m.block) m.block->size(L.card_w, st.card_h);
  const double top = -st.card_h / 2;
  const std::string title =
      st.open_category ? MenuWords(m.sys, *st.open_category) : MenuWords(m.sys, "Menu");
  if (m.title) {
    Value p = Value::table();
    p.as_table().set("text", Upper(title));
    m.title->playcommand("SetText", p);
    // While a category is open the title starts further right, leaving room for the back button.
    m.title->x(st.open_category ? -L.card_w / 2 + L.pad + L.button_size + 8 : -L.card_w / 2 + L.pad)
        .y(top + L.head_h / 2);
  }
  if (m.back) m.back->visible(st.open_category.has_value()).y(top + L.head_h / 2);
  if (m.close) m.close->y(top + L.head_h / 2);
  if (m.hint) m.hint->visible(L.hint_h > 0).y(st.card_h / 2 - L.hint_h / 2 - 4);
  const int needed = RowsNeeded(L, st);
  if (m.scroll) {
    const bool show = needed > st.rows_shown;
    m.scroll->visible(show);
    if (show) {
      const double gh = m.grid_height();
      // The bar's length is the share of rows in view, and its offset runs from 0 to the space
      // left over. With 8 rows needed, 5 shown and a grid 320 high, the bar is 200 long; top_row 1
      // puts it 40 down and top_row 3, the last, 120 down, flush with the bottom.
      const double len = gh * st.rows_shown / needed;
      const double along = (gh - len) * st.top_row / std::max(1, needed - st.rows_shown);
      m.scroll->size(3, len).xy(L.card_w / 2 - 6, m.grid_top() + along + len / 2);
    }
  }
  const bool needs = NeedsCount(m.sys) > 0;
  for (std::size_t s = 0; s < m.slots.size(); ++s) {
    Slot& slot = m.slots[s];
    // With three columns and two rows scrolled past, slot 0 shows item 7. Slots beyond the rows
    // shown or beyond the last item are hidden.
    const int item = st.top_row * L.cols + static_cast<int>(s) + 1;
    const bool on =
        static_cast<int>(s) < st.rows_shown * L.cols && item <= static_cast<int>(st.items.size());
    // Zero makes Press and Point pass over a hidden slot.
    slot.item = on ? item : 0;
    slot.root->visible(on);
    if (!on) continue;
    const auto [x, y] = m.slot_centre(s);
    slot.root->xy(x, y);
    const SortMenuItem& it = st.items[static_cast<std::size_t>(item - 1)];
    // The open category's own entry also counts as a way back, since choosing it closes the
    // category. Its kind must be empty, so a playlist of the same name isn't taken for it.
    const bool back = it.name == "GoBack" ||
                      (st.open_category && it.kind.empty() && it.name == *st.open_category);
    // A choice acts when pressed; the rest open or leave a list, and get a chevron and a narrower
    // label to make room for it.
    const bool choice = !it.kind.empty() && !back;
    const bool focused = st.show_cursor && item == st.cursor;
    const bool active = it.kind == "SortBy" && it.name == st.current_sort;
    const bool in_need = it.name == "QuorlavineMoneyMatches" && needs;
    std::string caption;
    Color caption_color = Colors.Dim;
    // A money match that needs attention takes the caption's place, whether or not the list is
    // mixed.
    if (in_need) {
      caption = m.sys.svc.theme.get_string("QLVMoneyMatch", "MenuNeeds");
      caption_color = Colors.Gold;
    } else if (st.mixed && IsCaption(it.kind)) {
      caption = Upper(MenuWords(m.sys, it.kind));
    }
    slot.caption->settext(caption).visible(!caption.empty()).diffuse(caption_color);
    // With a caption above it the label drops by 14% of the tile's height, otherwise it is
    // centred. The width limit is divided by the zoom because it applies to the text before
    // zooming: on a tile 240 wide at zoom 0.8, a choice gets 212 / 0.8 = 265.
    slot.label->settext(back ? MenuWords(m.sys, "GoBack") : MenuWords(m.sys, it.name))
        .y(caption.empty() ? 0 : L.tile_h * 0.14)
        .maxwidth((L.tile_w - 28 - (choice ? 0 : 18)) / L.label_zoom);
    slot.label->diffuse(active || in_need ? Colors.Gold : back ? Colors.Dim : Colors.Text);
    // The fill covers the edge quad under it, so the focused tint is mixed into the panel's
    // colour rather than let through: the label stays light on dark.
    slot.fill->diffuse(focused ? Alpha(scene::Lerp(Colors.Panel, Colors.Cyan, 0.28), 0.95)
                               : Alpha(Colors.Panel, 0.9));
    const double edge_alpha = focused ? 1 : choice ? 0.3 : 0.55;
    slot.edge->diffuse(Alpha(active ? Colors.Gold : Colors.Cyan, edge_alpha));
    // Gold for the current sort wins over cyan for the cursor, so a focused current sort keeps a
    // gold bar and edge and shows its focus by the tinted fill.
    slot.bar->visible(focused || active).diffuse(active ? Colors.Gold : Colors.Cyan);
    slot.chevron->visible(!choice).settext(back ? "<" : ">");
    slot.chevron->x(back ? -L.tile_w / 2 + 12 : L.tile_w / 2 - 12);
  }
}

// The order matters: the number of items decides the rows, the rows shown decide how far to scroll
// to reach the cursor, and Draw reads all of it.
void Assess(Menu& m) {
  AssessAvailableChoices(m.sys, m.table, m.state);
  LayOutCard(m.layout, m.state);
  RevealCursor(m.layout, m.state);
  Draw(m);
}

scene::Actor* Overlay(Menu& m) {
  scene::Actor* frame = m.frame.get();
  return frame ? frame->parent() : nullptr;
}

void QueueOnOverlay(Menu& m, const char* command) {
  if (scene::Actor* overlay = Overlay(m)) overlay->queuecommand(command);
}

// Only takes the card out of sight; the input hold stays. The input test and the score board
// depend on that, since they hide the card just after taking the input.
void Hide(Menu& m) {
  m.shown = m.state.showing = false;
  if (scene::Actor* frame = m.frame.get()) frame->visible(false);
}

// Tweens still running are finished first, so reopening during the fade starts again from clear
// and slightly small.
void Show(Menu& m) {
  scene::Actor* frame = m.frame.get();
  if (!frame) return;
  m.shown = m.state.showing = true;
  frame->visible(true);
  m.dim->finishtweening().diffusealpha(0).linear(kShowSeconds).diffusealpha(kDimAlpha);
  m.card->finishtweening()
      .diffusealpha(0)
      .zoom(0.94)
      .decelerate(kShowSeconds)
      .diffusealpha(1)
      .zoom(1);
}

void MenuOpenFlag(Menu& m, bool open) {
  // Set before the message goes out, so a listener that reads the flag finds the new value.
  m.sys.product.MoneyMatchMenuOpen = open;
  m.sys.svc.messages.broadcast("QLVMoneyMatchMenu");
}

// The sound plays only when the cursor moved, but the card is redrawn regardless, because a first
// move may just have made the cursor visible.
void Move(Menu& m, int by, bool rows) {
  if (m.state.items.empty()) return;
  const int before = m.state.cursor;
  MoveCursor(m.layout, m.state, by, rows);
  if (m.state.cursor != before && m.change_sound) m.change_sound->play();
  Draw(m);
}

// Hiding and giving back the input happen later, in the handler of the queued command.
void Close(Menu& m) {
  if (m.cancel_sound) m.cancel_sound->play();
  QueueOnOverlay(m, "DirectInputToEngine");
}

// False means there was no category to leave, which lets the Back button close the menu instead.
bool Up(Menu& m) {
  if (!m.state.open_category) return false;
  if (m.change_sound) m.change_sound->play();
  ToggleCategory(m.state, *m.state.open_category);
  Assess(m);
  return true;
}

void Choose(Menu& m, int index, PlayerNumber player) {
  // Indexes count from 1. With no items, the cursor's 1 is already out of range and nothing is
  // chosen.
  if (index < 1 || index > static_cast<int>(m.state.items.size())) return;
  scene::Actor* frame = m.frame.get();
  if (!frame) return;
  ChooseMenuItem(m.sys, *frame, FocusOf(m.state.items[static_cast<std::size_t>(index - 1)]),
                 player);
}

void Tap(Menu& m, int index) {
  if (index < 1 || index > static_cast<int>(m.state.items.size())) return;
  m.state.cursor = index;
  // A tap or click names no player, so it acts for the master player.
  Choose(m, index, m.sys.svc.players.master_player());
}

// The reach tries the point shifted left, right, up and down. With a reach of 7, a point 6 units
// beside the button counts, but one diagonally off a corner, outside both its width and its
// height, still misses.
bool Over(const scene::Actor* a, double x, double y, double reach = 0) {
  if (!a || !a->is_drawn()) return false;
  return a->hit(x, y) || (reach > 0 && (a->hit(x - reach, y) || a->hit(x + reach, y) ||
                                        a->hit(x, y - reach) || a->hit(x, y + reach)));
}

// A finger down while the menu shows: the button under it shrinks (its fill lit), or the
// header button under it; the finger's lift brings it back and redraws the card.
void Press(Menu& m, double x, double y) {
  m.pressed = nullptr;
  for (const Slot& slot : m.slots)
    if (slot.item > 0 && Over(slot.fill, x, y)) {
      m.pressed = slot.root;
      m.pressed_zoom_back = 0.1;
      slot.root->stoptweening().linear(0.05).zoom(0.96);
      // The extra light is capped at full: 0.9 becomes 1. Nothing here undoes it; the redraw in
      // Release sets the fill's colour again.
      slot.fill->diffusealpha(std::min(1.0, slot.fill->state().corners[0].a + 0.35));
      return;
    }
  // The back button is offered only inside a category; otherwise the entry is null, which Over
  // rejects.
  for (scene::Actor* header : {m.close, m.state.open_category ? m.back : nullptr})
    if (Over(header, x, y, m.layout.reach)) {
      m.pressed = header;
      m.pressed_zoom_back = 0.12;
      header->stoptweening().linear(0.05).zoom(0.88);
      return;
    }
}

// The button grows back even if the card has been hidden meanwhile, so it isn't left small for the
// next opening. Clearing the pointer first makes a second lift do nothing.
void Release(Menu& m) {
  scene::Actor* pressed = std::exchange(m.pressed, nullptr);
  if (!pressed) return;
  pressed->decelerate(m.pressed_zoom_back).zoom(1);
  if (m.shown) Draw(m);
}

// A tap or a click at a point of the screen while the menu shows.
void Point(Menu& m, double x, double y) {
  for (const Slot& slot : m.slots)
    if (slot.item > 0 && Over(slot.fill, x, y)) return Tap(m, slot.item);
  if (Over(m.close, x, y, m.layout.reach)) return Close(m);
  if (m.state.open_category && Over(m.back, x, y, m.layout.reach)) {
    Up(m);
    return;
  }
  // A tap on the card between the buttons does nothing; only one outside the card closes it.
  if (!Over(m.block, x, y)) Close(m);
}

void Scroll(Menu& m, int by) {
  if (ScrollCard(m.layout, m.state, by)) Draw(m);
}

void Mouse(Menu& m, const MouseEvent& mouse) {
  if (Look::GameTakesMouse(m.sys) || !m.shown) return;
  // A negative y scrolls towards the top.
  if (mouse.kind == MouseEvent::Kind::Scroll) return Scroll(m, mouse.y < 0 ? -1 : 1);
  if (mouse.kind == MouseEvent::Kind::Press && mouse.button == "Mouse_left")
    Point(m, mouse.x, mouse.y);
}

// The card's handler of the engine's input: it leaves every event for later callbacks.
bool Input(Menu& m, const InputEvent& event) {
  if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
    Mouse(m, *mouse);
    return false;
  }
  const auto* b = std::get_if<ButtonEvent>(&event);
  if (!b || !b->PlayerNumber || b->GameButton.empty()) return false;
  // Checked before releases are dropped, so even letting go of a button closes the menu once the
  // wheel is locked. The command is queued, so the rest of this event is still handled.
  if (m.sys.svc.wheel && m.sys.svc.wheel->is_locked()) QueueOnOverlay(m, "DirectInputToEngine");
  if (b->type == PressType::Release) return false;
  const std::string& g = b->GameButton;
  if (g == "MenuRight") Move(m, 1, false);
  if (g == "MenuLeft") Move(m, -1, false);
  if (g == "MenuDown") Move(m, 1, true);
  if (g == "MenuUp") Move(m, -1, true);
  // A held button goes on moving the cursor through its repeats, but choosing and closing take a
  // fresh press.
  if (b->type != PressType::FirstPress) return false;
  if (g == "Start") Choose(m, m.state.cursor, *b->PlayerNumber);
  if (g == "Back" && !Up(m)) Close(m);
  if (g == "Select") Close(m);
  return false;
}

scene::Frame HeaderButton(const MenuCardLayout& L, const char* name, const char* glyph) {
  scene::Frame button = scene::Frame::make().name(name);
  button.add(scene::Quad::make()
                 .name("Hit")
                 .size(L.button_size, L.button_size)
                 .diffuse(Alpha(Colors.Panel, 0.9)));
  button.add(
      scene::Text::make(Look::Fonts.Body16).name("Glyph").settext(glyph).diffuse(Colors.Text));
  return button;
}

// Actors are added from back to front. The layout must be complete beforehand, because tile sizes
// and the number of slots are taken from it once.
void Build(Menu& m, scene::Frame& root) {
  const MenuCardLayout& L = m.layout;
  m.dim = &root.add(scene::Quad::make()
                        .name("Dim")
                        .size(L.screen_w, L.screen_h)
                        .xy(L.screen_w / 2, L.screen_h / 2)
                        .diffuse(Colors.Night)
                        .diffusealpha(0));
  m.card = &root.add(scene::Frame::make().name("Card").xy(L.centre_x, L.centre_y));
  // The height of 200 holds only until Draw sets the real one. Nearly transparent, the block
  // serves as the area that Point tests.
  m.block = &m.card->add(
      scene::Quad::make().name("Block").size(L.card_w, 200).diffuse(Alpha(Colors.Panel, 0.01)));
  m.panel = &m.card->add(
      Look::Panel(m.sys, {.w = L.card_w, .h = 200, .glow = true, .fill = 0.9, .Name = "Panel"}));
  m.title = &m.card->add(Look::GlowText({.font = Look::Fonts.Display22,
                                         .glow = Colors.Cyan,
                                         .zoom = L.title_zoom,
                                         .maxwidth = L.card_w - 2 * (L.pad + L.button_size + 12),
                                         .align = 0,
                                         .Name = "Title"}));
  m.back = &m.card->add(HeaderButton(L, "BackButton", "<"));
  m.back->x(-L.card_w / 2 + L.pad + L.button_size / 2);
  m.close = &m.card->add(HeaderButton(L, "CloseButton", "x"));
  m.close->x(L.card_w / 2 - L.pad - L.button_size / 2);
  m.card->add(scene::Quad::make()
                  .name("Rule")
                  .size(L.card_w - 2 * L.pad, 1)
                  .diffuse(Alpha(Colors.Cyan, 0.4)));
  m.scroll =
      &m.card->add(scene::Quad::make().name("ScrollBar").diffuse(Colors.Cyan).visible(false));
  auto& hint = m.card->add(scene::Text::make(Look::Fonts.Body12)
                               .name("Hint")
                               .settext(m.sys.svc.theme.get_string(kScreenSelectMusic, "Cancel"))
                               .diffuse(Colors.Dim)
                               .zoom(0.8));
  m.hint = &hint;
  // Enough slots for the tallest card the layout allows. Longer lists scroll through the same
  // slots, so no actor is added later.
  const std::size_t count = static_cast<std::size_t>(L.rows_max * L.cols);
  m.slots.resize(count);
  for (std::size_t s = 0; s < count; ++s) {
    Slot& slot = m.slots[s];
    slot.root = &m.card->add(scene::Frame::make().name("Button" + std::to_string(s + 1)));
    slot.edge = &slot.root->add(
        scene::Quad::make().name("Edge").size(L.tile_w, L.tile_h).diffuse(Colors.Cyan));
    // Smaller than the edge quad by 3, which leaves 1.5 units of it showing on each side as the
    // outline.
    slot.fill = &slot.root->add(
        scene::Quad::make().name("Fill").size(L.tile_w - 3, L.tile_h - 3).diffuse(Colors.Panel));
    slot.bar =
        &slot.root->add(scene::Quad::make().name("Bar").size(4, L.tile_h - 6).x(-L.tile_w / 2 + 4));
    slot.caption = &slot.root->add(scene::Text::make(Look::Fonts.Body12)
                                       .name("Caption")
                                       .zoom(0.62)
                                       .y(-L.tile_h * 0.24)
                                       .maxwidth((L.tile_w - 28) / 0.62));
    slot.label =
        &slot.root->add(scene::Text::make(Look::Fonts.Body16).name("Label").zoom(L.label_zoom));
    slot.chevron = &slot.root->add(scene::Text::make(Look::Fonts.Body16).name("Chevron"));
    slot.root->visible(false);
  }
  m.change_sound = &root.add(
      scene::Sound::make().name("ChangeSound").load_theme("ScreenSelectMaster", "change"));
  m.cancel_sound =
      &root.add(scene::Sound::make().name("CancelSound").load_theme("Common", "cancel"));
  // Not kept in Menu: ChooseMenuItem finds it by this name among the frame's direct children, so
  // neither its name nor its place can change alone.
  root.add(scene::Sound::make().name("StartSound").load_theme("common", "start"));
}

std::string ParamText(const Value& params, const char* key) {
  return params.is_table() ? params.get(key).to_plain_text() : std::string();
}

}  // namespace

MenuCardLayout MakeMenuCardLayout(double w, double h, double finger, bool touch_first,
                                  double back_button_bottom) {
  MenuCardLayout L;
  L.screen_w = w;
  L.screen_h = h;
  L.portrait = h > w;
  L.finger = finger;
  // The finger's size is held within bounds: a finger of 60 gives tiles 60 high in portrait and 56
  // in landscape.
  L.tile_h = std::floor(L.portrait ? std::max(48.0, std::min(72.0, finger))
                                   : std::max(40.0, std::min(56.0, finger)));
  L.head_h = L.portrait ? std::floor(std::max(46.0, std::min(64.0, finger * 0.85))) : 46;
  L.hint_h = touch_first ? 0 : 24;
  L.card_w = L.portrait ? std::min(w - 32, 640.0) : std::min(w - 48, 780.0);
  const double narrowest = L.portrait ? 250 : 180;
  // In portrait the larger margin is taken off twice: a back button ending at 80 asks for 96, so
  // 192 is lost in all.
  L.room = L.portrait ? h - 2 * std::max(64.0, back_button_bottom + 16) : h - 72;
  L.centre_x = w / 2;
  L.centre_y = L.portrait ? h * 0.46 : h / 2;
  const double inner = L.card_w - 2 * L.pad;
  // One gap is added because the last column has none after it. In portrait, an inner width of 616
  // with gaps of 8 gives 624 / 258, so 2 columns, each 304 wide.
  L.cols = std::clamp(static_cast<int>(std::floor((inner + L.gap) / (narrowest + L.gap))), 1, 3);
  L.tile_w = (inner - (L.cols - 1) * L.gap) / L.cols;
  const double grid_room = L.room - L.head_h - 2 * L.pad - L.hint_h;
  // The same sum for rows: 300 of room with tiles of 50 and gaps of 8 gives 308 / 58, so 5 rows.
  // At least 2 are kept even where the room is smaller.
  L.rows_max = std::max(2, static_cast<int>(std::floor((grid_room + L.gap) / (L.tile_h + L.gap))));
  L.button_size = std::max(30.0, std::min(L.head_h - 10, finger));
  // Makes up half of what the button lacks on each side: a button of 36 and a finger of 60 give a
  // reach of 12.
  L.reach = std::max(4.0, (finger - L.button_size) / 2);
  const double zoom_max = L.portrait ? 1.15 : 1;
  // A tile 54 high gives 0.92. A portrait tile of 72 would give about 1.23 and is held to 1.15.
  L.label_zoom = std::clamp(0.92 * L.tile_h / 54, 0.68, zoom_max);
  L.title_zoom = L.portrait ? std::clamp(0.62 * L.head_h / 46, 0.62, 0.85) : 0.62;
  return L;
}

int RowsNeeded(const MenuCardLayout& layout, const SortMenuState& state) {
  const int n = static_cast<int>(state.items.size());
  // Rounds up: 7 items in 3 columns need 3 rows. An empty list still counts as one row, so the
  // card keeps a height.
  return std::max(1, (n + layout.cols - 1) / layout.cols);
}

void LayOutCard(const MenuCardLayout& L, SortMenuState& state) {
  const int needed = RowsNeeded(L, state);
  state.rows_shown = std::min(L.rows_max, needed);
  // Pulls back a scroll left over from a longer list: with 4 rows needed and 3 shown, a top_row of
  // 5 becomes 1. The upper bound can't be negative, as rows_shown never exceeds needed.
  state.top_row = std::clamp(state.top_row, 0, needed - state.rows_shown);
  state.card_h = L.head_h + 2 * L.pad + state.rows_shown * L.tile_h +
                 (state.rows_shown - 1) * L.gap + L.hint_h;
}

void RevealCursor(const MenuCardLayout& L, SortMenuState& state) {
  // Scrolls no further than it must. With 3 columns and 3 rows shown from the top, cursor 10 is in
  // row 3, so top_row becomes 1.
  const int row = (state.cursor - 1) / L.cols;
  if (row < state.top_row) state.top_row = row;
  if (row >= state.top_row + state.rows_shown) state.top_row = row - state.rows_shown + 1;
}

// Leaves the cursor where it is, possibly out of view; the next MoveCursor brings its row back. It
// relies on rows_shown from the last LayOutCard.
bool ScrollCard(const MenuCardLayout& L, SortMenuState& state, int by) {
  const int before = state.top_row;
  state.top_row = std::clamp(state.top_row + by, 0, RowsNeeded(L, state) - state.rows_shown);
  return state.top_row != before;
}

bool MoveCursor(const MenuCardLayout& L, SortMenuState& state, int by, bool rows) {
  const int n = static_cast<int>(state.items.size());
  if (n == 0) return false;
  const int before = state.cursor;
  // After opening by touch the cursor is hidden, and the first move only shows it where it stands.
  if (state.show_cursor) {
    int next = state.cursor + by * (rows ? L.cols : 1);
    const int row = (state.cursor + L.cols - 1) / L.cols;
    const int last_row = (n + L.cols - 1) / L.cols;
    if (rows && next > n && row < last_row) next = n;
    // Moves stop at the ends and don't wrap. With 7 items in 3 columns, down from 5 asks for 8 and
    // lands on 7, and up from 2 asks for -1 and lands on 1.
    state.cursor = std::clamp(next, 1, n);
  }
  state.show_cursor = true;
  RevealCursor(L, state);
  return state.cursor != before;
}

// The song selection words come first, then those of the play mode screen. A name in neither is
// shown as it is, less the 8 letters of a leading "Category"; playlist names can end up here.
std::string MenuWords(const System& sys, const std::string& name) {
  for (const char* section : {kScreenSelectMusic, kScreenSelectPlayMode})
    if (sys.svc.theme.has_string(section, name)) return sys.svc.theme.get_string(section, name);
  return name.starts_with("Category") ? name.substr(8) : name;
}

// The pointer is good only while the menu's frame lives, so read it at once and don't keep it.
const SortMenuState* LiveSortMenu(System& sys) {
  const std::shared_ptr<Menu> menu = sys.part<LiveMenu>().menu.lock();
  return menu ? &menu->state : nullptr;
}

// The handlers on the root own the Menu through their shared pointers, so it lasts as long as the
// frame. The root is on the heap before Build runs, so handing it to the caller doesn't move the
// actors that Menu points to.
std::unique_ptr<scene::Frame> WheelMenu(System& sys) {
  auto m = std::make_shared<Menu>(sys);
  sys.part<LiveMenu>().menu = m;
  m->layout =
      MakeMenuCardLayout(sys.svc.display.width(), sys.svc.display.height(), Look::Fingertip(sys),
                         Look::TouchFirst(sys), Look::BackButtonBottom(sys));
  m->table = SortMenuEntries(sys);
  auto root = std::make_unique<scene::Frame>(
      scene::Frame::make().name("SortMenu").draworder(200).visible(false));
  m->frame = root->ref();
  Build(*m, *root);

  ScreenManager& screens = sys.svc.screens;
  std::weak_ptr<Menu> weak = m;
  // A plain pointer is enough here, because other handlers on the same root hold the shared one.
  // It also hides the input test, which may be what holds the input at that moment.
  auto give_back = [m = m.get()] {
    m->capture.give_back();
    Hide(*m);
    if (scene::Actor* overlay = Overlay(*m)) overlay->playcommand("HideTestInput");
    MenuOpenFlag(*m, false);
  };
  root->on("On", [m](scene::Actor&) { Assess(*m); });
  root->on("Off", [give_back](scene::Actor&) { give_back(); });
  // Has to come before DirectInputToSortMenu, which uses the flag for one opening and clears it.
  root->on("OpenedByTouch", [m](scene::Actor&) { m->state.by_touch = true; });
  root->on("ShowSortMenu", [m](scene::Actor&) { Show(*m); });
  root->on("HideSortMenu", [m](scene::Actor&) { Hide(*m); });
  root->on("Draw", [m](scene::Actor&) { Draw(*m); });
  root->on("AssessAvailableChoices", [m](scene::Actor&) { Assess(*m); });
  auto toggle = [m](scene::Actor&, const Value& params) {
    const std::string category = ParamText(params, "Category");
    // Without a category name there is nothing to toggle, and the card stays as it is.
    if (category.empty()) return;
    ToggleCategory(m->state, category);
    Assess(*m);
  };
  root->on("ToggleCategory", toggle);
  root->on("EnterCategory", toggle);
  root->on("CurrentSongChanged", [m](scene::Actor& self) {
    if (m->shown) self.queuecommand("AssessAvailableChoices");
  });
  root->on("DirectInputToSortMenu", [&screens, m, weak](scene::Actor& self) {
    // The callback is kept by the capture, which is part of the Menu. A shared pointer in it would
    // make the Menu hold itself alive, so it takes a weak one and lets events pass once the menu
    // is gone.
    m->capture.take(screens, [weak](const InputEvent& event) {
      const std::shared_ptr<Menu> live = weak.lock();
      return live && Input(*live, event);
    });
    SortMenuState& st = m->state;
    st.show_cursor = !st.by_touch;
    st.by_touch = false;
    // Each opening starts at the top level, scrolled to the top, whatever was open before.
    st.open_category.reset();
    st.last_category.clear();
    st.top_row = 0;
    if (MusicWheel* wheel = m->sys.svc.wheel) wheel->halt();
    // Assessed before it is shown, so the card appears with its current entries and size.
    self.queuecommand("AssessAvailableChoices").queuecommand("ShowSortMenu");
    if (scene::Actor* overlay = Overlay(*m)) overlay->playcommand("HideTestInput");
    MenuOpenFlag(*m, true);
  });
  root->on("DirectInputToTestInput", [&sys, &screens, m](scene::Actor&) {
    scene::Actor* overlay = Overlay(*m);
    // Leaves before the input is taken, since the input test's handler needs the overlay.
    if (!overlay) return;
    m->capture.take(screens, TestInputHandler(sys, *overlay));
    Hide(*m);
    overlay->playcommand("ShowTestInput");
  });
  root->on("DirectInputToArrowCloudBoard", [&sys, &screens, m](scene::Actor&) {
    m->capture.take(screens, [&sys](const InputEvent& event) {
      // If the board's callback isn't defined, false lets the event go on to others.
      return sys.functions.call_or(fn::ArrowCloudBoardInput, false, event);
    });
    Hide(*m);
    Value params = Value::table();
    if (sys.product.ArrowCloudBoardPlayer)
      params.as_table().set("Player",
                            Value(std::string(EngineName(*sys.product.ArrowCloudBoardPlayer))));
    if (scene::Actor* overlay = Overlay(*m)) overlay->playcommand("ShowArrowCloudBoard", params);
  });
  root->on("DirectInputToSyncCheck", [&sys, m](scene::Actor&) {
    // The sync check takes the input with its own callback before the menu lets go of it, so
    // the wheel hears nothing between the two.
    Value params = Value::table();
    if (const auto& asked = sys.product.SyncCheckAsked) {
      params.as_table().set("Player", Value(std::string(EngineName(asked->Player))));
      params.as_table().set("Mode", Value(asked->Mode));
    }
    if (scene::Actor* overlay = Overlay(*m)) overlay->playcommand("ShowSyncCheck", params);
    m->capture.give_back();
    Hide(*m);
  });
  root->on("DirectInputToEngine", [give_back](scene::Actor&) { give_back(); });
  root->on("DirectInputToEngineForSongSearch", [&sys, give_back](scene::Actor&) {
    give_back();
    OpenSongSearchEntry(sys);
  });
  root->on("DirectInputToEngineForSelectProfile", [&sys, give_back](scene::Actor&) {
    give_back();
    // Profile selection is laid over song selection, which waits beneath it as it was.
    sys.svc.screens.add_screen_on_top(kScreenSelectProfile);
  });
  // Taps and drags while the menu shows.
  root->on("TouchBegan", [m](scene::Actor&, const Value& p) {
    if (m->shown) Press(*m, p.get("X").as_number(), p.get("Y").as_number());
  });
  // Not tied to the card being shown, because the lift may come after the menu has closed.
  root->on("TouchEnded", [m](scene::Actor&) { Release(*m); });
  root->on("TouchTap", [m](scene::Actor&, const Value& p) {
    if (!m->shown) return;
    if (TouchControls* touch = m->sys.svc.touch) touch->SetGestureHandled();
    Point(*m, p.get("X").as_number(), p.get("Y").as_number());
  });
  root->on("TouchDragBegin", [m](scene::Actor&, const Value& p) {
    if (m->shown) m->drag_anchor = p.get("StartY").as_number();
  });
  root->on("TouchDragMove", [m](scene::Actor&, const Value& p) {
    if (!m->shown || !m->drag_anchor) return;
    const bool reverse = m->sys.svc.prefs.exists("TouchReverseScroll") &&
                         EnginePrefBool(m->sys, "TouchReverseScroll");
    const double step = m->layout.tile_h + m->layout.gap;
    // Dragging up by one tile and gap scrolls one row down, and the anchor follows, so the
    // remainder counts towards the next row. With a step of 58, a drag from 400 to 270 scrolls two
    // rows and moves the anchor to 284, leaving 14 over. Reversed scrolling flips the sign both
    // here and in the anchor's steps.
    double moved = (p.get("Y").as_number() - *m->drag_anchor) * (reverse ? -1 : 1);
    const double sign = reverse ? -1 : 1;
    while (moved <= -step) {
      Scroll(*m, 1);
      moved += step;
      *m->drag_anchor -= step * sign;
    }
    while (moved >= step) {
      Scroll(*m, -1);
      moved -= step;
      *m->drag_anchor += step * sign;
    }
  });
  root->on("TouchDragEnd", [m](scene::Actor&) { m->drag_anchor.reset(); });
  return root;
}

}  // namespace qlv
