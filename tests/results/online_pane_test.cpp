#include "results/online_pane.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "results/song_lines.hpp"
#include "scene/text.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"
#include "tests/value_tables.hpp"

namespace qlv::Results {
namespace {

// Each line of text is 20 tall, and a line longer than the wrap (10 a character) takes more.
double Height(const std::string& text, double wrap) {
  double rows = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
    // An empty line still takes one row. With a wrap of 220, 40 characters need 400, so they take
    // two.
    rows += std::max(1.0, std::ceil(length * 10.0 / wrap));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows * 20;
}

TEST(OnlinePane, PagesBySizeThenByLines) {
  const std::string short_line = "abc";
  struct Case {
    const char* what;
    std::size_t lines;
    double room;
    std::vector<OnlinePage> pages;
  };
  // A page holds its first and last line, both included, and its zoom. Six lines are 120 tall, and
  // 84 / 120 gives 0.7. Twelve would need 80 / 240, far below the floor, so 0.65 is used: a line
  // is then 13 tall and six fit in 80, while a room of 14 holds just one.
  const Case cases[] = {
      {"three short lines fit at 0.8", 3, 102, {{0, 2, 0.8}}},
      {"a little too tall: the size the room allows", 6, 84, {{0, 5, 0.7}}},
      {"never below 0.65: pages of what fits", 12, 80, {{0, 5, 0.65}, {6, 11, 0.65}}},
      {"pages of one line when only one fits", 3, 14, {{0, 0, 0.65}, {1, 1, 0.65}, {2, 2, 0.65}}},
  };
  for (const Case& c : cases) {
    // Three characters are 30 wide and never reach the wrap of 290, so only the heights decide
    // here.
    const std::vector<std::string> lines(c.lines, short_line);
    EXPECT_EQ(OnlinePages(lines, c.room, 290, Height), c.pages) << c.what;
  }
}

TEST(OnlinePane, TheSizeRewrapsAtTheWiderWidthItAllows) {
  // 40 characters: 400 wide unzoomed, wrapped at 176 / z.
  const std::vector<std::string> lines = {std::string(40, 'x')};
  const std::vector<OnlinePage> pages = OnlinePages(lines, 40, 176, Height);
  ASSERT_EQ(pages.size(), 1u);
  // At 0.8 it wraps at 220: two rows of 20, 32 tall on screen; it fits.
  EXPECT_DOUBLE_EQ(pages[0].zoom, 0.8);
  // Measuring at the unzoomed 176 would give three rows, 60 tall, and 30 / 60 would drop to the
  // 0.65 floor. The larger size comes from measuring at the width that the zoom allows.
  const std::vector<OnlinePage> tight = OnlinePages(lines, 30, 176, Height);
  ASSERT_EQ(tight.size(), 1u);
  EXPECT_DOUBLE_EQ(tight[0].zoom, 0.75);  // 30 / 40, wrapping at 234.7: still two rows
}

TEST(OnlinePane, TheSignInLine) {
  AccountState signed_in;
  signed_in.State = SignInState::SignedIn;
  signed_in.Username = "dancer";
  // The username stands in while there is no display name, and the display name wins once it is
  // set. Being signed in counts even with the last argument false; without it, both arguments have
  // to be true to get the invitation to link.
  EXPECT_EQ(SignInLine(signed_in, true, true), "Signed in as dancer");
  signed_in.DisplayName = "Dancer D";
  EXPECT_EQ(SignInLine(signed_in, true, false), "Signed in as Dancer D");
  EXPECT_EQ(SignInLine(AccountState{}, true, true),
            "Not signed in: link this profile on the Account screen to save your scores");
  EXPECT_EQ(SignInLine(AccountState{}, true, false), "Quorlavine is offline");
  EXPECT_EQ(SignInLine(AccountState{}, false, false), "Quorlavine is offline");
}

// Comes before ScreenTest among the bases so that the client already exists when its address is
// handed over and outlives the harness that uses it.
struct WithClient {
  tests::LastSongClient client;
};

struct OnlinePaneWithClient : WithClient, tests::ScreenTest {
  OnlinePaneWithClient()
      : ScreenTest({.services = [this](tests::ServiceSwaps& svc) { svc.quorlavine = &client; },
                    .fixed_fonts = true}) {}
  void Open() {
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    ASSERT_TRUE(host.game.set_style("versus"));
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenEvaluationStage");
    host.frame();
  }
  std::string Page() { return find<scene::Text>("Panes/Pane7_SideP1/Page").text(); }
  // The message names its player by a string such as PlayerNumber_P1, and the frame afterwards
  // lets the pane show the outcome.
  void Submitted(const char* player) {
    Value p = Value::table();
    p.as_table().set("Player", Value(player));
    sys.svc.messages.broadcast("QuorlavineSongSubmitted", p);
    host.frame();
  }
};

// Every line the composer gives: eight, two pages at 0.65 with 20-unit lines.
Value LongAnswer() {
  // The code is a list of rows, each a string of ones and zeros. Its presence in the replay is
  // what brings up the QR actor, which leaves the lines less width.
  Value qr = Value::list({Value("1010101"), Value("0101010")});
  const Value award = tests::TableOf({{"title", Value("Night owl")}});
  return tests::TableOf(
      {{"Quorlavine", Value("sent")},
       {"Result", tests::TableOf({{"itg_rank", Value(2.0)},
                                  {"ex_rank", Value(4.0)},
                                  {"improved_ex", Value(true)},
                                  {"xp_gained", Value(12.0)},
                                  {"awards", Value::list({award, award})},
                                  {"replay", tests::TableOf({{"url", Value("http://127.0.0.1/r/1")},
                                                             {"qr", qr}})}})},
       {"GrooveStats", Value("sent")},
       {"ArrowCloud", Value("queued")},
       {"GrooveStatsReply",
        tests::TableOf({{"gsLeaderboard", Value::list({tests::TableOf(
                                              {{"isSelf", Value(true)}, {"rank", Value(9.0)}})})},
                        {"result", Value("improved")}})}});
}

TEST_F(OnlinePaneWithClient, ALongAnswerTurnsItsPagesEveryFiveSecondsAndWrapsAround) {
  client.account[0].State = SignInState::SignedIn;
  client.account[0].Username = "dancer";
  client.last[0] = LongAnswer();
  Open();
  EXPECT_EQ(find<scene::Text>("Panes/Pane7_SideP1/Who").text(), "Signed in as dancer");
  EXPECT_TRUE(find("Panes/Pane7_SideP1/QR").state().visible);
  EXPECT_EQ(Page(), "1/2");
  // A tenth past the five seconds, so the turn has surely happened; the next five seconds then
  // pass the second turn, which wraps to page 1.
  run_for(5.1);
  EXPECT_EQ(Page(), "2/2");
  // A submission for the other player changes nothing here.
  client.last[0] = tests::TableOf({{"Quorlavine", Value("sent")}});
  // Player 1's answer has already been replaced, so a pane that reacted to player 2's message
  // would lose its page indicator. Still reading 2/2 shows that it did not.
  Submitted("PlayerNumber_P2");
  EXPECT_EQ(Page(), "2/2");
  run_for(5);
  EXPECT_EQ(Page(), "1/2");
  // Its own: one page now, no indicator, the full width without the QR code.
  Submitted("PlayerNumber_P1");
  EXPECT_EQ(Page(), "");
  EXPECT_EQ(find<scene::Text>("Panes/Pane7_SideP1/Lines").text(), "Saved to Quorlavine");
  EXPECT_FALSE(find("Panes/Pane7_SideP1/QR").state().visible);
  // Player 2's account was left at its default, so that side asks for a link rather than saying it
  // is offline.
  EXPECT_EQ(find<scene::Text>("Panes/Pane7_SideP2/Who").text(),
            "Not signed in: link this profile on the Account screen to save your scores");
}

// Uses the harness's own services, with no client put in their place.
struct OnlinePaneOnScreen : tests::ScreenTest {};

TEST_F(OnlinePaneOnScreen, WithoutAnAnswerTheOfflineLineAndNothingSent) {
  host.game.join_player(PlayerNumber::P1);
  ASSERT_TRUE(host.game.set_style("single"));
  host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
  host.screens.set_new_screen("ScreenEvaluationStage");
  host.frame();
  // Only player 1 has joined, yet both sides are expected to carry the same texts, with no page
  // number and the QR code hidden.
  for (const char* side : {"Pane7_SideP1", "Pane7_SideP2"}) {
    const std::string at = std::string("Panes/") + side + "/";
    EXPECT_EQ(find<scene::Text>(at + "Who").text(), "Quorlavine is offline") << side;
    EXPECT_EQ(find<scene::Text>(at + "Lines").text(), "Nothing was sent for this song") << side;
    EXPECT_EQ(find<scene::Text>(at + "Page").text(), "") << side;
    EXPECT_FALSE(find<scene::Actor>(at + "QR").state().visible) << side;
  }
}

}  // namespace
}  // namespace qlv::Results
