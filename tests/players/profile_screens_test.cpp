/*
 * Runs the load and save screens on the host and looks at what they leave behind: the players'
 * modifiers, the engine's options and the files written. A test sets up state, lets run_on() take
 * one screen to its end, and then compares.
 */
#include "players/profile_screens.hpp"

#include <gtest/gtest.h>

#include <string>

#include "players/profile_settings.hpp"
#include "players_fixture.hpp"

namespace qlv {
namespace {

struct ProfileScreens : PlayersTest {
  void run_on(const std::string& screen) {
    host.theme.set_metric(screen, "NextScreen", Value("ScreenSelectMusic"));
    // The host's own continuing is put off for 30 seconds.
    host.theme.set_metric(screen, "ContinueAfter", Value(30));  // only the layers continue
    host.screens.set_new_screen(screen);
    run_until(
        screen + " to go", [&] { return top_screen() != screen; }, 120);
    EXPECT_EQ(top_screen(), "ScreenSelectMusic") << screen;
  }
};

TEST_F(ProfileScreens, TheLoadGivesAGuestTheDefaultsAndPutsEveryOptionIntoEffect) {
  const ProfileInfo ana = *host.profiles.find_or_create("Ana");
  ASSERT_TRUE(host.files.write(SettingsPath(sys, ana.dir),
                               "[Quorlavine]\nSpeedModType=C\nSpeedMod=450\nMini=20%\n"));
  host.profiles.choose(P1, ana);
  mods(P2).Mini = "50%";  // whoever played that side before
  mods(P2).SpeedMod = 700;
  run_on("ScreenProfileLoad");
  EXPECT_EQ(mods(P1).SpeedMod, 450);
  EXPECT_EQ(engine(P1).speed_type, 'C');
  // The percentage in the settings reaches the engine as a fraction: 20% becomes 0.2.
  EXPECT_EQ(engine(P1).amount("Mini"), 0.2);
  EXPECT_EQ(mods(P2).Mini, "0%");
  EXPECT_EQ(mods(P2).SpeedMod, 250);
  EXPECT_EQ(engine(P2).speed_type, 'M');
  EXPECT_EQ(engine(P2).speed, 250);
}

TEST_F(ProfileScreens, TheSavesWriteThePlayersAndAtTheEndTheMachine) {
  const ProfileInfo ana = *host.profiles.find_or_create("Ana");
  host.profiles.choose(P1, ana);
  run_on("ScreenProfileLoad");
  // Changed after the load, which would have replaced it with the stored settings.
  mods(P1).ErrorBar = "Colorful";
  run_on("ScreenProfileSave");
  EXPECT_NE(host.files.read(SettingsPath(sys, ana.dir))->find("ErrorBar=Colorful"),
            std::string::npos);
  // Saving the players leaves the machine's file alone; it appears after the summary's save.
  EXPECT_FALSE(host.files.exists("/Save/MachineProfile/Stats.ini"));
  run_on("ScreenProfileSaveSummary");
  EXPECT_TRUE(host.files.exists("/Save/MachineProfile/Stats.ini"));
}

}  // namespace
}  // namespace qlv
