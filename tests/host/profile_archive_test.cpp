// Two copies of a profile merged file by file, the archive a profile travels in, and the
// signature a saved profile carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files/profile_merge.hpp"
#include "host/host.hpp"
#include "host/songs/zip_archive.hpp"

namespace qlv::host {
namespace {

// A null text makes an entry without contents, which stands for a file that is there but couldn't
// be read. Texts are copied into strings, so callers may pass c_str() of a temporary that lives
// until the call ends.
ProfileFiles Files(std::initializer_list<std::pair<const char*, const char*>> texts) {
  ProfileFiles files;
  for (const auto& [name, text] : texts)
    files[name] = {true, text ? std::optional<std::string>(text) : std::nullopt};
  return files;
}

// Calories stay the same unless given, so two texts made with different song counts differ in that
// one value.
std::string Stats(int songs, const char* calories = "10") {
  return "[General]\nTotalSongsPlayed=" + std::to_string(songs) +
         "\nCaloriesBurnedToday=" + calories + "\n";
}

std::string Settings(const char* name, const char* weight) {
  return std::string("[Editable]\nDisplayName=") + name + "\nWeightPounds=" + weight + "\n";
}

// The value of a key in a merged (or kept) ini text.
std::string ValueIn(const std::string& text, const std::string& key) {
  // The newline before the key keeps "Speed" from matching inside a longer key that ends in it. It
  // also means a key on the very first line isn't found; the texts here open with a section
  // header.
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  // Skips the newline, the key and the equals sign: in "[G]\nA=5\n" the match for A is at 3, so
  // the value starts at 3 + 1 + 2 = 6. Without a closing newline the value runs to the end of the
  // text.
  const std::size_t start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

// The expected count is here + (there - base), with the gain never below zero and the sum capped
// at 999999999. Without a base the gain can't be told from songs both copies already share, so
// this copy's count stands.
TEST(ProfileMerge, CountsGainWhatTheOtherCopyGainedSinceTheBase) {
  struct Case {
    const char* what;
    int here, there;
    std::optional<int> base;
    int merged;
  };
  // The first row gives 12 + (9 - 5) = 16. In the fifth the gain would be 3 - 5 = -2 and counts as
  // 0; in the last 999999990 + 30 passes the cap.
  const Case cases[] = {
      {"both played since the base", 12, 9, 5, 16},
      {"only this copy played", 12, 5, 5, 12},
      {"only the other copy played", 5, 9, 5, 9},
      {"no base: no count is added", 12, 9, std::nullopt, 12},
      {"the other copy went below the base: nothing is taken away", 12, 3, 5, 12},
      {"the sum stops where the count is read back", 999999990, 30, 0, 999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string settings = Settings("Ana", "150");
    const ProfileFiles here =
        Files({{"Editable.ini", settings.c_str()}, {"Stats.ini", Stats(c.here).c_str()}});
    const ProfileFiles there =
        Files({{"Editable.ini", settings.c_str()}, {"Stats.ini", Stats(c.there).c_str()}});
    const ProfileFiles base =
        c.base ? Files({{"Editable.ini", settings.c_str()}, {"Stats.ini", Stats(*c.base).c_str()}})
               : ProfileFiles{};
    // A null pointer means there is no base, which is not the same as passing a base without
    // files.
    const ProfileFilesMerge m = MergeProfileFiles(here, there, c.base ? &base : nullptr);
    ASSERT_TRUE(m.result.ok) << m.result.why;
    // A file that needs no change may be missing from the write list; the value this copy already
    // has is then the merged one.
    const std::string stats = m.write.count("Stats.ini") ? m.write.at("Stats.ini") : Stats(c.here);
    EXPECT_EQ(ValueIn(stats, "TotalSongsPlayed"), std::to_string(c.merged));
  }
}

// A three-way merge by key: the other copy's value wins only where this copy still equals the
// base. When both moved away from it, or no base tells who did, this copy's value stays.
TEST(ProfileMerge, ASettingStaysUnlessOnlyTheOtherCopyChangedIt) {
  struct Case {
    const char* what;
    const char* here;
    const char* there;
    const char* base;  // null: no base
    const char* merged;
  };
  const Case cases[] = {
      {"only the other copy changed it", "150", "160", "150", "160"},
      {"only this copy changed it", "170", "150", "150", "170"},
      {"both changed it: this copy's stays", "170", "160", "150", "170"},
      {"no base: this copy's stays", "170", "160", nullptr, "170"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProfileFiles here = Files({{"Editable.ini", Settings("Ana", c.here).c_str()}});
    const ProfileFiles there = Files({{"Editable.ini", Settings("Ana", c.there).c_str()}});
    // The "0" only fills the text when a row has no base; the merge is then given null and doesn't
    // see it.
    const ProfileFiles base =
        Files({{"Editable.ini", Settings("Ana", c.base ? c.base : "0").c_str()}});
    const ProfileFilesMerge m = MergeProfileFiles(here, there, c.base ? &base : nullptr);
    ASSERT_TRUE(m.result.ok);
    const std::string text =
        m.write.count("Editable.ini") ? m.write.at("Editable.ini") : Settings("Ana", c.here);
    EXPECT_EQ(ValueIn(text, "WeightPounds"), c.merged);
  }
  // A setting only the other copy has is taken; the theme's settings merge the same way.
  const ProfileFiles here = Files({{"Editable.ini", "[Editable]\nDisplayName=Ana\n"},
                                   {"Quorlavine UserPrefs.ini", "[Quorlavine]\nSpeed=2\n"}});
  const ProfileFiles there = Files({{"Editable.ini", "[Editable]\nDisplayName=Ana\nGoalType=1\n"},
                                    {"Quorlavine UserPrefs.ini", "[Quorlavine]\nSpeed=3\n"}});
  const ProfileFiles base = Files({{"Editable.ini", "[Editable]\nDisplayName=Ana\n"},
                                   {"Quorlavine UserPrefs.ini", "[Quorlavine]\nSpeed=2\n"}});
  const ProfileFilesMerge m = MergeProfileFiles(here, there, &base);
  ASSERT_TRUE(m.result.ok);
  // Reading with at() also demands that the file is in the write list: it throws if the merge left
  // the file out, and the test fails.
  EXPECT_EQ(ValueIn(m.write.at("Editable.ini"), "GoalType"), "1");
  EXPECT_EQ(ValueIn(m.write.at("Quorlavine UserPrefs.ini"), "Speed"), "3");
}

std::string ScoresJson(const std::vector<std::pair<const char*, double>>& scores) {
  std::string list;
  for (const auto& [name, dp] : scores)
    list += std::string(list.empty() ? "" : ",") + "{\"Name\":\"" + name +
            "\",\"PercentDP\":" + std::to_string(dp) + "}";
  return "{\"Charts\":[{\"Song\":\"Night\",\"StepsType\":\"dance-single\",\"Difficulty\":\"Hard\","
         "\"Description\":\"\",\"Scores\":[" +
         list + "]}]}";
}

// Four scores go in and three come out, because the 0.5 by ANA is the same in both copies. The
// best comes first whichever copy it is from: 0.95 from the other, then 0.9 from this one.
TEST(ProfileMerge, HighScoresOfBothAreJoinedBestFirstEachOnce) {
  const std::string mine = ScoresJson({{"ANA", 0.9}, {"ANA", 0.5}});
  const std::string theirs = ScoresJson({{"ANA", 0.95}, {"ANA", 0.5}});
  const ProfileFilesMerge m = MergeProfileFiles(
      Files({{"Editable.ini", "[Editable]\n"}, {"HighScores.json", mine.c_str()}}),
      Files({{"Editable.ini", "[Editable]\n"}, {"HighScores.json", theirs.c_str()}}), nullptr);
  ASSERT_TRUE(m.result.ok);
  std::string why;
  const auto lists = ReadHighScores(m.write.at("HighScores.json"), why);
  ASSERT_TRUE(lists);
  const auto& list = lists->begin()->second;
  // Has to stop the test on a wrong size, since the lines below index the list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_DOUBLE_EQ(list[0].percent_dp, 0.95);
  EXPECT_DOUBLE_EQ(list[1].percent_dp, 0.9);
  EXPECT_DOUBLE_EQ(list[2].percent_dp, 0.5);
}

// The reason tells which side failed, and a failed merge must hand back nothing to write, so a
// caller can't store half a result.
TEST(ProfileMerge, ACopyThatDoesNotReadIsNamed) {
  const char* ok = "[Editable]\nDisplayName=Ana\n";
  struct Case {
    const char* what;
    ProfileFiles here, there;
    const char* why;
  };
  // Each row spoils one side only, so the reason can be pinned to it. Editable.ini is required in
  // both copies; stats and scores may be missing, but if present they must parse.
  const Case cases[] = {
      {"the other copy has no settings", Files({{"Editable.ini", ok}}),
       Files({{"Stats.ini", "[General]\n"}}), profile_merge::kUnreadableThere},
      {"the other copy's stats don't read", Files({{"Editable.ini", ok}}),
       Files({{"Editable.ini", ok}, {"Stats.ini", "[General\nno"}}),
       profile_merge::kUnreadableThere},
      {"the other copy's scores don't read", Files({{"Editable.ini", ok}}),
       Files({{"Editable.ini", ok}, {"HighScores.json", "[1,2"}}), profile_merge::kUnreadableThere},
      {"the other copy's file couldn't be read", Files({{"Editable.ini", ok}}),
       Files({{"Editable.ini", nullptr}}), profile_merge::kUnreadableThere},
      {"this copy has no settings", Files({}), Files({{"Editable.ini", ok}}),
       profile_merge::kUnreadableHere},
      {"this copy's stats don't read", Files({{"Editable.ini", ok}, {"Stats.ini", "x\n[y"}}),
       Files({{"Editable.ini", ok}, {"Stats.ini", "[General]\n"}}), profile_merge::kUnreadableHere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProfileFilesMerge m = MergeProfileFiles(c.here, c.there, nullptr);
    EXPECT_FALSE(m.result.ok);
    EXPECT_EQ(m.result.why, c.why);
    EXPECT_TRUE(m.write.empty());
  }
}

// GoogleTest builds a new fixture, and with it a new Host, for each test, then runs SetUp. Both
// ini files a profile travels with are laid down there, beside two entries that belong to the
// machine: Quorlavine.ini and the Screenshots folder. The dir path ends in a slash because file
// names are appended to it directly.
struct ProfileArchives : ::testing::Test {
  Host host;
  const std::string dir = "/Save/Quorlavine/RemoteProfiles/anna/Profile/";
  const std::string zip = "/Save/Quorlavine/RemoteProfiles/anna/take.zip";
  void SetUp() override {
    ASSERT_TRUE(host.files.write(dir + "Editable.ini", Settings("Anna", "150")));
    ASSERT_TRUE(host.files.write(dir + "Stats.ini", Stats(4)));
    ASSERT_TRUE(host.files.write(dir + "Quorlavine.ini", "[Keys]\nSecret=1\n"));
    ASSERT_TRUE(host.files.write(dir + "Screenshots/one.png", "png"));
  }
  std::vector<std::string> names(const std::string& folder) { return host.files.list(folder); }
};

TEST_F(ProfileArchives, AProfileTravelsWithItsOwnFilesAndReplacingKeepsTheMachinesOwn) {
  // One name is a file and the other a folder; leaving out the folder leaves out what is in it.
  const std::vector<std::string> leave_out = {"Quorlavine.ini", "Screenshots"};
  ASSERT_TRUE(host.profiles.ZipProfileDir(dir, zip, leave_out));
  const ZipRead read = ReadZip(*host.files.read(zip), 1 << 20);
  ASSERT_FALSE(read.refusal);
  std::vector<std::string> zipped;
  for (const ZipEntry& e : read.entries) zipped.push_back(e.name);
  EXPECT_EQ(zipped, (std::vector<std::string>{"Editable.ini", "Stats.ini"}));

  // The service's copy in this one's place: the machine's own entries stay (any case).
  const std::string other = "/Save/Downloads/other.zip";
  ASSERT_TRUE(
      host.files.write(other, WriteZip({{"Editable.ini", Settings("Anna", "170"), false, true}})));
  // The archive replaces the profile rather than being laid over it: Stats.ini isn't in the
  // archive or among the names to keep, so it is gone afterwards.
  ASSERT_TRUE(host.profiles.UnzipProfile(other, dir, {"quorlavine.ini", "SCREENSHOTS"}));
  EXPECT_EQ(names(dir),
            (std::vector<std::string>{"Editable.ini", "Quorlavine.ini", "Screenshots"}));
  EXPECT_EQ(ValueIn(*host.files.read(dir + "Editable.ini"), "WeightPounds"), "170");
  // Unpacked afresh: nothing of the folder before stays.
  ASSERT_TRUE(host.profiles.UnzipProfile(other, dir, {}));
  EXPECT_EQ(names(dir), (std::vector<std::string>{"Editable.ini"}));
}

// Every archive in the table also carries a valid Editable.ini with weight 170, while the folder
// holds 150. Unpacking entry by entry and stopping at the bad one would therefore show as a
// changed file.
TEST_F(ProfileArchives, AHostileArchiveIsRefusedWholeAndTheLocalCopyStays) {
  const std::string good = Settings("Anna", "170");
  struct Case {
    const char* what;
    std::vector<ZipWriteEntry> entries;
  };
  const Case cases[] = {
      {"a name that climbs", {{"Editable.ini", good}, {"../Editable.ini", good}}},
      {"an absolute name", {{"Editable.ini", good}, {"/Save/Preferences.ini", good}}},
      {"a link", {{"Editable.ini", good}, {"Stats.ini", "/etc/passwd", true}}},
      {"the sign-ins file", {{"Editable.ini", good}, {"Quorlavine.ini", "[Keys]\n"}}},
      {"the game's own settings", {{"Editable.ini", good}, {"Preferences.ini", "[Options]\n"}}},
      {"a file in a folder", {{"Editable.ini", good}, {"Songs/song.ini", "x"}}},
      {"a name the profile has no such file of", {{"Editable.ini", good}, {"notes.txt", "x"}}},
      {"past the size cap",
       {{"Editable.ini", good},
        {"Stats.ini", std::string(HostProfiles::kMostArchiveBytes + 1, '0')}}},
  };
  const std::string before = *host.files.read(dir + "Editable.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(host.files.write(zip, WriteZip(c.entries)));
    EXPECT_FALSE(host.profiles.UnzipProfile(zip, dir, {"Quorlavine.ini", "Screenshots"}));
    // Tried again with nothing to keep, so the refusal can't hang on the bad name being in the
    // keep list.
    EXPECT_FALSE(host.profiles.UnzipProfile(zip, dir, {}));
    EXPECT_EQ(*host.files.read(dir + "Editable.ini"), before);
    EXPECT_EQ(names(dir), (std::vector<std::string>{"Editable.ini", "Quorlavine.ini", "Screenshots",
                                                    "Stats.ini"}));
    // This is where "../Editable.ini" would land, one level above the Profile folder.
    EXPECT_FALSE(host.files.exists("/Save/Quorlavine/RemoteProfiles/anna/Editable.ini"));
  }
  std::vector<ZipWriteEntry> many;
  // The <= makes one entry more than the cap allows. The number in each name keeps them distinct.
  for (std::size_t i = 0; i <= HostProfiles::kMostArchiveEntries; ++i)
    many.push_back({"n" + std::to_string(i) + " UserPrefs.ini", good});
  ASSERT_TRUE(host.files.write(zip, WriteZip(many)));
  EXPECT_FALSE(host.profiles.UnzipProfile(zip, dir, {}));
  EXPECT_EQ(*host.files.read(dir + "Editable.ini"), before);
}

// Follows the signature through its states: none on files written by hand, signed after a save,
// altered once a file changes behind the save, and signed again by the next save.
TEST_F(ProfileArchives, AFolderLoadedAsAProfileIsSignedAtItsSaveAndAChangeShows) {
  const std::string fresh = "/Save/Quorlavine/RemoteProfiles/bo/Profile/";
  EXPECT_EQ(host.profiles.GetProfileDirSignature(dir), profile_signature::kNone);
  host.game.join_player(PlayerNumber::P1);
  // The folder doesn't exist yet, so loading it has to create the profile and give it the name
  // passed in.
  ASSERT_TRUE(host.profiles.LoadProfileFromDir(PlayerNumber::P1, fresh, "Bo"));
  EXPECT_TRUE(host.files.exists(fresh + "Editable.ini"));  // a fresh profile
  EXPECT_EQ(host.game.profile(PlayerNumber::P1)->dir, fresh);
  EXPECT_EQ(host.game.profile(PlayerNumber::P1)->display_name, "Bo");
  ASSERT_TRUE(host.profiles.save_player(PlayerNumber::P1));
  EXPECT_EQ(host.profiles.GetProfileDirSignature(fresh), profile_signature::kSigned);
  ASSERT_TRUE(host.files.write(fresh + "Stats.ini", Stats(999)));
  EXPECT_EQ(host.profiles.GetProfileDirSignature(fresh), "Altered");
  ASSERT_TRUE(host.profiles.save_player(PlayerNumber::P1));
  EXPECT_EQ(host.profiles.GetProfileDirSignature(fresh), profile_signature::kSigned);
}

// The song count shows that all three folders are read: 4 here, 7 incoming and 2 in the base give
// 4 + (7 - 2) = 9.
TEST_F(ProfileArchives, AMergeWritesThisFoldersFilesAndLeavesItsOtherEntriesAlone) {
  const std::string from = "/Save/Quorlavine/RemoteProfiles/anna/Incoming/";
  const std::string base = "/Save/Quorlavine/RemoteProfiles/anna/Base/";
  ASSERT_TRUE(host.files.write(from + "Editable.ini", Settings("Anna", "150")));
  ASSERT_TRUE(host.files.write(from + "Stats.ini", Stats(7)));
  ASSERT_TRUE(host.files.write(base + "Editable.ini", Settings("Anna", "150")));
  ASSERT_TRUE(host.files.write(base + "Stats.ini", Stats(2)));
  const ProfileDirMerge m = host.profiles.MergeProfileDirInto(dir, from, base, {"Quorlavine.ini"});
  ASSERT_TRUE(m.ok) << m.why;
  EXPECT_EQ(ValueIn(*host.files.read(dir + "Stats.ini"), "TotalSongsPlayed"), "9");
  EXPECT_EQ(*host.files.read(dir + "Quorlavine.ini"), "[Keys]\nSecret=1\n");
  // An empty base path is allowed, but a source folder without a profile is reported as the other
  // copy being unreadable.
  EXPECT_EQ(host.profiles.MergeProfileDirInto(dir, "/Save/nowhere/", "", {}).why,
            profile_merge::kUnreadableThere);
}

TEST_F(ProfileArchives, ALocalProfileReadAgainIsWhatTheSidePlayingItHoldsFromThen) {
  const std::optional<ProfileInfo> bo = host.profiles.create("Bo");
  ASSERT_TRUE(bo);
  host.game.join_player(PlayerNumber::P1);
  // The profile is chosen and loaded before its file changes on disk, so the side already holds
  // the old values in memory.
  host.profiles.choose(PlayerNumber::P1, bo);
  host.profiles.load_players();
  ASSERT_TRUE(host.files.write(bo->dir + "Stats.ini", Stats(42)));  // as a fetch brings it
  // Writing the file alone doesn't reach the loaded profile; it still has the count of 0 it was
  // created with until the reload.
  EXPECT_EQ(host.game.profile(PlayerNumber::P1)->total_songs, 0);
  ASSERT_TRUE(host.profiles.ReloadLocalProfile(bo->id));
  EXPECT_EQ(host.game.profile(PlayerNumber::P1)->total_songs, 42);
  EXPECT_EQ(host.game.profile(PlayerNumber::P1)->dir, bo->dir);
  // An id that no profile has makes the reload return false.
  EXPECT_FALSE(host.profiles.ReloadLocalProfile("99999999"));
}

}  // namespace
}  // namespace qlv::host
