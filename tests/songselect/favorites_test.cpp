/*
 * Checks the favourites text file at two levels: functions that work on plain text
 * (ToggleFavoriteKey, ReadFavorites, FavoritesText), and calls that go through a System to a
 * player's profile folder. The fixture joins P1 with a profile; tests then set a current song,
 * toggle it, and compare the file, the player's Favorites list and the last on-screen message.
 * Sections start with "---" and the lines below them are song keys. The helpers use the host's
 * files directly, so they see what is stored whatever services the System was given.
 */
#include "songselect/favorites.hpp"

#include <gtest/gtest.h>

#include "core/system.hpp"
#include "host/host.hpp"
#include "songselect/load_steps.hpp"
#include "tests/player_numbers.hpp"
#include "tests/services_with.hpp"

namespace qlv {
namespace {

// The host's files, but no write succeeds: a save folder that is read-only.
class ReadOnlyFiles : public FileSystem {
 public:
  explicit ReadOnlyFiles(FileSystem& files) : files_(files) {}
  bool exists(const std::string& p) const override { return files_.exists(p); }
  bool is_dir(const std::string& p) const override { return files_.is_dir(p); }
  std::vector<std::string> list(const std::string& d) const override { return files_.list(d); }
  std::optional<std::string> read(const std::string& p) const override { return files_.read(p); }
  bool write(const std::string&, const std::string&) override { return false; }
  bool remove(const std::string&) override { return false; }

 private:
  FileSystem& files_;
};

// host is declared first because read_only binds to host.files while the fixture is built, and
// because sys is then destroyed before the host whose services it uses.
struct FavoritesTest : ::testing::Test {
  host::Host host;
  std::unique_ptr<System> sys;
  ReadOnlyFiles read_only{host.files};

  void SetUp() override { Make(host.services()); }
  // Can run again within a test: the host keeps its files and game state while a new System with
  // other services replaces the old one.
  void Make(Services services) {
    sys = std::make_unique<System>(services);
    sys->load();
    host.game.join_player(P1);
    Profile(P1, "Dancer", "/Save/P1/");
  }
  void Profile(PlayerNumber pn, std::string name, std::string dir, bool persistent = true) {
    ProfileInfo p;
    p.persistent = persistent;
    p.display_name = std::move(name);
    p.dir = std::move(dir);
    host.game.set_profile(pn, p);
  }
  const Song* Current(const std::string& dir) {
    const Song* song = host.songs.find(dir);
    host.game.set_current_song(song);
    return song;
  }
  std::string File(PlayerNumber pn = P1) {
    return host.files.read(*getFavoritesPath(*sys, pn)).value_or("<missing>");
  }
  void Write(const std::string& text, PlayerNumber pn = P1) {
    ASSERT_TRUE(host.files.write(*getFavoritesPath(*sys, pn), text));
  }
  // Each match overwrites the one before, so the newest message remains; with no SystemMessage in
  // the history the result is empty.
  std::string LastStrip() {
    std::string last;
    for (const auto& [name, params] : host.messages.history())
      if (name == "SystemMessage") last = params.get("Message").to_plain_text();
    return last;
  }
};

constexpr const char* kNight = "Quorlavine Demo/Night Drive";
constexpr const char* kPaper = "Quorlavine Demo/Paper Lanterns";
constexpr const char* kLong = "Quorlavine Demo/Long Way Home";

TEST_F(FavoritesTest, TheFirstFavouriteOfANewProfile) {
  EXPECT_EQ(getFavoritesPath(*sys, P1), "/Save/P1/favorites.txt");
  Current(kNight);
  addOrRemoveFavorite(*sys, P1);
  EXPECT_EQ(File(), std::string("---Dancer's Favorites\n") + kNight + "\n");
  EXPECT_EQ(LastStrip(), "Night Drive added to Dancer's Favorites.");
  EXPECT_EQ(sys->player(P1).Favorites, std::vector<std::string>{kNight});
  EXPECT_TRUE(IsFavorite(*sys, P1, *host.songs.find(kNight)));
  EXPECT_EQ(host.sounds.played_names().back(), "/_unlock");
  // Again: removed.
  addOrRemoveFavorite(*sys, P1);
  EXPECT_EQ(LastStrip(), "Night Drive removed from Dancer's Favorites.");
  EXPECT_TRUE(sys->player(P1).Favorites.empty());
  EXPECT_EQ(host.sounds.played_names().back(), "Common/invalid");
  // The section header stays when its last song goes; the file is neither deleted nor emptied.
  EXPECT_EQ(File(), "---Dancer's Favorites\n");
}

TEST_F(FavoritesTest, ANewFavouriteLandsInTheLastSectionAndIsSortedThere) {
  Write(std::string("---One\n") + kNight + "\n---Two\n" + kPaper);  // no final line break
  Current(kLong);
  // Paper Lanterns needs a line break before a key can follow it. "Long Way Home" then sorts ahead
  // of it within section Two, and section One is left alone.
  addOrRemoveFavorite(*sys, P1);
  EXPECT_EQ(File(), std::string("---One\n") + kNight + "\n---Two\n" + kLong + "\n" + kPaper + "\n");
  // The list in memory has the new key at its end, although the file has it before Paper Lanterns:
  // the sort shows only in the file.
  EXPECT_EQ(sys->player(P1).Favorites, (std::vector<std::string>{kNight, kPaper, kLong}));
}

TEST_F(FavoritesTest, AppendingNeverGluesOntoALastLineWithoutItsBreak) {
  std::string text = "---A\nPack/Song";
  EXPECT_TRUE(ToggleFavoriteKey(text, "Pack/Other"));
  EXPECT_EQ(text, "---A\nPack/Song\nPack/Other\n");
  // A lone CR already ends a line, so no LF goes in before the new key; only the new line gets its
  // LF.
  text = "Pack/Song\r";
  EXPECT_TRUE(ToggleFavoriteKey(text, "X/Y"));
  EXPECT_EQ(text, "Pack/Song\rX/Y\n");
}

TEST_F(FavoritesTest, RemovingTakesEveryLineOfTheKeyAndNoOther) {
  struct Case {
    std::string text, key, expected;
  };
  // A line matches only when the whole of it equals the key, so OtherPack/Song stays. A removed
  // line takes its CR LF along, and the last line may lack a break. In the final case nothing
  // matches, so the toggle adds the key instead.
  const Case cases[] = {
      {"---A\nPack/Song\n---B\nPack/Song\n", "Pack/Song", "---A\n---B\n"},
      {"Pack/Song\nOtherPack/Song\n", "Pack/Song", "OtherPack/Song\n"},
      {"Pack/Song\r\nOtherPack/Song\r\n", "Pack/Song", "OtherPack/Song\r\n"},
      {"a/b\nPack/Song", "Pack/Song", "a/b\n"},
      {"Pack/Song.*\n", "Pack/Song", "Pack/Song.*\nPack/Song\n"},  // taken literally
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ToggleFavoriteKey(text, c.key);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST_F(FavoritesTest, TheRebuildWritesTheNormalForm) {
  struct Case {
    std::string text, expected;
  };
  const std::string header = "---Dancer's Favorites\n";
  const Case cases[] = {
      // CR LF read, LF written; titles sorted without regard to case, missing songs last.
      {std::string("Gone/Song\r\n") + kPaper + "\r\n" + kLong + "\r\n",
       header + kLong + "\n" + kPaper + "\nGone/Song\n"},
      // A section name with dashes keeps its name whole.
      {std::string("---My - Stamina - List\n") + kNight + "\n",
       std::string("---My - Stamina - List\n") + kNight + "\n"},
      // A key standing twice stays twice; empty lines go.
      {std::string(kNight) + "\n\n" + kNight + "\n", header + kNight + "\n" + kNight + "\n"},
      // Lone CRs end lines too.
      {std::string(kPaper) + "\r" + kNight, header + kNight + "\n" + kPaper + "\n"},
  };
  for (const Case& c : cases) {
    Write(c.text);
    generateFavoritesForMusicWheel(*sys);
    EXPECT_EQ(File(), c.expected) << c.text;
    // The second run reads what the first one wrote and must change nothing, so repeated rebuilds
    // do not add headers or reorder songs.
    generateFavoritesForMusicWheel(*sys);
    EXPECT_EQ(File(), c.expected) << "again: " << c.text;
  }
}

// By byte value "Banana" (B is 66) would come before "apple" (a is 97); ignoring case turns that
// round. The missing song stands first in the input and still ends last.
TEST_F(FavoritesTest, AppleBeforeBananaAndTheMissingAfterBoth) {
  host.songs.add_song_text("[Song]\nTitle=Banana\nMusicLength=60\n", "Fruit", "Banana");
  host.songs.add_song_text("[Song]\nTitle=apple\nMusicLength=60\n", "Fruit", "Apple");
  std::vector<FavoriteSection> sections =
      ReadFavorites("---F\nFruit/Missing\nFruit/Banana\nFruit/Apple\n", "x", host.songs);
  EXPECT_EQ(FavoritesText(sections), "---F\nFruit/Apple\nFruit/Banana\nFruit/Missing\n");
}

TEST_F(FavoritesTest, AByteOrderMarkFirstKeepsTheFirstSection) {
  host.songs.add_song_text("[Song]\nTitle=Banana\nMusicLength=60\n", "Fruit", "Banana");
  struct Case {
    std::string text, expected;
  };
  // The mark has to go before the first line is judged, or "---F" would not be seen as a header
  // and "Fruit/Banana" would not match its song. The second literal is split because F is a hex
  // digit and would be read as part of the last escape.
  for (const Case& c : {Case{"\xEF\xBB\xBF---F\nFruit/Banana\n", "---F\nFruit/Banana\n"},
                        Case{"\xEF\xBB\xBF"
                             "Fruit/Banana\n",
                             "---x\nFruit/Banana\n"}}) {
    SCOPED_TRACE(c.expected);
    const std::vector<FavoriteSection> sections = ReadFavorites(c.text, "x", host.songs);
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].entries.size(), 1u);
    EXPECT_EQ(sections[0].entries[0].title, "Banana");
    EXPECT_EQ(FavoritesText(sections), c.expected);
  }
}

TEST_F(FavoritesTest, TinyAndMissingFilesHoldNothingAndAreNotWritten) {
  // One or two bytes are too short to hold a favourite; the rebuild neither lists them nor
  // replaces them with the normal form.
  for (const char* text : {"a", "ab"}) {
    Write(text);
    generateFavoritesForMusicWheel(*sys);
    EXPECT_EQ(File(), text);
    EXPECT_TRUE(sys->player(P1).Favorites.empty());
  }
  ASSERT_TRUE(host.files.remove(*getFavoritesPath(*sys, P1)));
  generateFavoritesForMusicWheel(*sys);
  EXPECT_EQ(File(), "<missing>");
}

TEST_F(FavoritesTest, PlayersKeepTheirOwnAndGuestsNone) {
  host.game.join_player(P2);
  Profile(P2, "", "/Save/P2/");
  Current(kNight);
  addOrRemoveFavorite(*sys, P2);
  EXPECT_EQ(File(P2), std::string("---P2's Favorites\n") + kNight + "\n");
  EXPECT_EQ(File(P1), "<missing>");
  EXPECT_TRUE(sys->player(P1).Favorites.empty());
  EXPECT_EQ(sys->player(P2).Favorites, std::vector<std::string>{kNight});
  // A guest: nothing written, no message, an empty list.
  Profile(P1, "Guest", "/Save/Guest/", false);
  // P2's message is still in the history, and LastStrip would return it.
  host.messages.clear_history();
  addOrRemoveFavorite(*sys, P1);
  EXPECT_EQ(File(P1), "<missing>");
  EXPECT_EQ(LastStrip(), "");
  EXPECT_TRUE(sys->player(P1).Favorites.empty());
}

TEST_F(FavoritesTest, WithoutACurrentSongNothingHappens) {
  host.game.set_current_song(nullptr);
  addOrRemoveFavorite(*sys, P1);
  EXPECT_EQ(File(), "<missing>");
  EXPECT_EQ(LastStrip(), "");
}

TEST_F(FavoritesTest, AFailedWriteShowsFailureAndLeavesTheOldFile) {
  const std::string old = std::string("---Mine\n") + kPaper + "\n";
  Write(old);
  // The old file had to be written first, through the host; from here on the System can read it
  // but not replace it.
  Make(tests::ServicesWith(host.services(), {.files = &read_only}));
  Current(kNight);
  addOrRemoveFavorite(*sys, P1);
  EXPECT_EQ(File(), old);
  EXPECT_EQ(LastStrip(), "Could not save Night Drive to Dancer's Favorites.");
  bool warned = false;
  for (const auto& line : host.log.lines())
    warned |= line.text.find("Could not open '/Save/P1/favorites.txt'") != std::string::npos;
  EXPECT_TRUE(warned);
  // The list still reads the file as it is.
  EXPECT_EQ(sys->player(P1).Favorites, std::vector<std::string>{kPaper});
}

}  // namespace
}  // namespace qlv
