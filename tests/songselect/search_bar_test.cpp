/*
 * Checks the song search in two layers: plain functions for the typed text, the cursor and the
 * number of rows, then the live box on the song-select screen. The screen tests open the box with
 * "/", feed keys or text through the host's input, let frames pass and read the SearchBarState.
 * While the box has focus the player's input is redirected away from the screen; Escape and the
 * screen's end give it back.
 */
#include "songselect/search_bar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/load_steps.hpp"
#include "players/load_steps.hpp"
#include "songselect/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

TEST(SearchBarTyping, TheByteLimitRefusesAWholeEditAndBackspaceTakesAWholeCharacter) {
  struct Case {
    const char* what;
    std::string typed, edit;
    bool taken;
  };
  // The limit is 60 bytes, not characters: 58 + 2 fits, while 58 + 3 and 55 + 6 make 61 and leave
  // the text as it was.
  for (const Case& c : {
           Case{"ascii", "ab", "c", true},
           Case{"two bytes after 58", std::string(58, 'a'), "é", true},
           Case{"three bytes after 58", std::string(58, 'a'), "€", false},
           Case{"a paste is never cut", std::string(55, 'a'), "abcdef", false},
       }) {
    SCOPED_TRACE(c.what);
    std::string typed = c.typed;
    EXPECT_EQ(SearchType(typed, c.edit), c.taken);
    EXPECT_EQ(typed, c.taken ? c.typed + c.edit : c.typed);
  }
  for (const auto& [typed, left] : {std::pair<std::string, std::string>{"é", ""},
                                    {"a€", "a"},
                                    {"ab", "a"},
                                    {"", ""},
                                    {"x🎵", "x"}}) {
    std::string t = typed;
    SearchBackspace(t);
    EXPECT_EQ(t, left) << typed;
  }
}

TEST(SearchBarTyping, TheCursorWrapsAmongTheRowsShown) {
  // The cursor counts from 1; with no rows it stays at 1 instead of wrapping.
  EXPECT_EQ(SearchMove(1, -1, 7), 7);
  EXPECT_EQ(SearchMove(7, 1, 7), 1);
  EXPECT_EQ(SearchMove(3, 1, 7), 4);
  EXPECT_EQ(SearchMove(1, 1, 0), 1);
  EXPECT_EQ(SearchMove(1, -1, 0), 1);
}

TEST(SearchBarTyping, TheListFitsAboveTheKeyboard) {
  struct Case {
    const char* what;
    double screen_h, list_top;
    bool keyboard;
    double covered;
    bool portrait;
    int rows;
  };
  // Rows are 26 high and 8 stays free below: 60 % of 480 is 288, less 40 and 8 leaves 240, so nine
  // rows. From 46 it is 234, exactly nine. With 80 % of 1138 covered, 227.6 less 48 leaves 179.6,
  // so six.
  const Case cases[] = {
      {"no keyboard: down to 8 above 60 % of the screen", 480, 40, false, 0, false, 9},
      {"nine rows that just fit, under the gap the list's top already has", 480, 46, false, 0,
       false, 9},
      {"a keyboard not measured yet takes half a landscape screen", 480, 40, true, 0, false, 7},
      {"... and 42 % of a portrait one", 1138, 500, true, 0, true, 5},
      {"a measured keyboard: the share it covers", 1138, 40, true, 0.8, true, 6},
      {"never fewer than three rows", 480, 40, true, 0.9, false, 3},
      {"never more than the pool", 2000, 40, false, 0, false, kSearchPool},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SearchRowsShown(c.screen_h, c.list_top, 26, c.keyboard, c.covered, c.portrait),
              c.rows)
        << c.what;
}

struct SearchBarTest : tests::OnePlayerSongSelectTest {
  void Open() {
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    run_frames(30);
  }
  void Key(const std::string& name, const std::string& text = "") {
    host.input.key(KeyEvent{PressType::FirstPress, "Key_" + name, text});
    run_frames(2);
  }
  // Dereferenced without a check, so a test must call Open first.
  const SearchBarState& State() { return *LiveSearchBar(sys); }
};

TEST_F(SearchBarTest, SlashOpensTypingSearchesAndEnterJumps) {
  Open();
  Key("/", "/");
  ASSERT_TRUE(State().focused);
  EXPECT_TRUE(host.screens.top()->redirected(P1));
  host.input.type("night");
  run_frames(2);
  EXPECT_EQ(State().typed, "night");
  // front() on an empty result list is undefined, so the test has to stop here if nothing was
  // found.
  ASSERT_GE(State().shown, 1);
  const Song* first = State().results.front();
  // Escape keeps what was typed; "/" opens it again as it was.
  Key("escape");
  EXPECT_FALSE(State().focused);
  EXPECT_FALSE(host.screens.top()->redirected(P1));
  Key("/", "/");
  EXPECT_EQ(State().typed, "night");
  EXPECT_EQ(State().results.front(), first);
  // A pad's Start chooses the row under the cursor: the wheel goes to it.
  host.input.press(P1, "Start");
  run_frames(3);
  EXPECT_FALSE(State().focused);
  // The choice goes through a reload, with the chosen song set as the wheel's preferred one.
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenReloadSSM");
  EXPECT_EQ(host.wheel.preferred_song(), first);
}

TEST_F(SearchBarTest, TheOnScreenKeyboardTypesAndBackspaces) {
  host.soft_keyboard.set_available(true, 0.35);
  Open();
  Key("/", "/");
  EXPECT_TRUE(host.soft_keyboard.shown());
  host.input.type("nigé");
  run_frames(3);
  EXPECT_EQ(State().typed, "nigé");
  // The é is two bytes in UTF-8; one backspace has to take both.
  host.input.key(KeyEvent{PressType::FirstPress, "Key_backspace", ""});
  run_frames(3);
  EXPECT_EQ(State().typed, "nig");
  EXPECT_NEAR(State().covered, 0.35, 1e-9);
  Key("escape");
  EXPECT_FALSE(host.soft_keyboard.shown());
}

TEST_F(SearchBarTest, NothingTypedListsNothingAndEnterDoesNothing) {
  Open();
  Key("/", "/");
  Key("enter");
  EXPECT_TRUE(State().focused);
  EXPECT_EQ(State().shown, 0);
  // Spaces alone must list nothing, although a title such as Night Drive contains one.
  host.input.type("   ");
  run_frames(2);
  EXPECT_EQ(State().shown, 0);
  // The screen's end closes the box and gives the input back.
  host.screens.top()->layer(ScreenLayer::Overlay)->playcommand("Off");
  EXPECT_FALSE(State().focused);
  EXPECT_FALSE(host.screens.top()->redirected(P1));
}

}  // namespace
}  // namespace qlv
