/*
 * Runs a list screen from a fixed set of row actors that are built once and refilled. `Build`
 * makes the slots, and `Enter` then takes the input and draws the first rows. Every later change
 * goes through `Refresh`, which asks the derived screen for its rows, lets it settle the cursor
 * and window, and writes the visible part into the slots. Button presses and taps both end in
 * `Activate`. Once `leaving_` is set, refreshes, taps and further screen changes are ignored.
 */
#include "library/list_screen.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

#include "core/colors.hpp"
#include "library/context.hpp"
#include "look/common_sound.hpp"
#include "look/look.hpp"
#include "look/screen_input.hpp"
#include "platform/display.hpp"
#include "platform/screens.hpp"
#include "platform/sound_objects.hpp"
#include "platform/touch_controls.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/runtime.hpp"
#include "scene/text.hpp"

namespace qlv::library {
namespace {

constexpr double kTickSeconds = 0.25;
const Color kDimGrey = ColorFromHex("#888888");
const Color kInfoGrey = ColorFromHex("#c8c8c8");
const Color kValueGrey = ColorFromHex("#a0a0a0");
const Color kWhite{1, 1, 1, 1};
constexpr double kLabelZoom = 0.9, kValueZoom = 0.8;

}  // namespace

// The order of the tests is the priority: a row both `warn` and `dim` gets the warning colour. An
// `info` row that is also a heading stays white.
Color RowTextColor(const LibraryContext& cx, const PackageRow& row) {
  if (row.warn) return PackagesWarningColor(cx);
  if (row.dim) return kDimGrey;
  if (row.info && !row.heading) return kInfoGrey;
  return kWhite;
}

// `dim` has no effect here, so a dimmed row that is not `info` keeps a white value beside its grey
// label.
Color RowValueColor(const LibraryContext& cx, const PackageRow& row) {
  if (row.warn) return PackagesWarningColor(cx);
  return row.info ? kValueGrey : kWhite;
}

// The screen must already be owned by a `shared_ptr`, as the callbacks below are made from it.
// `slots_` is appended to and not cleared, so this is to run once for each screen, before `Enter`
// draws into the slots.
std::unique_ptr<scene::Frame> ListScreen::Build() {
  place_ = Place();
  const double W = cx_.display.width();
  const double w = place_.width;
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(Name()));
  BuildHeading(*root);
  // Its y is the upper edge of the first row, 116 - 28 / 2 = 102 with the default place, so `Draw`
  // can fit it to the rows by changing the height alone.
  backdrop_ = &root->add(scene::Quad::make()
                             .name("Backdrop")
                             .valign(0)
                             .xy(W / 2, place_.top - place_.spacing / 2)
                             .size(w + 24, place_.spacing)
                             .diffuse(Color{0, 0, 0, 0.72}));
  for (int i = 0; i < place_.slots; ++i) {
    Slot slot;
    slot.frame = &root->add(scene::Frame::make()
                                .name("Row" + std::to_string(i + 1))
                                .xy(W / 2, place_.top + i * place_.spacing)
                                .visible(false));
    slot.bar = &slot.frame->add(scene::Quad::make().name("Bar").size(w, place_.bar));
    // The width limit is divided by the zoom to cancel it: 760 * 0.5 / 0.9 is about 422, which
    // comes to 380 once drawn at 0.9.
    slot.label = &slot.frame->add(scene::Text::make(Look::Fonts.Body16)
                                      .name("Label")
                                      .halign(0)
                                      .x(-w / 2 + 14)
                                      .zoom(kLabelZoom)
                                      .maxwidth(w * place_.text_share / kLabelZoom));
    slot.value = &slot.frame->add(scene::Text::make(Look::Fonts.Body16)
                                      .name("Value")
                                      .halign(1)
                                      .x(w / 2 - 14)
                                      .zoom(kValueZoom)
                                      .maxwidth(w * place_.value_share / kValueZoom));
    slots_.push_back(slot);
  }
  // The actors' callbacks hold the screen weakly, so a message or tick that arrives after the
  // screen is gone does nothing.
  std::weak_ptr<ListScreen> weak = weak_from_this();
  const auto refresh = [weak](scene::Actor&) {
    if (const std::shared_ptr<ListScreen> live = weak.lock()) live->Refresh();
  };
  for (const char* message : RefreshOn()) root->on(message, refresh);
  root->every(kTickSeconds, [weak](scene::Actor&) {
    if (const std::shared_ptr<ListScreen> live = weak.lock(); live && live->TickRefreshes())
      live->Refresh();
  });
  Look::OnTouchTap(*root, shared_from_this(), &ListScreen::Tap);
  return root;
}

// `Opening` comes before `Refresh` so that whatever state it sets is already there when the first
// rows are asked for.
void ListScreen::Enter() {
  Look::TakeEveryPlayersInput(cx_.screens, shared_from_this(), &ListScreen::Input, input_);
  Opening();
  Refresh();
}

void ListScreen::Exit() {
  leaving_ = true;
  input_.clear();
}

// The order matters: `Settle` places the cursor and window against the new `rows_`, and `Draw`
// reads both.
void ListScreen::Refresh() {
  if (leaving_) return;
  rows_ = Rows();
  Settle();
  Draw();
}

// Rows count from 1 and slots from 0. With 20 rows and `first_` at 10, 11 rows are shown and the
// last 2 of 13 slots are hidden. `first_` must be at least 1, or the row index below would fall
// before the vector.
void ListScreen::Draw() {
  const int count = static_cast<int>(rows_.size());
  const int shown = std::clamp(count - first_ + 1, 0, place_.slots);
  // An empty list keeps a backdrop one row high.
  backdrop_->size(place_.width + 24, std::max(1, shown) * place_.spacing);
  const Color accent = PackagesAccentColor(cx_);
  for (int i = 0; i < place_.slots; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    const int index = first_ + i;
    if (index > count) {
      slot.frame->visible(false);
      continue;
    }
    const PackageRow& row = rows_[static_cast<std::size_t>(index - 1)];
    slot.frame->visible(true);
    const bool focused = index == cursor_ && Selectable(row);
    slot.bar->diffuse(focused ? accent : Color{0, 0, 0, 0});
    slot.label->settext(row.text).diffuse(RowTextColor(cx_, row));
    slot.value->settext(row.value).diffuse(RowValueColor(cx_, row));
  }
  Drawn();
}

// Left and right move as up and down do: the list has nothing to change in place.
bool ListScreen::Input(const InputEvent& event) {
  const std::function<void()> earlier = [this] { Move(-1); }, later = [this] { Move(+1); };
  return Look::TakeMenuPress(event, leaving_,
                             {.up = earlier,
                              .down = later,
                              .left = earlier,
                              .right = later,
                              .start = [this] { Activate(); },
                              .back = [this] { Back(); }});
}

// When `Step` gives nothing, there is neither sound nor redraw. `Moved` runs with `cursor_`
// already changed and before the rows are rebuilt, so the rebuild can depend on it.
void ListScreen::Move(int d) {
  const std::optional<int> to = Step(d);
  if (!to) return;
  const int from = cursor_;
  cursor_ = *to;
  Moved(false, from);
  PlayCommonSound("value");
  Refresh();
}

void ListScreen::Activate() {
  if (cursor_ < 1 || cursor_ > static_cast<int>(rows_.size())) return;
  const PackageRow& row = rows_[static_cast<std::size_t>(cursor_ - 1)];
  if (!row.action) return;
  PlayCommonSound("start");
  // The action may rebuild the rows it lives in.
  const std::function<void()> action = row.action;
  action();
  // If the action left the screen through `GoTo` or `GoBack`, this does nothing.
  Refresh();
}

// Each slot answers for half a spacing above and below its middle. With the defaults, y = 150
// misses the first slot (102 to 130) and hits the second (130 to 158); exactly 130 goes to the
// first, as the loop meets it earlier.
void ListScreen::Tap(double x, double y) {
  if (leaving_) return;
  const int count = static_cast<int>(rows_.size());
  for (int i = 0; i < place_.slots && first_ + i <= count; ++i) {
    const double middle_y = place_.top + i * place_.spacing;
    if (std::abs(y - middle_y) > place_.spacing / 2 ||
        std::abs(x - cx_.display.width() / 2) > place_.width / 2)
      continue;
    const int index = first_ + i;
    // A tap on such a row leaves the cursor alone and the gesture unclaimed.
    if (!Selectable(rows_[static_cast<std::size_t>(index - 1)])) return;
    if (cx_.touch) cx_.touch->SetGestureHandled();
    const int from = cursor_;
    cursor_ = index;
    Moved(true, from);
    Activate();
    return;
  }
}

void ListScreen::GoTo(const std::string& screen) {
  if (leaving_) return;
  // Set before the call, so that a refresh or second request made during the change of screen is
  // ignored.
  leaving_ = true;
  cx_.screens.go_to(screen);
}

void ListScreen::GoBack() {
  if (leaving_) return;
  leaving_ = true;
  cx_.screens.go_back();
}

}  // namespace qlv::library
