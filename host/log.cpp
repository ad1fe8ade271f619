#include "host/log.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "host/files/atomic_file.hpp"

#include "platform/clock.hpp"

namespace qlv::host {

void HostLog::info(std::string_view line) {
  add(LogLevel::Info, line);
}
void HostLog::warn(std::string_view line) {
  add(LogLevel::Warn, line);
}
void HostLog::error(std::string_view line) {
  add(LogLevel::Error, line);
}
void HostLog::write_failed(std::string_view line) {
  const std::lock_guard lock(mutex_);
  ++write_failures_;
  add(LogLevel::Error, line);
}

void HostLog::add(LogLevel level, std::string_view line) {
  const std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(line)});
  if (level == LogLevel::Info) return;
  const char* kind = level == LogLevel::Warn ? "warning: " : "error: ";
  if (echo_ && level == LogLevel::Error) std::cerr << kind << line << '\n';
  if (file_) append_to_file(TimedEntry(clock_->seconds(), std::string(kind) + std::string(line)));
}

bool HostLog::write_to(const std::filesystem::path& file, const Clock& clock) {
  const std::lock_guard lock(mutex_);
  file_ = file;
  clock_ = &clock;
  file_failed_ = false;
  // A new, empty file: a link in its place is replaced, never followed.
  std::string error = "no such folder";
  std::error_code ec;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (std::filesystem::is_directory(folder, ec) && WriteFileAtomically(file, "", &error))
    return true;
  file_failed_ = true;
  write_failed("Could not write the log file " + file.string() + ": " + error);
  return false;
}

bool HostLog::append_to_file(std::string_view entry) {
  if (file_failed_) return false;
  std::string error;
  if (AppendToFile(*file_, entry, &error)) return true;
  file_failed_ = true;  // reported once
  write_failed("Could not add to the log file " + file_->string() + ": " + error);
  return false;
}

bool HostLog::contains(std::string_view text) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool HostLog::contains(LogLevel level, std::string_view text) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

int HostLog::count(LogLevel level) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.level == level; }));
}

std::string TimedEntry(double seconds, std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
  std::string out = stamp;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (pos > 0) out += "    ";
    out += line;
    out += '\n';
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return out;
}

}  // namespace qlv::host
