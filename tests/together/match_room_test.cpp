// A money match's room on the Play Together screen against the running local service, with the
// other player's game as a second session service in the same test: the match's rows, the
// players sent on to song selection once for the turn, and the forfeit asked on the matches
// screen, which both games' views then show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen_flow.hpp"
#include "look/rows_list.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/screens/routing.hpp"
#include "platform/value.hpp"
#include "tests/moneymatch/fixture.hpp"
#include "tests/player_numbers.hpp"
#include "together/match_room.hpp"

namespace qlv {
namespace {

using moneymatch::MatchMode;

struct MatchRoom : tests::MoneyMatchTest {
  MatchRoom() : MoneyMatchTest(tests::kLandscape, true) {}
  std::string id;
  void SetUp() override {
    MoneyMatchTest::SetUp();
    sign_in_both();
    id = live_match(MatchMode::Online, 3);
    ASSERT_FALSE(id.empty());
  }
  std::string word(const char* key, const std::vector<Value>& args = {}) {
    return FormatPrintf(cx().theme.get_string("QLVMoneyMatch", key), args);
  }
  // anna's game joins the match's room, and the Play Together screen comes on.
  void into_room() {
    const moneymatch::PlayResult r = moneymatch::Play(cx(), id, "anna");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(pump([&] { return host.multiplayer.GetState() == "lobby"; }));
    host.screens.set_new_screen("ScreenMultiplayer");
    ASSERT_TRUE(pump([&] { return top_screen() == "ScreenMultiplayer"; }));
  }
  std::vector<Look::ListRow> rows() const {
    const auto lists = Look::LiveRowsLists(sys);
    return lists.empty() ? std::vector<Look::ListRow>() : lists.back()->rows();
  }
  const Look::ListRow* row(const std::string& key) const {
    static Look::ListRow found;
    for (const Look::ListRow& r : rows())
      if (Look::Identity(r) == key) return &(found = r);
    return nullptr;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Look::ListRow& r : rows()) out.push_back(r.text + " | " + r.value);
    return out;
  }
};

TEST_F(MatchRoom, TheRoomShowsTheMatchAndSendsThePickerOnToSongSelectionOnce) {
  into_room();
  // Alone in the room: the song and totals, anna, bo not in yet, and anna's pick.
  ASSERT_TRUE(pump([&] { return !rows().empty() && rows()[0].text == word("RoomSong", {1, 3}); }));
  const std::vector<Look::ListRow> alone = rows();
  ASSERT_GE(alone.size(), 5u) << testing::PrintToString(texts());
  const std::string bo_name = moneymatch::NameOf(cx(), "bo");
  EXPECT_EQ(alone[0].value, word("RoomStanding", {"Anna", "0.00", bo_name, "0.00"}));
  EXPECT_EQ(alone[1].text, "Anna");
  EXPECT_EQ(alone[1].value, word("RoomYou"));
  EXPECT_EQ(alone[2].text, bo_name);
  EXPECT_EQ(alone[2].value, word("OtherNotInRoom"));
  // The first pick is anna's, and the way to it is the turn row itself.
  EXPECT_EQ(alone[3].text, word("PickSong", {1}));
  EXPECT_EQ(alone[3].key, std::optional<std::string>("songs"));
  ASSERT_TRUE(row("leave"));
  EXPECT_EQ(row("leave")->value, word("LeaveMatchValue", {"$2.00"}));
  EXPECT_EQ(top_screen(), "ScreenMultiplayer");
  // bo's game comes in: it is anna's pick, and the screen sends her on to pick, once.
  tests::OtherGame bo(host, service);
  const moneymatch::MoneyMatchView* bo_view = moneymatch::View(cx(), id, "bo");
  ASSERT_TRUE(bo_view);
  ASSERT_EQ(bo.session.JoinUrl(bo_view->room_url, service.sign_in("bo")), std::optional(true));
  ASSERT_TRUE(pump([&] { return moneymatch::PickTurn(cx()); }));
  ASSERT_TRUE(pump([&] { return top_screen() == SelectMusicOrCourse(sys); }))
      << testing::PrintToString(texts());
  const std::string key = moneymatch::LiveOf(cx()).forwarded;
  EXPECT_TRUE(key.starts_with("1|")) << key;
  // Back from song selection: the player stays here, with the pick row to go again.
  host.screens.set_new_screen("ScreenMultiplayer");
  ASSERT_TRUE(pump([&] { return top_screen() == "ScreenMultiplayer"; }));
  ASSERT_TRUE(pump([&] { return row("songs") && row("songs")->text == word("PickSong", {1}); }));
  EXPECT_EQ(row(bo_name) ? row(bo_name)->value : "", word("RoomIn"));
  run_for(3.5);
  EXPECT_EQ(top_screen(), "ScreenMultiplayer");
  EXPECT_EQ(moneymatch::LiveOf(cx()).forwarded, key);
  bo.session.Leave();
}

TEST_F(MatchRoom, LeavingIsAskedOnTheMatchesScreenAndTheForfeitEndsTheMatchForBoth) {
  into_room();
  ASSERT_TRUE(pump([&] { return row("leave") != nullptr; }));
  row("leave")->action(P1);
  ASSERT_TRUE(pump([&] { return top_screen() == moneymatch::kMatchesScreen; }));
  moneymatch::MoneyMatchHandOff& h = moneymatch::HandOffOf(cx());
  EXPECT_EQ(h.back, std::optional<std::string>("ScreenMultiplayer"));
  run_for(0.5);
  // The question's Forfeit (its second button) ends the match: bo wins, and the way back leads
  // to song selection now that the room is gone.
  host.screens.press(P1, "Right");
  run_frames(2);
  host.screens.press(P1, "Start");
  ASSERT_TRUE(pump([&] { return state(id, "bo") == "settling" || state(id, "bo") == "settled"; }));
  ASSERT_TRUE(
      pump([&] { return state(id, "anna") == "settling" || state(id, "anna") == "settled"; }));
  // The match's news can come over the socket before the forfeit's own answer: the way back
  // changes on that answer.
  ASSERT_TRUE(pump([&] { return h.open_mode == moneymatch::OpenMode::Result; }));
  EXPECT_EQ(h.back, std::optional<std::string>(SelectMusicOrCourse(sys)));
  EXPECT_FALSE(moneymatch::InRoom(cx()));
}

TEST(MatchRoomKeys, EachTurnHasItsOwnForwardKey) {
  moneymatch::MoneyMatchView m;
  m.song = 2;
  m.times.pick_by = "2026-01-01T10:00:00Z";
  EXPECT_EQ(together::ForwardKey(m, false, 0), "2|2026-01-01T10:00:00Z|0");
  EXPECT_EQ(together::ForwardKey(m, true, 0), "2|picked|0");
  // A called-off song makes a new key for the same song.
  EXPECT_EQ(together::ForwardKey(m, true, 1), "2|picked|1");
  m.song.reset();
  m.times.pick_by.clear();
  EXPECT_EQ(together::ForwardKey(m, false, 0), "-|-|0");
}

}  // namespace
}  // namespace qlv
