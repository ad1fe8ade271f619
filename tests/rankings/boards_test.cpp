// The boards read against the running local service: the catalog, a board's pages read as the
// screen wants them and on while a player here is not found, the players here marked, a page
// that fails, a first page read again once old, offline views filled from what was read, and
// the areas the players here picked.

#include <gtest/gtest.h>

#include "tests/rankings/fixture.hpp"

namespace qlv::tests {
namespace {

using rankings::RankingsView;

struct RankingsBoardsTest : RankingsTest {
  // Returns a reference into the views kept by the context, so it must not be used after those are
  // cleared. The board is held in `level`, which outlives the call.
  RankingsView& level_view() {
    level = board("level");
    return rankings::View(cx(), level, rankings::Query(cx(), level, {}));
  }
  // A board of `count` players with anna at `rank` (0: not on it).
  void level_board(int count, int rank) {
    // With rank 0 the filled standings stay as they are, without anna. Otherwise neighbours are 10
    // points apart: on a board of 300 the first has 3000 and the last 10.
    rk().fill_standings("level", "", count);
    if (rank == 0) return;
    std::vector<RankingsService::Row> rows;
    for (int i = 1; i <= count; ++i)
      rows.push_back({i == rank ? "anna" : "p" + std::to_string(i), "", "SE",
                      static_cast<double>(count - i + 1) * 10});
    rk().set_standings("level", "", std::move(rows));
  }
  rankings::RankingsBoard level;
};

TEST_F(RankingsBoardsTest, TheCatalogReadsEveryBoardWithItsWords) {
  const rankings::RankingsBoard lamps = board("lamps");
  EXPECT_EQ(lamps.name, "Lamps");
  EXPECT_TRUE(lamps.per_game);
  EXPECT_EQ(lamps.key_param, "lamp");
  ASSERT_EQ(lamps.keys.size(), 2u);
  EXPECT_EQ(lamps.keys[0].explanation, "Full combos.");
  EXPECT_EQ(board("level").key_param, "");
  EXPECT_EQ(service.requests_to("leaderboards/boards"), 1);  // kept for the second
}

TEST_F(RankingsBoardsTest, ABoardWithNobodyHereReadsItsFirstPageOnly) {
  level_board(300, 0);
  RankingsView& v = level_view();
  // One page read tells one change.
  EXPECT_EQ(load(v), 1);
  EXPECT_EQ(v.pages, 1);
  EXPECT_EQ(v.pages_total, 3);
  EXPECT_EQ(v.total, 300);
  EXPECT_EQ(rankings::Shown(v), 100);
  EXPECT_EQ(v.rows[0].rank, 1);
  EXPECT_EQ(v.rows[99].rank, 100);
  EXPECT_EQ(standings_requests(), 1);
  EXPECT_TRUE(v.at);
  EXPECT_TRUE(v.date);

  // One more page wanted: read; a view that has every page wanted reads nothing.
  rankings::More(cx(), v, {});
  ASSERT_TRUE(pump([&] { return !v.loading; }));
  EXPECT_EQ(v.want, 2);
  EXPECT_EQ(v.pages, 2);
  EXPECT_EQ(rankings::Shown(v), 200);
  // Two calls back to back, yet want ends at 3 and one request is added, since 300 players fill
  // three pages of 100.
  rankings::More(cx(), v, {});
  rankings::More(cx(), v, {});
  ASSERT_TRUE(pump([&] { return !v.loading; }));
  EXPECT_EQ(v.want, 3);
  EXPECT_EQ(standings_requests(), 3);
}

TEST_F(RankingsBoardsTest, PagesAreReadOnUntilAPlayerHereIsFound) {
  level_board(4000, 250);
  RankingsView& v = level_view();
  // Rank 250 is on the third page, ranks 201 to 300, so the search ends there although the board
  // has 40 pages.
  load(v, {.usernames = {"anna"}});
  EXPECT_EQ(v.pages, 3);
  // Pages read only to find anna do not widen the list: 300 rows are held, but one page was
  // wanted.
  EXPECT_EQ(rankings::Shown(v), 100);
  const auto mine = rankings::Mine(v, {"anna"});
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].rank, 250);
  // Rank 249 has 37520 points and anna 37510, so drawing level takes 10 and passing takes 11.
  EXPECT_EQ(rankings::ToPass(v, mine[0]), 11);
  EXPECT_EQ(standings_requests(), 3);
}

TEST_F(RankingsBoardsTest, ThePlayersHereNotOnTheBoardStopTheSearchAtTenPages) {
  level_board(4000, 30);
  RankingsView& v = level_view();
  // anna is on the first page, but bo is nowhere on the board, so the search goes on for bo until
  // the limit.
  load(v, {.usernames = {"anna", "bo"}});
  EXPECT_EQ(v.pages, rankings::kFindPages);
  EXPECT_EQ(rankings::Mine(v, {"anna", "bo"}).size(), 1u);
  EXPECT_EQ(standings_requests(), 10);
  load(v, {.usernames = {"anna", "bo"}});  // searched: nothing more
  EXPECT_EQ(standings_requests(), 10);
}

TEST_F(RankingsBoardsTest, AFailedPageKeepsTheRowsReadAndStops) {
  level_board(300, 0);
  RankingsView& v = level_view();
  load(v);
  service.set_fault("leaderboards/global", {.raw_body = "{}", .status = 500});
  int told = 0;
  rankings::More(cx(), v, {.changed = [&told](const RankingsView&) { ++told; }});
  ASSERT_TRUE(pump([&] { return !v.loading; }));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(v.rows.size(), 100u);
  EXPECT_EQ(v.pages, 1);
  ASSERT_TRUE(v.err);
  service.clear_faults();
  // The condition is never true, so this only lets time pass in which an unasked retry would show
  // up as a third request.
  pump([] { return false; }, 0.2);
  EXPECT_EQ(standings_requests(), 2);  // nothing more until Load again
}

TEST_F(RankingsBoardsTest, AnOldFirstPageIsReadAgainAndTheRowsReplaced) {
  level_board(500, 0);
  RankingsView& v = level_view();
  // Wanting three pages from the start makes a single Load read three of the five.
  v.want = 3;
  load(v);
  EXPECT_EQ(v.pages, 3);
  rk().fill_standings("level", "", 120);
  // A first page is old after 61 seconds. The board has shrunk to 120 players by then, so a want
  // of 3 is met by the two pages there are, and none of the 300 earlier rows may remain.
  later(61);
  load(v);
  EXPECT_EQ(v.pages, 2);
  EXPECT_EQ(v.pages_total, 2);
  EXPECT_EQ(v.rows.size(), 120u);
  EXPECT_EQ(v.total, 120);
}

TEST_F(RankingsBoardsTest, OfflineAViewIsFilledFromTheFirstPageReadBefore) {
  level_board(300, 0);
  RankingsView& v = level_view();
  load(v);
  // Copied out because v refers to a view that the next line destroys.
  const double came = *v.at;
  rankings::ViewsOf(cx()).views.clear();  // a view not read yet this time
  later(120);
  service.set_down(true);
  RankingsView& offline = level_view();
  ASSERT_EQ(offline.pages, 0);
  // The condition loads the view itself and is tried until the failed read has handed over the
  // kept page.
  ASSERT_TRUE(pump(
      [&] {
        load(offline);
        return offline.pages == 1;
      },
      30));
  EXPECT_EQ(offline.rows.size(), 100u);
  ASSERT_TRUE(offline.err);
  EXPECT_TRUE(rankings::Unreached(offline.err));
  // The time is that of the first read, not of the failed attempt, so the age of the rows stays
  // true.
  EXPECT_EQ(offline.at, came);
  service.set_down(false);
}

TEST_F(RankingsBoardsTest, AnAnswerWithoutRowsIsNotUnderstood) {
  // The JSON is valid and claims success, but entries is a number instead of a list. That must
  // become an error, not an empty board.
  service.set_fault("leaderboards/global",
                    {.raw_body = R"({"success": true, "data": {"entries": 5}})"});
  rk().fill_standings("level", "", 10);
  RankingsView& v = level_view();
  load(v);
  ASSERT_TRUE(v.err);
  EXPECT_EQ(v.err->code, "BAD_RESPONSE");
  EXPECT_EQ(v.err->message, rankings::Site(cx()) + " sent an answer the game did not understand.");
  EXPECT_EQ(v.pages, 0);
}

TEST_F(RankingsBoardsTest, TheAreasOfThePlayersHereEachOnce) {
  rk().set_areas("anna", nlohmann::json::parse(
                             R"([{"code": "SE", "name": "Sweden"}, {"code": "SE-AB",
                                  "name": "Stockholm", "level": "region"}, {"name": "x"}])"));
  rk().set_areas("bo", nlohmann::json::parse(R"([{"code": "SE", "name": "Sverige"},
                                                {"code": "NO"}])"));
  std::vector<std::vector<rankings::Area>> heard;
  rankings::Areas(cx(), {account("anna"), account("bo")},
                  [&heard](const std::vector<rankings::Area>& a) { heard.push_back(a); });
  // The callback is called once for each account's answer, so the last call carries the full list.
  ASSERT_TRUE(pump([&] { return heard.size() == 2; }));
  const std::vector<rankings::Area>& all = heard.back();
  // SE, SE-AB and NO remain: the second SE is merged with the first, and the entry without a code
  // is dropped.
  ASSERT_EQ(all.size(), 3u);
  int sweden = 0;
  for (const rankings::Area& a : all)
    if (a.code == "SE") ++sweden;
  EXPECT_EQ(sweden, 1);
  for (const rankings::Area& a : all) {
    if (a.code == "SE-AB") {
      EXPECT_EQ(a.level, "region");
    }
    if (a.code == "NO") {
      // An area without a name takes its code as the name, and one without a level counts as a
      // country.
      EXPECT_EQ(a.name, "NO");
      EXPECT_EQ(a.level, "country");
    }
  }
}

TEST_F(RankingsBoardsTest, AnAreaRanksItsOwnPlayers) {
  level_board(300, 0);
  level = board("level");
  RankingsView& jp = rankings::View(cx(), level, rankings::Query(cx(), level, {.area = "JP"}));
  load(jp);
  // 60 of the 300 players are from JP, and the ranks count among those.
  EXPECT_EQ(jp.total, 60);
  EXPECT_EQ(jp.rows[0].country, "JP");
  EXPECT_EQ(jp.rows[0].rank, 1);
}

}  // namespace
}  // namespace qlv::tests
