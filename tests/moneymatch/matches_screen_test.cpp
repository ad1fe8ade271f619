// The Money Matches screen against the running local service: a whole match from the challenge
// to the result card, a new challenge through the friend and terms views, a side-by-side
// question that only the challenged player's controls answer, and the routing in and out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/paint/painter.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "look/screen_form.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/screens/matches_screen.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/screens/subtitle.hpp"
#include "songselect/wheel_menu.hpp"
#include "tests/moneymatch/fixture.hpp"
#include "tests/moneymatch/live_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/qr_decode.hpp"

namespace qlv::tests {
namespace {

using moneymatch::CardLayout;
using moneymatch::MatchesScreen;

// The screen and its card, over a fixture of the money matches.
template <class Base>
struct ScreenOn : Base {
  using Base::Base;
  // Looks the text up in the running theme, so an expected string comes from the same place as the
  // drawn one and a rewording of the theme breaks no test. Base is a template parameter, so its
  // members are reached through this->.
  std::string word(const char* key) { return this->cx().theme.get_string("QLVMoneyMatch", key); }
  // Null until the matches screen has been made. open_screen and heading_is check for that; card()
  // and the tests that follow open_screen use the pointer as it is.
  std::shared_ptr<MatchesScreen> screen() {
    // The word template is needed because cx() depends on Base: without it the < after part would
    // be read as less-than.
    return this->cx().template part<Look::ScreenSlot<MatchesScreen>>().screen;
  }
  // Returns nothing because a gtest ASSERT may stand only in a void function. Whatever decides the
  // first view, such as a challenge, a hand-off or a list already read, has to be in place before
  // this call.
  void open_screen() {
    this->host.screens.set_new_screen(moneymatch::kMatchesScreen);
    ASSERT_TRUE(this->pump([&] { return screen() != nullptr; }));
    // The extra half second also carries a card past its first moment, in which it doesn't yet
    // take Back.
    this->run_for(0.5);
  }
  // Gives what the card last drew, not what the model holds, so a change in the service shows here
  // only after frames have run. That is why most checks on it come after a pump.
  const moneymatch::MoneyMatchCardLook& card() { return screen()->card()->drawn(); }
  // The labels from left to right. The card's focus and ButtonAt count the same buttons from 1, so
  // out[0] is button 1.
  std::vector<std::string> buttons() {
    std::vector<std::string> out;
    for (const auto& b : card().buttons) out.push_back(b.text);
    return out;
  }
  // Waits for the heading instead of comparing it at once, because news from the service reaches
  // the card some frames later. The null check comes first, as card() goes through the screen.
  bool heading_is(const std::string& text) {
    return this->pump([&] { return screen() && card().heading == text; });
  }
};

struct MatchesScreenTest : ScreenOn<MoneyMatchTest> {
  MatchesScreenTest() : ScreenOn(kLandscape, true) {}
  // Ends only once anna's match list has been read, so that a test starts from a known list and
  // not from one still on its way.
  void sign_in_anna() {
    join({P1});
    ASSERT_TRUE(sign_in(P1, "anna"));
    ASSERT_TRUE(pump([&] { return moneymatch::ReadingOf(cx()).loaded.contains("anna"); }));
  }
  // The result points into the vector passed in. Keep that vector in a local: a row found in a
  // temporary, or in one assigned anew since, is gone. No match gives null.
  const Look::ListRow* row_of(const std::vector<Look::ListRow>& rows, const std::string& key) {
    for (const Look::ListRow& r : rows)
      if (r.key == key) return &r;
    return nullptr;
  }
  // False both for a current match that isn't dropped and for no current match at all, so its
  // negation alone doesn't prove the game is back in a room.
  bool live_current_dropped() {
    const std::optional<moneymatch::CurrentMatch>& c = moneymatch::LiveOf(cx()).current;
    return c && c->dropped;
  }
  // Paints the whole screen at the display's own size and decodes the codes found in the picture.
  // This proves that a code can be read as drawn, which comparing code_url alone can't.
  std::vector<std::string> painted_codes() {
    const double w = host.display.width(), h = host.display.height();
    host::Painter painter{host.fonts, host.textures, host.log};
    return DecodeQrCodes(painter.paint(host.screens.picture_trees(), w, h, int(w), int(h)));
  }
};

TEST_F(MatchesScreenTest, AWholeMatchFromTheChallengeToTheResultCard) {
  sign_in_anna();
  // The challenger comes first, then the challenged player: bo asks, so anna is the one who has to
  // answer.
  const std::string id = mm().challenge("bo", "anna", "online");
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "challenged"; }));
  open_screen();
  // The one match that needs anna opens at once, on its answer card.
  ASSERT_EQ(screen()->view(), MatchesScreen::View::Card);
  EXPECT_EQ(card().heading, word("ChallengeHeading"));
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Accept"), word("Decline"), word("Back")}));
  EXPECT_EQ(card().focus, 1);
  EXPECT_EQ(screen()->subtitle(), FormatPrintf(word("HereOne"), {Value("Anna")}));

  // A tap on Accept presses it, and nothing else takes the tap.
  const moneymatch::CardGrid& g = screen()->card()->grid();
  // Three buttons stand 216 apart around the middle of the display, so the first is centred 216 to
  // the left of it. The point 108 to the left falls in the gap between the first two, where
  // ButtonAt gives nothing.
  const double tap_x = host.display.width() / 2 - 216;
  // The grid's offsets are measured from the top of the card, so the layout's card_top is added to
  // get a place on the display.
  const double tap_y = screen()->layout().card_top + g.buttons;
  EXPECT_EQ(screen()->card()->ButtonAt(tap_x, tap_y), 1);
  EXPECT_EQ(screen()->card()->ButtonAt(host.display.width() / 2 - 108, tap_y), std::nullopt);
  host.input.tap(tap_x, tap_y);
  run_frames(1);
  EXPECT_TRUE(host.touch.gesture_handled());
  // The state is the model's and the heading is the card's. Each is waited for in turn, since the
  // card redraws after the state has moved.
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "approving"; }));
  ASSERT_TRUE(heading_is(word("ApproveHeading")));
  EXPECT_EQ(card().layout, CardLayout::Code);
  const std::string url = moneymatch::View(cx(), id, "anna")->approve_url;
  EXPECT_EQ(card().code_url, url);
  run_for(0.5);
  // Exactly one code may be on the screen, and it has to decode to the address in anna's own view.
  EXPECT_EQ(painted_codes(), std::vector<std::string>{url});

  // The two approvals come one at a time to show both cards: after anna's alone the heading names
  // bo, and after bo's too the stakes are being held.
  ASSERT_TRUE(mm().approve_stake(id, "anna"));
  ASSERT_TRUE(heading_is(FormatPrintf(word("ApprovedHeading"), {Value("bo")})));
  ASSERT_TRUE(mm().approve_stake(id, "bo"));
  ASSERT_TRUE(heading_is(word("HoldingHeading")));
  EXPECT_EQ(buttons(), std::vector<std::string>{word("Back")});
  ASSERT_TRUE(mm().take_live(id));
  ASSERT_TRUE(heading_is(word("LiveHeading")));
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Play"), word("Back")}));

  ASSERT_TRUE(mm().play(id, "anna", 1, 9512));
  ASSERT_TRUE(mm().play(id, "bo", 1, 9020));
  ASSERT_TRUE(mm().settle(id, "anna"));
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "settling"; }));
  // The state can reach settling before the card has drawn it, so the score layout has its own
  // wait.
  ASSERT_TRUE(pump([&] { return card().layout == CardLayout::Scores; }));
  ASSERT_TRUE(card().clock.has_value());
  EXPECT_EQ(card().clock->color, Look::Colors.Gold);
  ASSERT_TRUE(mm().finish(id));
  // The clock line is gold while the match settles and green once it has finished. It is tested
  // for being there first, as the card may be drawn without one while the pump runs.
  ASSERT_TRUE(pump([&] { return card().clock && card().clock->color == Look::Colors.Green; }));
  // Anna's side is the first: index 0 in status, but number 1 in winner, which counts sides from
  // 1.
  EXPECT_EQ(card().status[0]->text, word("SideWinner"));
  EXPECT_EQ(card().scores->winner, 1);
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Continue"), word("Rematch")}));
  // The rematch note stands while Rematch has the cursor.
  EXPECT_TRUE(card().note.empty());
  host.screens.press(P1, "Right");
  run_frames(2);
  EXPECT_EQ(card().note, FormatPrintf(word("RematchNote"), {Value("bo")}));

  // Back on a finished match's card leads to the list, not out of the screen.
  host.screens.press(P1, "Back");
  ASSERT_TRUE(pump([&] { return screen()->view() == MatchesScreen::View::List; }));
  const std::vector<Look::ListRow> rows = screen()->ListRows();
  const Look::ListRow* past = row_of(rows, "match " + id);
  ASSERT_NE(past, nullptr);
  EXPECT_EQ(past->group, "past");
  EXPECT_TRUE(past->dim);
}

TEST_F(MatchesScreenTest, ANewChallengeGoesThroughTheFriendAndTheTerms) {
  sign_in_anna();
  open_screen();
  // With no match that needs anna, the screen opens on the list and not on a card.
  ASSERT_EQ(screen()->view(), MatchesScreen::View::List);
  std::vector<Look::ListRow> rows = screen()->ListRows();
  const Look::ListRow* online = row_of(rows, "new online");
  ASSERT_NE(online, nullptr);
  // A row that can't be pressed carries an empty action, so this is checked before the call.
  ASSERT_TRUE(online->action);
  EXPECT_TRUE(online->focus);
  online->action(P1);
  ASSERT_TRUE(pump([&] { return screen()->view() == MatchesScreen::View::Who; }));
  // The view changes before the friends have been read, so the rows are taken only after loading
  // has ended.
  ASSERT_TRUE(pump([&] { return !screen()->setup().loading; }));
  rows = screen()->WhoRows();
  const Look::ListRow* bo = row_of(rows, "friend bo");
  ASSERT_NE(bo, nullptr);
  bo->action(P1);
  ASSERT_TRUE(pump([&] { return screen()->view() == MatchesScreen::View::Terms; }));
  rows = screen()->TermsRows();
  for (const char* key : {"stake", "songs", "scoring", "send", "back"})
    EXPECT_NE(row_of(rows, key), nullptr) << key;
  // The stake stops at its smallest; the songs wrap.
  row_of(rows, "stake")->adjust(-1);
  // The rows are a snapshot: adjust changes the setup, and the new value shows only in rows built
  // afterwards.
  rows = screen()->TermsRows();
  EXPECT_EQ(row_of(rows, "stake")->value, FormatPrintf(word("Each"), {Value("$1.00")}));
  // The counts offered wrap: one on from the last is the first.
  const std::vector<int> offered = screen()->setup().options->songs;
  // With a single count the first is also the last, and the wrap below would prove nothing.
  ASSERT_GE(offered.size(), 2u);
  // Steps to the last count from wherever the setup starts. With 1, 3 and 5 offered and 3 chosen,
  // one step reaches 5 and the next one, after the loop, wraps to 1.
  while (screen()->setup().songs != offered.back()) {
    row_of(rows, "songs")->adjust(1);
    rows = screen()->TermsRows();
  }
  row_of(rows, "songs")->adjust(1);
  rows = screen()->TermsRows();
  EXPECT_EQ(screen()->setup().songs, offered.front());
  row_of(rows, "send")->action(P1);
  ASSERT_TRUE(pump([&] { return screen()->view() == MatchesScreen::View::Card; }));
  ASSERT_TRUE(heading_is(word("SentHeading")));
  const std::string id = *screen()->card_id();
  // The challenger's card carries the approval code while the challenge still waits for its
  // answer. The challenged player, in the test above, gets a code only after Accept.
  EXPECT_EQ(state(id, "anna"), "challenged");
  EXPECT_EQ(card().layout, CardLayout::Code);
  EXPECT_EQ(card().code_url, moneymatch::View(cx(), id, "anna")->approve_url);
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("CancelMatch"), word("Back")}));
}

TEST_F(MatchesScreenTest, OnlyTheChallengedPlayersControlsAnswerASideBySideChallenge) {
  sign_in_both();
  bool taken = false;
  moneymatch::MoneyMatchTerms terms;
  terms.opponent = "bo";
  terms.currency = "USD";
  // The stake is in the currency's minor units: 200 in USD is $2.00 from each side.
  terms.stake_minor = 200;
  terms.mode = moneymatch::MatchMode::Local;
  // The answer comes later, through the callback, which writes to a local of this test. The pump
  // that follows has to see it before the test goes on.
  moneymatch::Challenge(
      cx(), here("anna"), terms,
      [&](bool ok, const moneymatch::MoneyMatchView*, const auto&) { taken = ok; });
  ASSERT_TRUE(pump([&] { return taken; }));
  open_screen();
  ASSERT_EQ(screen()->view(), MatchesScreen::View::Card);
  // The card belongs to the player who has to answer, here player 2, though player 1 sent the
  // challenge.
  EXPECT_EQ(screen()->card_state().who, P2);
  const std::string id = *screen()->card_id();
  // Player 1's Start and a tap on the focused button do nothing.
  const std::vector<std::string> before = buttons();
  host.screens.press(P1, "Start");
  run_frames(3);
  // A press that was taken would have started a request, so an idle request is the sign that the
  // button was ignored.
  EXPECT_FALSE(screen()->request().busy);
  const moneymatch::CardGrid& g = screen()->card()->grid();
  const moneymatch::MatchesLayout& l = screen()->layout();
  host.input.tap(host.display.width() / 2, l.card_top + g.buttons);
  run_frames(3);
  EXPECT_FALSE(screen()->request().busy);
  EXPECT_EQ(state(id, "bo"), "challenged");
  EXPECT_EQ(buttons(), before);
  // The challenger's Back withdraws the challenge.
  host.screens.press(P1, "Back");
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "cancelled"; }));
}

// Side by side, the side with fewer stages sets the limit: with 2 and 5 left only 1 fits, with 5
// and 3 left 1 and 3 do, and with none on one side nothing is offered. An empty offer falls back
// to 1, 3 and 5 before the limit applies. Event mode and online play lift the limit.
TEST(MoneyMatchSongChoices, SideBySideOnlyTheCountsBothSidesHaveStagesFor) {
  struct Case {
    std::vector<int> offered;  // none: the service said nothing
    moneymatch::StagesLeft left;
    std::vector<int> choices;
  };
  const Case cases[] = {
      {{1, 3, 5}, {true, false, 2, 5}, {1}},
      {{1, 3, 5}, {true, false, 5, 3}, {1, 3}},
      {{1, 3, 5}, {true, false, 5, 5}, {1, 3, 5}},
      {{1, 3, 5}, {true, false, 0, 5}, {}},
      {{}, {true, false, 3, 3}, {1, 3}},
      {{1, 3, 5}, {true, true, 1, 1}, {1, 3, 5}},    // event mode: every count
      {{1, 3, 5}, {false, false, 1, 0}, {1, 3, 5}},  // online: every count
      {{}, {false, false, 0, 0}, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    // The cases have no names, so a failure is told apart by its two flags and the stages left on
    // each side.
    SCOPED_TRACE(testing::Message() << c.left.side_by_side << c.left.event_mode << " " << c.left.p1
                                    << "/" << c.left.p2);
    EXPECT_EQ(moneymatch::SongChoicesOf(c.offered, c.left), c.choices);
  }
}

TEST_F(MatchesScreenTest, ASideBySideChallengeOffersOnlyTheSongsBothSidesHaveStagesFor) {
  // Two stages each as the players join; player 2 bought three more.
  host.prefs.set("SongsPerPlay", 2);
  // The preference has to be set before this call, since the stages are handed out as the players
  // join. Player 1 then has 2, and player 2 has 2 + 3 = 5 after the loop below.
  sign_in_both();
  for (int i = 0; i < 3; ++i) host.game.add_stage_to_player(P2);
  open_screen();
  ASSERT_EQ(screen()->view(), MatchesScreen::View::List);
  std::vector<Look::ListRow> rows = screen()->ListRows();
  // This local hides the fixture's here() for the rest of the test.
  const Look::ListRow* here = row_of(rows, "new here");
  ASSERT_NE(here, nullptr);
  ASSERT_TRUE(here->action);
  here->action(P1);
  // The opponent is the other player at this machine, so the friend view is passed over.
  ASSERT_TRUE(pump([&] { return screen()->view() == MatchesScreen::View::Terms; }));
  // The offered counts come with the options, which may arrive after the view has opened. Until
  // then there is nothing to fit the chosen count to.
  ASSERT_TRUE(pump([&] { return screen()->setup().options.has_value(); }));
  rows = screen()->TermsRows();
  // The service offers 1, 3 and 5 songs: only one fits in the two stages player 1 has left, and
  // the chosen three becomes one.
  ASSERT_NE(row_of(rows, "songs"), nullptr);
  EXPECT_EQ(row_of(rows, "songs")->value, moneymatch::SongsText(cx().theme, 1));
  EXPECT_EQ(screen()->setup().songs, 1);
  // With one count left, a step wraps onto itself: 1 stays 1.
  row_of(rows, "songs")->adjust(1);
  EXPECT_EQ(screen()->setup().songs, 1);
  EXPECT_NE(row_of(rows, "send"), nullptr);
  // In event mode stages don't run out: every count again.
  host.prefs.set("EventMode", true);
  rows = screen()->TermsRows();
  // One on from 1 in the full list is 3. Were the list still cut down to 1, this step would stay
  // where it is.
  row_of(rows, "songs")->adjust(1);
  EXPECT_EQ(screen()->setup().songs, 3);
}

TEST_F(MatchesScreenTest, APlayerInAMatchStartsNoOtherAndTheRowSaysWhatTheMatchNeeds) {
  sign_in_anna();
  const std::string id = mm().challenge("bo", "anna", "online");
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "challenged"; }));
  bool taken = false;
  moneymatch::Accept(cx(), here("anna"), id,
                     [&](bool ok, const moneymatch::MoneyMatchView*, const auto&) { taken = ok; });
  // The answer to Accept and the news of the new state may come in either order, so both are
  // waited for.
  ASSERT_TRUE(pump([&] { return taken && state(id, "anna") == "approving"; }));
  open_screen();
  ASSERT_EQ(screen()->view(), MatchesScreen::View::Card);
  EXPECT_EQ(card().heading, word("ApproveHeading"));
  // The list's rows can be built while the card is the view showing, so both are checked without
  // leaving the card.
  const std::vector<Look::ListRow> rows = screen()->ListRows();
  const Look::ListRow* match = row_of(rows, "match " + id);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->text, word("RowApprove"));
  ASSERT_TRUE(match->tag.has_value());
  EXPECT_EQ(match->tag->text, word("Tag_approve"));
  EXPECT_EQ(match->group, "open");
  const Look::ListRow* online = row_of(rows, "new online");
  ASSERT_NE(online, nullptr);
  // The row for a new match stays in the list as information only: no action, and a value that
  // says why.
  EXPECT_TRUE(online->info);
  EXPECT_FALSE(online->action);
  EXPECT_EQ(online->value, word("NewBusyValue"));
  // The match needing anna comes first, then the new-match row, then Back.
  EXPECT_EQ(rows.front().key, "match " + id);
  EXPECT_EQ(rows.back().key, "back");
}

TEST_F(MatchesScreenTest, TheForfeitQuestionTakesOnlyTheAskingPlayersControls) {
  sign_in_both();
  bool taken = false;
  moneymatch::MoneyMatchTerms terms;
  terms.opponent = "bo";
  terms.currency = "USD";
  terms.stake_minor = 200;
  terms.mode = moneymatch::MatchMode::Local;
  moneymatch::Challenge(
      cx(), here("anna"), terms,
      [&](bool ok, const moneymatch::MoneyMatchView*, const auto&) { taken = ok; });
  ASSERT_TRUE(pump([&] { return taken; }));
  const std::string id = mm().ids().back();
  // The flag is used again for the second request. Left true, the next pump would return at once,
  // before bo's acceptance was in.
  taken = false;
  moneymatch::Accept(cx(), here("bo"), id,
                     [&](bool ok, const moneymatch::MoneyMatchView*, const auto&) { taken = ok; });
  ASSERT_TRUE(pump([&] { return taken; }));
  ASSERT_TRUE(mm().approve_stake(id, "anna"));
  ASSERT_TRUE(mm().approve_stake(id, "bo"));
  ASSERT_TRUE(mm().take_live(id));
  // Waits on bo's view, as bo is the one who asks to leave below.
  ASSERT_TRUE(pump([&] { return state(id, "bo") == "live"; }));
  // The match is played here, side by side, and bo's Back on song selection asks to leave it.
  sys.functions.define(fn::MoneyMatch::LocalLive, [] { return true; });
  moneymatch::StoreOf(cx()).current = id;
  // The hand-off has to be filled before the screen opens: the mode asks for the leave question,
  // and leaving names the only player whose controls may answer it.
  moneymatch::HandOffOf(cx()).open_mode = moneymatch::OpenMode::Leave;
  moneymatch::HandOffOf(cx()).leaving = P2;
  open_screen();
  ASSERT_EQ(screen()->card_id(), id);
  EXPECT_EQ(card().heading, FormatPrintf(word("LeaveHeadingHere"), {Value("bo")}));
  EXPECT_TRUE(card().pink);
  // Keep playing comes first and has the focus, so a forfeit takes two presses: Right, then Start.
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("KeepPlaying"), word("Forfeit")}));
  EXPECT_EQ(screen()->card_state().who, P2);
  // Player 1's buttons and any tap leave the question as it stands.
  host.screens.press(P1, "Right");
  run_frames(2);
  EXPECT_EQ(card().focus, 1);
  const moneymatch::CardGrid& g = screen()->card()->grid();
  const double y = screen()->layout().card_top + g.buttons;
  // Two buttons 216 apart have their centres 108 to each side of the middle, so the two taps land
  // on both of them.
  for (double x : {host.display.width() / 2 - 108, host.display.width() / 2 + 108}) {
    host.input.tap(x, y);
    run_frames(2);
  }
  EXPECT_FALSE(screen()->request().busy);
  EXPECT_EQ(state(id, "bo"), "live");
  // Bo's own controls forfeit: the result card follows, anna the winner.
  host.screens.press(P2, "Right");
  run_frames(2);
  EXPECT_EQ(card().focus, 2);
  host.screens.press(P2, "Start");
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "settling"; }));
  // The amount is a single stake, $2.00, and not the $4.00 of both together.
  ASSERT_TRUE(heading_is(FormatPrintf(word("WinsHeading"), {Value("Anna"), Value("$2.00")})));
  // Index 1 is bo's side, the one that left.
  EXPECT_EQ(card().status[1]->text, word("SideLeft"));
  // The forfeit's own answer, which may come after the match's news, opens the result.
  EXPECT_TRUE(
      pump([&] { return moneymatch::HandOffOf(cx()).open_mode == moneymatch::OpenMode::Result; }));
}

TEST_F(MatchesScreenTest, AnOnlineCardOutOfTheRoomOffersToPlayOrToRejoin) {
  sign_in_both();
  const std::string id = live_match(moneymatch::MatchMode::Online, 3);
  ASSERT_FALSE(id.empty());
  // Names the match whose card the screen is to open on.
  moneymatch::HandOffOf(cx()).open_id = id;
  open_screen();
  ASSERT_EQ(screen()->card_id(), id);
  // Before any song: the first play, on the match's own clock.
  EXPECT_FALSE(card().pink);
  EXPECT_EQ(card().body, std::vector<std::string>{FormatPrintf(word("PlayText"), {Value("bo")})});
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Play"), word("Back")}));
  EXPECT_TRUE(card().clock.has_value());
  // Past the first song with nobody's time to come back counted: a rejoin, with no clock line
  // and the rejoin time under the scores.
  ASSERT_TRUE(mm().play(id, "anna", 1, 9512));
  ASSERT_TRUE(mm().play(id, "bo", 1, 9020));
  ASSERT_TRUE(heading_is(word("RejoinHeading")));
  EXPECT_TRUE(card().pink);
  EXPECT_EQ(card().layout, CardLayout::Scores);
  EXPECT_FALSE(card().clock.has_value());
  EXPECT_EQ(card().note, FormatPrintf(word("RejoinTextNoClock"),
                                      {Value("bo"), Value(moneymatch::Clock(cx().theme, 60))}));
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Rejoin"), word("Back")}));
  // The flag holds while the game is out of the match's room. The next test finds it off in the
  // room and on again once the room is lost.
  EXPECT_TRUE(screen()->card_state().watch);
}

TEST_F(MatchesScreenTest, AnOnlineCardFollowsTheRoomItsGameIsIn) {
  sign_in_both();
  const std::string id = live_match(moneymatch::MatchMode::Online, 3);
  ASSERT_FALSE(id.empty());
  const moneymatch::PlayResult joined = moneymatch::Play(cx(), id, "anna");
  ASSERT_TRUE(joined.ok) << joined.error;
  // Play returns before the room is ready, so the test waits for the connection and for the lobby
  // state as well.
  ASSERT_TRUE(
      pump([&] { return moneymatch::InRoom(cx()) && host.multiplayer.GetState() == "lobby"; }));
  moneymatch::HandOffOf(cx()).back = "ScreenSelectMusic";
  moneymatch::HandOffOf(cx()).open_id = id;
  open_screen();
  ASSERT_EQ(screen()->card_id(), id);
  // In the room, before any song: the room's word and the ways back to it.
  EXPECT_EQ(card().heading, word("LiveHeading"));
  EXPECT_EQ(card().layout, CardLayout::Text);
  EXPECT_EQ(card().body, std::vector<std::string>{word("InRoom")});
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("BackToRoom"), word("LeaveMatch")}));
  EXPECT_FALSE(screen()->card_state().watch);

  // The room's songs are played: each song's scores and the totals come onto the card as the
  // service counts them, song by song.
  struct Play {
    const char* who;
    int song;
    double score;
    std::size_t rows;  // the songs the card then lists
    double left, right;
  };
  // The totals run on song by song: anna's 9512 + 8875 = 18387 and bo's 9020 + 9340 = 18360. A
  // song gets its row with the first score for it, so bo's second song makes row 2 while anna's
  // total still stands at 9512.
  const Play plays[] = {
      {"anna", 1, 9512, 1, 9512, 0},
      {"bo", 1, 9020, 1, 9512, 9020},
      {"bo", 2, 9340, 2, 9512, 18360},
      {"anna", 2, 8875, 2, 18387, 18360},
  };
  for (const Play& p : plays) {
    SCOPED_TRACE(std::string(p.who) + " song " + std::to_string(p.song));
    ASSERT_TRUE(mm().play(id, p.who, p.song, p.score));
    // Row count and both totals are checked in one condition, so a card drawn between two updates
    // doesn't pass. The scores are absent before the first play, hence the test for them in front.
    ASSERT_TRUE(pump([&] {
      return card().scores && card().scores->table.songs.size() == p.rows &&
             card().scores->table.left.total == p.left &&
             card().scores->table.right.total == p.right;
    }));
    EXPECT_EQ(card().layout, CardLayout::Scores);
    EXPECT_EQ(buttons(), (std::vector<std::string>{word("BackToRoom"), word("LeaveMatch")}));
  }
  const std::vector<moneymatch::ScoreRow>& rows = card().scores->table.songs;
  // Rows are indexed from 0 and songs numbered from 1. Left stays anna's side, although bo's score
  // for this song came in first.
  EXPECT_EQ(rows[1].number, 2);
  EXPECT_EQ(rows[1].left, std::optional(8875.0));
  EXPECT_EQ(rows[1].right, std::optional(9340.0));

  // The room is taken by anna's other device: the card says so and offers to take it back.
  mm().room_goodbye(id, "", 4002);
  ASSERT_TRUE(heading_is(word("ElsewhereHeading")));
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Rejoin"), word("Back")}));
  EXPECT_TRUE(screen()->card_state().watch);
  EXPECT_TRUE(screen()->card_state().was_out);
  // Rejoin: back in the room, the card shows the room's scores again and goes on into it.
  host.screens.press(P1, "Start");
  // Both halves are needed: being in the room, and a current match no longer marked as dropped.
  ASSERT_TRUE(pump([&] { return moneymatch::InRoom(cx()) && !live_current_dropped(); }));
  ASSERT_TRUE(heading_is(word("LiveHeading")));
  EXPECT_EQ(card().layout, CardLayout::Scores);
  // When first opened inside the room the card stayed and offered its buttons; after a rejoin it
  // leaves for the room without a press.
  EXPECT_TRUE(pump([&] { return screen()->leaving(); }));
  run_until_screen(moneymatch::kRoomScreen, 600);
  EXPECT_EQ(host.screens.top_screen_name(), moneymatch::kRoomScreen);
}

TEST_F(MatchesScreenTest, EachWayAMatchEndsHasItsResultCard) {
  sign_in_anna();
  struct EndCase {
    const char* outcome;  // "" for a win by bo
    const char* heading;
    bool returned;  // the clock line says both stakes are back
  };
  // The win has no heading key because its heading is put together from a name and an amount. Of
  // these endings only the draw shows the line saying that the stakes are back.
  const EndCase cases[] = {
      {"", "", false},
      {"draw", "Heading_draw", true},
      {"no_show", "Heading_no_show", false},
      {"no_songs", "Heading_no_songs", false},
      {"refused", "Heading_refused", false},
  };
  std::vector<std::string> ids;
  // Each match is finished before the next one starts, since a player who is in a match can begin
  // no other.
  for (const EndCase& c : cases) {
    const std::string id = mm().challenge("bo", "anna", "online");
    ASSERT_TRUE(pump([&] { return state(id, "anna") == "challenged"; }));
    bool taken = false;
    moneymatch::Accept(
        cx(), here("anna"), id,
        [&](bool ok, const moneymatch::MoneyMatchView*, const auto&) { taken = ok; });
    ASSERT_TRUE(pump([&] { return taken; }));
    ASSERT_TRUE(mm().approve_stake(id, "anna"));
    ASSERT_TRUE(mm().approve_stake(id, "bo"));
    ASSERT_TRUE(mm().take_live(id));
    // A win is settled with bo as the winner; the other endings are cancels that carry their
    // outcome.
    ASSERT_TRUE(std::string(c.outcome).empty() ? mm().settle(id, "bo")
                                               : mm().cancel(id, c.outcome));
    ASSERT_TRUE(mm().finish(id));
    ids.push_back(id);
  }
  ASSERT_TRUE(pump([&] { return Over(moneymatch::Any(cx(), ids.back())); }));
  open_screen();
  ASSERT_EQ(screen()->view(), MatchesScreen::View::List);
  // The ids were added in the order of the cases, so one index serves both.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const EndCase& c = cases[i];
    SCOPED_TRACE(ids[i]);
    // The rows are read anew each round, as the pointer found below has to point into a current
    // list.
    const std::vector<Look::ListRow> rows = screen()->ListRows();
    const Look::ListRow* row = row_of(rows, "match " + ids[i]);
    ASSERT_NE(row, nullptr);
    row->action(P1);
    ASSERT_TRUE(pump([&] { return screen()->card_id() == ids[i]; }));
    const std::string heading =
        std::string(c.outcome).empty()
            ? FormatPrintf(word("WinsHeading"), {Value("bo"), Value("$1.00")})
            : word(c.heading);
    EXPECT_EQ(card().heading, heading);
    EXPECT_EQ(buttons().front(), word("Continue"));
    // A card without a clock line counts as not returned, so the one comparison covers both a
    // missing line and a different one.
    EXPECT_EQ(card().clock && card().clock->text == word("Returned"), c.returned);
    // Back counts once the card has stood a moment.
    host.screens.press(P1, "Back");
    run_frames(2);
    EXPECT_EQ(screen()->view(), MatchesScreen::View::Card);
    run_for(0.3);
    host.screens.press(P1, "Back");
    ASSERT_TRUE(pump([&] { return screen()->view() == MatchesScreen::View::List; }));
  }
}

TEST_F(MatchesScreenTest, TheFlowGoesThroughTheScreenOnlyWhileAMatchAsksIt) {
  bool live = false, due = false;
  // The functions capture the two flags by reference, so each case below changes the answers
  // without defining them again.
  sys.functions.define(fn::MoneyMatch::LocalLive, [&] { return live; });
  sys.functions.define(moneymatch::seam::ResultDue, [&] { return due; });
  // The plain routes are asked for while both flags are off, to have something to compare the
  // cases with.
  const std::string select = sys.branch.ask("SSMCancel");
  const std::string after = sys.branch.ask("AfterEvaluationStage");
  struct RouteCase {
    bool live, due;
    const char* step;
    std::string expected;
    moneymatch::OpenMode mode;
  };
  // Each step heeds one flag: leaving song selection looks at live, and the step after evaluation
  // looks at due.
  const RouteCase cases[] = {
      {false, false, "SSMCancel", select, moneymatch::OpenMode::None},
      {true, false, "SSMCancel", moneymatch::kMatchesScreen, moneymatch::OpenMode::Leave},
      {false, false, "AfterEvaluationStage", after, moneymatch::OpenMode::None},
      {false, true, "AfterEvaluationStage", moneymatch::kMatchesScreen,
       moneymatch::OpenMode::Result},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.step);
    // Cleared for each case, so that a mode found below was set by this case's question and not
    // left from the one before.
    moneymatch::HandOffOf(cx()) = {};
    live = c.live;
    due = c.due;
    // Asking the branch does more than name a screen: when it leads to the matches screen it also
    // writes the mode and the screen to go on to into the hand-off.
    EXPECT_EQ(sys.branch.ask(c.step), c.expected);
    EXPECT_EQ(moneymatch::HandOffOf(cx()).open_mode, c.mode);
    if (c.mode != moneymatch::OpenMode::None) {
      // With the flags off, the same step gives its plain route, which is what the hand-off must
      // have kept for afterwards.
      live = due = false;
      EXPECT_EQ(moneymatch::HandOffOf(cx()).after, sys.branch.ask(c.step));
    }
  }
  moneymatch::HandOffOf(cx()) = {};
  EXPECT_EQ(moneymatch::PrevScreen(cx()), sys.branch.ask("TitleMenu"));
  moneymatch::HandOffOf(cx()).back = "ScreenSelectMusic";
  moneymatch::HandOffOf(cx()).open_id = "mm-9";
  // Coming in from the title drops the way back and the match to open that an earlier visit left
  // behind.
  sys.functions.call(fn::MoneyMatch::FromTitle);
  EXPECT_EQ(moneymatch::PrevScreen(cx()), sys.branch.ask("TitleMenu"));
  EXPECT_FALSE(moneymatch::HandOffOf(cx()).open_id);
  EXPECT_EQ(moneymatch::BackFromGameplay(cx(), "ScreenSelectMusic"), "ScreenSelectMusic");
  due = true;
  // With a result due, the matches screen steps in and the screen that was asked for is kept as
  // the one to go on to.
  EXPECT_EQ(moneymatch::BackFromGameplay(cx(), "ScreenSelectMusic"), moneymatch::kMatchesScreen);
  EXPECT_EQ(moneymatch::HandOffOf(cx()).after, "ScreenSelectMusic");
  due = false;
  sys.functions.call(fn::MoneyMatch::Open, std::string("ScreenSelectMusic"));
  run_frames(2);
  EXPECT_EQ(moneymatch::PrevScreen(cx()), "ScreenSelectMusic");
}

TEST_F(MatchesScreenTest, TheSubtitleStripFollowsItsLine) {
  auto [root, strip] = Look::Widget::Mount<moneymatch::SubtitleStrip>(sys, "Strip", 854, 74);
  EXPECT_EQ(strip->strip_width(), 0);
  strip->SetText("Playing as Anna");
  EXPECT_GT(strip->strip_width(), 24);
  // The strip is its text plus 24 in all; with no text it is 0 and not a bare 24.
  EXPECT_DOUBLE_EQ(strip->strip_width(), strip->line_width() + 24);
  strip->SetText(std::string(400, 'W'));
  // A line too long for the strip is held to 854 - 80 = 774.
  EXPECT_DOUBLE_EQ(strip->line_width(), 854 - 80);
  strip->SetText("");
  EXPECT_EQ(strip->strip_width(), 0);
}

using OnlineMatchCard = ScreenOn<OnlineMatch>;

// The card of an online match played here while this game is out of its room: the other
// device's, taken back with Rejoin; once back in, the card sends the game on to the room.
TEST_F(OnlineMatchCard, OutOfTheRoomTheCardSaysWhyAndTakesTheGameBackIn) {
  join();
  open_screen();
  ASSERT_TRUE(heading_is(word("LiveHeading")));
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("BackToRoom"), word("LeaveMatch")}));
  mm().room_goodbye(id, "", 4002);
  ASSERT_TRUE(heading_is(word("ElsewhereHeading")));
  EXPECT_EQ(card().body,
            (std::vector<std::string>{word("ElsewhereText"), word("ElsewhereDetail")}));
  EXPECT_EQ(buttons(), (std::vector<std::string>{word("Rejoin"), word("Back")}));
  EXPECT_FALSE(card().pink);
  host.screens.press(P1, "Start");
  ASSERT_TRUE(pump([&] { return moneymatch::InRoom(cx()); }));
  ASSERT_TRUE(heading_is(word("LiveHeading")));
  // The heading is back but the card hasn't left yet: it stands for a moment and goes on within
  // the next half second. This check has to come before any more time is run.
  EXPECT_FALSE(screen()->leaving());
  run_for(0.5);
  EXPECT_TRUE(screen()->leaving());
  EXPECT_TRUE(live().forwarded.empty());
}

}  // namespace
}  // namespace qlv::tests
