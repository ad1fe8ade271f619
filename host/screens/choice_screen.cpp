/*
 * Runs a list of choices from setup to the move to another screen. begin settles the list and the
 * focus, and must come before build, which makes one item for each choice, so items_ and choices_
 * share their indexes. Presses and taps change focus_ at once, while update lets shown_ catch up
 * and places the items again. Start, a tap on the focused item and the timer all end in pick,
 * which either carries out a game command or looks for a target screen. The optional scroller can
 * replace the list, first focus, graphics, placement and target, with the configured metrics or
 * plain defaults behind it.
 */
#include "host/screens/choice_screen.hpp"

#include <algorithm>
#include <cmath>

#include "host/game_state.hpp"
#include "host/screen_manager.hpp"
#include "host/text/text_util.hpp"
#include "scene/frame.hpp"
#include "scene/sound.hpp"
#include "scene/text.hpp"

namespace qlv::host {
namespace {

std::vector<std::string> ChoiceNames(const Value& configured) {
  return configured.is_nil() ? std::vector<std::string>{} : SplitNames(configured.to_plain_text());
}

// Whether a screen point falls on anything the item draws.
bool Hits(const scene::Actor& a, double x, double y) {
  if (a.hit(x, y)) return true;
  for (std::size_t i = 0; i < a.child_count(); ++i)
    if (Hits(*a.child_at(i), x, y)) return true;
  return false;
}

// An item for a choice the system draws nothing for: its name.
std::unique_ptr<scene::Frame> NameItem(const std::string& choice) {
  auto item = std::make_unique<scene::Frame>(scene::Frame::make());
  item->add(scene::Text::make("Common Normal").name("Name").settext(choice));
  return item;
}

}  // namespace

// The name is copied into the base, not moved, because the scroller lookup still reads it
// afterwards.
HostChoiceScreen::HostChoiceScreen(std::string name, Parts parts)
    : HostScreen(name, parts.screen),
      parts_(parts),
      scroller_(parts.screen.screens.choice_scroller(name)) {
  offer<ChoiceScreen>(*this);
}

void HostChoiceScreen::begin() {
  const std::vector<std::string> configured =
      ChoiceNames(manager_.metric(screen_name(), "ChoiceNames"));
  choices_ = scroller_ && scroller_->choices ? scroller_->choices(configured) : configured;
  focus_ = choices_.empty() ? -1 : 0;
  const Value configured_first = manager_.metric(screen_name(), "DefaultChoice");
  std::optional<std::string> first;
  // The scroller's focus wins over "DefaultChoice". A name that is not in the list leaves the
  // focus on the first choice.
  if (scroller_ && scroller_->focus) first = scroller_->focus();
  if (!first && !configured_first.is_nil()) first = configured_first.to_plain_text();
  if (first) {
    const auto it = std::find(choices_.begin(), choices_.end(), *first);
    if (it != choices_.end()) focus_ = static_cast<int>(it - choices_.begin());
  }
  // Starting at the focus means the list opens in place instead of scrolling there. An empty list
  // has focus -1, which becomes 0 here.
  shown_ = std::max(focus_, 0);
  const Value wrap = manager_.metric(screen_name(), "WrapCursor");
  wrap_ = wrap.is_bool() && wrap.as_bool();
  const Value join = manager_.metric(screen_name(), "JoinOnStart");
  join_on_start_ = join.is_bool() && join.as_bool();
  const Value seconds = manager_.metric(screen_name(), "ScrollerSecondsPerItem");
  // A missing or negative value keeps the present speed; 0 is accepted and makes update jump
  // straight to the focus.
  if (seconds.is_number() && seconds.as_number() >= 0) seconds_per_item_ = seconds.as_number();
}

void HostChoiceScreen::build(scene::Frame& content, double w, double h) {
  scene::Frame& scroller = content.add(scene::Frame::make().name("Scroller"));
  for (const std::string& choice : choices_) {
    std::unique_ptr<scene::Frame> item =
        scroller_ && scroller_->item ? scroller_->item(choice) : nullptr;
    if (!item) item = NameItem(choice);
    item->name("Choice" + choice);
    // The scroller frame owns the item; items_ only points to it.
    items_.push_back(&scroller.add(std::move(item)));
  }
  change_ =
      &content.add(scene::Sound::make().load_theme("ScreenSelectMaster", "change").action(true));
  if (scroller_ && scroller_->setup)
    scroller_->setup(scroller);
  else
    scroller.xy(w / 2, h / 2);
  place_items();
  // Every item is told its state once here, since move_to later tells only the two items that
  // change.
  for (std::size_t i = 0; i < items_.size(); ++i)
    items_[i]->playcommand(static_cast<int>(i) == focus_ ? "GainFocus" : "LoseFocus");
}

void HostChoiceScreen::place_items() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // With shown_ at 1.5, item 2 has offset 0.5 and in the plain row stands at x 80.
    const double offset = static_cast<double>(i) - shown_;
    if (scroller_ && scroller_->transform)
      scroller_->transform(*items_[i], offset);
    else
      items_[i]->x(160 * offset);
  }
}

void HostChoiceScreen::update(double dt) {
  HostScreen::update(dt);
  if (focus_ < 0 || shown_ == focus_) return;
  const double gap = focus_ - shown_;
  const double step = seconds_per_item_ > 0 ? dt / seconds_per_item_ : std::abs(gap);
  // At 0.2 seconds an item, a dt of 0.05 moves 0.25 of an item. A gap no larger than the step
  // lands exactly on the focus, so the list neither overshoots nor keeps moving, and the equality
  // test in update can end the scroll.
  shown_ = std::abs(gap) <= step ? focus_ : shown_ + std::copysign(step, gap);
  place_items();
}

void HostChoiceScreen::move_to(int index) {
  // Moving to the item already focused is ignored, so a press against either end plays no sound
  // and repeats no command. Past this check items_ is not empty.
  if (index == focus_ || index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[static_cast<std::size_t>(focus_)]->playcommand("LoseFocus");
  focus_ = index;
  items_[static_cast<std::size_t>(focus_)]->playcommand("GainFocus");
  if (change_) change_->play();
}

void HostChoiceScreen::press(PlayerNumber pn, const std::string& button) {
  const int n = static_cast<int>(choices_.size());
  const bool left = button == "MenuLeft" || button == "Left";
  const bool right = button == "MenuRight" || button == "Right";
  if ((left || right) && n > 0) {
    int next = focus_ + (right ? 1 : -1);
    // Adding n keeps the remainder from going negative: with 4 choices, left from 0 gives (-1 + 4)
    // % 4 = 3. Without wrapping, the clamp holds it at 0.
    if (wrap_) next = (next + n) % n;
    move_to(std::clamp(next, 0, n - 1));
    return;
  }
  if (button == "Start" && n > 0) {
    pick(pn);
    return;
  }
  HostScreen::press(pn, button);
}

bool HostChoiceScreen::tap(double x, double y) {
  // The focused item first: it lies on top of its neighbours.
  if (focus_ >= 0 && Hits(*items_[static_cast<std::size_t>(focus_)], x, y)) {
    pick(parts_.game.master_player());
    return true;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (static_cast<int>(i) == focus_ || !Hits(*items_[i], x, y)) continue;
    move_to(static_cast<int>(i));
    return true;
  }
  return false;
}

void HostChoiceScreen::timer_ran_out() {
  if (focus_ >= 0) pick(parts_.game.master_player());
}

void HostChoiceScreen::pick(PlayerNumber pn) {
  // A non-empty picked_ locks the screen, so a second Start or the timer can't pick again while
  // the first pick is being carried out.
  if (!picked_.empty() || focus_ < 0 || manager_.is_leaving()) return;
  // The title menu joins the side that picks, paying where the machine asks for coins.
  HostGameState& game = parts_.game;
  // A failed join returns before picked_ is set, so the player can try again.
  if (join_on_start_ && !game.is_side_joined(pn) && !game.try_join(pn)) return;
  picked_ = choices_[static_cast<std::size_t>(focus_)];
  Value params = Value::table();
  params.as_table().set("Choice", picked_);
  params.as_table().set("Player", std::string(ShortName(pn)));
  messages_.broadcast("MadeChoice" + std::string(ShortName(pn)), params);
  // A choice with a game command is finished by follow_command; the target lookup below serves
  // only the others.
  if (const std::optional<std::string> command = game_command(picked_)) {
    follow_command(pn, *command);
    return;
  }
  if (scroller_ && scroller_->chosen) scroller_->chosen(picked_);
  // The chosen callback runs first and may have changed screens itself; in that case no second
  // move is requested.
  if (manager_.top() != this || manager_.is_leaving()) return;
  std::optional<std::string> target;
  // The scroller's target comes first, then the choice's own metric, then the screen's usual next
  // one.
  if (scroller_ && scroller_->target) target = scroller_->target(picked_);
  if (target) {
    manager_.go_to(*target);
  } else if (manager_.metric(screen_name(), "Choice" + picked_).is_text()) {
    manager_.go_by("Choice" + picked_);
  } else {
    manager_.go_next();
  }
}

std::optional<std::string> HostChoiceScreen::game_command(const std::string& choice) const {
  if (scroller_ && scroller_->command)
    if (std::optional<std::string> command = scroller_->command(choice)) return command;
  const Value configured = manager_.metric(screen_name(), "Choice" + choice);
  // A comma tells a command from a plain screen name. "screen,A" is returned as a command, while
  // "A" alone yields nothing here and is left for pick to pass to go_by.
  if (configured.is_text() && configured.as_text().find(',') != std::string::npos)
    return configured.as_text();
  return std::nullopt;
}

void HostChoiceScreen::follow_command(PlayerNumber pn, const std::string& command) {
  // The command is applied before the broadcast, so listeners to "MenuStart" find the game state
  // already changed.
  parts_.game.apply_game_command(command);
  std::optional<std::string> screen;
  for (const std::string& part : SplitNames(command, ';')) {
    const std::vector<std::string> args = SplitNames(part, ',');
    // If several parts name a screen, the last one counts: "screen,A;screen,B" goes to B.
    if (args.size() >= 2 && args[0] == "screen") screen = args[1];
  }
  Value params = Value::table();
  params.as_table().set("Player", std::string(ShortName(pn)));
  params.as_table().set("ScreenEmpty", !screen);
  messages_.broadcast("MenuStart" + std::string(ShortName(pn)), params);
  if (!screen) {
    picked_.clear();  // the screen stays: any choice may be picked next
    return;
  }
  // The scroller hears of a command choice only when the command names a screen; one that stays
  // here has already returned.
  if (scroller_ && scroller_->chosen) scroller_->chosen(picked_);
  if (manager_.top() != this || manager_.is_leaving()) return;
  manager_.go_to(*screen);
}

}  // namespace qlv::host
