#pragma once
// Song selection: picks the song as it begins (the scripted one, else the library's songs in
// turn) with a chart for every enabled player; Select then Start asks for the player options.

#include <string>
#include <vector>

#include "host/screens/screen.hpp"
#include "platform/game_state.hpp"

namespace qlv::host {

class HostGameState;

class SongSelectScreen : public HostScreen, public SongSelectionScreen {
 public:
  using HostScreen::HostScreen;
  bool going_to_options() const override { return going_to_options_; }
  void begin() override;
  void press(PlayerNumber pn, const std::string& button) override;

 protected:
  std::string hint() const override {
    return "START: play · SELECT, START: player options · BACK: back";
  }
  std::vector<std::string> details() const override;

 private:
  bool select_held_ = false;
  bool going_to_options_ = false;
};

// A line for each enabled player's chart: "P1: Medium 6".
std::vector<std::string> ChartLines(HostGameState& game);

// "StepsType_Dance_Single" for dance single (and versus), ...; empty without a style.
std::string StepsTypeOf(const std::string& game, const Style& style);

}  // namespace qlv::host
