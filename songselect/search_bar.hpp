#pragma once
// The search box over the music wheel: a tap, a click or "/" opens it, what is typed (on a
// keyboard or the device's on-screen keyboard) lists the matching songs under it as the text
// changes, and choosing one moves the wheel to that song. While open it dims the screen and
// takes every player's input; closed, it keeps what was typed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/songs.hpp"

namespace qlv {

class System;
namespace scene {
class Frame;
}

inline constexpr std::size_t kSearchMaxBytes = 60;
inline constexpr int kSearchPool = 12;

struct SearchBarState {
  bool focused = false;
  std::string typed;
  std::vector<const Song*> results;
  int shown = 0;
  int cursor = 1;
  double covered = 0;
  bool keyboard = false;  // an on-screen keyboard is there
};

// Appends the text unless the bytes would pass the limit (then nothing changes); whether it was
// taken.
bool SearchType(std::string& typed, std::string_view text, std::size_t max_bytes = kSearchMaxBytes);
// Removes the last whole character.
void SearchBackspace(std::string& typed);
// The cursor moved by that many rows, wrapping among the rows shown (unchanged with none).
int SearchMove(int cursor, int by, int shown);
// How many matches fit between the list's top (4 units under the open box) and 8 units above
// the keyboard's edge (or 60 % of the screen without one): whole rows, from 3 to the pool.
int SearchRowsShown(double screen_h, double list_top, double row_h, bool keyboard, double covered,
                    bool portrait);

// The layer "SearchBar" of song selection's overlay.
std::unique_ptr<scene::Frame> SearchBar(System& sys);

// The search box of the song selection on top; null while there is none.
const SearchBarState* LiveSearchBar(System& sys);

}  // namespace qlv
