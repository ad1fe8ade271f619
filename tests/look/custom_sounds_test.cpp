/*
 * Checks how a sound's folder name becomes a list of places, then candidate files, then one chosen
 * path and at last a played sound, and how screens get their music. Each test writes tiny files
 * through the host's virtual file system and asks the lookup what it finds. The profile comes
 * before the save folder and the theme last, and the first place with usable files decides. The
 * last choice is remembered in the system until a reload, so calls within one test influence one
 * another.
 */
#include "look/custom_sounds.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/system.hpp"
#include "host/host.hpp"
#include "look/load_steps.hpp"
#include "tests/screen_harness.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;

// A system on the host with a fresh /Save, a local profile for player 1 under it, and a
// temporary folder standing in for the theme's own sounds.
struct CustomSoundsTest : tests::ScreenTest {
  // The base class is constructed before theme_sounds, so the callback that assigns this member
  // may run only once the whole fixture exists.
  CustomSoundsTest()
      : ScreenTest({.load_steps = [](System& s) { RegisterLookLoadSteps(s); },
                    .before_load =
                        [this](host::Host& h) {
                          theme_sounds = fs::path(h.save_dir()) / "theme-sounds";
                          fs::create_directories(theme_sounds);
                          h.files.mount(h.theme.folder_path() + "/Sounds", theme_sounds);
                        }}) {}
  fs::path theme_sounds;

  void TearDown() override { fs::remove_all(theme_sounds); }

  // The content is a single letter, no playable sound: the lookup is judged by names alone.
  // ASSERT_TRUE leaves only this helper when a write fails; the calling test runs on.
  void Touch(const std::string& virtual_path) { ASSERT_TRUE(host.files.write(virtual_path, "x")); }
  void Folder(const std::string& virtual_path) {
    fs::create_directories(*host.files.real_path(virtual_path));
  }
  // A guest here has the same dir as a real profile and differs only in the persistent flag, so a
  // search that went by dir alone would show up as one place too many.
  void Profile(bool persistent) {
    ProfileInfo p;
    p.persistent = persistent;
    p.dir = "/Save/LocalProfiles/00000000/";
    p.display_name = "ANNA";
    host.game.set_profile(PlayerNumber::P1, p);
  }
  std::vector<std::string> Played() const { return host.sounds.played_names(); }
};

TEST_F(CustomSoundsTest, PlacesInOrder) {
  Profile(true);
  const std::string theme = host.theme.folder_path();
  // Only the save folder is searched under a second spelling, lower case with underscores:
  // Evaluation PB also as evaluation_pb. The profile and the theme are asked for the plain name
  // alone.
  EXPECT_EQ(CustomSoundPlaces(sys, kEvaluationPB, PlayerNumber::P1),
            (std::vector<std::string>{"/Save/LocalProfiles/00000000/Sounds/Evaluation PB/",
                                      "/Save/Sounds/Evaluation PB/", "/Save/Sounds/evaluation_pb/",
                                      theme + "/Sounds/Evaluation PB/"}));
  // A guest, or no player, searches the machine's and the theme's folders only.
  Profile(false);
  EXPECT_EQ(CustomSoundPlaces(sys, kRestartSounds, PlayerNumber::P1),
            (std::vector<std::string>{"/Save/Sounds/Song Start/Restart/",
                                      "/Save/Sounds/song_start/restart/",
                                      theme + "/Sounds/Song Start/Restart/"}));
  EXPECT_EQ(CustomSoundPlaces(sys, kSongStartSounds, std::nullopt).size(), 3u);
}

TEST_F(CustomSoundsTest, OnlySoundFilesAreCandidates) {
  // Four of the eight names pass. Extensions compare without regard to case, so OGG and Mp3 count;
  // a leading underscore, no extension, txt and flac rule a file out.
  for (const char* name :
       {"Jingle.OGG", "_Jingle.ogg", "readme.txt", "b.Mp3", "c.oga", "d.wav", "noext", "e.flac"})
    Touch(std::string("/Save/Sounds/Song Start/") + name);
  Touch("/Save/Sounds/Song Start/Restart/1.ogg");  // a subfolder is no candidate
  EXPECT_EQ(CustomSoundCandidates(sys, kSongStartSounds, std::nullopt),
            (std::vector<std::string>{
                "/Save/Sounds/Song Start/Jingle.OGG", "/Save/Sounds/Song Start/b.Mp3",
                "/Save/Sounds/Song Start/c.oga", "/Save/Sounds/Song Start/d.wav"}));
}

TEST_F(CustomSoundsTest, FirstPlaceWithFilesWinsAndPlacesAreNeverMerged) {
  Folder("/Save/Sounds/Evaluation PB");  // empty: the alias folder is asked next
  Touch("/Save/Sounds/evaluation_pb/alias.ogg");
  Touch(host.theme.folder_path() + "/Sounds/Evaluation PB/theme.ogg");
  Profile(true);
  EXPECT_EQ(CustomSoundCandidates(sys, kEvaluationPB, PlayerNumber::P1),
            (std::vector<std::string>{"/Save/Sounds/evaluation_pb/alias.ogg"}));
  Touch("/Save/LocalProfiles/00000000/Sounds/Evaluation PB/mine.wav");
  EXPECT_EQ(
      CustomSoundCandidates(sys, kEvaluationPB, PlayerNumber::P1),
      (std::vector<std::string>{"/Save/LocalProfiles/00000000/Sounds/Evaluation PB/mine.wav"}));
  // The guest's search does not see the profile, and the alias is only the save folder's.
  Profile(false);
  EXPECT_EQ(CustomSoundCandidates(sys, kEvaluationPB, PlayerNumber::P1),
            (std::vector<std::string>{"/Save/Sounds/evaluation_pb/alias.ogg"}));
  EXPECT_EQ(CustomSoundCandidates(sys, kEvaluationWR, std::nullopt), std::vector<std::string>{});
  // The theme has this file only under the underscore spelling, which is not among its places, so
  // the answer stays empty.
  Touch(host.theme.folder_path() + "/Sounds/evaluation_wr/x.ogg");
  EXPECT_EQ(CustomSoundCandidates(sys, kEvaluationWR, std::nullopt), std::vector<std::string>{});
}

TEST_F(CustomSoundsTest, OneFilePlaysEveryTimeTwoAlternateMoreNeverRepeat) {
  Touch("/Save/Sounds/Evaluation Pass/one.ogg");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(CustomSound(sys, kEvaluationPass), "/Save/Sounds/Evaluation Pass/one.ogg");

  Touch("/Save/Sounds/Evaluation Fail/a.ogg");
  Touch("/Save/Sounds/Evaluation Fail/b.ogg");
  std::optional<std::string> last = CustomSound(sys, kEvaluationFail);
  // Leaving out the last choice leaves one of two files, so the draws must go to and fro between a
  // and b whatever the random numbers are.
  for (int i = 0; i < 20; ++i) {
    const std::optional<std::string> next = CustomSound(sys, kEvaluationFail);
    ASSERT_TRUE(next);
    EXPECT_NE(*next, *last);
    last = next;
  }

  for (const char* n : {"1.ogg", "2.ogg", "3.ogg", "4.ogg"})
    Touch(std::string("/Save/Sounds/Song Start/") + n);
  std::set<std::string> seen;
  last = CustomSound(sys, kSongStartSounds);
  // Each draw has three files left to choose from. The first draw is not put into seen, so it must
  // come up again for the count to reach four; if the three are equally likely, missing one file
  // through 200 draws has a chance near (2/3)^200.
  for (int i = 0; i < 200; ++i) {
    const std::optional<std::string> next = CustomSound(sys, kSongStartSounds);
    ASSERT_TRUE(next);
    EXPECT_NE(*next, *last);
    seen.insert(*next);
    last = next;
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CustomSoundsTest, MemoryIsPerFolderNameAndLastsOneLoad) {
  Touch("/Save/Sounds/Evaluation Fail/a.ogg");
  Touch("/Save/Sounds/Evaluation Fail/b.ogg");
  const std::string first = *CustomSound(sys, kEvaluationFail);
  // A choice in another folder does not disturb this one's memory.
  Touch("/Save/Sounds/Evaluation Pass/a.ogg");
  // If one memory served all folders, this choice would overwrite the one kept for Evaluation
  // Fail, and the next draw there could repeat first.
  CustomSound(sys, kEvaluationPass);
  EXPECT_NE(*CustomSound(sys, kEvaluationFail), first);
  // After a reload the memory is empty: over many loads both files come first some time.
  std::set<std::string> firsts;
  for (int i = 0; i < 40; ++i) {
    sys.reload();
    const std::string pick = *CustomSound(sys, kEvaluationFail);
    firsts.insert(pick);
  }
  EXPECT_EQ(firsts.size(), 2u);
}

TEST_F(CustomSoundsTest, PlayCustomSoundPlaysOnceAsAnActionSound) {
  EXPECT_FALSE(PlayCustomSound(sys, kSongStartSounds, PlayerNumber::P1));
  EXPECT_TRUE(Played().empty());
  Touch("/Save/Sounds/song_start/go.wav");
  EXPECT_TRUE(PlayCustomSound(sys, kSongStartSounds, PlayerNumber::P1));
  ASSERT_EQ(host.sounds.played().size(), 1u);
  EXPECT_EQ(host.sounds.played()[0].request.file, "/Save/Sounds/song_start/go.wav");
  EXPECT_TRUE(host.sounds.played()[0].request.action);
  // The operator's "MuteActions" silences it: found, but not heard.
  host.prefs.set("MuteActions", true);
  EXPECT_TRUE(PlayCustomSound(sys, kSongStartSounds, PlayerNumber::P1));
  Touch("/Save/Sounds/Song Start/Restart/1.ogg");
  EXPECT_TRUE(PlayRestartSound(sys, PlayerNumber::P1, 1));
  EXPECT_EQ(host.sounds.played().size(), 1u);
  host.prefs.set("MuteActions", false);
  EXPECT_TRUE(PlayRestartSound(sys, PlayerNumber::P1, 1));
  EXPECT_EQ(host.sounds.played().size(), 2u);
}

TEST_F(CustomSoundsTest, RestartSoundFollowsTheCount) {
  EXPECT_FALSE(PlayRestartSound(sys, PlayerNumber::P1, 1));
  // The underscore keeps _3.ogg out, so a third restart finds no file with the stem 3 and falls
  // back to the stem restart, as the seventh does. Restart.mp3 is listed ahead of restart.wav
  // because of its capital, which makes restart.wav the one played.
  for (const char* n : {"1.ogg", "2.ogg", "restart.wav", "Restart.mp3", "_3.ogg"})
    Touch(std::string("/Save/Sounds/Song Start/Restart/") + n);
  Touch("/Save/Sounds/Song Start/ignored.ogg");
  const std::string dir = "/Save/Sounds/Song Start/Restart/";
  struct Case {
    int restarts;
    std::string file;
  };
  // Stems compare in lower case; of several with one stem the last listed is taken.
  for (const Case& c :
       {Case{1, "1.ogg"}, Case{2, "2.ogg"}, Case{3, "restart.wav"}, Case{7, "restart.wav"}}) {
    EXPECT_TRUE(PlayRestartSound(sys, PlayerNumber::P1, c.restarts)) << c.restarts;
    EXPECT_EQ(Played().back(), dir + c.file) << c.restarts;
  }
}

TEST_F(CustomSoundsTest, RestartSoundWithoutNamedFilesIsRandomAndMayRepeat) {
  Touch("/Save/Sounds/Song Start/Restart/a.ogg");
  Touch("/Save/Sounds/Song Start/Restart/b.ogg");
  bool repeated = false;
  std::set<std::string> seen;
  std::optional<std::string> last;
  for (int i = 0; i < 60; ++i) {
    // The counts run from 1 to 60 and match neither stem, a or b, so each pick is drawn from both
    // files. Unlike with CustomSound, the last pick stays in the draw.
    const std::optional<std::string> pick = RestartSound(sys, std::nullopt, i + 1);
    ASSERT_TRUE(pick);
    seen.insert(*pick);
    repeated = repeated || (last && *last == *pick);
    last = pick;
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(repeated);
}

TEST_F(CustomSoundsTest, ScreenMusicFollowsTheCalendarAndEasterEggs) {
  const std::string sounds = host.theme.folder_path() + "/Sounds/";
  struct Case {
    Date date;
    bool eggs;
    std::string menu, summary;
  };
  // The date counts only with EasterEggs on: December gives HolidayCheer for the menus and a
  // jingle for the summary, 20 November changes the menu song alone, and June changes nothing.
  // With the preference off, December gives the same answers as June.
  for (const Case& c : {
           Case{{2026, 11, 20}, false, "_common menu music/Drevo", "_silent"},
           Case{{2026, 11, 20}, true, "_common menu music/20", "_silent"},
           Case{{2026, 12, 20}, true, "_common menu music/HolidayCheer", "jinglebells.ogg"},
           Case{{2026, 12, 20}, false, "_common menu music/Drevo", "_silent"},
           Case{{2026, 6, 1}, true, "_common menu music/Drevo", "_silent"},
       }) {
    host.calendar.set(c.date);
    host.prefs.set("EasterEggs", c.eggs);
    EXPECT_EQ(ScreenMusic(sys, "_common menu music"), sounds + c.menu) << c.date.as_number();
    EXPECT_EQ(ScreenMusic(sys, "ScreenEvaluationSummary music"), sounds + c.summary);
  }
  EXPECT_EQ(ScreenMusic(sys, "ScreenGameOver music"), sounds + "ScreenCredits music");
  // No answer is not the same as _silent, which is a path like the others: silence replaces the
  // song that plays, no answer leaves it.
  EXPECT_EQ(ScreenMusic(sys, "ScreenTitleMenu music"), std::nullopt);
}

// The engine asks for a screen's music as the screen begins; the answers play, a screen without
// one leaves the music as it was.
TEST_F(CustomSoundsTest, EachScreenAsksForItsMusicAsItBegins) {
  const std::string sounds = host.theme.folder_path() + "/Sounds/";
  host.calendar.set({2026, 12, 20});
  host.prefs.set("EasterEggs", true);
  host.theme.set_metric("ScreenExit", "MusicName", Value("_common menu music"));
  struct Step {
    std::string screen, playing;
  };
  // The rows share one host, so their order matters: the last one expects the song that the row
  // before it started.
  for (const Step& s : {Step{"ScreenEvaluationSummary", sounds + "jinglebells.ogg"},
                        Step{"ScreenGameOver", sounds + "ScreenCredits music"},
                        Step{"ScreenExit", sounds + "_common menu music/HolidayCheer"},
                        // No answer for this one: the menu song goes on.
                        Step{"ScreenEditMenu", sounds + "_common menu music/HolidayCheer"}}) {
    host.screens.set_new_screen(s.screen);
    host.frame();
    EXPECT_EQ(host.music.path(), s.playing) << s.screen;
  }
  // The same song is not started again: its position runs on.
  host.music.play(sounds + "_common menu music/HolidayCheer");
  // One second on the host's clock brings the position to about 1, so a fresh start would show as
  // a value near 0.
  host.loop.run_for(1);
  host.screens.set_new_screen("ScreenExit");
  EXPECT_GT(host.music.seconds(), 0.9);
}

}  // namespace
}  // namespace qlv
