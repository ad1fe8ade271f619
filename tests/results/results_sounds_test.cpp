/*
 * Checks the choice of the results sound in its two steps. SoundFactsOf reduces a client's reply,
 * the fail flag and the personal place to a few flags for one player, and ChooseResultsSound turns
 * the flags of all players into either a wait or a record, a best and a pass.
 */
#include "results/results_sounds.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/player_numbers.hpp"
#include "tests/value_tables.hpp"

namespace qlv::Results {
namespace {

TEST(ResultsSound, WorldRecordThenPersonalBestThenPassOrFail) {
  struct Case {
    const char* what;
    std::vector<SoundFacts> players;
    bool last_try;
    SoundChoice expected;
  };
  // The flags stand in the order failed, waiting, first_on_chart, improved, personal_first; the
  // expected values in the order wait, record, best, passed. A failed player earns neither record
  // nor best, and one player who passed is enough for passed.
  const Case cases[] = {
      {"a personal best and a world record",
       {{P1, false, false, false, true, false}, {P2, false, false, true, false, false}},
       false,
       {false, P2, P1, true}},
      {"a failed first place counts nothing",
       {{P1, true, false, true, true, true}},
       false,
       {false, std::nullopt, std::nullopt, false}},
      {"a first personal place is a best",
       {{P1, false, false, false, false, true}},
       false,
       {false, std::nullopt, P1, true}},
      {"still sending waits",
       {{P1, false, true, false, false, false}},
       false,
       {true, std::nullopt, std::nullopt, true}},
      {"the last try decides while sending",
       {{P1, false, true, false, false, false}},
       true,
       {false, std::nullopt, std::nullopt, true}},
      {"a plain pass",
       {{P1, false, false, false, false, false}, {P2, true, false, false, false, false}},
       false,
       {false, std::nullopt, std::nullopt, true}},
  };
  for (const Case& c : cases) {
    const SoundChoice got = ChooseResultsSound(c.players, c.last_try);
    EXPECT_EQ(got.wait, c.expected.wait) << c.what;
    EXPECT_EQ(got.record, c.expected.record) << c.what;
    EXPECT_EQ(got.best, c.expected.best) << c.what;
    EXPECT_EQ(got.passed, c.expected.passed) << c.what;
  }
}

TEST(ResultsSound, TheClientsRecordOfTheLastSong) {
  // Ranks arrive as numbers or as text, so both forms appear here.
  const Value board =
      Value::list({tests::TableOf({{"isSelf", Value(false)}, {"rank", Value(1.0)}}),
                   tests::TableOf({{"isSelf", Value(true)}, {"rank", Value("1")}})});
  const Value outside = tests::TableOf(
      {{"GrooveStats", Value("done")},
       {"GrooveStatsReply",
        tests::TableOf({{"gsLeaderboard", board}, {"result", Value("score-added")}})}});
  // The last argument is the personal place counted from 0: 0 is a first place, while 3 and -1 are
  // not.
  SoundFacts f = SoundFactsOf(P1, outside, false, 3);
  EXPECT_TRUE(f.first_on_chart);
  EXPECT_TRUE(f.improved);
  EXPECT_FALSE(f.waiting);
  EXPECT_FALSE(f.personal_first);
  // The second reply shape: "sending" sets waiting, yet the improvement is still read. An itg_rank
  // of 2 is not first.
  const Value own = tests::TableOf(
      {{"Quorlavine", Value("sending")},
       {"Result", tests::TableOf({{"itg_rank", Value(2.0)}, {"improved_ex", Value(true)}})}});
  f = SoundFactsOf(P2, own, false, 0);
  EXPECT_TRUE(f.waiting);
  EXPECT_FALSE(f.first_on_chart);
  EXPECT_TRUE(f.improved);
  EXPECT_TRUE(f.personal_first);
  // With an empty reply only the fail flag remains, as it comes from the argument.
  f = SoundFactsOf(P1, Value(), true, -1);
  EXPECT_FALSE(f.waiting || f.first_on_chart || f.improved || f.personal_first);
  EXPECT_TRUE(f.failed);
}

}  // namespace
}  // namespace qlv::Results
