// The scenario parser on any text, and the checks of the files a parsed scenario names: a song
// that passes lies inside the songs folder, a dump inside the output folder and outside the save
// folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "app/scenario.hpp"
#include "app/session.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

namespace fs = std::filesystem;

// The folders of a session, for the run, removed at its end: a songs folder holding one song,
// "Group/Song", and an output folder with the save folder inside it.
struct Folders {
  fs::path root;
  qlv::app::SessionOptions options;
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "scenario_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) FuzzCheckFailed("no temporary folder");
    root = pattern;
    options.songs_dir = (root / "Songs").string();
    options.out_dir = (root / "out").string();
    options.save_dir = (root / "out" / "Save").string();
    fs::create_directories(root / "Songs" / "Group" / "Song");
    fs::create_directories(root / "out" / "Save");
    std::ofstream(root / "Songs" / "Group" / "Song" / "song.ini") << "[Song]\nMusicLength=1\n";
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Folders& TheFolders() {
  static const Folders folders;
  return folders;
}

bool Inside(const fs::path& file, const fs::path& folder) {
  const fs::path f = fs::weakly_canonical(file), d = fs::weakly_canonical(folder);
  auto [end, _] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  return end == d.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = qlv::app::ParseScenario(text, "fuzz.scn");
  if (auto* error = std::get_if<qlv::app::ParseError>(&parsed)) {
    if (error->line < 1 || error->message.empty())
      FuzzCheckFailed("a parse error without where and why");
    (void)error->text();
    return 0;
  }
  const auto& scenario = std::get<qlv::app::Scenario>(parsed);
  const qlv::app::SessionOptions& options = TheFolders().options;
  int previous_line = 0;
  for (const auto& command : scenario.commands) {
    if (command.line <= previous_line) FuzzCheckFailed("commands out of line order");
    previous_line = command.line;
    if ((command.name == "select" || command.name == "dump state") && command.args.empty())
      FuzzCheckFailed("a " + command.name + " without its file");
    if (command.name != "dump state") continue;
    std::string problem;
    auto target =
        qlv::app::DumpTarget(command.args[0], options.out_dir, *options.save_dir, problem);
    if (!target) continue;
    if (!Inside(*target, options.out_dir) || Inside(*target, *options.save_dir))
      FuzzCheckFailed("a dump outside the output folder or in the save folder: " + command.args[0]);
  }
  if (qlv::app::CheckScenarioFiles(scenario, options)) return 0;
  for (const auto& command : scenario.commands)
    if (command.name == "select" &&
        !Inside(fs::path(*options.songs_dir) / command.args[0], *options.songs_dir))
      FuzzCheckFailed("a song outside the songs folder passed the check: " + command.args[0]);
  return 0;
}
