// A money match's song against the running local service: the standing between the two
// players' notes with the totals the service counted, and Back turned into the forfeit
// question that only the asking player answers, kept open with the refusal when the service
// refuses, and leaving for the match's result when the forfeit decides it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameplay/hud.hpp"
#include "look/look.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/gameplay_layer.hpp"
#include "moneymatch/screens/routing.hpp"
#include "moneymatch/screens/standing_piece.hpp"
#include "moneymatch/text_fit.hpp"
#include "moneymatch/words.hpp"
#include "platform/theme.hpp"
#include "tests/moneymatch/fixture.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using moneymatch::GameplayMatchLayer;
using moneymatch::QuestionButton;
using moneymatch::StandingSize;

// The expected widths are the field's width plus 24, capped at 300: 256 gives 280 and 200 gives
// 224, while 400 would give 424 and is held to 300.
TEST(GameplayQuestion, ItsWidthAndKeys) {
  EXPECT_EQ(moneymatch::QuestionWidth(256), 280);
  EXPECT_EQ(moneymatch::QuestionWidth(200), 224);
  EXPECT_EQ(moneymatch::QuestionWidth(400), 300);
  using moneymatch::QuestionKey;
  // The menu buttons and the plain arrows must read as the same key. A button the question has no
  // use for becomes Other rather than Left, Right, Start or Back.
  const std::pair<const char*, QuestionKey> keys[] = {
      {"MenuLeft", QuestionKey::Left},   {"Left", QuestionKey::Left},
      {"MenuRight", QuestionKey::Right}, {"Right", QuestionKey::Right},
      {"Start", QuestionKey::Start},     {"Back", QuestionKey::Back},
      {"Up", QuestionKey::Other},        {"Select", QuestionKey::Other},
  };
  for (const auto& [button, key] : keys)
    EXPECT_EQ(moneymatch::QuestionKeyOf(button), key) << button;
}

TEST(StandingBoxLine, ParagraphsStayApartAndWideOnesBreakAfterTheirColon) {
  // One unit a character.
  const auto measure = [](std::string_view t) { return static_cast<double>(t.size()); };
  // `room` is in the units of `measure`, so here it is a number of characters.
  struct Case {
    std::string text;
    double room;
    std::vector<std::string> lines;
  };
  // The first text would fit on one line (33 characters with a space for the newline, in a room of
  // 40), so only its newline keeps the two parts apart. The second is 45 characters in a room of
  // 30: filling the line would carry "the" up after the colon, but the break is expected right
  // after the colon, giving lines of 23 and 21.
  const Case cases[] = {
      {"Anna left the match\nBo wins $4.00", 40, {"Anna left the match", "Bo wins $4.00"}},
      {"Bo's play didn't count: the rate wasn't 1.00x",
       30,
       {"Bo's play didn't count:", "the rate wasn't 1.00x"}},
      {"Short enough", 30, {"Short enough"}},
      {"one two three four five six seven", 12, {"one two three", "four five", "six seven"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(moneymatch::LayOutBoxLine(c.text, c.room, measure), c.lines) << c.text;
}

// Puts a local match on the gameplay screen before each test, then drives it with button presses,
// taps and clock steps. Every helper that acts on the screen runs a frame afterwards, so a test
// can check the outcome on its next line.
struct GameplayMatch : tests::MoneyMatchTest {
  explicit GameplayMatch(tests::ScreenShape shape = tests::kLandscape) : MoneyMatchTest(shape) {}
  std::string id;
  void SetUp() override {
    MoneyMatchTest::SetUp();
    id = local_match_on_demo_chart();
    // A fatal assertion inside a helper returns only from that helper, so SetUp has to stop here
    // itself instead of opening gameplay without a match.
    ASSERT_FALSE(HasFailure());
    host.screens.set_new_screen("ScreenGameplay");
    // The layer is waited for as well as the screen, because the tests dereference `layer()`
    // without checking it.
    ASSERT_TRUE(pump([&] { return layer() != nullptr && top_screen() == "ScreenGameplay"; }));
    run_frames(2);
  }
  // The slot doesn't keep the layer alive: `lock()` gives null once its owner has let it go.
  std::shared_ptr<GameplayMatchLayer> layer() {
    return cx().part<moneymatch::GameplayLayerSlot>().layer.lock();
  }
  // The reference points into the layer, so call this only while the layer exists, and don't keep
  // the result across a change of screen.
  const moneymatch::ForfeitQuestion& question() { return layer()->question(); }
  std::string word(const char* key) { return sys.svc.theme.get_string("QLVMoneyMatch", key); }
  // Moves the clock by the whole time in one step and then runs a single frame, so 0.4 s passes
  // without playing the frames in between.
  void advance(double seconds) {
    host.clock.tick(static_cast<std::int64_t>(seconds * host::TickClock::kTicksPerSecond));
    run_frames(1);
  }
  void press(PlayerNumber pn, const char* button) {
    host.screens.press(pn, button);
    run_frames(1);
  }
  // A tap on the middle of the question's button.
  void tap(QuestionButton b) {
    // The button's position is taken from the actor as it is drawn now, so the question must
    // already be on screen when this is called.
    const scene::Actor& edge =
        find(std::string("MoneyMatch/Question/") +
             (b == QuestionButton::KeepPlaying ? "KeepPlaying" : "Forfeit") + "/Edge");
    const tests::ScreenBox box = tests::BoxOnScreen(edge);
    Value at = Value::table(true);
    at.as_table().set("X", (box.left + box.right) / 2);
    at.as_table().set("Y", (box.top + box.bottom) / 2);
    host.messages.broadcast("TouchTap", at);
    run_frames(1);
  }
};

TEST_F(GameplayMatch, TheSmallStandingStandsBetweenTheNotesWithTheTotalsCounted) {
  const moneymatch::StandingPiece* standing = layer()->standing();
  ASSERT_NE(standing, nullptr);
  // The room is the gap from the right edge of player 1's field to the left edge of player 2's.
  // With fields 256 wide centred on 160 and 480, that would be 352 - 288 = 64.
  EXPECT_EQ(standing->frame().w,
            *moneymatch::SmallWidth((Hud::FieldX(sys, P2) - Hud::FieldWidth(sys, P2) / 2) -
                                    (Hud::FieldX(sys, P1) + Hud::FieldWidth(sys, P1) / 2)));
  EXPECT_EQ(standing->frame().x, host.display.width() / 2);
  EXPECT_EQ(standing->frame().y, Hud::PlateHeight(Hud::ViewOf(sys)) + 3);
  EXPECT_EQ(standing->drawn().caption,
            moneymatch::Caps(FormatPrintf(word("HudSmall"), {Value("$2.00")})));
  EXPECT_EQ(standing->drawn().totals, (std::array<std::string, 2>{"0.00", "0.00"}));
  // The service counts a play of anna's: the socket's news redraws the totals, bare.
  ASSERT_TRUE(mm().play(id, "anna", 1, 9512));
  // Scores reach the service in hundredths of a percent, so 9512 is drawn as 95.12. Index 0 is
  // anna's side, and the wait is needed because the news arrives some frames later.
  ASSERT_TRUE(pump([&] { return standing->drawn().totals[0] == "95.12"; }));
  EXPECT_EQ(standing->drawn().totals[1], "0.00");
}

TEST_F(GameplayMatch, OnlyTheAskingPlayerAnswersTheQuestionAndKeepPlayingGivesTheirButtonsBack) {
  press(P1, "Back");
  ASSERT_TRUE(question().Open());
  EXPECT_EQ(*question().asking, P1);
  EXPECT_EQ(top_screen(), "ScreenGameplay");
  const GameplayMatchLayer::Shown& shown = layer()->shown();
  EXPECT_EQ(shown.heading, moneymatch::Caps(word("LeaveHeading")));
  EXPECT_EQ(shown.text, FormatPrintf(word("GameplayLeaveText"), {Value("bo"), Value("$2.00")}));
  // The question stands over the asking player's own notes, and its width follows from that
  // field's width.
  EXPECT_EQ(shown.x, Hud::FieldX(sys, P1));
  EXPECT_EQ(shown.w, moneymatch::QuestionWidth(Hud::FieldWidth(sys, P1)));
  // Within its first 0.3 s nothing answers it.
  press(P1, "Start");
  EXPECT_TRUE(question().Open());
  advance(0.4);
  // Each press, by whom, and what the question does.
  struct Step {
    PlayerNumber pn;
    const char* button;
    bool open;
    QuestionButton focus;
  };
  // The rows run in order on one open question, each starting from the focus the last one left.
  // Player 1 therefore moves to Forfeit and back before Start, which makes that Start mean Keep
  // playing.
  const Step steps[] = {
      {P2, "Back", true, QuestionButton::KeepPlaying},   // the other player's Back: nothing
      {P2, "Start", true, QuestionButton::KeepPlaying},  // nor their Start
      {P2, "MenuRight", true, QuestionButton::KeepPlaying},
      {P1, "MenuRight", true, QuestionButton::Forfeit},
      {P1, "MenuLeft", true, QuestionButton::KeepPlaying},
      {P1, "Start", false, QuestionButton::KeepPlaying},  // Keep playing
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " by player " + (s.pn == P1 ? "1" : "2"));
    press(s.pn, s.button);
    EXPECT_EQ(question().Open(), s.open);
    EXPECT_EQ(question().focus, s.focus);
    EXPECT_EQ(top_screen(), "ScreenGameplay");
  }
  // Closing the question with Keep playing must not have sent a forfeit, so the match still has no
  // result.
  EXPECT_EQ(moneymatch::LiveOf(cx()).result, std::nullopt);
  // Player 2 asks now; player 1's Back does nothing for their question, and their own Back
  // keeps playing.
  press(P2, "Back");
  ASSERT_TRUE(question().Open());
  EXPECT_EQ(*question().asking, P2);
  // Without this wait player 1's Back would be ignored merely for coming too early, and the check
  // below would prove nothing about who may answer.
  advance(0.4);
  press(P1, "Back");
  EXPECT_EQ(*question().asking, P2);
  press(P2, "Back");
  EXPECT_FALSE(question().Open());
  EXPECT_EQ(top_screen(), "ScreenGameplay");
}

TEST_F(GameplayMatch, TheTouchBackHeldAsksTheMasterPlayerAndATapAnswers) {
  run_for(6);  // past the song's entrance, which hides the overlay
  // The message names no player, so the question has to choose one, and it goes to the master
  // player.
  host.messages.broadcast(moneymatch::kMoneyMatchLeave);
  run_frames(1);
  ASSERT_TRUE(question().Open());
  EXPECT_EQ(*question().asking, sys.svc.players.master_player());
  // Too soon: the tap does nothing; then Keep playing is tapped.
  tap(QuestionButton::KeepPlaying);
  EXPECT_TRUE(question().Open());
  advance(0.4);
  tap(QuestionButton::KeepPlaying);
  EXPECT_FALSE(question().Open());
  EXPECT_EQ(top_screen(), "ScreenGameplay");
}

TEST_F(GameplayMatch, ARefusedForfeitKeepsTheQuestionOpenAndBackPlaysOn) {
  press(P1, "Back");
  advance(0.4);
  // Moves the focus from Keep playing to Forfeit, so that the Start below sends the request.
  press(P1, "MenuRight");
  // The service turns the forfeit away: one request a while, and anna's read took it.
  service.set_rate_limit(1, 600);
  bool read = false;
  // This read has to be answered before Start is pressed: it uses up the one request allowed,
  // which leaves the forfeit to be refused.
  moneymatch::Read(cx(), here("anna"), id, [&](auto&&...) { read = true; });
  ASSERT_TRUE(pump([&] { return read; }));
  // The refusal is held back until the question has been seen waiting for it.
  const std::string forfeit = "money-matches/" + id + "/forfeit";
  // The hold is set before the press, otherwise the answer could arrive before the busy state is
  // checked.
  service.set_fault(forfeit, {.held = true});
  press(P1, "Start");
  EXPECT_TRUE(question().busy);
  EXPECT_EQ(layer()->shown().status, word("Forfeiting"));
  ASSERT_TRUE(pump([&] { return service.held(forfeit) == 1; }));
  service.release(forfeit);
  ASSERT_TRUE(pump([&] { return !question().busy; }));
  EXPECT_TRUE(question().Open());
  // The refusal's exact wording isn't fixed here, only that some text has replaced the waiting
  // message.
  EXPECT_FALSE(layer()->shown().status.empty());
  EXPECT_NE(layer()->shown().status, word("Forfeiting"));
  // The limit is lifted before the match's state is checked, so that it can't turn away later
  // requests.
  service.set_rate_limit(0, 0);
  EXPECT_EQ(state(id, "anna"), "live");
  press(P1, "Back");
  EXPECT_FALSE(question().Open());
  EXPECT_EQ(top_screen(), "ScreenGameplay");
}

TEST_F(GameplayMatch, AForfeitThatDecidesTheMatchLeavesTheSongForItsResult) {
  press(P2, "Back");
  advance(0.4);
  press(P2, "MenuRight");
  press(P2, "Start");
  ASSERT_TRUE(pump([&] { return moneymatch::LiveOf(cx()).result.has_value(); }));
  // bo is the one who forfeits, so the win goes to anna.
  EXPECT_EQ(moneymatch::LiveOf(cx()).result->winner, "anna");
  // The result is known before the screen has changed, so leaving the song gets a wait of its own.
  ASSERT_TRUE(pump([&] { return top_screen() == moneymatch::kMatchesScreen; }));
}

TEST_F(GameplayMatch, TheBoxLineSaysWhatBecameOfTheMatch) {
  // Builds each case from a copy of the running match, changing only the fields that decide the
  // line. The payout of 400 minor units is what appears as $4.00.
  const auto at = [&](moneymatch::MatchState state, moneymatch::MatchOutcome outcome,
                      const char* winner, bool unpaid) {
    moneymatch::MoneyMatchView m = *moneymatch::Current(cx());
    m.state = state;
    m.outcome = outcome;
    m.winner = winner;
    m.unpaid = unpaid;
    m.payout_minor = 400;
    return m;
  };
  using moneymatch::MatchOutcome;
  using moneymatch::MatchState;
  const std::string won =
      FormatPrintf(word("HudWinner"), {Value(moneymatch::NameOf(cx(), "anna")), Value("$4.00")});
  // A forfeit takes two lines, who left and then who won, joined by the newline that the box's
  // layout keeps as a break.
  const std::string left =
      FormatPrintf(word("HudLeft"), {Value(moneymatch::NameOf(cx(), "bo"))}) + "\n" + won;
  struct Case {
    moneymatch::MoneyMatchView match;
    std::string text;
    Color color;
  };
  // The first and third cases differ only in `unpaid`, which replaces the winner's line with the
  // refund. The second shows that a winner is announced while the match is still settling, and the
  // last that a live match has no line at all.
  const Case cases[] = {
      {at(MatchState::Settled, MatchOutcome::Won, "anna", true), word("Outcome_refunded"),
       Look::Colors.Gold},
      {at(MatchState::Settling, MatchOutcome::Forfeit, "anna", false), left, Look::Colors.Gold},
      {at(MatchState::Settled, MatchOutcome::Won, "anna", false), won, Look::Colors.Gold},
      {at(MatchState::Cancelled, MatchOutcome::Draw, "", false), word("HudNoWinner"),
       Look::Colors.Gold},
      {at(MatchState::Live, MatchOutcome::None, "", false), "", Look::Colors.Text},
  };
  for (const Case& c : cases) {
    const moneymatch::StandingLine line = moneymatch::BoxLineOf(cx(), c.match, false);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.color, c.color) << c.text;
  }
}

// Runs the same setup on a portrait screen.
struct UprightGameplayMatch : GameplayMatch {
  UprightGameplayMatch() : GameplayMatch(tests::kPortrait) {}
};

TEST_F(UprightGameplayMatch, TwoPlayersUprightHaveNoStandingButTheQuestion) {
  // The null standing is the expected state here, so code that uses it has to check for it first.
  // The question doesn't depend on it and still opens over the asking player's field.
  EXPECT_EQ(layer()->standing(), nullptr);
  press(P2, "Back");
  ASSERT_TRUE(question().Open());
  EXPECT_EQ(layer()->shown().x, Hud::FieldX(sys, P2));
}

}  // namespace
}  // namespace qlv
