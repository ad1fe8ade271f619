#pragma once
// A menu screen whose layers are all it shows: the system builds it in working form, so the
// class draws nothing of its own; Start and Back do what they do on a stand-in unless the
// screen's own input takes them first. Its menu timer running out does nothing by itself.

#include "host/screens/screen.hpp"

namespace qlv::host {

class MenuScreen : public HostScreen {
 public:
  using HostScreen::HostScreen;
  // The layers watch the timer themselves and leave when its time is up.
  void timer_ran_out() override {}

 protected:
  bool draws_stand_in() const override { return false; }
};

// A prompt whose layers take every choice: Start and Back do nothing of the class's own, so a
// press the layers pass over (a player the engine will not join) changes nothing.
class PromptScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;
  void press(PlayerNumber, const std::string&) override {}
};

}  // namespace qlv::host
