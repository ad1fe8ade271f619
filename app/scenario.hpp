#pragma once
// Scenarios: a session scripted one command per line. The whole file is checked before any
// command runs, so a scenario that fails to parse leaves nothing behind.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qlv::app {

class Session;
struct SessionOptions;

struct Command {
  int line = 0;
  std::string name;               // "press", "expect screen", "engine family", ...
  std::vector<std::string> args;  // after the command's words; quotes removed
};

struct Scenario {
  std::string file;
  std::vector<Command> commands;
};

struct ParseError {
  std::string file;
  int line = 0;
  std::string message;
  std::string text() const;  // "file:line: message"
};

std::variant<Scenario, ParseError> ParseScenario(std::string_view text, const std::string& file);

// Checks what the commands name on disk before anything runs: every song that `select`
// names must be a song of the songs folder that loads, and every `dump state` file must lie in
// the output folder, outside the save folder.
std::optional<ParseError> CheckScenarioFiles(const Scenario& scenario,
                                             const SessionOptions& options);

// The file that `dump state NAME` writes: inside the output folder (links resolved), outside
// the save folder, none of the session's own outputs. Nothing, with the problem, otherwise.
std::optional<std::filesystem::path> DumpTarget(const std::string& name, const std::string& out_dir,
                                                const std::string& save_dir, std::string& problem);

// The outcome of a run: every expectation held (0), or one failed (1).
struct RunResult {
  int failures = 0;
};

// Runs the commands in order on the session. Failed expectations are reported on `report`
// with what was found; the run goes on after them.
RunResult RunScenario(const Scenario& scenario, Session& session, std::ostream& report);

// The built-in demo scenario.
std::string_view DemoScenario();

}  // namespace qlv::app
