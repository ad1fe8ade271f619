// The kept answers against the running local service: one request for callers who ask at
// once, answers reused while fresh and asked again with their entity tag after, failures held
// back for a moment, answers kept apart per token, the service taken down with the kept answer
// shown with its age, and the file of kept answers read, set aside when damaged, and rebuilt.

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "rankings/dates.hpp"
#include "tests/rankings/fixture.hpp"

namespace qlv::tests {
namespace {

using rankings::AnswersOf;
using rankings::Get;
using rankings::GetArgs;

constexpr const char* kLevelPage = "leaderboards/global?board=level&page=1&per_page=100";

struct RankingsCacheTest : RankingsTest {
  void SetUp() override {
    RankingsTest::SetUp();
    rk().fill_standings("level", "", 250);
  }
};

TEST_F(RankingsCacheTest, CallersAtOnceShareOneRequestAndAFreshAnswerIsReused) {
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    Get(cx(), kLevelPage, {}, [&order, i](bool ok, const rankings::RankingsAnswer& a) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(a.data);
      order.push_back(i);
    });
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(pump([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(standings_requests(), 1);

  // Fresh: answered before Get returns, nothing sent.
  later(59);
  GetHeard kept;
  Get(cx(), kLevelPage, {}, kept.done());
  EXPECT_EQ(kept.calls, 1);
  EXPECT_TRUE(kept.ok);
  EXPECT_EQ(standings_requests(), 1);
}

TEST_F(RankingsCacheTest, AnOldAnswerIsAskedAgainWithItsTagAndAnUnchangedOneKept) {
  GetHeard first;
  Get(cx(), kLevelPage, {}, first.done());
  ASSERT_TRUE(pump([&] { return first.calls == 1; }));
  const rankings::RankingsAnswer& kept = AnswersOf(cx()).answers.at(kLevelPage);
  ASSERT_TRUE(kept.etag);
  const std::string tag = *kept.etag;
  EXPECT_TRUE(tag.starts_with("W/\""));
  ASSERT_TRUE(kept.date);  // the service's clock from its Date header

  later(61);
  GetHeard second;
  Get(cx(), kLevelPage, {}, second.done());
  EXPECT_EQ(second.calls, 0);
  ASSERT_TRUE(pump([&] { return second.calls == 1; }));
  EXPECT_TRUE(second.ok);
  EXPECT_EQ(rk().last_if_none_match("leaderboards/global"), tag);
  EXPECT_EQ(rk().not_modified(), 1);
  EXPECT_EQ(second.data, first.data);
  EXPECT_NEAR(*second.at, now(), 1e-9);

  // Changed on the service: a new tag, new data.
  rk().fill_standings("level", "", 3);
  later(61);
  GetHeard third;
  Get(cx(), kLevelPage, {}, third.done());
  ASSERT_TRUE(pump([&] { return third.calls == 1; }));
  EXPECT_EQ(rk().not_modified(), 1);
  EXPECT_NE(third.data, first.data);
  EXPECT_NE(AnswersOf(cx()).answers.at(kLevelPage).etag, tag);
}

TEST_F(RankingsCacheTest, FreshZeroNeverReusesButStillJoins) {
  GetArgs never;
  never.fresh = 0;
  GetHeard a, b;
  Get(cx(), kLevelPage, never, a.done());
  Get(cx(), kLevelPage, never, b.done());
  ASSERT_TRUE(pump([&] { return a.calls == 1 && b.calls == 1; }));
  EXPECT_EQ(standings_requests(), 1);
  GetHeard c;
  Get(cx(), kLevelPage, never, c.done());
  EXPECT_EQ(c.calls, 0);
  ASSERT_TRUE(pump([&] { return c.calls == 1; }));
  EXPECT_EQ(standings_requests(), 2);
}

TEST_F(RankingsCacheTest, PrivateAnswersAreKeptApartPerToken) {
  GetArgs anna{.token = service.sign_in("anna"), .is_private = true};
  GetArgs bo{.token = service.sign_in("bo"), .is_private = true};
  GetHeard a, b, open;
  Get(cx(), kLevelPage, anna, a.done());
  Get(cx(), kLevelPage, bo, b.done());
  Get(cx(), kLevelPage, {}, open.done());
  ASSERT_TRUE(pump([&] { return a.calls + b.calls + open.calls == 3; }));
  EXPECT_EQ(standings_requests(), 3);
  EXPECT_EQ(AnswersOf(cx()).answers.size(), 3u);
  EXPECT_EQ(AnswersOf(cx()).answers.count(std::string(kLevelPage) + "\n" + *anna.token), 1u);
}

TEST_F(RankingsCacheTest, AFailureIsHeldBackForAMomentWithWhatWasReadBefore) {
  GetHeard good;
  Get(cx(), kLevelPage, {}, good.done());
  ASSERT_TRUE(pump([&] { return good.calls == 1; }));
  const double came = *good.at;

  service.set_fault("leaderboards/global", {.raw_body = "not the envelope"});
  later(61);
  GetHeard failed;
  Get(cx(), kLevelPage, {}, failed.done());
  ASSERT_TRUE(pump([&] { return failed.calls == 1; }));
  EXPECT_FALSE(failed.ok);
  ASSERT_TRUE(failed.err);
  EXPECT_EQ(failed.err->code, "BAD_RESPONSE");
  EXPECT_EQ(failed.data, good.data);  // the last good answer, with the time it came
  EXPECT_EQ(failed.at, came);
  EXPECT_EQ(standings_requests(), 2);

  later(4);
  GetHeard held;
  Get(cx(), kLevelPage, {}, held.done());
  EXPECT_EQ(held.calls, 1);  // at once, nothing sent
  EXPECT_FALSE(held.ok);
  EXPECT_EQ(standings_requests(), 2);

  service.clear_faults();
  later(1.5);
  GetHeard again;
  Get(cx(), kLevelPage, {}, again.done());
  ASSERT_TRUE(pump([&] { return again.calls == 1; }));
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(standings_requests(), 3);
}

TEST_F(RankingsCacheTest, ASensitiveFailureKeepsNothing) {
  const GetArgs mine{
      .token = service.sign_in("anna"), .fresh = 0, .is_private = true, .sensitive = true};
  GetHeard good;
  Get(cx(), "rivals", mine, good.done());
  ASSERT_TRUE(pump([&] { return good.calls == 1; }));
  ASSERT_TRUE(good.ok);
  service.invalidate(*mine.token);
  GetHeard refused;
  Get(cx(), "rivals", mine, refused.done());
  ASSERT_TRUE(pump([&] { return refused.calls == 1; }));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.err->code, "SESSION_INVALID");
  EXPECT_FALSE(refused.data);
  EXPECT_FALSE(refused.at);
}

TEST_F(RankingsCacheTest, ARequestUnansweredPastPatienceIsSentAgain) {
  service.set_fault("leaderboards/global", {.delay_seconds = 1.0});
  GetHeard first;
  Get(cx(), kLevelPage, {}, first.done());
  ASSERT_TRUE(pump([&] { return standings_requests() == 1; }));
  later(46);
  GetHeard second;
  Get(cx(), kLevelPage, {}, second.done());
  ASSERT_TRUE(pump([&] { return standings_requests() == 2; }));
  // The first answer to come tells both callers; the other only renews what is kept.
  ASSERT_TRUE(pump([&] { return first.calls == 1 && second.calls == 1; }));
  EXPECT_FALSE(AnswersOf(cx()).answers.at(kLevelPage).waiting);
  pump([] { return false; }, 1.5);  // the slower answer comes meanwhile
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(RankingsCacheTest, WithTheServiceDownTheKeptAnswerShowsWithItsAge) {
  GetHeard good;
  Get(cx(), kLevelPage, {}, good.done());
  ASSERT_TRUE(pump([&] { return good.calls == 1; }));
  later(10);
  service.set_down(true);
  rankings::Forget(cx());
  GetHeard away;
  Get(cx(), kLevelPage, {}, away.done());
  EXPECT_EQ(away.calls, 0);  // Forget asks again at once, even while fresh
  ASSERT_TRUE(pump([&] { return away.calls == 1; }, 30));
  EXPECT_FALSE(away.ok);
  EXPECT_TRUE(rankings::Unreached(away.err)) << away.err->code;
  EXPECT_EQ(rankings::Problem(away.err, rankings::Site(cx())),
            "Quorlavine can't be reached: check the network");
  EXPECT_EQ(away.data, good.data);
  later(3600);
  EXPECT_EQ(rankings::Ago(now() - *away.at), "1 hour");
  service.set_down(false);
}

TEST_F(RankingsCacheTest, TheFileKeepsTheFirstPagesAcrossARestart) {
  GetHeard good;
  Get(cx(), kLevelPage, {}, good.done());
  GetHeard later_page;
  Get(cx(), "leaderboards/global?board=level&page=2&per_page=100", {}, later_page.done());
  ASSERT_TRUE(pump([&] { return good.calls == 1 && later_page.calls == 1; }));
  // Written as the first page came (the first write of a run is not held back).
  const std::optional<std::string> text = cx().files.read(rankings::kCacheFile);
  ASSERT_TRUE(text);
  const std::optional<rankings::CacheFile> file = rankings::ReadCacheFile(*text);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->answers.size(), 1u);
  EXPECT_EQ(file->answers[0].path, kLevelPage);
  EXPECT_EQ(file->answers[0].data, *good.data);
  EXPECT_NEAR(file->answers[0].age, 0, 1e-6);

  // As a restarted game finds it 90 s later: kept answers marked old, with their age.
  AnswersOf(cx()) = {};
  later(90);
  rankings::LoadCache(cx());
  const rankings::RankingsAnswer& back = AnswersOf(cx()).answers.at(kLevelPage);
  EXPECT_TRUE(back.old);
  EXPECT_EQ(back.data, good.data);
  EXPECT_NEAR(now() - *back.at, 90, 1.0);
  EXPECT_EQ(back.etag, file->answers[0].etag);
  GetHeard renewed;
  Get(cx(), kLevelPage, {}, renewed.done());
  ASSERT_TRUE(pump([&] { return renewed.calls == 1; }));
  EXPECT_TRUE(renewed.ok);
  EXPECT_EQ(rk().not_modified(), 1);  // asked with the kept tag
}

TEST_F(RankingsCacheTest, ADamagedFileIsSetAsideAndRebuilt) {
  ASSERT_TRUE(cx().files.write(rankings::kCacheFile, "{\"version\": 1, \"saved\": 0, \"answ"));
  AnswersOf(cx()) = {};
  rankings::LoadCache(cx());
  EXPECT_TRUE(AnswersOf(cx()).answers.empty());
  EXPECT_EQ(cx().files.read(rankings::kCacheUnreadable), "{\"version\": 1, \"saved\": 0, \"answ");
  EXPECT_FALSE(cx().files.exists(rankings::kCacheFile));

  GetHeard good;
  Get(cx(), kLevelPage, {}, good.done());
  ASSERT_TRUE(pump([&] { return good.calls == 1; }));
  rankings::SaveCache(cx(), true);
  const std::optional<std::string> text = cx().files.read(rankings::kCacheFile);
  ASSERT_TRUE(text);
  const std::optional<rankings::CacheFile> file = rankings::ReadCacheFile(*text);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->answers.size(), 1u);
  EXPECT_EQ(file->answers[0].data, *good.data);
}

}  // namespace
}  // namespace qlv::tests
