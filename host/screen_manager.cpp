#include "host/screen_manager.hpp"

#include <optional>
#include <utility>

#include "host/codes.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/media/music.hpp"
#include "host/play/host_sync_overlay.hpp"
#include "host/screens/dialogs.hpp"
#include "host/screens/make_screen.hpp"
#include "host/songs/song_library.hpp"
#include "host/text/text_util.hpp"
#include "host/theme_resources.hpp"

namespace qlv::host {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsExpression(const std::string& s) {
  return s.find('.') != std::string::npos || s == "SelectMusicOrCourse";
}

// Switches that keep queueing one another stop here, as a screen loop would never end.
constexpr int kMaxChainedSwitches = 64;
// The layers registered under this name are every screen's, at the end of its fallback chain.
const std::string kEveryScreen = "Screen";

// The screen configuration's key naming a screen's layer of that kind ("InLayer=_in parts").
const char* LayerKey(ScreenLayer kind) {
  switch (kind) {
    case ScreenLayer::Background:
      return "BackgroundLayer";
    case ScreenLayer::Underlay:
      return "UnderlayLayer";
    case ScreenLayer::Overlay:
      return "OverlayLayer";
    case ScreenLayer::Decorations:
      return "DecorationsLayer";
    case ScreenLayer::In:
      return "InLayer";
    case ScreenLayer::Out:
      return "OutLayer";
    case ScreenLayer::Cancel:
      return "CancelLayer";
    case ScreenLayer::NextCourseSong:
      return "NextCourseSongLayer";
  }
  return "";
}

// Puts the manager's runtime in scope, when it has one.
class RuntimeScope {
 public:
  explicit RuntimeScope(scene::Runtime* runtime) {
    if (runtime) scope_.emplace(*runtime);
  }

 private:
  std::optional<scene::Runtime::Scope> scope_;
};

}  // namespace

HostScreenManager::HostScreenManager(Parts parts)
    : parts_(parts), sync_key_(Lower(std::string(kSyncOverlayScreen)), ScreenLayer::Overlay) {}

HostScreenManager::~HostScreenManager() {
  parts_.sync.set_layer(nullptr);
}

void HostScreenManager::close_all() {
  top_.reset();
  while (!beneath_.empty()) beneath_.pop_back();
  retired_.clear();
  system_layer_.reset();
  sync_layer_.reset();
  parts_.sync.set_layer(nullptr);
}

const std::string& HostScreenManager::top_screen_name() const {
  static const std::string none;
  return top_ ? top_name_ : none;
}

scene::Frame* HostScreenManager::top_frame() const {
  return top_ ? top_->content() : nullptr;
}

scene::Frame* HostScreenManager::top_screen_frame() const {
  return top_ ? top_->root() : nullptr;
}

scene::Actor* HostScreenManager::top_layer(ScreenLayer kind) const {
  return top_ ? top_->layer(kind) : nullptr;
}

const ScreenAbilities* HostScreenManager::top_abilities() const {
  return top_ ? &top_->abilities() : nullptr;
}

ScreenConfig HostScreenManager::config() const {
  return ScreenConfig(parts_.theme, parts_.log, reports_);
}

Value HostScreenManager::metric(const std::string& screen, const std::string& key) const {
  return parts_.theme.metric(screen, key);
}

bool HostScreenManager::has_screen(const std::string& screen) const {
  return screen != "Common" && !parts_.theme.metric(screen, "Class").is_nil();
}

std::string HostScreenManager::screen_class(const std::string& screen) const {
  Value c = parts_.theme.metric(screen, "Class");
  return c.is_nil() ? std::string() : c.to_plain_text();
}

std::optional<std::string> HostScreenManager::metric_text(const std::string& screen,
                                                          const std::string& key) const {
  const Value value = metric(screen, key);
  if (!value.is_text()) return std::nullopt;
  if (!IsExpression(value.as_text())) return value.as_text();
  auto resolver = resolvers_.last();
  return resolver ? (*resolver)(value.as_text()) : std::nullopt;
}

Subscription HostScreenManager::set_step_resolver(StepResolver resolver) {
  return resolvers_.add(std::move(resolver));
}

Subscription HostScreenManager::set_screen_gate(ScreenGate gate) {
  return gates_.add(std::move(gate));
}

Subscription HostScreenManager::add_screen_begin_listener(ScreenListener listener) {
  return listeners_.add(std::move(listener));
}

Subscription HostScreenManager::add_screen_end_listener(ScreenEndListener listener) {
  return end_listeners_.add(std::move(listener));
}

Subscription HostScreenManager::add_screen_resume_listener(ScreenListener listener) {
  return resume_listeners_.add(std::move(listener));
}

Subscription HostScreenManager::add_behaviour(const std::string& screen,
                                              ScreenBehaviour behaviour) {
  return behaviours_.add(Lower(screen), std::move(behaviour));
}

template <typename Visit>
bool HostScreenManager::behaviours_of(const std::string& screen, Visit&& visit) const {
  const ListenerList<ScreenBehaviour>* list = behaviours_.find(screen);
  return list && list->any(visit);
}

Subscription HostScreenManager::add_layer(const std::string& screen, ScreenLayer layer,
                                          LayerFactory factory) {
  return layers_.add({Lower(screen), layer}, std::move(factory));
}

Subscription HostScreenManager::add_element(const std::string& name, LayerFactory factory) {
  return elements_.add(name, std::move(factory));
}

std::unique_ptr<scene::Frame> HostScreenManager::element(const std::string& name) const {
  const std::shared_ptr<LayerFactory> make = elements_.last(name);
  return make ? (*make)() : nullptr;
}

std::shared_ptr<LayerFactory> HostScreenManager::factory(const std::string& name,
                                                         ScreenLayer kind) const {
  auto factory = layers_.last(std::pair(Lower(name), kind));
  return factory && *factory ? factory : nullptr;
}

// A layer named by the screen configuration: registered under that name, of the kind asked
// for when there is one, else of any kind.
std::shared_ptr<LayerFactory> HostScreenManager::named_factory(const std::string& name,
                                                               ScreenLayer kind) const {
  if (auto found = factory(name, kind)) return found;
  for (ScreenLayer other : kScreenLayers)
    if (auto found = factory(name, other)) return found;
  parts_.log.warn("There is no layer named \"" + name + "\"");
  return nullptr;
}

// The layers a configuration value names, one name or several split by commas: one layer as
// it is, several in one frame (named after the value), in the order named. Null when none of
// the names is a layer.
std::unique_ptr<scene::Frame> HostScreenManager::build_named(const std::string& names,
                                                             ScreenLayer kind) const {
  std::vector<std::unique_ptr<scene::Frame>> built;
  for (std::size_t from = 0; from <= names.size();) {
    std::size_t comma = names.find(',', from);
    if (comma == std::string::npos) comma = names.size();
    const std::string name(Trim(std::string_view(names).substr(from, comma - from)));
    from = comma + 1;
    if (name.empty()) continue;
    if (auto found = named_factory(name, kind))
      if (std::unique_ptr<scene::Frame> layer = (*found)()) built.push_back(std::move(layer));
  }
  if (built.size() == 1) return std::move(built.front());
  if (built.empty()) return nullptr;
  auto together = std::make_unique<scene::Frame>(scene::Frame::make().name(names));
  for (auto& layer : built) together->add(std::move(layer));
  return together;
}

// A screen's layer of some kind: the one registered for it, else the one its configuration
// names; without either, its fallback screen's ("Fallback" in its section), and so on up the
// chain, which ends with the layers every screen has (registered under "Screen").
std::unique_ptr<scene::Frame> HostScreenManager::build_layer(const std::string& screen,
                                                             ScreenLayer kind) const {
  std::unique_ptr<scene::Frame> layer;
  const bool found = config().walk(screen, [&](const std::string& name) {
    if (auto registered = factory(name, kind)) {
      layer = (*registered)();
      return true;
    }
    const Value named = parts_.theme.metric(name, LayerKey(kind));
    if (named.is_text() && !named.as_text().empty()) layer = build_named(named.as_text(), kind);
    return layer != nullptr;
  });
  if (found) return layer;
  if (auto registered = factory(kEveryScreen, kind)) return (*registered)();
  return nullptr;
}

Subscription HostScreenManager::add_choice_scroller(const std::string& screen,
                                                    ChoiceScroller scroller) {
  return scrollers_.add(screen, std::move(scroller));
}

std::shared_ptr<ChoiceScroller> HostScreenManager::choice_scroller(
    const std::string& screen) const {
  return scrollers_.last(screen);
}

Subscription HostScreenManager::set_system_layer(LayerFactory factory) {
  Subscription handle = system_layer_factories_.add(std::move(factory));
  refresh_system_layer();
  return handle;
}

// The system layer follows the factory set last: built anew when that changes (a new one set,
// or the last one's handle gone).
void HostScreenManager::refresh_system_layer() {
  auto factory = system_layer_factories_.last();
  if (factory == system_layer_factory_) return;
  system_layer_factory_ = factory;
  // The old layer goes first, so its objects hear nothing more.
  system_layer_.reset();
  if (!factory || !*factory) return;
  const RuntimeScope scope(runtime_);
  system_layer_ = std::make_unique<scene::Scene>(parts_.messages, beat_, runtime_);
  if (std::unique_ptr<scene::Frame> tree = (*factory)()) system_layer_->attach(std::move(tree));
}

void HostScreenManager::refresh_sync_layer() {
  auto factory = layers_.last(sync_key_);
  if (factory && !*factory) factory = nullptr;
  if (factory == sync_layer_factory_) return;
  sync_layer_factory_ = factory;
  parts_.sync.set_layer(nullptr);
  sync_layer_.reset();
  if (!factory) return;
  const RuntimeScope scope(runtime_);
  sync_layer_ = std::make_unique<scene::Scene>(parts_.messages, beat_, runtime_);
  if (std::unique_ptr<scene::Frame> tree = (*factory)()) {
    sync_layer_->attach(std::move(tree));
    parts_.sync.set_layer(&sync_layer_->tree(0));
  }
}

Subscription HostScreenManager::add_input_callback(InputCallback callback) {
  if (!top_) {
    parts_.log.error("An input callback was added with no screen on top");
    return {};
  }
  return top_->add_input_callback(std::move(callback));
}

Subscription HostScreenManager::redirect_input(PlayerNumber pn) {
  if (!top_) {
    parts_.log.error("Input was redirected with no screen on top");
    return {};
  }
  return top_->redirect(pn);
}

bool HostScreenManager::input_redirected(PlayerNumber pn) const {
  return top_ && top_->redirected(pn);
}

void HostScreenManager::start() {
  Value first = parts_.theme.metric("Common", "FirstScreen");
  if (!first.is_text() || first.as_text().empty()) {
    parts_.log.error("The screen configuration names no [Common] FirstScreen");
    return;
  }
  if (std::function<void()> before = std::exchange(before_first_, nullptr)) before();
  set_new_screen(first.as_text());
}

void HostScreenManager::set_new_screen(const std::string& screen) {
  if (in_begin_) {
    queued_ = screen;
    return;
  }
  switch_to(screen);
}

bool HostScreenManager::switch_to(const std::string& screen) {
  const RuntimeScope scope(runtime_);
  std::string next = screen;
  for (int chain = 0;; ++chain) {
    if (chain == kMaxChainedSwitches) {
      parts_.log.error("Screens keep switching to one another; stopped at " + next);
      return true;
    }
    if (!has_screen(next)) {
      parts_.log.error("There is no screen named \"" + next + "\"");
      return chain > 0;
    }
    begin_one(next);
    if (!queued_) return true;
    next = *std::exchange(queued_, std::nullopt);
  }
}

void HostScreenManager::play_screen_music(const std::string& screen) {
  const Value named = metric(screen, "MusicName");
  const std::string name = named.is_text() ? named.as_text() : screen + " music";
  const std::optional<std::string> path = parts_.theme.sound_path(name);
  if (path && parts_.music.path() != *path) parts_.music.play(*path);
}

void HostScreenManager::end_top() {
  // A screen switched away from before its entrance is over is pictured as it goes.
  if (!top_->pictured) take_picture(*top_);
  const bool went_back = std::exchange(leaving_back_, false);
  behaviours_of(top_name_, [&](const ScreenBehaviour& b) {
    if (b.end) b.end(went_back);
    return false;
  });
  if (modal_) modal_->screen_ended();
  end_listeners_.call(top_name_, went_back);
  top_->take_trees_off();
  retired_.push_back(std::move(top_));
  top_name_.clear();
}

void HostScreenManager::end_beneath() {
  while (!beneath_.empty()) {
    top_ = std::move(beneath_.back());
    beneath_.pop_back();
    top_name_ = top_->screen_name();
    end_top();
  }
}

void HostScreenManager::add_screen_on_top(const std::string& screen) {
  if (!top_) return set_new_screen(screen);
  if (in_begin_ || pending_) {
    parts_.log.warn("\"" + screen + "\" cannot be laid over " + top_name_ +
                    ", which is beginning or leaving");
    return;
  }
  if (!has_screen(screen)) {
    parts_.log.error("There is no screen named \"" + screen + "\" to lay over " + top_name_);
    return;
  }
  const RuntimeScope scope(runtime_);
  // The screen beneath is pictured as it was, before anything covers it.
  if (!top_->pictured) take_picture(*top_);
  top_->freeze();
  beneath_.push_back(std::move(top_));
  top_name_.clear();
  switch_to(screen);
}

bool HostScreenManager::shows_beneath(const std::string& screen) const {
  const Value shows = metric(screen, "ShowsScreenBeneath");
  return !shows.is_bool() || shows.as_bool();
}

void HostScreenManager::resume_beneath() {
  end_top();
  pending_.reset();
  returning_ = false;
  top_ = std::move(beneath_.back());
  beneath_.pop_back();
  top_name_ = top_->screen_name();
  // The laid screen may have played its own music: the screen on top again asks for its own as
  // it did when it came on.
  play_screen_music(top_name_);
  top_->resume();
  resume_listeners_.call(top_name_);
  parts_.messages.broadcast("ScreenChanged");
}

void HostScreenManager::begin_one(const std::string& screen) {
  if (top_) {
    end_top();
    end_beneath();
  }
  pending_.reset();
  returning_ = false;
  in_begin_ = true;
  struct EndBegin {
    bool& flag;
    ~EndBegin() { flag = false; }
  } end_begin{in_begin_};
  history_.push_back(screen);
  // The listeners hear of the screen before it exists: the top screen name is empty meanwhile.
  listeners_.call(screen);
  play_screen_music(screen);
  refresh_system_layer();
  refresh_sync_layer();
  top_ = MakeScreen(screen_class(screen), screen, *this, parts_);
  top_name_ = screen;
  top_->begin();
  // A laid screen that shows the one beneath has that one's background for its own.
  const bool background = beneath_.empty() || !shows_beneath(screen);
  top_->assemble([&](ScreenLayer kind) {
    return kind == ScreenLayer::Background && !background ? nullptr : build_layer(screen, kind);
  });
  behaviours_of(screen, [](const ScreenBehaviour& b) {
    if (b.begin) b.begin();
    return false;
  });
  // A behaviour may have switched to another screen already.
  if (queued_ || !top_) return;
  top_->play_on_trees("On");
  if (scene::Actor* in = top_->layer(ScreenLayer::In)) in->playcommand("On");
  // The engine's word that a screen came on top; the system layer follows the screens by it.
  parts_.messages.broadcast("ScreenChanged");
}

void HostScreenManager::go_next() {
  go_by("NextScreen");
}

void HostScreenManager::go_back() {
  go_by("PrevScreen");
}

void HostScreenManager::go_by(const std::string& key) {
  if (!top_ || pending_) return;
  // A laid screen's own ways lead back to the screen beneath.
  if (!beneath_.empty() && (key == "NextScreen" || key == "PrevScreen")) {
    leave_for(beneath_.back()->screen_name(), key == "PrevScreen", true);
    return;
  }
  Value target = parts_.theme.metric(top_name_, key);
  if (!target.is_text() || target.as_text().empty()) {
    if (key == "NextScreen") parts_.log.error("Screen " + top_name_ + " has no NextScreen");
    return;
  }
  std::string name = target.as_text();
  if (IsExpression(name)) {
    ++evaluations_;
    std::optional<std::string> resolved;
    if (auto resolver = resolvers_.last()) resolved = (*resolver)(name);
    if (!resolved) {
      parts_.log.error(key + " of " + top_name_ + " (" + name + ") gave no screen");
      return;
    }
    name = *resolved;
  }
  if (!has_screen(name)) {
    parts_.log.error("There is no screen named \"" + name + "\" (" + key + " of " + top_name_ +
                     ")");
    return;
  }
  leave_for(name, key == "PrevScreen", false);
}

void HostScreenManager::go_to(const std::string& screen) {
  if (!top_ || pending_) return;
  if (!has_screen(screen)) {
    parts_.log.error("There is no screen named \"" + screen + "\" to go to from " + top_name_);
    return;
  }
  leave_for(screen, false, false);
}

void HostScreenManager::go_back_to(const std::string& screen) {
  if (!top_ || pending_) return;
  if (!has_screen(screen)) {
    parts_.log.error("There is no screen named \"" + screen + "\" to go back to from " + top_name_);
    return;
  }
  leave_for(screen, true, false);
}

void HostScreenManager::leave_for(const std::string& name, bool back, bool returning) {
  // A screen that goes before its entrance is over is pictured as it starts to go, before its
  // exit moves it.
  if (!top_->pictured) take_picture(*top_);
  pending_ = name;
  if (!back && !returning)
    if (auto gate = gates_.last())
      if (std::optional<std::string> instead = (*gate)(name); instead && has_screen(*instead))
        pending_ = *instead;
  leaving_back_ = back;
  returning_ = returning;
  top_->play_on_trees(leaving_back_ ? "Cancel" : "Off");
  if (scene::Actor* transition = leaving_transition()) {
    transition->playcommand("On");
    // Going back through the out layer: it hears the cancel too, after its own start.
    if (leaving_back_ && transition == top_->layer(ScreenLayer::Out))
      transition->playcommand("Cancel");
  }
}

// The out layer going on; going back, the cancel layer, or the out layer for a screen whose
// configuration sends its cancel through it ("CancelThroughOut").
scene::Actor* HostScreenManager::leaving_transition() const {
  if (!top_) return nullptr;
  if (!leaving_back_) return top_->layer(ScreenLayer::Out);
  const Value through_out = parts_.theme.metric(top_name_, "CancelThroughOut");
  const bool out = through_out.is_bool() ? through_out.as_bool() : false;
  return top_->layer(out ? ScreenLayer::Out : ScreenLayer::Cancel);
}

bool HostScreenManager::transition_done() const {
  const scene::Actor* transition = leaving_transition();
  return !transition || transition->subtree_tween_time_left() <= 0;
}

std::string HostScreenManager::previous_screen_name() const {
  if (!top_) return {};
  if (!beneath_.empty()) return beneath_.back()->screen_name();
  if (leaving_back_ && pending_) return *pending_;
  const Value previous = parts_.theme.metric(top_name_, "PrevScreen");
  if (!previous.is_text() || IsExpression(previous.as_text())) return {};
  return previous.as_text();
}

std::string HostScreenManager::next_screen_name() const {
  return top_ && pending_ ? *pending_ : std::string();
}

void HostScreenManager::update(double dt) {
  if (in_begin_) return;
  const RuntimeScope scope(runtime_);
  retired_.clear();
  if (pending_) {
    if (!transition_done()) return;
    if (returning_) {
      resume_beneath();
      return;
    }
    std::string next = *pending_;
    // A switch refused (an unknown screen) leaves the screen where it was, no longer leaving. A
    // screen that began keeps the way on it may have asked for as it began.
    if (!switch_to(next)) pending_.reset();
    return;
  }
  if (!top_) return;
  HostScreen* const screen = top_.get();
  screen->update(dt);
  if (moved_on(screen)) return;
  behaviours_of(top_name_, [&](const ScreenBehaviour& b) {
    if (b.update && !moved_on(screen)) b.update(dt);
    return false;
  });
}

void HostScreenManager::update_trees(double dt) {
  const RuntimeScope scope(runtime_);
  refresh_system_layer();
  refresh_sync_layer();
  if (top_) top_->update_trees(dt);
  if (modal_) modal_->update(dt);
  if (sync_layer_) sync_layer_->update(dt);
  if (system_layer_) system_layer_->update(dt);
}

namespace {

// The topmost object of the tree that takes a touch at the point: children drawn later lie
// over those drawn before them and over their parent.
scene::Actor* TouchTaker(scene::Actor& a, double x, double y) {
  for (std::size_t i = a.child_count(); i-- > 0;)
    if (scene::Actor* child = a.child_at(i))
      if (scene::Actor* taker = TouchTaker(*child, x, y)) return taker;
  return a.has_command("TouchDown") && a.hit(x, y) ? &a : nullptr;
}

}  // namespace

bool HostScreenManager::take_tap(double x, double y) {
  if (!system_layer_) return false;
  const RuntimeScope scope(runtime_);
  for (std::size_t i = system_layer_->tree_count(); i-- > 0;)
    if (scene::Actor* taker = TouchTaker(system_layer_->tree(i), x, y)) {
      taker->run_handler("TouchDown");
      taker->run_handler("Tapped");
      return true;
    }
  return false;
}

std::vector<const scene::Actor*> HostScreenManager::picture_trees() const {
  std::vector<const scene::Actor*> out;
  if (!top_ && start_up_) return {start_up_};
  if (top_) {
    // The screens beneath that show, from the lowest one the screens over it let through.
    std::size_t lowest = beneath_.size();
    for (const HostScreen* over = top_.get(); lowest > 0 && shows_beneath(over->screen_name());)
      over = beneath_[--lowest].get();
    for (std::size_t i = lowest; i < beneath_.size(); ++i)
      for (const scene::Actor* tree : beneath_[i]->roots()) out.push_back(tree);
    for (const scene::Actor* tree : top_->roots()) out.push_back(tree);
  }
  if (modal_ && modal_->tree()) out.push_back(modal_->tree());
  if (sync_layer_)
    for (std::size_t i = 0; i < sync_layer_->tree_count(); ++i)
      out.push_back(&sync_layer_->tree(i));
  if (system_layer_)
    for (std::size_t i = 0; i < system_layer_->tree_count(); ++i)
      out.push_back(&system_layer_->tree(i));
  return out;
}

bool HostScreenManager::modal_open() const {
  return modal_ && modal_->tree();
}

void HostScreenManager::take_due_picture() {
  if (top_ && !top_->pictured && !in_begin_ && top_->entered()) take_picture(*top_);
}

void HostScreenManager::take_start_up_picture(const std::string& name) {
  const RuntimeScope scope(runtime_);
  if (picture_taker_ && start_up_ && !top_) picture_taker_(name);
}

void HostScreenManager::take_missing_picture() {
  if (top_ && !top_->pictured) take_picture(*top_);
}

void HostScreenManager::take_picture(HostScreen& screen) {
  const RuntimeScope scope(runtime_);
  screen.pictured = true;
  if (picture_taker_) picture_taker_(screen.screen_name());
}

bool HostScreenManager::moved_on(const HostScreen* screen) const {
  return top_.get() != screen || pending_.has_value();
}

bool HostScreenManager::input(const InputEvent& event) {
  if (!top_ || pending_ || in_begin_) return false;
  const RuntimeScope scope(runtime_);
  // A screen that is switched away from stays alive until the next update, so its parts may
  // finish handling the event; once the screen leaves, the event goes no further.
  if (modal_ && modal_->take(event)) return true;
  // The engine's sync keys come before the screen's own handling.
  if (parts_.sync.input(event)) return true;
  HostScreen* const screen = top_.get();
  broadcast_codes(event);
  if (moved_on(screen)) return true;
  if (screen->offer_to_callbacks(event) || moved_on(screen)) return true;
  const bool taken = behaviours_of(top_name_, [&](const ScreenBehaviour& b) {
    return moved_on(screen) || (b.input && b.input(event));
  });
  if (taken || moved_on(screen)) return true;
  if (const auto* touch = std::get_if<TouchEvent>(&event))
    return touch->kind == TouchEvent::Kind::Tap ? screen->tap(touch->x, touch->y)
                                                : screen->drag(touch->kind, touch->x, touch->y);
  const ButtonEvent* press = FirstPress(event);
  if (!press || !press->PlayerNumber || screen->redirected(*press->PlayerNumber)) return false;
  screen->press(*press->PlayerNumber, press->GameButton);
  return true;
}

void HostScreenManager::broadcast_codes(const InputEvent& event) {
  const ButtonEvent* press = FirstPress(event);
  if (!press || !press->PlayerNumber) return;
  const std::string screen = top_name_;
  const std::vector<std::string> codes =
      CodesEntered([&](const std::string& key) { return metric(screen, key); }, press->GameButton);
  for (const std::string& code : codes) {
    Value params = Value::table(true);
    params.as_table().set("Name", code);
    params.as_table().set("PlayerNumber", std::string(EngineName(*press->PlayerNumber)));
    parts_.messages.broadcast(std::string(kCodeMessage), params);
  }
}

void HostScreenManager::press(PlayerNumber pn, const std::string& button) {
  input(FirstPressOf(pn, button));
}

}  // namespace qlv::host
