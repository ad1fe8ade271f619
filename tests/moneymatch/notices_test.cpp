/*
 * Checks when a money match notice may come down, where its panel sits, how notices queue, and
 * what opening one does. The first tests are plain: tables of inputs go straight to the screen
 * rules and the placement, and a bare queue is pushed and taken from. The fixture tests run the
 * whole path instead: a challenge is sent and accepted, the resulting news queues a notice for
 * each player, and the panel is read back from the scene by its actor paths. They depend on order,
 * since both players must be signed in and a screen that allows notices must be up before a
 * challenge is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "moneymatch/actions.hpp"
#include "moneymatch/screens/notices.hpp"
#include "moneymatch/screens/routing.hpp"
#include "platform/display.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/moneymatch/fixture.hpp"
#include "tests/player_numbers.hpp"

namespace qlv {
namespace {

using moneymatch::MatchMode;
using moneymatch::Notice;

TEST(MoneyMatchNoticeScreens, WhereANoticeWaitsAndWhereItOpens) {
  // Waiting and opening are separate answers, and both can be false: evaluation neither holds a
  // notice back nor opens one. An open menu or a live match turns song selection from opening to
  // waiting, while the lobby still opens one with live set.
  const struct {
    const char* screen;
    bool menu_open, live;
    bool waits, opens, select;
  } cases[] = {
      {"ScreenTitleMenu", false, false, false, true, true},
      {"ScreenSelectMusic", false, false, false, true, true},
      {"ScreenSelectMusicCourse", true, false, true, false, true},
      {"ScreenSelectMusic", false, true, true, false, true},
      {"ScreenGameplay", false, false, true, false, false},
      {"ScreenGameplayShared", false, false, true, false, false},
      {"ScreenQuorlavineMoneyMatches", false, false, true, false, false},
      {"ScreenHeartEntry", false, false, true, false, false},
      {"ScreenEvaluationNormal", false, false, false, false, false},
      {"ScreenPlayerOptions2", false, false, false, false, false},
      {"ScreenProfileSave", false, false, false, false, false},
      {"ScreenMultiplayer", false, false, false, false, false},
      {"ScreenMultiplayerLobby", false, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(moneymatch::NoticeWaitsOn(c.screen, c.menu_open, c.live), c.waits);
    EXPECT_EQ(moneymatch::NoticeOpensFrom(c.screen, c.menu_open, c.live), c.opens);
    // This rule gets the screen name alone, so song selection stays true in the rows where the
    // menu or a live match makes the notice wait.
    EXPECT_EQ(moneymatch::SelectOpensOn(c.screen), c.select);
  }
}

// The first number follows the screen's width up to a cap: 640 wide gives 592 and 480 gives 432,
// both 48 less, while 854 gives 640. The big title moves the third number from 86 to 54 in
// landscape only; upright it stays 150 and just the flag changes.
TEST(MoneyMatchNoticeScreens, ThePanelsPlaceByShapeAndTitle) {
  const struct {
    double w, h;
    bool big_title;
    moneymatch::NoticePlace place;
  } cases[] = {
      {854, 480, false, {640, 96, 86, false}}, {854, 480, true, {640, 96, 54, true}},
      {640, 480, false, {592, 96, 86, false}}, {480, 854, false, {432, 96, 150, false}},
      {480, 854, true, {432, 96, 150, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " title " << c.big_title);
    EXPECT_EQ(moneymatch::PlaceOf(c.w, c.h, c.big_title), c.place);
  }
}

// A duplicate must match in kind, player and match id together. Changing only the kind or only the
// player gives a new entry, so four pushes leave three.
TEST(MoneyMatchNoticeQueue, TheSameNoticeWaitsOnceAndAReturnedOneGoesFirst) {
  moneymatch::NoticeQueue q;
  EXPECT_TRUE(q.Push({"Challenge", "bo", "m1"}));
  EXPECT_FALSE(q.Push({"Challenge", "bo", "m1"}));
  EXPECT_TRUE(q.Push({"Approve", "bo", "m1"}));
  EXPECT_TRUE(q.Push({"Challenge", "anna", "m1"}));
  EXPECT_EQ(q.size(), 3u);
  // Goes ahead of the three already waiting, so the next two takes give Ready and then bo's
  // Challenge, the oldest of the rest.
  q.PushFront({"Ready", "bo", "m2"});
  const std::optional<Notice> first = q.Take();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, "Ready");
  EXPECT_EQ(q.Take()->kind, "Challenge");
  // Once taken it may be queued again.
  EXPECT_TRUE(q.Push({"Challenge", "bo", "m1"}));
}

struct MoneyMatchNotices : tests::MoneyMatchTest {
  void SetUp() override {
    MoneyMatchTest::SetUp();
    sign_in_both();
    host.screens.set_new_screen("ScreenTitleMenu");
    run_until_screen("ScreenTitleMenu", 600);
  }
  // Sends anna's challenge to bo for 200 minor units, which is $2.00, and pumps until the callback
  // has run. The id stays empty if the callback brings no match, which callers can test for.
  std::string challenge(MatchMode mode) {
    moneymatch::MoneyMatchTerms terms;
    terms.opponent = "bo";
    terms.currency = "USD";
    terms.stake_minor = 200;
    terms.mode = mode;
    bool done = false;
    std::string id;
    moneymatch::Challenge(
        cx(), here("anna"), terms,
        [&](bool, const moneymatch::MoneyMatchView* match, const std::optional<ApiError>&) {
          done = true;
          if (match) id = match->id;
        });
    EXPECT_TRUE(pump([&] { return done; }));
    return id;
  }
  // An online challenge bo accepts on his phone: both stakes wait for approval, the first
  // notice up.
  std::string approvals_up() {
    const std::string id = challenge(MatchMode::Online);
    EXPECT_TRUE(mm().accept(id));
    EXPECT_TRUE(pump([&] { return shown(); }));
    return id;
  }
  scene::Actor& panel() { return find("QLV MoneyMatch Notice/Panel"); }
  bool shown() { return panel().state().visible; }
  std::string heading() {
    return find<scene::Text>("QLV MoneyMatch Notice/Panel/Heading/Text").text();
  }
  std::string detail() { return find<scene::Text>("QLV MoneyMatch Notice/Panel/Detail").text(); }
  std::string hint() { return find<scene::Text>("QLV MoneyMatch Notice/Panel/Hint").text(); }
};

TEST_F(MoneyMatchNotices, TheServicesNewsComesDownOneNoticeAfterAnother) {
  const std::string id = challenge(MatchMode::Online);
  ASSERT_FALSE(id.empty());
  // bo accepts on his phone: the socket tells both that their stakes wait for approval, two
  // notices shown one at a time.
  ASSERT_TRUE(mm().accept(id));
  ASSERT_TRUE(pump([&] { return shown(); }));
  // Kept as a copy because the second notice is written into the same panel, and the two headings
  // are compared later.
  const std::string first = heading();
  EXPECT_NE(first.find("APPROVE"), std::string::npos) << first;
  EXPECT_NE(detail().find("$2.00"), std::string::npos) << detail();
  EXPECT_EQ(hint(), "Press SELECT to open");
  // The first notice is gone by 9.5 seconds, and the gap before the second comes down is checked
  // here.
  run_for(9.5);
  EXPECT_FALSE(shown());
  run_for(0.5);
  ASSERT_TRUE(pump([&] { return shown(); }, 2));
  EXPECT_NE(heading(), first);
  EXPECT_NE(heading().find("APPROVE"), std::string::npos) << heading();
  run_for(10);
  EXPECT_FALSE(shown());
}

TEST_F(MoneyMatchNotices, AStakeApprovedElsewhereBeforeItsTurnNeverShows) {
  const std::string id = approvals_up();
  // The heading names its player in capitals, so it tells whose notice is up; the other player's
  // is the one still queued.
  const std::string first = heading();
  // The second player approves on the approval page while the first notice is up.
  const std::string other = first.find("ANNA") != std::string::npos ? "bo" : "anna";
  ASSERT_TRUE(mm().approve_stake(id, other));
  // Approval reaches this side as news from the service, so wait until the local view has it
  // before letting the first notice run out.
  ASSERT_TRUE(pump(
      [&] { return moneymatch::View(cx(), id, other)->needs != moneymatch::MatchNeeds::Approve; }));
  run_for(10);
  EXPECT_FALSE(shown());
}

TEST_F(MoneyMatchNotices, SelectOpensTheNoticesMatchAndItDoesNotComeBack) {
  approvals_up();
  ASSERT_TRUE(sys.functions.call(fn::MoneyMatch::OpenNotice));
  run_until_screen(moneymatch::kMatchesScreen, 600);
  // The id is handed over once: the matches screen clears it on taking it, so a later visit
  // doesn't reopen the same match.
  EXPECT_EQ(moneymatch::HandOffOf(cx()).open_id, std::nullopt);  // taken by the screen
  EXPECT_FALSE(shown());
  EXPECT_FALSE(sys.functions.call(fn::MoneyMatch::OpenNotice));
}

TEST_F(MoneyMatchNotices, ANoticeStepsAsideForTheMenuAndComesBackUnderTheHeader) {
  approvals_up();
  // Over the title menu's big title, in its place.
  EXPECT_DOUBLE_EQ(panel().final_state().y, 54);
  host.screens.set_new_screen("ScreenSelectMusic");
  run_until_screen("ScreenSelectMusic", 600);
  run_for(1);
  ASSERT_TRUE(shown());
  EXPECT_DOUBLE_EQ(panel().final_state().y, 86);
  // Song selection's menu takes the controls: the notice goes and waits.
  sys.product.MoneyMatchMenuOpen = true;
  // The flag is set before the message goes out, so a listener that reads it on the message finds
  // the new value.
  host.messages.broadcast(moneymatch::kMoneyMatchMenu);
  run_frames(1);
  EXPECT_FALSE(shown());
  run_for(2);
  EXPECT_FALSE(shown());
  sys.product.MoneyMatchMenuOpen = false;
  host.messages.broadcast(moneymatch::kMoneyMatchMenu);
  // The notice returns after a short delay, not at once: still hidden at 0.5 seconds after the
  // menu closes, and back by 0.9.
  run_for(0.5);
  EXPECT_FALSE(shown());
  run_for(0.4);
  EXPECT_TRUE(shown());
}

TEST_F(MoneyMatchNotices, SongSelectionsMenuButtonOpensTheNoticeInsteadOfTheMenu) {
  approvals_up();
  host.screens.set_new_screen("ScreenSelectMusic");
  run_until_screen("ScreenSelectMusic", 600);
  run_for(1);
  ASSERT_TRUE(shown());
  // The menu's code, as Select then MenuRight sends it.
  Value code = Value::table();
  code.as_table().set("Name", Value("SortMenu"));
  code.as_table().set("PlayerNumber", Value("PlayerNumber_P1"));
  host.messages.broadcast("Code", code);
  run_until_screen(moneymatch::kMatchesScreen, 600);
  // The same code would otherwise open the menu, so the flag still being false shows the notice
  // took the press.
  EXPECT_FALSE(sys.product.MoneyMatchMenuOpen);
}

}  // namespace
}  // namespace qlv
