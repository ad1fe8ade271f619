#include "core/typed_reads.hpp"

#include <set>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"

namespace qlv {
namespace {

// The settings whose bad value this system has reported already.
struct ReportedBadValues {
  std::set<std::string, std::less<>> settings;
};

bool Convert(const Value& v, bool& out) {
  if (v.is_bool()) {
    out = v.as_bool();
    return true;
  }
  if (v.is_number()) {
    out = v.as_number() != 0;
    return true;
  }
  return false;
}

bool Convert(const Value& v, double& out) {
  if (!v.is_number()) return false;
  out = v.as_number();
  return true;
}

bool Convert(const Value& v, std::string& out) {
  if (!v.is_text()) return false;
  out = v.as_text();
  return true;
}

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

// Which setting a read is of; named in words only when its value is reported.
struct Setting {
  const char* kind;
  std::string_view section;  // empty but for screen configuration values
  std::string_view key;

  std::string words() const {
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
};

template <typename T>
T Read(const System& sys, const Value& v, const T& fallback, const Setting& setting) {
  T out{};
  if (Convert(v, out)) return out;
  if (v.is_nil()) return fallback;
  std::string words = setting.words();
  if (sys.part<ReportedBadValues>().settings.insert(words).second)
    sys.svc.log.warn(words + " is " + Shown(v) + ", not " + KindName(fallback) + "; using " +
                     Shown(Value(fallback)));
  return fallback;
}

template <typename T>
T ReadEnginePref(const System& sys, const std::string& name, const T& fallback) {
  return Read(sys, sys.svc.prefs.get(name), fallback, {"Engine preference", {}, name});
}

template <typename T>
T ReadThemePref(const System& sys, const std::string& key) {
  T fallback{};
  Convert(ThemePrefDefault(key), fallback);
  return Read(sys, GetThemePref(sys, key), fallback, {"Theme preference", {}, key});
}

template <typename T>
T ReadMetric(const System& sys, const std::string& section, const std::string& key,
             const T& fallback) {
  return Read(sys, sys.svc.theme.metric(section, key), fallback,
              {"Screen configuration value", section, key});
}

}  // namespace

bool EnginePrefBool(const System& sys, const std::string& name, bool fallback) {
  return ReadEnginePref(sys, name, fallback);
}
double EnginePrefNumber(const System& sys, const std::string& name, double fallback) {
  return ReadEnginePref(sys, name, fallback);
}
std::string EnginePrefText(const System& sys, const std::string& name,
                           const std::string& fallback) {
  return ReadEnginePref(sys, name, fallback);
}

bool ThemePrefBool(const System& sys, const std::string& key) {
  return ReadThemePref<bool>(sys, key);
}
double ThemePrefNumber(const System& sys, const std::string& key) {
  return ReadThemePref<double>(sys, key);
}
std::string ThemePrefText(const System& sys, const std::string& key) {
  return ReadThemePref<std::string>(sys, key);
}

bool MetricBool(const System& sys, const std::string& section, const std::string& key,
                bool fallback) {
  return ReadMetric(sys, section, key, fallback);
}
double MetricNumber(const System& sys, const std::string& section, const std::string& key,
                    double fallback) {
  return ReadMetric(sys, section, key, fallback);
}
std::string MetricText(const System& sys, const std::string& section, const std::string& key,
                       const std::string& fallback) {
  return ReadMetric(sys, section, key, fallback);
}

}  // namespace qlv
