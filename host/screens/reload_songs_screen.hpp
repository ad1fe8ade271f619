#pragma once
// The song-reading screens (class "reloadsongs"): the songs are read once, as the screen begins,
// as its "Read" value says:
// - "All" (also when absent): the songs folder again (HostSongLibrary::reload); a song whose
//   file reads the same stays as it is, and what lies in folders mounted there (the online
//   library's packs, other games' packs) is read with the rest;
// - "New": only the song folders that hold no song yet (HostSongLibrary::read_new_songs);
// - "OtherGames": the songs another dance game's yes put in place (OtherGamesService::ReadSongs).
// Any other value is warned of and read as "All". The screen then shows that it read the songs
// and what came of it (the songs there are, or how many are new) over a full bar, in the
// stand-in look, and goes on as a stand-in does: after AutoNext, on Start or when its menu timer
// runs out. Its texts are the language strings of section "ReloadSongs".

#include <cstddef>
#include <string>

#include "host/screens/screen.hpp"

namespace qlv::host {

class HostLog;
class HostOtherGames;
class HostSongLibrary;
class HostThemeResources;

class ReloadSongsScreen : public HostScreen {
 public:
  struct Parts {
    HostScreen::Parts screen;
    HostSongLibrary& songs;
    HostOtherGames& other_games;
    const HostThemeResources& theme;
    HostLog& log;
  };
  enum class Read { All, New, OtherGames };
  ReloadSongsScreen(std::string name, Parts parts);

  void begin() override;

 protected:
  bool draws_stand_in() const override { return false; }
  void build(scene::Frame& content, double w, double h) override;

 private:
  // The line under the title: the songs there are after a whole read, else how many came.
  std::string outcome() const;

  Parts parts_;
  Read read_ = Read::All;
  std::size_t before_ = 0, after_ = 0;  // the songs listed before and after the read
};

}  // namespace qlv::host
