/*
 * Drives the title menu on a simulated host, from its layout arithmetic to the screens its cards
 * open. A screen test first sets what the menu reads (theme, preferences, functions, the record of
 * the screen just left), then opens ScreenTitleMenu, lets time run, sends keys or messages and
 * looks at the actors or the top screen. What the menu asks of other subsystems goes through
 * sys.functions, so tests define those entries as lambdas over local variables to steer answers
 * and record calls.
 */
#include "frontend/title_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/later_subsystems.hpp"
#include "intro_fixture.hpp"
#include "look/later_subsystems.hpp"
#include "look/titles.hpp"
#include "look/transitions.hpp"
#include "platform/choice_screen.hpp"
#include "scene/frame.hpp"

namespace qlv {
namespace {

TEST(TitleLayout, ListMeasures) {
  struct Case {
    std::string choices;
    double h;
    bool portrait;
    TitleMenu::ListLayout expected;
  };
  // At height 480 a choice takes 24 units: menu_y is 220 - 3 * 24 = 148 for three. Nine would need
  // 216, so the spacing narrows to 21 and menu_y stops at 28. The blank entry in "1,,2" does not
  // count: 220 - 2 * 24 = 172. The logo stands midway between info_y + 28 and menu_y - 22, for
  // three choices (-188 + 126) / 2 = -31.
  for (const Case& c : {
           Case{"1,2,3,4,5,6,7,8,9", 480, false, {1, 21, 28, -216, -91, 91}},
           Case{"1,2,3", 480, false, {1, 24, 148, -216, -31, 91}},
           Case{"", 480, false, {1, 24, 196, -216, -7, 91}},  // at least one choice
           Case{"1,,2", 480, false, {1, 24, 172, -216, -19, 91}},
           Case{
               "1,2,3", 1138, true, {1.5, 36, 227.6 - 72, -545, (-517 + 227.6 - 72 - 22) / 2, 140}},
       }) {
    const TitleMenu::ListLayout l =
        TitleMenu::ListLayoutFor(c.choices, c.portrait ? 640 : 854, c.h, c.portrait);
    EXPECT_DOUBLE_EQ(l.text_zoom, c.expected.text_zoom) << c.choices;
    EXPECT_DOUBLE_EQ(l.spacing, c.expected.spacing) << c.choices;
    EXPECT_NEAR(l.menu_y, c.expected.menu_y, 1e-9) << c.choices;
    EXPECT_DOUBLE_EQ(l.info_y, c.expected.info_y) << c.choices;
    EXPECT_NEAR(l.logo_y, c.expected.logo_y, 1e-9) << c.choices;
    EXPECT_DOUBLE_EQ(l.logo_height, c.expected.logo_height) << c.choices;
  }
}

using TitleMenuTest = FrontendFixture;

TEST_F(TitleMenuTest, TitleLayoutIsRememberedForTheSameChoicesAndSize) {
  host.theme.set_metric("ScreenTitleMenu", "ChoiceNames", Value("1,2,3,4,5,6,7,8,9"));
  // Only the growth from here matters: one computation for the first layout, none for the repeat,
  // one for the new choices and one for the new size, three in all.
  const int before = TitleMenu::TitleLayoutComputations(sys);
  const TitleMenu::ListLayout first = TitleMenu::TitleLayout(sys);
  EXPECT_EQ(TitleMenu::TitleLayout(sys), first);
  EXPECT_EQ(TitleMenu::TitleLayoutComputations(sys), before + 1);
  EXPECT_DOUBLE_EQ(first.menu_y, 28);
  host.theme.set_metric("ScreenTitleMenu", "ChoiceNames", Value("1,2"));
  EXPECT_DOUBLE_EQ(TitleMenu::TitleLayout(sys).spacing, 24);
  host.display.set_size(640, 1138);
  TitleMenu::TitleLayout(sys);
  EXPECT_EQ(TitleMenu::TitleLayoutComputations(sys), before + 3);
}

TEST_F(TitleMenuTest, ChoicesGoThroughTheMachinesFilter) {
  struct Case {
    std::string platform;
    CoinMode mode;
    std::string choices;
  };
  for (const Case& c :
       {Case{"linux", CoinMode::Home, "1,2,3,4,6,7,8"}, Case{"linux", CoinMode::Pay, "1,2,3,6,7,8"},
        Case{"iOS", CoinMode::Home, "1,2,3,6,7,8"}, Case{"Browser", CoinMode::Home, "1,2,3,6,8"}}) {
    // Platform and coin mode change without a reload, so Choices has to take them into account at
    // the call.
    host.display.set_platform(c.platform);
    host.prefs.set("CoinMode", std::string(EngineName(c.mode)));
    EXPECT_EQ(TitleMenu::Choices(sys), c.choices) << c.platform;
  }
  // A filter defined later is the one asked.
  sys.functions.define(fn::TitleChoices, [](const std::string&) { return std::string("1"); });
  EXPECT_EQ(TitleMenu::Choices(sys), "1");
  // Unfiltered: the list as it is.
  EXPECT_EQ(StockTitleChoices(sys, "1,2,3"), "1,2,3");
}

TEST_F(TitleMenuTest, BuildingTheMenuResetsTheGameCycle) {
  // 99 is a marker the reset must overwrite; the new value itself is not checked.
  sys.tl().Global->Stages.Remaining = 99;
  host.screens.set_new_screen("ScreenTitleMenu");
  EXPECT_NE(sys.tl().Global->Stages.Remaining, 99);
  const scene::Actor* cards = &find("Scroller");
  EXPECT_EQ(cards->child_count(), 7u);  // Play Together and money matches are not here
}

TEST_F(TitleMenuTest, FromPressStartTheLogoIsInTheHeaderAtOnce) {
  // Set before the menu opens, because the entrance depends on the screen left. After this one the
  // logo is in place from the first moment, while the heading still has to fade in.
  Transitions::Records(sys).left = {"ScreenPressStart", false};
  host.screens.set_new_screen("ScreenTitleMenu");
  const scene::Actor* logo = &find("Logo");
  EXPECT_DOUBLE_EQ(Alpha(*logo), 1);
  EXPECT_EQ(logo->state().y, Transitions::HeaderLogo(sys).y);
  const scene::Actor* heading = &find("Heading");
  EXPECT_DOUBLE_EQ(Alpha(*heading), 0);
  run_for(0.5);
  EXPECT_DOUBLE_EQ(Alpha(*heading), 1);
  EXPECT_DOUBLE_EQ(Alpha(find("Indicator")), 1);
  EXPECT_EQ(Look::HeaderScreen(sys), std::optional<std::string>("ScreenTitleMenu"));
}

TEST_F(TitleMenuTest, BackFromAModesScreenTheLogoDropsIn) {
  // The second member marks a way back. With this record the logo starts 20 units above its header
  // place and comes down within half a second.
  Transitions::Records(sys).left = {"ScreenSelectStyle", true};
  host.screens.set_new_screen("ScreenTitleMenu");
  const scene::Actor* logo = &find("Logo");
  EXPECT_DOUBLE_EQ(logo->state().y, Transitions::HeaderLogo(sys).y - 20);
  run_for(0.5);
  EXPECT_DOUBLE_EQ(logo->state().y, Transitions::HeaderLogo(sys).y);
  EXPECT_DOUBLE_EQ(Alpha(*logo), 1);
}

TEST_F(TitleMenuTest, ANoticeOverTheHeaderFadesTheLogoAndHeading) {
  host.screens.set_new_screen("ScreenTitleMenu");
  // Lets the entrance finish, so that the alpha of 0 below comes from the notice and not from the
  // heading's own fade-in.
  run_for(0.5);
  Value on = Value::table(true);
  on.as_table().set("On", true);
  host.messages.broadcast(kNoticeOverHeader, on);
  run_for(0.2);
  EXPECT_DOUBLE_EQ(Alpha(find("Logo")), 0);
  EXPECT_DOUBLE_EQ(Alpha(find("Heading")), 0);
  Value off = Value::table(true);
  off.as_table().set("On", false);
  host.messages.broadcast(kNoticeOverHeader, off);
  run_for(0.2);
  EXPECT_DOUBLE_EQ(Alpha(find("Logo")), 1);
}

TEST_F(TitleMenuTest, TheMenuReopensWhenTheArcadeModeChanges) {
  bool arcade = false;
  // Captures arcade by reference, so the later assignment changes the answer; the broadcast after
  // it makes the menu act on it.
  sys.functions.define(fn::ArcadeMode, [&arcade] { return arcade; });
  host.screens.set_new_screen("ScreenTitleMenu");
  // The actor's address stands for the build: the same one means the menu was kept.
  const scene::Actor* built = &find("TitleMenu");
  host.messages.broadcast(kMachineChanged);  // nothing changed: the same build
  EXPECT_EQ(&find("TitleMenu"), built);
  arcade = true;
  host.messages.broadcast(kMachineChanged);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  EXPECT_NE(&find("TitleMenu"), built);
}

TEST_F(TitleMenuTest, OtherGamesSongsAreReadAMomentAfterTheMenuOpens) {
  bool to_read = true, link = false;
  int asked = 0;
  sys.functions.define(fn::OtherGames::ToRead, [&to_read] { return to_read; });
  sys.functions.define(fn::OtherGames::LinkUnderWay, [&link] { return link; });
  sys.functions.define(fn::OtherGames::AskOnMenu, [&asked] { ++asked; });
  host.screens.set_new_screen("ScreenTitleMenu");
  // Still the menu at 0.6 s and the loading screen at 0.8 s: the delay ends between the two.
  run_for(0.6);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  run_for(0.2);
  EXPECT_EQ(top_screen(), "ScreenQuorlavineOtherGamesLoad");
  // With a play link under way nothing is read and nothing asked; with nothing to read the
  // question is asked.
  link = true;
  host.screens.set_new_screen("ScreenTitleMenu");
  run_for(1);
  EXPECT_EQ(top_screen(), "ScreenTitleMenu");
  EXPECT_EQ(asked, 0);
  // link stays true, and with nothing to read the question is asked all the same. The count of 1
  // covers the whole test, as the earlier openings asked nothing.
  to_read = false;
  host.screens.set_new_screen("ScreenTitleMenu");
  run_for(1);
  EXPECT_EQ(asked, 1);
}

TEST_F(TitleMenuTest, BackGlidesTheLogoHomeToPressStart) {
  host.screens.set_new_screen("ScreenTitleMenu");
  run_for(0.5);
  host.input.press(PlayerNumber::P1, "Back");
  run_for(0.2);
  // The record is already written 0.2 s after the key, while the new top screen is checked only at
  // 0.7 s.
  const Transitions::Left& left = Transitions::Records(sys).left;
  EXPECT_EQ(left.name, "ScreenTitleMenu");
  EXPECT_TRUE(left.back);
  run_for(0.5);
  EXPECT_EQ(top_screen(), "ScreenPressStart");
  // PRESS START takes the logo over in place.
  EXPECT_DOUBLE_EQ(Alpha(find("Logo")), 1);
}

TEST_F(TitleMenuTest, TheFocusMovesBetweenTheCardsAndStartOpensTheFocusedOne) {
  host.screens.set_new_screen("ScreenTitleMenu");
  run_for(0.6);
  const auto* screen = TopChoiceScreen(host.screens);
  ASSERT_NE(screen, nullptr);
  // The focus is a position in this list, not a choice number: two steps right go from 0 to 2,
  // which is "3" and so the actor Choice3.
  EXPECT_EQ(screen->choices(), (std::vector<std::string>{"1", "2", "3", "4", "6", "7", "8"}));
  EXPECT_EQ(screen->focus(), 0);
  // The focused card stands in the middle of the fan, at full colour.
  const scene::Actor* play = &find("Choice1");
  const scene::Actor* options = &find("Choice3");
  EXPECT_DOUBLE_EQ(play->state().x, 0);
  host.input.press(PlayerNumber::P1, "MenuRight");
  host.input.press(PlayerNumber::P1, "MenuRight");
  run_for(0.6);
  EXPECT_EQ(screen->focus(), 2);
  EXPECT_DOUBLE_EQ(options->state().x, 0);
  EXPECT_LT(play->state().x, 0);
  EXPECT_DOUBLE_EQ(options->child_at(0)->state().corner(scene::Corner::TopLeft).r, 1);
  EXPECT_LT(play->child_at(0)->state().corner(scene::Corner::TopLeft).r, 1);
  host.input.press(PlayerNumber::P1, "Start");
  run_for(1);
  EXPECT_EQ(top_screen(), "ScreenOptionsService");
}

TEST_F(TitleMenuTest, EachChoiceLeadsWhereItsCardSaysAndCallsItsHook) {
  struct Case {
    // Steps right from the first card in the list 1,2,3,4,6,7,8. As 5 is left out, five steps
    // reach choice 7 and six reach 8.
    int rights;
    // Sends play and edit to the add-songs screen instead; the hook called stays the same.
    bool no_songs;
    std::string screen;
    std::string hook;
  };
  // PLAY goes through profile selection's step, which leads to the style here.
  for (const Case& c :
       {Case{0, false, "ScreenSelectStyle", "FromPlay"},
        Case{0, true, "ScreenQuorlavineAddSongs", "FromPlay"},
        Case{1, false, "ScreenEditMenu", "FromEdit"},
        Case{1, true, "ScreenQuorlavineAddSongs", "FromEdit"}, Case{3, false, "ScreenExit", ""},
        Case{5, false, "ScreenQuorlavineLibrary", "LibraryFromTitle"},
        Case{6, false, "ScreenQuorlavineRankings", ""}}) {
    SCOPED_TRACE(c.screen + " " + std::to_string(c.rights));
    std::vector<std::string> hooks;
    // Defined anew in each pass, because the lambdas refer to that pass's c and hooks.
    sys.functions.define(fn::AddSongs::None, [&c] { return c.no_songs; });
    sys.functions.define(fn::AddSongs::FromPlay, [&hooks] { hooks.push_back("FromPlay"); });
    sys.functions.define(fn::AddSongs::FromEdit, [&hooks] { hooks.push_back("FromEdit"); });
    sys.functions.define(fn::LibraryFromTitle, [&hooks] { hooks.push_back("LibraryFromTitle"); });
    host.screens.set_new_screen("ScreenTitleMenu");
    run_for(0.6);
    for (int i = 0; i < c.rights; ++i) host.input.press(PlayerNumber::P1, "MenuRight");
    host.input.press(PlayerNumber::P1, "Start");
    run_for(1);
    EXPECT_EQ(top_screen(), c.screen);
    // Comparing the whole list also catches a hook called twice or one that belongs to another
    // card.
    EXPECT_EQ(hooks,
              c.hook.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.hook});
  }
}

TEST_F(TitleMenuTest, MoneyMatchesOpenedFromTheMenuComeBackToIt) {
  int from_title = 0;
  // Has to be in place before the menu is built. With the list cut to "1,9", a single step right
  // reaches choice 9.
  sys.functions.define(fn::TitleChoices, [](const std::string&) { return std::string("1,9"); });
  sys.functions.define(fn::MoneyMatch::FromTitle, [&from_title] { ++from_title; });
  host.screens.set_new_screen("ScreenTitleMenu");
  run_for(0.6);
  host.input.press(PlayerNumber::P1, "MenuRight");
  host.input.press(PlayerNumber::P1, "Start");
  run_for(1);
  EXPECT_EQ(top_screen(), "ScreenQuorlavineMoneyMatches");
  EXPECT_EQ(from_title, 1);
}

}  // namespace
}  // namespace qlv
