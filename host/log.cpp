/*
 * Keeps log lines in memory and copies warnings and errors to a file once write_to() has named
 * one. The level methods meet in add(), which runs a line through MaskSecrets before it is stored,
 * echoed or written. A failed write to the file comes back through write_failed() as an error line
 * of its own, so these calls nest while holding the mutex, which the same thread must therefore be
 * able to lock again.
 */
#include "host/log.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "host/files/atomic_file.hpp"

#include "platform/clock.hpp"

namespace qlv::host {
namespace {

constexpr std::string_view kMask = "***";
// A key is a secret's when one of its parts (between "_" and "-") is one of these, or, for the
// first four, when it ends with one ("accessToken").
constexpr std::string_view kSecretWords[] = {"token", "password",      "passwd", "secret",
                                             "pass",  "authorization", "apikey", "cookie"};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsKeyChar(char c) {
  const char l = Lower(c);
  return (l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
// Quotes and separators end a value, so what follows it is kept: "token=abc&x=1" becomes
// "token=***&x=1".
bool EndsValue(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '&' ||
         c == ',' || c == ';' || c == '}' || c == '{';
}
bool IsSecretKey(std::string_view lower) {
  // Only these four match as endings; "pass" must be a whole part, so "user_pass" is a secret's
  // key and "compass" is not.
  for (std::size_t i = 0; i < 4; ++i)
    if (lower.ends_with(kSecretWords[i])) return true;
  // These contain a separator themselves, so the split into parts below could never match them.
  for (std::string_view pair : {"api_key", "device_code"})
    if (lower.find(pair) != std::string_view::npos) return true;
  std::size_t at = 0;
  while (at <= lower.size()) {
    std::size_t end = lower.find_first_of("_-", at);
    if (end == std::string_view::npos) end = lower.size();
    const std::string_view part = lower.substr(at, end - at);
    for (std::string_view secret : kSecretWords)
      if (part == secret) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::string MaskSecrets(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    // A word of key characters: a secret's key when a separator follows.
    if (!IsKeyChar(line[i])) {
      out += line[i++];
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && IsKeyChar(line[end])) ++end;
    const std::string_view word = line.substr(i, end - i);
    out += word;
    i = end;
    // `at` looks ahead while `i` stays at the end of the word, already copied. A `continue` below
    // thus drops nothing: the characters looked at are scanned again as ordinary text.
    std::size_t at = i;
    std::string lower(word);
    for (char& c : lower) c = Lower(c);
    const bool bearer = lower == "bearer" && at < line.size() && line[at] == ' ';
    if (bearer) {
      ++at;
    } else {
      if (!IsSecretKey(lower)) continue;
      while (at < line.size() && (line[at] == '"' || line[at] == '\'')) ++at;
      while (at < line.size() && line[at] == ' ') ++at;
      if (at >= line.size() || (line[at] != '=' && line[at] != ':')) continue;
      ++at;
      while (at < line.size() && (line[at] == ' ' || line[at] == '"' || line[at] == '\'')) ++at;
      // "Authorization: Bearer x": the scheme stays, its token goes.
      if (line.substr(at, 7) == "Bearer ") at += 7;
    }
    std::size_t value_end = at;
    while (value_end < line.size() && !EndsValue(line[value_end])) ++value_end;
    if (value_end == at) continue;
    // Whatever stood between key and value is kept as written: {"token":"abc"} becomes
    // {"token":"***"}.
    out += line.substr(i, at - i);
    out += kMask;
    i = value_end;
  }
  return out;
}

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

void HostLog::add(LogLevel level, std::string_view raw) {
  const std::string line = MaskSecrets(raw);
  const std::lock_guard lock(mutex_);
  lines_.push_back({level, line});
  // Info lines stop here, kept in memory only.
  if (level == LogLevel::Info) return;
  const char* kind = level == LogLevel::Warn ? "warning: " : "error: ";
  if (echo_ && level == LogLevel::Error) std::cerr << kind << line << '\n';
  if (file_) append_to_file(TimedEntry(clock_->seconds(), kind + line));
}

bool HostLog::write_to(const std::filesystem::path& file, const Clock& clock) {
  const std::lock_guard lock(mutex_);
  // Lines logged before this call are not copied into the file. The clock is kept by address and
  // read for later entries, so it must outlive the logging.
  file_ = file;
  clock_ = &clock;
  file_failed_ = false;
  // A new, empty file: a link in its place is replaced, never followed.
  std::string error = "no such folder";
  std::error_code ec;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (std::filesystem::is_directory(folder, ec) && WriteFileAtomically(file, "", &error))
    return true;
  // Set before reporting: file_ already names this file, and the error line would otherwise try to
  // append to it.
  file_failed_ = true;
  write_failed("Could not write the log file " + file.string() + ": " + error);
  return false;
}

bool HostLog::append_to_file(std::string_view entry) {
  if (file_failed_) return false;
  std::string error;
  if (AppendToFile(*file_, entry, &error)) return true;
  // Set first, because write_failed() leads back here through add(): the nested call then returns
  // at once instead of failing and reporting again.
  file_failed_ = true;  // reported once
  write_failed("Could not add to the log file " + file_->string() + ": " + error);
  return false;
}

// The search sees lines as stored, after masking, so a value that was masked out is not found.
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

// The stamp stands on the first line only and further lines are indented by four blanks, so one
// entry can be told from the next: 1.5 and "a\nb" give "1.500 a" and "    b".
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
