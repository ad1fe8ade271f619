#include "host/screens/options_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::host {
namespace {

// An options screen of two rows, "Speed" (one of three, saved on change) and "Extras" (any of
// two), that keeps what each save stores.
struct OptionsScreenTest : ::testing::Test {
  Host host;
  std::vector<std::string> saves;
  Subscription source;
  void SetUp() override {
    source = host.option_rows.set_row_source([this](const std::string& name) {
      OptionRowDefinition d;
      d.Name = name;
      if (name == "Speed") {
        d.Choices = {"slow", "normal", "fast"};
        d.ExportOnChange = true;
      } else if (name == "Extras") {
        d.Choices = {"a", "b"};
        d.SelectType = RowSelect::SelectMultiple;
      } else {
        return std::optional<OptionRowDefinition>();
      }
      d.LoadSelections = [](const OptionRowDefinition&, Selections list, PlayerNumber) {
        return list;
      };
      d.SaveSelections = [this](const OptionRowDefinition& r, const Selections& list,
                                PlayerNumber pn) {
        std::string on;
        for (std::size_t i = 0; i < list.size(); ++i)
          if (list[i]) on += r.Choices[i];
        saves.push_back(r.Name + " " + std::string(ShortName(pn)) + " " + on);
      };
      return std::optional<OptionRowDefinition>(d);
    });
    host.game.join_player(P1);
    host.theme.set_metric("ScreenPlayerOptions", "LineNames", Value("Speed, Extras, Missing"));
    host.theme.set_metric("ScreenPlayerOptions", "NextScreen", Value("ScreenGameplay"));
    host.theme.set_metric("ScreenPlayerOptions", "PrevScreen", Value("ScreenSelectMusic"));
    host.screens.set_new_screen("ScreenPlayerOptions");
    host.frame();
  }
  OptionsScreen& screen() { return *dynamic_cast<OptionsScreen*>(host.screens.top()); }
  void press(const char* button, PlayerNumber pn = P1) { host.screens.press(pn, button); }
};

TEST_F(OptionsScreenTest, BuildsTheListedRowsAndWarnsOfMissingOnes) {
  ASSERT_EQ(screen().rows().size(), 2u);
  EXPECT_TRUE(host.log.contains("no option row is called Missing"));
}

TEST_F(OptionsScreenTest, LeftAndRightChangeTheRowThenTellTheScreen) {
  host.messages.clear_history();
  press("MenuRight");
  EXPECT_EQ(screen().rows()[0]->selected(P1), 1u);
  EXPECT_EQ(saves, std::vector<std::string>{"Speed P1 normal"});  // saved on change
  EXPECT_EQ(host.messages.count("MenuRightP1"), 1);
  press("MenuLeft");
  press("MenuLeft");
  EXPECT_EQ(screen().rows()[0]->selected(P1), 2u);
  EXPECT_EQ(host.messages.count("MenuLeftP1"), 2);
  press("MenuRight", P2);  // not a human player
  EXPECT_EQ(host.messages.count("MenuRightP2"), 0);
}

TEST_F(OptionsScreenTest, SelectTogglesAManyChoiceRowAndStartOnTheExitRowSavesEveryRow) {
  press("MenuDown");
  EXPECT_EQ(screen().cursor(P1), 1u);
  press("MenuRight");
  press("Select");
  EXPECT_EQ(screen().rows()[1]->selections(P1), (Selections{false, true}));
  press("Start");  // Start on a many-choice row toggles too
  EXPECT_EQ(screen().rows()[1]->selections(P1), (Selections{false, false}));
  press("Start");
  saves.clear();
  press("MenuDown");
  EXPECT_EQ(screen().cursor(P1), 2u);  // the exit row
  press("Start");
  EXPECT_EQ(saves, (std::vector<std::string>{"Speed P1 ", "Extras P1 b"}));
}

TEST_F(OptionsScreenTest, StartOnAOneChoiceRowMovesDownAndUpWrapsToTheExitRow) {
  saves.clear();
  press("Start");
  EXPECT_EQ(screen().cursor(P1), 1u);
  EXPECT_TRUE(saves.empty());
  press("MenuUp");
  press("MenuUp");
  EXPECT_EQ(screen().cursor(P1), 2u);
  EXPECT_EQ(screen().current_row(P1), screen().row_count());
}

TEST_F(OptionsScreenTest, BackSavesNothing) {
  press("MenuDown");
  press("Select");
  saves.clear();
  press("Back");
  EXPECT_TRUE(saves.empty());
}

// The rows as drawn: a frame per row named after it in the container, with its title and each
// player's choice, and the exit row last.
TEST_F(OptionsScreenTest, RowsAreDrawnFromTheirDefinitions) {
  const scene::Frame* container = screen().container();
  ASSERT_NE(container, nullptr);
  auto item = [&](const char* row, const char* pn) {
    auto* frame = container->child_as<scene::Frame>(row);
    auto* text = frame ? frame->child_as<scene::Text>(pn) : nullptr;
    return text ? text->text() : std::string("?");
  };
  EXPECT_NE(container->child("Exit"), nullptr);
  EXPECT_EQ(item("Speed", "ItemP1"), "slow");
  EXPECT_EQ(item("Speed", "Title"), "Speed");
  press("MenuRight");
  EXPECT_EQ(item("Speed", "ItemP1"), "normal");
  // A text written over the row stays until the row's own choice changes again.
  container->child_as<scene::Frame>("Speed")->child_as<scene::Text>("ItemP1")->settext("C450");
  host.messages.broadcast("Nothing");
  press("MenuDown");
  EXPECT_EQ(item("Speed", "ItemP1"), "C450");
  press("MenuUp");
  press("MenuRight");
  EXPECT_EQ(item("Speed", "ItemP1"), "fast");
  press("MenuDown");
  EXPECT_EQ(item("Extras", "ItemP1"), "[ ] a");
  press("Select");
  EXPECT_EQ(item("Extras", "ItemP1"), "[x] a");
  press("MenuDown");
  EXPECT_EQ(item("Extras", "ItemP1"), "a");
}

// The rows' places count on the container's zoom, which the screen configuration gives.
TEST_F(OptionsScreenTest, TheContainerTakesTheConfiguredZoom) {
  struct Case {
    std::optional<double> configured;
    double zoom;
  };
  for (const Case& c : {Case{std::nullopt, 1.1}, Case{1.25, 1.25}}) {
    if (c.configured) host.theme.set_metric("ScreenPlayerOptions", "ContainerZoom", *c.configured);
    host.screens.set_new_screen("ScreenPlayerOptions");
    host.frame();
    const scene::Frame* container = screen().container();
    ASSERT_NE(container, nullptr);
    EXPECT_DOUBLE_EQ(container->state().zoom_x, c.zoom);
    EXPECT_DOUBLE_EQ(container->state().zoom_y, c.zoom);
  }
}

// Each row that gains a player's cursor is announced with its title and name.
TEST_F(OptionsScreenTest, ARowGainingACursorIsAnnounced) {
  host.frame();
  EXPECT_GE(host.messages.count("OptionRowChanged"), 1);
  host.messages.clear_history();
  press("MenuDown");
  ASSERT_EQ(host.messages.count("OptionRowChanged"), 1);
  const Value& params = host.messages.history().back().second;
  EXPECT_EQ(params.get("Name").as_text(), "Extras");
  EXPECT_EQ(params.get("Title").as_text(), "Extras");
  EXPECT_EQ(params.get("Player").as_text(), "PlayerNumber_P1");
}

// Both players at once: each has a cursor of their own and changes only their own choice.
struct TwoPlayerOptionsTest : OptionsScreenTest {
  void SetUp() override {
    host.game.join_player(P2);
    OptionsScreenTest::SetUp();
  }
};

TEST_F(TwoPlayerOptionsTest, EachPlayerHasACursorAndChoicesOfTheirOwn) {
  struct Case {
    PlayerNumber pn;
    const char* button;
    std::size_t p1_cursor, p2_cursor, p1_speed, p2_speed;
  };
  const Case cases[] = {
      {P1, "MenuRight", 0, 0, 1, 0}, {P2, "MenuLeft", 0, 0, 1, 2}, {P2, "MenuDown", 0, 1, 1, 2},
      {P2, "MenuRight", 0, 1, 1, 2}, {P1, "MenuUp", 2, 1, 1, 2},   {P2, "MenuUp", 2, 0, 1, 2},
      {P2, "MenuRight", 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    press(c.button, c.pn);
    EXPECT_EQ(screen().cursor(P1), c.p1_cursor) << c.button;
    EXPECT_EQ(screen().cursor(P2), c.p2_cursor) << c.button;
    EXPECT_EQ(screen().rows()[0]->selected(P1), c.p1_speed) << c.button;
    EXPECT_EQ(screen().rows()[0]->selected(P2), c.p2_speed) << c.button;
  }
  saves.clear();
  press("Start", P1);  // P1 is on the exit row: every row for both players
  EXPECT_EQ(saves.size(), 4u);
}

}  // namespace
}  // namespace qlv::host
