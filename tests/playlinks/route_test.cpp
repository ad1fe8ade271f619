/*
 * Follows a play link's way through the game's screens: what holds it back, which screen comes
 * next, and where the game returns afterwards. Most tests ask the routing functions directly and
 * compare the screen name they give, so the screens between need not run; two tests press real
 * buttons on the option pages. Start leaves its plan in the module, as a pending step or a play,
 * and AfterSave, AfterLoad and LeaveSaving go on from there. Module and game are shared state, so
 * a test that begins a second story clears both first.
 */
#include "playlinks/route.hpp"

#include <gtest/gtest.h>

#include "online/sign_in_screen.hpp"
#include "platform/option_rows.hpp"
#include "players/later_subsystems.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/playlinks/play_link_fixture.hpp"

namespace qlv {
namespace {

struct Route : tests::PlayLinkGame {
  // A song of the library and its first chart.
  const Song* song() { return host.songs.songs().at(0); }
  // A second song, so that a check can tell the song a link set from the one that was current
  // before.
  const Song* other() { return host.songs.songs().at(1); }
  // The service's resting state built by hand, so no service has to answer. `under` is the screen
  // the card lies over, and Start chooses its route by it.
  PlayLinkState ready(const char* under, const char* who = "guest") {
    PlayLinkState st;
    st.State = "ready";
    st.Under = under;
    st.Stacked = true;
    // A guest is given the same profile ID as a profile, so between the two only Kind differs.
    st.Who =
        PlayLinkWho{.Kind = who, .Name = "", .Username = "", .Player = P1, .ProfileId = "00000001"};
    return st;
  }
  // Runs just one frame after the request. A test that needs the screen itself on top follows with
  // run_until_screen.
  void on(const char* screen) {
    host.screens.set_new_screen(screen);
    run_frames(1);
  }
  // One player on song selection, a link's song ready with its options asked for.
  void options_from_song_selection() {
    join({P1});
    host.game.set_current_song(song());
    host.game.set_current_steps(P1, &song()->steps[0]);
    on("ScreenSelectMusic");
    // A failed ASSERT here leaves only this helper, which is why its callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(playlinks::Start(sys.context<playlinks::PlayLinksContext>(),
                               ready("ScreenSelectMusic"), song(), &song()->steps[0], "options"),
              "ScreenPlayerOptions");
  }
  // Five seconds of frames, the most a screen takes to come.
  static constexpr int kScreenFrames = 300;
};

TEST_F(Route, WhatALinkWaitsFor) {
  struct Case {
    const char* name;
    const char* screen;
    // In order: P1 is in the game, course mode, event mode, a money match is live, a link's song
    // is under way.
    bool joined, course, event, match, play;
    // The game's QLVMode; empty means that none is set.
    const char* mode;
    // Why the link has to wait; empty means it is taken at once.
    const char* reason;
  };
  // Some rows differ in one thing only, which must then be the reason. The money match row is the
  // first row with the match added, and the workout in event mode is the last row with another
  // mode.
  const Case cases[] = {
      {"the title menu, nobody in", "ScreenTitleMenu", false, false, false, false, false, "", ""},
      {"nobody in, whatever the game's kind", "ScreenTitleMenu", false, true, false, false, false,
       "Workout", ""},
      {"a song's results", "ScreenEvaluationStage", true, false, true, false, false, "",
       "a song's results"},
      {"a profile being saved", "ScreenProfileSave", true, false, true, false, false, "",
       "a profile being saved"},
      {"new song folders being read", "ScreenQuorlavineReloadNew", true, false, true, false, false,
       "", "songs being read"},
      {"other games' songs being read", "ScreenQuorlavineOtherGamesLoad", true, false, true, false,
       false, "", "songs being read"},
      {"a money match on any screen", "ScreenTitleMenu", false, false, false, true, false, "",
       "a money match"},
      {"a link's song", "ScreenSelectMusic", true, false, true, false, true, "", "a link's song"},
      {"one player without event mode", "ScreenSelectMusic", true, false, false, false, false, "",
       "a game of another kind"},
      {"a workout in event mode", "ScreenSelectMusic", true, false, true, false, false, "Workout",
       "a game of another kind"},
      {"a course", "ScreenSelectMusic", true, true, true, false, false, "",
       "a game of another kind"},
      {"one player in event mode", "ScreenSelectMusic", true, false, true, false, false, "Dance",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.game.reset_game();
    if (c.joined) join({P1});
    host.game.set_course_mode(c.course);
    host.game.set_temporary_event_mode(c.event);
    // An empty mode is removed, so that none of an earlier row can stay, such as the second row's
    // "Workout".
    if (*c.mode)
      host.game.set_env("QLVMode", c.mode);
    else
      host.game.remove_env("QLVMode");
    // The function stays defined after this turn of the loop, so the lambda holds its own copy of
    // the flag.
    const bool match = c.match;
    sys.functions.define(fn::MoneyMatch::Live, [match] { return match; });
    // An empty LinkPlay is enough: that a play exists is what holds the next link back.
    if (c.play)
      module().play = playlinks::LinkPlay{};
    else
      module().play.reset();
    on(c.screen);
    // No reason comes back as an empty optional, which value_or turns into the table's "".
    EXPECT_EQ(playlinks::PlayLinkBusy(sys.context<playlinks::PlayLinksContext>()).value_or(""),
              c.reason);
  }
}

TEST_F(Route, ALinkFoundOnEachKindOfMenu) {
  struct Case {
    const char* name;
    bool joined;
    const char* under;
    const char* who;
    const char* next;
    // What is left to do after the save screen: "here" goes on with the game under way, "fresh" is
    // for a profile that is not in it. Empty means that Start began the play itself.
    const char* pending;
  };
  const Case cases[] = {
      {"song selection, one player", true, "ScreenSelectMusic", "guest", "ScreenGameplay", ""},
      {"the options asked for", true, "ScreenSelectMusic", "guest", "ScreenPlayerOptions", ""},
      {"another menu, one player", true, "ScreenTitleMenu", "guest", "ScreenQuorlavinePlayLinkSave",
       "here"},
      {"a profile not in the game", true, "ScreenSelectMusic", "profile",
       "ScreenQuorlavinePlayLinkSave", "fresh"},
      {"nobody in", false, "ScreenTitleMenu", "guest", "ScreenQuorlavinePlayLinkLoad", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.game.reset_game();
    // The first two rows leave a play behind, which would otherwise still be there for the rows
    // after them.
    module() = playlinks::PlayLinkModule{};
    if (c.joined) join({P1});
    // The row's name picks the action, so renaming that row would silently turn it into "play".
    const std::string go = std::string(c.name) == "the options asked for" ? "options" : "play";
    const std::string next = playlinks::Start(sys.context<playlinks::PlayLinksContext>(),
                                              ready(c.under, c.who), song(), &song()->steps[0], go);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(module().pending ? module().pending->kind : "", c.pending);
    if (!*c.pending) {
      ASSERT_TRUE(module().play);
      // With nobody in, the play exists but its song is not current yet: AfterLoad sets it once
      // the load screen asks.
      EXPECT_EQ(host.game.current_song(), c.joined ? song() : nullptr);
      EXPECT_EQ(module().play->ready, go == "options");
    }
  }
}

TEST_F(Route, TheStepsThatChangeTheGameDoTheirWorkOnce) {
  join({P1});
  // A song other than the link's, so that what the play remembers can be told from what it sets.
  host.game.set_current_song(other());
  // One more song of the game under way, after the profile is saved: asked three times.
  on("ScreenTitleMenu");
  ASSERT_EQ(playlinks::Start(sys.context<playlinks::PlayLinksContext>(), ready("ScreenTitleMenu"),
                             song(), &song()->steps[0], "play"),
            "ScreenQuorlavinePlayLinkSave");
  // The first call makes the link's song current. If a later call did the work again, it would
  // remember song() as the song before, and the check on was.song below would fail.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()), "ScreenGameplay");
  ASSERT_TRUE(module().play);
  EXPECT_TRUE(module().play->continues);
  EXPECT_EQ(module().play->was.song, other());
  EXPECT_EQ(host.game.current_song(), song());
  // A fresh game: the song is set once however often the load screen asks.
  module() = playlinks::PlayLinkModule{};
  host.game.reset_game();
  EXPECT_EQ(playlinks::Start(sys.context<playlinks::PlayLinksContext>(), ready("ScreenTitleMenu"),
                             song(), &song()->steps[0], "play"),
            "ScreenQuorlavinePlayLinkLoad");
  // Player and mode are set by Start itself, before the load screen asks anything.
  EXPECT_TRUE(host.game.is_human_player(P1));
  EXPECT_EQ(host.game.env("QLVMode"), "Dance");
  EXPECT_EQ(playlinks::AfterLoad(sys.context<playlinks::PlayLinksContext>()), "ScreenGameplay");
  // Changes the song between two asks: if the second AfterLoad set it again, song() would be back.
  host.game.set_current_song(other());
  EXPECT_EQ(playlinks::AfterLoad(sys.context<playlinks::PlayLinksContext>()), "ScreenGameplay");
  EXPECT_EQ(host.game.current_song(), other());
  // Nothing pending: the title menu.
  module() = playlinks::PlayLinkModule{};
  EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()),
            sys.branch.ask("TitleMenu"));
  EXPECT_EQ(playlinks::AfterLoad(sys.context<playlinks::PlayLinksContext>()),
            sys.branch.ask("TitleMenu"));
}

TEST_F(Route, AfterTheSongTheCardAndBackWhereTheGameWas) {
  join({P1});
  on("ScreenSelectMusic");
  // A song song selection would not open on by itself.
  const Song* was = host.songs.songs().back();
  // The test needs three different songs: the one before, the first link's and the second link's.
  // If two were the same, a wrong way back could pass unseen.
  ASSERT_NE(was, other());
  host.game.set_current_song(was);
  ASSERT_EQ(playlinks::Start(sys.context<playlinks::PlayLinksContext>(), ready("ScreenSelectMusic"),
                             song(), &song()->steps[0], "play"),
            "ScreenGameplay");
  // Backing out of the song, or its results' profile save, lead to the card.
  EXPECT_EQ(sys.branch.ask("PlayLinkBackFromGameplay"), "ScreenQuorlavinePlayLink");
  EXPECT_EQ(sys.branch.ask("AfterProfileSave"), "ScreenQuorlavinePlayLink");
  // A second link from the card keeps the first link's way back.
  EXPECT_EQ(
      playlinks::Start(sys.context<playlinks::PlayLinksContext>(),
                       ready("ScreenQuorlavinePlayLink"), other(), &other()->steps[0], "play"),
      "ScreenQuorlavinePlayLinkSave");
  // The card is not song selection, so with a player in the game the second link goes through the
  // save screen first.
  EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()), "ScreenGameplay");
  // Had the second link noted its own way back, this would be song(), the first link's song.
  EXPECT_EQ(module().play->was.song, was);
  // Done: song selection with the song it had, its wheel opening on it.
  EXPECT_EQ(playlinks::LeaveSaving(sys.context<playlinks::PlayLinksContext>()),
            sys.branch.ask("SelectMusicOrCourse"));
  // This game was under way before the link, so leaving needs no save: the play is dropped and the
  // earlier song put back in one step.
  EXPECT_FALSE(module().play);
  EXPECT_EQ(host.game.current_song(), was);
  on("ScreenSelectMusic");
  run_until_screen("ScreenSelectMusic", kScreenFrames);
  ASSERT_NE(host.wheel.chosen(), nullptr);
  EXPECT_EQ(host.wheel.chosen()->song, was);
  // The same branch named the card while the play stood; without it, the usual way back applies.
  EXPECT_EQ(sys.branch.ask("PlayLinkBackFromGameplay"), sys.branch.ask("SelectMusicOrCourse"));
}

TEST_F(Route, OptionsFromTheCardAndTheWayOut) {
  // A fresh game whose options were opened: leaving saves the profile first.
  on("ScreenTitleMenu");
  ASSERT_EQ(playlinks::Start(sys.context<playlinks::PlayLinksContext>(), ready("ScreenTitleMenu"),
                             song(), &song()->steps[0], "options"),
            "ScreenQuorlavinePlayLinkLoad");
  EXPECT_EQ(playlinks::AfterLoad(sys.context<playlinks::PlayLinksContext>()),
            "ScreenPlayerOptions");
  EXPECT_TRUE(playlinks::Ready(sys.context<playlinks::PlayLinksContext>()));
  EXPECT_EQ(playlinks::OptionsCodes(sys.context<playlinks::PlayLinksContext>()), "LinkBack");
  EXPECT_EQ(sys.branch.ask("PlayLinkBackFromOptions"), "ScreenQuorlavinePlayLink");
  // The chosen page is not opened: the call returns false and only notes the name in options_next.
  EXPECT_FALSE(playlinks::OptionsNextChosen(sys.context<playlinks::PlayLinksContext>(),
                                            "ScreenPlayerOptions2"));
  EXPECT_EQ(module().options_next, "ScreenPlayerOptions2");
  // Back out of the song before playing it: the Ready-again card becomes the after-song card.
  EXPECT_EQ(sys.branch.ask("PlayLinkBackFromGameplay"), "ScreenQuorlavinePlayLink");
  // Asking the branch for the way back from gameplay is not a plain query: it also ends the ready
  // state that held a few lines above.
  EXPECT_FALSE(playlinks::Ready(sys.context<playlinks::PlayLinksContext>()));
  // Options open again on their first page, although the second was the last one chosen.
  EXPECT_EQ(playlinks::OptionsAgain(sys.context<playlinks::PlayLinksContext>()),
            "ScreenPlayerOptions");
  // Unlike a game that was under way before, one the link began ends here: its profile is saved,
  // then comes the title menu.
  EXPECT_EQ(playlinks::LeaveSaving(sys.context<playlinks::PlayLinksContext>()),
            "ScreenQuorlavinePlayLinkSave");
  EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()),
            sys.branch.ask("TitleMenu"));
  // Asking twice gives the same answer, so a repeated ask from the save screen does no harm.
  EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()),
            sys.branch.ask("TitleMenu"));
  EXPECT_FALSE(module().play);
}

// Back on the options opened from the card leaves as Start does, every row taken: the first page
// for the card, a later page for the page before.
TEST_F(Route, BackOnTheLinksOptionsLeadsToTheCardOrThePageBefore) {
  ASSERT_NO_FATAL_FAILURE(options_from_song_selection());
  // A known start value, so that the change made on the first page shows at the end.
  sys.player(P1).ActiveModifiers.Mini = "0%";
  // Later page first: Back from ScreenPlayerOptions2 leads to ScreenPlayerOptions, and Back from
  // there to the card.
  for (const char* page : {"ScreenPlayerOptions2", "ScreenPlayerOptions"}) {
    SCOPED_TRACE(std::string("from ") + page);
    on(page);
    run_until_screen(page, kScreenFrames);
    // Back takes the rows as Start does: a smaller note field chosen on the first page stays.
    if (std::string(page) == "ScreenPlayerOptions")
      for (const char* button : {"MenuDown", "MenuDown", "MenuRight"}) {
        // One frame for each press, so that the three are taken one after another: two rows down,
        // then one step to the right.
        host.input.press(P1, button);
        run_frames(1);
      }
    host.input.press(P1, "Back");
    run_until_screen(std::string(page) == "ScreenPlayerOptions" ? "ScreenQuorlavinePlayLink"
                                                                : "ScreenPlayerOptions",
                     kScreenFrames);
  }
  EXPECT_NE(sys.player(P1).ActiveModifiers.Mini, "0%");
}

// The options from the card say what they do for the link: the exit row plays the song, and on it
// the explanation says so and where Back goes.
TEST_F(Route, TheLinksOptionsSayWhatTheyDoForTheLink) {
  ASSERT_NO_FATAL_FAILURE(options_from_song_selection());
  on("ScreenPlayerOptions");
  run_until_screen("ScreenPlayerOptions", kScreenFrames);
  auto* list = host.screens.top<OptionListScreen>();
  ASSERT_NE(list, nullptr);
  // A missing frame or path gives "(none)", so the check fails with a readable difference and no
  // null is followed.
  auto text = [&](scene::Frame* from, const char* path) {
    const auto* t = from ? scene::FindPathAs<scene::Text>(from, path) : nullptr;
    return t ? t->text() : std::string("(none)");
  };
  host.input.press(P1, "MenuUp");  // round to the exit row
  // The exit row's number equals row_count(), and MenuUp from the top row wraps round to it.
  run_until(
      "the exit row", [&] { return list->current_row(P1) == list->row_count(); }, 30);
  ASSERT_EQ(list->current_row(P1), list->row_count());
  EXPECT_EQ(text(list->container(), "Exit/Title"), S("OptionsPlay"));
  EXPECT_EQ(text(host.screens.top_frame(), "Explanation"),
            S("OptionsPlayLine") + " " + S("OptionsBackCard"));
}

TEST_F(Route, TheCardsSignInLeavesTheGameUnderWay) {
  // With nobody in there is nothing to save, so the sign-in opens directly, set to add a profile
  // and to come back to the card.
  EXPECT_EQ(playlinks::StartSignIn(sys.context<playlinks::PlayLinksContext>()),
            "ScreenQuorlavineSignIn");
  EXPECT_TRUE(module().signing_in);
  ASSERT_TRUE(online::SignInTargetOf(sys.context<online::OnlineContext>()));
  EXPECT_TRUE(online::SignInTargetOf(sys.context<online::OnlineContext>())->add);
  EXPECT_EQ(online::SignInTargetOf(sys.context<online::OnlineContext>())->back,
            "ScreenQuorlavinePlayLink");
  module() = playlinks::PlayLinkModule{};
  join({P1});
  EXPECT_EQ(playlinks::StartSignIn(sys.context<playlinks::PlayLinksContext>()),
            "ScreenQuorlavinePlayLinkSave");
  EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()),
            "ScreenQuorlavineSignIn");
  // The step after the save also ended the game, so P1 has to join again for the pass below.
  EXPECT_FALSE(host.game.is_human_player(P1));
  join({P1});
  // A pass takes the same way through the save, but then returns to the card and opens no sign-in
  // screen.
  EXPECT_EQ(playlinks::StartPass(sys.context<playlinks::PlayLinksContext>()),
            "ScreenQuorlavinePlayLinkSave");
  EXPECT_EQ(playlinks::AfterSave(sys.context<playlinks::PlayLinksContext>()),
            "ScreenQuorlavinePlayLink");
  EXPECT_FALSE(host.game.is_human_player(P1));
}

}  // namespace
}  // namespace qlv
