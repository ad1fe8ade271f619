#pragma once
// The wheel menu's card: the buttons the assessment chose, in a grid that scrolls by rows, under
// a header (the menu's or the open category's title, a back and a close button), with a scroll
// bar and a hint line; and the frame `SortMenu` of song selection's overlay that carries the
// menu's commands and the capture commands, takes the players' input while the menu shows and
// hands it to the tools the menu opens.

#include <memory>
#include <string>

#include "songselect/wheel_menu.hpp"

namespace qlv {

namespace scene {
class Frame;
}

// The card's sizes, fixed when the screen is built.
struct MenuCardLayout {
  double screen_w = 854, screen_h = 480;
  bool portrait = false;
  double finger = 0;
  double tile_h = 40, gap = 8, pad = 14, head_h = 46, hint_h = 24;
  double card_w = 780, room = 408;
  double centre_x = 427, centre_y = 240;
  int cols = 3;
  double tile_w = 240;
  int rows_max = 2;
  double button_size = 30, reach = 4;
  double label_zoom = 0.68, title_zoom = 0.62;
};
MenuCardLayout MakeMenuCardLayout(double w, double h, double finger, bool touch_first,
                                  double back_button_bottom);

// Rows the items need, at least 1.
int RowsNeeded(const MenuCardLayout& layout, const SortMenuState& state);
// Rows shown, the scroll clamped and the card's height, for the items now.
void LayOutCard(const MenuCardLayout& layout, SortMenuState& state);
// Brings the cursor's row into view.
void RevealCursor(const MenuCardLayout& layout, SortMenuState& state);
// Scrolls by rows, the cursor left where it is; whether the scroll changed.
bool ScrollCard(const MenuCardLayout& layout, SortMenuState& state, int by);
// Moves the cursor by buttons (or by rows of buttons) without wrapping, a hidden cursor only
// shown; whether the cursor moved.
bool MoveCursor(const MenuCardLayout& layout, SortMenuState& state, int by, bool rows);

// The words of a name: the language string of "ScreenSelectMusic", else of
// "ScreenSelectPlayMode", else the name without a leading "Category".
std::string MenuWords(const System& sys, const std::string& name);

// The menu's frame of song selection's overlay, named "SortMenu".
std::unique_ptr<scene::Frame> WheelMenu(System& sys);

// The live menu's state while a song selection with a menu is up; null otherwise.
const SortMenuState* LiveSortMenu(System& sys);

}  // namespace qlv
