#pragma once
// Stand-in screens: what the host shows where the real screens would be. Each is a named frame
// (an Actor) that reacts to presses and time as its class says:
//  - generic ("standin" and any other class): Start goes next, Back goes back, AutoNext (when
//    configured) goes next after that many seconds. On ScreenPressStart, ScreenTitleMenu and
//    ScreenTitleJoin a Start from a side that has not joined joins it first (paying in pay mode;
//    without the coins nothing happens).
//  - "songselect": picks the song as it begins (the scripted one, else the library's songs in
//    turn) with a chart for every enabled player; Select then Start asks for the options.
//  - "gameplay": plays the current song for its music length (divided by the music rate) and
//    records each joined player's stage (every tap W1 unless scripted), ends the stage, goes
//    next.
// Time on a screen is counted in clock ticks from its beginning. Back goes back. Children
// "PlayerP1"/"PlayerP2" for the joined players.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_state.hpp"
#include "platform/scene.hpp"

namespace qlv::host {

class HostScreenManager;

// A named actor with children, the stuff of stand-in screens.
class FrameActor : public Actor {
 public:
  explicit FrameActor(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  std::vector<Actor*> children() const override;
  FrameActor& add_child(std::string name);
  void clear_children() { children_.clear(); }

 private:
  std::string name_;
  std::vector<std::unique_ptr<FrameActor>> children_;
};

class StandinScreen : public FrameActor {
 public:
  StandinScreen(std::string name, HostScreenManager& manager);
  virtual void begin() {}
  virtual void update(double dt);
  virtual void press(PlayerNumber pn, const std::string& button);

 protected:
  // Seconds of the clock since the screen was made.
  double elapsed() const;

  HostScreenManager& manager_;
  std::string screen_name_;

 private:
  std::int64_t begin_tick_;
  bool auto_fired_ = false;
};

std::unique_ptr<StandinScreen> MakeStandinScreen(const std::string& screen_class,
                                                 const std::string& screen,
                                                 HostScreenManager& manager);

// "StepsType_Dance_Single" for dance single (and versus), ...; empty without a style.
std::string StepsTypeOf(const std::string& game, const Style& style);

}  // namespace qlv::host
