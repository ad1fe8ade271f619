/*
 * Looks up a setting by name in the engine preferences, theme preferences or screen metrics and
 * converts it to the asked type. The public functions only fix that type; one template for each
 * source fetches the value and builds the name used in reports. These templates meet in Read,
 * which hands over the system's log and its one record of bad values.
 */
#include "core/typed_reads.hpp"

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "platform/typed_value.hpp"

namespace qlv {
namespace {

template <typename T>
T Read(const System& sys, const Value& v, const T& fallback, const SettingName& setting) {
  // The record belongs to the system, not to the call, which is what lets a repeated read of the
  // same bad setting stay quiet.
  return ReadTyped(v, fallback, setting, sys.svc.log, sys.part<BadValueReports>());
}

// T comes from the fallback's type, so the fallback also decides which kind is asked for.
template <typename T>
T ReadEnginePref(const System& sys, const std::string& name, const T& fallback) {
  return Read(sys, sys.svc.prefs.get(name), fallback, {"Engine preference", {}, name});
}

template <typename T>
T ReadThemePref(const System& sys, const std::string& key) {
  // Starts as false, 0 or an empty text, so the fallback is defined even for an undeclared key,
  // whose default is nil.
  T fallback{};
  ValueAs(ThemePrefDefault(key), fallback);
  return Read(sys, GetThemePref(sys, key), fallback, {"Theme preference", {}, key});
}

template <typename T>
T ReadMetric(const System& sys, const std::string& section, const std::string& key,
             const T& fallback) {
  // The section goes into the report name too, so the same key in two sections counts as two
  // settings.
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
  // The type is spelled out because there is no fallback argument to deduce it from.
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

ScreenConfig ScreenConfigOf(const System& sys) {
  // Given the same record of bad values as the direct reads, so both share what has already been
  // reported.
  return ScreenConfig(sys.svc.theme, sys.svc.log, sys.part<BadValueReports>());
}

}  // namespace qlv
