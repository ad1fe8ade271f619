// The host's other-games service over folders made here: games found from the preference, their
// songs and the packs not on this device counted, a yes mounting those packs where they lie and
// reading their songs, and the answers kept across a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/host.hpp"
#include "host/songs/other_games.hpp"
#include "tests/screen_harness.hpp"
#include "tests/temp_folder.hpp"

namespace qlv {
namespace {

namespace fs = std::filesystem;

void PutOtherGameSong(const fs::path& root, const std::string& pack, const std::string& song) {
  fs::create_directories(root / pack / song);
  std::ofstream(root / pack / song / "song.ini")
      << "[Song]\nTitle=" << song
      << "\nMusic=music.ogg\nMusicLength=60\nBPMs=0=120\n\n[Chart Easy]\nStepsType=dance-single\n"
         "Meter=2\nNotes=1000 0100 0010 0001;\n";
}

struct HostOtherGamesTest : tests::ScreenTest {
  tests::TempFolder games{"qlv-other-games"};
  fs::path stepper() const { return games.path() / "Stepper" / "Songs"; }
  host::HostOtherGames& og() { return host.othergames; }
  void SetUp() override {
    PutOtherGameSong(stepper(), "Retro Mix", "Alpha");
    PutOtherGameSong(stepper(), "Retro Mix", "Beta");
    PutOtherGameSong(stepper(), "Club Mix", "Gamma");
    fs::create_directories(stepper() / "Empty Pack" / "No Song");
    host.prefs.set(
        host::HostOtherGames::kSetting,
        Value("Stepper=" + stepper().string() + ";Ghost=" + (games.path() / "missing").string()));
    ScreenTest::SetUp();
  }
};

TEST_F(HostOtherGamesTest, AsksOnceAGameAndPutsItsPacksInPlaceOnAYes) {
  const std::optional<OtherGamesQuestion> q = og().GetSongsQuestion();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Game, "Stepper");
  EXPECT_EQ(q->Songs, 3);
  EXPECT_EQ(q->Packs, 2);
  EXPECT_FALSE(q->MoreSongs);
  EXPECT_FALSE(q->Uncounted);
  EXPECT_EQ(og().AnswerSongs("Stepper", true), 2);
  EXPECT_TRUE(og().SongsToRead());
  og().ReadSongs();
  EXPECT_FALSE(og().SongsToRead());
  EXPECT_NE(host.songs.find("Retro Mix/Alpha"), nullptr);
  EXPECT_NE(host.songs.find("Club Mix/Gamma"), nullptr);
  // Nothing was copied.
  EXPECT_FALSE(fs::exists(fs::path(host.save_dir()) / "Songs" / "Retro Mix"));

  // The game whose folders are gone cannot be counted: it is asked about so.
  const std::optional<OtherGamesQuestion> ghost = og().GetSongsQuestion();
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->Game, "Ghost");
  EXPECT_TRUE(ghost->Uncounted);
  EXPECT_EQ(og().AnswerSongs("Ghost", true), 0);
  EXPECT_FALSE(og().GetSongsQuestion());

  // The answers hold across a restart, and the operator's row changes them.
  host::HostOtherGames again{{host.prefs, host.files, host.songs, host.log}};
  EXPECT_FALSE(again.GetSongsQuestion());
  const std::vector<OtherGameSongs> kept = again.GetSongs();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].Answer, "yes");
  again.SetSongs("Stepper", false);
  host::HostOtherGames third{{host.prefs, host.files, host.songs, host.log}};
  EXPECT_EQ(third.GetSongs()[0].Answer, "no");
}

TEST_F(HostOtherGamesTest, PacksAlreadyHereAreNotPutInPlaceAgain) {
  ASSERT_TRUE(og().GetSongsQuestion());
  EXPECT_EQ(og().AnswerSongs("Stepper", true), 2);
  host::HostOtherGames again{{host.prefs, host.files, host.songs, host.log}};
  EXPECT_EQ(again.AnswerSongs("Stepper", true), 0);
}

TEST_F(HostOtherGamesTest, ADamagedAnswersFileIsSetAsideNeverWrittenOver) {
  const fs::path file = fs::path(host.save_dir()) / "Quorlavine" / "other_games.json";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "{not json";
  host::HostOtherGames fresh{{host.prefs, host.files, host.songs, host.log}};
  EXPECT_TRUE(fresh.GetSongsQuestion());
  EXPECT_TRUE(fs::exists(file.parent_path() / "other_games.unreadable.json"));
}

// The other game's folders are not ours: links out of them are never followed and what cannot
// be read as a song is left out, each with a line in the log; the rest comes in as ever.
TEST_F(HostOtherGamesTest, LinksAndWhatCannotBeReadAreLeftOutWithALogLine) {
  tests::TempFolder outside{"qlv-other-games-outside"};
  PutOtherGameSong(outside.path(), "Stolen Pack", "Secret");
  fs::create_symlink(outside.path() / "Stolen Pack", stepper() / "Linked Pack");
  fs::create_symlink(outside.path() / "Stolen Pack" / "Secret", stepper() / "Retro Mix" / "Linked");
  fs::create_directories(stepper() / "Retro Mix" / "Sneaky");
  fs::create_symlink(outside.path() / "Stolen Pack" / "Secret" / "song.ini",
                     stepper() / "Retro Mix" / "Sneaky" / "song.ini");
  fs::create_directories(stepper() / "Retro Mix" / "Hollow" / "song.ini");  // a folder, no file

  const std::optional<OtherGamesQuestion> q = og().GetSongsQuestion();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Songs, 3);
  EXPECT_EQ(q->Packs, 2);
  struct Left {
    fs::path path;
    const char* why;
    const char* song;  // as it would stand on the wheel
  };
  const Left left[] = {
      {stepper() / "Linked Pack", "is a link", "Linked Pack/Secret"},
      {stepper() / "Retro Mix" / "Linked", "is a link", "Retro Mix/Linked"},
      {stepper() / "Retro Mix" / "Sneaky" / "song.ini", "is not a plain file", "Retro Mix/Sneaky"},
      {stepper() / "Retro Mix" / "Hollow" / "song.ini", "is not a plain file", "Retro Mix/Hollow"},
  };
  for (const Left& l : left) {
    SCOPED_TRACE(l.path.string());
    EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, l.path.string() + " " + l.why));
  }
  EXPECT_EQ(og().AnswerSongs("Stepper", true), 2);
  og().ReadSongs();
  EXPECT_NE(host.songs.find("Retro Mix/Alpha"), nullptr);
  for (const Left& l : left) EXPECT_EQ(host.songs.find(l.song), nullptr) << l.song;
}

// A yes holds across a restart: the next start puts the packs in place before the songs are read,
// so they are on the wheel from the first screen, and nothing is asked again.
TEST_F(HostOtherGamesTest, AYesBringsTheSongsBackAtTheNextStart) {
  ASSERT_TRUE(og().GetSongsQuestion());
  EXPECT_EQ(og().AnswerSongs("Stepper", true), 2);
  EXPECT_EQ(og().AnswerSongs("Ghost", false), 0);
  ASSERT_TRUE(host.prefs.save());

  host::HostOptions options;
  options.save_dir = host.save_dir();
  host::Host again(options);
  EXPECT_FALSE(again.othergames.GetSongsQuestion());
  EXPECT_FALSE(again.othergames.SongsToRead());  // read with the rest: the menu reads nothing
  ASSERT_NE(again.songs.find("Retro Mix/Beta"), nullptr);
  ASSERT_NE(again.songs.find("Club Mix/Gamma"), nullptr);
  again.game.join_player(P1);
  again.wheel.rebuild();
  std::vector<std::string> sections;
  for (const WheelRow& r : again.wheel.rows())
    if (r.kind == WheelRowKind::Section) sections.push_back(r.text);
  EXPECT_NE(std::find(sections.begin(), sections.end(), "Retro Mix"), sections.end());
  EXPECT_NE(std::find(sections.begin(), sections.end(), "Club Mix"), sections.end());
  EXPECT_EQ(std::find(sections.begin(), sections.end(), "Empty Pack"), sections.end());
}

}  // namespace
}  // namespace qlv
