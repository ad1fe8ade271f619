#pragma once
// Favourites: each player with a stored profile keeps "favorites.txt" in the profile's folder,
// one song key ("<group folder>/<song folder>") a line, in sections begun by "---<name>" lines.
// The file is in the form the engine reads as its preferred-songs list, so the wheel's
// favourites sort reads it directly. TL's `Favorites` of each player holds the keys of the
// installed songs of that file, in the file's order.

#include <optional>
#include <string>
#include <vector>

#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

// The path of the player's favourites file; nothing without a profile in the player's slot.
std::optional<std::string> getFavoritesPath(const System& sys, PlayerNumber pn);

// Toggles the current song in the player's file, then rebuilds every list. The strip tells
// what was done only once the file was written; a write that fails says so and leaves the file
// as it was. Without a current song nothing happens; without a stored profile only the lists
// are rebuilt.
void addOrRemoveFavorite(System& sys, PlayerNumber pn);

// Rebuilds every enabled player's list and rewrites their files in normal form.
void generateFavoritesForMusicWheel(System& sys);

// Whether the song is in the player's list.
bool IsFavorite(const System& sys, PlayerNumber pn, const Song& song);

// ---- The file's text, as pure functions
struct FavoriteSection {
  std::string name;
  struct Entry {
    std::string key;
    std::optional<std::string> title;  // the installed song's main title; none when missing
  };
  std::vector<Entry> entries;
};
// Reads a favourites text (more than 2 bytes; a shorter one holds nothing): the sections in
// the file's order, a first one named `first_name` for keys before any header.
std::vector<FavoriteSection> ReadFavorites(const std::string& text, const std::string& first_name,
                                           const SongLibrary& songs);
// Sorts each section (titled entries first, by lower-cased title) and writes the normal form.
std::string FavoritesText(std::vector<FavoriteSection> sections);
// The text with every line equal to the key taken out, or the key appended on a line of its
// own; whether it was added.
bool ToggleFavoriteKey(std::string& text, const std::string& key);

}  // namespace qlv
