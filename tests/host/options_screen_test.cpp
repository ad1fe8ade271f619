#include "host/screens/options_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.hpp"

namespace qlv::host {
namespace {

constexpr PlayerNumber P1 = PlayerNumber::P1;
constexpr PlayerNumber P2 = PlayerNumber::P2;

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
  OptionsScreen& screen() { return *dynamic_cast<OptionsScreen*>(host.screens.top_screen()); }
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

TEST_F(OptionsScreenTest, SelectTogglesAManyChoiceRowAndStartSavesEveryRow) {
  press("MenuDown");
  EXPECT_EQ(screen().cursor(P1), 1u);
  press("MenuRight");
  press("Select");
  EXPECT_EQ(screen().rows()[1]->selections(P1), (Selections{false, true}));
  saves.clear();
  press("Start");
  EXPECT_EQ(saves, (std::vector<std::string>{"Speed P1 ", "Extras P1 b"}));
}

TEST_F(OptionsScreenTest, BackSavesNothing) {
  press("MenuDown");
  press("Select");
  saves.clear();
  press("Back");
  EXPECT_TRUE(saves.empty());
}

}  // namespace
}  // namespace qlv::host
