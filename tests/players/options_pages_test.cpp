/*
 * Walks through the player options' screens by pressing buttons as a player would, then checks
 * which screen, rows and layers come up. SetUp prepares a joined player with a style, song and
 * chart before a test opens its first screen. Presses and screen changes take effect over frames,
 * so the helpers and tests run some before they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/options_screen.hpp"
#include "players/later_subsystems.hpp"
#include "players/load_steps.hpp"
#include "scene/all.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The player options' pages as the screen configuration lays them out.
struct OptionsPagesTest : tests::ScreenTest {
  OptionsPagesTest()
      : ScreenTest({.load_steps = [](System& sys) { RegisterPlayersLoadSteps(sys); }}) {}
  void SetUp() override {
    ScreenTest::SetUp();
    host.game.join_player(P1);
    host.game.set_style("single");
    host.songs.load();
    // The songs must be loaded before this lookup. The song and steps pointers handed to the game
    // point into the host's song list, not to copies made here.
    const Song* song = host.songs.find("Quorlavine Demo/Night Drive");
    ASSERT_TRUE(song);
    host.game.set_current_song(song);
    host.game.set_current_steps(P1, &song->steps.front());
  }
  // Gives null when the top screen is not an options screen, so tests assert page() before they
  // use rows() or the overlay, which dereference it unchecked.
  host::OptionsScreen* page() { return dynamic_cast<host::OptionsScreen*>(host.screens.top()); }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(2);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < page()->row_count(); ++i) out.push_back(page()->row_name(i));
    return out;
  }
  // On the top page, chooses `value` in its next-screen row (the last row) and leaves by Start.
  void lead_on_with(const std::string& value) {
    ASSERT_TRUE(page());
    const std::string row = page()->row_name(page()->row_count() - 1);
    // rfind with position 0 is a prefix test, so the numbered rows of the later pages, such as
    // ScreenAfterPlayerOptions2, pass as well.
    ASSERT_EQ(row.rfind("ScreenAfterPlayerOptions", 0), 0u) << row;
    const std::vector<Value> values =
        host.option_rows.row(row)->Values.value_or(std::vector<Value>{});
    // Starting at the size marks "not found": if no value matches, `at` stays there and the
    // ASSERT_LT below fails, naming the value.
    std::size_t at = values.size();
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i].to_plain_text() == value) at = i;
    ASSERT_LT(at, values.size()) << value;
    press("MenuUp");  // round to the exit row
    press("MenuUp");  // the next-screen row
    // One press moves one entry, counted from the first entry on which the row opens; a value at
    // index 2 takes two presses. MenuDown then returns to the exit row, where Start leaves the
    // page.
    for (std::size_t i = 0; i < at; ++i) press("MenuRight");
    press("MenuDown");
    press("Start");
  }
};

TEST_F(OptionsPagesTest, EachPagesNextScreenRowLeadsToTheOtherPages) {
  struct Case {
    const char* then;
    const char* page;
    std::vector<std::string> first_rows;
  };
  // The cases form one walk through pages 1, 2, 3, 1, 3, 2. Each starts on the page the case
  // before it reached, so they cannot be reordered or removed singly.
  const Case cases[] = {
      {"Options2", "ScreenPlayerOptions2", {"Hide", "LifeMeterType"}},
      {"Options3", "ScreenPlayerOptions3", {"TimingWindows", "TimingWindowOptions"}},
      {"Options1", "ScreenPlayerOptions", {"SpeedModType", "SpeedMod"}},
      {"Options3", "ScreenPlayerOptions3", {"TimingWindows", "TimingWindowOptions"}},
      {"Options2", "ScreenPlayerOptions2", {"Hide", "LifeMeterType"}},
  };
  host.screens.set_new_screen("ScreenPlayerOptions");
  run_frames(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(top_screen()) + " then " + c.then);
    lead_on_with(c.then);
    run_until_screen(c.page, 120);
    run_frames(3);
    ASSERT_TRUE(page());
    const std::vector<std::string> names = rows();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), c.first_rows);
    // Page 1's overlay holds the previews; the later pages have the common layer alone.
    ASSERT_TRUE(page()->overlay());
    EXPECT_EQ(page()->overlay()->name(),
              std::string(c.page) == "ScreenPlayerOptions" ? "Overlay" : "Common");
    EXPECT_TRUE(has("OptionsUnderlay"));
  }
}

TEST_F(OptionsPagesTest, BackIsTheLinksCodeOnlyWhileItsSongIsReady) {
  struct Case {
    bool ready;
    int backs_out;
    bool goes_back;
  };
  // With no link ready, Back leaves the screen in the ordinary way and the link's function is not
  // called. With one ready, that function is called once and the screen stays, as leaving is then
  // up to the link.
  const Case cases[] = {{false, 0, true}, {true, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ready ? "ready" : "no link ready");
    int backs_out = 0;
    // The functions are defined anew in each round, before the screen opens, because they refer to
    // that round's case and counter.
    sys.functions.define(fn::PlayLink::Ready, [&c] { return c.ready; });
    sys.functions.define(fn::PlayLink::BackOutOfOptions, [&backs_out] { ++backs_out; });
    host.screens.set_new_screen("ScreenPlayerOptions");
    run_frames(3);
    press("Back");
    EXPECT_EQ(backs_out, c.backs_out);
    run_frames(60);
    EXPECT_EQ(top_screen() != "ScreenPlayerOptions", c.goes_back) << top_screen();
  }
}

TEST_F(OptionsPagesTest, TheAttackMenuLaysABlackUnderThePagesUnderlay) {
  host.screens.set_new_screen("ScreenAttackMenu");
  run_frames(3);
  ASSERT_TRUE(page());
  auto& underlay = find<scene::Frame>("AttackMenuUnderlay");
  // Children are drawn in order, so the black at index 0 lies beneath the page's own underlay at
  // index 1.
  ASSERT_EQ(underlay.child_count(), 2u);
  EXPECT_EQ(underlay.child_at(0)->name(), "_black");
  EXPECT_EQ(underlay.child_at(1)->name(), "OptionsUnderlay");
  EXPECT_EQ(page()->overlay()->name(), "Common");
}

}  // namespace
}  // namespace qlv
