#pragma once
// The music wheel's graphics: the glass behind a song or course row, the group rows with their
// folder icons, the bar over the chosen row, the marks at a song row's right end (edit charts,
// files still to download), each player's favourite star, each player's grade with its clear
// lamp, and the hook that places a row's title and subtitle. Every size comes from the song
// selection's row geometry, taken once as each graphic is built.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/music_wheel.hpp"

namespace qlv {

class System;

// A wheel row's size and the items' left edge from the wheel's x, from the song-selection
// layout.
struct RowGeometry {
  double width = 0, height = 0, left = 0;
};
RowGeometry WheelRowGeometry(const System& sys);
// Where the wheel stands, for the engine's wheel to place its items.
WheelPlacement SongWheelPlacement(System& sys);

// ---- The rules, on plain inputs
// Whether a group's sync offset, to the nearest 0.001 (halves upward), is the usual -0.009.
bool IsUsualGroupOffset(double seconds);
// A 100% score without whites whose Fantastics outnumber its score field.
bool IsQuint(const WheelHighScore& score);
// A score's lamp, 0 (quint) to 4; none for an award that earns none.
std::optional<int> ScoreLamp(const WheelHighScore& score);
// The best (smallest) lamp of a list; none for a missing or empty list.
std::optional<int> ClearLamp(const std::vector<WheelHighScore>* scores);
// The grade sheet's frame: 0 the quint, n for tier n (up to `tiers_used`), tiers_used + 1 for
// Failed; none for a grade outside that table.
std::optional<int> GradeFrame(const std::string& grade, bool quint, int tiers_used);
// The lamp's colour: the quint's, else the judgment colour of that number in the game mode.
Color LampColor(const System& sys, int lamp);

// ---- The graphics
std::unique_ptr<WheelGraphic> CourseRow(System& sys);
std::unique_ptr<WheelGraphic> SongRow(System& sys);
std::unique_ptr<WheelGraphic> SectionRow(System& sys, bool expanded);
std::unique_ptr<WheelGraphic> EmptyRow();
// One player's grade; the player comes with each grade event.
std::unique_ptr<WheelGraphic> GradeGraphic(System& sys);
std::unique_ptr<WheelGraphic> Highlight(System& sys);

// Puts the title at the row's middle when the subtitle is empty, else 6 up and the subtitle 6
// down; nothing else.
void TextBannerAfterSet(scene::Text& title, scene::Text& subtitle);

// Gives the engine's wheel these graphics, the text banner hook and the placement.
void InstallWheelGraphics(System& sys);

}  // namespace qlv
