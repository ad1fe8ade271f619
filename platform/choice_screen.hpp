#pragma once
// The engine's choice screens: a row of choices from the screen configuration ("ChoiceNames",
// comma-separated) turning past a focus, one scroll graphic per choice. MenuLeft and MenuRight
// (and the pad's Left and Right) move the focus, Start picks the focused choice, a tap on a
// choice focuses it and a tap on the focused one picks it. Picking broadcasts "MadeChoiceP1" (or
// P2) {Choice} and leaves for the choice's target: the configuration value "Choice" + its name,
// a screen name or a step expression, else the screen's NextScreen. Focus changes play
// "LoseFocus" on the item that had it and "GainFocus" on the one that has it now.
//
// A choice may instead have a game command (the scroller's `command`, else a configured
// "Choice" + name that holds a ","): "name,Dance; playmode,Regular; setenv,QLVMode,Dance;
// screen,ScreenProfileLoad". Picking it carries the command out for the game
// (PlayStyle::apply_game_command), broadcasts "MenuStartP1" (or P2) {Player, ScreenEmpty} and
// leaves for the command's "screen," part; a command without one (ScreenEmpty true) leaves the
// screen where it is, and any choice may be picked next.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screens.hpp"

namespace qlv {

namespace scene {
class Actor;
}

// What the system gives the choice screens of one name. Any part may be empty.
struct ChoiceScroller {
  // The choices as the screen opens, made from the configured ones.
  std::function<std::vector<std::string>(const std::vector<std::string>& configured)> choices;
  // The choice focused as the screen opens, in place of the configured "DefaultChoice".
  std::function<std::optional<std::string>()> focus;
  // The scroll graphic of one choice; null or empty: an empty item.
  std::function<std::unique_ptr<scene::Frame>(const std::string& choice)> item;
  // Places an item `offset` items from the focused one (fractional while the focus moves).
  std::function<void(scene::Actor& item, double offset)> transform;
  // Called once on the scroller after its items are in, before they are placed: where it
  // stands and how it draws.
  std::function<void(scene::Frame& scroller)> setup;
  // Where a choice leads in place of its configured target, when the system says so.
  std::function<std::optional<std::string>(const std::string& choice)> target;
  // Called as a choice is picked, before the screen leaves.
  std::function<void(const std::string& choice)> chosen;
  // The choice's game command in place of its configured one, when the system gives it.
  std::function<std::optional<std::string>(const std::string& choice)> command;
};

// The top screen, when it is a choice screen.
class ChoiceScreen {
 public:
  virtual ~ChoiceScreen() = default;
  virtual const std::vector<std::string>& choices() const = 0;
  // The focused choice's position in choices(); -1 without choices.
  virtual int focus() const = 0;
  // The choice picked; empty until one is.
  virtual const std::string& picked() const = 0;
};
QLV_SCREEN_ABILITY(ChoiceScreen, Choice);

inline const ChoiceScreen* TopChoiceScreen(const ScreenManager& screens) {
  return screens.top<ChoiceScreen>();
}

}  // namespace qlv
