#pragma once
// The engine's choice screen (class "choice") in working form: the configured "ChoiceNames",
// made into the screen's list by the system's choice scroller for the screen (when it gives
// one), each shown by the scroller's item graphic in a frame named "Scroller" among the class's
// content. The focus starts on "DefaultChoice" (a choice name; else the first) and moves one
// choice a press of MenuLeft/MenuRight (or the pad's Left/Right), held at the ends unless
// "WrapCursor" is true; the scroller eases after it over "ScrollerSecondsPerItem" (0.2 s) an
// item, the system's transform placing every item at its offset each frame it moves. Start, a
// tap on the focused item or the menu timer running out picks the focused choice; a tap on
// another item focuses it. Without a scroller an item is the choice's name as text, placed in a
// row. With "JoinOnStart" true a side that has not joined joins as it picks (paying in pay
// mode; without the coins nothing happens). See platform/choice_screen.hpp for the contract.

#include <memory>
#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "platform/choice_screen.hpp"

namespace qlv::scene {
class Sound;

}

namespace qlv::host {

class HostGameState;

class HostChoiceScreen : public HostScreen, public ChoiceScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
  };
  HostChoiceScreen(std::string name, Parts parts);
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;
  bool tap(double x, double y) override;
  void timer_ran_out() override;

  const std::vector<std::string>& choices() const override { return choices_; }
  int focus() const override { return focus_; }
  const std::string& picked() const override { return picked_; }
  // Where the scroller stands now, in items (the focus once it has caught up).
  double scroller_position() const { return shown_; }

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  Parts parts_;
  void move_to(int index);
  void pick(PlayerNumber pn);
  void place_items();
  // The picked choice's game command, when it has one; carrying it out.
  std::optional<std::string> game_command(const std::string& choice) const;
  void follow_command(PlayerNumber pn, const std::string& command);

  std::shared_ptr<ChoiceScroller> scroller_;
  std::vector<std::string> choices_;
  std::vector<scene::Actor*> items_;
  scene::Sound* change_ = nullptr;
  int focus_ = -1;
  double shown_ = 0;
  double seconds_per_item_ = 0.2;
  bool wrap_ = false;
  bool join_on_start_ = false;
  std::string picked_;
};

}  // namespace qlv::host
