// The rankings' pieces that are functions of their inputs alone: escaping, entity tags, the
// words for problems, dates and ages, numbers, queries and paths, rows, packs and comparisons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "moneymatch/clock.hpp"
#include "rankings/boards.hpp"
#include "rankings/cache.hpp"
#include "rankings/dates.hpp"
#include "rankings/rivals.hpp"

namespace qlv::rankings {
namespace {

using nlohmann::json;

// Escaping works on bytes, so the two UTF-8 bytes of "é" become two escapes. Slashes and question
// marks are escaped too, which makes this fit for one path segment or query value, not for a whole
// path.
TEST(RankingsWords, EscapeKeepsOnlyTheUnreserved) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {{"AZaz09-._~", "AZaz09-._~"},
               {"a b", "a%20b"},
               {"&/?%", "%26%2F%3F%25"},
               {"é", "%C3%A9"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(Escape(c.text), c.escaped) << c.text;
}

// Outer spaces are trimmed, but the tag must otherwise be one quoted string with an optional
// capital W/ before it. Inner quotes, spaces and line breaks refuse the whole header, so nothing
// after a line break can pass as part of a tag.
TEST(RankingsWords, EntityTagsAreStrongOrWeakQuotedTags) {
  const struct {
    const char* header;
    std::optional<std::string> tag;
  } cases[] = {{"W/\"17\"", "W/\"17\""},
               {"\"17\"", "\"17\""},
               {"  W/\"abc-1\"  ", "W/\"abc-1\""},
               {"\"\"", "\"\""},
               {"17", std::nullopt},
               {"W/17", std::nullopt},
               {"w/\"17\"", std::nullopt},
               {"\"17", std::nullopt},
               {"\"1\"7\"", std::nullopt},
               {"\"a b\"", std::nullopt},
               {"\"17\"\r\nX-Other: 1", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(EntityTag(c.header), c.tag) << c.header;
  // All these characters are allowed in a tag, so it is the length that gets this one refused.
  EXPECT_EQ(EntityTag("\"" + std::string(300, 'a') + "\""), std::nullopt);
}

// Failures to connect and unreadable answers share one sentence about the network, whatever
// message they carry. Other errors show their own message, and an empty message or no error at all
// falls back to naming the site.
TEST(RankingsWords, ProblemsInWords) {
  const auto err = [](const char* code, const char* message) {
    return std::optional<ApiError>(ApiError{code, message, std::nullopt});
  };
  const std::string away = "Quorlavine can't be reached: check the network";
  EXPECT_EQ(Problem(err("Timeout", "timed out"), "site.example"), away);
  EXPECT_EQ(Problem(err("BAD_RESPONSE", "odd"), "site.example"), away);
  EXPECT_EQ(Problem(err("UNKNOWN_ERROR", "Something went wrong."), "site.example"),
            "Something went wrong.");
  EXPECT_EQ(Problem(err("NOT_FOUND", "No such board."), "site.example"), "No such board.");
  EXPECT_EQ(Problem(err("NOT_FOUND", ""), "site.example"), "site.example didn't answer");
  EXPECT_EQ(Problem(std::nullopt, "site.example"), "site.example didn't answer");
  EXPECT_FALSE(Unreached(std::nullopt));
  EXPECT_TRUE(Unreached(err("CannotConnect", "")));
}

TEST(RankingsWords, ServiceTimes) {
  const std::optional<double> nine = ParseTime("2026-11-09T00:00:00Z");
  ASSERT_TRUE(nine);
  // Fractions of a second are dropped, so .75 gives the same time as the whole second.
  EXPECT_EQ(ParseTime("2026-11-09T00:00:00.75Z"), nine);
  EXPECT_EQ(ParseTime("2026-11-09T02:00:00+02:00"), nine);
  EXPECT_EQ(ParseTime("2026-11-09T02:00:00+0200"), nine);
  // The offset is taken away to reach UTC: 22:00 on the 8th at -02:00 is midnight on the 9th. A
  // space may stand in place of the T.
  EXPECT_EQ(ParseTime("2026-11-08 22:00:00-02:00"), nine);
  EXPECT_EQ(Day(*nine, false), "Monday 9 November");
  for (const char* bad : {"2026-11-09", "1762646400", "09-11-2026T00:00:00Z", ""})
    EXPECT_EQ(ParseTime(bad), std::nullopt) << bad;

  const std::optional<double> third = ParseHttpDate("Tue, 03 Nov 2026 22:21:19 GMT");
  ASSERT_TRUE(third);
  EXPECT_EQ(Day(*third, true), "Tuesday 3 November 2026");
  // The remainder after whole days is the time of day in seconds: 79200 + 1260 + 19 = 80479.
  EXPECT_EQ(std::fmod(*third, 86400), 22 * 3600 + 21 * 60 + 19);
  // Month names are matched with their case.
  EXPECT_EQ(ParseHttpDate("Tue, 03 nov 2026 22:21:19 GMT"), std::nullopt);
}

TEST(RankingsWords, Days) {
  EXPECT_EQ(Day(0, true), "Thursday 1 January 1970");
  EXPECT_EQ(Day(86399, false), "Thursday 1 January");
  // Times before 1970 must round down to the day: -1 / 86400 cut toward zero would give 1 January
  // 1970 instead.
  EXPECT_EQ(Day(-1, true), "Wednesday 31 December 1969");
  const double leap = static_cast<double>(moneymatch::DaysFromCivil(2000, 2, 29)) * 86400;
  EXPECT_EQ(Day(leap, true), "Tuesday 29 February 2000");
}

// Lengths are rounded down and never shown below one minute, which also covers negative and NaN
// input. Only days bring a second unit: 97200 is 86400 + 3 * 3600, so "1 day, 3 hours", while 7199
// is just "1 hour".
TEST(RankingsWords, LengthsAndAges) {
  const struct {
    double seconds;
    const char* until;
  } cases[] = {{0, "1 minute"},      {59, "1 minute"},         {60, "1 minute"},
               {1200, "20 minutes"}, {3600, "1 hour"},         {7199, "1 hour"},
               {86400, "1 day"},     {90000, "1 day, 1 hour"}, {97200, "1 day, 3 hours"},
               {172800, "2 days"},   {-5, "1 minute"},         {NAN, "1 minute"}};
  for (const auto& c : cases) EXPECT_EQ(Until(c.seconds), c.until) << c.seconds;
  // Unlike Until, an age under a minute has its own words.
  EXPECT_EQ(Ago(59), "a moment");
  EXPECT_EQ(Ago(60), "1 minute");
  EXPECT_EQ(Ago(7200), "2 hours");
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; rounding halves away from zero
// would fail here. NaN is shown as 0.
TEST(RankingsWords, Numbers) {
  const struct {
    double n;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {1234567, "1,234,567"},
               {-1234567, "-1,234,567"},
               {2.5, "2"},
               {3.5, "4"},
               {100000, "100,000"},
               {NAN, "0"}};
  for (const auto& c : cases) EXPECT_EQ(Thousands(c.n), c.text) << c.n;
  // Percent values arrive in hundredths, so 5 is 0.05 and 225000 is 2,250.00. Other units are
  // printed as whole numbers.
  EXPECT_EQ(Value("percent", 5), "0.05");
  EXPECT_EQ(Value("percent", 225000), "2,250.00");
  EXPECT_EQ(Value("percent", 10000), "100.00");
  EXPECT_EQ(Value("points", 1234), "1,234");
  EXPECT_EQ(Rank(1), "#1");
  EXPECT_EQ(Rank(12345), "#12,345");
  EXPECT_EQ(ComparePercent(10000), "100.00%");
  EXPECT_EQ(ComparePercent(0), "0.00%");
  // A missing score gets words, so it can't be mistaken for a real 0.00%.
  EXPECT_EQ(ComparePercent(std::nullopt), "no ITG best");
}

// The two keys are lopsided on purpose of the tests below: "fc" has an explanation but no value
// label, and "pfc" has a value label but no explanation, so each shows one fallback to the board's
// own words.
RankingsBoard Lamps() {
  RankingsBoard b;
  b.board = "lamps";
  b.name = "Lamps";
  b.explanation = "Charts lit.";
  b.value_label = "Charts";
  b.per_game = true;
  b.inputs = {"all"};
  b.key_param = "lamp";
  b.default_key = "fc";
  b.keys = {{"fc", "FC", "Full combos.", "", std::nullopt, std::nullopt},
            {"pfc", "PFC", "", "Perfect charts", std::nullopt, std::nullopt}};
  return b;
}

TEST(RankingsBoards, QueriesOfTheScreensChoices) {
  RankingsBoard level;
  level.board = "level";
  level.inputs = {"all"};
  // This board is not per game and takes only "all" inputs, so the chosen game is cleared and
  // "pads" turns into "all". Choices made on one board can therefore be carried to another without
  // asking for something it doesn't offer.
  RankingsQuery q = QueryFor(level, {.game = "pump", .inputs = "pads"}, "dance");
  EXPECT_EQ(q.board, "level");
  EXPECT_EQ(q.game, "");
  EXPECT_EQ(q.inputs, "all");
  EXPECT_EQ(q.key, "");

  const RankingsBoard lamps = Lamps();
  // A key the board doesn't have is replaced by its default, while a known key is kept.
  EXPECT_EQ(QueryFor(lamps, {.key = "mfc"}, "dance").key, "fc");
  EXPECT_EQ(QueryFor(lamps, {.key = "pfc"}, "dance").key, "pfc");
  EXPECT_EQ(QueryFor(lamps, {}, "dance").game, "dance");
  // A chosen game wins over the fallback and is passed on unchecked against any list in this test.
  EXPECT_EQ(QueryFor(lamps, {.game = "vpx"}, "dance").game, "vpx");

  RankingsBoard skill = level;
  skill.inputs = {"all", "pads"};
  EXPECT_EQ(QueryFor(skill, {.inputs = "pads"}, "dance").inputs, "pads");
  EXPECT_EQ(QueryFor(skill, {.area = "JP"}, "dance").area, "JP");
}

TEST(RankingsBoards, PathsOfPages) {
  RankingsBoard level;
  level.board = "level";
  EXPECT_EQ(Path(level, {.board = "level"}, 2),
            "leaderboards/global?board=level&page=2&per_page=100");
  const RankingsBoard lamps = Lamps();
  // The comparison is on the whole text, so the order of the parameters is fixed as well. The
  // key's parameter name comes from the board's key_param, here "lamp", and the space in the area
  // is escaped.
  EXPECT_EQ(
      Path(lamps,
           {.board = "lamps", .key = "pfc", .game = "dance", .inputs = "pads", .area = "US CA"}, 1),
      "leaderboards/global?board=lamps&lamp=pfc&game=dance&inputs=pads&area=US%20CA&page=1"
      "&per_page=100");
  // A pack's slug goes into the path itself, not the query, and has to be escaped there.
  const RankingsBoard pack = PackBoard({*PackOf(json{{"slug", "my pack"}})});
  const std::string p = Path(pack, {.board = "pack", .key = "my pack", .game = "dance"}, 1);
  EXPECT_EQ(p, "leaderboards/packs/my%20pack?game=dance&page=1&per_page=100");
  EXPECT_EQ(p.find("board="), std::string::npos);
}

TEST(RankingsBoards, WordsOfAChoice) {
  const RankingsBoard lamps = Lamps();
  const RankingsQuery fc{.board = "lamps", .key = "fc"};
  const RankingsQuery pfc{.board = "lamps", .key = "pfc"};
  EXPECT_EQ(Title(lamps, fc), "Lamps · FC");
  // The key's explanation follows the board's, led by the key's name; a key without one leaves the
  // board's text alone.
  EXPECT_EQ(Explanation(lamps, fc), "Charts lit. FC: Full combos.");
  EXPECT_EQ(Explanation(lamps, pfc), "Charts lit.");
  EXPECT_EQ(ValueLabel(lamps, fc), "Charts");
  EXPECT_EQ(ValueLabel(lamps, pfc), "Perfect charts");
  // An unknown key gives a null pointer, so callers have to check before using the result.
  EXPECT_EQ(KeyNamed(lamps, "none"), nullptr);
}

TEST(RankingsBoards, RowsAsTheScreensUseThem) {
  const RankingsEntry full = ReadEntry(json::parse(R"({"rank": 3, "player": {"username": "anna",
      "display_name": "Anna", "country": "SE"}, "value": 1500, "charts": 12, "level": 7,
      "tier_label": "Top 5", "reached_at": "2026-11-09T00:00:00Z"})"));
  EXPECT_EQ(full.rank, 3);
  EXPECT_EQ(full.name, "Anna");
  EXPECT_EQ(full.country, "SE");
  EXPECT_EQ(full.value, 1500);
  EXPECT_EQ(full.charts, 12);
  EXPECT_EQ(full.tier, "Top 5");
  EXPECT_EQ(full.reached, ParseTime("2026-11-09T00:00:00Z"));
  // Rows may name the same things differently: "points" stands in for "value" and "ranked_charts"
  // for "charts". Without a display name the username is shown.
  const RankingsEntry skill =
      ReadEntry(json::parse(R"({"player": {"username": "bo"}, "points": 9, "ranked_charts": 4})"));
  EXPECT_EQ(skill.name, "bo");
  EXPECT_EQ(skill.value, 9);
  EXPECT_EQ(skill.charts, 4);
  // Fields of the wrong type count as missing and don't fail the row: the text "1" is not read as
  // a number, so the rank is 0, and a player that is not an object is named "?".
  const RankingsEntry none = ReadEntry(json::parse(R"({"player": "nobody", "rank": "1"})"));
  EXPECT_EQ(none.name, "?");
  EXPECT_EQ(none.rank, 0);
  EXPECT_EQ(none.reached, std::nullopt);
}

RankingsView ViewOf(int pages, int pages_total, std::vector<RankingsEntry> rows) {
  RankingsView v;
  v.board.board = "level";
  v.pages = pages;
  v.pages_total = pages_total;
  v.rows.assign(rows.begin(), rows.end());
  return v;
}
RankingsEntry Row(double rank, const char* username, double value) {
  RankingsEntry e;
  e.rank = rank;
  e.username = username;
  e.value = value;
  return e;
}

TEST(RankingsBoards, WhatEachNeedsToPass) {
  // Only the first of three pages is held. Passing means beating the score above by one, so from
  // 1500 to 1520 takes 1520 - 1500 + 1 = 21.
  const RankingsView v = ViewOf(1, 3, {Row(1, "a", 1520), Row(2, "b", 1500), Row(2, "c", 1500)});
  EXPECT_EQ(ToPass(v, v.rows[1]), 21);
  // First place has nobody to pass.
  EXPECT_EQ(ToPass(v, v.rows[0]), std::nullopt);
  // Rank 100 would be the one to beat, but no such row is in the view, so no number is given.
  EXPECT_EQ(ToPass(v, Row(101, "far", 3)), std::nullopt);
  EXPECT_EQ(ToPass(v, Row(4, "d", 1400)), std::nullopt);  // rank 3 is a shared second place
}

TEST(RankingsBoards, MarksAndSearches) {
  RankingsView v = ViewOf(1, 40, {Row(1, "Anna", 10), Row(2, "bo", 9)});
  // Usernames match whatever their case: the row says "Anna" and the account "anna".
  EXPECT_EQ(Mine(v, {"anna"}).size(), 1u);
  EXPECT_TRUE(Searched(v, {"anna"}));
  // The search ends once every account is found, so "cy" keeps it going after one page of forty.
  EXPECT_FALSE(Searched(v, {"anna", "cy"}));
  v.pages = 10;
  // After ten pages the search gives up, even though "cy" was not found and pages remain.
  EXPECT_TRUE(Searched(v, {"cy"}));
  v.want = 3;
  v.rows.resize(250, Row(3, "x", 1));
  // Each wanted page stands for 100 rows, and the rows held set the limit: three pages allow 300,
  // but only 250 exist.
  EXPECT_EQ(Shown(v), 250);
  v.want = 2;
  EXPECT_EQ(Shown(v), 200);

  RankingsView pack = ViewOf(1, 4, {Row(1, "bo", 9)});
  pack.board.board = "pack";
  // A pack's answer can carry the player's own row, which Mine returns although rank 350 is not
  // among the rows read.
  pack.me = Row(350, "anna", 2);
  const std::vector<RankingsEntry> mine = Mine(pack, {"anna"});
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].rank, 350);
  EXPECT_FALSE(Searched(pack, {"anna"}));  // the own row does not end the search
  pack.q.key = "";
  // A pack board without a key has no slug to build a path from.
  EXPECT_FALSE(Readable(pack));
}

TEST(RankingsPacks, PacksAsTheRankingsReadThem) {
  EXPECT_EQ(PackOf(json{{"slug", ""}}), std::nullopt);
  EXPECT_EQ(PackOf(json{{"slug", 7}}), std::nullopt);
  EXPECT_EQ(PackOf(json::array()), std::nullopt);
  // The text "true" is not a boolean, so the pack counts as unranked. A missing title is replaced
  // by the slug.
  const LeaderboardPack bare = *PackOf(json{{"slug", "ddr-x"}, {"ranked", "true"}});
  EXPECT_EQ(bare.title, "ddr-x");
  EXPECT_FALSE(bare.ranked);
  const LeaderboardPack full = *PackOf(json::parse(
      R"({"slug": "s", "title": "Songs", "origin": "community", "owner": "kim", "ranked": true,
          "song_count": 12})"));
  EXPECT_TRUE(full.ranked);
  EXPECT_EQ(full.songs, 12);
  // The origin is looked at before the ranked mark: this community pack is ranked, yet its words
  // still say that its charts count only here.
  EXPECT_EQ(PackAbout(full), "A community pack by kim: its charts count only here.");
  LeaderboardPack alone = full;
  alone.owner = "";
  EXPECT_EQ(PackAbout(alone), "A community pack: its charts count only here.");
  alone.origin = "official";
  EXPECT_EQ(PackAbout(alone), "An official pack: its charts count toward the other boards too.");
  alone.ranked = false;
  EXPECT_EQ(PackAbout(alone), "An official pack whose charts count only here.");

  // Unusable entries are skipped without losing the rest, so four entries leave two. Points of the
  // wrong type are left unset, but their pack stays.
  const std::vector<LeaderboardPack> listed = PacksOf(json::parse(
      R"([{"pack": {"slug": "a"}, "points": 40}, {"pack": {"slug": ""}}, {"pack": {"slug": "b"},
          "points": "x"}, "odd"])"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].points, 40);
  EXPECT_EQ(listed[1].points, std::nullopt);
}

TEST(RankingsPacks, ThePackBoard) {
  const RankingsBoard none = PackBoard({});
  EXPECT_TRUE(none.keys.empty());
  EXPECT_EQ(none.default_key, "");
  const LeaderboardPack a = *PackOf(json{{"slug", "a"}, {"title", "A"}});
  const LeaderboardPack b = *PackOf(json{{"slug", "b"}, {"title", "B"}});
  const RankingsBoard board = PackBoard({a, b});
  EXPECT_EQ(board.board, "pack");
  EXPECT_EQ(board.name, "Pack");
  EXPECT_EQ(board.explanation, kPackExplanation);
  EXPECT_EQ(board.unit, "points");
  EXPECT_EQ(board.key_param, "pack");
  // The first pack given becomes the default, so the order of the list matters.
  EXPECT_EQ(board.default_key, "a");
  ASSERT_EQ(board.keys.size(), 2u);
  EXPECT_EQ(board.keys[1].name, "B");
  ASSERT_TRUE(board.keys[1].pack);
  EXPECT_EQ(board.keys[1].pack->slug, "b");
  // The lists are joined in order and a slug is kept where it first appears: b, then a from the
  // second list, with the later b and a dropped.
  const std::vector<LeaderboardPack> choices = PackChoices({{b}, {a, b}, {a}});
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].slug, "b");
  EXPECT_EQ(choices[1].slug, "a");
}

TEST(RankingsRivals, ComparisonsAndTheirPaths) {
  EXPECT_EQ(VersusPath("anna", "bo", "all", 1), "players/anna/vs/bo?page=1&per_page=20");
  // A game is added at the end of the query, while "all" adds no parameter.
  EXPECT_EQ(VersusPath("an na", "bo", "pump", 2),
            "players/an%20na/vs/bo?page=2&per_page=20&game=pump");
  const json whole = json::parse(R"({"left": {"username": "anna"}, "right": {"username": "bo"},
      "ex": {"left": 2, "right": 1, "tied": 0}, "itg": {"left": 1, "right": 1, "tied": 1},
      "closest": [], "charts": [{"chart": {"song_title": "Song"}, "left_ex": 9000,
      "right_ex": 8000, "left_itg": 9500, "ex_ahead": "left", "itg_ahead": "left",
      "ex_margin": 1000}]})");
  const std::optional<RivalComparison> c = ReadComparison(whole);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ex.left, 2);
  ASSERT_EQ(c->charts.size(), 1u);
  EXPECT_EQ(c->charts[0].song_title, "Song");
  EXPECT_EQ(c->charts[0].left_itg, 9500);
  // A player without a score on a chart leaves that score unset, and the comparison still reads.
  EXPECT_EQ(c->charts[0].right_itg, std::nullopt);
  json lacking = whole;
  // Whole sections are required: "closest" was empty, yet leaving it out refuses the entire
  // comparison, as does a section of the wrong type.
  lacking.erase("closest");
  EXPECT_EQ(ReadComparison(lacking), std::nullopt);
  lacking = whole;
  lacking["ex"] = 3;
  EXPECT_EQ(ReadComparison(lacking), std::nullopt);
}

TEST(RankingsAccounts, EachAccountOnceWithItsToken) {
  const auto rec = [](const char* name, const char* token) {
    auto r = std::make_shared<online::AccountRecord>();
    r->player.username = name;
    r->token = token;
    return r;
  };
  const auto p1 = rec("Anna", "t1");
  // Null records and those lacking a username or token are dropped. Names are compared without
  // case and the first holder wins, so "anna" with "t2" gives way to "Anna" with "t1".
  const std::vector<online::Record> kept =
      AccountsOf({p1, nullptr, rec("anna", "t2"), rec("bo", ""), rec("", "t3"), rec("cy", "t4")});
  ASSERT_EQ(kept.size(), 2u);
  // This compares pointers: the kept record is the very one passed in, not a copy.
  EXPECT_EQ(kept[0], p1);
  EXPECT_EQ(kept[1]->player.username, "cy");
  EXPECT_EQ(UsernamesOf(kept), (Usernames{"anna", "cy"}));
}

TEST(RankingsCacheFile, WhatTheFileKeeps) {
  EXPECT_TRUE(KeptInFile("leaderboards/boards"));
  EXPECT_TRUE(KeptInFile("leaderboards/global?board=level&page=1&per_page=100"));
  EXPECT_TRUE(KeptInFile("leaderboards/packs/a?game=dance&page=1&per_page=100"));
  // Deep pages stay out of the file, and so does the list of packs, although the board of a single
  // pack is kept.
  EXPECT_FALSE(KeptInFile("leaderboards/global?board=level&page=11&per_page=100"));
  EXPECT_FALSE(KeptInFile("leaderboards/packs?per_page=100"));
  EXPECT_FALSE(KeptInFile("rivals"));
  EXPECT_FALSE(KeptInFile("players/anna"));

  CacheFile file;
  file.saved = 1000;
  // The two answers differ in which optional parts they have, so the round trip covers parts that
  // are set and parts that are not.
  file.answers.push_back(
      {"leaderboards/boards", "[{\"board\":\"level\"}]", std::nullopt, 1.7e9, "W/\"17\"", 12});
  file.answers.push_back({"leaderboards/global?board=level&page=1&per_page=100", "[]",
                          json{{"total", 0}}, std::nullopt, std::nullopt, 0});
  const std::string text = WriteCacheFile(file);
  const std::optional<CacheFile> back = ReadCacheFile(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->saved, 1000);
  ASSERT_EQ(back->answers.size(), 2u);
  EXPECT_EQ(back->answers[0].data, "[{\"board\":\"level\"}]");
  EXPECT_EQ(back->answers[0].etag, "W/\"17\"");
  EXPECT_EQ(back->answers[0].age, 12);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(back->answers[1].meta, (json{{"total", 0}}));

  // Nothing of a file is taken unless all of it reads.
  const std::string damaged[] = {
      text.substr(0, text.size() / 2),
      "",
      "[]",
      R"({"version": 2, "saved": 0, "answers": []})",
      R"({"version": 1, "answers": []})",
      R"({"version": 1, "saved": 0, "answers": [{"path": "rivals", "data": [], "age": 0}]})",
      R"({"version": 1, "saved": 0, "answers": [{"path": "leaderboards/boards", "data": 3,
          "age": 0}]})",
      R"({"version": 1, "saved": 0, "answers": [{"path": "leaderboards/boards", "data": [],
          "age": -1}]})",
      R"({"version": 1, "saved": 0, "answers": [{"path": "leaderboards/boards", "data": [],
          "age": 0, "etag": "17"}]})",
      R"({"version": 1, "saved": 0, "answers": [{"path": "leaderboards/boards", "data": [],
          "age": 0}, 5]})"};
  // The checks reach into each answer: a path that KeptInFile refuses, data that is not a list, a
  // negative age or an unquoted tag is enough. The last text has a good answer before the bad one,
  // and that good one is not returned either.
  for (const std::string& d : damaged) EXPECT_EQ(ReadCacheFile(d), std::nullopt) << d;
}

}  // namespace
}  // namespace qlv::rankings
