// Rivals and the Pack board against the running local service: the rivals of the accounts
// here gathered, one account's rivals to pick from, a rival compared chart by chart, the packs
// of a song's folder, of a player and the ranked ones, and a pack's board with the token's own
// row.

#include <gtest/gtest.h>

#include "tests/rankings/fixture.hpp"

namespace qlv::tests {
namespace {

using nlohmann::json;

// The lists overlap on purpose: anna has Cy and bo, bo has cy and di. One rival is thus listed
// under two spellings, "Cy" and "cy", which lets the tests see where case is folded and where it
// is kept.
struct RankingsRivalsTest : RankingsTest {
  void SetUp() override {
    RankingsTest::SetUp();
    service.add_account({"cy", "Cy", json::object()});
    service.add_account({"di", "", json::object()});
    rk().add_rival("anna", "Cy", "Cy the Great");
    // No name is given for this rival, so the choices must fall back to the username.
    rk().add_rival("anna", "bo");
    rk().add_rival("bo", "cy");
    rk().add_rival("bo", "di");
  }
};

TEST_F(RankingsRivalsTest, TheRivalsOfEveryAccountHere) {
  std::vector<rankings::Usernames> heard;
  rankings::Rivals(cx(), {account("anna"), account("bo")},
                   [&heard](const rankings::Usernames& r) { heard.push_back(r); });
  // The callback runs more than once for two accounts, so the test waits for the second call and
  // judges the last list.
  ASSERT_TRUE(pump([&] { return heard.size() == 2; }));
  // Four entries make three names: anna's Cy and bo's cy fold into one lower-case "cy", next to bo
  // and di.
  EXPECT_EQ(heard.back(), (rankings::Usernames{"bo", "cy", "di"}));
}

TEST_F(RankingsRivalsTest, OneAccountsRivalsToPickFromNeverReused) {
  const online::Record anna = account("anna");
  std::optional<std::vector<rankings::RivalChoice>> choices;
  std::optional<ApiError> err;
  // Clearing `choices` first makes the following pump wait for the new answer; otherwise the
  // earlier list would end the wait at once.
  const auto pick = [&] {
    choices.reset();
    rankings::RivalChoices(cx(), anna, [&](const auto& c, const auto& e) {
      choices = c;
      err = e;
    });
  };
  pick();
  ASSERT_TRUE(pump([&] { return choices.has_value(); }));
  ASSERT_EQ(choices->size(), 2u);
  // Here the spelling stays as the service gave it, unlike the folded names that Rivals gathers.
  EXPECT_EQ((*choices)[0].username, "Cy");
  EXPECT_EQ((*choices)[0].name, "Cy the Great");
  EXPECT_EQ((*choices)[1].name, "bo");
  EXPECT_FALSE(err);
  pick();
  ASSERT_TRUE(pump([&] { return choices.has_value(); }));
  // Two picks make two requests, which shows that the first answer was not served again.
  EXPECT_EQ(service.requests_to("rivals"), 2);

  // A refusal shows nothing read before.
  service.invalidate(anna->token);
  later(6);
  pick();
  ASSERT_TRUE(pump([&] { return choices.has_value(); }));
  // The list is empty although two rivals were read earlier, and the error comes with it, so a
  // caller can tell a refusal from having no rivals.
  EXPECT_TRUE(choices->empty());
  ASSERT_TRUE(err);
  EXPECT_EQ(err->code, "SESSION_INVALID");

  // Without a token: at once, nothing sent.
  auto signed_out = std::make_shared<online::AccountRecord>();
  signed_out->player.username = "anna";
  bool told = false;
  rankings::RivalChoices(cx(), signed_out,
                         [&](const auto& c, const auto& e) { told = c.empty() && !e; });
  // Checked without a pump because the callback runs before RivalChoices returns. An empty list
  // with no error is the signed-out answer.
  EXPECT_TRUE(told);
  // Two picks and the refused one make three; the signed-out call added none.
  EXPECT_EQ(service.requests_to("rivals"), 3);
}

TEST_F(RankingsRivalsTest, ARivalComparedChartByChart) {
  const auto chart = [](const char* hash, const char* title, const char* steps) {
    return json{{"chart_hash", hash}, {"song_title", title},  {"difficulty", "Hard"},
                {"meter", 9},         {"pack_title", "Pack"}, {"steps_type", steps}};
  };
  // The numbers are left EX, right EX, left ITG and right ITG, in hundredths of a percent, so 9800
  // reads "98.00%". A nullopt is a side with no best on that chart.
  rk().set_shared("anna", "Cy",
                  {{chart("h1", "One", "dance-single"), 9800, 9700, 9900, 9850},
                   {chart("h2", "Two", "dance-single"), 9000, 9500, 9400, std::nullopt},
                   {chart("h3", "Three", "pump-single"), 9100, 9100, std::nullopt, std::nullopt}});
  std::optional<rankings::RivalComparison> got;
  rankings::VersusMeta meta;
  bool told = false;
  std::optional<ApiError> err;
  rankings::Versus(cx(), account("anna"), "Cy", "dance", 1,
                   [&](const auto& c, const rankings::VersusMeta& m, const auto& e) {
                     got = c;
                     meta = m;
                     err = e;
                     told = true;
                   });
  ASSERT_TRUE(pump([&] { return told; }));
  ASSERT_TRUE(got) << (err ? err->message : "");
  // Asking for "dance" leaves out h3, whose steps type is "pump-single", so two of the three
  // shared charts count.
  EXPECT_EQ(meta.total, 2);
  EXPECT_EQ(meta.total_pages, 1);
  EXPECT_EQ(got->left.username, "anna");
  EXPECT_EQ(got->right.display_name, "Cy the Great");
  EXPECT_EQ(got->ex.left, 1);
  EXPECT_EQ(got->ex.right, 1);
  // Left leads h1 with 9900 to 9850, and also h2, where 9400 meets no ITG best: a missing score
  // counts as behind.
  EXPECT_EQ(got->itg.left, 2);
  ASSERT_EQ(got->charts.size(), 2u);
  EXPECT_EQ(got->charts[0].song_title, "One");
  EXPECT_EQ(got->charts[0].ex_ahead, "left");
  EXPECT_EQ(rankings::ComparePercent(got->charts[0].left_ex), "98.00%");
  EXPECT_EQ(rankings::ComparePercent(got->charts[1].right_itg), "no ITG best");
  ASSERT_EQ(got->closest.size(), 2u);
  // The EX gaps are 100 for h1 (9800 to 9700) and 500 for h2 (9000 to 9500).
  EXPECT_EQ(got->closest[0].chart_hash, "h1");  // the smallest gap first

  // Every game: no game asked, the pump chart too, tied.
  told = false;
  // `told` has to be cleared before this call, or the pump would end on the dance answer. With h3
  // included the total is 3, and its 9100 on both sides gives the one EX tie.
  rankings::Versus(cx(), account("anna"), "Cy", "all", 1,
                   [&](const auto& c, const rankings::VersusMeta& m, const auto&) {
                     got = c;
                     meta = m;
                     told = true;
                   });
  ASSERT_TRUE(pump([&] { return told; }));
  EXPECT_EQ(meta.total, 3);
  EXPECT_EQ(got->ex.tied, 1);
}

TEST_F(RankingsRivalsTest, AComparisonWithoutAPartIsUnavailable) {
  // The body claims success but has no "closest" list, and its side and count objects are empty.
  // The error below is therefore raised while reading the answer, not sent by the service, and no
  // half-filled comparison is handed over.
  service.set_fault("players/anna/vs/bo",
                    {.raw_body = R"({"success": true, "data": {"left": {}, "right": {},
                       "ex": {}, "itg": {}, "charts": []}})"});
  bool told = false;
  std::optional<rankings::RivalComparison> got;
  std::optional<ApiError> err;
  rankings::Versus(cx(), account("anna"), "bo", "all", 1,
                   [&](const auto& c, const rankings::VersusMeta&, const auto& e) {
                     got = c;
                     err = e;
                     told = true;
                   });
  ASSERT_TRUE(pump([&] { return told; }));
  EXPECT_FALSE(got);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->code, "BAD_RESPONSE");
  EXPECT_EQ(err->message, "Comparison unavailable in this server's answer.");
}

// Two packs that differ in what finds them: the first is ranked and has a folder, the second has
// neither and is reached through bo's row on it.
struct RankingsPackTest : RankingsTest {
  void SetUp() override {
    RankingsTest::SetUp();
    RankingsService::Pack a;
    a.record = {{"slug", "fast-songs"}, {"title", "Fast Songs"}, {"ranked", true}};
    a.folder = "Fast Songs";
    // Points fall by one per row, so row order is rank order. Anna is row 180 with 820 points,
    // which at 100 rows a page puts her on page 2, out of the first read.
    for (int i = 1; i <= 250; ++i)
      a.rows.push_back(
          {i == 180 ? "anna" : "p" + std::to_string(i), "", "SE", static_cast<double>(1000 - i)});
    a.charts = 40;
    rk().add_pack(a);
    RankingsService::Pack b;
    b.record = {{"slug", "slow"}, {"title", "Slow"}, {"origin", "community"}, {"owner", "kim"}};
    b.rows = {{"bo", "Bo", "NO", 5}};
    rk().add_pack(b);
  }
};

TEST_F(RankingsPackTest, ThePacksOfAFolderOfAPlayerAndTheRanked) {
  // The outer optional tells whether the callback has run, the inner one whether a pack was found,
  // so "not answered yet" and "no such pack" stay apart.
  std::optional<std::optional<rankings::LeaderboardPack>> found, unknown;
  // Starts out holding an error, so the later EXPECT_FALSE passes only if the callback really
  // replaced it: a folder without a pack is an answer, not a failure.
  std::optional<ApiError> unknown_err{ApiError{}};
  rankings::PackInFolder(cx(), "Fast Songs", std::nullopt,
                         [&](const auto& p, const rankings::RankingsAnswer&) { found = p; });
  rankings::PackInFolder(cx(), "Nowhere", std::nullopt,
                         [&](const auto& p, const rankings::RankingsAnswer& a) {
                           unknown = p;
                           unknown_err = a.err;
                         });
  ASSERT_TRUE(pump([&] { return found && unknown; }));
  ASSERT_TRUE(*found);
  EXPECT_EQ((*found)->slug, "fast-songs");
  EXPECT_FALSE(*unknown);
  EXPECT_FALSE(unknown_err);

  std::optional<std::vector<rankings::LeaderboardPack>> played, ranked;
  rankings::PlayedPacks(cx(), account("bo"), "dance",
                        [&](const auto& p, const rankings::RankingsAnswer&) { played = p; });
  rankings::RankedPacks(cx(), std::nullopt,
                        [&](const auto& p, const rankings::RankingsAnswer&) { ranked = p; });
  ASSERT_TRUE(pump([&] { return played && ranked; }));
  ASSERT_EQ(played->size(), 1u);
  EXPECT_EQ((*played)[0].slug, "slow");
  // The points are bo's own on that pack, taken from the single row added in SetUp.
  EXPECT_EQ((*played)[0].points, 5);
  ASSERT_EQ(ranked->size(), 1u);
  EXPECT_EQ((*ranked)[0].slug, "fast-songs");
  // The three lists hold one pack each, but fast-songs is in both the first and the last, so two
  // choices remain. The folder's pack, given first, stays first.
  const auto choices = rankings::PackChoices({{**found}, *played, *ranked});
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].slug, "fast-songs");
}

TEST_F(RankingsPackTest, APacksBoardWithTheTokensOwnRow) {
  const online::Record anna = account("anna");
  const rankings::RankingsBoard pack =
      rankings::PackBoard({*rankings::PackOf(json{{"slug", "fast-songs"}, {"title", "Fast"}})});
  // View hands back a reference that Load then fills in, so the later checks read `v` itself
  // rather than a returned result.
  rankings::RankingsView& v = rankings::View(cx(), pack, rankings::Query(cx(), pack, {}));
  EXPECT_TRUE(rankings::Readable(v));
  int told = 0;
  rankings::LoadArgs args{.token = anna->token, .usernames = {"anna"}};
  args.changed = [&told](const rankings::RankingsView&) { ++told; };
  rankings::Load(cx(), v, args);
  // At least two changes are awaited because anna's row is on the second page; stopping at the
  // first would check a view that is still being read.
  ASSERT_TRUE(pump([&] { return !v.loading && told >= 2; }));
  // The own row shows from page 1 on; the search goes on until that row itself is read.
  EXPECT_EQ(v.pages, 2);
  ASSERT_TRUE(v.me);
  EXPECT_EQ(v.me->rank, 180);
  ASSERT_TRUE(v.pack);
  // The board was made with the title "Fast"; "Fast Songs" shows that the record from the answer
  // has taken its place.
  EXPECT_EQ(v.pack->title, "Fast Songs");
  EXPECT_EQ(v.charts, 40);
  EXPECT_EQ(v.game, "dance");
  const auto mine = rankings::Mine(v, {"anna"});
  // Anna is known both from `v.me` and from her row on page 2, yet she is given once.
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].rank, 180);
  // Kept for that token alone.
  EXPECT_EQ(rankings::AnswersOf(cx()).answers.count(
                "leaderboards/packs/fast-songs?game=dance&page=1&per_page=100\n" + anna->token),
            1u);

  // A Pack board without a pack has nothing to ask for. Its view is not readable, and Load on it
  // returns without marking it as loading, so a caller is not left waiting for an answer.
  const rankings::RankingsBoard none = rankings::PackBoard({});
  rankings::RankingsView& empty = rankings::View(cx(), none, rankings::Query(cx(), none, {}));
  EXPECT_FALSE(rankings::Readable(empty));
  rankings::Load(cx(), empty, {});
  EXPECT_FALSE(empty.loading);
}

}  // namespace
}  // namespace qlv::tests
