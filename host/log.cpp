#include "host/log.hpp"

#include <algorithm>
#include <iostream>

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

void HostLog::add(LogLevel level, std::string_view line) {
  lines_.push_back({level, std::string(line)});
  if (echo_ && level != LogLevel::Info)
    std::cerr << (level == LogLevel::Warn ? "warning: " : "error: ") << line << '\n';
}

bool HostLog::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool HostLog::contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}

int HostLog::count(LogLevel level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace qlv::host
