/*
 * Builds four choice screens from shared parts: a card fan, an underlay, an exit flash and a
 * cancel frame. InstallChoiceScreens registers them by screen name through cx.keep. The play-mode
 * cards take their choices, focus and commands from the rules; the other screens use the fan as
 * PlayModeCards makes it. The underlay answers MenuStart messages, refusing an empty choice or
 * passing Battle's opponent on, while the two game-mode screens also have an input behaviour that
 * sets the mode and moves on itself.
 */
#include "modes/choice_screens.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_mode.hpp"
#include "core/screen_names.hpp"
#include "frontend/mode_cards.hpp"
#include "frontend/system_alive.hpp"
#include "look/look.hpp"
#include "look/titles.hpp"
#include "look/transitions.hpp"
#include "modes/play_modes.hpp"
#include "modes/tutorial.hpp"
#include "modes/workout.hpp"
#include "platform/choice_screen.hpp"
#include "platform/messages.hpp"
#include "platform/screens.hpp"
#include "platform/theme.hpp"
#include "rankings/itl.hpp"
#include "scene/sound.hpp"

namespace qlv::ModeScreens {
namespace {

constexpr const char* kPlayModes = kScreenSelectPlayMode2;
constexpr const char* kBattle = kScreenSelectBattle;
// IsGameModeScreen walks this list, but InstallChoiceScreens takes entries 0 and 1 by index, so a
// third name would have to be added to its loop too.
constexpr const char* kGameModes[] = {kScreenSelectPlayMode, kScreenSelectPlayModeZavur};

// Cuts at commas and drops empty names: "Dance,,ITL" gives Dance and ITL, an empty list gives
// none. Blanks are not trimmed.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma, min turns npos into the list's end, so the last name is still
    // taken; start then becomes size + 1 and ends the loop.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

bool IsGameModeScreen(const std::string& screen) {
  for (const char* name : kGameModes)
    if (screen == name) return true;
  return false;
}

// The focused choice of the top choice screen; empty without one.
std::string FocusedChoice(const ModesContext& cx) {
  const ChoiceScreen* screen = TopChoiceScreen(cx.screens);
  // A negative focus has to be caught before the cast below, which would turn it into a huge
  // index.
  if (!screen || screen->focus() < 0) return {};
  return screen->choices()[static_cast<std::size_t>(screen->focus())];
}

// A choice made: refused when it has nowhere to go; on Battle's screen the opponent is set up.
void ChoiceMade(const ModesContext& cx, const std::string& screen, scene::Sound& invalid,
                const Value& params, PlayerNumber pn) {
  const Value empty = params.get("ScreenEmpty");
  // Just a true boolean refuses; a value of another type lets the choice through.
  if (empty.is_bool() && empty.as_bool()) {
    invalid.play();
    cx.messages.broadcast(Modes::kModeRefused, Value::table());
    return;
  }
  if (screen != kBattle) return;
  // The opponent is read from the screen's focus, not from the message.
  const std::string choice = FocusedChoice(cx);
  if (!choice.empty()) PlayModes::ChooseOpponent(cx, choice, pn);
}

std::unique_ptr<scene::Frame> Underlay(const ModesContext& cx, const std::string& screen) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayModeUnderlay"));
  root->add(Look::Header(cx.system,
                         {.title = cx.theme.get_string("QLVScreens", TitleKey(screen)), .y = {}}));
  Look::HintsParams hints{.text = cx.theme.get_string("QLVModes", "HintsChoose")};
  if (Look::TouchFirst(cx.system)) hints.touch = cx.theme.get_string("QLVModes", "Hints Touch");
  root->add(Look::Hints(cx.system, hints));
  // The frame owns both this sound and the handlers that point to it, so the pointer lasts as long
  // as they do.
  scene::Sound& invalid =
      root->add(scene::Sound::make().load_theme("Common", "invalid").action(true));
  for (PlayerNumber pn : kPlayers)
    root->on("MenuStart" + std::string(ShortName(pn)),
             [&cx, screen, sound = &invalid, pn, alive = AliveToken(cx)](scene::Actor&,
                                                                         const Value& params) {
               // The handler holds cx by reference, so the token is checked before cx is touched.
               if (!alive.expired()) ChoiceMade(cx, screen, *sound, params, pn);
             });
  return root;
}

std::unique_ptr<scene::Frame> Cancel(const ModesContext& cx) {
  auto cancel = std::make_unique<scene::Frame>(scene::Frame::make().name("PlayMode cancel"));
  cancel->on("On", [&cx, alive = AliveToken(cx)](scene::Actor& a) {
    if (alive.expired()) return;
    Transitions::Leaving(cx.system, Transitions::ScreenOf(&a), true);
    // The frame has nothing to draw; the sleep gives it a length of 0.3 seconds.
    a.sleep(0.3);
  });
  return cancel;
}

// The game-mode cards: Start takes the focused game mode, its preferences and the screen
// configuration made for it, and goes on.
ScreenBehaviour GameModeStart(const ModesContext& cx) {
  ScreenBehaviour b;
  b.input = [&cx](const InputEvent& event) {
    const ButtonEvent* press = FirstPress(event);
    if (!press || !press->PlayerNumber || press->GameButton != "Start") return false;
    // Once a next screen is set, Start is swallowed, so a second press cannot change the mode on
    // the way out.
    if (cx.screens.next_screen_name() != "") return true;
    const std::string choice = FocusedChoice(cx);
    if (choice.empty()) return false;
    // The order matters: SetGameModePreferences is handed the system and not the choice, so the
    // mode is stored first, and the metrics are reloaded before the move to the next screen.
    cx.global().GameMode = choice;
    SetGameModePreferences(cx.system);
    cx.theme.reload_metrics();
    cx.screens.go_next();
    return true;
  };
  return b;
}

}  // namespace

// Both game-mode screens, like an unknown name, fall through to the last key, so the twin shares
// its title.
std::string TitleKey(const std::string& screen) {
  if (screen == kPlayModes) return "SelectPlayMode2";
  if (screen == kBattle) return "SelectBattle";
  return "SelectPlayMode";
}

void InstallChoiceScreens(const ModesContext& cx) {
  ScreenManager& screens = cx.screens;
  // The play-mode cards list the choices of the rules, opening on the mode played last. A
  // Tutorial that ended gives its stages and event mode back first: the Workout's card depends
  // on event mode.
  ChoiceScroller modes = Modes::PlayModeCards(cx.system);
  // The list handed in is ignored; the rules' comma-separated one takes its place.
  modes.choices = [&cx](const std::vector<std::string>&) {
    Tutorial::Return(cx);
    return Split(PlayModes::Choices(cx));
  };
  modes.focus = [&cx] { return std::optional<std::string>(PlayModes::Default(cx)); };
  // ITL's command is looked up in the registry; while it is not defined, ITL gets nullopt like the
  // cards without a command of their own.
  modes.command = [&cx](const std::string& choice) -> std::optional<std::string> {
    if (choice == "Workout") return Workout::Choice(cx);
    if (choice == "Tutorial") return Tutorial::Choice(cx);
    if (choice == "ITL")
      if (const auto* command = cx.functions.find(fn::ITL::Choice)) return (*command)();
    return std::nullopt;
  };
  cx.keep(screens.add_choice_scroller(kPlayModes, std::move(modes)));
  for (const char* screen : {kPlayModes, kBattle, kGameModes[0], kGameModes[1]}) {
    // A string of its own, which the underlay's lambda copies because it runs after this loop.
    const std::string name = screen;
    // The play-mode fan was registered above with its callbacks, so only the other three are added
    // here.
    if (name != kPlayModes)
      cx.keep(screens.add_choice_scroller(name, Modes::PlayModeCards(cx.system)));
    cx.keep(
        screens.add_layer(name, ScreenLayer::Underlay, [&cx, name] { return Underlay(cx, name); }));
    cx.keep(screens.add_layer(name, ScreenLayer::Out,
                              [&cx] { return Modes::LeavingFlash(cx.system, "PlayMode out"); }));
    cx.keep(screens.add_layer(name, ScreenLayer::Cancel, [&cx] { return Cancel(cx); }));
    if (IsGameModeScreen(name)) cx.keep(screens.add_behaviour(name, GameModeStart(cx)));
  }
}

}  // namespace qlv::ModeScreens
