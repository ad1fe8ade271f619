#pragma once
// Song selection: the music wheel, opening on the preferred song, else the scripted one, else
// the library's songs in turn, with a chart for every enabled player. Left and right (or up
// and down) move the wheel, Start chooses its row, Select then Start asks for the player
// options.

#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "host/screens/wheel_view.hpp"
#include "platform/game_state.hpp"

namespace qlv::host {

class HostGameState;

class SongSelectScreen : public HostScreen, public SongSelectionScreen {
 public:
  SongSelectScreen(std::string name, HostScreenManager& manager);
  ~SongSelectScreen() override;
  bool going_to_options() const override { return going_to_options_; }
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  std::string hint() const override {
    return "LEFT, RIGHT: move · START: choose · SELECT, START: options · BACK: back";
  }
  std::vector<std::string> details() const override;
  void build(scene::Frame& content, double w, double h) override;

 private:
  // The wheel's chosen song becomes the current song, with a chart for every enabled player
  // (the scripted difficulty, else the difficulty each had, else the first).
  void take_chosen_song(std::optional<std::string> difficulty = std::nullopt);
  void choose();

  WheelView view_;
  bool select_held_ = false;
  bool going_to_options_ = false;
};

// A line for each enabled player's chart: "P1: Medium 6".
std::vector<std::string> ChartLines(HostGameState& game);

}  // namespace qlv::host
