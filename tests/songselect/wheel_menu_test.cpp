/*
 * Drives song selection's sort menu on a test host and checks what it lists, how its card moves,
 * and what its choices do to the wheel, the game and the next screen. Most tests open a screen,
 * queue the opening command on its overlay layer, work the menu by button presses or by
 * ChooseMenuItem, and read the result back from the live menu state and the host. Queued commands
 * and presses take effect as frames run, so the helpers run frames before returning. The card
 * layout, style name and focus tests call plain functions without a host. The profile tests lay a
 * second screen over song selection and return from it.
 */
#include "songselect/wheel_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"
#include "players/load_steps.hpp"
#include "songselect/load_steps.hpp"
#include "songselect/wheel_menu_actions.hpp"
#include "songselect/wheel_menu_card.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/songselect/song_select_screen_test.hpp"

namespace qlv {
namespace {

// Tests set modes and preferences first, then call Open, then OpenMenu. State(), Names(),
// IndexOf() and Choose() need the menu to be live.
struct WheelMenuTest : tests::OnePlayerSongSelectTest {
  // The song is preselected before the screen is set, so that the wheel comes up on Night Drive at
  // Medium.
  void Open(const char* screen = "ScreenSelectMusic") {
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen(screen);
    run_frames(30);
  }
  scene::Actor& Overlay() { return *host.screens.top()->layer(ScreenLayer::Overlay); }
  scene::Actor& Menu() { return tests::FindIn(Overlay(), "SortMenu"); }
  // Gives a reference to the menu's live state, which changes under the caller with each press:
  // copy a value out before pressing if the old one is needed. With no live menu the test stops
  // here, so callers need no null check.
  const SortMenuState& State() {
    const SortMenuState* state = LiveSortMenu(sys);
    if (!state) tests::StopTest("no live menu", tests::CallSite::Here());
    return *state;
  }
  void OpenMenu() {
    // The command is queued, not played, so it has not run when this call returns; the frames
    // below carry it out.
    Overlay().queuecommand("DirectInputToSortMenu");
    run_frames(2);
  }
  void Press(PlayerNumber pn, const std::string& button) {
    host.input.press(pn, button);
    run_frames(2);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const SortMenuItem& item : State().items) out.push_back(item.name);
    return out;
  }
  // Counts from 1, as State().cursor does, so the two can be compared directly; 0 means that the
  // name is not listed. In a plain home machine's top level, CategorySorts is the second entry and
  // gives 2.
  int IndexOf(const std::string& name) {
    const auto& items = State().items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].name == name) return static_cast<int>(i) + 1;
    return 0;
  }
  // Moves the cursor to the button and presses Start.
  void Choose(const std::string& name) {
    const int index = IndexOf(name);
    // The cursor stops at 1 on the left, so a missing name's 0 would keep the second loop below
    // pressing for ever. The assertion leaves this helper before that; it does not end the calling
    // test.
    ASSERT_GT(index, 0) << name;
    while (State().cursor < index) Press(P1, "MenuRight");
    while (State().cursor > index) Press(P1, "MenuLeft");
    Press(P1, "Start");
  }
};

// ---- The entries offered in each situation

TEST_F(WheelMenuTest, TheTopLevelOffersWhatTheSituationAllows) {
  struct Case {
    const char* what;
    // Filled by position in the cases below, in this order.
    bool course, event, three_key, profiles, keyboard, play_modes;
    std::vector<std::string> names;
  };
  for (const Case& c : {
           Case{"plain home machine",
                false,
                false,
                false,
                false,
                false,
                false,
                // A guest without favourites or profile switching: no Profile category.
                {"AddFavorite", "CategorySorts", "CategoryAdvanced", "CategoryStyles"}},
           Case{"event mode with keyboards and play modes",
                false,
                true,
                false,
                true,
                true,
                true,
                {"SwitchProfile", "SongSearch", "AddFavorite", "Nonstop", "CategorySorts",
                 "CategoryProfile", "CategoryAdvanced", "CategoryStyles"}},
           Case{"three-key pads",
                false,
                false,
                true,
                false,
                false,
                false,
                {"GoBack", "AddFavorite", "CategorySorts", "CategoryAdvanced", "CategoryStyles"}},
           Case{"course mode",
                true,
                true,
                false,
                true,
                true,
                true,
                {"SwitchProfile", "AddFavorite", "Regular", "CategoryAdvanced", "CategoryStyles"}},
       }) {
    SCOPED_TRACE(c.what);
    // Each case writes all six settings, false ones included, because the host is shared by the
    // cases and would otherwise keep the values of the one before.
    host.game.set_course_mode(c.course);
    host.game.set_temporary_event_mode(c.event);
    host.prefs.set("ThreeKeyNavigation", c.three_key);
    host.theme_prefs.set("AllowScreenSelectProfile", c.profiles);
    host.theme_prefs.set("KeyboardFeatures", c.keyboard);
    host.theme_prefs.set("AllowScreenSelectPlayMode2", c.play_modes);
    Open(c.course ? "ScreenSelectCourse" : "ScreenSelectMusic");
    OpenMenu();
    // Comparing whole vectors checks the order of the buttons and that there are no extra ones,
    // not just that the expected ones are there.
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(WheelMenuTest, CategoriesListTheirShownEntries) {
  host.game.set_temporary_event_mode(true);
  Open();
  OpenMenu();
  struct Case {
    const char* category;
    std::vector<std::string> names;
  };
  for (const Case& c : {
           Case{"CategorySorts",
                {"Series", "Group", "Title", "Artist", "Genre", "BPM", "Length", "Meter",
                 "Popularity", "Recent", "TopGrades"}},
           // A guest's side shows none of the per-player sorts; no favourites file yet.
           Case{"CategoryProfile", {}},
           Case{"CategoryAdvanced", {"TestInput", "LoadNewSongs", "SyncCheck", "PackSyncCheck"}},
           Case{"CategoryStyles", {"Double"}},
       }) {
    SCOPED_TRACE(c.category);
    Value params = Value::table();
    params.as_table().set("Category", Value(std::string(c.category)));
    // The same command opens a category and, given the same name again, closes it. It is played at
    // once rather than queued, so the state can be read without running a frame.
    Menu().playcommand("ToggleCategory", params);
    if (c.names.empty()) {
      // A category with nothing to show closes itself.
      EXPECT_FALSE(State().open_category.has_value());
      // The second toggle is skipped, since with the category already closed it would be a request
      // to open it again.
      continue;
    }
    EXPECT_EQ(Names(), c.names);
    // Closing it brings the cursor back to its button.
    Menu().playcommand("ToggleCategory", params);
    // The cursor counts from 1 and the items from 0: cursor 2 reads items[1].
    EXPECT_EQ(State().items[static_cast<std::size_t>(State().cursor - 1)].name, c.category);
  }
}

TEST_F(WheelMenuTest, StyleEntriesFollowTheStyleAndThePlayers) {
  struct Case {
    const char* what;
    const char* preferred;
    const char* style;
    // The first says whether player 2 is joined, the second whether the solo style is allowed. In
    // the case "single" solo is allowed, so Solo follows Double in the list; the pay cases leave
    // it off.
    bool two, solo;
    std::vector<std::string> names;
    // The defaults let the cases that are not about paying leave out both coin settings. They are
    // still written to the preferences on each pass, so a pay case does not leak into another.
    CoinMode coins = CoinMode::Home;
    Premium premium = Premium::Off;
  };
  for (const Case& c : {
           Case{"single", "none", "single", false, true, {"Double", "Solo"}},
           Case{"double", "none", "double", false, false, {"Single"}},
           Case{"auto alone", "auto", "single", false, false, {"Single", "Double"}},
           Case{"auto with two", "auto", "versus", true, false, {"Versus", "Routine", "Couple"}},
           Case{"versus offers none", "none", "versus", true, false, {}},
           // Paying for each credit, a change of style is offered only with a premium.
           Case{"pay", "none", "single", false, false, {}, CoinMode::Pay},
           Case{"pay, double for one credit",
                "none",
                "single",
                false,
                false,
                {"Double"},
                CoinMode::Pay,
                Premium::DoubleFor1Credit},
           Case{"pay, two for one credit",
                "none",
                "double",
                false,
                false,
                {"Single"},
                CoinMode::Pay,
                Premium::TwoPlayersFor1Credit},
       }) {
    SCOPED_TRACE(c.what);
    host.prefs.set("CoinMode", std::string(EngineName(c.coins)));
    host.prefs.set("Premium", std::string(EngineName(c.premium)));
    // Players are joined or removed before the style is set, so that versus is asked for with two
    // players present. The assertion below ends the test if the style is refused, as the expected
    // entries would then mean nothing.
    if (c.two)
      host.game.join_player(P2);
    else
      host.game.unjoin_player(P2);
    ASSERT_TRUE(host.game.set_style(c.style));
    host.theme_prefs.set("PreferredStyle", std::string(c.preferred));
    host.theme_prefs.set("AllowDanceSolo", c.solo);
    std::vector<std::string> names;
    // No menu is opened here: the entries are built straight from the system's state. The list
    // also holds entries that do not apply, and shown() tells them apart.
    for (const SortMenuEntry& e : StyleEntries(sys))
      if (e.shown()) names.push_back(e.item.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(WheelMenuTest, TheCursorStartsOnTheSortInUse) {
  Open();
  // The sort is changed before the menu opens, because the cursor's starting place is worked out
  // on opening. The sort's name is remembered even when no button matches it.
  host.wheel.change_sort(WheelSort::Title);
  OpenMenu();
  // No top-level button is named Title: the first.
  EXPECT_EQ(State().cursor, 1);
  EXPECT_EQ(State().current_sort, "Title");
}

// ---- The card's grid and cursor

TEST(WheelMenuCardLayout, PortraitPhonesHaveTwoColumnsOfTallButtons) {
  const MenuCardLayout phone = MakeMenuCardLayout(640, 1138, 60, true, 120);
  EXPECT_EQ(phone.cols, 2);
  EXPECT_GE(phone.tile_h, 48);
  EXPECT_EQ(phone.hint_h, 0);
  const MenuCardLayout desk = MakeMenuCardLayout(854, 480, 0, false, 0);
  EXPECT_EQ(desk.cols, 3);
  EXPECT_EQ(desk.tile_h, 40);
  EXPECT_EQ(desk.hint_h, 24);
}

TEST(WheelMenuCardLayout, MovingThroughSevenButtonsInThreeColumns) {
  const MenuCardLayout L = MakeMenuCardLayout(854, 480, 0, false, 0);
  ASSERT_EQ(L.cols, 3);
  struct Case {
    // The step counts buttons, or whole rows of buttons when rows is true.
    int from, by;
    bool rows;
    int to;
  };
  // The seven buttons lie as 1 2 3, 4 5 6 and 7. One row down from 5 would be 8, which does not
  // exist, so the cursor goes to the last button, 7; one row up from 7 is 7 - 3 = 4. At either end
  // the cursor stays put instead of wrapping round.
  for (const Case& c : {Case{5, 1, true, 7}, Case{7, 1, true, 7}, Case{7, -1, true, 4},
                        Case{7, 1, false, 7}, Case{1, -1, false, 1}, Case{2, 1, false, 3}}) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.by));
    SortMenuState state;
    state.items.resize(7);
    state.cursor = c.from;
    // The card is laid out after the items and the cursor are set and before the first move, since
    // the move works on the rows laid out here.
    LayOutCard(L, state);
    // The result tells whether the cursor changed place, so it is false when a move is stopped at
    // an end, as from 7 down to 7.
    EXPECT_EQ(MoveCursor(L, state, c.by, c.rows), c.from != c.to);
    EXPECT_EQ(state.cursor, c.to);
  }
  // A cursor hidden after a tap-opening is only shown by the first move.
  SortMenuState tapped;
  tapped.items.resize(7);
  tapped.show_cursor = false;
  LayOutCard(L, tapped);
  // Showing the cursor does not count as a move, hence false; the same call once more does move it
  // and gives true.
  EXPECT_FALSE(MoveCursor(L, tapped, 1, false));
  EXPECT_TRUE(tapped.show_cursor);
  EXPECT_TRUE(MoveCursor(L, tapped, 1, false));
}

TEST(WheelMenuCardLayout, MovingBelowTheShownRowsScrollsByTheRowsNeeded) {
  MenuCardLayout L = MakeMenuCardLayout(854, 480, 0, false, 0);
  // Lowered by hand so that the card is too short for its buttons and has to scroll, whatever the
  // screen's height would allow.
  L.rows_max = 2;
  SortMenuState state;
  state.items.resize(11);  // four rows of three
  LayOutCard(L, state);
  EXPECT_EQ(state.rows_shown, 2);
  // The cursor goes from 1 to 4, in the second row, which is already in view, so nothing scrolls.
  // The next move takes it to 7, in the third row, and one row of scrolling is enough to show it.
  MoveCursor(L, state, 1, true);
  EXPECT_EQ(state.top_row, 0);
  MoveCursor(L, state, 1, true);
  EXPECT_EQ(state.top_row, 1);
  // Five rows on from 1 would be 6, but with four rows and two shown the last possible top row is
  // 4 - 2 = 2, so scrolling stops there.
  EXPECT_FALSE(ScrollCard(L, state, 5) && state.top_row != 2);
  EXPECT_EQ(state.top_row, 2);
  EXPECT_EQ(state.cursor, 7);  // scrolling never moves the cursor
}

// ---- Taking the input and giving it back

TEST_F(WheelMenuTest, TheMenuHoldsTheInputUntilItCloses) {
  Open();
  OpenMenu();
  OpenMenu();  // a second opening installs no second callback
  // The input of both players is taken, not just that of the one who works the menu, so neither
  // can move the wheel behind it.
  EXPECT_TRUE(host.screens.top()->redirected(P1));
  EXPECT_TRUE(host.screens.top()->redirected(P2));
  EXPECT_TRUE(Menu().state().visible);
  EXPECT_TRUE(sys.product.MoneyMatchMenuOpen);
  // Copied before the press, because State() refers to the live state and would already hold the
  // new value afterwards.
  const int before = State().cursor;
  Press(P1, "MenuRight");
  EXPECT_EQ(State().cursor, before + 1);
  // The wheel heard nothing of it.
  const Song* song = host.game.current_song();
  Press(P1, "MenuRight");
  EXPECT_EQ(host.game.current_song(), song);
  for (const char* way : {"Select", "Back"}) {
    SCOPED_TRACE(way);
    // On the first pass the menu is still open from above, so this is its third opening in a row
    // and the single press below has to undo them all. On the second pass it opens a menu that
    // Select has closed.
    OpenMenu();
    Press(P1, way);
    EXPECT_FALSE(host.screens.top()->redirected(P1));
    EXPECT_FALSE(Menu().state().visible);
    EXPECT_FALSE(sys.product.MoneyMatchMenuOpen);
  }
}

// The colour seen where a quad is drawn over another.
Color Over(const Color& top, const Color& under) {
  // The lower colour is taken as opaque, so the result is opaque too. White at alpha 0.25 over
  // black gives 0.25 in each channel.
  const double a = top.a;
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
          top.b * a + under.b * (1 - a), 1};
}
double Brightness(const Color& c) {
  // These are the Rec. 709 luma weights. They add up to 1, so black gives 0 and white gives 1 and
  // differences lie on that scale.
  return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

TEST_F(WheelMenuTest, TheFocusedButtonsLabelStandsOutFromItsFill) {
  Open();
  OpenMenu();
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // The buttons' actors are numbered from 1 like the cursor, so the path follows the cursor as
    // the loop moves it.
    const std::string button = "Card/Button" + std::to_string(State().cursor);
    const Color edge = tests::FindIn(Menu(), button + "/Edge").state().corners[0];
    const Color fill = tests::FindIn(Menu(), button + "/Fill").state().corners[0];
    const Color label = tests::FindIn(Menu(), button + "/Label").state().corners[0];
    // Blended from the back to the front: the edge over the night background, then the fill over
    // that. The order matters wherever a layer is partly transparent.
    const Color seen = Over(fill, Over(edge, Look::Colors.Night));
    // The absolute difference accepts a light label on a dark fill as well as a dark label on a
    // light one.
    EXPECT_GT(std::abs(Brightness(label) - Brightness(seen)), 0.4);
    Press(P1, "MenuRight");
  }
}

TEST_F(WheelMenuTest, TheSelectCodeOpensTheMenu) {
  Open();
  const Song* song = host.game.current_song();
  // With the menu closed, Select is the first press of the code that opens it; with the menu open
  // the same button closes it.
  Press(P1, "Select");
  Press(P1, "MenuRight");
  EXPECT_TRUE(Menu().state().visible);
  // The code's last press is not the wheel's.
  EXPECT_EQ(host.game.current_song(), song);
}

TEST_F(WheelMenuTest, LeavingTheScreenGivesTheInputBack) {
  host.game.set_temporary_event_mode(true);
  Open();
  OpenMenu();
  Value params = Value::table();
  params.as_table().set("Category", Value("CategoryAdvanced"));
  Menu().playcommand("ToggleCategory", params);
  Choose("TestInput");
  run_frames(2);
  scene::Actor& test = tests::FindIn(Overlay(), "TestInput");
  EXPECT_TRUE(test.state().visible);
  EXPECT_FALSE(Menu().state().visible);
  // The menu has hidden itself but the input test now holds the input, so the redirection has to
  // last across the change from one to the other.
  EXPECT_TRUE(host.screens.top()->redirected(P1));
  // Releasing Start leaves it open; it is shown until Start is pressed again.
  Press(P1, "Start");
  EXPECT_FALSE(test.state().visible);
  EXPECT_FALSE(host.screens.top()->redirected(P1));
  // Opened again and left by the screen's end.
  OpenMenu();
  // Nothing was chosen and no closing button was pressed, so this command alone has to hide the
  // menu and release the input. Otherwise the redirection would outlast the menu.
  Menu().playcommand("Off");
  EXPECT_FALSE(host.screens.top()->redirected(P1));
  EXPECT_FALSE(Menu().state().visible);
}

// ---- What the buttons do

TEST_F(WheelMenuTest, OpeningTheMenuHaltsASpinningRoulette) {
  Open();
  const std::vector<WheelRow>& rows = host.wheel.rows();
  const auto roulette = std::find_if(rows.begin(), rows.end(), [](const WheelRow& row) {
    return row.kind == WheelRowKind::Roulette;
  });
  // Without a roulette row the offset below would be worked out from the end of the list.
  ASSERT_NE(roulette, rows.end());
  // The wheel moves by a relative step. From row 8 to a roulette at row 3 the step is 3 - 8 = -5;
  // both sides are made int so that it can be negative.
  host.wheel.move(static_cast<int>(roulette - rows.begin()) -
                  static_cast<int>(host.wheel.chosen_index()));
  Press(P1, "Start");
  ASSERT_TRUE(host.wheel.is_locked());  // spinning
  OpenMenu();
  EXPECT_FALSE(host.wheel.is_locked());
  EXPECT_TRUE(State().showing);
  // The spin does not land: nothing is chosen while the menu shows.
  run_for(3);
  EXPECT_FALSE(host.screens.is_leaving());
}

TEST_F(WheelMenuTest, SortButtonsChangeTheWheelsSort) {
  Open();
  struct Case {
    const char* name;
    // The button's name and the sort's name can differ: Meter stands for WheelSort::Level.
    WheelSort sort;
  };
  for (const Case& c : {Case{"Title", WheelSort::Title}, Case{"BPM", WheelSort::Bpm},
                        Case{"Meter", WheelSort::Level}, Case{"Artist", WheelSort::Artist},
                        Case{"Length", WheelSort::Length}, Case{"Group", WheelSort::Group}}) {
    SCOPED_TRACE(c.name);
    // A choice closes the menu, so each case opens it afresh. The sorts lie inside a category,
    // which must be opened before Choose can find them.
    OpenMenu();
    Value params = Value::table();
    params.as_table().set("Category", Value("CategorySorts"));
    Menu().playcommand("ToggleCategory", params);
    Choose(c.name);
    EXPECT_EQ(host.wheel.sort(), c.sort);
    EXPECT_FALSE(host.screens.top()->redirected(P1));
  }
}

TEST_F(WheelMenuTest, FavouritesAsASortNeedFavourites) {
  Open();
  OpenMenu();
  // The spy is set up before the choice, so that it is listening when the message is sent.
  tests::MessageSpy messages = spy();
  // The item is handed over by kind and name instead of through the cursor, so the test does not
  // depend on the button being listed.
  ChooseMenuItem(sys, Menu(), FocusOf({"MixTape", "Preferred"}), P1);
  run_frames(2);
  EXPECT_EQ(messages.last("SystemMessage").get("Message").to_plain_text(),
            "No Favorites Available");
  EXPECT_NE(host.wheel.sort(), WheelSort::Preferred);
  // The menu stays open.
  EXPECT_TRUE(Menu().state().visible);
}

TEST_F(WheelMenuTest, ChangingTheStyleRebuildsSongSelection) {
  host.theme_prefs.set("PreferredStyle", std::string("auto"));
  Open();
  OpenMenu();
  ChooseMenuItem(sys, Menu(), FocusOf({"ChangeStyle", "Double"}), P1);
  // No frames run between the choice and these checks: the style, the next screen and the
  // preference are all settled within the call.
  EXPECT_EQ(host.game.current_style()->name, "double");
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenReloadSSM");
  // Choosing a style while the automatic style was on turns it off.
  EXPECT_EQ(host.theme_prefs.get("PreferredStyle").to_plain_text(), "none");
}

TEST_F(WheelMenuTest, ChangingThePlayModeForgetsTheSongAndTheCourse) {
  Open();
  ASSERT_TRUE(host.game.change_play_mode(PlayMode::Nonstop));
  Course course;
  course.name = "Quorlavine Demo/Warm Up";
  host.game.set_current_course(course);
  // Makes sure that there is a course to forget, since otherwise the null check at the end would
  // pass without proving anything.
  ASSERT_NE(host.game.current_course(), nullptr);
  OpenMenu();
  ChooseMenuItem(sys, Menu(), FocusOf({"ChangePlayMode", "Nonstop"}), P1);
  EXPECT_EQ(host.game.current_song(), nullptr);
  EXPECT_EQ(host.game.current_course(), nullptr);
  EXPECT_EQ(host.screens.next_screen_name(), "ScreenReloadSSM");
}

// The whole program's system: profile selection and what it asks of later folders.
struct SwitchProfileTest : tests::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    // Written before any screen opens, so that profile selection finds this one profile and lists
    // it directly after the guest entry. ChooseAna relies on that place.
    ASSERT_TRUE(host.files.write("/Save/LocalProfiles/00000004/Editable.ini",
                                 "[Editable]\nDisplayName=Ana\n"));
    host.theme_prefs.set("AllowScreenSelectProfile", true);
  }
  // Song selection on the song after the demo's.
  void OpenSongSelection() {
    join_on_demo_song({P1});
    run_until_screen("ScreenSelectMusic", 60);
    run_for(0.5);
    // Moving one song on makes the song kept later differ from the one song selection opens on, so
    // a screen started anew would be noticed.
    host.input.press(P1, "MenuRight");
    run_for(0.5);
  }
  // Song selection's menu asks to switch profiles.
  void SwitchProfile() {
    // Taken from the top screen, so song selection must be on top when this is called; once the
    // frames below have run, profile selection is.
    scene::Actor& overlay = *host.screens.top()->layer(ScreenLayer::Overlay);
    overlay.queuecommand("DirectInputToSortMenu");
    run_frames(2);
    ChooseMenuItem(sys, tests::FindIn(overlay, "SortMenu"),
                   FocusOf({"NextPlease", "SwitchProfile"}), P1);
    run_frames(2);
  }
  // Player 1 chooses Ana on profile selection, and song selection is on top again.
  void ChooseAna() {
    run_for(0.6);
    host.input.press(P1, "MenuDown");  // from [Guest] to Ana
    run_frames(2);
    host.input.press(P1, "Start");
    run_until_screen("ScreenSelectMusic", 120);
  }
};

// Switching profiles lays profile selection over song selection; once the players have chosen,
// song selection is on top again as it stood, its song, style and play mode kept, with the new
// profile in force, and none of the screens after profile selection comes.
TEST_F(SwitchProfileTest, ProfileSelectionIsLaidOverSongSelectionAndGivesItBack) {
  OpenSongSelection();
  // Kept as a pointer so that the check at the end shows the same screen object back on top, not a
  // new one of the same name.
  const host::HostScreen* selection = host.screens.top();
  const Song* song = host.game.current_song();
  ASSERT_NE(song, nullptr);
  SwitchProfile();
  ASSERT_EQ(top_screen(), "ScreenSelectProfile");
  EXPECT_TRUE(host.screens.top_is_laid());
  // Song selection stays in sight beneath the dimmed profile selection.
  EXPECT_TRUE(has("ScreenSelectMusic"));
  EXPECT_TRUE(has("ScreenSelectProfile/ScreenSelectProfile underlay/Dim"));
  tests::MessageSpy messages = spy();
  ChooseAna();
  EXPECT_EQ(host.screens.top(), selection);
  EXPECT_EQ(host.game.current_song(), song);
  EXPECT_EQ(host.game.current_style()->name, "single");
  EXPECT_EQ(host.game.play_mode(), PlayMode::Regular);
  // The last screen in the history is still profile selection, so no screen that would normally
  // follow it was entered on the way back.
  EXPECT_EQ(host.screens.history().back(), "ScreenSelectProfile");
  const std::optional<ProfileInfo> profile = host.game.profile(P1);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->display_name, "Ana");
  EXPECT_EQ(messages.last("PlayerProfileSet").get("Player").to_plain_text(), "PlayerNumber_P1");
  EXPECT_FALSE(sys.global().FastProfileSwitchInProgress);
}

// Profile selection plays its own music over song selection; song selection's plays again once
// it is on top again.
TEST_F(SwitchProfileTest, SongSelectionsMusicPlaysAgainOnceTheProfileIsChosen) {
  // The subscription is held in a local for the whole test and is made before song selection
  // opens, so that both screens find their music through it. Other names resolve to nothing.
  const Subscription sounds =
      host.theme.set_sound_resolver([](const std::string& name) -> std::optional<std::string> {
        if (name == "ScreenSelectMusic music") return "/Save/selection.ogg";
        if (name == "ScreenSelectProfile music") return "/Save/profiles.ogg";
        return std::nullopt;
      });
  OpenSongSelection();
  EXPECT_EQ(host.music.path(), "/Save/selection.ogg");
  SwitchProfile();
  ASSERT_EQ(top_screen(), "ScreenSelectProfile");
  EXPECT_EQ(host.music.path(), "/Save/profiles.ogg");
  ChooseAna();
  EXPECT_FALSE(host.screens.top_is_laid());
  EXPECT_EQ(host.music.path(), "/Save/selection.ogg");
}

TEST(WheelMenuStyles, TheNewStyleInEachGame) {
  struct Case {
    const char *entry, *game;
    int humans;
    const char* style;
  };
  // The same entry gives a different style in another game, such as Single, which is single8 in
  // techno. For All the number of players decides: one gives single and two give versus.
  for (const Case& c :
       {Case{"Single", "dance", 1, "single"}, Case{"Single", "techno", 1, "single8"},
        Case{"Double", "vpx", 1, "double10"}, Case{"All", "dance", 1, "single"},
        Case{"All", "dance", 2, "versus"}, Case{"Routine", "dance", 2, "routine"}}) {
    EXPECT_EQ(NewStyleName(c.entry, c.game, c.humans), c.style) << c.entry << " " << c.game;
  }
}

TEST(WheelMenuFocus, EachKindHandsItsNameOnAsItsActionsRead) {
  // The first part picks the field and the second fills it: SortBy goes to sort_by, the two Change
  // kinds to change, and the empty kind and MixTape to new_overlay.
  EXPECT_EQ(FocusOf({"SortBy", "Title"}).sort_by, "Title");
  EXPECT_EQ(FocusOf({"ChangeStyle", "Double"}).change, "Double");
  EXPECT_EQ(FocusOf({"ChangePlayMode", "Nonstop"}).change, "Nonstop");
  EXPECT_EQ(FocusOf({"", "CategorySorts"}).new_overlay, "CategorySorts");
  EXPECT_EQ(FocusOf({"MixTape", "Preferred"}).new_overlay, "Preferred");
}

}  // namespace
}  // namespace qlv
