/*
 * Drives the card screens on which a mode is chosen, by button presses on a host that runs the
 * theme, and reads the outcome from the next screen, the game state, the messages and the sounds.
 * A shared fixture opens a screen, moves the focus and names the focused choice; a variant of it
 * starts on a paying machine. Tests first set the state that the screen is to find, then open it,
 * because the cards are judged on arrival.
 */
#include "modes/choice_screens.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/later_subsystems.hpp"
#include "core/system.hpp"
#include "frontend/mode_cards.hpp"
#include "host/screens/screen.hpp"
#include "platform/choice_screen.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Joins player 1 in the single style in the harness's hook before loading. The preferences are a
// constructor argument so that a derived fixture can hand over its own.
struct ModeCards : tests::ScreenTest {
  explicit ModeCards(std::vector<std::pair<std::string, Value>> prefs = {})
      : ScreenTest({.prefs = std::move(prefs), .before_load = [](host::Host& h) {
                      h.game.join_player(PlayerNumber::P1);
                      h.game.set_style("single");
                    }}) {}
  void open(const std::string& screen) {
    host.screens.set_new_screen(screen);
    run_frames(40);
  }
  // Dereferences the result unchecked, so it may be called only while a choice screen is on top.
  const ChoiceScreen& cards() const { return *TopChoiceScreen(host.screens); }
  std::string focused() const {
    return cards().choices()[static_cast<std::size_t>(cards().focus())];
  }
  // Walks to the choice with menu presses, as a player would. A choice not in the list gives an
  // index equal to the list's size; the assertion returns before the loops, which would otherwise
  // press on toward a place that does not exist.
  void focus(const std::string& choice) {
    const auto& list = cards().choices();
    const int want = static_cast<int>(std::find(list.begin(), list.end(), choice) - list.begin());
    ASSERT_LT(want, static_cast<int>(list.size())) << choice;
    while (cards().focus() < want) host.screens.press(P1, "MenuRight");
    while (cards().focus() > want) host.screens.press(P1, "MenuLeft");
  }
  // Counts over all the sounds the host has played so far, so a test compares running totals: 1
  // after the first refusal, 2 after the second.
  int invalid_sounds() const {
    const auto names = host.sounds.played_names();
    return static_cast<int>(std::count(names.begin(), names.end(), "Common/invalid"));
  }
};

struct PayingModeCards : ModeCards {
  PayingModeCards() : ModeCards({{"CoinMode", Value("CoinMode_Pay")}}) {}
};

TEST_F(ModeCards, TheTitleNamesEachScreen) {
  struct Case {
    const char* screen;
    const char* key;
  };
  for (const Case& c : {Case{"ScreenSelectPlayMode2", "SelectPlayMode2"},
                        Case{"ScreenSelectBattle", "SelectBattle"},
                        Case{"ScreenSelectPlayMode", "SelectPlayMode"}}) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(ModeScreens::TitleKey(c.screen), c.key);
    open(c.screen);
    // The key alone does not prove the title: the text on the header must also be the theme's
    // string for that key.
    EXPECT_EQ(find<scene::Text>("QLVHeader/Title/Text").text(),
              host.theme.get_string("QLVScreens", c.key));
  }
}

TEST_F(ModeCards, ListTheRulesChoicesOpeningOnDance) {
  open("ScreenSelectPlayMode2");
  EXPECT_EQ(cards().choices(), (std::vector<std::string>{"Dance", "Battle", "Marathon", "Survival",
                                                         "Workout", "Tutorial"}));
  EXPECT_EQ(focused(), "Dance");
  host.screens.press(P1, "Start");
  run_until_screen("ScreenProfileLoad", 60);
  EXPECT_EQ(host.game.play_mode(), PlayMode::Regular);
  EXPECT_EQ(host.game.env("QLVMode"), "Dance");
}

TEST_F(ModeCards, EachClassicChoiceSetsItsPlayMode) {
  struct Case {
    const char* choice;
    PlayMode mode;
    const char* next;
  };
  for (const Case& c : {Case{"Marathon", PlayMode::Nonstop, "ScreenProfileLoad"},
                        Case{"Survival", PlayMode::Oni, "ScreenProfileLoad"},
                        Case{"Battle", PlayMode::Rave, "ScreenSelectBattle"}}) {
    SCOPED_TRACE(c.choice);
    // The cases share one host, so this also clears what the case before left in the mode.
    host.game.set_env("QLVMode", "Workout");  // a mode chosen earlier does not stay on
    open("ScreenSelectPlayMode2");
    focus(c.choice);
    host.screens.press(P1, "Start");
    run_until_screen(c.next, 60);
    EXPECT_EQ(host.game.play_mode(), c.mode);
    EXPECT_EQ(host.game.env("QLVMode"), "Dance");
  }
}

TEST_F(PayingModeCards, ACardThatCannotBePlayedIsRefusedEachTime) {
  open("ScreenSelectPlayMode2");
  // The spy is made once the screen is open and is kept to the end, so its counts add up over all
  // three attempts.
  tests::MessageSpy heard = spy();
  focus("Workout");
  host.screens.press(P1, "Start");
  run_frames(20);
  EXPECT_EQ(top_screen(), "ScreenSelectPlayMode2");
  EXPECT_EQ(heard.count(Modes::kModeRefused), 1);
  EXPECT_EQ(invalid_sounds(), 1);
  EXPECT_TRUE(heard.last("MenuStartP1").get("ScreenEmpty").as_bool());
  // The menu timer running out on it refuses it the same way.
  host.screens.top()->timer_ran_out();
  run_frames(5);
  EXPECT_EQ(top_screen(), "ScreenSelectPlayMode2");
  EXPECT_EQ(heard.count(Modes::kModeRefused), 2);
  EXPECT_EQ(invalid_sounds(), 2);
  // Dance next goes on.
  focus("Dance");
  host.screens.press(P1, "Start");
  run_until_screen("ScreenProfileLoad", 60);
  // Still 2: a choice that is accepted sends no refusal.
  EXPECT_EQ(heard.count(Modes::kModeRefused), 2);
}

TEST_F(ModeCards, BattlesComputerLeavesTheChooserAlone) {
  host.game.join_player(P2);
  ASSERT_TRUE(host.game.set_style("versus"));
  host.game.set_play_mode(PlayMode::Rave);
  open("ScreenSelectBattle");
  EXPECT_EQ(cards().choices(), (std::vector<std::string>{"Computer", "Player"}));
  host.screens.press(P2, "Start");
  run_until_screen("ScreenProfileLoad", 60);
  // Joined and enabled are separate here: player 1's side is given up by its player, yet stays
  // enabled with the computer as its controller. That is how the style can be single while two
  // sides play.
  EXPECT_FALSE(host.game.is_side_joined(P1));
  EXPECT_TRUE(host.game.is_side_joined(P2));
  EXPECT_EQ(host.game.current_style()->name, "single");
  EXPECT_TRUE(host.game.is_player_enabled(P1));  // the computer's side
  EXPECT_EQ(host.game.controller(P1), PlayerController::Cpu);
}

TEST_F(ModeCards, AfterTheTutorialTheStagesAndEventModeComeBackFirst) {
  host.game.set_env("QLVMode", "Tutorial");
  // Set before the tutorial is prepared, since this is the count that must come back. The 0 set
  // afterwards stands for a stage used up, and opening the screen turns it into 1 again.
  host.game.set_stages_left(P1, 1);
  host.prefs.set("CoinMode", Value("CoinMode_Pay"));
  ASSERT_EQ(sys.functions.call(fn::Tutorial::Prepare), "ScreenGameplayTutorial");
  host.game.set_stages_left(P1, 0);
  open("ScreenSelectPlayMode2");
  EXPECT_EQ(host.game.stages_left(P1), 1);
  EXPECT_FALSE(host.game.is_event_mode());
  // Judged after event mode ended: a paying machine cannot offer a workout.
  EXPECT_EQ(focused(), "Dance");
  const std::string line = find<scene::Text>("ChoiceWorkout/Card/Deal/Line").text();
  EXPECT_EQ(line, host.theme.get_string("QLVWorkout", "NeedsFreePlay"));
}

TEST_F(ModeCards, TheGameModeCardsSetTheGameMode) {
  open("ScreenSelectPlayMode");
  EXPECT_EQ(cards().choices(), (std::vector<std::string>{"ITG", "Casual"}));
  focus("Casual");
  host.screens.press(P1, "Start");
  run_until_screen("ScreenProfileLoad", 60);
  // This choice is read from the System's own globals, where the other cards are checked through
  // the host's play mode and QLVMode.
  EXPECT_EQ(sys.global().GameMode, "Casual");
}

}  // namespace
}  // namespace qlv
