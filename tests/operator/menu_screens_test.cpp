/*
 * Tests the operator's service menu and the option pages under it on a fake host with a theme the
 * tests fill in. open() brings a screen up, press() plays player 1's buttons a frame at a time,
 * and the fixture's spy keeps the messages sent since it was last cleared. Several tests lean on
 * the cursor being remembered per screen in the global state, and on MenuUp from the first row
 * wrapping round to Exit. Others set metrics or strings first and then check the summaries, frames
 * and panels made from them.
 */
#include "operator/menu_screens.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "look/chrome.hpp"
#include "look/option_style.hpp"
#include "platform/option_rows.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

constexpr const char* kMenu = "ScreenOptionsService";

struct MenuTest : tests::ScreenTest {
  explicit MenuTest(tests::ScreenShape shape = tests::kLandscape)
      : ScreenTest({.shape = shape, .before_load = [](host::Host& h) {
                      h.theme.set_string("ScreenInit", "UnsupportedKEVersion", "engine %s %s < %s");
                      h.theme.set_string("ScreenInit", "UnsupportedGame", "game %s");
                    }}) {}
  // Made with the fixture, so it also hears what happens before a test's first line of interest.
  // Tests that compare messages clear it first.
  tests::MessageSpy heard = spy();
  void open(const std::string& screen) {
    host.screens.set_new_screen(screen);
    run_frames(3);
  }
  // A frame follows each press, so repeated presses arrive as separate steps of the cursor.
  void press(const char* button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      host.input.press(P1, button);
      run_frames(1);
    }
  }
  // Counted from 0. Exit comes after the counted rows, so on Exit this equals row_count().
  std::size_t row() const { return host.screens.top<OptionListScreen>()->current_row(P1); }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Value& params : heard.all("SystemMessage"))
      out.push_back(params.get("Message").to_plain_text());
    return out;
  }
};

// A summary lists the first six rows that have a title and adds "..." if more follow. Rows without
// one are skipped and take up no place: seven rows with one untitled give six lines and no
// ellipsis.
TEST_F(MenuTest, PageSummariesListSixTitledRowsAndAnEllipsis) {
  auto& theme = host.theme;
  auto titled = [&theme](const std::string& name) {
    theme.set_string("OptionTitles", name, "T " + name);
  };
  struct Page {
    const char* name;
    const char* fallback;
    std::vector<std::pair<std::string, std::string>> rows;  // name, line
    const char* summary;
  };
  const std::vector<Page> pages = {
      {"Eight",
       "ScreenOptionsServiceChild",
       {{"A", "conf,A"},
        {"B", "conf,B"},
        {"C", "conf,C"},
        {"D", "conf,D"},
        {"E", "conf,E"},
        {"F", "conf,F"},
        {"G", "conf,G"},
        {"H", "conf,H"}},
       "\n\u2022 T A\n\u2022 T B\n\u2022 T C\n\u2022 T D\n\u2022 T E\n\u2022 T F\n..."},
      {"SevenOneUntitled",
       "ScreenOptionsServiceChild",
       {{"A", "conf,A"},
        {"Untitled", "conf,Untitled"},
        {"C", "conf,C"},
        {"D", "conf,D"},
        {"E", "conf,E"},
        {"F", "conf,F"},
        {"G", "conf,G"}},
       "\n\u2022 T A\n\u2022 T C\n\u2022 T D\n\u2022 T E\n\u2022 T F\n\u2022 T G"},
      {"Calls",
       "ScreenOptionsServiceChild",
       {{"Q", "lua,Rows.Q(\"Quoted\")"},
        {"Unknown", "lua,Rows.Q(\"NoTitle\")"},
        {"Two", "lua,Rows.Two(\"A\", 3)"},
        {"Plain", "screen,ScreenX"}},
       "\n\u2022 T Quoted\n\u2022 T Unknown"},
      {"Pages", "ScreenOptionsServiceSub", {{"A", ""}, {"Missing", ""}}, "\n T A"},
      {"Other", "ScreenWithMenuElements", {{"A", "conf,A"}}, ""},
      {"NoRows", "ScreenOptionsServiceChild", {}, ""},
  };
  for (const char* t : {"A", "B", "C", "D", "E", "F", "G", "H", "Quoted", "Unknown"}) titled(t);
  std::string names;
  for (const Page& p : pages) {
    if (!names.empty()) names += ',';
    names += p.name;
    const std::string screen = "Screen" + std::string(p.name);
    theme.set_metric(screen, "Fallback", Value(p.fallback));
    std::string rows;
    for (const auto& [row, line] : p.rows) {
      if (!rows.empty()) rows += ',';
      rows += row;
      theme.set_metric(screen, "Line" + row, Value(line));
    }
    // A page without rows gets no LineNames at all, so the summary must also cope with a missing
    // metric.
    if (!p.rows.empty()) theme.set_metric(screen, "LineNames", Value(rows));
  }
  // Set apart from the other titles because of its line break, which the summary turns into a
  // space: "Two lines".
  theme.set_string("OptionTitles", "Two", "Two\nlines");
  // The menu's own line names decide which pages are summed up, so this must be set before the
  // call below.
  theme.set_metric(kMenu, "LineNames", Value(names));
  const auto summaries = OperatorMenu::PageSummaries(sys.context<OperatorContext>());
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    // Pages with nothing to list still need an entry with an empty text; the ASSERT also keeps
    // at() from throwing.
    ASSERT_EQ(summaries.count(p.name), 1u);
    const std::string want = std::string(p.name) == "Calls"
                                 ? std::string(p.summary) + "\n\u2022 Two lines"
                                 : std::string(p.summary);
    EXPECT_EQ(summaries.at(p.name), want);
  }
}

TEST_F(MenuTest, TheMenuShowsTheFocusedPagesSummaryInItsInfoPanel) {
  open(kMenu);
  press("MenuDown");
  const auto& summary = find<scene::Text>("InfoPanel/Summary");
  EXPECT_EQ(summary.text(),
            OperatorMenu::PageSummaries(sys.context<OperatorContext>()).at("AdvancedOptions"));
  // Without this, two empty texts would be equal and the test would pass with nothing shown.
  EXPECT_NE(summary.text(), "");
}

TEST_F(MenuTest, TheCursorComesBackToTheRowThatOpenedAPage) {
  open(kMenu);
  press("MenuDown", 3);
  press("Start");
  run_until_screen("ScreenVisualOptions", 120);
  // The row is stored under the menu's name as the page opens, and read again when the menu comes
  // back.
  EXPECT_EQ(sys.global().PrevScreenOptionsServiceRow.at(kMenu), 3);
  run_frames(3);
  press("Back");
  run_until_screen(kMenu, 120);
  run_frames(3);
  EXPECT_EQ(row(), 3u);
  // Back from the page stored nothing under the page's own name.
  EXPECT_EQ(sys.global().PrevScreenOptionsServiceRow.count("ScreenVisualOptions"), 0u);
  // Leaving through Exit and coming back starts on the first row.
  press("MenuUp", 4);
  ASSERT_EQ(row(), host.screens.top<OptionListScreen>()->row_count());
  press("Start");
  run_until_screen("ScreenInit", 120);
  // Leaving through Exit stores 0 and not the row Exit stands on, so the next visit starts at the
  // top.
  EXPECT_EQ(sys.global().PrevScreenOptionsServiceRow.at(kMenu), 0);
  open(kMenu);
  EXPECT_EQ(row(), 0u);
}

struct Machine {
  const char* what;
  const char* version;
  const char* game;
  bool back_leaves;
  std::vector<std::string> on_exit;  // the messages as Exit is chosen
  const char* exit_to;
};

// The least version is 1.3.0, and "dance" is a game the theme supports. If either check fails,
// Back does nothing and says nothing, while Exit explains why and leads to the system options.
// With both failing, the game's message comes before the engine's.
TEST_F(MenuTest, AnUnsupportedMachineKeepsTheOperatorInside) {
  const std::vector<Machine> machines = {
      {"supported", "1.3.0", "dance", true, {}, "ScreenInit"},
      {"old engine",
       "1.2.9",
       "dance",
       false,
       {"engine Quorlavine 1.2.9 < 1.3.0"},
       "ScreenSystemOptions"},
      {"other game", "1.3.0", "kickbox", false, {"game kickbox"}, "ScreenSystemOptions"},
      {"both",
       "1.2.0",
       "kickbox",
       false,
       {"game kickbox", "engine Quorlavine 1.2.0 < 1.3.0"},
       "ScreenSystemOptions"},
  };
  for (const Machine& m : machines) {
    SCOPED_TRACE(m.what);
    host.engine.set_version(m.version);
    host.game.set_current_game(m.game);
    open(kMenu);
    // Cleared after the menu opens, so only messages caused by Back and Exit are compared.
    heard.clear();
    press("Back");
    // Time enough for Back to change the screen if it is going to, so finding the menu still there
    // means it was held.
    run_frames(30);
    EXPECT_EQ(top_screen(), m.back_leaves ? "ScreenInit" : kMenu);
    EXPECT_TRUE(messages().empty());
    // A supported machine has just left by Back, and the menu must be up again before Exit can be
    // tried.
    if (top_screen() != kMenu) open(kMenu);
    // Counts on the menu opening at row 0, from which one press up wraps to Exit.
    press("MenuUp");
    press("Start");
    run_until_screen(m.exit_to, 120);
    EXPECT_EQ(messages(), m.on_exit);
  }
}

TEST_F(MenuTest, EveryPageIsTitledAndInPortraitItsRowsStandAcrossTheScreen) {
  for (const tests::ScreenShape shape : {tests::kLandscape, tests::kPortrait}) {
    host.display.set_size(shape.width, shape.height);
    for (const char* screen :
         {kMenu, "ScreenSystemOptions", "ScreenAdvancedOptions", "ScreenGraphicsSoundOptions",
          "ScreenVisualOptions", "ScreenAppearanceOptions", "ScreenUSBProfileOptions",
          "ScreenOptionsManageProfiles"}) {
      SCOPED_TRACE(std::string(screen) + " " + std::to_string(shape.width));
      // Asked by name, so the title can be checked for a screen that is not open.
      EXPECT_FALSE(Look::ScreenHeaderText(sys, screen).empty());
      if (std::string(screen) == "ScreenOptionsManageProfiles") continue;  // rows of its own
      open(screen);
      const std::optional<Options::Rect> rows = Options::ListRect(sys, Options::ServiceRows(sys));
      ASSERT_TRUE(rows);
      EXPECT_LT(rows->right, shape.width);
      if (shape.height > shape.width) {
        // In portrait the margins on the left and right may differ by at most 4. In landscape the
        // rows just have to end before the right edge.
        EXPECT_NEAR(rows->left, shape.width - rows->right, 4);
      }
    }
  }
}

// One recommendation has text and the other is an empty string, which counts as none.
TEST_F(MenuTest, TheSettingsPanelShowsARecommendedValueOnlyWhereThereIsOne) {
  host.theme.set_string("RecommendedOptionExplanations", "CoinMode", "Home");
  host.theme.set_string("RecommendedOptionExplanations", "EventMode", "");
  open("ScreenSystemOptions");
  const auto& extra = find("InfoPanel/Recommended");
  // The row with a recommendation comes first, so the panel must hide again on the next row and
  // not merely start out hidden.
  const std::vector<std::pair<std::size_t, bool>> rows = {{2, true}, {3, false}, {0, false}};
  for (const auto& [at, shown] : rows) {
    SCOPED_TRACE(at);
    host.screens.top<OptionListScreen>()->set_current_row(P1, at);
    run_frames(1);
    EXPECT_EQ(extra.state().visible, shown);
    if (shown) {
      EXPECT_EQ(find<scene::Text>("InfoPanel/Recommended/Value").text(), "Recommended: Home");
    }
  }
}

TEST_F(MenuTest, TheSettingsOverlayStaysAwayFromPagesThatDrawTheirOwnScreen) {
  for (const char* screen :
       {"ScreenTestInput", "ScreenMapControllers", "ScreenBookkeeping", "ScreenSystemOptions"}) {
    SCOPED_TRACE(screen);
    if (std::string(screen) != "ScreenSystemOptions") {
      // These three are given the class and fallback of an ordinary options page. The overlay has
      // to go by the screen's name to stay away from them.
      host.theme.set_metric(screen, "Class", Value("options"));
      host.theme.set_metric(screen, "Fallback", Value("ScreenOptionsServiceChild"));
    }
    open(screen);
    EXPECT_EQ(find("OperatorPageOverlay").state().visible,
              std::string(screen) == "ScreenSystemOptions");
  }
}

// Rows that open a page carry a chevron, rows that hold a setting have a column for the title, and
// Exit has no chevron. Each page is opened in both shapes, as the widths differ.
TEST_F(MenuTest, TheRowsFramesAndCursorsStandOnTheirRows) {
  struct Page {
    const char* screen;
    const char* first_row;
    bool chevron, title_column;
  };
  for (const tests::ScreenShape shape : {tests::kLandscape, tests::kPortrait}) {
    for (const Page& p : std::vector<Page>{{kMenu, "SystemOptions", true, false},
                                           {"ScreenSystemOptions", "Theme", false, true}}) {
      SCOPED_TRACE(std::string(p.screen) + " " + std::to_string(shape.width));
      host.display.set_size(shape.width, shape.height);
      open(p.screen);
      EXPECT_EQ(has(std::string("Container/") + p.first_row + "/Frame/Chevron"), p.chevron);
      EXPECT_EQ(has(std::string("Container/") + p.first_row + "/Frame/TitleColumn"),
                p.title_column);
      EXPECT_FALSE(has("Container/Exit/Frame/Chevron"));
      // The row with the cursor lights up; a setting's choice is boxed inside its row.
      run_frames(10);
      // The ten frames before this let the light reach its full value, which is compared exactly.
      EXPECT_DOUBLE_EQ(
          find(std::string("Container/") + p.first_row + "/Frame/Focus").state().corners[0].a, 1);
      const auto& bar = find<scene::Quad>(std::string("Container/") + p.first_row + "/Frame/Bar");
      // The bar's x is its left edge, so adding the row's width gives the right one.
      const double left = bar.state().x, right = left + Options::ServiceRowWidth(sys);
      const auto& cursor = find("Container/CursorP1");
      // The box cursor shows on settings only; in the menu the lit row alone marks the place.
      EXPECT_EQ(cursor.state().visible, p.title_column);
      if (p.title_column) {
        EXPECT_GT(cursor.state().x, left);
        EXPECT_LT(cursor.state().x, right);
      }
    }
  }
}

// Opening the menu resets rainbow mode under the first style and leaves it on under the second.
// Under both styles it puts the top weight back to 3.5 and sends the two messages in this order.
TEST_F(MenuTest, BeginningTheMenuTurnsRainbowsOffOnlyInTheirOwnStyle) {
  for (const char* style : {"ZUDI10", "Rarovovaz"}) {
    SCOPED_TRACE(style);
    SetThemePref(sys, "VisualStyle", Value(style));
    SetThemePref(sys, "RainbowMode", Value(true));
    // A value other than 3.5, so the check below proves that opening the menu wrote it.
    sys.tl().ExWeights.W0 = 9;
    // Cleared after the preferences are set, so messages sent by setting them are not counted.
    heard.clear();
    open(kMenu);
    EXPECT_EQ(GetThemePref(sys, "RainbowMode"), Value(std::string(style) != "ZUDI10"));
    EXPECT_EQ(sys.tl().ExWeights.W0, 3.5);
    EXPECT_EQ(heard.names({"VisualStyleSelected", "AllowThemeVideoChanged"}),
              (std::vector<std::string>{"VisualStyleSelected", "AllowThemeVideoChanged"}));
    // Leaves the menu, so the second style finds it beginning anew.
    open("ScreenInit");
  }
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// Builds the row graphics by name, without a screen. A name the menu doesn't know gives a null
// pointer, as "OptionRow Frame" does, and the caller owns the frame it gets back.
TEST_F(MenuTest, EachRowGroupHasItsFrame) {
  struct Case {
    const char* name;
    bool chevron, title_column;
  };
  for (const Case& c :
       std::vector<Case>{{"OptionRowSimpleService Frame", true, false},
                         {"OptionRowSimpleExit Frame", false, false},
                         {"OptionRowServiceChild Frame", false, true},
                         {"OptionRowManageLocalProfiles Frame", true, false},
                         {"OptionRowManageLocalProfilesExit Frame", false, false}}) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<scene::Frame> frame =
        OperatorMenu::Graphic(sys.context<OperatorContext>(), c.name);
    ASSERT_TRUE(frame);
    EXPECT_EQ(tests::FindOrNullIn(*frame, "Chevron") != nullptr, c.chevron);
    EXPECT_EQ(tests::FindOrNullIn(*frame, "TitleColumn") != nullptr, c.title_column);
  }
  EXPECT_TRUE(OperatorMenu::Graphic(sys.context<OperatorContext>(), "OptionRowSimple Frame"));
  EXPECT_FALSE(OperatorMenu::Graphic(sys.context<OperatorContext>(), "OptionRow Frame"));
  // The disqualification notice speaks the option screen's own string.
  host.theme.set_string(kMenu, "Disqualified", "Not ranked");
  // The menu must be open before the notice is built, since the words are set under the menu's
  // name.
  open(kMenu);
  const std::unique_ptr<scene::Frame> notice =
      OperatorMenu::Graphic(sys.context<OperatorContext>(), "ScreenOptions disqualify");
  ASSERT_TRUE(notice);
  EXPECT_EQ(tests::FindIn<scene::Text>(*notice, "Disqualified").text(), "Not ranked");
}

}  // namespace
}  // namespace qlv
