/*
 * Tests scenarios from their text to a whole run of the program. The first tests call the parser
 * and the dump target check directly and look at commands, line numbers and messages. The
 * ProgramTest ones start the built program through the shell, then read its exit status, its two
 * output streams and the files it left. The statuses they expect are 0 for success, 1 for a failed
 * expectation, 2 for input or folders refused before play, and 3 for writes that failed. Several
 * runs in one test share an output folder, so their order matters.
 */
#include "app/scenario.hpp"
#include "host/files/data_dir.hpp"
#include "tests/temp_folder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qlv::app {
namespace {

namespace fs = std::filesystem;

TEST(ScenarioParse, ReadsCommandsWordsAndQuotes) {
  auto parsed = ParseScenario(
      "# a comment\n"
      "size 640x1138\n"
      "\n"
      "select \"Quorlavine Demo/Night Drive\" Medium  # trailing comment\n"
      "until screen ScreenSelectMusic 5\n"
      "expect state /Global/GameMode \"ITG\"\n",
      "t.scn");
  ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
  const auto& cmds = std::get<Scenario>(parsed).commands;
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].name, "size");
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[1].args, (std::vector<std::string>{"Quorlavine Demo/Night Drive", "Medium"}));
  // Two-word commands carry both words in their name, and the arguments start after them.
  EXPECT_EQ(cmds[2].name, "until screen");
  EXPECT_EQ(cmds[2].args, (std::vector<std::string>{"ScreenSelectMusic", "5"}));
  EXPECT_EQ(cmds[3].name, "expect state");
  EXPECT_EQ(cmds[3].args[1], "ITG");
}

TEST(ScenarioParse, ReportsTheLineOfEveryKindOfMistake) {
  struct Case {
    const char* text;
    int line;
    const char* message_part;
  } cases[] = {
      {"wait 1\nfly away\n", 2, "unknown command"},
      {"expect colour red\n", 1, "unknown command"},
      {"size 640\n", 1, "WxH"},
      {"date 2026-13-01\n", 1, "YYYY-MM-DD"},
      {"press P3 Start\n", 1, "P1 or P2"},
      {"wait soon\n", 1, "number"},
      {"coinmode arcade\n", 1, "home, pay or free"},
      {"press P1\n", 1, "number of arguments"},
      {"\n\nselect \"unterminated\n", 3, "quote"},
      {"dump state ../../etc/x\n", 1, "inside the output folder"},
      {"dump state /tmp/x\n", 1, "inside the output folder"},
      {"dump state \"\"\n", 1, "file name"},
      {"dump state dumps/\n", 1, "file name"},
      {"wait -1\n", 1, "from 0 to 86400"},
      {"wait nan\n", 1, "seconds"},
      {"wait inf\n", 1, "seconds"},
      {"wait -infinity\n", 1, "seconds"},
      {"wait 1e300\n", 1, "seconds"},
      {"wait 86401\n", 1, "seconds"},
      {"until screen ScreenGameOver -1\n", 1, "seconds"},
      {"until screen ScreenGameOver nan\n", 1, "seconds"},
      {"until screen ScreenGameOver 1e20\n", 1, "seconds"},
      {"rate inf\n", 1, "positive number"},
      {"size infx480\n", 1, "WxH"},
      {"tap 10 middle\n", 1, "screen coordinate"},
      {"tap nan 10\n", 1, "screen coordinate"},
      {"tap 10\n", 1, "number of arguments"},
      {"drag 10 10 20 20\n", 1, "number of arguments"},
      {"drag 10 10 x 20 1\n", 1, "screen coordinate"},
      {"drag 10 10 20 20 -1\n", 1, "seconds"},
      {"rows ../x.json\n", 1, "inside the output folder"},
      {"button Back 0 0 50\n", 1, "number of arguments"},
      {"wait 1\nservice start\n", 2, "service start must come before the game starts (line 1"},
      {"size 640x480\npress P1 Start\nplaylinks\n", 3, "playlinks must come before the game"},
      {"wait 1\nsongs generated 5\n", 2, "songs generated must come before the game"},
      {"button Back 0 x 50 50\n", 1, "screen coordinate"},
      {"hold Back soon\n", 1, "seconds"},
      {"card P3 1234\n", 1, "P1 or P2"},
      {"card P1\n", 1, "number of arguments"},
      {"card P1 \"\"\n", 1, "a card needs a code"},
      {"snapshot ../x\n", 1, "snapshot name"},
      {"snapshot .hidden\n", 1, "snapshot name"},
      {"snapshot \"a b\"\n", 1, "snapshot name"},
      {"money challenge anna bo sideways\n", 1, "local or online"},
      {"money challenge anna bo local lots\n", 1, "whole number of minor units"},
      {"money accept bo 0\n", 1, "counts from 1"},
      {"money accept bo\n", 1, "number of arguments"},
      {"money pay bo 1\n", 1, "unknown command"},
      {"service stake first anna\n", 1, "counts from 1"},
      {"service balance anna much\n", 1, "whole number of minor units"},
      {"restart now\n", 1, "number of arguments"},
  };
  // Typed text is bounded: 256 characters are typed, 257 are refused.
  EXPECT_TRUE(std::holds_alternative<Scenario>(
      ParseScenario("type " + std::string(256, 'a') + "\n", "good.scn")));
  // Case keeps bare pointers, so these two strings need names that outlive the loop below; a
  // temporary's c_str() would dangle.
  const std::string long_type = "wait 1\ntype " + std::string(257, 'a') + "\n";
  // A quoted word of 1,048,576 letters, refused by the same limit as the one of 257.
  const std::string huge_type = "type \"" + std::string(1 << 20, 'a') + "\"\n";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({long_type.c_str(), 2, "typed text is at most 256 characters"});
  all.push_back({huge_type.c_str(), 1, "typed text is at most 256 characters"});
  for (const auto& c : all) {
    auto parsed = ParseScenario(c.text, "bad.scn");
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << c.text;
    const auto& e = std::get<ParseError>(parsed);
    EXPECT_EQ(e.line, c.line) << c.text;
    // The full text puts file and line in front of the message, as in "bad.scn:2:".
    EXPECT_NE(e.text().find("bad.scn:" + std::to_string(c.line) + ":"), std::string::npos);
    EXPECT_NE(e.message.find(c.message_part), std::string::npos) << e.message;
  }
}

// Both ends belong to the range: 0 and 86400 parse here, while -1 and 86401 are refused in the
// table above.
TEST(ScenarioParse, AcceptsEveryLengthOfTimeFromZeroToADay) {
  EXPECT_TRUE(std::holds_alternative<Scenario>(
      ParseScenario("wait 0\nwait 0.5\nwait 86400\nuntil screen ScreenGameOver 0\n", "t.scn")));
}

// Single dots, doubled slashes and a trailing slash are dropped. A leading slash and ".." stay,
// because removing them would turn a path that leaves the songs folder into one that seems to stay
// inside it.
TEST(ScenarioParse, SongNamesAreNormalised) {
  struct Case {
    const char* written;
    const char* normal;
  } cases[] = {
      {"Quorlavine Demo/Night Drive", "Quorlavine Demo/Night Drive"},
      {"Quorlavine Demo/Night Drive/", "Quorlavine Demo/Night Drive"},
      {"./Quorlavine Demo/./Night Drive//", "Quorlavine Demo/Night Drive"},
      {"Quorlavine Demo//Night Drive", "Quorlavine Demo/Night Drive"},
      {"/Quorlavine Demo/Night Drive", "/Quorlavine Demo/Night Drive"},  // refused later
      {"../Quorlavine Demo/Night Drive", "../Quorlavine Demo/Night Drive"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseScenario("select \"" + std::string(c.written) + "\" Easy\n", "t.scn");
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed)) << c.written;
    EXPECT_EQ(std::get<Scenario>(parsed).commands[0].args[0], c.normal) << c.written;
  }
}

// The target is judged by where it really leads, which is why the folders and links are made on
// disk first. `save-link/ThemePrefs.ini` looks harmless but ends in the save folder, and
// `link/x.json` ends outside the output folder. `Save.json` is allowed, so comparing the start of
// the text would not do. With the save folder elsewhere, `Save/` is an ordinary folder.
TEST(ScenarioDump, StaysInTheOutputFolderAndOutOfTheSaveFolder) {
  const tests::TempFolder folder("qlv-dump-target");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "out" / "Save");
  fs::create_directories(dir / "elsewhere");
  fs::create_directory_symlink(dir / "elsewhere", dir / "out" / "link");
  fs::create_directory_symlink(dir / "out" / "Save", dir / "out" / "save-link");
  const std::string out = (dir / "out").string();
  const std::string default_save = (dir / "out" / "Save").string();
  const std::string other_save = (dir / "elsewhere").string();
  struct Case {
    const char* name;
    // A reference to one of the two strings above, which therefore have to outlive the table.
    const std::string& save;
    const char* problem_part;  // empty: allowed
  } cases[] = {
      {"state-1.json", default_save, ""},
      {"dumps/state.json", default_save, ""},
      {"Save.json", default_save, ""},
      {"Save/ThemePrefs.ini", default_save, "save folder"},
      {"./Save/ThemePrefs.ini", default_save, "save folder"},
      {"Save", default_save, "save folder"},
      {"save-link/ThemePrefs.ini", default_save, "save folder"},
      {"Save/ThemePrefs.ini", other_save, ""},
      {"link/x.json", default_save, "inside the output folder"},
      {"a/../../x.json", default_save, "inside the output folder"},
      {"flow.log", default_save, "own flow.log"},
      {"./log.txt", default_save, "own log.txt"},
      {"messages.log", default_save, "own messages.log"},
      {"state.json", default_save, "own state.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    auto target = DumpTarget(c.name, out, c.save, problem);
    // An empty problem_part means the name is allowed; the target must then keep the file name
    // that was asked for.
    if (*c.problem_part == 0) {
      ASSERT_TRUE(target) << problem;
      EXPECT_EQ(target->filename(), fs::path(c.name).filename());
    } else {
      EXPECT_FALSE(target);
      EXPECT_NE(problem.find(c.problem_part), std::string::npos) << problem;
    }
  }
}

TEST(ScenarioParse, DemoScenarioParses) {
  EXPECT_TRUE(std::holds_alternative<Scenario>(ParseScenario(DemoScenario(), "demo")));
}

// The program itself: exit statuses, and nothing saved when the scenario does not parse.
struct ProgramTest : ::testing::Test {
  // The test's name keeps the tests of one run apart. It can be read here because GoogleTest sets
  // the current test before it builds the fixture.
  fs::path dir =
      fs::temp_directory_path() /
      ("qlv-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // SetUp does not create this folder, so a test can tell from its absence that the program wrote
  // nothing.
  fs::path out = dir / "out";
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // Some tests take rights away from files and folders, and remove_all cannot empty a folder it
    // may not write in. The rights are given back to each entry before the iterator moves on into
    // it.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir);
  }
  // Runs the program with the arguments (after `prefix`, a command that runs it); its stdout and
  // stderr are kept for Stdout() and Stderr().
  int Program(const std::string& args, const std::string& prefix = "") {
    // The prefix is joined on without a space and has to bring its own. Each run overwrites both
    // stream files, so Stdout() and Stderr() tell of the latest run only.
    std::string cmd = prefix + std::string(QLV_PROGRAM) + " " + args + " > '" +
                      (dir / "stdout.txt").string() + "' 2> '" + (dir / "stderr.txt").string() +
                      "'";
    int status = std::system(cmd.c_str());
    // -1 stands for a command that did not exit normally, a value that no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Plays the scenario with --out <dir>/out and the further arguments.
  int Run(const std::string& scenario, const std::string& args = "",
          const std::string& prefix = "") {
    // The fixed name is why messages are matched as "s.scn:LINE". Each call overwrites the
    // scenario but leaves `out` alone, so a second run finds the first one's saves.
    fs::path file = dir / "s.scn";
    std::ofstream(file) << scenario;
    return Program("--scenario '" + file.string() + "' --out '" + out.string() + "' " + args,
                   prefix);
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Stdout() const { return Read(dir / "stdout.txt"); }
  std::string Stderr() const { return Read(dir / "stderr.txt"); }
  // A command that runs the program without the right to write where the file modes forbid it
  // (root may write anywhere otherwise); empty when no such right needs dropping.
  static std::optional<std::string> WithoutOverride() {
    if (::geteuid() != 0) return "";
    if (!fs::exists("/usr/bin/setpriv")) return std::nullopt;
    // When root starts a program, Linux grants it what is in the inheritable or the bounding set,
    // so the two rights have to leave both. The trailing space parts the prefix from the program's
    // path.
    return "/usr/bin/setpriv --inh-caps=-dac_override,-dac_read_search "
           "--bounding-set=-dac_override,-dac_read_search ";
  }
};

// The bad word is on the last line, after a preference that would be saved. The absent save folder
// shows that the whole file is parsed before any of it is played.
TEST_F(ProgramTest, MalformedScenarioExitsTwoAndSavesNothing) {
  EXPECT_EQ(Run("themepref AllowFailingOutOfSet false\npress P1 Start\nbogus\n"), 2);
  EXPECT_FALSE(fs::exists(out / "Save"));
}

TEST_F(ProgramTest, UnknownSongOrSongsFolderExitsTwoAndSavesNothing) {
  EXPECT_EQ(Run("press P1 Start\nselect \"Quorlavine Demo/No Such Song\"\n"), 2);
  // The ".." passes the parser unchanged and is stopped by the check of the song folders, still
  // before play.
  EXPECT_EQ(Run("select \"../Quorlavine Demo/Night Drive\"\n"), 2);
  EXPECT_NE(Stderr().find("s.scn:1: no song folder"), std::string::npos) << Stderr();
  EXPECT_FALSE(fs::exists(out / "Save"));
}

TEST_F(ProgramTest, ASongThatFailsToLoadExitsTwoNamingTheLoadError) {
  const fs::path songs = dir / "songs";
  fs::create_directories(songs / "G" / "Broken");
  // Copying a folder with no options takes the files directly in it, not its subfolders. `songs/G`
  // must exist by then, as only the last folder is created.
  fs::copy(fs::path(host::DefaultDataDir()) / "songs" / "Quorlavine Demo" / "Night Drive",
           songs / "G" / "Good");
  std::ofstream(songs / "G" / "Broken" / "song.ini") << "[Song]\nTitle=Broken\nMusicLength=soon\n";
  for (const char* name : {"G/Broken", "G/Broken/", "./G//Broken"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run("press P1 Start\nselect \"" + std::string(name) + "\" Easy\n",
                  "--songs '" + songs.string() + "'"),
              2);
    // All three spellings are reported under the one normalised name.
    EXPECT_NE(Stderr().find("s.scn:2: the song G/Broken did not load: "), std::string::npos)
        << Stderr();
    EXPECT_NE(Stderr().find("line 3: MusicLength"), std::string::npos) << Stderr();
    EXPECT_FALSE(fs::exists(out));
  }
  // This run has to come last, because it creates the output folder that the loop expects to be
  // absent. It also shows that a broken song does not keep its neighbour from being played.
  EXPECT_EQ(Run("select G/Good/ Easy\n", "--songs '" + songs.string() + "'"), 0) << Stderr();
}

TEST_F(ProgramTest, AScenarioFileThatCannotBeReadExitsTwoWithTheReason) {
  const fs::path locked = dir / "locked.scn";
  std::ofstream(locked) << "wait 1\n";
  fs::permissions(locked, fs::perms::none);
  struct Case {
    fs::path file;
    const char* reason;
  };
  // The unreadable file joins the list only when the modes bind the user running the test.
  std::vector<Case> cases{{dir / "none.scn", "no such file"}, {dir, "it is a folder"}};
  // One who may read every file (root) reads it all the same.
  if (::geteuid() != 0) cases.push_back({locked, "not allowed to read it"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Program("--scenario '" + c.file.string() + "' --out '" + out.string() + "'"), 2);
    EXPECT_NE(Stderr().find(c.file.string() + ": cannot read the scenario file: " + c.reason),
              std::string::npos)
        << Stderr();
    EXPECT_EQ(Stderr().find(":0:"), std::string::npos) << Stderr();
    EXPECT_FALSE(fs::exists(out));
  }
}

// The scenario reaches ScreenPressStart and then asks for another screen. Status 1 and the flow
// log show that it was played, unlike status 2, where it never starts.
TEST_F(ProgramTest, FailedExpectationExitsOne) {
  EXPECT_EQ(Run("until screen ScreenPressStart 80\nexpect screen ScreenGameOver\n"), 1);
  EXPECT_NE(Stderr().find("found ScreenPressStart"), std::string::npos) << Stderr();
  EXPECT_TRUE(fs::exists(out / "flow.log"));
}

// The second index is 2 to the power of 64, one more than an unsigned 64-bit number holds, and the
// first is far larger. Both must count as nothing found, not wrap round to a valid index. Both
// lines are reported, so one failed expectation does not end the run, and the state is still
// written.
TEST_F(ProgramTest, AnIndexBeyondEveryIntegerIsAFailedExpectation) {
  EXPECT_EQ(Run("expect state /Global/Stages/99999999999999999999999999 1\n"
                "expect state /P1/18446744073709551616/x 1\n"),
            1);
  EXPECT_NE(Stderr().find("s.scn:1: state has nothing at"), std::string::npos) << Stderr();
  EXPECT_NE(Stderr().find("s.scn:2: state has nothing at"), std::string::npos) << Stderr();
  EXPECT_TRUE(fs::exists(out / "state.json"));
}

TEST_F(ProgramTest, HelpTellsEveryOptionOnStdout) {
  EXPECT_EQ(Program("--help"), 0);
  for (const char* part : {"--scenario FILE", "--out DIR", "--save DIR", "--songs DIR", "Exit"})
    EXPECT_NE(Stdout().find(part), std::string::npos) << part;
  // Help that was asked for goes to stdout alone; the usage shown for a wrong option goes to
  // stderr, with status 2.
  EXPECT_EQ(Stderr(), "");
  for (const char* part : {"out/screens/", "a picture of every screen"})
    EXPECT_NE(Stdout().find(part), std::string::npos) << part;
  EXPECT_EQ(Program("--frobnicate"), 2);
  EXPECT_NE(Stderr().find("unknown option --frobnicate"), std::string::npos) << Stderr();
  EXPECT_NE(Stderr().find("usage:"), std::string::npos);
  EXPECT_EQ(Program("--out"), 2);
  EXPECT_NE(Stderr().find("--out needs a folder"), std::string::npos) << Stderr();
}

TEST_F(ProgramTest, ADumpNeverWritesIntoTheSaveFolder) {
  // No --save is given, so the save folder is `out/Save`. The file is put there beforehand to show
  // that a refused dump leaves its bytes alone.
  fs::create_directories(out / "Save");
  std::ofstream(out / "Save" / "ThemePrefs.ini") << "[Quorlavine]\nAllowFailingOutOfSet=false\n";
  EXPECT_EQ(Run("wait 1\ndump state Save/ThemePrefs.ini\n"), 2);
  EXPECT_NE(Stderr().find("s.scn:2: dump file must not be in the save folder"), std::string::npos)
      << Stderr();
  EXPECT_EQ(Read(out / "Save" / "ThemePrefs.ini"), "[Quorlavine]\nAllowFailingOutOfSet=false\n");
  // The `dumps` folder does not exist yet and is made for the dump.
  EXPECT_EQ(Run("wait 1\ndump state dumps/early.json\n"), 0) << Stderr();
  EXPECT_NE(Read(out / "dumps" / "early.json").find("\"Global\""), std::string::npos);
}

TEST_F(ProgramTest, DragsAndTheRowsDump) {
  EXPECT_EQ(Run("wait 1\nrows Save/x.json\n"), 2);
  EXPECT_NE(Stderr().find("s.scn:2: dump file must not be in the save folder"), std::string::npos)
      << Stderr();
  EXPECT_EQ(Run("wait 1\ndrag 100 300 100 100 0.5\nrows lists.json\n"), 0) << Stderr();
  // No screen of the session has a rows list.
  EXPECT_NE(Read(out / "lists.json").find("\"lists\": []"), std::string::npos)
      << Read(out / "lists.json");
}

TEST_F(ProgramTest, DumpLampsWritesWhatTheCabinetWasToldEachFrame) {
  EXPECT_EQ(Run("wait 2\ndump lamps lamps.txt\n"), 0) << Stderr();
  const std::string text = Read(out / "lamps.txt");
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the heading.
  EXPECT_EQ(text.rfind("# seconds lamps MarqueeUpLeft MarqueeUpRight MarqueeLrRight MarqueeLrLeft "
                       "BassLeft BassRight\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" lightbox #"), std::string::npos) << text;
  // A line a frame while the menus' stage stands, and some lamp lit within two seconds.
  std::size_t frames = 0, lit = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The heading also contains " lamps ", so it has to be ruled out by its "#".
    if (line.find(" lamps ") == std::string::npos || line[0] == '#') continue;
    ++frames;
    // The search starts at the lamps part, since a 1 in the seconds at the front of the line would
    // otherwise count as a lit lamp.
    if (line.find('1', line.find(" lamps ")) != std::string::npos) ++lit;
  }
  // Two seconds must give more than 60 lines, which is above 30 a second.
  EXPECT_GT(frames, 60u);
  EXPECT_GT(lit, 0u);
  EXPECT_EQ(Run("dump lamps ../lamps.txt\n"), 2);
}

TEST_F(ProgramTest, ThemePreferencesThatCannotBeSavedExitThreeAndShowInTheLog) {
  // A folder where the file belongs can be neither read nor replaced by a file, so loading fails
  // at 0.000 and saving after the wait, at 1.000.
  fs::create_directories(out / "Save" / "ThemePrefs.ini");
  EXPECT_EQ(Run("themepref AllowFailingOutOfSet false\nwait 1\n"), 3);
  EXPECT_NE(Stderr().find("error: /Save/ThemePrefs.ini cannot be read"), std::string::npos)
      << Stderr();
  EXPECT_EQ(Stderr().find("warning:"), std::string::npos) << Stderr();  // warnings: log only
  EXPECT_NE(Stderr().find("write(s) failed"), std::string::npos) << Stderr();
  const std::string log = Read(out / "log.txt");
  EXPECT_NE(log.find("0.000 error: /Save/ThemePrefs.ini cannot be read"), std::string::npos) << log;
  EXPECT_NE(log.find("0.000 warning: "), std::string::npos) << log;
  EXPECT_NE(log.find("1.000 error: Theme preference changes were not saved"), std::string::npos)
      << log;
  // The failed save must not have cleared the folder away to make room.
  EXPECT_TRUE(fs::is_directory(out / "Save" / "ThemePrefs.ini"));
}

TEST_F(ProgramTest, AReadOnlySaveFolderExitsThree) {
  auto prefix = WithoutOverride();
  if (!prefix) GTEST_SKIP() << "no setpriv to drop root's override";
  fs::create_directories(dir / "save");
  // Reading and entering stay allowed, creating files does not. The game can therefore start and
  // play, and the failure shows only as status 3 when it saves; a read-only output folder is
  // refused with 2 in the next test.
  fs::permissions(dir / "save", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Run("wait 1\n", "--save '" + (dir / "save").string() + "'", *prefix), 3);
  EXPECT_NE(Stderr().find("Could not write /Save/ThemePrefs.ini"), std::string::npos) << Stderr();
  EXPECT_NE(Read(out / "log.txt").find("Could not write /Save/ThemePrefs.ini"), std::string::npos);
}

// A folder that cannot be used is found before play. The cases cover a plain file in the folder's
// place, a file as its parent, a folder without the right to write, and a new folder inside such a
// one.
TEST_F(ProgramTest, SaveOrOutFoldersThatCannotBeUsedExitTwoAndWriteNothing) {
  auto prefix = WithoutOverride();
  if (!prefix) GTEST_SKIP() << "no setpriv to drop root's override";
  std::ofstream(dir / "file") << "x";
  fs::create_directories(dir / "read-only");
  fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string file = (dir / "file").string();
  const std::string read_only = (dir / "read-only").string();
  struct Case {
    std::string args;
    const char* message_part;
  } cases[] = {
      {"--save '" + file + "'", "--save"},
      {"--save '" + file + "/Save'", "not a folder"},
      {"--out '" + file + "'", "--out"},
      {"--out '" + read_only + "'", "cannot write in"},
      {"--out '" + read_only + "/out'", "cannot write in"},
  };
  std::ofstream(dir / "s.scn") << "wait 1\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Program is called directly because Run adds an --out of its own, which would get in the way
    // of the cases here.
    EXPECT_EQ(Program("--scenario '" + (dir / "s.scn").string() + "' " + c.args, *prefix), 2);
    EXPECT_NE(Stderr().find(c.message_part), std::string::npos) << Stderr();
  }
  // The file and the folder in the way are as they were, so the checks themselves left nothing
  // behind.
  EXPECT_EQ(Read(dir / "file"), "x");
  EXPECT_TRUE(fs::is_empty(dir / "read-only"));
}

// The parser does not know the option rows, so an unknown row or a speed out of reach fails while
// playing, with 1. The player is checked in parsing, so P3 gives 2. An accepted value can be read
// back from the state as it was written.
TEST_F(ProgramTest, AnOptionThatNoRowTakesIsAFailedExpectation) {
  EXPECT_EQ(Run("option P1 SpeedMod C9000\n"), 1);
  EXPECT_NE(Stderr().find("a speed is C or M"), std::string::npos) << Stderr();
  EXPECT_EQ(Run("option P1 NoSuchRow 1\n"), 1);
  EXPECT_EQ(Run("option P3 Mini 10%\n"), 2);
  EXPECT_EQ(Run("option P1 Mini 10%\nexpect state /P1/ActiveModifiers/Mini 10%\n"), 0);
}

// The outside event's whole path through the screens, against the local test service: player 1
// signs in and keeps the sign-in with a profile here, whose account is linked to GrooveStats as a
// pad player; the ITL card leads to song selection on the event's songs and a song of its pack
// plays to the results, which write the profile's event file. The game then starts again on the
// same save folder and the profile plays the chart once more: a higher EX with a dropped hold
// replaces the recorded play and keeps its better clear, and the file keeps what it held.
constexpr const char* kEventSetUp =
    "service config itl_mode on\n"
    "service event 2026 \"ITL Online 2026\" \"ITL Online 2026\"\n"
    "service link anna groovestats AnnaGS\n"
    "service config remote_profiles on\n"
    "themepref AllowScreenSelectProfile true\n"
    "pref SongsPerPlay 2\n"
    "until screen ScreenPressStart 80\nwait 0.5\npress P1 Start\n"
    "until screen ScreenTitleMenu 1\nwait 0.5\npress P1 Start\n"
    "until screen ScreenSelectProfile 1\n";
// The "%s" marks where the judging command goes: after the song is selected and before Start is
// pressed to play it.
constexpr const char* kEventSongPlayed =
    "until screen ScreenSelectStyle 3\nwait 0.5\npress P1 Start\n"
    "until screen ScreenSelectPlayMode2 2\nwait 0.5\npress P1 MenuRight\nwait 1\n"
    "select \"ITL Online 2026/Event Song\" Medium\n"
    "%s"
    "press P1 Start\nuntil screen ScreenSelectMusic 5\n"
    "until screen ScreenEvaluationStage 240\nwait 3\n";

// Swaps the two characters of the marker for the judging line by plain replacement, with no printf
// formatting involved.
std::string EventPlay(const std::string& judged) {
  std::string text = kEventSongPlayed;
  text.replace(text.find("%s"), 2, judged);
  return text;
}

// Plays one chart in two separate runs of the program on one save folder. The first makes the
// profile and its event file, and the second has to improve the same record. The file is edited
// between the runs, so the second also shows what survives a rewrite.
TEST_F(ProgramTest, AnEventSongPlayedInTheEventsModeCountsInTheEventFileAcrossARestart) {
  const fs::path songs = dir / "songs";
  fs::create_directories(songs / "ITL Online 2026" / "Event Song");
  // Nine steps (eight taps and a hold's head) and one hold; the chart's name gives its worth.
  std::ofstream(songs / "ITL Online 2026" / "Event Song" / "song.ini")
      << "[Song]\nTitle=Event Song\nMusicLength=20\nBPMs=0=120\n\n[Chart Medium]\n"
         "StepsType=dance-single\nMeter=5\nChartName=120 (P) + 300 (S)\n"
         "Notes=0000 0000 0000 0000,\n1000 0100 0010 0001,\n2000 0000 3000 0000,\n"
         "0100 0010 0001 1000;\n";
  const std::string with_songs = "--songs '" + songs.string() + "'";
  // The folder of the first profile made in an empty save folder.
  const fs::path file = out / "Save" / "LocalProfiles" / "00000000" / "ITL2026.json";
  const std::string folder = "/Songs/ITL Online 2026/Event Song/";

  // The first game: the side's sign-in is kept with a new profile (the box ticked), then one
  // Great among Fantastics inside the FA+ window: EX 92.30, a Great's clear.
  ASSERT_EQ(Run(std::string("service start stored\n") +
                    "service account anna \"Anna Star\" score_submit\nremoteprofiles on\n" +
                    kEventSetUp + "wait 2\nservice approve P1 anna\nwait 5\npress P1 Start\n" +
                    EventPlay("judge P1 W1 x4, W3\n"),
                with_songs),
            0)
      << Stderr();
  // Stops here with the log as explanation, because the missing file would read as empty text and
  // json::parse would throw on it.
  ASSERT_TRUE(fs::exists(file)) << Read(out / "log.txt");
  nlohmann::json first = nlohmann::json::parse(Read(file));
  // Asserted before the lookup, since operator[] on a json object that is not const would add the
  // missing key as null. The path map leads from the song's folder to the chart's hash, and the
  // hash map from there to the record.
  ASSERT_TRUE(first["pathMap"].contains(folder)) << first.dump(2);
  const std::string hash = first["pathMap"][folder];
  const nlohmann::json& entry = first["hashMap"][hash];
  // The value is in hundredths of a percent. It fits 3.5 for each W0, 1 for a W3 and 1 for a held
  // hold: 28 + 1 + 1 = 30 of a possible 32.5, which is 92.307 and is cut to 92.30.
  EXPECT_EQ(entry["ex"], 9230);
  EXPECT_EQ(entry["clearType"], 2);
  EXPECT_EQ(entry["judgments"]["W0"], 8);
  EXPECT_EQ(entry["judgments"]["W3"], 1);
  EXPECT_EQ(entry["judgments"]["totalSteps"], 9);
  EXPECT_EQ(entry["judgments"]["Holds"], 1);
  EXPECT_EQ(entry["passingPoints"], 120);
  EXPECT_EQ(entry["maxScoringPoints"], 300);
  // The chart's name, "120 (P) + 300 (S)", gives both parts: 120 for passing and up to 300 for the
  // score, 420 together. The 267 points below are the 120 and 147 of the 300.
  EXPECT_EQ(entry["maxPoints"], 420);
  EXPECT_EQ(entry["points"], 267);
  EXPECT_EQ(entry["usedCmod"], false);
  EXPECT_EQ(entry["noCmod"], false);
  EXPECT_EQ(entry["date"], "2026-12-25");
  EXPECT_EQ(first["unlockFolders"], nlohmann::json::object());
  // Another program's member, which the game keeps.
  first["site"] = {{"exported", true}};
  // The edited file is complete on disk before the next run, as the temporary stream closes at the
  // end of this statement.
  std::ofstream(file) << first.dump();

  // The game again on the same save folder: the profile chosen from the list, which signs in by
  // itself; every tap a Fantastic inside the FA+ window, the hold let go: EX 96.92.
  ASSERT_EQ(Run(std::string("service start stored\n") + kEventSetUp +
                    "wait 1\npress P1 Back\nwait 0.5\npress P1 MenuUp\nwait 0.3\npress P1 Start\n" +
                    EventPlay("judge P1 W1 x5, LetGo\n"),
                with_songs),
            0)
      << Stderr();
  const nlohmann::json second = nlohmann::json::parse(Read(file));
  // The same folder still leads to the same hash, so the second run recognised the chart and added
  // no other entry.
  EXPECT_EQ(second["pathMap"], nlohmann::json({{folder, hash}}));
  // One record means the better play was merged into the old one, not stored beside it.
  ASSERT_EQ(second["hashMap"].size(), 1u) << second.dump(2);
  const nlohmann::json& best = second["hashMap"][hash];
  // All nine steps are W0 and the hold is lost: 31.5 of 32.5 is 96.923, cut to 96.92.
  EXPECT_EQ(best["ex"], 9692);
  EXPECT_EQ(best["judgments"]["W0"], 9);
  EXPECT_EQ(best["judgments"]["W3"], 0);
  EXPECT_EQ(best["judgments"]["Holds"], 0);
  EXPECT_EQ(best["judgments"]["totalHolds"], 1);
  // The passing part stays at 120, and the higher EX raises the scoring part from 147 to 225.
  EXPECT_EQ(best["points"], 345);
  // A dropped hold is the lower clear: the recorded Great's clear stands.
  EXPECT_EQ(best["clearType"], 2);
  EXPECT_EQ(second["site"], nlohmann::json({{"exported", true}}));
}

}  // namespace
}  // namespace qlv::app
