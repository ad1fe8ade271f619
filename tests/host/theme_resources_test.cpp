/*
 * Checks the strings and screen settings a Host reads from its theme. Both are looked up by
 * section and key, and a setting that is a text is first offered to a value resolver for as long
 * as that resolver's Subscription lives. Settings laid over the file by a test last until the
 * metrics are reloaded. One test walks the whole configuration to see that plain screen names lead
 * to screens that exist.
 */
#include "host/theme_resources.hpp"

#include <gtest/gtest.h>

#include <set>

#include "host/host.hpp"

namespace qlv::host {
namespace {

TEST(ThemeResources, ReadsTheLanguageStringsAndTheScreenConfiguration) {
  Host host;
  const HostThemeResources& theme = host.theme;
  EXPECT_TRUE(theme.has_string("Common", "TimingWindowScale"));
  EXPECT_EQ(FormatPrintf(theme.get_string("Common", "TimingWindowScale"), {Value(80)}),
            "Timing 80%");
  EXPECT_EQ(FormatPrintf(theme.get_string("ScreenInit", "UnsupportedGame"), {Value("pump")}),
            "The game type pump is not supported by this theme.");
  EXPECT_EQ(theme.get_string("ThemePrefs", "Yes"), "Yes");
  EXPECT_EQ(theme.get_string("GameButton", "UpLeft"), "Up-Left");
  EXPECT_FALSE(theme.has_string("ThemePrefs", "Maybe"));
  // A missing string gives back its own key, while a missing metric further down is nil.
  EXPECT_EQ(theme.get_string("ThemePrefs", "Maybe"), "Maybe");
  EXPECT_EQ(theme.metric("Common", "FirstScreen"), Value("ScreenInit"));
  EXPECT_EQ(theme.metric("ScreenProfileLoad", "ContinueAfter"), Value(0.5));
  EXPECT_EQ(theme.metric("ScreenHeartEntry", "HeartEntryEnabled"), Value(false));
  EXPECT_TRUE(theme.metric("ScreenInit", "Missing").is_nil());
  EXPECT_EQ(theme.folder_path(), "/Themes/Quorlavine");
  EXPECT_EQ(theme.current_theme(), "Quorlavine");
  // None of the lookups above may log, the missing ones included; any line found is printed as a
  // failure.
  for (const auto& l : host.log.lines()) ADD_FAILURE() << l.text;
}

TEST(ThemeResources, TextValuesAreAnsweredByTheValueResolver) {
  Host host;
  const Value written = host.theme.metric("Common", "AutoSetStyle");
  EXPECT_EQ(written, Value("ThemePref.PreferredStyle == auto"));  // no resolver: as written
  std::vector<std::string> asked;
  // The Subscription has to be kept in a variable, since the resolver goes when it is destroyed. A
  // resolver returns nullopt for a text it does not know, which leaves the value as written.
  Subscription first = host.theme.set_value_resolver([&](const std::string& e) {
    asked.push_back(e);
    return e == written.as_text() ? std::optional<Value>(true) : std::nullopt;
  });
  EXPECT_EQ(host.theme.metric("Common", "AutoSetStyle"), Value(true));
  EXPECT_EQ(host.theme.metric("Common", "FirstScreen"), Value("ScreenInit"));      // not its
  EXPECT_EQ(host.theme.metric("ScreenProfileLoad", "ContinueAfter"), Value(0.5));  // not a text
  // Three metrics were read but two questions asked: 0.5 is a number and never reaches the
  // resolver.
  EXPECT_EQ(asked, (std::vector<std::string>{written.as_text(), "ScreenInit"}));
  {
    const std::optional<Value> seven = Value(7);
    Subscription second =
        host.theme.set_value_resolver([seven](const std::string&) { return seven; });
    EXPECT_EQ(host.theme.metric("Common", "AutoSetStyle"), Value(7));  // the last one set
  }
  // The end of the block dropped the second resolver, and the first answers again.
  EXPECT_EQ(host.theme.metric("Common", "AutoSetStyle"), Value(true));
  first.reset();
  EXPECT_EQ(host.theme.metric("Common", "AutoSetStyle"), written);
}

TEST(ThemeResources, EveryConfiguredScreenLeadsSomewhere) {
  Host host;
  // Collected in a pass of its own, because a section may come before the one that names it as its
  // fallback.
  std::set<std::string> fallbacks;
  for (const auto& [name, keys] : host.theme.metrics())
    if (keys.count("Fallback")) fallbacks.insert(keys.at("Fallback").to_plain_text());
  for (const auto& [name, keys] : host.theme.metrics()) {
    if (name == "Common") continue;
    SCOPED_TRACE(name);
    // A section without a class is a kind of screen that others fall back on.
    if (!keys.count("Class")) {
      EXPECT_TRUE(fallbacks.count(name));
      continue;
    }
    ASSERT_TRUE(keys.count("NextScreen"));
    const std::string next = keys.at("NextScreen").to_plain_text();
    // Such a value is worked out at run time and is no screen name, so only the others can be
    // looked up.
    bool expression = next.find('.') != std::string::npos || next == "SelectMusicOrCourse";
    if (!expression) {
      EXPECT_TRUE(host.screens.has_screen(next)) << next;
    }
  }
}

TEST(ThemeResources, ReloadingRereadsTheFileAndDropsTestValues) {
  Host host;
  host.theme.set_metric("ScreenLogo", "AutoNext", Value(1));
  host.theme.set_string("ScreenInit", "Hello", "Hi %s");
  EXPECT_EQ(host.theme.metric("ScreenLogo", "AutoNext"), Value(1));
  EXPECT_EQ(host.theme.get_string("ScreenInit", "Hello"), "Hi %s");
  host.theme.reload_metrics();
  // The reading done when the host was made is not counted.
  EXPECT_EQ(host.theme.reload_count(), 1);
  EXPECT_EQ(host.theme.metric("ScreenLogo", "AutoNext"), Value(10));
}

}  // namespace
}  // namespace qlv::host
