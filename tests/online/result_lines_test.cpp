// Where a song went, in words: the lines, the one-line summary and the fallback layer's line,
// worked from the client's record of the song.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "online/result_lines.hpp"
#include "platform/json.hpp"

namespace qlv::online {
namespace {

// UTF-8 bytes of a middle dot with a space on either side. Expected lines and summaries are built
// with it, so a changed separator is mended here and not in the table.
const std::string kDot = " \xC2\xB7 ";
const std::string kEllipsis = "\xE2\x80\xA6";

// nlohmann's parse throws on malformed JSON, so a typo in a case fails its test with an exception
// and can't pass as an empty record.
Value RecordOf(const char* json) {
  return ValueFromJson(nlohmann::json::parse(json));
}

// One row of the table: a record as the client would leave it, and the texts expected from it.
// `error` comes last with a default, so a row names it just when the failure's own words matter.
// `lines` is compared whole, so order, missing lines and extra lines all count.
struct LinesCase {
  const char* name;
  const char* record;
  std::vector<std::string> lines;
  std::string summary;
  std::string error = {};
};

class ResultLines : public ::testing::TestWithParam<LinesCase> {};

// The error goes to the lines alone, since the summary is given nothing but the record. In
// FailedWithError the line ends in "chart unknown" while the summary stays "Quorlavine: not
// saved"; without an error text the line falls back to "the server didn't answer". The downloads
// are an empty Value here, so a quest's download address adds no line.
TEST_P(ResultLines, LinesAndSummary) {
  const LinesCase& c = GetParam();
  const Value record = RecordOf(c.record);
  EXPECT_EQ(SongLinesOf(record, {.error = c.error, .downloads = Value()}), c.lines);
  EXPECT_EQ(SongSummaryOf(record), c.summary);
}

// The rows pin the formatting. 12.25 XP shows as "+12.2", scores are hundredths of a percent (9512
// is 95.12%), and a change is now less before: 120 from 100 is (+20), 500 from 510 is (-10). An
// unchanged number gets no brackets, as with ranking 10 and 10, while a missing "Before" counts as
// 0, so EX 90 shows (+90). An EX place equal to the place is left out. ArrowCloud's messages stop
// at three across its events, so "four" and "five" are dropped, and an event without a name goes
// under "ArrowCloud".
INSTANTIATE_TEST_SUITE_P(
    Table, ResultLines,
    ::testing::Values(
        LinesCase{"NoStates", R"({})", {}, ""},
        LinesCase{"Sending",
                  R"({"Quorlavine": "sending"})",
                  {"Sending to Quorlavine" + kEllipsis},
                  "Quorlavine: sending" + kEllipsis},
        LinesCase{"SentWithoutRank",
                  R"({"Quorlavine": "sent", "Result": 7})",
                  {"Saved to Quorlavine"},
                  "Saved to Quorlavine"},
        LinesCase{"PlaceAndExPlaceEqual",
                  R"({"Quorlavine": "sent", "Result": {"itg_rank": 4, "ex_rank": 4}})",
                  {"#4 on this chart"},
                  "Quorlavine #4"},
        LinesCase{"PlaceBestAndExperience",
                  R"({"Quorlavine": "sent", "Result": {"itg_rank": 3, "ex_rank": 5,
                      "improved_ex": true, "xp_gained": 12.25, "level": 7, "level_up": true,
                      "awards": [{"title": "Night owl"}],
                      "replay": {"url": "https://127.0.0.1:8080/r/abc"}}})",
                  {"#3 on this chart" + kDot + "EX #5", "New personal best!",
                   "+12.2 XP" + kDot + "level 7 (level up!)", "Award: Night owl",
                   "Replay: 127.0.0.1:8080/r/abc"},
                  "Quorlavine #3" + kDot + "new best" + kDot + "+12.2 XP"},
        LinesCase{"Standing",
                  R"({"Quorlavine": "sent", "Result": {"itl": {"event": "ITL Online 2026",
                      "points": 120, "previous_points": 100, "rank": 9,
                      "totals": {"ranking_points": 500}, "previous": {"ranking_points": 510},
                      "ex_score": 9512}}})",
                  {"Saved to Quorlavine", "ITL 2026 on Quorlavine: 120 points (+20)" + kDot + "#9",
                   "Ranking points 500 (-10)" + kDot + "best EX 95.12%"},
                  "Saved to Quorlavine"},
        LinesCase{"Queued",
                  R"({"Quorlavine": "queued", "GrooveStats": "queued",
                      "ArrowCloud": "queued"})",
                  {"Kept for Quorlavine: it goes once Quorlavine can be reached",
                   "GrooveStats gets it once it can be reached",
                   "ArrowCloud gets it once it can be reached"},
                  "Quorlavine later" + kDot + "GrooveStats later" + kDot + "ArrowCloud later"},
        LinesCase{"FailedWithoutError",
                  R"({"Quorlavine": "failed", "GrooveStats": "failed", "ArrowCloud": "failed"})",
                  {"Not saved to Quorlavine: the server didn't answer",
                   "GrooveStats didn't take the score", "ArrowCloud didn't take the score"},
                  "Quorlavine: not saved" + kDot + "GrooveStats: not sent" + kDot +
                      "ArrowCloud: not sent"},
        LinesCase{"FailedWithError",
                  R"({"Quorlavine": "failed"})",
                  {"Not saved to Quorlavine: chart unknown"},
                  "Quorlavine: not saved",
                  "chart unknown"},
        LinesCase{"OutsidePlaceAndBest",
                  R"({"GrooveStats": "sent", "GrooveStatsService": "BoogieStats",
                      "GrooveStatsReply": {"gsLeaderboard": [{"isSelf": false, "rank": 1},
                      {"isSelf": true, "rank": 12}], "result": "score-added"}})",
                  {"BoogieStats #12 on this chart" + kDot + "new best"},
                  "Sent to BoogieStats"},
        LinesCase{"OutsideSkipped",
                  R"({"GrooveStats": "skipped", "GrooveStatsProblems": "rate, mods",
                      "ArrowCloud": "skipped", "ArrowCloudProblems": "rate"})",
                  {"Not posted to GrooveStats: rate, mods", "Not posted to ArrowCloud: rate"},
                  ""},
        LinesCase{"EventOfTheOutsideRun",
                  R"({"GrooveStats": "sent", "GrooveStatsReply": 1, "GrooveStatsEvents": [
                      {"Kind": "itl", "Name": "ITL Online 2026", "IsDoubles": true,
                       "Points": {"Now": 300, "Before": 250}, "Ranking": {"Now": 10, "Before": 10},
                       "Song": {"Now": 40, "Before": 35}, "Ex": {"Now": 90},
                       "ScoreDelta": 125, "Passes": 1,
                       "Leaderboard": [{"IsSelf": true, "Rank": 3}]}]})",
                  {"Posted to GrooveStats", "ITL 2026 Doubles: 300 points (+50)",
                   "Ranking points 10" + kDot + "Song 40 (+5)" + kDot + "EX 90 (+90)",
                   "EX score +1.25%", "Passed 1 time", "#3 on this chart in ITL 2026 Doubles"},
                  "Sent to GrooveStats" + kDot + "ITL 2026 Doubles 300 pts (+50)"},
        LinesCase{
            "OtherEventStats",
            R"({"GrooveStats": "sent", "GrooveStatsEvents": [
                      {"Kind": "srpg", "Name": "Quest", "Result": "improved", "ScoreDelta": -50,
                       "RateDelta": 10, "Stats": [{"Name": "TP", "Current": 40, "Gained": 5},
                       {"Name": "clearType", "Current": 3}, {"Name": "clearType", "Current": 9},
                       {"Name": "grade", "Current": 2}, {"Name": "grade", "Current": 4},
                       {"Name": "stepLevel", "Current": 6, "Gained": 1},
                       {"Name": "danceLevel", "Current": 2, "Gained": 0}, {"Name": ""}],
                       "Skills": ["Crossovers"],
                       "Quests": [{"Title": "First steps", "Rewards": [{"Type": "song",
                         "Description": "A new song"}, {"Type": "ad-hoc", "Description": "Hat"}],
                         "Folders": ["Pack A"], "Download": "https://x/y.zip"}],
                       "Achievements": [{"Title": "Ten", "Rewards": [{"Tier": 2,
                         "Requirements": ["Play ten songs"], "Title": "Dancer"}]}]}]})",
            {"Posted to GrooveStats", "Quest: new best", "Score -0.50%" + kDot + "rate +0.10x",
             "+5 TP (40)", "Clear: FEC", "Clear: 9", "New Quint!", "New grade!",
             "Step level 6 (+1)", "Dance level 2", "Skill: Crossovers", "Quest done: First steps",
             "   SONG: A new song", "   Hat", "   Unlocked: Pack A", "Achievement: Ten",
             "   Tier 2", "   Play ten songs", "   Title unlocked: \"Dancer\""},
            "Sent to GrooveStats" + kDot + "Quest +5 TP"},
        LinesCase{
            "ArrowCloudAtMostThreeMessages",
            R"({"ArrowCloud": "sent", "ArrowCloudScores": {"HardEx": 8050, "Ex": 9125,
                      "Itg": 9700}, "ArrowCloudReply": {"eventLeaderboards": [
                      {"eventName": "Spring", "messages": ["one", "two"]},
                      {"messages": ["three", "four"]}, {"eventName": "Late", "messages": ["five"]}]}})",
            {"Posted to ArrowCloud" + kDot + "H.EX 80.50" + kDot + "EX 91.25" + kDot + "97.00%",
             "Spring: one", "Spring: two", "ArrowCloud: three"},
            "Sent to ArrowCloud"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// The quest and the download are tied together by address. In the "done" case another download
// stands first in the list with pack "B", and the line must still name "Pack A", so taking the
// first entry would fail.
TEST(ResultLinesDownloads, AQuestsDownloadLineFollowsTheClientsDownload) {
  // A single quest in a single event makes its download line the last of the song's lines, which
  // is why the checks below can look at back().
  const Value record = RecordOf(R"({"GrooveStats": "sent", "GrooveStatsEvents": [
      {"Kind": "itl", "Quests": [{"Title": "Q", "Download": "https://x/pack.zip"}]}]})");
  struct Case {
    const char* downloads;
    std::string line;
  };
  // The percentage is cut, not rounded: 2 of 3 bytes is 66.67 and shows as 66%. A total of 0 means
  // there is nothing to divide by, so that case expects the line with an ellipsis and no number.
  const std::vector<Case> cases = {
      {R"([{"Url": "https://x/pack.zip", "State": "queued"}])", "   Downloading the songs next"},
      {R"([{"Url": "https://x/pack.zip", "State": "downloading", "Bytes": 50, "Total": 0}])",
       "   Downloading the songs" + kEllipsis},
      {R"([{"Url": "https://x/pack.zip", "State": "downloading", "Bytes": 2, "Total": 3}])",
       "   Downloading the songs: 66%"},
      {R"([{"Url": "https://x/pack.zip", "State": "installing"}])",
       "   Installing the songs" + kEllipsis},
      {R"([{"Url": "https://x/other.zip", "State": "done", "Pack": "B"},
           {"Url": "https://x/pack.zip", "State": "done", "Pack": "Pack A"}])",
       "   The songs are in Pack A"},
      {R"([{"Url": "https://x/pack.zip", "State": "failed", "Error": "disk full"}])",
       "   The songs weren't installed: disk full"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines =
        SongLinesOf(record, {.error = {}, .downloads = RecordOf(c.downloads)});
    // Calling back() on an empty vector is undefined, so the test has to stop here if no lines
    // came.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.line) << c.downloads;
  }
  // With default arguments there is no download to match, and the quest's title is then the last
  // line.
  EXPECT_EQ(SongLinesOf(record, {}).back(), "Quest done: Q");
}

// An "itl" event is preferred wherever it stands in the list; other kinds count just when there is
// none. An empty list and a value that isn't a list both give no name, so a caller has to handle
// nullopt.
TEST(ResultLinesEvents, TheEventThatCountsIsTheFirstOfItsKindElseTheFirst) {
  EXPECT_EQ(EventName(RecordOf(R"([])")), std::nullopt);
  // The second entry wins over the first by its kind, and as it has no "Name" of its own, the
  // answer falls back to "ITL".
  EXPECT_EQ(EventName(RecordOf(R"([{"Kind": "srpg", "Name": "Quest"}, {"Kind": "itl"}])")), "ITL");
  EXPECT_EQ(EventName(RecordOf(R"([{"Kind": "srpg", "Name": "Quest"}])")), "Quest");
  EXPECT_EQ(EventName(Value("no list")), std::nullopt);
}

// The fallback line with each string shown as its key and values.
std::string KeyText(const char* key, const std::vector<Value>& values) {
  // Stands in for the translated strings: the key, then each value in its own brackets. That makes
  // the choice of string, the order of its values and any nesting visible without depending on
  // wording.
  std::string out = key;
  for (const Value& v : values) out += "(" + v.to_plain_text() + ")";
  return out;
}

// The line is put together from a Quorlavine part and a GrooveStats part, joined by "  -  " when
// both have something to say. A part without text leaves no dash behind, as the cases with one
// service show.
TEST(ResultLinesFallback, EachStateHasItsStringJoinedByDashes) {
  struct Case {
    const char* record;
    // Whether a player with nothing to report is asked to sign in. It changes the line just for an
    // empty record; with "sending" or "failed" present the states are told instead.
    bool ask;
    std::string line;
  };
  // A rank of 0 counts as no rank, so it gives "Saved" and not "SavedRank(0)". Problems are split
  // at commas and trimmed: "rate,  mods, fail" names the first and counts the other two, giving
  // AndMore(rate)(2), which is itself the value of NotForGrooveStats. One problem is named alone,
  // and a skipped song with an empty problem list says nothing.
  const std::vector<Case> cases = {
      {R"({})", false, ""},
      {R"({})", true, "SignInToSave"},
      {R"({"Quorlavine": "sending", "GrooveStats": "sending"})", true,
       "Saving  -  PostingGrooveStats"},
      {R"({"Quorlavine": "sent", "ItgRank": 4, "GrooveStats": "sent"})", false,
       "SavedRank(4)  -  PostedGrooveStats"},
      {R"({"Quorlavine": "sent", "ItgRank": 0, "GrooveStats": "failed"})", false,
       "Saved  -  GrooveStatsFailed"},
      {R"({"Quorlavine": "failed"})", true, "NotSaved(no answer)"},
      {R"({"GrooveStats": "skipped", "GrooveStatsProblems": "rate,  mods, fail"})", false,
       "NotForGrooveStats(AndMore(rate)(2))"},
      {R"({"GrooveStats": "skipped", "GrooveStatsProblems": " rate"})", false,
       "NotForGrooveStats(rate)"},
      {R"({"GrooveStats": "skipped", "GrooveStatsProblems": ""})", false, ""},
  };
  // The same error text goes to every case, yet it may appear just in the one where Quorlavine
  // failed; the exact comparison catches it leaking into another line, such as GrooveStatsFailed.
  for (const Case& c : cases)
    EXPECT_EQ(FallbackLineOf(RecordOf(c.record), "no answer", c.ask, KeyText), c.line) << c.record;
}

}  // namespace
}  // namespace qlv::online
