#pragma once
// The host's log: keeps every line with its level for tests. Warnings and errors can also go,
// with the clock's time, to a log file, and errors to stderr. Every line has its secrets masked
// as it comes (MaskSecrets): no part of the host logs a token, but a line that quotes a header,
// an address or an answer would otherwise carry one.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace qlv {
class Clock;
}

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
  // An error about a file that could not be written; counted in write_failures().
  void write_failed(std::string_view line);

  const std::vector<LogLine>& lines() const { return lines_; }
  // Whether any kept line holds the text.
  bool contains(std::string_view text) const;
  bool contains(LogLevel level, std::string_view text) const;
  int count(LogLevel level) const;
  void clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
  }
  // Files that could not be written, the log file itself included.
  int write_failures() const { return write_failures_; }

  // Errors also go to stderr.
  void set_echo(bool on) { echo_ = on; }
  // Warnings and errors from now on also go to `file` (emptied first), each stamped with the
  // clock's time; false when the file cannot be written.
  bool write_to(const std::filesystem::path& file, const Clock& clock);

 private:
  void add(LogLevel level, std::string_view line);
  bool append_to_file(std::string_view entry);

  // Held while a line is added: a failed write to the log file adds a line of its own.
  mutable std::recursive_mutex mutex_;
  std::vector<LogLine> lines_;
  bool echo_ = false;
  std::optional<std::filesystem::path> file_;
  const Clock* clock_ = nullptr;
  bool file_failed_ = false;
  int write_failures_ = 0;
};

// The line with the value of every secret it names made "***": a bearer token ("Bearer x"), and
// the value after a secret's key and "=" or ":" (in a query, a header or JSON, quoted or not),
// up to the next blank, quote, "&", ",", ";" or brace. A secret's key, in any case, has a part
// (between "_" and "-") "token", "password", "passwd", "secret", "pass", "authorization",
// "apikey" or "cookie" ("session-token"), holds "api_key" or "device_code", or ends with one of
// the first four ("accessToken").
std::string MaskSecrets(std::string_view line);

// One entry of a log file: the time in seconds with three decimals, a blank, the text; later
// lines of a text of several lines are indented by four blanks.
std::string TimedEntry(double seconds, std::string_view text);

}  // namespace qlv::host
