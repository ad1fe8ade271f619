/*
 * Reads a free-form value as a truth value, number or text, and falls back when its kind does not
 * fit. The ReadTyped overloads share one template, in which the fallback's type picks both the
 * ValueAs conversion and the wording of the warning. The caller's BadValueReports remembers the
 * settings already reported, so a bad value read again falls back silently.
 */
#include "platform/typed_value.hpp"

namespace qlv {
namespace {

const char* KindName(bool) {
  return "a truth value";
}
const char* KindName(double) {
  return "a number";
}
const char* KindName(const std::string&) {
  return "a text";
}

std::string Shown(const Value& v) {
  if (v.is_text()) return '"' + v.as_text() + '"';
  if (v.is_table()) return "a table";
  return v.to_plain_text();
}

template <typename T>
T Read(const Value& v, const T& fallback, const SettingName& setting, Log& log,
       BadValueReports& reports) {
  T out{};
  if (ValueAs(v, out)) return out;
  // Nil fails every ValueAs, so an absent setting leaves here, before the warning.
  if (v.is_nil()) return fallback;
  const std::string words = setting.words();
  // The words include the section, so the same key under another section is reported separately.
  if (reports.first(words))
    log.warn(words + " is " + Shown(v) + ", not " + KindName(fallback) + "; using " +
             Shown(Value(fallback)));
  return fallback;
}

}  // namespace

bool ValueAs(const Value& v, bool& out) {
  if (v.is_bool()) {
    out = v.as_bool();
    return true;
  }
  // A stored 0 reads as false, while 0.5 and -1 read as true.
  if (v.is_number()) {
    out = v.as_number() != 0;
    return true;
  }
  return false;
}

bool ValueAs(const Value& v, double& out) {
  if (!v.is_number()) return false;
  out = v.as_number();
  return true;
}

bool ValueAs(const Value& v, std::string& out) {
  if (!v.is_text()) return false;
  out = v.as_text();
  return true;
}

std::string SettingName::words() const {
  std::string out = kind;
  out += ' ';
  if (!section.empty()) {
    out += '[';
    out += section;
    out += "] ";
  }
  out += key;
  return out;
}

bool ReadTyped(const Value& v, bool fallback, const SettingName& setting, Log& log,
               BadValueReports& reports) {
  return Read(v, fallback, setting, log, reports);
}
double ReadTyped(const Value& v, double fallback, const SettingName& setting, Log& log,
                 BadValueReports& reports) {
  return Read(v, fallback, setting, log, reports);
}
std::string ReadTyped(const Value& v, const std::string& fallback, const SettingName& setting,
                      Log& log, BadValueReports& reports) {
  return Read(v, fallback, setting, log, reports);
}

}  // namespace qlv
