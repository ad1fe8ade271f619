#pragma once
// The host's screen manager over the screen configuration ("screens.ini" of the theme): each
// screen section names its Class, NextScreen, PrevScreen and, for stand-ins that go on by
// themselves, AutoNext (seconds). "[Common] FirstScreen" is where start() begins.
//
// NextScreen and PrevScreen are screen names or expressions; an expression (anything holding
// a "." or equal to "SelectMusicOrCourse") is handed to the step resolver.
//
// Leaving a screen: go_next()/go_back() evaluate the screen's expression once, and the screen
// is then leaving: presses, updates, AutoNext and further go_next()/go_back() calls do nothing
// more on it, and the next update() begins the screen it leaves for. A resolver answer of
// nothing, or an unknown screen name, is logged as an error and the screen stays.
//
// set_new_screen() switches at once. Called while a screen is beginning (from a begin listener
// or from the screen's own begin), the switch is queued and completes right after that begin.
// Screens that are left are kept alive until the next update(), so a screen's own handler may
// safely cause a switch.
//
// A screen's behaviours (registered by screen name, without regard to case) run after its
// class's own begin and update and before it ends; input goes to the top screen's input
// callbacks, then its behaviours, then, unless one took it or its player's input is redirected,
// to the class's own handling of first presses. Input reaches no screen that is leaving.
//
// Listeners, resolvers and behaviours are held by the handles that added them. What a scenario
// scripts for the screens (songs, judgments, failing, the style) is the Scripting part's, which the
// stand-in screens read.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/listener_list.hpp"
#include "platform/game_state.hpp"
#include "platform/screens.hpp"
#include "platform/value.hpp"

namespace qlv::host {

class HostGameState;
class HostLog;
class HostSongLibrary;
class HostThemeResources;
class Scripting;
class HostScreen;
class TickClock;

class HostScreenManager : public ScreenManager {
 public:
  HostScreenManager(HostThemeResources& theme, HostGameState& game, HostSongLibrary& songs,
                    Scripting& scripting, TickClock& clock, HostLog& log);
  ~HostScreenManager() override;

  std::string top_screen_name() const override;
  Actor* top_screen() const override;
  std::string screen_class(const std::string& screen) const override;
  void set_new_screen(const std::string& screen) override;
  void go_next() override;
  void go_back() override;
  [[nodiscard]] Subscription set_step_resolver(StepResolver resolver) override;
  [[nodiscard]] Subscription add_screen_begin_listener(ScreenListener listener) override;
  [[nodiscard]] Subscription add_screen_end_listener(ScreenEndListener listener) override;
  [[nodiscard]] Subscription add_behaviour(const std::string& screen,
                                           ScreenBehaviour behaviour) override;
  [[nodiscard]] Subscription add_input_callback(InputCallback callback) override;
  [[nodiscard]] Subscription redirect_input(PlayerNumber pn) override;

  // Begins the first screen.
  void start();
  // The frame's screen step: completes a pending switch, else advances the top screen.
  void update(double dt);
  // An input event for the top screen; whether something took it.
  bool input(const InputEvent& event);
  // A first press of a game button ("Start", "Back", "Select", "MenuLeft", ...) by a player.
  void press(PlayerNumber pn, const std::string& button);

  // Whether a screen of this name is configured (a section with a Class).
  bool has_screen(const std::string& screen) const;
  // Whether the top screen is leaving, and for which screen.
  bool is_leaving() const { return pending_.has_value(); }
  std::optional<std::string> leaving_for() const { return pending_; }
  // Every screen begun, in order.
  const std::vector<std::string>& history() const { return history_; }
  // Next/previous expressions evaluated so far.
  int evaluations() const { return evaluations_; }

  // For the stand-in screens.
  HostGameState& game() { return game_; }
  HostSongLibrary& songs() { return songs_; }
  Scripting& scripting() { return scripting_; }
  const TickClock& clock() const { return clock_; }
  HostLog& log() { return log_; }
  Value metric(const std::string& screen, const std::string& key) const;

 private:
  void leave(const char* key);
  void switch_to(const std::string& screen);
  void begin_one(const std::string& screen);
  // Whether that screen is no longer on top or is leaving.
  bool moved_on(const HostScreen* screen) const;
  // The behaviours of that screen, in the order added.
  template <typename Visit>
  bool behaviours_of(const std::string& screen, Visit&& visit) const;

  HostThemeResources& theme_;
  HostGameState& game_;
  HostSongLibrary& songs_;
  Scripting& scripting_;
  TickClock& clock_;
  HostLog& log_;
  ListenerList<StepResolver> resolvers_;
  ListenerList<ScreenListener> listeners_;
  ListenerList<ScreenEndListener> end_listeners_;
  // By screen name in lower case.
  std::map<std::string, std::unique_ptr<ListenerList<ScreenBehaviour>>> behaviours_;
  bool leaving_back_ = false;
  std::unique_ptr<HostScreen> top_;
  std::string top_name_;
  std::vector<std::unique_ptr<HostScreen>> retired_;
  std::optional<std::string> pending_;  // leaving for this screen
  bool in_begin_ = false;
  std::optional<std::string> queued_;  // set_new_screen during a begin
  std::vector<std::string> history_;
  int evaluations_ = 0;
};

}  // namespace qlv::host
