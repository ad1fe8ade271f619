// A save killed at any moment leaves the old settings file or the new one, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "players/profile_settings.hpp"
#include "players_fixture.hpp"

namespace qlv {
namespace {

using SettingsKill = PlayersTest;

// Kept options whose text is long enough that a kill often lands in the middle of a write.
PlayerOptions Kept(char fill) {
  PlayerOptions o;
  o.noteskin = std::string(400000, fill);
  return o;
}

TEST_F(SettingsKill, AKilledSaveLeavesTheOldFileOrTheNew) {
  const ProfileInfo ana = *host.profiles.find_or_create("Ana");
  host.game.set_profile(P1, ana);
  const std::string path = SettingsPath(sys, ana.dir);
  auto save_as = [&](char fill) {
    sys.player(P1).KeptOptions = Kept(fill);
    ASSERT_TRUE(SaveProfileCustom(sys, ana, ana.dir));
  };
  save_as('b');
  const std::string b = *host.files.read(path);
  save_as('a');
  const std::string a = *host.files.read(path);
  ASSERT_NE(a, b);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        sys.player(P1).KeptOptions = Kept(i % 2 ? 'a' : 'b');
        SaveProfileCustom(sys, ana, ana.dir);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 700 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto text = host.files.read(path);
    ASSERT_TRUE(text) << "round " << round;
    EXPECT_TRUE(*text == a || *text == b) << "round " << round << ": " << text->size() << " bytes";
  }
}

}  // namespace
}  // namespace qlv
