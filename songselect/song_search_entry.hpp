#pragma once
// The wheel menu's text-entry song search: the engine's text entry asks for a search, and the
// songs found are listed over song selection in a wrapping list beside the details of the song
// in focus; Start on one moves the wheel to it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.hpp"
#include "platform/songs.hpp"

namespace qlv {

class System;
namespace scene {
class Frame;
}

inline constexpr std::size_t kSongSearchMaxInput = 30;

// What the text entry is opened with; its answer broadcasts "DisplaySearchResults".
TextEntryRequest SongSearchSettings(System& sys);
// Opens the engine's text entry over song selection with those settings.
void OpenSongSearchEntry(System& sys);

// The text entry's OK: nothing for an empty text or one with nothing to search for; otherwise
// the songs found (also none) are kept and "DisplaySearchResults" {searchText, count} is sent.
void SongSearchAnswered(System& sys, const std::string& text);

// The songs of the last search, in the index's order.
const std::vector<const Song*>& SongSearchFound(System& sys);

// The place in a wrapping list of `total` infos that the list item `k` (0 to 11; 5 the focus)
// shows while `focus` is in focus.
std::size_t SearchListInfo(std::size_t focus, std::size_t k, std::size_t total);

// The "Difficulties" line of a song: the meter of each chart of the steps type among Beginner
// to Challenge, each followed by three spaces.
std::string SearchDifficulties(const Song& song, const std::string& steps_type);

// The overlay child "SongSearch", hidden until results arrive.
std::unique_ptr<scene::Frame> SongSearchResults(System& sys);

}  // namespace qlv
