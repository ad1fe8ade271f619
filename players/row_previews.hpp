#pragma once
// What the option rows cannot draw themselves: on the player options' first page each player
// sees, beside the text of six rows, what the chosen value looks like (the noteskin and its
// variant, the judgment graphic, the combo font counting, the hold judgment's two states and,
// with two players, each player's BPM range).
//
// Page 1's overlay makes one hidden preview object for every value those rows can take, named
// after its row and value ("NoteSkin_<name>", "P1_ComboFont_<font>", "P2_MusicRate_"); every
// row's background ("OptionRow Frame") carries one proxy per human player that draws the
// object "RefreshActorProxy" {Player, Name, Value} points it at, and sleeps for good in the
// other rows. The row graphics the options screens load by name live here too: the row
// background, the exit row's, and each player's cursor pieces.

#include <memory>
#include <optional>
#include <string>

#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {
class System;
}

namespace qlv::RowPreviews {

// The rows whose proxies work.
bool PreviewRow(const std::string& row);
// The name of a row's preview object for a player's value.
std::string TargetName(const std::string& row, PlayerNumber pn, const std::string& value);
// Where a player's proxy stands from the row background's origin, on a screen `w` wide.
double ProxyX(double w, PlayerNumber pn);
// The 0-based position of a name in a comma-separated line list; nothing without it.
std::optional<std::size_t> LineIndex(const std::string& line_names, const std::string& name);
// The index of a row in the player options' first page.
std::optional<std::size_t> PageRowIndex(const System& sys, const std::string& name);

// The hidden preview objects of every value, added to page 1's overlay frame.
void AddPreviews(System& sys, scene::Frame& overlay);

// Points every human player's proxies at their current values (as the screen comes on).
void TellProxies(System& sys);

// "OptionRow Frame", "OptionRowExit Frame", "OptionsCursorP1 Left", ... by name; null for
// another name.
std::unique_ptr<scene::Frame> RowGraphic(System& sys, const std::string& name);

// Offers the row graphics to the engine's options screens (a load step).
void InstallRowGraphics(System& sys);

}  // namespace qlv::RowPreviews
