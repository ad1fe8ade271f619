// The service's copy put in a local profile's place: the folder holds one whole profile, the old
// one or the new one, whenever the program stops (a child process killed during the replace), a
// refused archive leaves it as it was, and this device's own entries stay.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/host.hpp"
#include "online/profile_swap.hpp"

namespace qlv {
namespace {

constexpr const char* kSwapDir = "/Save/LocalProfiles/00000001/";
constexpr int kSwapFiles = 40;

// The names of the profile's files beside its settings.
std::string SwapFileName(int i) {
  return "Theme" + std::to_string(i) + " UserPrefs.ini";
}

struct ProfileSwapTest : ::testing::Test {
  host::Host host;
  const std::vector<std::string> keep{"Screenshots", "Quorlavine.ini"};

  // An archive of a profile whose every file says which it is.
  std::string archive(const std::string& mark) {
    const std::string dir = "/Save/Made/" + mark + "/";
    host.files.write(dir + "Editable.ini", "[Editable]\nDisplayName=" + mark + "\n");
    for (int i = 0; i < kSwapFiles; ++i)
      host.files.write(dir + SwapFileName(i), std::string(20000, mark[0]));
    const std::string zip = "/Save/Made/" + mark + ".zip";
    EXPECT_TRUE(host.profiles.ZipProfileDir(dir, zip, {}));
    return zip;
  }
  bool swap(const std::string& zip) {
    return online::SwapInProfile(host.files, host.profiles, kSwapDir, zip, keep);
  }
  // Which whole profile the folder holds ("" when it holds none whole, or a mixture).
  std::string whole() {
    const std::optional<std::string> editable =
        host.files.read(std::string(kSwapDir) + "Editable.ini");
    if (!editable || editable->find('=') == std::string::npos) return "";
    const std::string mark = editable->substr(editable->find('=') + 1, 1);
    for (int i = 0; i < kSwapFiles; ++i)
      if (host.files.read(std::string(kSwapDir) + SwapFileName(i)) != std::string(20000, mark[0]))
        return "";
    return mark;
  }
  bool own_entries_stayed() {
    return host.files.read(std::string(kSwapDir) + "Screenshots/shot.png") == "picture" &&
           host.files.read(std::string(kSwapDir) + "Quorlavine.ini") == "sign-in";
  }
};

TEST_F(ProfileSwapTest, TheNewProfileTakesThePlaceAndThisDevicesOwnEntriesStay) {
  const std::string a = archive("A"), b = archive("B");
  ASSERT_TRUE(swap(a));
  EXPECT_EQ(whole(), "A");
  host.files.write(std::string(kSwapDir) + "Screenshots/shot.png", "picture");
  host.files.write(std::string(kSwapDir) + "Quorlavine.ini", "sign-in");
  host.files.write(std::string(kSwapDir) + "Stale.ini", "only in the old one");
  ASSERT_TRUE(swap(b));
  EXPECT_EQ(whole(), "B");
  EXPECT_TRUE(own_entries_stayed());
  EXPECT_FALSE(host.files.exists(std::string(kSwapDir) + "Stale.ini"));
  EXPECT_FALSE(host.files.exists(online::StagingFolder(kSwapDir)));

  // An archive that doesn't read, or holds no profile, changes nothing.
  host.files.write("/Save/Made/broken.zip", "PK\x03\x04 cut short");
  host.files.write("/Save/Made/Empty/" + SwapFileName(0), "no settings: no profile");
  ASSERT_TRUE(host.profiles.ZipProfileDir("/Save/Made/Empty/", "/Save/Made/empty.zip", {}));
  for (const char* zip : {"/Save/Made/broken.zip", "/Save/Made/empty.zip", "/Save/Made/none.zip"}) {
    EXPECT_FALSE(swap(zip)) << zip;
    EXPECT_EQ(whole(), "B") << zip;
    EXPECT_TRUE(own_entries_stayed()) << zip;
    EXPECT_FALSE(host.files.exists(online::StagingFolder(kSwapDir))) << zip;
  }
}

TEST_F(ProfileSwapTest, AProgramKilledDuringTheReplaceLeavesOneWholeProfile) {
  const std::string a = archive("A"), b = archive("B");
  ASSERT_TRUE(swap(a));
  host.files.write(std::string(kSwapDir) + "Screenshots/shot.png", "picture");
  host.files.write(std::string(kSwapDir) + "Quorlavine.ini", "sign-in");
  std::mt19937 rng(57);
  std::uniform_int_distribution<int> wait_us(500, 40000);
  std::set<std::string> seen;
  for (int round = 0; round < 16; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child replaces the profile over and over, until it is killed.
      for (int i = 0;; ++i) swap(i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string found = whole();
    ASSERT_TRUE(found == "A" || found == "B") << "round " << round;
    ASSERT_TRUE(own_entries_stayed()) << "round " << round;
    seen.insert(found);
  }
  // What the killed replace left beside it goes with the next one.
  ASSERT_TRUE(swap(a));
  EXPECT_EQ(whole(), "A");
  EXPECT_FALSE(host.files.exists(online::StagingFolder(kSwapDir)));
}

}  // namespace
}  // namespace qlv
