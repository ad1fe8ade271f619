/*
 * Drives the theme options page as a player would and compares it with the preference service
 * behind it. The fixture opens the page, finds rows by preference key, presses buttons and records
 * the ThemePrefChanged messages. The tests follow a preference both ways: from the stored value to
 * the choice shown, and from a button press to the stored value, the message and the saved file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "host/screens/options_screen.hpp"
#include "platform/option_rows.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

struct ThemeOptionsTest : tests::ScreenTest {
  // Listens from the fixture's construction on, so a test clears it just before the step whose
  // messages it wants to count.
  tests::MessageSpy heard = spy();
  void open() {
    host.screens.set_new_screen(kScreenThemeOptions);
    run_frames(3);
    ASSERT_EQ(top_screen(), kScreenThemeOptions);
  }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(1);
  }
  // Looked up afresh on each call, because the screen on top changes when the page is left.
  // StopTest is used here since gtest's ASSERT macros work only in functions returning void.
  const host::OptionsScreen& page() const {
    const auto* page = dynamic_cast<const host::OptionsScreen*>(host.screens.top());
    if (!page) tests::StopTest("the theme options page is not on top", tests::CallSite::Here());
    return *page;
  }
  // The page's row of that key, from 0.
  std::size_t row_of(const std::string& key) const {
    const OptionListScreen& list = page();
    for (std::size_t i = 0; i < list.row_count(); ++i)
      if (list.row_name(i) == key) return i;
    tests::StopTest("no row for " + key, tests::CallSite::Here());
  }
  std::string shown(const std::string& key) const {
    return tests::FindIn<scene::Text>(*page().container(), key + "/ItemP1").text();
  }
  std::string title(const std::string& key) const {
    return tests::FindIn<scene::Text>(*page().container(), key + "/Title").text();
  }
  void to_row(const std::string& key) {
    host.screens.top<OptionListScreen>()->set_current_row(P1, row_of(key));
    run_frames(1);
  }
  // The exit row comes after the last preference row, so its index equals row_count().
  void to_exit() {
    host.screens.top<OptionListScreen>()->set_current_row(P1, page().row_count());
    run_frames(1);
  }
  // Names are kept in the order heard with repeats left in, so a preference announced twice shows
  // up as two entries.
  std::vector<std::string> names_heard() const {
    std::vector<std::string> out;
    for (const Value& params : heard.all("ThemePrefChanged"))
      out.push_back(params.get("Name").to_plain_text());
    return out;
  }
};

// The stored values go in before open(), since the test is about the choice each row starts on.
// The shown text need not be the stored value: 15 seconds reads 0:15, and the style stored as
// versus reads Versus.
TEST_F(ThemeOptionsTest, ListsEveryRowOfTheServiceWithItsChoicesOpeningOnItsSelection) {
  struct Case {
    const char* key;
    Value stored;  // nil: left at the default
    const char* opens_on;
  };
  const std::vector<Case> cases{
      {"HideStockNoteSkins", Value(true), "Hide"},
      {"AllowFailingOutOfSet", Value(), "Yes"},
      {"NumberOfContinuesAllowed", Value(3), "3"},
      {"PreferredStyle", Value("versus"), "Versus"},
      {"ScreenEvaluationMenuTimer", Value(15), "0:15"},
      {"nice", Value(2), "On, with sound"},
      {"StepStats", Value("Hide"), "Hide"},
      // A value none of the choices stores: the default's choice.
      {"TessalineColor", Value(99), "3"},
      {"DefaultSort", Value("Shuffle"), "Series"},
  };
  for (const Case& c : cases)
    if (!c.stored.is_nil()) host.theme_prefs.set(c.key, c.stored);
  open();
  const std::vector<std::string> keys = host.theme_prefs.row_keys();
  // A lower bound instead of an exact count lets preferences be added without touching this test,
  // while a nearly empty list still fails. The equal sizes asserted next keep the indexing below
  // in range.
  ASSERT_GT(keys.size(), 30u);
  const host::OptionsScreen& list = page();
  ASSERT_EQ(list.row_count(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(list.row_name(i), keys[i]);
    const OptionRowDefinition& row = list.rows()[i]->definition();
    EXPECT_EQ(row.Choices, host.theme_prefs.row_choices(keys[i]));
    EXPECT_EQ(list.rows()[i]->selected(P1),
              static_cast<std::size_t>(host.theme_prefs.row_selection(keys[i])));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(shown(c.key), c.opens_on);
  }
  // The key's title string names its row.
  EXPECT_EQ(title("VisualStyle"), "Visual style");
  EXPECT_EQ(title("HideStockNoteSkins"), "Stock noteskins");
}

// The cases share one opened page and one set of preferences, and each presses once from the
// default. A timer is stored in seconds and shown as minutes: 285 is 4 * 60 + 45, so 4:45.
TEST_F(ThemeOptionsTest, AChoiceSetsTheStoredValueAndSaysWhichKeyChanged) {
  struct Case {
    const char* key;
    const char* button;
    Value stored;
    const char* shown;
  };
  const std::vector<Case> cases{
      {"HideStockNoteSkins", "MenuRight", Value(true), "Hide"},
      {"AllowFailingOutOfSet", "MenuRight", Value(false), "No"},
      {"NumberOfContinuesAllowed", "MenuRight", Value(1), "1"},
      {"PreferredStyle", "MenuRight", Value("auto"), "Auto"},
      {"ScreenSelectMusicMenuTimer", "MenuLeft", Value(285), "4:45"},
      {"nice", "MenuLeft", Value(2), "On, with sound"},
      // The style set back at every load is the last but the event style.
      {"VisualStyle", "MenuLeft", Value("Zavur"), "\U0001F914"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    to_row(c.key);
    // Cleared after the cursor has moved, so what is heard comes from the press alone. The
    // comparison below then wants exactly one message, carrying this row's key.
    heard.clear();
    press(c.button);
    EXPECT_EQ(host.theme_prefs.get(c.key), c.stored);
    EXPECT_EQ(shown(c.key), c.shown);
    EXPECT_EQ(names_heard(), std::vector<std::string>{c.key});
  }
  // Leaving takes every row again, and a row left as it stands is not chosen again.
  heard.clear();
  to_exit();
  press("Start");
  run_until_screen(kScreenInit, 30);
  EXPECT_EQ(names_heard(), std::vector<std::string>{});
}

// Start ends the page only from the exit row, while Back ends it from the row the cursor is on.
TEST_F(ThemeOptionsTest, LeavingEitherWaySavesTheChoices) {
  for (const char* way : {"Start", "Back"}) {
    SCOPED_TRACE(way);
    open();
    to_row("RainbowMode");
    press("MenuRight");  // Off, turned on
    // Counted after the press and before leaving. With the service still dirty here, the one
    // further write expected below must come from leaving the page.
    const int writes = host.theme_prefs.write_count();
    ASSERT_TRUE(host.theme_prefs.dirty());
    if (std::string(way) == "Start") to_exit();
    press(way);
    run_until(
        "the page ends", [this] { return top_screen() != kScreenThemeOptions; }, 30);
    EXPECT_EQ(host.theme_prefs.write_count(), writes + 1);
    EXPECT_FALSE(host.theme_prefs.dirty());
    const auto file = host.theme_prefs.read_file();
    ASSERT_TRUE(file.has_value());
    // Stays false if the key is in no section, so a missing entry fails just as a wrong value
    // does. The sections are searched in turn because the test does not depend on which one holds
    // the key.
    bool saved = false;
    for (const auto& [section, keys] : *file)
      if (const auto at = keys.find("RainbowMode"); at != keys.end())
        saved = at->second == Value(true);
    EXPECT_TRUE(saved);
    // Puts the row back to off and saves it. Otherwise the second way would start with the mode
    // on, and its MenuRight would not be the change from off to on that the checks rely on.
    host.theme_prefs.set("RainbowMode", Value(false));
    host.theme_prefs.save();
  }
}

}  // namespace
}  // namespace qlv
