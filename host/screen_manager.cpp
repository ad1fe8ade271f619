#include "host/screen_manager.hpp"

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screens/make_screen.hpp"
#include "host/song_library.hpp"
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

}  // namespace

HostScreenManager::HostScreenManager(HostThemeResources& theme, HostGameState& game,
                                     HostSongLibrary& songs, Scripting& scripting, TickClock& clock,
                                     HostLog& log)
    : theme_(theme), game_(game), songs_(songs), scripting_(scripting), clock_(clock), log_(log) {}

HostScreenManager::~HostScreenManager() = default;

std::string HostScreenManager::top_screen_name() const {
  return top_ ? top_name_ : std::string();
}

Actor* HostScreenManager::top_screen() const {
  return top_.get();
}

Value HostScreenManager::metric(const std::string& screen, const std::string& key) const {
  return theme_.metric(screen, key);
}

bool HostScreenManager::has_screen(const std::string& screen) const {
  return screen != "Common" && !theme_.metric(screen, "Class").is_nil();
}

std::string HostScreenManager::screen_class(const std::string& screen) const {
  Value c = theme_.metric(screen, "Class");
  return c.is_nil() ? std::string() : c.to_plain_text();
}

Subscription HostScreenManager::set_step_resolver(StepResolver resolver) {
  return resolvers_.add(std::move(resolver));
}

Subscription HostScreenManager::add_screen_begin_listener(ScreenListener listener) {
  return listeners_.add(std::move(listener));
}

Subscription HostScreenManager::add_screen_end_listener(ScreenEndListener listener) {
  return end_listeners_.add(std::move(listener));
}

Subscription HostScreenManager::add_behaviour(const std::string& screen,
                                              ScreenBehaviour behaviour) {
  auto& list = behaviours_[Lower(screen)];
  if (!list) list = std::make_unique<ListenerList<ScreenBehaviour>>();
  return list->add(std::move(behaviour));
}

template <typename Visit>
bool HostScreenManager::behaviours_of(const std::string& screen, Visit&& visit) const {
  auto it = behaviours_.find(Lower(screen));
  return it != behaviours_.end() && it->second->any(visit);
}

Subscription HostScreenManager::add_input_callback(InputCallback callback) {
  if (!top_) {
    log_.error("An input callback was added with no screen on top");
    return {};
  }
  return top_->add_input_callback(std::move(callback));
}

Subscription HostScreenManager::redirect_input(PlayerNumber pn) {
  if (!top_) {
    log_.error("Input was redirected with no screen on top");
    return {};
  }
  return top_->redirect(pn);
}

void HostScreenManager::start() {
  Value first = theme_.metric("Common", "FirstScreen");
  if (!first.is_text() || first.as_text().empty()) {
    log_.error("The screen configuration names no [Common] FirstScreen");
    return;
  }
  set_new_screen(first.as_text());
}

void HostScreenManager::set_new_screen(const std::string& screen) {
  if (in_begin_) {
    queued_ = screen;
    return;
  }
  switch_to(screen);
}

void HostScreenManager::switch_to(const std::string& screen) {
  std::string next = screen;
  for (int chain = 0;; ++chain) {
    if (chain == kMaxChainedSwitches) {
      log_.error("Screens keep switching to one another; stopped at " + next);
      return;
    }
    if (!has_screen(next)) {
      log_.error("There is no screen named \"" + next + "\"");
      return;
    }
    begin_one(next);
    if (!queued_) return;
    next = *std::exchange(queued_, std::nullopt);
  }
}

void HostScreenManager::begin_one(const std::string& screen) {
  if (top_) {
    const bool went_back = std::exchange(leaving_back_, false);
    behaviours_of(top_name_, [&](const ScreenBehaviour& b) {
      if (b.end) b.end(went_back);
      return false;
    });
    end_listeners_.call(top_name_, went_back);
    retired_.push_back(std::move(top_));
  }
  top_name_.clear();
  pending_.reset();
  in_begin_ = true;
  struct EndBegin {
    bool& flag;
    ~EndBegin() { flag = false; }
  } end_begin{in_begin_};
  history_.push_back(screen);
  // The listeners hear of the screen before it exists: the top screen name is empty meanwhile.
  listeners_.call(screen);
  top_ = MakeScreen(screen_class(screen), screen, *this);
  top_name_ = screen;
  top_->begin();
  behaviours_of(screen, [](const ScreenBehaviour& b) {
    if (b.begin) b.begin();
    return false;
  });
}

void HostScreenManager::go_next() {
  leave("NextScreen");
}

void HostScreenManager::go_back() {
  leave("PrevScreen");
}

void HostScreenManager::leave(const char* key) {
  if (!top_ || pending_) return;
  Value target = theme_.metric(top_name_, key);
  if (!target.is_text() || target.as_text().empty()) {
    if (std::string(key) == "NextScreen") log_.error("Screen " + top_name_ + " has no NextScreen");
    return;
  }
  std::string name = target.as_text();
  if (IsExpression(name)) {
    ++evaluations_;
    std::optional<std::string> resolved;
    if (auto resolver = resolvers_.last()) resolved = (*resolver)(name);
    if (!resolved) {
      log_.error(std::string(key) + " of " + top_name_ + " (" + name + ") gave no screen");
      return;
    }
    name = *resolved;
  }
  if (!has_screen(name)) {
    log_.error("There is no screen named \"" + name + "\" (" + key + " of " + top_name_ + ")");
    return;
  }
  pending_ = name;
  leaving_back_ = std::string(key) == "PrevScreen";
}

void HostScreenManager::update(double dt) {
  if (in_begin_) return;
  retired_.clear();
  if (pending_) {
    std::string next = *pending_;
    switch_to(next);
    // A switch refused (an unknown screen) leaves the screen where it was, no longer leaving.
    pending_.reset();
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

bool HostScreenManager::moved_on(const HostScreen* screen) const {
  return top_.get() != screen || pending_.has_value();
}

bool HostScreenManager::input(const InputEvent& event) {
  if (!top_ || pending_ || in_begin_) return false;
  // A screen that is switched away from stays alive until the next update, so its parts may
  // finish handling the event; once the screen leaves, the event goes no further.
  HostScreen* const screen = top_.get();
  if (screen->offer_to_callbacks(event) || moved_on(screen)) return true;
  const bool taken = behaviours_of(top_name_, [&](const ScreenBehaviour& b) {
    return moved_on(screen) || (b.input && b.input(event));
  });
  if (taken || moved_on(screen)) return true;
  const ButtonEvent* press = FirstPress(event);
  if (!press || !press->PlayerNumber || screen->redirected(*press->PlayerNumber)) return false;
  screen->press(*press->PlayerNumber, press->GameButton);
  return true;
}

void HostScreenManager::press(PlayerNumber pn, const std::string& button) {
  input(FirstPressOf(pn, button));
}

}  // namespace qlv::host
