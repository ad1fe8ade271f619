#pragma once
// The product's native play-together session service (`MULTIPLAYER`), as an online money
// match uses it: it joins the room the online service opens for a match, reads the room's
// lobby and stage, and lets this game's player pick in it. Optional operations answer nothing
// where a build lacks them (a build without `JoinUrl` and `SetManagedPicker` offers no online
// match); `GetState`, `GetStage` and `GetLobby` are asked only while this game is in a room.
//
// Its messages, broadcast with no parameters that the system reads: MultiplayerStateChanged
// (joined, connecting, left or lost), MultiplayerLobbyChanged, MultiplayerSongSelected,
// MultiplayerStageStarted, MultiplayerStageAborted, MultiplayerResults,
// MultiplayerPickerBrowsing.

#include <optional>
#include <string>
#include <vector>

namespace qlv {

inline constexpr const char* kMultiplayerStateChanged = "MultiplayerStateChanged";
inline constexpr const char* kMultiplayerLobbyChanged = "MultiplayerLobbyChanged";
inline constexpr const char* kMultiplayerSongSelected = "MultiplayerSongSelected";
inline constexpr const char* kMultiplayerStageStarted = "MultiplayerStageStarted";
inline constexpr const char* kMultiplayerStageAborted = "MultiplayerStageAborted";
inline constexpr const char* kMultiplayerResults = "MultiplayerResults";
inline constexpr const char* kMultiplayerPickerBrowsing = "MultiplayerPickerBrowsing";
inline constexpr const char* kMultiplayerScoreboardChanged = "MultiplayerScoreboardChanged";

// The room connection's close codes.
namespace room_close {
inline constexpr int kMatchEnded = 4001;
inline constexpr int kPlaceTaken = 4002;  // another device of the player joined, or state lost
inline constexpr int kNotAPlayer = 4004;
inline constexpr int kSignInInvalid = 4401;
}  // namespace room_close

// The room's stage as a match reads it.
struct MultiplayerStage {
  std::string Phase;      // "selected", "started", "finished", "results" or another
  std::string Title;      // the chosen song's title
  std::string SongMatch;  // "found" when this game has the chosen song
};

// One player's standing in a song played together, as the session ranks them (1 the best).
struct MultiplayerStanding {
  int Rank = 0;
  std::string Name;    // may be empty
  std::string Device;  // the device the player plays on
  std::optional<int> Slot;
  double Score = 0;          // percent
  std::optional<double> Ex;  // EX percent, when the device sent one
  bool Failed = false;
  bool IsMe = false;  // one of this device's players
};

// One game in the room.
struct MultiplayerDevice {
  std::string Name;
};

// The room's lobby.
struct MultiplayerLobby {
  std::vector<MultiplayerDevice> Devices;  // two entries: both games are in the room
  std::optional<int> NotSharedLeft;
};

class Multiplayer {
 public:
  virtual ~Multiplayer() = default;

  // Optional: starts joining the room at a match's room address as the signed-in player whose
  // token is given; nothing when the build lacks it. On false, GetLastError gives a whole
  // sentence; after true the session is active from the moment it starts connecting.
  virtual std::optional<bool> JoinUrl(const std::string&, const std::string&) {
    return std::nullopt;
  }
  // Why the last join failed.
  virtual std::string GetLastError() const = 0;
  // This game is in a session: connecting, in a lobby or in a stage.
  virtual bool IsActive() const = 0;
  // Leaves the session.
  virtual void Leave() = 0;
  // The session's phase; "lobby" while in the room's lobby.
  virtual std::string GetState() const = 0;
  virtual MultiplayerStage GetStage() const = 0;
  virtual MultiplayerLobby GetLobby() const = 0;
  // Optional: whether this game's player may browse and pick in the managed room; false when
  // the build lacks it.
  virtual bool SetManagedPicker(bool) { return false; }
  // Optional: the close code of the last room connection that ended, 0 for none.
  virtual std::optional<int> GetLastCloseCode() const { return std::nullopt; }
  // Optional: the reason of the room's last goodbye ("update_game", "match_over", "closed"),
  // empty for none.
  virtual std::optional<std::string> GetLastBye() const { return std::nullopt; }
  // Optional: the final standings of the song just played, in rank order; empty until every
  // device has finished it (and from a build without them).
  virtual std::vector<MultiplayerStanding> GetResults() const { return {}; }
  // Optional: the live standings, in rank order; MultiplayerScoreboardChanged as they change.
  virtual std::vector<MultiplayerStanding> GetScoreboard() const { return {}; }
  // Optional: the name this device goes by in sessions, empty when none.
  virtual std::optional<std::string> GetDeviceName() const { return std::nullopt; }
  // Whether this build offers both JoinUrl and SetManagedPicker: a match's room, and picking
  // in it.
  virtual bool OffersManagedRooms() const { return false; }
};

}  // namespace qlv
