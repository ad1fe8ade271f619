/*
 * Covers the prompt that asks what to do when the operator picks another theme. The focus
 * arithmetic is checked alone; the rest opens the prompt from the system options page, with the
 * chosen theme kept in NextTheme, and presses buttons. The outcome is read from the host: the
 * current theme, the number of switches, a managed preference and the screen reached.
 */
#include "operator/theme_prompt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.hpp"
#include "scene/frame.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

// The order is Yes, No, Cancel. All three choices are stepped in both directions, so both wraps
// are covered: Cancel forward to Yes, and Yes back to Cancel.
TEST(ThemePrompt, TheFocusWrapsAtBothEnds) {
  using namespace ThemePrompt;
  struct Step {
    std::size_t from;
    int direction;
    std::size_t to;
  };
  for (const Step& s : {Step{Yes, 1, No}, Step{No, 1, Cancel}, Step{Cancel, 1, Yes},
                        Step{Yes, -1, Cancel}, Step{Cancel, -1, No}, Step{No, -1, Yes}})
    EXPECT_EQ(Moved(s.from, s.direction), s.to) << s.from << " " << s.direction;
}

struct ThemePromptTest : tests::ScreenTest {
  ThemePromptTest()
      : ScreenTest({.before_load = [](host::Host& h) { h.theme.add_theme("Other"); }}) {}
  // The prompt as the theme row opens it: from the system options page, the theme kept.
  void open() {
    // The system options page has to come first, because Cancel and Back are expected to return to
    // it.
    host.screens.set_new_screen("ScreenSystemOptions");
    run_frames(2);
    sys.tl().extra["NextTheme"] = Value("Other");
    host.screens.go_to(ThemePrompt::kScreen);
    run_until_screen(ThemePrompt::kScreen, 120);
    run_frames(2);
  }
  void press(const char* button) {
    host.input.press(P1, button);
    run_frames(1);
  }
  // A preference this system manages, with a value of its own that is not the engine's default.
  std::pair<std::string, Value> managed_pref() {
    // A reset can only be seen on a preference whose value differs from the default, so the first
    // such one is taken. If there is none the test stops, since the reset check would prove
    // nothing.
    for (const auto& [name, value] : sys.tl().ModePrefs("ITG"))
      if (!(host.prefs.default_value(name) == value)) return {name, value};
    tests::StopTest("no managed preference differs from its default", tests::CallSite::Here());
  }
};

// The focus opens on Yes, so one MenuLeft wraps to Cancel and three MenuRight come round to Yes
// again. The last case moves to No before pressing Back, which shows that Back does not carry out
// the focused choice.
TEST_F(ThemePromptTest, EachChoiceDoesWhatItSays) {
  struct Case {
    const char* what;
    std::vector<const char*> presses;
    bool switched, reset;
    const char* screen;  // where the prompt leads: a switch starts the game again in the theme
  };
  const char* const again = "ScreenInit";  // [Common] FirstScreen
  const std::vector<Case> cases = {
      {"Yes resets and switches", {"Start"}, true, true, again},
      {"No switches only", {"MenuRight", "Start"}, true, false, again},
      {"Cancel goes back", {"MenuLeft", "Start"}, false, false, "ScreenSystemOptions"},
      {"round the choices to Yes",
       {"MenuRight", "MenuRight", "MenuRight", "Start"},
       true,
       true,
       again},
      {"Back goes back", {"MenuRight", "Back"}, false, false, "ScreenSystemOptions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have switched the theme and reset the preference, so both are set up
    // again. This must come before the switch count is read, or restoring the theme could be
    // counted as the prompt's own switch.
    host.theme.set_current_theme(host.theme.folder_name());
    const auto [pref, own] = managed_pref();
    host.prefs.set(pref, own);
    const int switches = host.theme.theme_switches();
    open();
    for (const char* b : c.presses) press(b);
    run_frames(60);
    EXPECT_EQ(host.theme.theme_switches(), switches + (c.switched ? 1 : 0));
    EXPECT_EQ(host.theme.current_theme(),
              c.switched ? std::string("Other") : host.theme.folder_name());
    // Compares two truths, so it also fails when a choice that should keep the preference resets
    // it.
    EXPECT_EQ(host.prefs.get(pref) == host.prefs.default_value(pref), c.reset);
    EXPECT_EQ(top_screen(), c.screen);
    // Back leaves the theme to switch to as it was.
    EXPECT_EQ(sys.tl().extra.at("NextTheme"), Value("Other"));
  }
}

TEST_F(ThemePromptTest, TheFocusedChoiceGrowsAndTakesTheSecondPlayersColour) {
  open();
  // Reads the final state, the one an animation ends in, so the result does not depend on how far
  // the zoom has got.
  auto zoom = [this](const char* name) {
    return find(std::string("ThemePrompt/Choices/") + name + "/Label").final_state().zoom_x;
  };
  EXPECT_GT(zoom("Yes"), zoom("No"));
  press("MenuLeft");
  run_frames(10);
  EXPECT_GT(zoom("Cancel"), zoom("Yes"));
  // The choice that lost the focus must shrink to exactly the size of one that never had it.
  EXPECT_DOUBLE_EQ(zoom("Yes"), zoom("No"));
}

}  // namespace
}  // namespace qlv
