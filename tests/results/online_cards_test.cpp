#include "results/online_cards.hpp"

#include <gtest/gtest.h>

#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::Results {
namespace {

using Press = CardViewer::Press;

TEST(OnlineCards, OneSetAtATimeAndTheNextOpensAsItCloses) {
  CardViewer v;
  EXPECT_FALSE(v.arrive({P1, {}}));  // no images: nothing
  EXPECT_FALSE(v.open_player());
  EXPECT_TRUE(v.arrive({P1, {"a.png", "b.png", "c.png"}}));
  EXPECT_FALSE(v.arrive({P2, {"z.png"}}));  // waits its turn
  EXPECT_EQ(v.open_player(), P1);
  // The other player's presses pass on; the open player's are all taken.
  EXPECT_EQ(v.press(P2, "Start"), Press::PassOn);
  struct Step {
    const char* button;
    Press press;
    std::size_t shown;
  };
  // With three cards the index wraps both ways: left from 0 gives 2, and right from 2 gives 0. Up
  // is taken without moving, and Back only reports the close, leaving the shown card as it is.
  for (const Step& s : {Step{"MenuLeft", Press::Consumed, 2}, Step{"Right", Press::Consumed, 0},
                        Step{"MenuRight", Press::Consumed, 1}, Step{"Up", Press::Consumed, 1},
                        Step{"Back", Press::Close, 1}}) {
    EXPECT_EQ(v.press(P1, s.button), s.press) << s.button;
    EXPECT_EQ(v.shown(), s.shown) << s.button;
  }
  // The waiting set is returned but not opened; it opens when the caller passes it to arrive
  // again.
  const std::optional<CardViewer::Set> next = v.close();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->player, P2);
  EXPECT_TRUE(v.arrive(*next));
  EXPECT_EQ(v.open_player(), P2);
  // One card: Left and Right stay on it.
  EXPECT_EQ(v.press(P2, "Left"), Press::Consumed);
  EXPECT_EQ(v.shown(), 0u);
  EXPECT_EQ(v.press(P2, "Select"), Press::Close);
  EXPECT_FALSE(v.close());
  EXPECT_FALSE(v.open_player());
}

TEST(OnlineCards, TheCaptionCountsOnlyMoreThanOneCard) {
  // The index counts from 0, so 1 of 3 reads 2 / 3. Keep a space after each escaped symbol: a hex
  // escape swallows every hex digit that follows it.
  EXPECT_EQ(CardCaption("Ada", 0, 1), "ArrowCloud \xC2\xB7 Ada \xC2\xB7 Start to close");
  EXPECT_EQ(CardCaption("P2", 1, 3),
            "ArrowCloud \xC2\xB7 P2  \xE2\x97\x80 2 / 3 \xE2\x96\xB6 \xC2\xB7 Start to close");
}

TEST(OnlineCards, TheImagesOfTheRecord) {
  Value record = Value::table();
  EXPECT_TRUE(CardImages(record).empty());
  // The number in the list is skipped and the strings keep their order.
  record.as_table().set("ArrowCloudImages",
                        Value::list({Value("one.png"), Value(3.0), Value("two.png")}));
  EXPECT_EQ(CardImages(record), (std::vector<std::string>{"one.png", "two.png"}));
  EXPECT_TRUE(CardImages(Value()).empty());
}

// A base of its own, listed before ScreenTest, so that the client is built before the harness
// takes its address and destroyed after the harness is gone.
struct WithCards {
  tests::LastSongClient client;
};

struct OnlineCardsOnScreen : WithCards, tests::ScreenTest {
  OnlineCardsOnScreen()
      : ScreenTest({.services = [this](tests::ServiceSwaps& svc) { svc.quorlavine = &client; }}) {}
  // Stores the answer at the player's index; it has to happen before Open, whose first frame is
  // expected to show the cards.
  void Ready(PlayerNumber pn, std::vector<Value> images) {
    Value record = Value::table();
    record.as_table().set("ArrowCloudImagesState", Value("ready"));
    record.as_table().set("ArrowCloudImages", Value::list(std::move(images)));
    client.last[static_cast<int>(pn)] = record;
  }
  void Open() {
    host.game.join_player(P1);
    host.game.join_player(P2);
    ASSERT_TRUE(host.game.set_style("versus"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  std::string Caption() { return find<scene::Text>("OnlineCards/Caption").text(); }
};

TEST_F(OnlineCardsOnScreen, PlayerOnesCardsFirstThenPlayerTwosAndTheOtherPlayersStartStillWorks) {
  Ready(P1, {Value("/Save/a.png"), Value("/Save/b.png")});
  Ready(P2, {Value("/Save/c.png")});
  Open();
  EXPECT_TRUE(find("OnlineCards").state().visible);
  EXPECT_NE(Caption().find("1 / 2"), std::string::npos) << Caption();
  host.input.press(P1, "MenuRight");
  host.frame();
  EXPECT_NE(Caption().find("2 / 2"), std::string::npos) << Caption();
  host.input.press(P1, "Start");  // closes; player 2's open at once
  host.frame();
  EXPECT_EQ(top_screen(), "ScreenEvaluationStage");
  EXPECT_NE(Caption().find("P2"), std::string::npos) << Caption();
  // A single card has no count, so the caption holds no slash.
  EXPECT_EQ(Caption().find("/"), std::string::npos) << Caption();
  // Player 1's Start goes on as ever while player 2's cards are up.
  host.input.press(P1, "Start");
  run_for(1);
  EXPECT_NE(top_screen(), "ScreenEvaluationStage");
  // The screen ended with player 2's cards open: their input is the screen's again.
  host.screens.set_new_screen("ScreenEvaluationStage");
  // Emptied before the new screen's first frame, so no cards open there and only a leftover from
  // the previous screen could hold back player 2's Start.
  client.last[0] = client.last[1] = Value();
  host.frame();
  host.input.press(P2, "Start");
  run_for(1);
  EXPECT_NE(top_screen(), "ScreenEvaluationStage");
}

}  // namespace
}  // namespace qlv::Results
