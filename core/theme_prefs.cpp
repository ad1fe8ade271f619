// Placeholder until the theme preferences land: every key reads as nothing.
#include "core/theme_prefs.hpp"

#include "core/system.hpp"

namespace qlv {
namespace TL_CustomPrefs {
ThemePrefDeclarations Get(const System&) {
  return {};
}
void Validate(System&) {}
void Init(System&) {}
}  // namespace TL_CustomPrefs
Value GetThemePref(const System&, const std::string&) {
  return {};
}
void SetThemePref(System&, const std::string&, const Value&) {}
bool SaveThemePrefs(System&) {
  return false;
}
bool ThemePrefBool(const System&, const std::string&) {
  return false;
}
double ThemePrefNumber(const System&, const std::string&) {
  return 0;
}
std::string ThemePrefText(const System&, const std::string&) {
  return {};
}
}  // namespace qlv
