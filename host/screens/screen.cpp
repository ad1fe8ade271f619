/*
 * Carries a host screen from assembly to take-down: it hangs the layers and the content on one
 * scene, counts the screen's time in clock ticks and turns Start, Back and AutoNext into calls on
 * the screen manager. assemble() gives the trees to the scene and keeps plain pointers to them,
 * which the commands, queries and detail refreshes use until take_trees_off() clears them.
 * Configuration is looked up by the screen's name each time it is needed, so no copy of it is held
 * here.
 */
#include "host/screens/screen.hpp"

#include <utility>

#include "host/clock.hpp"
#include "host/devices/display.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/stand_in_look.hpp"
#include "scene/quad.hpp"

namespace qlv::host {
namespace {

std::size_t IndexOf(ScreenLayer kind) {
  return static_cast<std::size_t>(kind);
}

bool IsTransition(ScreenLayer kind) {
  return kind == ScreenLayer::In || kind == ScreenLayer::Out || kind == ScreenLayer::Cancel;
}

}  // namespace

HostScreen::HostScreen(std::string name, Parts parts)
    : manager_(parts.screens),
      clock_(parts.clock),
      display_(parts.display),
      messages_(parts.messages),
      screen_name_(std::move(name)),
      begin_tick_(parts.clock.ticks()),
      input_(std::make_shared<InputState>()),
      scene_(std::make_unique<scene::Scene>(parts.messages, parts.beat, parts.screens.runtime())) {}

HostScreen::~HostScreen() = default;

double HostScreen::elapsed() const {
  return TickClock::SecondsOf(clock_.ticks() - begin_tick_);
}

void HostScreen::freeze() {
  frozen_tick_ = clock_.ticks();
}

void HostScreen::resume() {
  // The beginning moves forward by the ticks spent beneath: begun at 100, frozen at 400 and
  // resumed at 900, it becomes 600, so 300 ticks have passed, as at the freeze. The exchange
  // empties the mark, so a second resume adds nothing.
  if (frozen_tick_) begin_tick_ += clock_.ticks() - *std::exchange(frozen_tick_, std::nullopt);
}

void HostScreen::update(double) {
  refresh_details();
  Value after = manager_.metric(screen_name_, "AutoNext");
  if (!after.is_number() || auto_fired_) return;
  if (clock_.ticks() - begin_tick_ >= TickClock::TicksIn(after.as_number())) {
    // Set before going on, so later frames of a screen still leaving do not ask for the next
    // screen again.
    auto_fired_ = true;
    manager_.go_next();
  }
}

void HostScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Start")
    manager_.go_next();
  else if (button == "Back")
    manager_.go_back();
}

void HostScreen::timer_ran_out() {
  manager_.go_next();
}

std::string HostScreen::hint() const {
  const bool back = manager_.metric(screen_name_, "PrevScreen").is_text();
  const bool automatic = manager_.metric(screen_name_, "AutoNext").is_number();
  std::string hint = automatic ? "Goes on by itself · START: next" : "START: next";
  if (back) hint += " · BACK: back";
  return hint;
}

// ---- Trees

void HostScreen::assemble(const std::function<std::unique_ptr<scene::Frame>(ScreenLayer)>& layer) {
  std::unique_ptr<scene::Frame> background = layer(ScreenLayer::Background);
  std::unique_ptr<scene::Frame> underlay = layer(ScreenLayer::Underlay);
  // Both trees are fetched ahead of the rest because the content's ground depends on whether
  // either exists; this must be read before they are moved away.
  const bool over_layers = background || underlay;
  if (background)
    layers_[IndexOf(ScreenLayer::Background)] = &scene_->attach(std::move(background));
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name(screen_name_));
  auto hang = [&](ScreenLayer kind, std::unique_ptr<scene::Frame> tree) {
    // A kind without a tree keeps its null slot, which layer() then returns.
    if (tree) layers_[IndexOf(kind)] = &root->add(std::move(tree));
  };
  build_beneath(*root, display_.width(), display_.height());
  hang(ScreenLayer::Underlay, std::move(underlay));
  auto content = std::make_unique<scene::Frame>(scene::Frame::make().name(screen_name_));
  build_content(*content, over_layers);
  // Assigned only after the content is built, so a build() override must use the frame it is
  // given, not content().
  content_ = &root->add(std::move(content));
  for (ScreenLayer kind :
       {ScreenLayer::Overlay, ScreenLayer::Decorations, ScreenLayer::NextCourseSong,
        ScreenLayer::In, ScreenLayer::Out, ScreenLayer::Cancel})
    hang(kind, layer(kind));
  root_ = &scene_->attach(std::move(root));
}

void HostScreen::build_content(scene::Frame& content, bool over_layers) {
  const double w = display_.width(), h = display_.height();
  // "Content=none": the screen is drawn by its layers alone.
  const Value content_kind = manager_.metric(screen_name_, "Content");
  const bool layers_only = content_kind.is_text() && content_kind.as_text() == "none";
  if (!draws_stand_in() || layers_only) {
    build(content, w, h);
    return;
  }
  content.add(StandInGround(w, h, over_layers));
  content.add(StandInTitle(screen_name_, w, h));
  content.add(StandInHint(hint(), w, h));
  details_ = &content.add(StandInDetails(w, h));
  refresh_details();
  build(content, w, h);
}

void HostScreen::refresh_details() {
  if (!details_) return;
  std::string text;
  // Lines "A" and "B" become "A\nB"; the text is set again only when it differs from what is
  // shown.
  for (const std::string& line : details()) text += (text.empty() ? "" : "\n") + line;
  if (text != shown_details_) details_->settext(shown_details_ = text);
}

void HostScreen::play_on_trees(scene::CommandName command) {
  for (scene::Actor* tree : layer_trees()) {
    // The transitions hang under the root beside the content, so they are told apart by comparing
    // pointers with their layer slots.
    const bool transition =
        std::any_of(std::begin(kScreenLayers), std::end(kScreenLayers),
                    [&](ScreenLayer k) { return IsTransition(k) && layers_[IndexOf(k)] == tree; });
    if (!transition) tree->playcommand(command);
  }
}

scene::Actor* HostScreen::layer(ScreenLayer kind) const {
  return layers_[IndexOf(kind)];
}

std::vector<scene::Actor*> HostScreen::layer_trees() const {
  std::vector<scene::Actor*> out;
  if (scene::Actor* background = layer(ScreenLayer::Background)) out.push_back(background);
  if (root_)
    for (std::size_t i = 0; i < root_->child_count(); ++i) out.push_back(root_->child_at(i));
  return out;
}

std::vector<const scene::Actor*> HostScreen::trees() const {
  std::vector<scene::Actor*> trees = layer_trees();
  return {trees.begin(), trees.end()};
}

std::vector<const scene::Actor*> HostScreen::roots() const {
  std::vector<const scene::Actor*> out;
  for (std::size_t i = 0; i < scene_->tree_count(); ++i) out.push_back(&scene_->tree(i));
  return out;
}

void HostScreen::update_trees(double dt) {
  scene_->update(dt);
}

void HostScreen::take_trees_off() {
  // The pointers go first, so nothing here reaches a detached tree; the trees themselves stay
  // owned in taken_off_ while the screen lives.
  details_ = nullptr;
  root_ = nullptr;
  content_ = nullptr;
  layers_.fill(nullptr);
  while (scene_->tree_count() > 0) taken_off_.push_back(scene_->detach(scene_->tree(0)));
}

bool HostScreen::entered() const {
  const scene::Actor* in = layer(ScreenLayer::In);
  // The small tolerance lets a time rounded just under 0.5 count. The in-transition is waited for
  // with its whole subtree, the root by its own tweens alone, and a missing one counts as done.
  return elapsed() + 1e-9 >= 0.5 && (!in || in->subtree_tween_time_left() <= 0) &&
         (!root_ || root_->tween_time_left() <= 0);
}

// ---- Input

Subscription HostScreen::add_input_callback(ScreenManager::InputCallback callback) {
  return input_->callbacks.add(std::move(callback));
}

bool HostScreen::offer_to_callbacks(const InputEvent& event) const {
  return input_->callbacks.call_until_taken(event);
}

Subscription HostScreen::redirect(PlayerNumber pn) {
  const auto side = static_cast<std::size_t>(pn);
  // A count, not a flag, lets redirections overlap: with two held, ending one leaves 1 and the
  // side stays redirected.
  ++input_->redirections[side];
  // Once the screen is gone there is nothing left to give back.
  std::weak_ptr<InputState> weak = input_;
  return Subscription([weak, side] {
    if (auto state = weak.lock()) --state->redirections[side];
  });
}

bool HostScreen::redirected(PlayerNumber pn) const {
  return input_->redirections[static_cast<std::size_t>(pn)] > 0;
}

}  // namespace qlv::host
