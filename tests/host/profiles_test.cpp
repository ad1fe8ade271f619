/*
 * Exercises the local profile store through a full Host: making, listing, loading, saving,
 * counting songs, editing, removing and ordering. Some tests keep to the Host's default /Save
 * tree; others point save_dir at a temporary folder, so they can plant links and broken files
 * there or open a second Host on the same data. For play the order is join_player, choose,
 * load_players, after which host.game.profile gives the side's profile, or nothing for a guest.
 * Files are often changed while a Host is running and the next call must see the change, so the
 * store has to go back to the disk.
 */
#include "host/files/profiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

TEST(HostProfiles, LocalProfilesLiveInFoldersUnderTheSaveFolder) {
  Host host;
  auto ana = host.profiles.find_or_create("Ana");
  auto bo = host.profiles.find_or_create("Bo");
  ASSERT_TRUE(ana && bo);
  EXPECT_EQ(ana->dir, "/Save/LocalProfiles/00000000/");
  EXPECT_EQ(bo->dir, "/Save/LocalProfiles/00000001/");
  EXPECT_TRUE(host.files.exists("/Save/LocalProfiles/00000000/Editable.ini"));
  EXPECT_EQ(host.profiles.find_or_create("Ana")->dir, ana->dir);  // found, not made again
  const auto all = host.profiles.local_profiles();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].display_name, "Bo");
  EXPECT_TRUE(all[1].persistent);
}

// Profile folders and files that are links: one that stays in the save folder is read, one
// that leads out of it is not, and a folder in a profile's file's place reads as no file.
TEST(HostProfiles, LinkedProfileFoldersAndFilesAreReadOnlyWhenTheyStayInTheSaveFolder) {
  namespace fs = std::filesystem;
  // Two separate folders, so a link from one into the other really leaves the save folder.
  const tests::TempFolder save("qlv-profile-links");
  const tests::TempFolder outside("qlv-profile-outside");
  const fs::path profiles = save.path() / "LocalProfiles";
  // Each profile written gets its own song count, 1, 2 or 3, so a count read back tells which
  // folder it came from.
  auto write = [](const fs::path& dir, const std::string& name, int songs) {
    fs::create_directories(dir);
    std::ofstream(dir / "Editable.ini") << "[Editable]\nDisplayName=" << name << "\n";
    std::ofstream(dir / "Stats.ini") << "[General]\nTotalSongsPlayed=" << songs << "\n";
  };
  write(profiles / "00000000", "Plain", 1);
  // Kept lies beside LocalProfiles but still under the save folder. Reading it as 00000001 shows
  // that the limit is the save folder, not the profiles folder.
  write(save.path() / "Kept" / "Inside", "Inside", 2);
  fs::create_directory_symlink(save.path() / "Kept" / "Inside", profiles / "00000001");
  write(outside.path() / "Away", "Away", 3);
  fs::create_directory_symlink(outside.path() / "Away", profiles / "00000002");
  // Files that are links: the name's inside the save folder, the count's outside it.
  fs::create_directories(profiles / "00000003");
  // This link leads to Plain's own file, so 00000003 shows the name "Plain" too. Its count link
  // leads outside, so it reads 0 and not Away's 3.
  fs::create_symlink(profiles / "00000000" / "Editable.ini",
                     profiles / "00000003" / "Editable.ini");
  fs::create_symlink(outside.path() / "Away" / "Stats.ini", profiles / "00000003" / "Stats.ini");
  // Makes Editable.ini itself a folder. The profile is still listed, with an empty name and no
  // songs.
  fs::create_directories(profiles / "00000004" / "Editable.ini");
  HostOptions options;
  options.save_dir = save.string();
  Host host(options);
  struct Case {
    const char* id;
    const char* name;
    int songs;
  };
  // Five ids were set up but four are expected: 00000002 is itself a link that leads outside, so
  // it is left out altogether instead of being listed with empty fields.
  const Case cases[] = {{"00000000", "Plain", 1},
                        {"00000001", "Inside", 2},
                        {"00000003", "Plain", 0},
                        {"00000004", "", 0}};
  const auto all = host.profiles.local_profiles();
  // Has to stop the test on a mismatch, because the loop indexes cases by the positions in all.
  ASSERT_EQ(all.size(), std::size(cases));
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(all[i].id, cases[i].id);
    EXPECT_EQ(all[i].display_name, cases[i].name);
    EXPECT_EQ(all[i].total_songs, cases[i].songs);
  }
  // Read for a visit, each folder once: the same profiles, the names in each folder, and the
  // files asked for read the same checked way. A name that is not a plain file name, or a file
  // the folder does not hold, reads as none.
  struct Visit {
    std::vector<std::string> entries;
    std::optional<std::string> stats;
  };
  // Names and contents are separate answers. The third folder still lists Stats.ini among its
  // entries, though the link leads outside and its text comes back as none.
  const Visit visits[] = {{{"Editable.ini", "Stats.ini"}, "[General]\nTotalSongsPlayed=1\n"},
                          {{"Editable.ini", "Stats.ini"}, "[General]\nTotalSongsPlayed=2\n"},
                          {{"Editable.ini", "Stats.ini"}, std::nullopt},
                          {{"Editable.ini"}, std::nullopt}};
  // The files in a summary come back in the order asked for, one slot per name, with an empty slot
  // where nothing could be read. The last name leads to a file that does exist when followed from
  // 00000003, so its empty slot means the name was turned down and not that the file was missing.
  const auto summaries =
      host.profiles.local_profile_summaries({"Stats.ini", "Missing.ini", "../00000000/Stats.ini"});
  ASSERT_EQ(summaries.size(), std::size(visits));
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(summaries[i].profile.id, all[i].id);
    EXPECT_EQ(summaries[i].profile.display_name, all[i].display_name);
    EXPECT_EQ(summaries[i].profile.total_songs, all[i].total_songs);
    EXPECT_EQ(summaries[i].entries, visits[i].entries);
    ASSERT_EQ(summaries[i].files.size(), 3u);
    EXPECT_EQ(summaries[i].files[0], visits[i].stats);
    EXPECT_FALSE(summaries[i].files[1]);
    EXPECT_FALSE(summaries[i].files[2]);
  }
}

TEST(HostProfiles, ANameThatCannotBeADisplayNameMakesNoProfile) {
  Host host;
  // Spaces and tabs at the ends are trimmed, as the next test shows, but a carriage return at the
  // end is not: "cr\r" is refused, not shortened to "cr".
  for (const char* name : {"", "two\nlines", "cr\r"})
    EXPECT_FALSE(host.profiles.find_or_create(name));
  EXPECT_TRUE(host.profiles.local_profiles().empty());
}

TEST(HostProfiles, ANameFindsTheSameProfileHoweverItIsPaddedAndAcrossRuns) {
  const tests::TempFolder save("qlv-profile-names");
  HostOptions options;
  options.save_dir = save.string();
  std::string dir;
  {
    // This Host ends with its scope, so the ones below can know of Ana only from what is on disk.
    Host host(options);
    auto ana = host.profiles.find_or_create("  Ana\t");
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->display_name, "Ana");
    dir = ana->dir;
  }
  // The padded, plain and differently padded forms must all lead to the one folder. The size check
  // catches a name compared before trimming, which would make a second Ana.
  for (const char* name : {"  Ana\t", "Ana", " Ana "}) {
    SCOPED_TRACE(name);
    Host host(options);
    EXPECT_EQ(host.profiles.find_or_create(name)->dir, dir);
    ASSERT_EQ(host.profiles.local_profiles().size(), 1u);
    EXPECT_EQ(host.profiles.local_profiles()[0].display_name, "Ana");
  }
  // A name that is only blanks is no name.
  Host host(options);
  EXPECT_FALSE(host.profiles.find_or_create(" \t "));
}

TEST(HostProfiles, ANewProfilesIdStaysEightDigits) {
  struct Case {
    std::vector<const char*> taken;
    std::string made;  // empty: none can be made
  };
  // A new id is one past the highest taken, so gaps stay open: with 0 and 7 taken comes 8, not 1.
  // Once 99999999 is taken there is no eight-digit number after it, and the lowest free id is
  // used: 00000000 in the second row, 00000002 in the third.
  for (const Case& c : {Case{{"00000000", "00000007"}, "00000008"}, Case{{"99999999"}, "00000000"},
                        Case{{"00000000", "00000001", "99999999"}, "00000002"}}) {
    SCOPED_TRACE(c.made);
    const tests::TempFolder save("qlv-profile-ids");
    for (const char* id : c.taken) {
      std::filesystem::create_directories(save.path() / "LocalProfiles" / id);
      std::ofstream(save.path() / "LocalProfiles" / id / "Editable.ini")
          << "[Editable]\nDisplayName=P" << id << "\n";
    }
    HostOptions options;
    options.save_dir = save.string();
    Host host(options);
    auto made = host.profiles.find_or_create("New");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, c.made);
    // One more than were planted: the new profile replaced none of them.
    EXPECT_EQ(host.profiles.local_profiles().size(), c.taken.size() + 1);
  }
  // A file in an id's place is no profile, but its id is still taken: the new profile goes on.
  const tests::TempFolder save("qlv-profile-ids");
  // This folder is empty, without an Editable.ini, yet its id counts as taken as well.
  std::filesystem::create_directories(save.path() / "LocalProfiles" / "00000000");
  std::ofstream(save.path() / "LocalProfiles" / "00000001") << "not a folder";
  HostOptions options;
  options.save_dir = save.string();
  Host host(options);
  const auto made = host.profiles.create("New");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->id, "00000002");
}

TEST(HostProfiles, TheLoadGivesEachHumanSideItsChoiceAndRunsTheHook) {
  Host host;
  std::vector<std::string> loaded, saved;
  // Both hooks write into the vectors by reference, so the vectors have to live as long as the
  // hooks can be called. The save hook returns false for the name "Fails", which is how a failed
  // save is staged further down.
  auto hooks = host.profiles.set_hooks({[&](const ProfileInfo& p, const std::string& dir) {
                                          loaded.push_back(p.display_name + "@" + dir);
                                          return true;
                                        },
                                        [&](const ProfileInfo& p, const std::string&) {
                                          saved.push_back(p.display_name);
                                          return p.display_name != "Fails";
                                        }});
  host.game.join_player(P1);
  host.game.join_player(P2);
  // Player 2 joins but is given no choice. That makes the side a guest, and the load hook is not
  // called for it, so loaded holds one entry for two joined sides.
  host.profiles.choose(P1, host.profiles.find_or_create("Ana"));
  host.profiles.load_players();
  EXPECT_EQ(loaded, (std::vector<std::string>{"Ana@/Save/LocalProfiles/00000000/"}));
  ASSERT_TRUE(host.game.profile(P1));
  EXPECT_FALSE(host.game.profile(P2));  // a guest
  EXPECT_TRUE(host.profiles.save_players());
  EXPECT_EQ(saved, (std::vector<std::string>{"Ana"}));
  // Player 1 is still on Ana, whose save succeeds. One failing side is enough to make save_players
  // return false.
  host.profiles.choose(P2, host.profiles.find_or_create("Fails"));
  host.profiles.load_players();
  EXPECT_FALSE(host.profiles.save_players());
  EXPECT_TRUE(host.profiles.save_machine_profile());
  // The machine profile goes through the same save hook as the players, under the display name
  // "Machine".
  EXPECT_EQ(saved.back(), "Machine");
}

// A side signed in for one game plays a profile brought into a folder of its own after profile
// selection: the profile load that follows keeps it, and a new choice or game takes over again.
TEST(HostProfiles, TheLoadKeepsAProfileTakenFromItsFolderSinceTheChoice) {
  Host host;
  std::vector<std::string> loaded;
  // Counts loads by name. A null save hook is accepted, since nothing here saves.
  auto hooks = host.profiles.set_hooks({[&](const ProfileInfo& p, const std::string&) {
                                          loaded.push_back(p.display_name);
                                          return true;
                                        },
                                        nullptr});
  const std::string folder = "/Save/Quorlavine/RemoteProfiles/anna/Profile/";
  const auto name_of = [&host] {
    const std::optional<ProfileInfo> p = host.game.profile(P1);
    return p ? p->display_name : std::string("guest");
  };
  host.game.join_player(P1);
  host.profiles.choose(P1, std::nullopt);
  // The display name is the one passed in; the test puts no files in that folder. This call runs
  // the load hook itself, so the load_players after it must not run it again.
  ASSERT_TRUE(host.profiles.LoadProfileFromDir(P1, folder, "Anna Star"));
  host.profiles.load_players();
  EXPECT_EQ(name_of(), "Anna Star");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Anna Star"}));  // loaded once

  // Choosing after the folder load ends its hold on the side, so the next load takes Ana.
  host.profiles.choose(P1, host.profiles.find_or_create("Ana"));
  host.profiles.load_players();
  EXPECT_EQ(name_of(), "Ana");

  ASSERT_TRUE(host.profiles.LoadProfileFromDir(P1, folder, "Anna Star"));
  // The reset drops the profile taken from the folder but not the choice made before it: after
  // joining again, the load gives Ana and not a guest.
  host.game.reset_game();
  host.game.join_player(P1);
  host.profiles.load_players();
  EXPECT_EQ(name_of(), "Ana");
}

// The load screen with player 1 on a local profile, counting the load hook's calls.
class ProfileLoadScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The side has to be joined and its profile chosen before the screen opens, because the screen
    // loads whatever is chosen. The NextScreen metric is set first for the same reason.
    host.game.join_player(P1);
    host.profiles.choose(P1, host.profiles.find_or_create("Ana"));
    host.theme.set_metric("ScreenProfileLoad", "NextScreen", Value("ScreenSelectMusic"));
    host.screens.set_new_screen("ScreenProfileLoad");
  }
  void run_while_on_it() {
    tests::RunUntil(
        host, "the profiles to load",
        [&] { return host.screens.top_screen_name() != "ScreenProfileLoad"; }, 120);
  }
  Host host;
  int loads = 0;
  // Members are initialized in the order they are declared, so host and loads must stand above
  // this one. The hook is in place before SetUp opens the screen, so no load goes uncounted.
  Subscription hooks = host.profiles.set_hooks({[this](const ProfileInfo&, const std::string&) {
                                                  ++loads;
                                                  return true;
                                                },
                                                {}});
};

TEST_F(ProfileLoadScreen, ContinuesOnceAndGoesOn) {
  host.frame();
  auto* screen = host.screens.top<ProfileScreen>();
  ASSERT_TRUE(screen);
  // Continue may be called more than once, but the profiles are loaded a single time, and the
  // automatic continue that follows adds none: loads is still 1 after the second call.
  screen->Continue();
  screen->Continue();
  EXPECT_EQ(loads, 1);
  run_while_on_it();
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic");
}

TEST_F(ProfileLoadScreen, GoesOnByItselfWhenNobodyContinues) {
  run_while_on_it();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(host.screens.top_screen_name(), "ScreenSelectMusic");
}

// Two runs on one real save folder: Ana plays on side 1, side 2 is a guest.
struct SongsPlayed : ::testing::Test {
  // Has to stay first: options and stats are both built from its path, and members are initialized
  // in the order they are declared.
  tests::TempFolder save{"qlv-songs-played"};
  HostOptions options = [this] {
    HostOptions o;
    o.save_dir = save.path().string();
    return o;
  }();
  // The save folder starts empty, so Ana, the first profile made in it, gets id 00000000.
  std::filesystem::path stats = save.path() / "LocalProfiles/00000000/Stats.ini";

  // Signs both sides in and then counts the songs. With songs = 0 it just loads, which the tests
  // below use to have Ana in play before they plant a file of their own.
  static void Play(Host& host, int songs) {
    host.game.join_player(P1);
    host.game.join_player(P2);
    host.profiles.choose(P1, host.profiles.find_or_create("Ana"));
    host.profiles.load_players();
    for (int i = 0; i < songs; ++i) host.profiles.count_song_played();
  }
  // Opens the file anew on each call, so it shows what is on disk at that moment. A file that
  // cannot be opened gives an empty string.
  std::string Stats() const {
    std::ifstream in(stats);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SongsPlayed, EachFinishedSongCountsForTheProfileAcrossRuns) {
  {
    Host host(options);
    Play(host, 2);
    EXPECT_EQ(host.game.profile(P1)->total_songs, 2);
    EXPECT_FALSE(host.game.profile(P2));
  }
  // Appended after the first Host has gone. The next counted song updates the same file and must
  // carry this section along.
  std::ofstream(stats, std::ios::app) << "[Other]\nKept=yes\n";
  Host host(options);
  ASSERT_EQ(host.profiles.local_profiles().size(), 1u);
  EXPECT_EQ(host.profiles.local_profiles()[0].total_songs, 2);
  Play(host, 1);
  EXPECT_EQ(host.profiles.local_profiles()[0].total_songs, 3);
  // The count is kept in two places, the file and the profile in play, and both must move from 2
  // to 3.
  EXPECT_EQ(host.game.profile(P1)->total_songs, 3);
  EXPECT_NE(Stats().find("Kept=yes"), std::string::npos);  // the file's other lines stay
  EXPECT_EQ(host.log.count(LogLevel::Error), 0);
}

TEST_F(SongsPlayed, TheCountStopsAtTheMostItIsReadBackAs) {
  // From 999999998 the first song reaches the limit of 999999999 and the second leaves it there.
  // The other row starts at the limit, where both songs leave the number as it is.
  for (const char* before : {"999999998", "999999999"}) {
    SCOPED_TRACE(before);
    Host host(options);
    Play(host, 0);
    // Written after Play has loaded the profile, so the new total has to be built on the number in
    // the file and not on the one loaded earlier.
    std::ofstream(stats) << "[General]\nTotalSongsPlayed=" << before << "\n";
    host.profiles.count_song_played();
    host.profiles.count_song_played();
    EXPECT_EQ(host.log.count(LogLevel::Error), 0);
    // The blank line at the end comes from the store's own writing. The planted text has none, so
    // the file is rewritten even in the row where the number stays the same.
    EXPECT_EQ(Stats(), "[General]\nTotalSongsPlayed=999999999\n\n");
    EXPECT_EQ(host.profiles.local_profiles()[0].total_songs, 999999999);
  }
}

TEST_F(SongsPlayed, AStatsFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  // Four ways to be unreadable: a value that is no number, a section header without its closing
  // bracket, a line before any section, and a number too large to be a count. None of them may be
  // taken as 0 and counted on from there, since that would wipe out the player's total.
  for (const char* text : {"[General]\nTotalSongsPlayed=many\n", "[General\nTotalSongsPlayed=4\n",
                           "stray line\n[General]\nTotalSongsPlayed=4\n",
                           "[General]\nTotalSongsPlayed=99999999999\n"}) {
    SCOPED_TRACE(text);
    Host host(options);
    Play(host, 0);
    std::ofstream(stats) << text;
    host.profiles.count_song_played();
    EXPECT_TRUE(host.log.contains(LogLevel::Error, "could not be read"));
    EXPECT_EQ(Stats(), text);
  }
}

TEST_F(SongsPlayed, TheLastUsedHighScoreNameIsKeptWithTheProfileAndOnlyARankingName) {
  const std::filesystem::path editable = save.path() / "LocalProfiles/00000000/Editable.ini";
  {
    Host host(options);
    Play(host, 0);
    ASSERT_TRUE(host.profiles.save_player(P1));
    std::ifstream in(editable);
    std::stringstream text;
    text << in.rdbuf();
    // A profile that never entered a name gets no key for it.
    EXPECT_EQ(text.str().find("LastUsedHighScoreName"), std::string::npos);
    // The name belongs to the profile in play, and save_player then has to get it into
    // Editable.ini, where the second Host finds it.
    host.high_scores.set_last_used_name(P1, "ANA");
    host.high_scores.set_last_used_name(P2, "GST");  // a guest keeps nothing
    EXPECT_FALSE(host.game.profile(P2));
    ASSERT_TRUE(host.profiles.save_player(P1));
  }
  {
    Host host(options);
    ASSERT_EQ(host.profiles.local_profiles().size(), 1u);
    EXPECT_EQ(host.profiles.local_profiles()[0].last_used_high_score_name, "ANA");
  }
  // A name no name entry could give reads as none.
  std::stringstream text;
  {
    std::ifstream in(editable);
    text << in.rdbuf();
  }
  std::string changed = text.str();
  // 25 is the length of "LastUsedHighScoreName=ANA": 21 for the key, 1 for the equals sign and 3
  // for the name. If the key were missing, find would give npos and replace would throw.
  changed.replace(changed.find("LastUsedHighScoreName=ANA"), 25, "LastUsedHighScoreName=Anna Lee");
  std::ofstream(editable) << changed;
  Host host(options);
  EXPECT_EQ(host.profiles.local_profiles()[0].last_used_high_score_name, "");
}

// The profile manager's changes: a new name is written with the file's other lines; a file
// that cannot be read back is left as it is; a removed profile takes its folder with it.
TEST_F(SongsPlayed, ARenameKeepsTheProfilesOtherLinesAndAnUnreadableFileAsItIs) {
  Host host(options);
  const auto ana = host.profiles.find_or_create("Ana");
  ASSERT_TRUE(ana);
  const std::filesystem::path editable = save.path() / "LocalProfiles/00000000/Editable.ini";
  // The first appended line belongs to whichever section ends the file. The check for "ANA" below
  // needs that to be [Editable], as it is in a newly made profile.
  std::ofstream(editable, std::ios::app) << "LastUsedHighScoreName=ANA\n[Other]\nKept=yes\n";
  const auto renamed = host.profiles.rename(ana->id, "  Anabel ");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->display_name, "Anabel");
  EXPECT_EQ(host.profiles.local_profiles()[0].display_name, "Anabel");
  EXPECT_EQ(host.profiles.local_profiles()[0].last_used_high_score_name, "ANA");
  // Names for a rename follow the same rules as those for a new profile: trimmed first, then
  // refused when nothing is left or a line break remains.
  for (const char* refused : {"", "   ", "Two\nLines"})
    EXPECT_FALSE(host.profiles.rename(ana->id, refused)) << refused;
  EXPECT_FALSE(host.profiles.rename("00000009", "Nobody"));
  // The header lacks its closing bracket. Rewriting such a file could lose lines that were not
  // understood, so the rename fails and the bytes stay.
  const std::string broken = "[Editable\nDisplayName=Anabel\n";
  std::ofstream(editable) << broken;
  EXPECT_FALSE(host.profiles.rename(ana->id, "Other"));
  std::ifstream in(editable);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), broken);
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "could not be read"));
}

TEST_F(SongsPlayed, ARemovedProfileTakesItsFolderAndNothingALinkLeadsTo) {
  namespace fs = std::filesystem;
  Host host(options);
  Play(host, 1);  // Ana, with a stats file
  const auto bo = host.profiles.find_or_create("Bo");
  ASSERT_TRUE(bo);
  // A link inside Bo's folder to a folder elsewhere in the save folder, and a profile folder
  // that is itself a link to one: neither is followed.
  const fs::path kept = save.path() / "Kept";
  fs::create_directories(kept);
  std::ofstream(kept / "Keep.txt") << "keep";
  fs::create_directory_symlink(kept, save.path() / "LocalProfiles/00000001/Linked");
  fs::create_directory_symlink(kept, save.path() / "LocalProfiles/00000002");
  // Lies in Kept, so it is reached through the link 00000002. It is what gives that link a name to
  // be listed under, as the third profile.
  std::ofstream(kept / "Editable.ini") << "[Editable]\nDisplayName=Linked\n";
  ASSERT_EQ(host.profiles.local_profiles().size(), 3u);
  // Bo is the profile being edited when it is removed, so the removal must also clear that
  // selection or it would point to an id that is gone.
  host.profiles.set_edit_local_profile(bo->id);
  EXPECT_TRUE(host.profiles.remove(bo->id));
  EXPECT_FALSE(host.profiles.edit_local_profile()) << "the edited profile went with it";
  // For a profile that is itself a link, the link goes and its target stays.
  EXPECT_TRUE(host.profiles.remove("00000002"));
  EXPECT_FALSE(fs::exists(save.path() / "LocalProfiles/00000001"));
  // symlink_status looks at the link and does not follow it, so a link left behind would be
  // noticed even if its target were gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(save.path() / "LocalProfiles/00000002")));
  EXPECT_TRUE(fs::exists(kept / "Keep.txt"));
  ASSERT_EQ(host.profiles.local_profiles().size(), 1u);
  EXPECT_EQ(host.profiles.local_profiles()[0].display_name, "Ana");
  EXPECT_FALSE(host.profiles.remove(bo->id)) << "gone already";
  // Kept is a real folder beside LocalProfiles, so an id joined to the path unchecked would reach
  // it.
  EXPECT_FALSE(host.profiles.remove("../Kept"));
}

// One setting written into a profile's file: every other byte stays, what it reads as follows,
// and a file that cannot be read back is left as it is.
TEST_F(SongsPlayed, ASettingIsWrittenWithEveryOtherByteOfTheFileKept) {
  Host host(options);
  const auto ana = host.profiles.find_or_create("Ana");
  ASSERT_TRUE(ana);
  const std::filesystem::path editable = save.path() / "LocalProfiles/00000000/Editable.ini";
  // Mixes what a careless rewrite would lose: a comment line, CRLF line ends, spaces around one
  // equals sign, a blank line and a second section.
  const std::string before =
      "# Ana's settings\r\n[Editable]\r\nDisplayName=Ana\r\nWeightPounds = 150\r\n\r\n[Other]\r\n"
      "Kept=yes\r\n";
  std::ofstream(editable) << before;
  auto text = [&editable] {
    std::ifstream in(editable);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  };
  // Just the value is replaced: "WeightPounds = 150" becomes "WeightPounds = 160", with its spaces
  // kept.
  const auto heavier = host.profiles.set_editable(ana->id, "WeightPounds", "160");
  ASSERT_TRUE(heavier);
  EXPECT_EQ(heavier->workout.weight_pounds, 160);
  // A key the file lacks is added at the end of [Editable], before the blank line, with the file's
  // own CRLF. Put at the end of the file it would belong to [Other] and not be read as this
  // setting.
  const auto ignoring = host.profiles.set_editable(ana->id, "IgnoreStepCountCalories", "1");
  ASSERT_TRUE(ignoring);
  EXPECT_TRUE(ignoring->ignore_step_count_calories);
  EXPECT_EQ(text(),
            "# Ana's settings\r\n[Editable]\r\nDisplayName=Ana\r\nWeightPounds = 160\r\n"
            "IgnoreStepCountCalories=1\r\n\r\n[Other]\r\nKept=yes\r\n");
  // Keys are refused when padded, not trimmed as display names are.
  for (const char* refused : {"", "Two\nLines", " padded"})
    EXPECT_FALSE(host.profiles.set_editable(ana->id, refused, "1")) << refused;
  // A line break in the value would end the setting and let the rest be read as a line of its own,
  // here a second section header.
  EXPECT_FALSE(host.profiles.set_editable(ana->id, "GoalType", "1\n[Editable]"));
  EXPECT_FALSE(host.profiles.set_editable("00000009", "GoalType", "1"));
  EXPECT_FALSE(host.profiles.set_editable("../00000000", "GoalType", "1"));
  const std::string broken = "[Editable\nDisplayName=Ana\nWeightPounds=150\n";
  std::ofstream(editable) << broken;
  EXPECT_FALSE(host.profiles.set_editable(ana->id, "WeightPounds", "170"));
  EXPECT_EQ(text(), broken);
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "could not be read"));
}

// The local profiles' order: by id until one is moved, then as moved, across runs; a move past
// either end does nothing and writes nothing.
TEST(HostProfiles, MovedProfilesKeepTheirOrderAcrossRuns) {
  // One step in a case: by is -1 toward the front and 1 toward the end, and moves is what move
  // should return.
  struct Move {
    const char* name;
    int by;
    bool moves;
  };
  struct Case {
    std::vector<Move> moves;
    std::vector<std::string> order;
  };
  // Each row starts from Ana, Bo, Cy. In the fourth, Cy goes up twice: Ana, Cy, Bo, then Cy, Ana,
  // Bo. In the fifth, Ana reaches the end after two moves and the third is refused.
  const std::vector<Case> cases{
      {{}, {"Ana", "Bo", "Cy"}},
      {{{"Bo", -1, true}}, {"Bo", "Ana", "Cy"}},
      {{{"Ana", 1, true}}, {"Bo", "Ana", "Cy"}},
      {{{"Cy", -1, true}, {"Cy", -1, true}}, {"Cy", "Ana", "Bo"}},
      {{{"Ana", 1, true}, {"Ana", 1, true}, {"Ana", 1, false}}, {"Bo", "Cy", "Ana"}},
      {{{"Ana", -1, false}, {"Cy", 1, false}}, {"Ana", "Bo", "Cy"}},
  };
  // Reads the order both ways, from the plain list and from the summaries, and fails if they
  // differ.
  auto names = [](const Host& host) {
    std::vector<std::string> out;
    for (const ProfileInfo& p : host.profiles.local_profiles()) out.push_back(p.display_name);
    std::vector<std::string> visited;
    for (const LocalProfileSummary& p : host.profiles.local_profile_summaries({}))
      visited.push_back(p.profile.display_name);
    EXPECT_EQ(visited, out) << "a visit lists the profiles in the same order";
    return out;
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const tests::TempFolder save("qlv-profile-order");
    HostOptions options;
    options.save_dir = save.string();
    {
      Host host(options);
      std::map<std::string, std::string> ids;
      for (const char* name : {"Ana", "Bo", "Cy"}) ids[name] = host.profiles.create(name)->id;
      for (const Move& m : cases[i].moves) {
        // Compared with the count after the move: a move that is done must write, and a refused
        // one must not touch the disk.
        const int writes = host.files.write_count();
        EXPECT_EQ(host.profiles.move(ids[m.name], m.by), m.moves) << m.name << " " << m.by;
        EXPECT_EQ(host.files.write_count() != writes, m.moves);
      }
      EXPECT_EQ(names(host), cases[i].order);
      // The order file appears with the first move that is done. Looking at the front move is
      // enough for this table, because a row with any successful move starts with one; a new row
      // that starts with a refused move would break this check.
      EXPECT_EQ(std::filesystem::exists(save.path() / "LocalProfileOrder.ini"),
                !cases[i].moves.empty() && cases[i].moves.front().moves);
    }
    Host host(options);
    EXPECT_EQ(names(host), cases[i].order) << "a new run reads the same order";
    // A profile made later comes after the others, also one made with the id of one deleted.
    host.profiles.create("Dee");
    std::vector<std::string> with_dee = cases[i].order;
    with_dee.push_back("Dee");
    EXPECT_EQ(names(host), with_dee);
    // Dee was given 00000003 and Cy has 00000002. With both gone the highest id is 00000001, so
    // Eve gets Cy's old id. In the row where Cy was moved to the front, Eve must still come last,
    // so a removed id may not keep its place in the order.
    ASSERT_TRUE(host.profiles.remove("00000003"));
    ASSERT_TRUE(host.profiles.remove("00000002"));
    EXPECT_EQ(host.profiles.create("Eve")->id, "00000002");
    std::vector<std::string> with_eve = cases[i].order;
    with_eve.erase(std::find(with_eve.begin(), with_eve.end(), "Cy"));
    with_eve.push_back("Eve");
    EXPECT_EQ(names(host), with_eve);
  }
}

// The order file names profiles that are gone, or ids twice: the profiles there are ordered by
// it; one that cannot be read back is reported, ignored, and left as it is.
TEST(HostProfiles, AnOrderFileIsReadForWhatItCanTellAndNeverOverwrittenBroken) {
  const tests::TempFolder save("qlv-profile-order-file");
  HostOptions options;
  options.save_dir = save.string();
  Host host(options);
  for (const char* name : {"Ana", "Bo", "Cy"}) host.profiles.create(name);
  const std::filesystem::path order = save.path() / "LocalProfileOrder.ini";
  // Of the five entries two count: 00000007 is not there, ../x is no id, and the second 00000002
  // is a repeat. That leaves Cy, then Ana; Bo is not named and follows them.
  std::ofstream(order) << "[LocalProfiles]\nOrder=00000007,00000002,../x,00000002,00000000\n";
  auto names = [&host] {
    std::string out;
    for (const ProfileInfo& p : host.profiles.local_profiles()) out += p.display_name + " ";
    return out;
  };
  EXPECT_EQ(names(), "Cy Ana Bo ");
  const std::string broken = "[LocalProfiles\nOrder=00000002\n";
  std::ofstream(order) << broken;
  // With the file unreadable the profiles fall back to id order.
  EXPECT_EQ(names(), "Ana Bo Cy ");
  // Bo stands second, so there is room to move up. The move is refused because storing the new
  // order would overwrite the file that could not be read.
  EXPECT_FALSE(host.profiles.move("00000001", -1));
  std::ifstream in(order);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), broken);
  EXPECT_TRUE(host.log.contains(LogLevel::Error, "could not be read"));
}

}  // namespace
}  // namespace qlv::host
