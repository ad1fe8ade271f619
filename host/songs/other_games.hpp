#pragma once
// The other dance games on this computer and their songs. Which games there are, and where each
// keeps its song folders, is the preference "OtherGameSongFolders": "<Game>=<folder>|<folder>"
// entries joined by ";". Each folder holds packs, each pack song folders ("<Pack>/<Song>/
// song.ini"); only those two levels are looked into, and at most kMostCounted songs are counted.
// Those folders are the other game's, not ours: a link among them is never followed, and a pack
// that cannot be listed or a song.ini that is not a plain readable file is left out, each with a
// line in the log.
// Their noteskins lie in the game's own folder, the one that holds a song folder named "Songs":
// "<game folder>/NoteSkins/<kind>/<noteskin>", the kind a game of the engine's ("dance",
// "pump"). A noteskin with a name that is not a plain one, a folder that is a link, or a link
// inside that leads out of its folder is left out with a line in the log; nothing outside the
// game's NoteSkins folder is read.
// A yes mounts each of the game's packs not on this device as a group under /Songs, where the
// songs are read as they lie: nothing is copied. The answers are kept in
// /Save/Quorlavine/other_games.json, written atomically; a yes is put in place again at every
// start.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/other_games.hpp"

namespace qlv {
class EnginePreferences;
}

namespace qlv::host {

class HostFileSystem;
class HostLog;
class HostSongLibrary;

class HostOtherGames : public OtherGamesService {
 public:
  struct Parts {
    EnginePreferences& prefs;
    HostFileSystem& files;
    HostSongLibrary& songs;
    HostLog& log;
  };
  static constexpr const char* kSetting = "OtherGameSongFolders";
  static constexpr const char* kAnswersFile = "/Save/Quorlavine/other_games.json";
  static constexpr std::int64_t kMostCounted = 5000;

  explicit HostOtherGames(Parts parts) : p_(parts) {}

  std::optional<OtherGamesQuestion> GetSongsQuestion() override;
  int AnswerSongs(const std::string& game, bool yes) override;
  std::vector<OtherGameSongs> GetSongs() const override;
  void SetSongs(const std::string& game, bool on) override;
  bool SongsToRead() const override { return !to_read_.empty(); }
  void ReadSongs() override;

  // Puts in place the packs of every game answered yes (as the game starts).
  void start();
  // Every song was read again, the other games' with the rest: none waits to be read.
  void every_song_read() { to_read_.clear(); }

  // A noteskin another game keeps: `game` is that game's name, `kind` the engine's game it
  // plays in, `folder` its real folder.
  struct NoteSkin {
    std::string game, kind, name;
    std::filesystem::path folder;
  };
  // Every other game's noteskins that may be brought in, by game and then by name.
  std::vector<NoteSkin> noteskins() const;

 private:
  struct Game {
    std::string name;
    std::vector<std::string> folders;
  };
  struct Pack {
    std::string name;
    std::string folder;  // the real folder
    std::vector<std::string> songs;
  };
  std::vector<Game> games() const;
  // The game's packs, counting at most kMostCounted songs.
  std::vector<Pack> packs(const Game& game, bool* more, bool* uncounted) const;
  bool here(const std::string& pack) const;
  int put_in_place(const Game& game);
  void read_answers() const;
  void write_answers() const;

  Parts p_;
  mutable bool answers_read_ = false;
  mutable std::map<std::string, std::string> answers_;  // game -> "yes" or "no"
  std::map<std::string, std::string> mounted_;          // group -> real folder
  std::vector<std::string> to_read_;                    // "<group>/<song>"
};

}  // namespace qlv::host
