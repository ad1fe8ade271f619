#include "app/scenario.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
  };
  for (const auto& c : cases) {
    auto parsed = ParseScenario(c.text, "bad.scn");
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << c.text;
    const auto& e = std::get<ParseError>(parsed);
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_NE(e.text().find("bad.scn:" + std::to_string(c.line) + ":"), std::string::npos);
    EXPECT_NE(e.message.find(c.message_part), std::string::npos) << e.message;
  }
}

TEST(ScenarioParse, DemoScenarioParses) {
  EXPECT_TRUE(std::holds_alternative<Scenario>(ParseScenario(DemoScenario(), "demo")));
}

// The program itself: exit statuses, and nothing saved when the scenario does not parse.
struct ProgramTest : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() /
      ("qlv-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int Run(const std::string& scenario) {
    fs::path file = dir / "s.scn";
    std::ofstream(file) << scenario;
    std::string cmd = std::string(QLV_PROGRAM) + " --scenario " + file.string() + " --out " +
                      (dir / "out").string() + " > " + (dir / "log.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ProgramTest, MalformedScenarioExitsTwoAndSavesNothing) {
  EXPECT_EQ(Run("themepref AllowFailingOutOfSet false\npress P1 Start\nbogus\n"), 2);
  EXPECT_FALSE(fs::exists(dir / "out" / "Save"));
}

TEST_F(ProgramTest, UnknownSongOrSongsFolderExitsTwoAndSavesNothing) {
  EXPECT_EQ(Run("press P1 Start\nselect \"Quorlavine Demo/No Such Song\"\n"), 2);
  EXPECT_EQ(Run("select \"../Quorlavine Demo/Night Drive\"\n"), 2);
  std::ifstream log(dir / "log.txt");
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("s.scn:1: no song folder"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(dir / "out" / "Save"));
}

TEST_F(ProgramTest, MissingScenarioFileExitsTwo) {
  std::string cmd = std::string(QLV_PROGRAM) + " --scenario " + (dir / "none.scn").string() +
                    " --out " + (dir / "out").string() + " > /dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(ProgramTest, FailedExpectationExitsOne) {
  EXPECT_EQ(Run("until screen ScreenPressStart 10\nexpect screen ScreenGameOver\n"), 1);
  std::ifstream log(dir / "log.txt");
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("found ScreenPressStart"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(dir / "out" / "flow.log"));
}

}  // namespace
}  // namespace qlv::app
