/*
 * Turns the preference service's row keys into the list of row calls that the page's branch asks
 * for, and has the service save when the screen ends.
 */
#include "operator/theme_options.hpp"

#include "core/screen_names.hpp"
#include "platform/screens.hpp"
#include "platform/theme_prefs.hpp"

namespace qlv::ThemeOptions {

std::string LineNames(const OperatorContext& cx) {
  std::string names;
  if (!cx.theme_prefs) return names;
  for (const std::string& key : cx.theme_prefs->row_keys()) {
    // A name that would break the list or the call is left out.
    if (key.find_first_of(",\"()") != std::string::npos) continue;
    // The comma goes in front of each kept name except the first, so a skipped key leaves no empty
    // entry in the list.
    names += (names.empty() ? "" : ",") + std::string("OperatorMenuOptionRows.ThemePref(\"") + key +
             "\")";
  }
  return names;
}

void DefineLineNames(const OperatorContext& cx) {
  cx.branch.define("ThemeOptionsLines", [&cx] { return LineNames(cx); });
}

void InstallThemeOptions(const OperatorContext& cx) {
  ScreenBehaviour page;
  page.end = [&cx](bool) {
    if (cx.theme_prefs) cx.theme_prefs->save();
  };
  cx.keep(cx.screens.add_behaviour(kScreenThemeOptions, std::move(page)));
}

}  // namespace qlv::ThemeOptions
