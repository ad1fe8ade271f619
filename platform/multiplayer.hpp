#pragma once
// The product's native play-together session service (`MULTIPLAYER`). It hosts a room on this
// network (this device is device 0 of it), finds the rooms other devices host here, joins one
// of them by its key, or joins a room the online service hosts (devices from 1). In a room it
// keeps the devices and their players, the room's settings, the stage of the song being played
// together, a clock shared by every device of the room, and the live standings.
//
// Operations a build may lack answer std::nullopt (or false where said): a caller tests for
// them before it relies on them. Everything is read and called on the frame thread; the
// service does its network waiting elsewhere and hands what it heard to the frame thread,
// where its messages are broadcast with no parameters.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv {

inline constexpr const char* kMultiplayerStateChanged = "MultiplayerStateChanged";
inline constexpr const char* kMultiplayerLobbyChanged = "MultiplayerLobbyChanged";
inline constexpr const char* kMultiplayerSessionsChanged = "MultiplayerSessionsChanged";
inline constexpr const char* kMultiplayerSongSelected = "MultiplayerSongSelected";
inline constexpr const char* kMultiplayerPickerBrowsing = "MultiplayerPickerBrowsing";
inline constexpr const char* kMultiplayerPickerChanged = "MultiplayerPickerChanged";
inline constexpr const char* kMultiplayerSyncTest = "MultiplayerSyncTest";
inline constexpr const char* kMultiplayerError = "MultiplayerError";
inline constexpr const char* kMultiplayerStageGo = "MultiplayerStageGo";
inline constexpr const char* kMultiplayerStageStarted = "MultiplayerStageStarted";
inline constexpr const char* kMultiplayerStageAborted = "MultiplayerStageAborted";
inline constexpr const char* kMultiplayerScoreboardChanged = "MultiplayerScoreboardChanged";
inline constexpr const char* kMultiplayerResults = "MultiplayerResults";

// The room connection's close codes.
namespace room_close {
inline constexpr int kMatchEnded = 4001;
inline constexpr int kPlaceTaken = 4002;  // another device of the player joined, or state lost
inline constexpr int kNotAPlayer = 4004;
inline constexpr int kSignInInvalid = 4401;
}  // namespace room_close

// The room's settings, changed by its leader.
inline constexpr const char* kPickLeader = "leader";
inline constexpr const char* kPickTurns = "turns";
inline constexpr const char* kPickRandom = "random";
inline constexpr int kWaitChoices[] = {0, 30, 60, 90, 120};

// A room's name is at most this many bytes, and so is a device's.
inline constexpr std::size_t kRoomNameBytes = 40;

// The text's first `max_bytes` bytes at most, cut where a character begins, so that a character
// of several bytes is kept whole or left out whole.
inline std::string CutOnCharacter(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

// A room on this network that browsing found.
struct MultiplayerFoundSession {
  std::string Name;         // the room's name
  std::string HostDevice;   // the name of the device hosting it
  int Devices = 0;          // devices in it now
  int MaxDevices = 0;       // devices it takes
  bool Compatible = false;  // the host runs a version this one can play with
  std::string Key;          // what JoinFound takes
};

struct MultiplayerSettings {
  std::string Pick = kPickLeader;  // "leader", "turns" or "random"
  int WaitSeconds = 0;             // 0, 30, 60, 90 or 120; 0: when everyone is ready
};

// One player set up on a device.
struct MultiplayerLobbyPlayer {
  std::string Name;  // the profile's name, may be empty
  int Slot = 1;      // the side the player plays on, 1 or 2
};

// One device of the room.
struct MultiplayerLobbyDevice {
  int Id = 0;  // 0: the device hosting a room on this network; online rooms count from 1
  std::string Name;
  std::vector<MultiplayerLobbyPlayer> Players;
  bool IsMe = false;
  bool IsPicker = false;    // picks the next song
  bool IsLeader = false;    // changes the room's settings and starts songs
  double SyncMs = -1;       // how far its clock may be off the room's; below 0: still syncing
  std::string State;        // the screen it is on: "lobby", "select", "options", "gameplay", ...
  bool Loaded = false;      // its gameplay is loaded and waits for the first beat
  bool StageReady = false;  // done with its options for the stage's song
};

// The room.
struct MultiplayerLobby {
  std::string SessionName;
  std::vector<MultiplayerLobbyDevice> Devices;  // in the room's order
  MultiplayerSettings Settings;
  std::optional<int> NotSharedLeft;  // a money match's room: songs left unshared, when told
};

struct MultiplayerLocked {
  bool Difficulty = false;  // the charts are fixed for every device
  bool Options = false;     // the options are fixed
};

// The stage: the song being played together, from its choice to its results. Outside a
// stage its Phase is empty.
struct MultiplayerStage {
  std::string Phase;       // "selected", "started", "finished", "results", or empty
  std::string Title;       // the chosen song's title
  std::string Song;        // the chosen song's key ("<group>/<folder>"), to find it here
  std::string PickerName;  // the device that picks or picked it
  double Rate = 1;         // the song's shared music rate
  MultiplayerLocked Locked;
  std::string SongMatch;        // "found" when this device has the song, "different", or "missing"
  std::string Download;         // "downloading" or "failed" while or after fetching it, else empty
  double DownloadProgress = 0;  // 0 to 1
  bool Managed = false;         // a managed room's stage
  std::string ControllerName;   // the device that starts the stage
  bool IsController = false;    // this device starts it
  bool OptionsFlow = false;     // the devices go through the options for this song
  double OptionsSecondsLeft = -1;  // the time left to choose options; below 0: no limit
  bool Go = false;                 // everyone is being sent to gameplay
  bool IAmReady = false;           // this device is done with its options
  int StageReady = 0;              // devices done with their options
  int Ready = 0;                   // devices loaded in gameplay, waiting for the first beat
  int Expected = 0;                // devices expected in the stage
};

// One player's standing in a song played together, first place Rank 1.
struct MultiplayerStanding {
  int Rank = 0;
  std::string Name;    // the profile's name, may be empty
  std::string Device;  // the device the player plays on
  std::optional<int> Slot;
  int Peer = 0;              // the device's Id in the room
  double Score = 0;          // percent
  std::optional<double> Ex;  // EX percent, when the device sent one
  bool Failed = false;
  bool IsMe = false;  // one of this device's players
};

// This device's clock against the room's shared clock.
struct MultiplayerClockStatus {
  bool Synced = false;       // the offset is known well enough to start songs on it
  double UncertaintyMs = 0;  // how far off the estimate may be, measured
};

// What the picker's wheel rests on, for the devices that follow it.
struct MultiplayerPickerWheel {
  std::string Kind;      // "song" on a song, else "group" or "other"
  bool HasSong = false;  // this device has that song
  std::string Title;
  std::string Song;  // the song's key ("<group>/<folder>")
};

// A song the picker chooses for the room.
struct MultiplayerSongChoice {
  std::string Title;
  std::string Song;  // the song's key ("<group>/<folder>")
  double Rate = 1;
  std::string Checksum;  // of the song's file, so other devices tell a differing copy
};

// One of this device's players' live score in the stage's song.
struct MultiplayerScore {
  MultiplayerLobbyPlayer Player;
  double Score = 0;  // percent
  std::optional<double> Ex;
  bool Failed = false;
};

class Multiplayer {
 public:
  virtual ~Multiplayer() = default;

  // --- The session -------------------------------------------------------------------------
  // Joining or in a room.
  virtual bool IsActive() const = 0;
  // "none", "host" (this device hosts a room on this network) or "client".
  virtual std::string GetRole() const { return IsActive() ? "client" : "none"; }
  // "connecting", "lobby" or "stage" while active; empty otherwise.
  virtual std::string GetState() const = 0;
  // Hosts a room on this network under the device's name. On false GetLastError says why.
  virtual bool Host(const std::string&) { return false; }
  // Joins a room that browsing found, by its Key.
  virtual bool JoinFound(const std::string&) { return false; }
  // Optional: joins an online room at its address as the signed-in account whose token is
  // given; the token goes only to the configured service's host. On false GetLastError gives
  // a whole sentence; after true the session is active from the moment it starts connecting.
  virtual std::optional<bool> JoinUrl(const std::string&, const std::string&) {
    return std::nullopt;
  }
  // Why the last call failed, or what the last MultiplayerError was about.
  virtual std::string GetLastError() const = 0;
  virtual void Leave() = 0;
  // Optional: the name this device goes by in sessions.
  virtual std::optional<std::string> GetDeviceName() const { return std::nullopt; }
  // This device's players, told to the room as they change.
  virtual void SetPlayers(const std::vector<MultiplayerLobbyPlayer>&) {}
  // The screen this device is on ("select", "options", "gameplay", "results", "lobby").
  virtual void SetScreen(const std::string&) {}

  // --- Finding rooms on this network -------------------------------------------------------
  virtual void SetBrowsing(bool) {}
  virtual std::vector<MultiplayerFoundSession> GetFoundSessions() const { return {}; }
  // Why finding rooms fails now; empty when it does not.
  virtual std::string GetDiscoveryError() const { return {}; }
  // Optional: the system's own switch for finding devices on the network is off.
  virtual std::optional<bool> IsLocalNetworkOff() const { return std::nullopt; }
  // Optional: opens that switch's settings; false when it cannot.
  virtual std::optional<bool> OpenLocalNetworkSettings() { return std::nullopt; }

  // --- The room ----------------------------------------------------------------------------
  virtual MultiplayerLobby GetLobby() const = 0;
  virtual bool IsLeader() const { return false; }
  // This device may pick the song now.
  virtual bool CanPickSong() const { return false; }
  // Optional: this device controls the stage (starts it); a service without it leaves that to
  // the leader.
  virtual std::optional<bool> IsController() const { return std::nullopt; }
  // Optional: the room is managed from the service's website.
  virtual std::optional<bool> IsManaged() const { return std::nullopt; }
  virtual void SetPickMode(const std::string&) {}
  virtual void SetWaitSeconds(int) {}
  // Every device clicks on the same beat of the shared clock (MultiplayerSyncTest).
  virtual void StartSyncTest() {}
  // The machine's audio offset in whole milliseconds.
  virtual int GetAudioOffsetMs() const { return 0; }
  virtual void SetAudioOffsetMs(int) {}
  virtual MultiplayerClockStatus GetClockStatus() const { return {}; }
  // Optional: the sync test's click times still to play, in seconds from now.
  virtual std::vector<double> GetSyncClicks() const { return {}; }

  // --- The stage ---------------------------------------------------------------------------
  // This device takes part in the current stage.
  virtual bool IsInStage() const { return false; }
  virtual MultiplayerStage GetStage() const = 0;
  // Seconds on the shared clock until the song's first beat: above 0 before it.
  virtual double GetSecondsUntilSong() const { return 0; }
  // The live standings, first place first (MultiplayerScoreboardChanged as they change).
  virtual std::vector<MultiplayerStanding> GetScoreboard() const { return {}; }
  // The same into a list the caller keeps from one change to the next: a build that keeps the
  // standings copies them over the list's own room, so a redraw on every change makes nothing.
  virtual void ReadScoreboard(std::vector<MultiplayerStanding>& into) const {
    into = GetScoreboard();
  }
  // The stage into a record the caller keeps, in the same way.
  virtual void ReadStage(MultiplayerStage& into) const { into = GetStage(); }
  // The final standings; empty until every device has finished the song.
  virtual std::vector<MultiplayerStanding> GetResults() const { return {}; }
  // The picker's wheel while this device follows it, or nothing.
  virtual std::optional<MultiplayerPickerWheel> GetPickerWheel() const { return std::nullopt; }
  // The picker's wheel moved (told by the picking device).
  virtual void SetPickerWheel(const MultiplayerPickerWheel&) {}
  // The picker chooses the song for the room; false when this device may not pick now.
  virtual bool SelectSong(const MultiplayerSongChoice&) { return false; }
  // This device is done with its options (or not).
  virtual void SetReady(bool) {}
  // The controller sends everyone to gameplay now.
  virtual void StartStage() {}
  // This device's gameplay is loaded: the first beat may be set.
  virtual void SetLoaded() {}
  // This device's players' live scores.
  virtual void SendScores(const std::vector<MultiplayerScore>&) {}
  // This device finished the song (its scores as sent last are its final ones).
  virtual void FinishStage() {}
  // The stage ends before its song does.
  virtual void AbortStage() {}

  // --- Match rooms, optional ---------------------------------------------------------------
  // Whether this game's player may browse and pick in the managed room; false when the build
  // lacks it.
  virtual bool SetManagedPicker(bool) { return false; }
  // The close code of the last room connection that ended, 0 for none of the codes above.
  virtual std::optional<int> GetLastCloseCode() const { return std::nullopt; }
  // The reason of the room's last goodbye ("update_game", "match_over", "closed"), empty for
  // none.
  virtual std::optional<std::string> GetLastBye() const { return std::nullopt; }
  // Whether this build offers both JoinUrl and SetManagedPicker: a match's room, and picking
  // in it.
  virtual bool OffersManagedRooms() const { return false; }
};

}  // namespace qlv
