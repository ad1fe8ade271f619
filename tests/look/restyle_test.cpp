/*
 * Loads the system with the look's load steps and checks what the restyle leaves behind: the
 * colour lists, the colour functions and the theme preferences. Preferences are written to a file
 * in the host's save folder before the load, and the result is read back both through the system
 * and from that file. Reloads are part of the checks, because the restyle has to hold after them
 * and must not write again without need.
 */
#include "look/restyle.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "look/look.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;
using Look::Colors;

struct RestyleTest : ::testing::Test {
  // The steps have to be registered before a test calls load, so the constructor does it and
  // leaves the load itself to the test, which may first write a preferences file.
  RestyleTest() { RegisterLookLoadSteps(sys); }
  fs::path prefs_file() const { return fs::path(host.save_dir()) / "ThemePrefs.ini"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before load
  // reads it.
  void write_prefs(const std::string& text) const { std::ofstream(prefs_file()) << text; }
  std::string read_prefs() const {
    std::ifstream in(prefs_file());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Copied into strings so that it compares directly with the table's lists.
  std::vector<std::string> wheel() const {
    return {Look::ColorWheel.begin(), Look::ColorWheel.end()};
  }

  // Declared before sys, which is built from its services: members are made in this order and
  // destroyed in reverse, so the host outlives the system.
  host::Host host;
  System sys{host.services()};
};

TEST_F(RestyleTest, BothColourListsAreTheWheelAfterEveryLoad) {
  sys.load();
  EXPECT_EQ(sys.tl().Colors, wheel());
  EXPECT_EQ(sys.tl().DecorativeColors, wheel());
  EXPECT_EQ(GetHexColor(sys, Value(13)), ColorFromHex("#2fe6ff"));
  EXPECT_EQ(GetHexColor(sys, Value(12)), ColorFromHex("#2fd6c8"));
  // The third argument picks the decorative list instead of the main one.
  EXPECT_EQ(GetHexColor(sys, Value(4), true), ColorFromHex("#8f4dff"));

  // A reload builds the table again with the base theme's lists; the restyle runs again.
  sys.reload();
  EXPECT_EQ(sys.tl().Colors, wheel());
  EXPECT_EQ(sys.tl().DecorativeColors, wheel());
}

TEST_F(RestyleTest, DifficultyColours) {
  sys.load();
  struct Case {
    // The name works with or without its Difficulty_ prefix, as the two Medium cases show. Edit
    // and Difficulty_Invalid have no colour of the look and share one grey.
    const char* difficulty;
    Color color;
  };
  const Case cases[] = {
      {"Difficulty_Beginner", Colors.Cyan},
      {"Difficulty_Easy", Colors.Green},
      {"Difficulty_Medium", Colors.Gold},
      {"Difficulty_Hard", Colors.Pink},
      {"Difficulty_Challenge", Colors.Violet},
      {"Medium", Colors.Gold},
      {"Difficulty_Edit", ColorFromHex("#B4B7BA")},
      {"", ColorFromHex("#B4B7BA")},
      {"Difficulty_Invalid", ColorFromHex("#B4B7BA")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sys.functions.call(fn::DifficultyColor, c.difficulty), c.color) << c.difficulty;
}

TEST_F(RestyleTest, PlayerCurrentAccentAndBanner) {
  sys.load();
  EXPECT_EQ(sys.functions.call(fn::PlayerColor, PlayerNumber::P1), Colors.Cyan);
  EXPECT_EQ(sys.functions.call(fn::PlayerColor, PlayerNumber::P2), Colors.Magenta);
  // No player gives plain white, not the colour of either player.
  EXPECT_EQ(sys.functions.call(fn::PlayerColor, std::nullopt), (Color{1, 1, 1, 1}));
  EXPECT_EQ(sys.functions.call(fn::GetCurrentColor), Colors.Blue);
  EXPECT_EQ(sys.functions.call(fn::MultiplayerAccentColor), Colors.Blue);
  EXPECT_TRUE(sys.functions.call(fn::GetFallbackBanner)
                  .ends_with("/Graphics/_Quorlavine/Banner (doubleres).png"));
  // The restyle's definitions are overrides: a stock definition registered later stays behind.
  sys.functions.define_default(fn::GetCurrentColor, [] { return Color{0, 0, 0, 1}; });
  EXPECT_EQ(sys.functions.call(fn::GetCurrentColor), Colors.Blue);
}

TEST_F(RestyleTest, AnotherVisualStyleGivesWayToTheOneLook) {
  write_prefs(
      "[Quorlavine]\nVisualStyle=Bears\nRainbowMode=true\nAllowScreenSelectColor=true\n"
      "TouchMenuButtonsChosen=true\n");
  sys.load();
  EXPECT_EQ(GetThemePref(sys, "VisualStyle"), Value("Rarovovaz"));
  EXPECT_EQ(GetThemePref(sys, "RainbowMode"), Value(false));
  EXPECT_EQ(GetThemePref(sys, "AllowScreenSelectColor"), Value(false));
  // The preferences in memory were right above; the file is read as well to show that the change
  // was saved during the load.
  const std::string file = read_prefs();
  EXPECT_NE(file.find("VisualStyle=Rarovovaz"), std::string::npos) << file;
  EXPECT_NE(file.find("RainbowMode=false"), std::string::npos) << file;
  EXPECT_NE(file.find("AllowScreenSelectColor=false"), std::string::npos) << file;
}

TEST_F(RestyleTest, TheOneLookAlreadyInPlaceWritesNothing) {
  write_prefs(
      "[Quorlavine]\nVisualStyle=Rarovovaz\nRainbowMode=false\nAllowScreenSelectColor=false\n"
      "TouchMenuButtonsChosen=true\n");
  sys.load();
  // A preference is saved only where it differs from the wanted value, so a file that already
  // agrees costs no write on load or on reload.
  EXPECT_EQ(host.theme_prefs.write_count(), 0);
  sys.reload();
  EXPECT_EQ(host.theme_prefs.write_count(), 0);
}

}  // namespace
}  // namespace qlv
