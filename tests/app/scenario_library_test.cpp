// The scenario commands of the online library and the downloads screen: their words checked as
// the file is read, and a pack's song named by `select` before the songs folder has it.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/scenario.hpp"
#include "app/session.hpp"

namespace qlv::app {
namespace {

// The rows pair accepted lines with near misses. For a pack, the id must be a whole number and not
// 0, the name may hold no slash, the song must be a relative Group/Song, and the count of made
// files may be left out or be 40, but not -1 or 2001.
TEST(ScenarioLibraryCommands, WordsAreCheckedAsTheFileIsRead) {
  struct Case {
    const char* text;
    const char* problem;  // nullptr: it reads
  } cases[] = {
      {"service pack anna 12 \"Night Pack\" \"Quorlavine Demo/Night Drive\" 40", nullptr},
      {"service pack anna 12 \"Night Pack\" \"Quorlavine Demo/Night Drive\"", nullptr},
      {"service pack anna 0 Pack \"Quorlavine Demo/Night Drive\"", "id is a whole number"},
      {"service pack anna x Pack \"Quorlavine Demo/Night Drive\"", "id is a whole number"},
      {"service pack anna 12 \"a/b\" \"Quorlavine Demo/Night Drive\"", "plain name"},
      {"service pack anna 12 Pack \"../Night Drive\"", "Group/Song"},
      {"service pack anna 12 Pack \"/etc/passwd\"", "Group/Song"},
      {"service pack anna 12 Pack \"Quorlavine Demo\"", "Group/Song"},
      {"service pack anna 12 Pack \"Quorlavine Demo/Night Drive\" 2001", "made files"},
      {"service pack anna 12 Pack \"Quorlavine Demo/Night Drive\" -1", "made files"},
      {"service fault \"12/Night Drive/audio-1.ogg\" dropped", nullptr},
      {"service fault \"12/Night Drive/audio-1.ogg\" lost", "no such fault"},
      {"library sync", nullptr},
      {"library sync now", "takes nothing more"},
      {"library install 12 on", nullptr},
      {"library install 12 maybe", "library install ID on|off"},
      {"library downloads all", nullptr},
      {"library forget", "no such library command"},
      {"service offer neon theme \"Neon Nights\"", nullptr},
      {"service offer robot character Robo optional", nullptr},
      {"service offer robot character Robo later", "service offer ID KIND TITLE"},
      {"service refuse neon on", nullptr},
      {"service refuse neon maybe", "service refuse ID on|off"},
      {"downloads install neon", nullptr},
      {"downloads remove neon", "downloads install ID"},
  };
  for (const Case& c : cases) {
    // The text is handed over directly; "t.scn" is just the name given for it, and no such file is
    // needed.
    const auto parsed = ParseScenario(std::string(c.text) + "\n", "t.scn");
    if (!c.problem) {
      EXPECT_TRUE(std::holds_alternative<Scenario>(parsed)) << c.text;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << c.text;
    // A part of the message is matched, so its other words may change without breaking the row.
    EXPECT_NE(std::get<ParseError>(parsed).message.find(c.problem), std::string::npos)
        << c.text << ": " << std::get<ParseError>(parsed).message;
  }
}

// CheckScenarioFiles returns a problem, or nothing when all is well. The pack copies "Quorlavine
// Demo/Night Drive" under its own name, so its song is selected as "Night Pack/Night Drive".
TEST(ScenarioLibraryCommands, APacksSongMayBeSelectedBeforeItIsOnTheWheel) {
  // Both checks use the same untouched options, which leaves the `service pack` line as the only
  // difference between them.
  SessionOptions options;
  const auto named = ParseScenario(
      "service pack anna 12 \"Night Pack\" \"Quorlavine Demo/Night Drive\"\n"
      "select \"Night Pack/Night Drive\"\n",
      "t.scn");
  ASSERT_TRUE(std::holds_alternative<Scenario>(named));
  EXPECT_FALSE(CheckScenarioFiles(std::get<Scenario>(named), options));
  // Without the pack the songs folder lacks it.
  const auto alone = ParseScenario("select \"Night Pack/Night Drive\"\n", "t.scn");
  // The line parses on its own; the missing song shows up only in the file check that follows.
  ASSERT_TRUE(std::holds_alternative<Scenario>(alone));
  EXPECT_TRUE(CheckScenarioFiles(std::get<Scenario>(alone), options));
}

}  // namespace
}  // namespace qlv::app
