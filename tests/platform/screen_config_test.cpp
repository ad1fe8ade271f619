/*
 * Checks how a screen's configuration value is found by walking from screen to screen along their
 * Fallback entries. The fixture fills a fake theme with a short chain, a loop, a missing screen
 * and values of the wrong kind, and ScreenConfig reads them through it. The tests compare the
 * chain, the value found and the typed reads, and then the exact log lines. A problem is logged
 * once however often it is met, so the expected lines depend on which read comes first.
 */
#include "platform/screen_config.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace qlv {
namespace {

// A screen configuration of its own values only, as a map from section and key.
class ConfigOnly : public ThemeResources {
 public:
  std::map<std::pair<std::string, std::string>, Value> values;

  bool has_string(const std::string&, const std::string&) const override { return false; }
  std::string get_string(const std::string&, const std::string& key) const override { return key; }
  std::string current_language() const override { return "en"; }
  Value metric(const std::string& section, const std::string& key) const override {
    // Answers from the named section alone, with nil for a missing entry. Following Fallback is
    // left to ScreenConfig, so the tests see its walk and not the fake's.
    auto it = values.find({section, key});
    return it == values.end() ? Value() : it->second;
  }
  Subscription set_value_resolver(ValueResolver) override { return {}; }
  void reload_metrics() override {}
  std::string folder_name() const override { return "Test"; }
  std::string display_name() const override { return "Test"; }
  std::string current_theme() const override { return "Test"; }
  std::string folder_path() const override { return "/Themes/Test"; }
  std::string graphic_path(const std::string& name) const override { return name; }
};

// Collects warnings and errors in one list in the order they arrive, so an unexpected error fails
// the same comparison as a wrong warning.
class Warnings : public Log {
 public:
  std::vector<std::string> lines;
  void info(std::string_view) override {}
  void warn(std::string_view line) override { lines.emplace_back(line); }
  void error(std::string_view line) override { lines.emplace_back(line); }
};

struct ScreenConfigTest : ::testing::Test {
  ConfigOnly theme;
  Warnings log;
  BadValueReports reports;
  // Built from the three members above and so declared after them: members are initialised in the
  // order of their declaration.
  ScreenConfig config{theme, log, reports};

  // This body runs after config has been constructed, so config has to look entries up when asked;
  // a copy taken at construction would be empty.
  ScreenConfigTest() {
    // Own -> Parent -> Grand; Loop1 -> Loop2 -> Loop1; Orphan -> Missing (not configured).
    for (auto [screen, fallback] :
         {std::pair{"Own", "Parent"}, std::pair{"Parent", "Grand"}, std::pair{"Loop1", "Loop2"},
          std::pair{"Loop2", "Loop1"}, std::pair{"Orphan", "Missing"}})
      theme.values[{screen, "Fallback"}] = Value(fallback);
    theme.values[{"Own", "Dim"}] = Value(0.25);
    theme.values[{"Parent", "Dim"}] = Value(0.5);
    theme.values[{"Grand", "Shown"}] = Value(true);
    theme.values[{"Grand", "Mode"}] = Value("together");
    theme.values[{"Grand", "Rows"}] = Value("ten");  // a wrong kind for a number
    theme.values[{"Loop2", "Dim"}] = Value(0.75);
    theme.values[{"Numbered", "Fallback"}] = Value(3);  // a wrong kind for a screen name
  }
};

TEST_F(ScreenConfigTest, ChainsEndAtTheirLastScreenALoopOrAWrongKind) {
  struct Case {
    std::string screen;
    std::vector<std::string> chain;
  };
  // A loop ends before the screen that would repeat. A screen that is not configured still takes
  // its place at the end of a chain, a Fallback of the wrong kind ends the chain at the screen
  // holding it, and an empty name has no chain.
  for (const Case& c : {
           Case{"Own", {"Own", "Parent", "Grand"}},
           Case{"Grand", {"Grand"}},
           Case{"Loop1", {"Loop1", "Loop2"}},
           Case{"Orphan", {"Orphan", "Missing"}},
           Case{"Missing", {"Missing"}},
           Case{"Numbered", {"Numbered"}},
           Case{"", {}},
       })
    EXPECT_EQ(config.chain(c.screen), c.chain) << c.screen;
  // Ending at a screen without a Fallback, or at one that is not configured, is normal and logs
  // nothing.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "The Fallback chain of Loop1 comes back to Loop1; it ends before it",
                           "Screen configuration value [Numbered] Fallback is 3, not a text; "
                           "using \"\""}));
}

TEST_F(ScreenConfigTest, TypedReadsTakeTheNearestValueUpTheChain) {
  struct Case {
    std::string screen, key;
    Value value;       // what value() answers
    double number;     // number(..., -1)
    bool boolean;      // boolean(..., false)
    std::string text;  // text(..., "none")
  };
  // A number counts as true for boolean(), so 0.25 gives true, but a truth value is no number and
  // leaves number() at its -1. text() converts neither of them.
  for (const Case& c : {
           Case{"Own", "Dim", Value(0.25), 0.25, true, "none"},  // its own value
           Case{"Parent", "Dim", Value(0.5), 0.5, true, "none"},
           Case{"Own", "Shown", Value(true), -1, true, "none"},  // two steps up
           Case{"Own", "Mode", Value("together"), -1, false, "together"},
           Case{"Loop1", "Dim", Value(0.75), 0.75, true, "none"},  // through a loop
           Case{"Loop1", "Nowhere", Value(), -1, false, "none"},
           Case{"Orphan", "Dim", Value(), -1, false, "none"},  // a missing screen
           Case{"Missing", "Dim", Value(), -1, false, "none"},
           Case{"", "Dim", Value(), -1, false, "none"},
       }) {
    SCOPED_TRACE(c.screen + " " + c.key);
    EXPECT_EQ(config.value(c.screen, c.key), c.value);
    EXPECT_EQ(config.number(c.screen, c.key, -1), c.number);
    EXPECT_EQ(config.boolean(c.screen, c.key, false), c.boolean);
    EXPECT_EQ(config.text(c.screen, c.key, "none"), c.text);
  }
}

TEST_F(ScreenConfigTest, AWrongKindIsTheFallbackWarnedOnceNamingTheScreenHoldingIt) {
  // Own and Parent reach the same Rows entry in Grand, so they share one warning. It names 10, the
  // fallback of the first read, although Parent is later answered with 12.
  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(config.number("Own", "Rows", 10), 10);
    EXPECT_EQ(config.number("Parent", "Rows", 12), 12);
    EXPECT_EQ(config.boolean("Own", "Mode", true), true);
  }
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "Screen configuration value [Grand] Rows is \"ten\", not a number; using 10",
                "Screen configuration value [Grand] Mode is \"together\", not a truth value; "
                "using true"}));
}

TEST_F(ScreenConfigTest, AChainLongerThanItsLimitEnds) {
  // With a limit of 16, the entries link Long0 through to Long20. The chain ends at Long15, so the
  // value placed on Long18 must stay out of reach.
  for (std::size_t i = 0; i < kMaxFallbackChain + 4; ++i)
    theme.values[{"Long" + std::to_string(i), "Fallback"}] = Value("Long" + std::to_string(i + 1));
  theme.values[{"Long" + std::to_string(kMaxFallbackChain + 2), "Far"}] = Value(1);
  EXPECT_EQ(config.chain("Long0").size(), kMaxFallbackChain);
  EXPECT_TRUE(config.value("Long0", "Far").is_nil());
  // The chain has been walked for chain() and for value(), yet one warning is expected.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "The Fallback chain of Long0 is longer than 16 screens; it ends there");
}

}  // namespace
}  // namespace qlv
