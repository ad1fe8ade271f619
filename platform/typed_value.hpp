#pragma once
// Typed reads of a setting's value, the one rule every setting the system looks up by name
// follows (engine preferences, theme preferences, screen configuration values): the value when
// it is of the asked kind, else the fallback. A value that is there but of another kind is
// reported once per setting and reporter (a warning in the log); an absent one is not, since
// builds and configurations may leave settings out.
//
// Kinds: a truth value is true or false, or a number (0 is false); a number is a number; a
// text is a text.

#include <set>
#include <string>
#include <string_view>

#include "platform/log.hpp"
#include "platform/value.hpp"

namespace qlv {

// Which setting a read is of; put in words only when its value is reported.
struct SettingName {
  const char* kind;          // "Engine preference", "Screen configuration value", ...
  std::string_view section;  // empty but for screen configuration values
  std::string_view key;

  std::string words() const;
};

// The settings whose bad value has been reported already.
class BadValueReports {
 public:
  // Whether this is the first report of that setting (and so is to be written).
  bool first(const std::string& setting) { return reported_.insert(setting).second; }

 private:
  std::set<std::string, std::less<>> reported_;
};

// The value as that kind into `out`; false (and `out` as it was) when it is of another kind.
bool ValueAs(const Value& v, bool& out);
bool ValueAs(const Value& v, double& out);
bool ValueAs(const Value& v, std::string& out);

bool ReadTyped(const Value& v, bool fallback, const SettingName& setting, Log& log,
               BadValueReports& reports);
double ReadTyped(const Value& v, double fallback, const SettingName& setting, Log& log,
                 BadValueReports& reports);
std::string ReadTyped(const Value& v, const std::string& fallback, const SettingName& setting,
                      Log& log, BadValueReports& reports);
// A text fallback is a std::string, never a truth value by accident.
bool ReadTyped(const Value& v, const char* fallback, const SettingName& setting, Log& log,
               BadValueReports& reports) = delete;

}  // namespace qlv
