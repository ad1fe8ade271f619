/*
 * Covers the event's points, names, clear types and record keeping, first as plain functions on
 * JSON and then on a running game. In the plain tests one JSON value passes through the calls: it
 * is made empty or read from text, changed in place by plays and unlocks, and asked for the saved
 * EX or a lock. The game tests put judgments into a test client, call the recording and read the
 * event file back from the profile folder, so they compare what was really written. The last one
 * kills a child process in the middle of writing to see that the file stays whole.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/songs.hpp"
#include "rankings/context.hpp"
#include "rankings/itl_event.hpp"
#include "rankings/itl_record.hpp"
#include "results/later_subsystems.hpp"
#include "tests/player_numbers.hpp"
#include "tests/results/last_song_client.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::rankings::itl {
namespace {

ItlEventInfo Event2026() {
  return EventOf(Json::parse(R"({"itl": {"year": 2026, "packs": ["ITL Online 2026 Bonus"]}})"));
}

// Passing points are the floor and passing plus scoring points the ceiling: 488 at EX 0 and 488 +
// 735 = 1223 at 10000. EX is in hundredths, so 9876 means 98.76, and a negative EX counts as 0.
TEST(ItlPoints, SongAndExPointsFollowTheirCurves) {
  struct Case {
    double ex;
    long long song, ex_points;
  };
  // A chart worth 488 passing and 735 scoring points.
  for (const Case& c : {Case{0, 488, 0}, Case{5000, 495, 0}, Case{9000, 780, 36},
                        Case{9876, 1143, 680}, Case{10000, 1223, 1000}, Case{-300, 488, 0}}) {
    EXPECT_EQ(SongPoints(488, 735, c.ex), c.song) << c.ex;
    EXPECT_EQ(ExPoints(c.ex), c.ex_points) << c.ex;
  }
  // More points along the EX curve: 8500 still gives nothing and 8600 gives 3. The end is steep,
  // with the last step from 9900 to 10000 worth 268 of the 1000 points.
  for (auto [ex, points] : std::vector<std::pair<double, long long>>{
           {8500, 0}, {8000, 0}, {8600, 3}, {9250, 90}, {9500, 207}, {9750, 458}, {9900, 732}})
    EXPECT_EQ(ExPoints(ex), points) << ex;
}

TEST(ItlPoints, AChartNameCarriesItsWorth) {
  EXPECT_EQ(ChartPoints("488 (P) + 735 (S)"), (ChartWorth{488, 735}));
  // Text around the worth is skipped, so the 12 in brackets is not taken for points, and several
  // spaces are as good as one.
  EXPECT_EQ(ChartPoints("[12] Ducks  1000 (P)  +  2 (S) extra"), (ChartWorth{1000, 2}));
  // The spaces before (P) and around the plus sign are required. The last name has a number too
  // large for 64 bits, which must give no worth instead of a wrapped one.
  for (const char* none : {"", "Expert", "488 (P)+735 (S)", "488(P) + 735 (S)", "488 (P) + (S)",
                           "99999999999999999999 (P) + 1 (S)"})
    EXPECT_EQ(ChartPoints(none), std::nullopt) << none;
}

TEST(ItlEvent, TheConfigurationNamesTheEventAndItsSongs) {
  // Without a configuration the event is still complete. The file name, the tag and the unlock
  // pack follow from the year and the name.
  const ItlEventInfo none = EventOf(Json());
  EXPECT_EQ(none.year, 2026);
  EXPECT_EQ(none.name, "ITL Online 2026");
  EXPECT_EQ(none.file, "ITL2026.json");
  EXPECT_EQ(none.short_tag, "itl 2026");
  EXPECT_EQ(none.unlocks, "itl online 2026 unlocks");
  const ItlEventInfo named =
      EventOf(Json::parse(R"({"itl": {"year": 2027, "name": "Summer Cup", "packs": ["A", 3]}})"));
  EXPECT_EQ(named.file, "ITL2027.json");
  EXPECT_EQ(named.pack, "summer cup");
  // The 3 is no string and is dropped; the pack name is kept in lower case because groups are
  // matched without regard to case.
  EXPECT_EQ(named.folders, (std::set<std::string>{"a"}));

  const ItlEventInfo event = Event2026();
  const Json mapped = Json::parse(R"({"pathMap": {"/Songs/Other/Song/": "abc"}})");
  struct Case {
    const char* group;
    const char* folder;
    bool with_file, is;
  };
  // A group holding the tag "itl 2026" belongs to the event, while the same name with 2025 does
  // not. A song in an unrelated group counts only when the pathMap of the event file lists its
  // folder.
  for (const Case& c : {Case{"ITL Online 2026 Bonus", "/Songs/x/", false, true},
                        Case{"My ITL 2026 pack", "/Songs/x/", false, true},
                        Case{"My itl 2025 pack", "/Songs/x/", false, false},
                        Case{"ITL ONLINE 2026 Unlocks", "/Songs/x/", false, true},
                        Case{"Other", "/Songs/Other/Song/", false, false},
                        Case{"Other", "/Songs/Other/Song/", true, true}})
    EXPECT_EQ(IsSong(event, {c.group, c.folder}, c.with_file ? &mapped : nullptr), c.is)
        << c.group << " " << c.folder;
}

TEST(ItlEvent, ClearTypesAndProblems) {
  struct Case {
    const char* counts;
    int clear;
  };
  // The worst judgment decides: nothing below W0 gives 5, a W1 gives 4, a W2 gives 3, a W3 gives 2
  // and anything worse 1. One dropped hold or roll also gives 1, however good the steps, and empty
  // counts give 5 because nothing speaks against it.
  for (const Case& c :
       {Case{R"({"W0": 10})", 5}, Case{R"({"W0": 10, "W1": 1})", 4}, Case{R"({"W2": 1})", 3},
        Case{R"({"W3": 2, "W2": 1})", 2}, Case{R"({"W4": 1})", 1}, Case{R"({"Miss": 1})", 1},
        Case{R"({"W0": 10, "Holds": 3, "totalHolds": 4})", 1},
        Case{R"({"W0": 10, "Rolls": 0, "totalRolls": 1})", 1}, Case{R"({})", 5}})
    EXPECT_EQ(ClearType(Json::parse(c.counts)), c.clear) << c.counts;

  using P = ItlProblem;
  const auto at_rate = [](double rate) {
    ItlPlayConditions play;
    play.music_rate = rate;
    return ProblemsOf(play);
  };
  // A rate off by 0.001 still passes as 1, one off by 0.0015 does not.
  EXPECT_TRUE(at_rate(1).empty());
  EXPECT_TRUE(at_rate(1.001).empty());
  EXPECT_TRUE(at_rate(0.999).empty());
  EXPECT_EQ(at_rate(1.0015), std::vector<P>{P::Rate});
  ItlPlayConditions cmod;
  cmod.cmod = true;
  // A CMod alone is no problem; it becomes one on a chart that forbids it, the last member below.
  EXPECT_TRUE(ProblemsOf(cmod).empty());
  // All problems are listed, not just the first. A single false among the five timing windows is
  // enough to raise TimingWindows.
  EXPECT_EQ(ProblemsOf({"late", 1.5, true, {true, true, true, true, false}, true, true}),
            (std::vector<P>{P::Service, P::Rate, P::NoMines, P::TimingWindows, P::CmodOnNoCmod}));
}

// The fixed hash puts all plays into one entry, so each competes with the one before.
Json Judged(double ex, int w0, int w1, int w3 = 0) {
  return Json{{"ChartHash", "c0ffee"},     {"Ex", ex}, {"W0", w0}, {"W1", w1}, {"W3", w3},
              {"totalSteps", w0 + w1 + w3}};
}

// Reads through a const value, where [] cannot add a missing key, so a play must have been
// recorded first.
Json Recorded(const Json& data) {
  return data["hashMap"]["c0ffee"];
}

TEST(ItlFileData, TheBestPlayOfAChartIsKeptAndItsClearNeverFalls) {
  Json data = EmptyEventFile();
  const std::string folder = "/Songs/ITL Online 2026/Song/";
  const Json first = Judged(9500, 80, 10, 1);
  // The play points to its judgments without owning them, so that JSON must stay alive while the
  // play is used.
  ItlPlay play{&first, ChartWorth{488, 735}, false, false, "2026-12-29"};
  ASSERT_TRUE(RecordPlay(data, folder, play));
  EXPECT_EQ(data["pathMap"][folder], "c0ffee");
  // The single W3 holds the clear at 2.
  EXPECT_EQ(Recorded(data)["clearType"], 2);
  EXPECT_EQ(Recorded(data)["points"], SongPoints(488, 735, 9500));
  EXPECT_EQ(Recorded(data)["maxPoints"], 1223);
  EXPECT_EQ(Recorded(data)["judgments"].size(), kCountNames.size());
  EXPECT_EQ(Recorded(data)["date"], "2026-12-29");

  // The last three members are what the entry holds after the play, not what the play had: the
  // third play has EX 9000, yet 9500 stays. On equal EX more W0 wins, and the clear type is raised
  // on its own, even by a play that is otherwise not kept.
  struct Case {
    const char* what;
    Json judged;
    double kept_ex;
    int kept_w0, clear;
  };
  // Each play after the one before it.
  const Case cases[] = {
      {"same EX, one more W0", Judged(9500, 81, 9, 1), 9500, 81, 2},
      {"same EX and W0, one fewer W1", Judged(9500, 81, 8, 2), 9500, 81, 2},
      {"a lower EX but no Great: kept, the clear raised", Judged(9000, 60, 31), 9500, 81, 4},
      {"a higher EX", Judged(9700, 85, 6), 9700, 85, 4},
  };
  for (const Case& c : cases) {
    play.judgments = &c.judged;
    play.worth.reset();  // from the recorded entry
    ASSERT_TRUE(RecordPlay(data, folder, play)) << c.what;
    EXPECT_EQ(Recorded(data)["ex"], c.kept_ex) << c.what;
    EXPECT_EQ(Recorded(data)["judgments"]["W0"], c.kept_w0) << c.what;
    EXPECT_EQ(Recorded(data)["clearType"], c.clear) << c.what;
    // These plays bring no worth, so the 488 must survive from the first one.
    EXPECT_EQ(Recorded(data)["passingPoints"], 488) << c.what;
  }
  EXPECT_EQ(SavedExOf(data, folder), 9700);
  EXPECT_EQ(SavedExOf(data, "/Songs/Else/"), std::nullopt);

  // A play without a chart hash changes nothing; an entry without judgments loses every tie.
  const Json no_hash = Json{{"Ex", 10000}};
  play.judgments = &no_hash;
  EXPECT_FALSE(RecordPlay(data, folder, play));
  data["hashMap"]["c0ffee"].erase("judgments");
  // With only one W0, this play would lose the tie against the 85 recorded before if the entry
  // still had its judgments.
  const Json tie = Judged(9700, 1, 1);
  play.judgments = &tie;
  ASSERT_TRUE(RecordPlay(data, folder, play));
  EXPECT_EQ(Recorded(data)["judgments"]["W0"], 1);
}

TEST(ItlFileData, ReadingKeepsWhatItDoesNotKnowAndUnlocksAccumulate) {
  EXPECT_EQ(ReadEventFile("not json"), std::nullopt);
  EXPECT_EQ(ReadEventFile("[1, 2]"), std::nullopt);
  // The pathMap has the wrong type and becomes an object, the missing unlockFolders is added, and
  // the unknown site member stays untouched.
  std::optional<Json> data = ReadEventFile(R"({"pathMap": [], "site": {"rank": 3}})");
  ASSERT_TRUE(data);
  EXPECT_TRUE((*data)["pathMap"].is_object());
  EXPECT_TRUE((*data)["unlockFolders"].is_object());
  EXPECT_EQ((*data)["site"]["rank"], 3);

  const ItlEventInfo event = Event2026();
  const std::string locked = "/Songs/ITL Online 2026 Unlocks/Secret Song/";
  EXPECT_TRUE(IsLockedIn(event, *data, locked));
  EXPECT_FALSE(IsLockedIn(event, *data, "/Songs/ITL Online 2026/Secret Song/"));
  // A reply without completed quests returns false and unlocks nothing.
  EXPECT_FALSE(TakeUnlocksFrom(*data, Json::parse(R"({"itl": {"progress": {}}})")));
  EXPECT_FALSE(TakeUnlocksFrom(*data, Json()));
  ASSERT_TRUE(TakeUnlocksFrom(*data, Json::parse(R"({"itl": {"progress": {"questsCompleted": [
      {"songDownloadFolders": ["Secret Song", "B"]}, {"songDownloadFolders": ["C", "D"]}]}}})")));
  EXPECT_EQ((*data)["unlockFolders"].size(), 4u);
  EXPECT_FALSE(IsLockedIn(event, *data, locked));
  // Unlike the group, the folder name is compared with its case, so "secret song" stays locked
  // after "Secret Song" was unlocked.
  EXPECT_TRUE(IsLockedIn(event, *data, "/Songs/ITL Online 2026 Unlocks/secret song/"));
}

// ---- On the game: the event file in a player's profile folder.

struct ItlClient : tests::LastSongClient {
  qlv::Value config;
  qlv::Value GetConfig() const override { return config; }
};

// Listed before ScreenTest among the bases, so the client exists before the harness takes its
// address and outlives it.
struct WithItlClient {
  ItlClient client;
};

struct ItlOnTheGame : WithItlClient, tests::ScreenTest {
  ItlOnTheGame()
      : ScreenTest({.services = [this](tests::ServiceSwaps& svc) { svc.quorlavine = &client; }}) {
    // Naming the demo pack as an event pack is what makes the demo song count. The fixed calendar
    // day below is the date the entry must carry.
    client.config = ValueFromJson(Json::parse(R"({"itl": {"packs": ["Quorlavine Demo"]}})"));
    ProfileInfo p;
    p.persistent = true;
    p.dir = kDir;
    p.display_name = "Anna";
    host.game.set_profile(P1, p);
    host.calendar.set({2026, 12, 29});
    song = &join_on_demo_chart({P1});
  }
  const rankings::RankingsContext& cx() { return sys.context<rankings::RankingsContext>(); }
  void Judge(const Json& judged) { client.last[0] = ValueFromJson(Json{{"Judgments", judged}}); }
  // Reads from the profile folder anew each time; empty when the file is missing or does not
  // parse.
  std::optional<Json> File() {
    const std::optional<std::string> text = host.files.read(kPath);
    return text ? ReadEventFile(*text) : std::nullopt;
  }
  static constexpr const char* kDir = "/Save/LocalProfiles/00000001/";
  static constexpr const char* kPath = "/Save/LocalProfiles/00000001/ITL2026.json";
  const Song* song = nullptr;
};

TEST_F(ItlOnTheGame, TheResultsRecordACountingPlayAndNothingElse) {
  Judge(Judged(9500, 80, 10));
  // Through the results' own call.
  sys.functions.call(fn::ITL::Record, P1);
  std::optional<Json> data = File();
  ASSERT_TRUE(data);
  const std::string folder = FolderOf(*song);
  EXPECT_EQ((*data)["pathMap"][folder], "c0ffee");
  EXPECT_EQ(Recorded(*data)["date"], "2026-12-29");
  EXPECT_TRUE(IsSong(cx(), song));
  EXPECT_EQ(SavedEx(cx(), P1, song), 9500);

  // A play at another rate, a failed stage or another player's profile: nothing written.
  Judge(Judged(9900, 99, 1));
  SongOptions rate = sys.svc.options.song_options(ModsLevel::Song);
  rate.music_rate = 1.5;
  sys.svc.options.set_song_options(ModsLevel::Song, rate);
  EXPECT_EQ(Problems(cx(), P1), std::vector<std::string>{"the music rate isn't 1.0x"});
  Record(cx(), P1);
  // Each condition is put back before the next is tried, so only one at a time can be the reason
  // for refusing the play.
  rate.music_rate = 1;
  sys.svc.options.set_song_options(ModsLevel::Song, rate);
  host.game.mutable_stage_stats(P1).failed = true;
  Record(cx(), P1);
  host.game.mutable_stage_stats(P1).failed = false;
  Record(cx(), P2);
  // Had the play at the wrong rate or the failed one counted, the EX would be 9900 by now.
  EXPECT_EQ(Recorded(*File())["ex"], 9500);
  // A game restarted reads the same file.
  Record(cx(), P1);
  // The same judgments are taken once nothing is wrong, so the refusals came from the conditions
  // and not from the play.
  EXPECT_EQ(Recorded(*File())["ex"], 9900);

  // The quests of the service's reply unlock folders through the results' call.
  client.last[0] = ValueFromJson(Json::parse(R"({"GrooveStatsReply": {"itl": {"progress":
      {"questsCompleted": [{"songDownloadFolders": ["Secret"]}]}}}})"));
  sys.functions.call(fn::ITL::TakeUnlocks, P1);
  EXPECT_EQ((*File())["unlockFolders"]["Secret"], true);
  // Writing the unlocks must leave the recorded plays in the file.
  EXPECT_EQ((*File())["pathMap"][folder], "c0ffee");
}

TEST_F(ItlOnTheGame, AnUnreadableFileIsKeptAsideBeforeANewOneIsWritten) {
  ASSERT_TRUE(host.files.write(kPath, "{\"pathMap\": {\"half"));
  Judge(Judged(9500, 80, 10));
  Record(cx(), P1);
  // The copy has the exact bytes of the damaged file, so nothing a player had is lost when the new
  // one is written.
  EXPECT_EQ(host.files.read("/Save/LocalProfiles/00000001/ITL2026.unreadable.json"),
            std::optional<std::string>("{\"pathMap\": {\"half"));
  ASSERT_TRUE(File());
  EXPECT_EQ(Recorded(*File())["ex"], 9500);
  bool told = false;
  for (const host::LogLine& line : host.log.lines())
    told = told || line.text.find("kept aside as") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(ItlOnTheGame, AGameKilledWhileWritingLeavesAWholeFile) {
  // A large file, so that each write takes a while.
  Json big = EmptyEventFile();
  // The bulk sits in a member the recording does not know and has to carry along, so its size can
  // be checked at the end.
  for (int n = 0; n < 2000; ++n) big["site"][std::to_string(n)] = std::string(64, 'x');
  ASSERT_TRUE(host.files.write(kPath, big.dump()));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child never leaves this loop, so it cannot return into the test runner and run the
  // remaining tests a second time.
  if (child == 0) {
    // Better and better plays until killed, each written through the results' call.
    for (int i = 0;; ++i) {
      // The EX climbs from 9000 to 9999, so each play beats the one before it, and then starts
      // over.
      Judge(Judged(9000 + i % 1000, 80, 10));
      Record(cx(), P1);
    }
  }
  // Killed once its plays are being written (the first one is in the file), in mid-write.
  for (int waited = 0; waited < 3000; ++waited) {
    // Polls every 10 ms for up to 30 seconds. The prepared file does not list the song, so finding
    // it proves that the child has written.
    const std::optional<Json> now = File();
    if (now && (*now)["pathMap"].contains(FolderOf(*song))) break;
    usleep(10'000);
  }
  usleep(100'000);
  // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a write.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is gone, so nothing can change the file while it is checked.
  waitpid(child, &status, 0);
  const std::optional<Json> after = File();
  ASSERT_TRUE(after) << "the file no longer reads";
  // All 2000 members and the song must be there: the file is a complete written one, neither cut
  // short nor the one from before the plays.
  EXPECT_EQ((*after)["site"].size(), 2000u);
  EXPECT_TRUE((*after)["pathMap"].contains(FolderOf(*song)));
}

}  // namespace
}  // namespace qlv::rankings::itl
