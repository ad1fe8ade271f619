#pragma once
// The host's log: keeps every line with its level for tests, optionally echoes problems.

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace qlv::host {

enum class LogLevel { Info, Warn, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class HostLog : public Log {
 public:
  void info(std::string_view line) override;
  void warn(std::string_view line) override;
  void error(std::string_view line) override;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Whether any kept line holds the text.
  bool contains(std::string_view text) const;
  bool contains(LogLevel level, std::string_view text) const;
  int count(LogLevel level) const;
  void clear() { lines_.clear(); }
  // Warnings and errors also go to stderr.
  void set_echo(bool on) { echo_ = on; }

 private:
  void add(LogLevel level, std::string_view line);
  std::vector<LogLine> lines_;
  bool echo_ = false;
};

}  // namespace qlv::host
