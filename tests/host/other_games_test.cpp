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
#include "platform/other_games_bringing.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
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

// A noteskin folder of another game's, holding a settings file.
void PutOtherGameNoteSkin(const fs::path& game, const std::string& kind, const std::string& name) {
  fs::create_directories(game / "NoteSkins" / kind / name);
  std::ofstream(game / "NoteSkins" / kind / name / "noteskin.ini")
      << "[Global]\nFallbackNoteSkin=quorlavine-common\n";
}

// The game starts with another game holding two noteskins: before the first screen each is
// shown on the bringing layer, and then both are among the game's noteskins, read where they lie.
struct OtherGameNoteSkinsTest : tests::ScreenTest {
  tests::TempFolder games{"qlv-other-noteskins"};
  std::vector<std::string> pictures, lines, tops;
  OtherGameNoteSkinsTest() : ScreenTest({.first_screen = true}) {}
  void SetUp() override {
    const fs::path stepper = games.path() / "Stepper";
    PutOtherGameSong(stepper / "Songs", "Retro Mix", "Alpha");
    PutOtherGameNoteSkin(stepper, "dance", "Neon Arrows");
    PutOtherGameNoteSkin(stepper, "pump", "Bolt");
    host.prefs.set(host::HostOtherGames::kSetting,
                   Value("Stepper=" + (stepper / "Songs").string()));
    host.screens.set_picture_taker([this](const std::string& name) {
      pictures.push_back(name);
      tops.push_back(host.screens.top_screen_name());
      const std::vector<const scene::Actor*> trees = host.screens.picture_trees();
      const auto* line =
          trees.size() == 1 ? scene::FindPathAs<scene::Text>(trees[0], "Line") : nullptr;
      lines.push_back(line ? line->text() : "(no line)");
    });
    ScreenTest::SetUp();
  }
};

TEST_F(OtherGameNoteSkinsTest, EachNoteSkinIsShownAsItComesAndThenCanBeChosen) {
  const std::vector<std::string> two(2, kOtherGamesBringingPicture);
  ASSERT_GE(pictures.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(pictures.begin(), pictures.begin() + 2), two);
  EXPECT_EQ(tops[0], "");  // before the first screen
  EXPECT_EQ(tops[1], "");
  EXPECT_EQ(lines[0], "Bringing in the noteskins of Stepper: 1 of 2");
  EXPECT_EQ(lines[1], "Bringing in the noteskins of Stepper: 2 of 2");
  EXPECT_NE(host.screens.top_screen_name(), "");

  for (const auto& [kind, name] :
       {std::pair<std::string, std::string>{"dance", "Neon Arrows"}, {"pump", "Bolt"}}) {
    SCOPED_TRACE(kind + " " + name);
    const std::vector<std::string> names = host.noteskins.names(kind);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    const std::optional<std::string> ini =
        host.files.read("/NoteSkins/" + kind + "/" + name + "/noteskin.ini");
    ASSERT_TRUE(ini);
    EXPECT_NE(ini->find("quorlavine-common"), std::string::npos);
  }
  // Read where they lie: nothing was copied.
  EXPECT_FALSE(fs::exists(fs::path(host.save_dir()) / "NoteSkins"));
}

// A noteskin that could lead out of the other game's folder, or whose name is not a plain one,
// stays out with a line in the log; so does one of a game the engine does not play, or one of a
// name the engine has already. The rest comes in.
TEST_F(HostOtherGamesTest, NoteSkinsThatLeadOutOrAreNamedOddlyStayOut) {
  const fs::path stepper = games.path() / "Stepper";
  tests::TempFolder outside{"qlv-other-noteskins-outside"};
  PutOtherGameNoteSkin(outside.path(), "dance", "Stolen");
  PutOtherGameNoteSkin(stepper, "dance", "Fine");
  PutOtherGameNoteSkin(stepper, "dance", "Linked Within");
  fs::create_symlink(stepper / "NoteSkins" / "dance" / "Linked Within" / "noteskin.ini",
                     stepper / "NoteSkins" / "dance" / "Linked Within" / "copy.ini");
  PutOtherGameNoteSkin(stepper, "dance", "Leaky");
  fs::create_directories(stepper / "NoteSkins" / "dance" / "Leaky" / "Deep");
  fs::create_symlink(outside.path() / "NoteSkins" / "dance" / "Stolen" / "noteskin.ini",
                     stepper / "NoteSkins" / "dance" / "Leaky" / "Deep" / "tap.png");
  fs::create_symlink(outside.path() / "NoteSkins" / "dance" / "Stolen",
                     stepper / "NoteSkins" / "dance" / "Borrowed");
  PutOtherGameNoteSkin(stepper, "dance", "Odd$Name");
  PutOtherGameNoteSkin(stepper, "dance!", "Arrows");
  PutOtherGameNoteSkin(stepper, "dance", "default");
  PutOtherGameNoteSkin(stepper, "chess", "Knights");

  struct Out {
    fs::path path;
    const char* why;
  };
  const fs::path dance = stepper / "NoteSkins" / "dance";
  std::vector<std::string> found;
  for (const host::HostOtherGames::NoteSkin& n : og().noteskins()) {
    EXPECT_EQ(n.game, "Stepper");
    found.push_back(n.kind + "/" + n.name);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"chess/Knights", "dance/Fine", "dance/Linked Within",
                                             "dance/default"}));
  const Out out[] = {
      {dance / "Leaky" / "Deep" / "tap.png", "is a link out of its noteskin"},
      {dance / "Borrowed", "is a link"},
      {dance / "Odd$Name", "is not a plain name"},
      {stepper / "NoteSkins" / "dance!", "is not a plain name"},
  };
  for (const Out& o : out) {
    SCOPED_TRACE(o.path.string());
    EXPECT_TRUE(host.log.contains(host::LogLevel::Warn, o.path.string() + " " + o.why));
  }

  host.screens.start();
  const std::vector<std::string> names = host.noteskins.names("dance");
  for (const char* in : {"Fine", "Linked Within"})
    EXPECT_NE(std::find(names.begin(), names.end(), in), names.end()) << in;
  for (const char* not_in : {"Leaky", "Borrowed", "Odd$Name", "Stolen", "Arrows"})
    EXPECT_EQ(std::find(names.begin(), names.end(), not_in), names.end()) << not_in;
  EXPECT_EQ(std::count(names.begin(), names.end(), "default"), 1);
  EXPECT_TRUE(host.noteskins.names("chess").empty());
  // The product's own noteskin of that name is still its own.
  EXPECT_FALSE(host.files.is_dir("/NoteSkins/dance/default"));
}

}  // namespace
}  // namespace qlv
