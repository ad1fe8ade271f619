#pragma once
// The product's native other-games service (`OTHERGAMES`, optional): other dance games installed
// on this computer keep song folders of their own. The service finds them, counts their songs and
// the packs not on this device already, and keeps the players' answer for each game: a yes puts
// that game's folders in place so its songs are read where they lie, now and at every start after.
// Nothing is copied.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qlv {

// Broadcast once the question's card closes with songs to read.
inline constexpr const char* kOtherGamesRead = "QLVOtherGamesRead";

// The next game to ask about.
struct OtherGamesQuestion {
  std::string Game;        // its name as players know it
  std::int64_t Songs = 0;  // songs found there
  std::int64_t Packs = 0;  // its packs not on this device
  bool MoreSongs = false;  // there are more than were counted
  bool Uncounted = false;  // nothing could be counted
};

// A game with song folders on this computer, and its answer ("yes": its songs are played here).
struct OtherGameSongs {
  std::string Game;
  std::string Answer;
};

class OtherGamesService {
 public:
  virtual ~OtherGamesService() = default;
  // The next game still to ask about, or nothing.
  virtual std::optional<OtherGamesQuestion> GetSongsQuestion() = 0;
  // Keeps the answer; the number of packs a yes put in place (0 for a no, or a yes that found
  // nothing to put in place).
  virtual int AnswerSongs(const std::string& game, bool yes) = 0;
  virtual std::vector<OtherGameSongs> GetSongs() const = 0;
  // Gives the game the answer yes (on) or no; it takes effect at the next start.
  virtual void SetSongs(const std::string& game, bool on) = 0;
  // Songs a yes put in place have not been read yet.
  virtual bool SongsToRead() const = 0;
  // The songs a yes put in place have been read (the reading screen calls it once done).
  virtual void SongsRead() = 0;
};

}  // namespace qlv
