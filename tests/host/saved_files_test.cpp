// Every saved file the host reads whole is read as a regular file of at most the size suited to
// it: a larger one, however well it would read, is refused, reported and never written over.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/host.hpp"
#include "tests/player_numbers.hpp"
#include "tests/temp_folder.hpp"

namespace qlv::host {
namespace {

std::string ReadBack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Player 1 (joined) plays on the save folder's first local profile.
void PlayOnAna(Host& host) {
  host.profiles.choose(P1, host.profiles.local_profile("00000000"));
  host.profiles.load_players();
}

TEST(SavedFiles, AFileLargerThanItsCapIsRefusedReportedAndLeftAsItIs) {
  struct Case {
    const char* file;  // under the save folder
    std::size_t cap;
    // The file's first lines, as it would read; a comment (or blanks) makes it one byte too
    // large.
    std::string head;
    char filler;
    // Reads the file and does what writes it.
    std::function<void(Host&)> use;
  };
  const Case cases[] = {
      {"Preferences.ini", HostPreferences::kFileLimit, "[Options]\nCoinsPerCredit=2\n#", 'x',
       [](Host& host) {
         host.prefs.set("CoinsPerCredit", Value(3));
         EXPECT_FALSE(host.prefs.save());
       }},
      {"ThemePrefs.ini", HostThemePrefService::kFileLimit, "[Quorlavine]\nLanguage=en\n#", 'x',
       [](Host& host) {
         host.theme_prefs.set("Language", Value(std::string("fr")));
         EXPECT_FALSE(host.theme_prefs.save());
       }},
      {"LocalProfiles/00000000/Editable.ini", HostProfiles::kSettingsFileLimit,
       "[Editable]\nDisplayName=Ana\n#", 'x',
       [](Host& host) { EXPECT_FALSE(host.profiles.rename("00000000", "Anabel")); }},
      {"LocalProfiles/00000000/Stats.ini", HostProfiles::kStatsFileLimit,
       "[General]\nTotalSongsPlayed=4\n#", 'x',
       [](Host& host) {
         PlayOnAna(host);
         host.profiles.count_song_played();
       }},
      {"LocalProfileOrder.ini", HostProfiles::kOrderFileLimit,
       "[LocalProfiles]\nOrder=00000000,00000001\n#", 'x',
       [](Host& host) { EXPECT_FALSE(host.profiles.move("00000001", -1)); }},
      {"MachineProfile/HighScores.json", HostHighScores::kFileLimit, "{\"Charts\": []}", ' ',
       [](Host& host) {
         ASSERT_TRUE(host.game.set_style("single"));
         const Song* song = host.songs.find("Quorlavine Demo/Night Drive");
         ASSERT_NE(song, nullptr);
         host.game.set_current_song(song);
         host.game.set_current_steps(P1, &song->steps.front());
         host.game.mutable_stage_stats(P1).percent_dp = 0.9;
         host.high_scores.record_stage(StockGradeTiers());
         // This run keeps its score all the same.
         EXPECT_EQ(host.high_scores.machine_scores(*song, song->steps.front()).size(), 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const tests::TempFolder save("qlv-saved-files");
    for (const char* id : {"00000000", "00000001"})
      Write(save.path() / "LocalProfiles" / id / "Editable.ini",
            std::string("[Editable]\nDisplayName=") + id + "\n");
    std::string text = c.head;
    text += std::string(c.cap - text.size(), c.filler);
    text += "\n";
    ASSERT_EQ(text.size(), c.cap + 1);
    Write(save.path() / c.file, text);
    HostOptions options;
    options.save_dir = save.string();
    Host host(options);
    host.game.join_player(P1);
    c.use(host);
    EXPECT_TRUE(host.log.contains(LogLevel::Error, "larger than"));
    EXPECT_TRUE(host.log.contains(LogLevel::Error, c.file));
    EXPECT_EQ(ReadBack(save.path() / c.file), text);
  }
}

}  // namespace
}  // namespace qlv::host
