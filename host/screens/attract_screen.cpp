#include "host/screens/attract_screen.hpp"

#include "host/game_state.hpp"
#include "host/screen_manager.hpp"
#include "scene/quad.hpp"

namespace qlv::host {

AttractScreen::AttractScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {}

void AttractScreen::begin() {
  // Nobody plays while the loop runs: the last game's sides take no credit into the next one.
  parts_.game.reset_game();
  coins_seen_ = parts_.game.coins();
}

bool AttractScreen::credit_in() const {
  HostGameState& game = parts_.game;
  return game.coins() >= game.join_cost(PlayerNumber::P1);
}

void AttractScreen::leave_for_start() {
  manager_.go_by("StartScreen");
}

void AttractScreen::update(double dt) {
  const int coins = parts_.game.coins();
  const bool coin_went_in = coins > coins_seen_;
  coins_seen_ = coins;
  if (coin_went_in && parts_.game.coin_mode() == CoinMode::Pay && credit_in()) {
    leave_for_start();
    return;
  }
  HostScreen::update(dt);
}

void AttractScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Start" && credit_in()) leave_for_start();
}

void RainbowScreen::build(scene::Frame& content, double w, double h) {
  // Bands across the screen, each running through the spectrum a step behind its neighbour, so
  // the colours flow from one side to the other.
  constexpr int kBands = 12;
  content.add(
      scene::Quad::make().name("Ground").size(w, h).xy(w / 2, h / 2).diffuse(Color{0, 0, 0, 1}));
  const double band = w / kBands;
  for (int i = 0; i < kBands; ++i)
    content
        .add(scene::Quad::make()
                 .name("Band" + std::to_string(i + 1))
                 .size(band + 1, h * 0.6)
                 .xy(band * (i + 0.5), h / 2)
                 .fadetop(0.25)
                 .fadebottom(0.25))
        .rainbow()
        .effectoffset(-2.0 * i / kBands);
}

}  // namespace qlv::host
