/*
 * Checks the typed reads of engine preferences, theme preferences and screen configuration. A
 * table of cases stores a value, reads it through a typed function and compares the result and the
 * number of warnings logged. A value of the wrong type gives the fallback and one warning, while
 * an absent value gives the fallback silently. The cases share one host and System, so a value
 * stored by one case is still there for the later ones.
 */
#include "core/typed_reads.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

struct TypedReadsTest : ::testing::Test {
  host::Host host;
  System sys{host.services()};
  void SetUp() override { sys.load(); }
};

TEST_F(TypedReadsTest, EachKindGivesTheValueOrTheFallbackAndReportsABadValueOnce) {
  struct Case {
    const char* name;
    std::function<void()> store;  // puts the value in place
    std::function<Value()> read;  // the typed read, as a value
    Value expected;
    bool reported;
  };
  // The fallbacks differ from the stored values so that a wrong path shows: SongsPerPlay 0 read
  // with fallback true must give false, which the fallback could not. The theme reads are given no
  // fallback, so 10 for CasualMaxMeter and "Mix" for StageDance come from the settings themselves.
  const Case cases[] = {
      {"engine truth value", [&] { host.prefs.set("EventMode", true); },
       [&] { return Value(EnginePrefBool(sys, "EventMode")); }, true, false},
      {"engine number as truth value", [&] { host.prefs.set("SongsPerPlay", 0); },
       [&] { return Value(EnginePrefBool(sys, "SongsPerPlay", true)); }, false, false},
      {"engine text as truth value", [] {},
       [&] { return Value(EnginePrefBool(sys, "CoinMode", true)); }, true, true},
      {"engine number", [&] { host.prefs.set("SongsPerPlay", 5); },
       [&] { return Value(EnginePrefNumber(sys, "SongsPerPlay", 3)); }, 5, false},
      {"engine text as number", [] {}, [&] { return Value(EnginePrefNumber(sys, "Theme", 7)); }, 7,
       true},
      {"engine name the build lacks", [] {},
       [&] { return Value(EnginePrefNumber(sys, "NoSuchPreference", 2)); }, 2, false},
      {"engine text", [] {}, [&] { return Value(EnginePrefText(sys, "CoinMode")); },
       "CoinMode_Home", false},
      {"engine number as text", [] {},
       [&] { return Value(EnginePrefText(sys, "SongsPerPlay", "x")); }, "x", true},
      {"theme truth value", [&] { SetThemePref(sys, "AllowDanceSolo", true); },
       [&] { return Value(ThemePrefBool(sys, "AllowDanceSolo")); }, true, false},
      {"theme text as truth value", [&] { SetThemePref(sys, "AllowFailingOutOfSet", "yes"); },
       [&] { return Value(ThemePrefBool(sys, "AllowFailingOutOfSet")); }, true, true},
      {"theme text as number", [&] { SetThemePref(sys, "CasualMaxMeter", "lots"); },
       [&] { return Value(ThemePrefNumber(sys, "CasualMaxMeter")); }, 10, true},
      {"theme number as text", [&] { SetThemePref(sys, "StageDance", 5); },
       [&] { return Value(ThemePrefText(sys, "StageDance")); }, "Mix", true},
      {"configuration truth value",
       [&] { host.theme.set_metric("ScreenHeartEntry", "HeartEntryEnabled", true); },
       [&] { return Value(MetricBool(sys, "ScreenHeartEntry", "HeartEntryEnabled")); }, true,
       false},
      {"configuration number", [&] { host.theme.set_metric("ScreenGameplay", "MarginOuter", 12); },
       [&] { return Value(MetricNumber(sys, "ScreenGameplay", "MarginOuter", 40)); }, 12, false},
      {"configuration text as number",
       [&] { host.theme.set_metric("ScreenGameplay", "MarginInner", "wide"); },
       [&] { return Value(MetricNumber(sys, "ScreenGameplay", "MarginInner", 40)); }, 40, true},
      {"configuration value absent", [] {},
       [&] { return Value(MetricText(sys, "ScreenGameplay", "Nothing", "none")); }, "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.store();
    // Cleared after the store and before the reads, so that the count below holds just the
    // warnings of this case's reads.
    host.log.clear();
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(c.read(), c.expected);  // read twice: reported once
    // Two reads of a bad value must leave exactly one warning, and a good or absent value none.
    EXPECT_EQ(host.log.count(host::LogLevel::Warn), c.reported ? 1 : 0);
    if (c.reported) {
      EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, "; using ")) << host.log.lines()[0].text;
    }
  }
}

TEST_F(TypedReadsTest, ABadValueNamesTheSettingAndTheFallback) {
  host.theme.set_metric("ScreenGameplay", "MarginInner", "wide");
  // The result is dropped because this test is about the text of the warning: it gives the section
  // in brackets, the name, the offending value in quotes, the type wanted and the fallback used.
  MetricNumber(sys, "ScreenGameplay", "MarginInner", 40);
  EXPECT_TRUE(host.log.contains(
      host::LogLevel::Warn,
      "Screen configuration value [ScreenGameplay] MarginInner is \"wide\", not a number; "
      "using 40"));
}

}  // namespace
}  // namespace qlv
