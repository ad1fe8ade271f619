#pragma once
// Songs of the player's own: players bring songs by putting song folders into the game's Songs
// folder. This says where that folder is on this device, gives the numbered steps while the
// device has no songs at all (the title menu's PLAY and EDIT lead to the add-songs screen then),
// supplies the rows the library's Songs page shows when no online library is open, reads the
// folder again on Load songs, and leads on to PLAY or EDIT once songs are here. Every text is a
// language string of section "QLVAddSongs".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kReloadNewScreen = "ScreenQuorlavineReloadNew";

// What the add-songs screen goes on to and returns to, and what a Load songs remembers until it
// is taken; kept across a reload of the scripts.
struct AddSongsState {
  std::optional<std::string> then;  // "play" or "edit"; none counts as "play"
  std::optional<std::string> back;  // the screen that opened the add-songs screen
  struct Loaded {
    int before = 0;    // the song count before the reading
    std::string back;  // the screen the reading returns to
  };
  std::optional<Loaded> loaded;
};
AddSongsState& AddSongs(const LibraryContext& cx);

// Where songs go on this device: in the Files app of a device, in a folder, or nowhere the
// player can reach.
struct SongsPlace {
  bool files = false;
  std::string device;
  std::string path;
  bool operator==(const SongsPlace&) const = default;
};

int SongCount(const LibraryContext& cx);
bool NoSongs(const LibraryContext& cx);
SongsPlace Where(const LibraryContext& cx);
// The step sentences for this device, or nothing where songs can't be added.
std::optional<std::vector<std::string>> Steps(const LibraryContext& cx);
// Why songs can't be added here.
std::string Cant(const LibraryContext& cx);
std::string Notes(const LibraryContext& cx);
// Where songs go in one line, or nothing where they can't be added.
std::optional<std::string> Place(const LibraryContext& cx);
// Whether the library's Songs page is where this player adds songs.
bool Possible(const LibraryContext& cx);
// Reads the Songs folder for new songs and then shows `back`.
void Load(const LibraryContext& cx, const std::string& back);
// The song count before the last Load songs, once, for the screen it came back to.
std::optional<int> TakeLoaded(const LibraryContext& cx, const std::string& screen);
std::string CountText(const LibraryContext& cx, int count);
std::string PlayScreen(const LibraryContext& cx);
std::string EditScreen(const LibraryContext& cx);
void FromPlay(const LibraryContext& cx);
void FromEdit(const LibraryContext& cx);
std::string Next(const LibraryContext& cx);
std::string BackScreen(const LibraryContext& cx);
// Opens the add-songs screen from `from`, which Back returns to.
void Open(const LibraryContext& cx, const std::string& from);
// The Songs page's rows when no online library is open; `leave` tells the library screen that
// it is being left.
void LibraryRows(const LibraryContext& cx, std::vector<Look::ListRow>& rows,
                 const std::function<void()>& leave);

// The title menu's hooks (a load step).
void DefineAddSongs(const LibraryContext& cx);
// The add-songs screen (a load step); the song-reading screen it leads to is the screen
// configuration's.
void InstallAddSongsScreen(const LibraryContext& cx);

}  // namespace qlv::library
