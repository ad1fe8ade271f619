#include "host/host.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace qlv::host {
namespace fs = std::filesystem;

Host::Host(HostOptions options)
    : prefs(files, log),
      game(prefs, songs),
      songs(files, log),
      theme(files, log),
      theme_prefs(files, log, messages, theme),
      screens(theme, game, songs, scripting, clock, log),
      loop(clock),
      options_(std::move(options)) {
  input_step_ = loop.add(FrameStep::Input, [this](double) { input.deliver(screens); });
  screens_step_ = loop.add(FrameStep::Screens, [this](double dt) { screens.update(dt); });
  if (options_.save_dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "qlv-save-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) {
      options_.save_dir = buf.data();
      owns_save_dir_ = true;
    } else {
      log.error("Could not make a temporary save folder");
    }
  }
  if (options_.songs_dir.empty()) options_.songs_dir = options_.data_dir + "/songs";
  std::error_code ec;
  if (!options_.save_dir.empty()) fs::create_directories(options_.save_dir, ec);

  files.mount("/Save", options_.save_dir);
  files.mount("/Songs", options_.songs_dir);
  files.mount(HostThemeResources::kFolderPath, options_.data_dir);
  files.mount("/Appearance", fs::path(options_.save_dir) / "Appearance");

  prefs.load();
  theme.set_theme_prefs(&theme_prefs);
  theme.load();
  songs.load();

  if (!options_.out_dir.empty()) {
    fs::create_directories(options_.out_dir, ec);
    // A new host starts a new log.
    std::ofstream(fs::path(options_.out_dir) / "messages.log", std::ios::trunc);
    system_messages_ = messages.subscribe(
        "SystemMessage", [this](const Value& params) { write_system_message(params); });
  }
}

Host::~Host() {
  system_messages_.reset();
  if (owns_save_dir_) {
    std::error_code ec;
    fs::remove_all(options_.save_dir, ec);
  }
}

Services Host::services() {
  return Services{prefs,
                  game,
                  game,
                  game,
                  game,
                  game,
                  game,
                  game,
                  game,
                  songs,
                  engine,
                  theme,
                  &theme_prefs,
                  files,
                  display,
                  clock,
                  calendar,
                  random,
                  messages,
                  screens,
                  text,
                  log,
                  packages_enabled_ ? &packages : nullptr};
}

// One message per entry: the clock's seconds, then the text; later lines of a text of several
// lines are indented by four blanks.
void Host::write_system_message(const Value& params) {
  Value message = params.get("Message");
  std::string text = message.is_nil() ? std::string() : message.to_plain_text();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", clock.seconds());
  std::string out = stamp;
  std::size_t pos = 0;
  bool first = true;
  while (true) {
    std::size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!first) out += "    ";
    out += line;
    out += '\n';
    first = false;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  std::ofstream log_file(fs::path(options_.out_dir) / "messages.log", std::ios::app);
  log_file << out;
}

}  // namespace qlv::host
