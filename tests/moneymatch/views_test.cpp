// The money-match model's pure pieces: a view read from the service's JSON, ISO and HTTP times,
// the service-clock estimate from answer samples, the stakes a currency offers, the songs a
// player misses and the token file's text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "moneymatch/clock.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/tokens.hpp"
#include "moneymatch/views.hpp"

namespace qlv::moneymatch {
namespace {

using nlohmann::json;

// The stake comes as digits in a string and the payout as a number, and both must land as
// integers: "1500" gives 1500. An entry of the played list that is no object is passed over, so
// one song and "junk" give a list of one.
TEST(MoneyMatchViews, AViewIsReadFromTheServicesJson) {
  const json data = {
      {"id", "m-1"},
      {"state", "live"},
      {"mode", "local"},
      {"you", "opponent"},
      {"needs", "play"},
      {"challenger", {{"username", "Anna"}, {"approved", true}}},
      {"opponent", {{"username", "bo"}, {"approved", "yes"}, {"update_game", true}}},
      {"currency", {{"code", "USD"}, {"symbol", "$"}, {"scale", 2}}},
      {"stake_minor", "1500"},
      {"payout_minor", 2900},
      {"scoring", "ex"},
      {"songs", 3},
      {"winner", {{"username", "bo"}}},
      {"outcome", "no_show"},
      {"played",
       json::array(
           {{{"number", 1}, {"title", "One"}, {"scores", {{"Anna", {{"score", 9876}}}}}}, "junk"})},
      {"totals", {{"anna", {{"score", 9876}, {"other", 12}}}}},
      {"room", {{"url", "wss://room"}}},
      {"expires_at", "2030-01-01T00:00:00Z"},
  };
  const std::optional<MoneyMatchView> v = ReadView(data);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->state, MatchState::Live);
  EXPECT_EQ(v->mode, MatchMode::Local);
  EXPECT_EQ(v->you, MatchRole::Opponent);
  // own() follows the role in `you`: with "opponent" it gives the opponent's side, here bo.
  EXPECT_EQ(v->own().username, "bo");
  EXPECT_EQ(v->needs, MatchNeeds::Play);
  EXPECT_TRUE(v->challenger.approved);
  EXPECT_FALSE(v->opponent.approved);  // only a true says approved
  EXPECT_TRUE(v->opponent.update_game);
  EXPECT_EQ(v->stake_minor, 1500);
  EXPECT_EQ(v->payout_minor, 2900);
  EXPECT_EQ(v->scoring, MatchScoring::Ex);
  EXPECT_EQ(v->songs, 3);
  EXPECT_EQ(v->winner, "bo");
  EXPECT_EQ(v->outcome, MatchOutcome::NoShow);
  ASSERT_EQ(v->played.size(), 1u);
  EXPECT_EQ(v->played[0].scores.at("Anna"), 9876);
  // Totals are found by the username as given, or in lower case.
  ASSERT_TRUE(TotalOf(*v, "Anna"));
  EXPECT_EQ(TotalOf(*v, "Anna")->other, 12);
  EXPECT_EQ(v->room_url, "wss://room");
  EXPECT_EQ(v->times.expires_at, "2030-01-01T00:00:00Z");
}

TEST(MoneyMatchViews, WhatIsNoViewAndWhatReadsAsAbsent) {
  // A view needs an object whose id is a text. Null, a bare string, an empty array, a numeric id
  // and an object without an id each give no view at all.
  for (const json& no :
       {json(), json("m"), json::array(), json{{"id", 5}}, json{{"state", "live"}}})
    EXPECT_FALSE(ReadView(no)) << no.dump();
  // An id alone is enough for a view; words it does not know are no reason to turn it down.
  // "paused" becomes Unknown and "dance" becomes Other, while "12x" gives a stake of 0 and not the
  // 12 it starts with.
  const std::optional<MoneyMatchView> v =
      ReadView({{"id", "m"}, {"state", "paused"}, {"needs", "dance"}, {"stake_minor", "12x"}});
  ASSERT_TRUE(v);
  EXPECT_EQ(v->state, MatchState::Unknown);
  EXPECT_FALSE(Over(&*v));
  EXPECT_FALSE(BusyState(v->state));
  EXPECT_EQ(v->needs, MatchNeeds::Other);
  EXPECT_EQ(NeedsRank(v->needs), 5);
  EXPECT_EQ(v->stake_minor, 0);
  EXPECT_EQ(v->songs, 1);  // absent counts as one
  EXPECT_EQ(v->mode, MatchMode::Online);
}

TEST(MoneyMatchViews, StatesAreOverOrBusyAsTheyAre) {
  // Over and busy are two separate questions. Settling and cancelling answer yes to both, an
  // unanswered challenge answers no to both, and the other states answer yes to exactly one.
  const struct {
    const char* state;
    bool over, busy;
  } cases[] = {
      {"challenged", false, false}, {"approving", false, true}, {"open", false, true},
      {"live", false, true},        {"settling", true, true},   {"cancelling", true, true},
      {"settled", true, false},     {"cancelled", true, false}, {"declined", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const std::optional<MoneyMatchView> v = ReadView({{"id", "m"}, {"state", c.state}});
    ASSERT_TRUE(v);
    EXPECT_EQ(Over(&*v), c.over);
    EXPECT_EQ(BusyState(v->state), c.busy);
  }
  // Over takes a pointer so that a caller without a match can ask too; no match is not over.
  EXPECT_FALSE(Over(nullptr));
}

TEST(MoneyMatchViews, MissedListsTheSongsAPlayerHasNoCountedPlayOf) {
  // Song 1 has only anna's score and song 3 only bo's, so each player misses the song the other
  // has played. Nobody has a score for song 2, so it counts as missed by neither: anna's list
  // holds one song, not two. The challenger's entry comes before the opponent's.
  const std::optional<MoneyMatchView> v = ReadView(
      {{"id", "m"},
       {"challenger", {{"username", "anna"}}},
       {"opponent", {{"username", "bo"}}},
       {"played",
        json::array({{{"number", 1}, {"title", "One"}, {"scores", {{"anna", {{"score", 1}}}}}},
                     {{"number", 2}, {"scores", json::object()}},
                     {{"number", 3}, {"title", "Three"}, {"scores", {{"bo", {{"score", 2}}}}}}})}});
  ASSERT_TRUE(v);
  const std::vector<MissedSongs> missed = Missed(*v);
  ASSERT_EQ(missed.size(), 2u);
  EXPECT_EQ(missed[0].username, "anna");
  ASSERT_EQ(missed[0].songs.size(), 1u);
  EXPECT_EQ(missed[0].songs[0].number, 3);
  EXPECT_EQ(missed[1].username, "bo");
  EXPECT_EQ(missed[1].songs[0].title, "One");
}

TEST(MoneyMatchClock, IsoTimes) {
  // An offset with minutes, with or without its colon, is taken off the written time: 01:00 at
  // +01:00 is 0, and half a second past midnight at -0030 is 0.5 + 1800 = 1800.5. A space may
  // stand for the T, and a time before 1970 is negative. What follows the seconds and is not a
  // full offset is ignored, but a date that is itself malformed gives nothing.
  const struct {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"1970-01-02 00:00:00", 86400},
      {"1970-01-01T01:00:00+01:00", 0},
      {"1970-01-01T00:00:00.5-0030", 1800.5},
      {"1969-12-31T23:59:59Z", -1},
      {"2024-02-29T12:00:00", 1709208000},
      {"2024-02-29T12:00", std::nullopt},      // no seconds
      {"2024-02-29T12:00:00+01", 1709208000},  // a sign and two digits alone: not applied
      {"2024-02-29T12:00:00+01:00x", 1709208000},
      {"24-02-29T12:00:00", std::nullopt},
      {"2024/02/29T12:00:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> t = ParseTime(c.text);
    // With both sides known to have a value or both to lack one, testing t alone is enough before
    // the two are dereferenced.
    ASSERT_EQ(t.has_value(), c.seconds.has_value());
    if (t) {
      EXPECT_DOUBLE_EQ(*t, *c.seconds);
    }
  }
}

TEST(MoneyMatchClock, HttpDates) {
  // The weekday and the zone are not checked: "Whenever" passes, and GMT, UTC and no zone read
  // alike. A day of one digit is accepted, so 2 Jan at 00:00:01 is 86400 + 1. The month must match
  // in its letter case.
  const struct {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Fri, 29 Feb 2024 12:00:00 GMT", 1709208000},
      {"29 Feb 2024 12:00:00", 1709208000},
      {"Whenever 2 Jan 1970 00:00:01 UTC", 86401},
      {"Thu, 01 jan 1970 00:00:00 GMT", std::nullopt},  // the month as written
      {"Thu, 01 Foo 1970 00:00:00 GMT", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> t = ParseHttpDate(c.text);
    ASSERT_EQ(t.has_value(), c.seconds.has_value());
    if (t) {
      EXPECT_DOUBLE_EQ(*t, *c.seconds);
    }
  }
}

// The estimate is the larger of the largest sample and the smallest plus one, over the samples
// of the last two minutes.
TEST(MoneyMatchClock, TheEstimateFromAnswerSamples) {
  // With 100.2 and 100.9 the smallest plus one wins, 101.2 over 100.9. Adding 99.5 lowers that to
  // 100.5, so the largest sample, 100.9, takes over. At game clock 130 the sample from 0 is older
  // than 120 seconds and drops out, leaving 100.9 + 1 = 101.9; at 120 it still counts and the
  // answer stays 101.2.
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> samples;  // (game clock, offset)
    double estimate;
  } cases[] = {
      {"one sample", {{0, 100.2}}, 101.2},
      {"two within two minutes", {{0, 100.2}, {10, 100.9}}, 101.2},
      {"a slow answer does not pull it back", {{0, 100.2}, {10, 100.9}, {20, 99.5}}, 100.9},
      {"an old sample no longer counts", {{0, 100.2}, {130, 100.9}}, 101.9},
      {"exactly two minutes still counts", {{0, 100.2}, {120, 100.9}}, 101.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceClock clock;
    // A new clock has no offset at all, which is different from an offset of zero; the first
    // sample heard sets one.
    EXPECT_FALSE(clock.offset);
    for (const auto& [at, offset] : c.samples) HearSample(clock, at, offset);
    ASSERT_TRUE(clock.offset);
    EXPECT_NEAR(*clock.offset, c.estimate, 1e-9);
  }
}

TEST(MoneyMatchStakes, OfferedForMinimumMaximumAndBalance) {
  // The stakes offered are the minimum itself and then the 1-2-5 steps above it, up to the smaller
  // of maximum and balance. From 100 to 2000 with a balance of 1500 the list ends at 1000, and a
  // minimum of 250 is followed by 500. The maximum is not added for its own sake: 1 to 7 gives 1,
  // 2, 5. A minimum that is absent or 0, or an absent balance, gives none.
  const struct {
    std::optional<std::int64_t> low, high, balance;
    std::vector<std::int64_t> stakes;
  } cases[] = {
      {100, 2000, 1500, {100, 200, 500, 1000}},
      {250, 10000, 100000, {250, 500, 1000, 2000, 5000, 10000}},
      {100, 2000, 50, {}},  // a balance below the minimum
      {0, 2000, 2000, {}},
      {std::nullopt, 2000, 2000, {}},
      {1, 7, std::nullopt, {}},  // no balance
      {1, 7, 7, {1, 2, 5}},
      {300, 300, 300, {300}},
  };
  for (const auto& c : cases) {
    OfferedCurrency currency;
    currency.min_stake_minor = c.low;
    currency.max_stake_minor = c.high;
    currency.available_minor = c.balance;
    EXPECT_EQ(Stakes(currency), c.stakes);
  }
}

TEST(MoneyMatchTokens, TheFilesText) {
  using Tokens = std::map<std::string, std::string>;
  // An empty map and no value mean different things. Blank text, {} and [] hold no tokens, while a
  // filled array, a bare string, cut-off JSON and other text cannot be read as a token file.
  // Inside an object, an entry whose value is not a string is dropped and the others are kept.
  const struct {
    const char* text;
    std::optional<Tokens> tokens;
  } cases[] = {
      {R"({"m1":"t1","m2":"t2"})", Tokens{{"m1", "t1"}, {"m2", "t2"}}},
      {R"({"m1":"t1","m2":5,"m3":{"x":1}})", Tokens{{"m1", "t1"}}},
      {"", Tokens{}},
      {" \n", Tokens{}},
      {"{}", Tokens{}},
      {"[]", Tokens{}},
      {"[1]", std::nullopt},
      {"\"m1\"", std::nullopt},
      {"{\"m1\":", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadTokenFile(c.text), c.tokens);
  }
  // This map has another comparator than Tokens and so is another type, which is why the text
  // written from it is read back and compared with a Tokens value.
  const std::map<std::string, std::string, std::less<>> kept{{"m1", "t1"}};
  EXPECT_EQ(ReadTokenFile(WriteTokenFile(kept)), (Tokens{{"m1", "t1"}}));
  EXPECT_EQ(WriteTokenFile({}), "{}");
}

}  // namespace
}  // namespace qlv::moneymatch
