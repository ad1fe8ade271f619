/*
 * Checks how a player's theme settings travel between a profile's settings file and the options in
 * memory, and which picture becomes the avatar. The first tests work on plain text and a table of
 * permitted keys, with no game state. The later ones share a fixture that puts one local profile
 * on player 1, writes its file, loads it and looks at the player's options, the log and the
 * folders passed to the saved hook. A load comes before a save in the tests of the local profile,
 * since a failed read decides whether the save may write.
 */
#include "players/profile_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/player_options.hpp"
#include "players/later_subsystems.hpp"
#include "players_fixture.hpp"

namespace qlv {
namespace {

// The result keeps file order and joins both [Quorlavine] blocks, while [Other] is skipped. A line
// splits at its last equals sign, so "a=b=c" gives the key "a=b" and the value "c". Spaces around
// key and value stay, the carriage return goes, and lines without a key or an equals sign are
// dropped. 600 becomes a number and true a bool, but 0x1A stays text.
TEST(SettingsFile, ReadsOneSectionAsTheFileStandsWritten) {
  const std::string text =
      "# a comment\n"
      "[Other]\nSpeedMod=999\n"
      "[Quorlavine]\n"
      "  # another comment\n"
      "SpeedMod=600\n"
      "Mini=35%\r\n"
      "a=b=c\n"
      " Spaced = kept \n"
      "=no key\n"
      "no equals here\n"
      "Flag=true\n"
      "Empty=\n"
      "[Other]\nMore=1\n"
      "[Quorlavine]\nLast=0x1A\n";
  const auto settings = ReadSettingsSection(text, "Quorlavine");
  const std::vector<std::pair<std::string, Value>> expected{
      {"SpeedMod", Value(600)},      {"Mini", Value("35%")}, {"a=b", Value("c")},
      {" Spaced ", Value(" kept ")}, {"Flag", Value(true)},  {"Empty", Value("")},
      {"Last", Value("0x1A")}};
  EXPECT_EQ(settings, expected);
  EXPECT_TRUE(ReadSettingsSection(text, "Missing").empty());
}

// Refused entries are those that would not read back as themselves. A newline would start a second
// line, here a SpeedMod of 9000. "NoteSkin=a=b" would split at the last equals sign into the key
// "NoteSkin=a", and the text "42" would come back as a number. The rest is still written, and the
// refused keys are returned in sorted order.
TEST(SettingsFile, WritesSortedKeysAndRefusesWhatWouldMakeAnotherLine) {
  const std::map<std::string, Value> settings{{"SpeedMod", Value(250)},
                                              {"ComboFont", Value("Darid")},
                                              {"TiltMultiplier", Value(1.5)},
                                              {"ColumnCues", Value(true)},
                                              {"Mini", Value("0%\nSpeedMod=9000")},
                                              {"NoteSkin", Value("a=b")},
                                              {"Bad\nKey", Value(true)},
                                              {"LifeMeterType", Value("42")}};
  const WrittenSettings file = WriteSettingsSection("Quorlavine", settings);
  EXPECT_EQ(file.text,
            "[Quorlavine]\nColumnCues=true\nComboFont=Darid\nSpeedMod=250\nTiltMultiplier=1.5\n\n");
  EXPECT_EQ(file.refused,
            (std::vector<std::string>{"Bad\nKey", "LifeMeterType", "Mini", "NoteSkin"}));
  // What is written reads back as itself.
  const auto back = ReadSettingsSection(file.text, "Quorlavine");
  // Stops the test on a wrong count, because the next line indexes the fourth entry,
  // TiltMultiplier in sorted order.
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[3].second, Value(1.5));
}

// A key outside the table yields no kind. TimingWindows and NoteSkinVariant are such keys, and the
// save test below checks that they never reach the file.
TEST(SettingsFile, PermitsFiftyTwoKeysEachOfOneKind) {
  EXPECT_EQ(PermittedSettings().size(), 52u);
  EXPECT_EQ(PermittedSetting("SpeedMod"), SettingKind::Number);
  EXPECT_EQ(PermittedSetting("PlayerOptionsString"), SettingKind::Text);
  EXPECT_EQ(PermittedSetting("ColumnCues"), SettingKind::Bool);
  EXPECT_FALSE(PermittedSetting("TimingWindows"));
  EXPECT_FALSE(PermittedSetting("NoteSkinVariant"));
}

// A player 1 with a local profile whose settings file the test writes.
struct ProfileHooks : PlayersTest {
  ProfileInfo ana;
  std::string path;
  // Filled by the hook defined in SetUp; an empty list means that no save was sent on.
  std::vector<std::string> saved_dirs;
  void SetUp() override {
    PlayersTest::SetUp();
    ana = *host.profiles.find_or_create("Ana");
    path = SettingsPath(sys, ana.dir);
    sys.functions.define(fn::RemoteProfileSaved,
                         [this](const std::string& dir) { saved_dirs.push_back(dir); });
  }
  // A non-empty text replaces the whole file, with the section header put in front. An empty text
  // leaves the disk alone, so the load meets whatever the test or an earlier save left there, or
  // no file.
  void load_ana(const std::string& settings) {
    if (!settings.empty()) {
      ASSERT_TRUE(host.files.write(path, "[Quorlavine]\n" + settings));
    }
    // The load is given no player number, so the profile must be on player 1 first for the tests
    // to see the result there.
    host.game.set_profile(P1, ana);
    EXPECT_TRUE(LoadProfileCustom(sys, ana, ana.dir));
  }
};

TEST_F(ProfileHooks, TheFileIsNamedAfterTheTheme) {
  EXPECT_EQ(path, ana.dir + "Quorlavine UserPrefs.ini");
}

TEST_F(ProfileHooks, OnlyWellFormedSettingsAreKept) {
  struct Case {
    const char* name;
    std::string file;
    std::string speed_type;
    double speed;
    int target;
    bool warned;
  };
  // The defaults are M, 250 and 11. Unknown kinds and values of the wrong type fall back silently;
  // numbers outside their range also log a warning. With 600 and X, both speed and kind fall back,
  // so the pair stays consistent. A target of 2.5 is refused, not rounded.
  const Case cases[] = {
      {"an unknown kind", "SpeedModType=Q\n", "M", 250, 11, false},
      {"a text where a number belongs", "SpeedMod=fast\n", "M", 250, 11, false},
      {"a C speed", "SpeedMod=600\nSpeedModType=C\n", "C", 600, 11, false},
      {"a speed beyond its kind", "SpeedMod=600\nSpeedModType=X\n", "M", 250, 11, true},
      {"a negative speed", "SpeedMod=-5\n", "M", 250, 11, true},
      {"a target outside the choices", "TargetScore=40\n", "M", 250, 11, true},
      {"a target in the choices", "TargetScore=17\n", "M", 250, 17, false},
      {"a fraction of a target", "TargetScore=2.5\n", "M", 250, 11, true},
  };
  // The cases share one player, so each load must also clear what the last one set: C at 600 is
  // followed by a case that expects M at 250. The log is emptied for the same reason.
  for (const Case& c : cases) {
    host.log.clear();
    load_ana(c.file);
    EXPECT_EQ(mods().SpeedModType, c.speed_type) << c.name;
    EXPECT_EQ(mods().SpeedMod, c.speed) << c.name;
    EXPECT_EQ(mods().TargetScore, c.target) << c.name;
    EXPECT_EQ(host.log.contains(host::LogLevel::Warn, "out of range"), c.warned) << c.name;
  }
}

// A text that is not among its row's choices, such as "Sideways", leaves the default in place
// without disturbing its neighbours.
TEST_F(ProfileHooks, TextsMustBeValuesOfTheirRows) {
  load_ana("ErrorBar=Text\nLifeMeterType=Sideways\nMini=35%\nBackgroundFilter=Darkest\n");
  EXPECT_EQ(mods().ErrorBar, "Text");
  EXPECT_EQ(mods().LifeMeterType, "Standard");
  EXPECT_EQ(mods().Mini, "35%");
  EXPECT_EQ(mods().BackgroundFilter, "Darkest");
}

// A noteskin survives when NoteSkinChosen is true and the skin is installed. The last load also
// shows that "metal" from the load before does not linger.
TEST_F(ProfileHooks, ANoteSkinNeverPickedIsDropped) {
  load_ana("NoteSkin=metal\n");
  EXPECT_FALSE(mods().NoteSkin);
  load_ana("NoteSkin=metal\nNoteSkinChosen=true\n");
  EXPECT_EQ(mods().NoteSkin, "metal");
  load_ana("NoteSkin=not-installed\nNoteSkinChosen=true\n");
  EXPECT_FALSE(mods().NoteSkin);
}

// The machine's FailOff wins over the FailAtEnd in the string, and the TimingWindows line has no
// effect, so the five windows stay on. KeptOptions must equal the engine's options after the load,
// fail type included.
TEST_F(ProfileHooks, TheOptionsStringLoadsWithTheMachinesFailTypeAndEveryWindow) {
  host.prefs.set("DefaultModifiers", Value("FailOff"));
  load_ana("PlayerOptionsString=1.5x, FailAtEnd, 50% Mini\nTimingWindows=false\n");
  EXPECT_EQ(engine().fail_type, FailType::Off);
  EXPECT_EQ(engine().timing_windows, (std::array<bool, 5>{true, true, true, true, true}));
  ASSERT_TRUE(sys.player(P1).KeptOptions);
  EXPECT_EQ(sys.player(P1).KeptOptions, engine());
  EXPECT_EQ(StoredOptionsText(sys, sys.player(P1).KeptOptions), "1.5x, 50% Mini, FailOff");
}

// Loading resets the options to defaults before applying a file, but leaves the stage statistics
// untouched.
TEST_F(ProfileHooks, ALoadKeepsTheStagesPlayed) {
  sys.player(P1).Stages.Stats[1].TotalSeconds = 90;
  mods().ErrorBar = "Text";
  load_ana("");
  EXPECT_EQ(sys.player(P1).Stages.Stats[1].TotalSeconds, 90);
  EXPECT_EQ(mods().ErrorBar, "None");
}

TEST_F(ProfileHooks, SaveWritesThePermittedSettingsAndReadsBack) {
  // Loads before the options are changed, because a load afterwards would reset them.
  load_ana("");
  mods().SpeedModType = "C";
  mods().SpeedMod = 450;
  mods().NoteSkinVariant = "couples__red";
  PlayerOptions kept;
  kept.speed_type = 'C';
  kept.speed = 450;
  sys.player(P1).KeptOptions = kept;
  ASSERT_TRUE(SaveProfileCustom(sys, ana, ana.dir));
  const std::string text = *host.files.read(path);
  // The two keys can be searched as one piece because the writer sorts them and they end up next
  // to each other.
  EXPECT_NE(text.find("SpeedMod=450\nSpeedModType=C\n"), std::string::npos);
  EXPECT_NE(text.find("PlayerOptionsString=C450\n"), std::string::npos);
  EXPECT_EQ(text.find("TimingWindows"), std::string::npos);
  EXPECT_EQ(text.find("NoteSkinVariant"), std::string::npos);
  EXPECT_EQ(text.find("NoteSkin="), std::string::npos);  // absent stays absent
  EXPECT_EQ(saved_dirs, std::vector<std::string>{ana.dir});
  // Moves the live speed away from 450, so the value seen after the load must come from the file.
  mods().SpeedMod = 250;
  load_ana("");
  EXPECT_EQ(mods().SpeedModType, "C");
  EXPECT_EQ(mods().SpeedMod, 450);
}

TEST_F(ProfileHooks, AFailedWriteIsReportedAndNothingIsSentOn) {
  // The load runs while the path is still free, so it meets no read error and the failure below
  // comes from the write itself.
  load_ana("");
  // A folder where the file should be: the write cannot succeed.
  ASSERT_TRUE(host.files.write(path + "/blocker", "x"));
  EXPECT_FALSE(SaveProfileCustom(sys, ana, ana.dir));
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "could not be written"));
  EXPECT_TRUE(saved_dirs.empty());
}

TEST_F(ProfileHooks, AFileWithoutItsSectionIsNamedInTheLog) {
  // The text SpeedMod=450 is there, but under no section header, so the speed must stay at its
  // default of 250.
  ASSERT_TRUE(host.files.write(path, "\x01\x7f noise SpeedMod=450\n=\n[\n"));
  load_ana("");
  EXPECT_EQ(mods().SpeedMod, 250);
  EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, path + " was not read"));
  EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, "none of its values were used"));
  // A file of the section, however short, is read without a word.
  host.log.clear();
  load_ana("SpeedMod=450\nSpeedModType=C\n");
  EXPECT_EQ(mods().SpeedMod, 450);
  EXPECT_FALSE(host.log.contains(host::LogLevel::Warn, "was not read"));
}

// Here the folder is in place before the load. After a failed read the options are defaults, and
// saving them would replace settings nobody has seen, so the save returns false and leaves the
// path as it was.
TEST_F(ProfileHooks, AFileThatCouldNotBeReadIsNotSavedOver) {
  ASSERT_TRUE(host.files.write(path + "/blocker", "x"));  // exists, cannot be read as a file
  load_ana("");
  EXPECT_TRUE(host.log.contains(host::LogLevel::Error, "could not be read"));
  EXPECT_FALSE(SaveProfileCustom(sys, ana, ana.dir));
  EXPECT_TRUE(host.files.is_dir(path));
}

// For the machine profile both calls succeed without a settings file: the load leaves the live
// options as they are, and the save just passes the folder to the hook.
TEST_F(ProfileHooks, TheMachineProfileWritesNoFileButIsSentOn) {
  const ProfileInfo machine = host.profiles.machine_profile();
  sys.player(P1).ActiveModifiers.ErrorBar = "Text";
  EXPECT_TRUE(LoadProfileCustom(sys, machine, machine.dir));
  EXPECT_EQ(mods().ErrorBar, "Text");
  EXPECT_TRUE(SaveProfileCustom(sys, machine, machine.dir));
  EXPECT_FALSE(host.files.exists(SettingsPath(sys, machine.dir)));
  EXPECT_EQ(saved_dirs, std::vector<std::string>{machine.dir});
}

TEST_F(ProfileHooks, AManagedRoomsOptionsAreNotSaved) {
  load_ana("");
  auto own = std::make_shared<ActiveModifiers>();
  own->ErrorBar = "Colorful";
  PlayerOptions own_engine;
  own_engine.speed = 2;
  // The engine options are copied into the lambda here, so their speed has to be set before this
  // line. While the hook returns a snapshot, the save writes from it and not from the live
  // options: ErrorBar is Colorful, and speed 2 is written as 2x.
  sys.functions.define(fn::ManagedOptionsFor, [own, own_engine, this](PlayerNumber) {
    return std::optional<ManagedSnapshot>(ManagedSnapshot{ana.dir, own, own_engine});
  });
  mods().ErrorBar = "Text";  // forced by the room
  ASSERT_TRUE(SaveProfileCustom(sys, ana, ana.dir));
  const std::string text = *host.files.read(path);
  EXPECT_NE(text.find("ErrorBar=Colorful\n"), std::string::npos);
  EXPECT_NE(text.find("PlayerOptionsString=2x\n"), std::string::npos);
}

// Player 2's speed goes from 3 back to 1, while the stage time of 30 seconds survives, as it does
// in a profile load.
TEST_F(ProfileHooks, AGuestStartsFromTheDefaults) {
  mods().ErrorBar = "Text";
  sys.player(P2).Stages.Stats[1].TotalSeconds = 30;
  PlayerOptions o;
  o.speed = 3;
  host.game.set_player_options(P2, ModsLevel::Preferred, o);
  LoadGuest(sys, P2);
  EXPECT_EQ(engine(P2).speed, 1);
  EXPECT_EQ(sys.player(P2).Stages.Stats[1].TotalSeconds, 30);
  EXPECT_EQ(mods(P1).ErrorBar, "Text");  // the other side keeps its options
}

// The first bytes of a picture of 8 x 8 in that format (a BMP: a whole one of 1 x 1), as far as
// a picture's size is read.
std::string Picture(const std::string& format) {
  // The literals hold zero bytes, so each is built with an explicit length; without it the string
  // would end at the first zero.
  if (format == "gif") return std::string("GIF89a\x08\0\x08\0", 10) + std::string(8, '\0');
  if (format == "bmp")  // the file and Windows headers of 1 x 1 at 24 bits, and its one row
    return std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0",
                       30) +
           std::string(24, '\0') + std::string("\xFF\0\0\0", 4);
  // Any format other than gif and bmp ends up here and gets PNG bytes.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);
  return s + std::string(17, '\0');
}

TEST_F(ProfileHooks, TheAvatarIsTheFirstPictureThatReadsAsOne) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // in the profile folder
    std::string avatar;                                      // empty: none
  };
  // The name outranks the format: each avatar file is tried before any "profile picture". A file
  // is judged by its content, so one with the right name but unreadable bytes gives way to the
  // next candidate.
  const Case cases[] = {
      {"the file name before the extension",
       {{"avatar.gif", Picture("gif")}, {"profile picture.png", Picture("png")}},
       "avatar.gif"},
      {"a picture that does not read is passed over",
       {{"avatar.png", "not a picture"}, {"avatar.gif", Picture("gif")}},
       "avatar.gif"},
      {"down to the next name",
       {{"avatar.png", "x"}, {"profile picture.png", Picture("png")}},
       "profile picture.png"},
      {"nothing that reads", {{"avatar.png", "x"}, {"profile picture.jpg", "y"}}, ""},
      {"a BMP picture", {{"profile picture.bmp", Picture("bmp")}}, "profile picture.bmp"},
      {"a BMP that does not read is passed over",
       {{"avatar.bmp", "BM but no picture"}, {"profile picture.bmp", Picture("bmp")}},
       "profile picture.bmp"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that pictures from an earlier one cannot be found.
    const std::string dir = "/Save/LocalProfiles/9000000" + std::to_string(n++) + "/";
    for (const auto& [name, bytes] : c.files) ASSERT_TRUE(host.files.write(dir + name, bytes));
    const std::optional<std::string> path = GetAvatarPath(sys, dir, "Nobody");
    EXPECT_EQ(path.value_or(""), c.avatar.empty() ? "" : dir + c.avatar);
  }
}

TEST_F(ProfileHooks, AvatarPathsNeverLeaveTheirFolders) {
  ASSERT_TRUE(host.files.write(ana.dir + "avatar.png", Picture("png")));
  EXPECT_EQ(GetAvatarPath(sys, ana.dir, "Ana"), ana.dir + "avatar.png");
  // A readable picture outside the avatar folders, so that a name climbing out to it would have
  // something to find.
  ASSERT_TRUE(host.files.write("/Save/secret.png", Picture("png")));
  // With an empty folder the name alone decides. Names with either kind of slash, or just two
  // dots, must give no path.
  for (const char* name : {"../Save/secret", "..", "a/b", "a\\b"})
    EXPECT_FALSE(GetAvatarPath(sys, "", name)) << name;
}

}  // namespace
}  // namespace qlv
