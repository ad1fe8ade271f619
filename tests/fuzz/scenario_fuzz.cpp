// The scenario parser on any text, and the check of the song folders a parsed scenario names:
// a song that passes the check lies inside the songs folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "app/scenario.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

namespace fs = std::filesystem;

// A songs folder holding one song, "Group/Song", for the run; removed at its end.
struct SongsFolder {
  fs::path root, songs;
  SongsFolder() {
    std::string pattern = (fs::temp_directory_path() / "scenario_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) FuzzCheckFailed("no temporary folder");
    root = pattern;
    songs = root / "Songs";
    fs::create_directories(songs / "Group" / "Song");
    std::ofstream(songs / "Group" / "Song" / "song.ini") << "[Song]\nMusicLength=1\n";
  }
  ~SongsFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const fs::path& SongsDir() {
  static const SongsFolder folder;
  return folder.songs;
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
  int previous_line = 0;
  for (const auto& command : scenario.commands) {
    if (command.line <= previous_line) FuzzCheckFailed("commands out of line order");
    previous_line = command.line;
    if (command.name == "select" && command.args.empty())
      FuzzCheckFailed("a select without its song");
  }
  if (qlv::app::CheckScenarioFiles(scenario, SongsDir().string())) return 0;
  for (const auto& command : scenario.commands)
    if (command.name == "select" && !Inside(SongsDir() / command.args[0], SongsDir()))
      FuzzCheckFailed("a song outside the songs folder passed the check: " + command.args[0]);
  return 0;
}
