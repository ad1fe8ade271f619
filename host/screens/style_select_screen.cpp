/*
 * Settles the style as style selection is left, either on a Start that reaches press or in a
 * listener that runs when the screen ends. Both paths take the scripted style, which can be taken
 * once, and share scripted_ so that the listener does not act after a Start has.
 */
#include "host/screens/style_select_screen.hpp"

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/scripting.hpp"

namespace qlv::host {

StyleSelectScreen::StyleSelectScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts) {
  offer<RemoteMenuScreen>(*this);
}

bool StyleSelectScreen::apply(const std::string& style) {
  HostGameState& game = parts_.game;
  if (!game.set_style(style)) {
    parts_.log.error("Style selection: the game has no style named " + style);
    return false;
  }
  // The type of the style now set, not its name, decides whether both sides are joined.
  if (const Style* s = game.current_style(); s && (s->type == StyleType::TwoPlayersTwoSides ||
                                                   s->type == StyleType::TwoPlayersSharedSides)) {
    game.join_player(PlayerNumber::P1);
    game.join_player(PlayerNumber::P2);
  }
  return true;
}

void StyleSelectScreen::begin() {
  // The scripted style stands over the chosen one as the screen goes on.
  ending_ = manager_.add_screen_end_listener([this](const std::string& screen, bool went_back) {
    // The listener hears of other screens too. On going back it returns before taking the scripted
    // style, which so stays in place.
    if (screen != screen_name() || went_back || scripted_) return;
    scripted_ = true;
    if (const auto style = parts_.scripting.take_style()) apply(*style);
  });
}

void StyleSelectScreen::press(PlayerNumber pn, const std::string& button) {
  if (button == "Start") {
    HostGameState& game = parts_.game;
    const bool both =
        game.is_side_joined(PlayerNumber::P1) && game.is_side_joined(PlayerNumber::P2);
    scripted_ = true;
    // A scripted style goes before the default. If the style cannot be set, the Start ends here
    // and HostScreen does not get it.
    if (!apply(parts_.scripting.take_style().value_or(both ? "versus" : "single"))) return;
  }
  HostScreen::press(pn, button);
}

}  // namespace qlv::host
