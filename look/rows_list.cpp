/*
 * Runs a scrolling list of option rows on one panel: a fixed set of slots is made once, and each
 * redraw shows in them the stretch of rows around the cursor. build() takes the rows from the
 * caller's function and hands them to the cursor object, and redraw() puts them on the screen;
 * buttons, taps, drags, messages and a timed check lead back to these steps. The root frame's
 * handlers own the list, while a registry for the system holds it weakly. After end() the list
 * ignores refreshes, ticks and touches until start() runs again.
 */
#include "look/rows_list.hpp"

#include <algorithm>
#include <cmath>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "look/look.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sound.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv::Look {
namespace {

constexpr std::string_view kTextFont = "Common Normal";
constexpr Color kCoral = Rgb(0xff6b6b);
// Clear to the eye, yet drawn, so that the row still takes touches.
constexpr double kClearButTouchable = 1.0 / 512;

// The lists alive for one system.
struct RowsRegistry {
  // Weak, so that a list goes with its frame; expired entries are cleared when the next list is
  // made.
  std::vector<std::weak_ptr<RowsList>> lists;
};

Color WithAlpha(Color c, double a) {
  c.a = a;
  return c;
}

bool IsButton(const std::string& b, const char* plain, const char* menu) {
  return b == plain || b == menu;
}

}  // namespace

// ---- Measures

double RowsMeasures::room(bool tagged) const {
  // The width that label and value share. The label's left edge and the value's right edge lie 16
  // units further apart than this, which leaves a gap between the two. At width 820 without banner
  // or tag, label_left is -394 and the room is 410 - 32 + 394 = 772; a tag 74 wide takes 84 of it.
  return width / 2 - 32 - (label_left + (tagged ? tag_width + 10 : 0));
}

// Counts the rows that fit with the last one's lower edge at least 58 above the screen's bottom.
// With height 720, top 120 and rows 40 high, 522 / 40 gives 13, and the first row makes 14. A
// count of 0 stands for 11. At least 4 are taken to fit on a short screen, but a smaller count
// still wins: 3 gives 3.
int RowSlots(double screen_height, double top, double row_height, int count) {
  const double fit = std::floor((screen_height - 58 - top - row_height / 2) / row_height) + 1;
  // Clamped while still a double, since a tiny row height gives a quotient too large for an int.
  const int fits = static_cast<int>(std::clamp(fit, 4.0, 1000.0));
  return std::min(count > 0 ? count : 11, fits);
}

RowsMeasures MeasureRows(const System& sys, const RowsArgs& args) {
  RowsMeasures m;
  const double w = sys.svc.display.width(), h = sys.svc.display.height();
  // Rows follow the fingertip between 30 and 48: a fingertip of 50 gives rows 40 high, and the
  // text zooms below scale from 40 / 30.
  m.row_height = std::floor(std::max(30.0, std::min(48.0, 0.8 * Fingertip(sys))));
  m.text_zoom = m.row_height / 30;
  const int fit =
      static_cast<int>(std::floor((h - 58 - args.top - m.row_height / 2) / m.row_height)) + 1;
  // This is never below 1, which the measuring code relies on when it borrows slot 1.
  m.slots = std::min(args.count > 0 ? args.count : 11, std::max(4, fit));
  m.x = args.x.value_or(w / 2);
  m.top = args.top;
  m.width = args.width.value_or(std::min(w - 48, 820.0));
  m.label_zoom = 0.9 * m.text_zoom;
  m.value_zoom = 0.8 * m.text_zoom;
  m.tag_width = std::floor(74 * m.text_zoom);
  m.tag_zoom = 0.68 * m.text_zoom;
  if (args.banners) {
    // A pack banner's shape, 256 by 80.
    m.banner_h = m.row_height - 8;
    // For rows 40 high the banner is 32 by 102; at width 820 the label then starts at -410 + 12 +
    // 102 + 8 = -288.
    m.banner_w = std::floor(m.banner_h * 256 / 80);
    m.label_left = -m.width / 2 + 12 + m.banner_w + 8;
  } else {
    m.label_left = -m.width / 2 + 16;
  }
  m.value_right = m.width / 2 - 16;
  return m;
}

// ---- One slot's objects

struct RowsList::Slot {
  // These pointers are borrowed: the root frame owns the objects, so they hold only as long as
  // that frame lives.
  scene::Frame* frame = nullptr;
  scene::Quad* hit = nullptr;
  scene::Quad* bar = nullptr;
  scene::Frame* tag = nullptr;
  scene::Quad* tag_box = nullptr;
  scene::Text* tag_text = nullptr;
  scene::Text* label = nullptr;
  scene::Text* value = nullptr;
  scene::Sprite* banner = nullptr;  // in banner mode
  std::string banner_address;       // the address it shows
  int row = 0;                      // the row it shows, from 1; 0 when hidden
};

// Gives the address back only when it begins with a slash and the file exists; otherwise it gives
// nothing, and the banner hides.
std::optional<std::string> BannerPicture(const System& sys, const std::string& address) {
  if (address.empty() || address.front() != '/' || !sys.svc.files.exists(address))
    return std::nullopt;
  return address;
}

// m_ is measured from args_, not from the parameter that was moved away, so args_ must stay
// declared before m_ in the class.
RowsList::RowsList(System& sys, RowsArgs args)
    : sys_(sys), args_(std::move(args)), m_(MeasureRows(sys, args_)) {
  // on_drag_move() multiplies the finger's travel by this sign. It is read once, so a changed
  // preference counts from the next list on.
  scroll_sign_ =
      sys.svc.prefs.exists("TouchReverseScroll") && EnginePrefBool(sys, "TouchReverseScroll") ? -1
                                                                                              : 1;
}

// Defined here, where Slot is complete, because the slots' unique_ptr has to delete it.
RowsList::~RowsList() = default;

scene::Frame* RowsList::frame() const {
  return static_cast<scene::Frame*>(root_.get());
}

// Slots count from 1; a number outside them gives null.
scene::Frame* RowsList::slot(int i) const {
  if (i < 1 || i > static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(i - 1)]->frame;
}

int RowsList::first_shown() const {
  return FirstShown(cursor_.cursor(), static_cast<int>(rows().size()), m_.slots);
}

int RowsList::shown() const {
  return std::clamp(static_cast<int>(rows().size()) - first_shown() + 1, 0, m_.slots);
}

void RowsList::build_objects(scene::Frame& root) {
  const double h = m_.row_height;
  const double panel_top = m_.top - h / 2 - 8;
  // Hung from its top edge, so that redraw() can fit the height to the number of rows without
  // moving the top. The 16 extra units are 8 above the first row and 8 below the last.
  panel_ = &root.add(scene::Quad::make()
                         .name("Panel")
                         .size(m_.width + 24, h + 16)
                         .valign(0)
                         .xy(m_.x, panel_top)
                         .diffuse(WithAlpha(Colors.Panel, 0.86)));
  line_ = &root.add(scene::Quad::make()
                        .name("Line")
                        .size(m_.width + 24, 2)
                        .xy(m_.x, panel_top)
                        .diffuse(WithAlpha(Colors.Cyan, 0.8)));
  for (int i = 1; i <= m_.slots; ++i) {
    // On the heap, so that its address holds while slots_ grows: the banner's handler below keeps
    // a plain pointer to it.
    auto slot = std::make_unique<Slot>();
    scene::Frame& f = root.add(scene::Frame::make()
                                   .name("Slot" + std::to_string(i))
                                   .xy(m_.x, m_.top + (i - 1) * h)
                                   .visible(false));
    slot->frame = &f;
    slot->hit = &f.add(scene::Quad::make().name("Hit").size(m_.width, h - 4));
    slot->bar = &f.add(scene::Quad::make()
                           .name("Bar")
                           .size(4, h - 4)
                           .x(-m_.width / 2 + 2)
                           .diffuse(Colors.Cyan)
                           .visible(false));
    slot->tag = &f.add(scene::Frame::make().name("Tag").visible(false));
    slot->tag_box = &slot->tag->add(
        scene::Quad::make().name("Box").size(m_.tag_width, h - 10).halign(0).x(m_.label_left));
    slot->tag_text = &slot->tag->add(scene::Text::make(Fonts.Wide16)
                                         .name("Word")
                                         .zoom(m_.tag_zoom)
                                         .x(m_.label_left + m_.tag_width / 2)
                                         .maxwidth((m_.tag_width - 10) / m_.tag_zoom));
    slot->label = &f.add(
        scene::Text::make(kTextFont).name("Label").halign(0).zoom(m_.label_zoom).x(m_.label_left));
    slot->value = &f.add(
        scene::Text::make(kTextFont).name("Value").halign(1).zoom(m_.value_zoom).x(m_.value_right));
    if (args_.banners) {
      Slot* const s = slot.get();
      slot->banner = &f.add(scene::Sprite::make()
                                .name("Banner")
                                .halign(0)
                                .x(-m_.width / 2 + 12)
                                .visible(false)
                                .on("SetBanner", [this, s](scene::Actor& a) {
                                  auto& sprite = static_cast<scene::Sprite&>(a);
                                  const std::optional<std::string> picture =
                                      BannerPicture(sys_, s->banner_address);
                                  // A row without a usable picture hides the sprite instead of
                                  // keeping the picture of the row shown before.
                                  sprite.visible(picture.has_value());
                                  if (!picture) return;
                                  sprite.load(*picture);
                                  sprite.cropto(m_.banner_w, m_.banner_h);
                                }));
    }
    slots_.push_back(std::move(slot));
  }
  auto sound = [&root](const char* name) {
    return &root.add(
        scene::Sound::make().name(std::string("Sound ") + name).load_theme("Common", name));
  };
  sound_value_ = sound("value");
  sound_start_ = sound("start");
  sound_cancel_ = sound("cancel");
}

// ---- Building and drawing

double RowsList::natural_label_width(const std::string& text) {
  // The text alone is the key, since the slots' labels share one font and zoom; a text seen before
  // is not measured again.
  auto it = widths_.find(text);
  if (it != widths_.end()) return it->second;
  // Measured with slot 1's label, which then gets its own text back.
  scene::Text& label = *slots_.front()->label;
  const std::string own = label.text();
  label.settext(text);
  const double width = label.width() * m_.label_zoom;
  label.settext(own);
  widths_.emplace(text, width);
  return width;
}

// Takes the rows afresh without drawing them, so the caller has to redraw or, as tick() does, find
// that nothing changed.
void RowsList::build() {
  // Read before the rows, so that a change made while they are built shows at the next tick.
  built_changes_ = args_.changes ? args_.changes() : std::nullopt;
  std::vector<ListRow> fresh = args_.rows ? args_.rows() : std::vector<ListRow>{};
  // The width function given to Unfold borrows slot 1's label, so this step needs the slots to
  // exist.
  if (!slots_.empty()) {
    fresh = Unfold(
        std::move(fresh), m_.slots, [this](const std::string& t) { return natural_label_width(t); },
        [this](const ListRow& row) { return m_.room(row.tag.has_value()); });
  }
  cursor_.rebuild(std::move(fresh));
  rows_fresh_ = true;
}

// Notes each group in which a row's label and value do not fit side by side; the rows of that
// group that have a short value then all show it, so one long row shortens its whole group. A
// label of 500 and a value of 300, for instance, overrun a room of 772.
void RowsList::shorten_groups() {
  squeezed_.clear();
  auto is_squeezed = [this](const std::string& g) {
    return std::find(squeezed_.begin(), squeezed_.end(), g) != squeezed_.end();
  };
  // Slot 1's texts serve as the ruler and are left changed, so the slots must be drawn after this.
  scene::Text& label = *slots_.front()->label;
  scene::Text& value = *slots_.front()->value;
  for (const ListRow& row : rows()) {
    if (!row.short_value || row.group.empty() || is_squeezed(row.group)) continue;
    label.settext(row.text);
    value.settext(ShownValue(row, ZeroDigits(row.value)));
    if (label.width() * m_.label_zoom + value.width() * m_.value_zoom >
        m_.room(row.tag.has_value()))
      squeezed_.push_back(row.group);
  }
}

// The reference points into the row and holds only until the rows are replaced.
const std::string& RowsList::drawn_value(const ListRow& row) const {
  if (row.short_value && !squeezed_.empty() &&
      std::find(squeezed_.begin(), squeezed_.end(), row.group) != squeezed_.end())
    return *row.short_value;
  return row.value;
}

void RowsList::redraw() {
  ++redraws_;
  // Fresh rows are measured once; a move of the cursor draws the slots alone, so that a long
  // list moves as fast as a short one.
  if (rows_fresh_) {
    signature_ = Signature(rows(), 0);
    shorten_groups();
    rows_fresh_ = false;
  }
  drawn_cursor_ = cursor_.cursor();
  const int count = static_cast<int>(rows().size());
  // This runs at each redraw, also when the cursor has not moved, so the callback must cope with
  // getting the same row again.
  if (args_.on_focus && count > 0) {
    if (const ListRow* row = cursor_.current()) args_.on_focus(*row);
  }
  // An empty list keeps the height of one row: with rows 40 high the panel is 56.
  panel_->setheight(std::max(1, std::min(count, m_.slots)) * m_.row_height + 16);
  const int first = first_shown();
  for (int i = 1; i <= m_.slots; ++i) {
    Slot& slot = *slots_[static_cast<std::size_t>(i - 1)];
    // Rows count from 1: with first at 4, slot 3 shows row 6. Slots past the last row get none and
    // hide.
    const int index = first + i - 1;
    const ListRow* row = index <= count ? &rows()[static_cast<std::size_t>(index - 1)] : nullptr;
    slot.row = row ? index : 0;
    draw_slot(slot, row, row && index == cursor_.cursor() && Selectable(row));
  }
}

void RowsList::draw_slot(Slot& slot, const ListRow* row, bool focused) {
  if (!row) {
    slot.frame->visible(false);
    return;
  }
  slot.frame->visible(true);
  if (focused) {
    slot.hit->diffuseleftedge(WithAlpha(Colors.Cyan, 0.3))
        .diffuserightedge(WithAlpha(Colors.Cyan, 0.06));
  } else {
    slot.hit->diffuse(WithAlpha(Colors.Panel, kClearButTouchable));
  }
  slot.bar->visible(focused);
  const bool quiet = row->dim || (row->info && !row->bright);
  // The first that applies wins: warning, accent, quiet, plain. The value takes its own colour if
  // it has one, but otherwise goes dim on a quiet row even where the label is coral or gold.
  const Color label_color = row->warn     ? kCoral
                            : row->accent ? Colors.Gold
                            : quiet       ? Colors.Dim
                                          : Colors.Text;
  const Color value_color = row->value_color ? *row->value_color : quiet ? Colors.Dim : label_color;
  double left = m_.label_left;
  if (row->tag) {
    slot.tag->visible(true);
    slot.tag_box->diffuse(WithAlpha(row->tag->color, 0.2));
    slot.tag_text->settext(row->tag->text).diffuse(row->tag->color);
    left += m_.tag_width + 10;
  } else {
    slot.tag->visible(false);
  }
  // The picture is loaded only when the slot's address changes, so a cursor move that does not
  // scroll loads nothing. A new slot starts hidden with an empty address, which already suits a
  // row without a banner.
  if (slot.banner && row->banner != slot.banner_address) {
    slot.banner_address = row->banner;
    slot.banner->playcommand("SetBanner");
  }
  // Both limits are lifted before the widths are read, then set again from the shares.
  slot.label->x(left).diffuse(label_color).maxwidth(0).settext(row->text);
  slot.value->diffuse(value_color).maxwidth(0).settext(ShownValue(*row, drawn_value(*row)));
  const RoomShare share =
      ShareRoom(slot.label->width() * m_.label_zoom, slot.value->width() * m_.value_zoom,
                m_.room(row->tag.has_value()));
  // The limit counts in unzoomed units, so the share is divided by the zoom: 450 on the screen at
  // zoom 0.9 is a limit of 500.
  slot.label->maxwidth(share.label / m_.label_zoom);
  slot.value->maxwidth(share.value / m_.value_zoom);
}

void RowsList::refresh() {
  // An action may close the screen, and the refresh that choose() makes after it must not redraw
  // rows that are sliding away.
  if (leaving_) return;
  build();
  refreshed_ = true;
  redraw();
}

void RowsList::focus(const std::optional<std::string>& key) {
  if (leaving_) return;
  // Built first so that the key is sought among the present rows, and again afterwards so that
  // rows that depend on the cursor follow its new place.
  build();
  cursor_.focus(key);
  build();
  refreshed_ = true;
  redraw();
}

void RowsList::tick() {
  if (leaving_) return;
  // With a change mark at hand, an equal mark and an unmoved cursor end the check without calling
  // the row function. Without one, the rows are built each time and their signature is compared
  // with the drawn one.
  if (built_changes_ && cursor_.cursor() == drawn_cursor_ && args_.changes() == built_changes_)
    return;
  build();
  std::string built = Signature(rows(), 0);
  if (built == signature_ && cursor_.cursor() == drawn_cursor_) {
    rows_fresh_ = false;  // the same rows: what was worked out for them holds
    return;
  }
  // The work redraw() does for fresh rows, done here with the signature already built; clearing
  // the flag keeps it from running twice.
  signature_ = std::move(built);
  shorten_groups();
  rows_fresh_ = false;
  redraw();
}

// ---- Buttons, taps and drags

void RowsList::play(scene::Sound* sound) {
  if (sound) sound->play();
}

void RowsList::gesture_used() {
  TouchControls* touch = sys_.svc.touch;
  if (touch && touch->offers("SetGestureHandled")) touch->SetGestureHandled();
}

bool RowsList::can_take_touches() const {
  const scene::Frame* root = frame();
  return root && !leaving_ && root->state().visible && !root->hidden_by_parent();
}

void RowsList::move(int d) {
  // When the cursor reports no move there is neither sound nor redraw.
  if (!cursor_.move(d)) return;
  play(sound_value_);
  redraw();
}

void RowsList::choose(std::optional<PlayerNumber> pn) {
  ListRow* row = cursor_.current();
  if (!Selectable(row) || !row->action) return;
  play(sound_start_);
  auto action = row->action;  // the refresh below replaces the rows
  action(pn);
  refresh();
}

void RowsList::adjust(int d) {
  ListRow* row = cursor_.current();
  if (!Selectable(row) || !row->adjust) return;
  // Copied, since the step may itself cause a refresh that replaces the row holding it.
  auto step = row->adjust;
  step(d);
  play(sound_value_);
  refresh();
}

bool RowsList::on_button(const InputEvent& event) {
  const auto* press = std::get_if<ButtonEvent>(&event);
  if (!press || !press->PlayerNumber || press->GameButton.empty()) return false;
  if (!can_take_touches()) return false;
  if (press->type == PressType::Release) return false;
  // A list tied to a player ignores the others, and while the function names nobody, no press
  // counts.
  if (args_.player) {
    const std::optional<PlayerNumber> only = args_.player();
    if (!only || *only != *press->PlayerNumber) return false;
  }
  const std::string& b = press->GameButton;
  // Directions also act on the repeats of a held button. Start, Back and Select act on the first
  // press alone, so holding one does not choose or leave twice.
  const bool first = press->type == PressType::FirstPress;
  if (IsButton(b, "Up", "MenuUp")) {
    move(-1);
  } else if (IsButton(b, "Down", "MenuDown")) {
    move(+1);
  } else if (IsButton(b, "Left", "MenuLeft")) {
    adjust(-1);
  } else if (IsButton(b, "Right", "MenuRight")) {
    adjust(+1);
  } else if (b == "Start" && first) {
    choose(press->PlayerNumber);
  } else if ((b == "Back" || b == "Select") && first) {
    play(sound_cancel_);
    if (args_.back) args_.back(press->PlayerNumber);
  }
  return false;  // the screen's handling of these players is off anyway
}

void RowsList::on_tap(double x, double y) {
  if (!can_take_touches()) return;
  if (panel_->hit(x, y)) gesture_used();
  for (const auto& slot : slots_) {
    if (slot->row == 0 || !slot->hit->hit(x, y)) continue;
    const int index = slot->row;
    const ListRow* row = &rows()[static_cast<std::size_t>(index - 1)];
    if (!Selectable(row)) return;
    gesture_used();
    // The cursor goes to the tapped row first, because adjust() and choose() work on the current
    // row.
    cursor_.tap(index);
    // On an adjustable row the left third steps down, the right third steps up and the middle runs
    // the action, if there is one. At width 820 the borders lie about 137 either side of the
    // list's middle. Other rows run their action wherever they are tapped.
    if (row->adjust && x < m_.x - m_.width / 6) {
      adjust(-1);
    } else if (row->adjust && x > m_.x + m_.width / 6) {
      adjust(+1);
    } else if (row->action) {
      choose(std::nullopt);
    } else {
      redraw();  // nothing chosen: the cursor shows on the tapped row
    }
    return;
  }
}

void RowsList::on_drag_begin(double x, double y) {
  if (!can_take_touches() || !panel_->hit(x, y)) return;
  // The anchor also marks a running drag: moves and ends without one are ignored, so a drag begun
  // off the panel does nothing.
  drag_anchor_ = y;
  gesture_used();
}

void RowsList::on_drag_move(double y) {
  if (!drag_anchor_) return;
  gesture_used();
  const double h = m_.row_height, s = scroll_sign_;
  double& anchor = *drag_anchor_;
  // One row for each row height travelled; the anchor follows by whole rows, so the rest carries
  // over. With rows 40 high and sign 1, a drag from 300 up to 215 moves the cursor down twice, the
  // anchor going to 260 and then 220, and 5 units wait for the next move.
  while ((y - anchor) * s <= -h) {
    move(+1);
    anchor -= h * s;
  }
  while ((y - anchor) * s >= h) {
    move(-1);
    anchor += h * s;
  }
}

void RowsList::on_drag_end() {
  if (!drag_anchor_) return;
  gesture_used();
  drag_anchor_.reset();
}

// ---- Lifecycle

void RowsList::start() {
  // Cleared before refresh() is called, which does nothing while it is set.
  leaving_ = false;
  // The input callback holds the list weakly, so that it does not keep a list whose frame is gone.
  std::weak_ptr<RowsList> self = weak_from_this();
  input_.push_back(sys_.svc.screens.add_input_callback([self](const InputEvent& event) {
    auto list = self.lock();
    return list && list->on_button(event);
  }));
  input_.push_back(sys_.svc.screens.redirect_input(PlayerNumber::P1));
  input_.push_back(sys_.svc.screens.redirect_input(PlayerNumber::P2));
  refresh();
  // The glass comes down from its line of light, which opens out from its middle.
  panel_->stoptweening().cropbottom(1).sleep(0.05).decelerate(0.3).cropbottom(0);
  line_->stoptweening().zoomx(0).decelerate(0.3).zoomx(1);
  // The slots slide in from 28 units to the left, one after another: slot 1 waits 0.08 seconds,
  // slot 11 waits 0.43.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    scene::Frame& f = *slots_[i]->frame;
    const double x = f.final_state().x;
    f.stoptweening()
        .diffusealpha(0)
        .x(x - 28)
        .sleep(0.08 + 0.035 * static_cast<double>(i))
        .decelerate(0.26)
        .diffusealpha(1)
        .x(x);
  }
}

void RowsList::end(bool going_back) {
  leaving_ = true;
  drag_anchor_.reset();
  // Drops what start() took: the input callback and the redirects of both players.
  input_.clear();
  // The slots leave to the left when going back and to the right when going on; slot 11 starts
  // 0.12 seconds after slot 1.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    scene::Frame& f = *slots_[i]->frame;
    const double x = f.state().x;
    f.stoptweening()
        .sleep(0.012 * static_cast<double>(i))
        .accelerate(0.14)
        .diffusealpha(0)
        .x(x + (going_back ? -20 : 20));
  }
}

void RowsList::on_update(double dt) {
  // Ticks wait for the first refresh, since tick() compares with what was last drawn.
  if (!args_.tick || !refreshed_ || leaving_) return;
  // The first update after that ticks at once, and later ones wait for the interval.
  if (!first_tick_done_) {
    first_tick_done_ = true;
    since_tick_.reset();
    tick();
    return;
  }
  since_tick_.advance(dt);
  if (since_tick_.reached(*args_.tick)) {
    since_tick_.reset();
    tick();
  }
}

std::unique_ptr<scene::Frame> MakeRowsList(System& sys, RowsArgs args) {
  // The list must be held by a shared_ptr, since start() calls weak_from_this().
  auto list = std::make_shared<RowsList>(sys, std::move(args));
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("Quorlavine Rows"));
  list->root_ = root->ref();
  list->build_objects(*root);
  // The frame keeps the list alive; the registry only knows of it.
  root->on("On", [list](scene::Actor&) { list->start(); });
  // A screen left forward to its previous screen (a Back row) is going back too.
  root->on("Off", [list, &sys](scene::Actor&) { list->end(Transitions::TopGoingBack(sys)); });
  root->on("Cancel", [list](scene::Actor&) { list->end(true); });
  root->on("Refresh", [list](scene::Actor&) { list->refresh(); });
  root->on("Focus", [list](scene::Actor&, const Value& p) {
    // A message without a table or a key asks for no particular row.
    const Value key = p.is_table() ? p.get("key") : Value();
    list->focus(key.is_nil() ? std::nullopt : std::optional<std::string>(key.to_plain_text()));
  });
  root->on("QuorlavineChanged", [list](scene::Actor&) { list->refresh(); });
  root->on("TouchTap", [list](scene::Actor&, const Value& p) {
    // A missing coordinate counts as 0 for a tap, while a drag message without its numbers is
    // dropped.
    list->on_tap(p.get("X").is_number() ? p.get("X").as_number() : 0,
                 p.get("Y").is_number() ? p.get("Y").as_number() : 0);
  });
  root->on("TouchDragBegin", [list](scene::Actor&, const Value& p) {
    if (p.get("StartX").is_number() && p.get("StartY").is_number())
      list->on_drag_begin(p.get("StartX").as_number(), p.get("StartY").as_number());
  });
  root->on("TouchDragMove", [list](scene::Actor&, const Value& p) {
    if (p.get("Y").is_number()) list->on_drag_move(p.get("Y").as_number());
  });
  root->on("TouchDragEnd", [list](scene::Actor&) { list->on_drag_end(); });
  root->set_update_function([list](scene::Actor&, double dt) { list->on_update(dt); });
  std::vector<std::weak_ptr<RowsList>>& live = sys.part<RowsRegistry>().lists;
  std::erase_if(live, [](const std::weak_ptr<RowsList>& w) { return w.expired(); });
  live.push_back(list);
  // Called last, so that the callback gets a frame with its handlers set and its list registered;
  // "On" has yet to bring the first rows.
  if (list->args_.ready) list->args_.ready(*root);
  return root;
}

// The pointers returned own their lists, so none can vanish while the caller walks them.
std::vector<std::shared_ptr<RowsList>> LiveRowsLists(const System& sys) {
  std::vector<std::shared_ptr<RowsList>> out;
  for (const std::weak_ptr<RowsList>& w : sys.part<RowsRegistry>().lists)
    if (auto list = w.lock()) out.push_back(std::move(list));
  return out;
}

Value RowsDump(const System& sys) {
  Value lists = Value::list({});
  for (const auto& list : LiveRowsLists(sys)) {
    const scene::Frame* root = list->frame();
    // A list whose frame is gone or stands in no scene is left out.
    if (!root || !root->scene()) continue;
    Value rows = Value::list({});
    for (const ListRow& row : list->rows()) {
      Value r = Value::table(true);
      r.as_table().set("text", row.text);
      // The full value, even where the row is drawn with its short one.
      r.as_table().set("value", row.value);
      r.as_table().set("key", Identity(row));
      r.as_table().set("selectable", Selectable(&row));
      rows.as_table().array.push_back(std::move(r));
    }
    Value entry = Value::table(true);
    entry.as_table().set("rows", rows);
    entry.as_table().set("cursor", list->cursor());
    entry.as_table().set("first", list->first_shown());
    entry.as_table().set("shown", list->shown());
    entry.as_table().set("slots", list->measures().slots);
    entry.as_table().set("moved", list->moved());
    lists.as_table().array.push_back(std::move(entry));
  }
  Value dump = Value::table(true);
  dump.as_table().set("lists", lists);
  return dump;
}

}  // namespace qlv::Look
