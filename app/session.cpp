#include "app/session.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/load_steps.hpp"

namespace qlv::app {

namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, const std::string& data) {
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << data;
    if (!out.flush()) return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

Session::Session(const SessionOptions& options) : out_dir_(options.out_dir) {
  host::HostOptions host_options;
  host_options.out_dir = out_dir_;
  host_options.save_dir = options.save_dir.value_or((fs::path(out_dir_) / "Save").string());
  if (options.songs_dir) host_options.songs_dir = *options.songs_dir;
  host_ = std::make_unique<host::Host>(host_options);
  system_ = std::make_unique<System>(host_->services());
  RegisterLoadSteps(*system_);
  flow_listener_ = host_->screens.add_screen_begin_listener([this](const std::string& screen) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", host_->clock.seconds());
    flow_lines_.push_back(std::string(time) + " " + screen);
  });
}

void Session::start() {
  if (started_) return;
  started_ = true;
  system_->load();
  host_->screens.start();
}

void Session::frame() {
  start();
  host_->frame();
}

void Session::wait(double seconds) {
  start();
  host_->loop.run_for(seconds);
}

bool Session::until_screen(const std::string& screen, double limit) {
  start();
  const std::int64_t frames = host::TickClock::TicksIn(limit);
  for (std::int64_t i = 0; i <= frames; ++i) {
    if (host_->screens.top_screen_name() == screen) return true;
    if (i < frames) frame();
  }
  return false;
}

bool Session::write_outputs() const {
  std::string flow;
  for (const auto& line : flow_lines_) flow += line + "\n";
  bool ok = WriteFileAtomically((fs::path(out_dir_) / "flow.log").string(), flow);
  if (system_->loaded()) {
    ok = WriteFileAtomically((fs::path(out_dir_) / "state.json").string(),
                             ToJson(system_->tl()).dump(2) + "\n") &&
         ok;
  }
  return ok;
}

}  // namespace qlv::app
