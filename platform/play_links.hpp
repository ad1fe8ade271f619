#pragma once
// The product's native play-link service (`PLAYLINKS`): takes a link tapped on the device
// ("/s/<song>" on the website's play address), learns from the online service what it names,
// fetches the song when the device lacks it, redeems a sign-in pass, and lays the card screen
// over the menu on screen. Each change of its state is broadcast as "PlayLinkChanged".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {

struct Song;
struct Steps;

inline constexpr const char* kPlayLinkChanged = "PlayLinkChanged";

// Who a link's song is for.
struct PlayLinkWho {
  std::string Kind;  // "joined", "profile" or "guest"
  std::string Name, Username;
  std::optional<PlayerNumber> Player;  // for "joined"
  std::string ProfileId;               // for "profile"
  bool operator==(const PlayLinkWho&) const = default;
};

struct PlayLinkProfile {
  std::string Name, Username, ProfileId;
  bool operator==(const PlayLinkProfile&) const = default;
};

// The service's state as the system reads it.
struct PlayLinkState {
  // "idle", "asking", "who", "confirm", "signing_in", "loading", "ready", "refused", "offer"
  std::string State = "idle";
  // While refused: "update_game", "song_unavailable", "song_unavailable_guest",
  // "sign_in_needed", "no_chart", "other_game", "game_fault", "rate_limited", "unreachable",
  // "trouble", "file_failed", "no_room", "no_browser".
  std::string Refusal;
  bool Stacked = false;  // the card stands over a menu
  std::string Under;     // that menu's name
  bool Kept = false;     // a link is held back
  bool HasSong = false;
  std::string Title, Subtitle, Artist, Pack, Banner;
  bool Own = false;                          // a song the device has
  std::string StepsType, Style, Difficulty;  // "dance-single", "single", "Hard"
  std::optional<int> Meter;
  bool ChartChosen = false;  // the named chart is gone; another was taken
  std::optional<std::int64_t> AskBytes, Bytes, TotalBytes;
  std::optional<PlayLinkWho> Who;
  std::vector<PlayLinkProfile> Profiles;
  std::string OtherGame;  // "pump"
  std::string KeptTitle;
  bool operator==(const PlayLinkState&) const = default;
};

// The link's play once the game is set up for its song.
struct PlayLinkPlay {
  bool Active = false;  // from Started() to Finished()
  std::string SongUrl;  // the song's page; may be empty
};

// Why a link must wait now (a short phrase), or nothing: the system's answer, asked whenever a
// link would come up.
using PlayLinkBusyCheck = std::function<std::optional<std::string>()>;

class PlayLinkService {
 public:
  virtual ~PlayLinkService() = default;
  virtual PlayLinkState GetState() const = 0;
  virtual PlayLinkPlay GetPlay() const = 0;
  // The song and chart loaded, or null.
  virtual const Song* GetSong() const = 0;
  virtual const Steps* GetSteps() const = 0;

  // Idle follows.
  virtual void Cancel() = 0;
  virtual void NotNow() = 0;
  // Who plays.
  virtual void PlayAsGuest() = 0;
  virtual void ChooseProfile(const std::string& profile_id) = 0;
  // Yes to the download question.
  virtual void Download() = 0;
  virtual void TryAgain() = 0;
  // Takes up an offer.
  virtual void PlayKept() = 0;
  // The link goes to the system browser.
  virtual void HandBack() = 0;
  // Asks again for whoever is signed in now.
  virtual void AskAgain() = 0;
  // Optional: the pass signed nobody in (refused, sign_in_needed follows). A service without it
  // answers false and is cancelled instead.
  virtual bool HasSignInFailed() const { return false; }
  virtual void SignInFailed() {}
  // Removes the menu under the card.
  virtual void TakeStage() = 0;
  // The game is set up for the song (idle follows, the play is active); the play is over.
  virtual void Started() = 0;
  virtual void Finished() = 0;

  // The system's busy check; the last one set is asked while its handle lives.
  [[nodiscard]] virtual Subscription set_busy_check(PlayLinkBusyCheck check) = 0;
};

}  // namespace qlv
