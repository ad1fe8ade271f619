// The question offering other dance games' songs over the title menu: its sentence, the hold
// before it takes answers, one card a game, and what follows the answers (songs read, the
// "NoneFound" line, or the menu as it was). What the reading screen reads is the host's.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "playlinks/other_games.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// Stands in for the service with a queue of questions. A yes that places packs sets to_read, and
// ReadSongs clears it.
struct FakeOtherGames : OtherGamesService {
  std::vector<OtherGamesQuestion> pending;
  std::map<std::string, int> packs;  // what a yes puts in place, by game
  std::vector<std::pair<std::string, bool>> answers;
  std::vector<OtherGameSongs> songs;
  bool to_read = false;

  std::optional<OtherGamesQuestion> GetSongsQuestion() override {
    if (pending.empty()) return std::nullopt;
    // The question is not taken off here; it comes back on each call until AnswerSongs removes it.
    return pending.front();
  }
  int AnswerSongs(const std::string& game, bool yes) override {
    answers.emplace_back(game, yes);
    if (!pending.empty() && pending.front().Game == game) pending.erase(pending.begin());
    // A game with no entry in packs counts as 0, so a yes for it places nothing and leaves to_read
    // alone.
    const int placed = yes ? packs[game] : 0;
    if (placed > 0) to_read = true;
    return placed;
  }
  std::vector<OtherGameSongs> GetSongs() const override { return songs; }
  void SetSongs(const std::string& game, bool on) override {
    for (OtherGameSongs& g : songs)
      if (g.Game == game) g.Answer = on ? "yes" : "no";
  }
  bool SongsToRead() const override { return to_read; }
  void ReadSongs() override { to_read = false; }
};

// A base of its own, listed before ScreenTest, because bases are built in order: the fake exists
// before the harness is handed its address, and outlives it.
struct OtherGamesHolder {
  FakeOtherGames games;
};

struct OtherGamesCard : OtherGamesHolder, tests::ScreenTest {
  explicit OtherGamesCard(tests::ScreenShape shape = tests::kLandscape)
      : ScreenTest({.screen = kScreenTitleMenu,
                    .shape = shape,
                    .services = [this](tests::ServiceSwaps& s) { s.othergames = &games; }}) {}
  const playlinks::PlayLinksContext& cx() { return sys.context<playlinks::PlayLinksContext>(); }
  void press(const char* button) {
    host.input.press(P1, button);
    // One frame lets the press be handled before the test looks at its effect.
    run_frames(1);
  }
  // Whether the game went to the song-reading screen.
  bool went_to_reading() const {
    // Searches the whole history, as the reading screen may already have been left again.
    const std::vector<std::string>& went = host.screens.history();
    return std::find(went.begin(), went.end(), kScreenQuorlavineOtherGamesLoad) != went.end();
  }
  // The title menu has opened and asked.
  void card_up() {
    run_for(1.0);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(top_screen(), kScreenQuorlavineOtherGames);
  }
};

TEST(OtherGamesWords, CountsAreWrittenInThousands) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {41, "41"}, {999, "999"}, {1000, "1,000"}, {3214, "3,214"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(playlinks::ThousandsOf(c.first), c.second);
}

TEST_F(OtherGamesCard, TheSentenceTakesTheFirstFormThatHolds) {
  struct Case {
    const char* name;
    OtherGamesQuestion q;
    const char* key;
  };
  // The cases overlap on purpose to fix the order. One song in one pack fits both singular forms,
  // and the song form wins; with the fourth field set the same counts give "QuestionMore".
  const Case cases[] = {
      {"uncounted wins over all", {"Stepper", 1, 1, true, true}, "QuestionUncounted"},
      {"more songs wins over one song", {"Stepper", 1, 1, true, false}, "QuestionMore"},
      {"one song", {"Stepper", 1, 1, false, false}, "QuestionOneSong"},
      {"one pack", {"Stepper", 41, 1, false, false}, "QuestionOnePack"},
      {"otherwise", {"Stepper", 3214, 12, false, false}, "Question"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string format = host.theme.get_string(playlinks::kOtherGamesSection, c.key);
    // The expected text is built from the theme's own string, so rewording it does not break the
    // test. Game, songs and packs go in that order, the counts grouped: 3214 as "3,214".
    EXPECT_EQ(playlinks::OtherGamesSentence(cx(), c.q),
              FormatPrintf(format, {Value(c.q.Game), Value(playlinks::ThousandsOf(c.q.Songs)),
                                    Value(playlinks::ThousandsOf(c.q.Packs))}));
  }
  const PlayLinkCardContent one = playlinks::OtherGamesSpec(cx(), {"Stepper", 1, 0, false, false});
  EXPECT_EQ(one.note, host.theme.get_string(playlinks::kOtherGamesSection, "NoteOne"));
  // The buttons are indexed below, so their number must be right first. Yes comes first, which is
  // why a plain Start answers yes in the tests that follow.
  ASSERT_EQ(one.buttons.size(), 2u);
  EXPECT_EQ(one.buttons[0].action, "yes");
  EXPECT_EQ(one.buttons[0].kind, "primary");
  EXPECT_EQ(one.buttons[1].action, "no");
}

TEST_F(OtherGamesCard, OneCardAGameEachHeldThenAYesIsRead) {
  games.pending = {{"Stepper", 3214, 12, false, false}, {"Padmania", 40, 2, false, false}};
  games.packs["Stepper"] = 12;
  tests::MessageSpy heard = spy();
  card_up();
  // Held: presses are dropped, not kept for later.
  press("Start");
  // One second is still within the hold; the further 0.6 passes its end, and the early press must
  // not take effect then.
  run_for(1.0);
  EXPECT_TRUE(games.answers.empty());
  run_for(0.6);
  press("Start");
  ASSERT_EQ(games.answers.size(), 1u);
  EXPECT_EQ(games.answers[0], std::make_pair(std::string("Stepper"), true));
  // The second game's card, held for its own time.
  EXPECT_EQ(top_screen(), kScreenQuorlavineOtherGames);
  // The second card has only just come up. Were the hold shared with the first card, this Back
  // would already count as a no.
  press("Back");
  EXPECT_EQ(games.answers.size(), 1u);
  run_for(1.6);
  press("Back");
  ASSERT_EQ(games.answers.size(), 2u);
  EXPECT_EQ(games.answers[1], std::make_pair(std::string("Padmania"), false));
  // One yes that placed packs is enough for the reading, though the last answer was no.
  EXPECT_TRUE(heard.heard(kOtherGamesRead));
  // The reading screen reads them (the host's reading screen, tested with the host).
  run_until_screen(kScreenQuorlavineOtherGamesLoad, 300);
}

TEST_F(OtherGamesCard, OnlyNoLeavesTheMenuAsItWas) {
  games.pending = {{"Stepper", 3214, 12, false, false}};
  tests::MessageSpy heard = spy();
  card_up();
  run_for(1.6);
  // Moves from yes, where the card starts, to no.
  press("MenuRight");
  press("Start");
  ASSERT_EQ(games.answers.size(), 1u);
  EXPECT_FALSE(games.answers[0].second);
  run_for(1.0);
  EXPECT_EQ(top_screen(), kScreenTitleMenu);
  EXPECT_FALSE(heard.heard(kOtherGamesRead));
  EXPECT_FALSE(went_to_reading());
}

TEST_F(OtherGamesCard, AYesThatFindsNothingSaysSoAndReadsNothing) {
  games.pending = {{"Stepper", 10, 1, false, false}};
  tests::MessageSpy heard = spy();
  card_up();
  run_for(1.6);
  // No packs are set for this game, so the yes returns 0: the player gets a message and no reading
  // follows.
  press("Start");
  ASSERT_EQ(games.answers.size(), 1u);
  EXPECT_TRUE(heard.heard("SystemMessage"));
  EXPECT_FALSE(heard.heard(kOtherGamesRead));
  run_for(1.0);
  EXPECT_EQ(top_screen(), kScreenTitleMenu);
  EXPECT_FALSE(went_to_reading());
}

TEST_F(OtherGamesCard, NoQuestionNoCard) {
  run_for(1.5);
  EXPECT_EQ(top_screen(), kScreenTitleMenu);
}

TEST_F(OtherGamesCard, TheOperatorRowTurnsEveryGameOnOrOff) {
  games.songs = {{"Stepper", "yes"}, {"Padmania", ""}};
  EXPECT_TRUE(playlinks::OtherGamesHasSongs(cx()));
  // One game with a yes makes the row read as on, even with another still unanswered.
  EXPECT_TRUE(playlinks::OtherGamesSongsOn(cx()));
  playlinks::OtherGamesSetSongsOn(cx(), true);
  // Turning the row on also answers for the game that had no answer yet.
  EXPECT_EQ(games.songs[1].Answer, "yes");
  playlinks::OtherGamesSetSongsOn(cx(), false);
  EXPECT_FALSE(playlinks::OtherGamesSongsOn(cx()));
}

}  // namespace
}  // namespace qlv
