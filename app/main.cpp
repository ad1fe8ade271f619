// quorlavine [--scenario FILE] [--out DIR] [--save DIR] [--songs DIR]
// Plays a session on the reference host: the built-in demo, or a scenario file.
//
// Exit status: 0 all went well; 1 an expectation failed; 2 bad arguments or a bad scenario
// (nothing is run or written); 3 a file could not be written.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "host/host.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kExpectationFailed = 1;
constexpr int kBadInput = 2;
constexpr int kWriteFailed = 3;

constexpr const char* kUsage =
    "usage: quorlavine [--scenario FILE] [--out DIR] [--save DIR] [--songs DIR]\n";

constexpr const char* kHelp =
    "Plays a session of the game on the reference host: the built-in demo, or a scenario.\n"
    "\n"
    "  --scenario FILE  play the scenario FILE instead of the demo (docs/scenarios.md)\n"
    "  --out DIR        the output folder (default: out): flow.log, state.json,\n"
    "                   messages.log, log.txt, and screens/ with a picture of every screen\n"
    "                   passed (out/screens/ by default)\n"
    "  --save DIR       the save folder, where ThemePrefs.ini is kept (default: DIR/Save of\n"
    "                   the output folder)\n"
    "  --songs DIR      the songs folder, one Group/Song folder per song (default: the\n"
    "                   bundled demo songs)\n"
    "  --help           shows this text\n"
    "\n"
    "Exit status: 0 all went well; 1 an expectation failed; 2 bad arguments or a bad\n"
    "scenario (nothing is run or written); 3 a file could not be written.\n";

// The problem with the arguments, the usage line, and where to read more.
int Usage(const std::string& problem) {
  std::cerr << "quorlavine: " << problem << "\n" << kUsage << "quorlavine --help says more\n";
  return kBadInput;
}

// Why the scenario file cannot be read, as its reader would say it.
std::string UnreadableBecause(const std::string& file, int error) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return "it is a folder";
  if (error == ENOENT || error == ENOTDIR) return "no such file";
  if (error == EACCES || error == EPERM) return "not allowed to read it";
  return std::strerror(error);
}

// Why a folder cannot be used, or nothing: it is a folder or could be made inside one, and
// when `writable`, one that we may write in.
std::optional<std::string> FolderProblem(const std::string& dir, const char* what, bool writable) {
  fs::path p = fs::absolute(dir).lexically_normal();
  std::error_code ec;
  while (!fs::exists(p, ec) && p.has_relative_path()) p = p.parent_path();
  if (!fs::is_directory(p, ec))
    return std::string(what) + " " + dir + ": " + p.string() + " is not a folder";
  if (writable && ::access(p.c_str(), W_OK | X_OK) != 0)
    return std::string(what) + " " + dir + ": cannot write in " + p.string();
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  qlv::app::SessionOptions options;
  std::string scenario_file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    const std::string needs = arg + " needs a " + (arg == "--scenario" ? "file" : "folder");
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "\n" << kHelp;
      return 0;
    } else if (arg == "--scenario") {
      if (!value(scenario_file)) return Usage(needs);
    } else if (arg == "--out") {
      if (!value(options.out_dir)) return Usage(needs);
    } else if (arg == "--save") {
      if (!value(v)) return Usage(needs);
      options.save_dir = v;
    } else if (arg == "--songs") {
      if (!value(v)) return Usage(needs);
      options.songs_dir = v;
    } else {
      return Usage("unknown option " + arg);
    }
  }

  std::string text;
  std::string name = "demo";
  if (scenario_file.empty()) {
    text = std::string(qlv::app::DemoScenario());
  } else {
    std::error_code ec;
    std::ifstream in;
    errno = 0;
    if (!fs::is_directory(scenario_file, ec)) in.open(scenario_file, std::ios::binary);
    const int error = errno;
    std::ostringstream buf;
    if (!in || !(buf << in.rdbuf())) {
      std::cerr << scenario_file << ": cannot read the scenario file: "
                << UnreadableBecause(scenario_file, in ? errno : error) << "\n";
      return kBadInput;
    }
    text = buf.str();
    name = scenario_file;
  }

  auto parsed = qlv::app::ParseScenario(text, name);
  if (auto* error = std::get_if<qlv::app::ParseError>(&parsed)) {
    std::cerr << error->text() << "\n";
    return kBadInput;
  }
  const auto& scenario = std::get<qlv::app::Scenario>(parsed);

  // Nothing is made or written before the scenario and the folders it needs are known good.
  const std::string songs_dir = options.songs_dir_or_default();
  std::error_code ec;
  if (!fs::is_directory(songs_dir, ec)) {
    std::cerr << songs_dir << ": no such songs folder\n";
    return kBadInput;
  }
  // A save folder we may not write in is tried all the same: its saves fail as they come.
  for (auto problem : {FolderProblem(options.out_dir, "--out", true),
                       FolderProblem(options.save_dir_or_default(), "--save", false)}) {
    if (problem) {
      std::cerr << *problem << "\n";
      return kBadInput;
    }
  }
  if (auto error = qlv::app::CheckScenarioFiles(scenario, options)) {
    std::cerr << error->text() << "\n";
    return kBadInput;
  }

  qlv::app::Session session(options);
  auto result = qlv::app::RunScenario(scenario, session, std::cerr);
  session.write_outputs();
  std::cout << "screens visited: " << session.flow_lines().size() << "; output in "
            << options.out_dir << "\n";
  int status = 0;
  if (result.failures > 0) {
    std::cerr << result.failures << " expectation(s) failed\n";
    status = kExpectationFailed;
  }
  if (session.write_failures() > 0) {
    std::cerr << session.write_failures() << " write(s) failed\n";
    status = kWriteFailed;
  }
  return status;
}
