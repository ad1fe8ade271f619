#pragma once
// The casual song selection's setup: which groups and songs suit a casual play, and where the
// screen starts. A song is offered when it has charts of the style, is shorter than the engine's
// one-stage cutoff (`LongVerSongSeconds`), is not locked, and has a chart (edits included) whose
// meter is at most the theme preference `CasualMaxMeter`. The theme's files
// "Other/CasualMode-Groups.txt" (groups to offer, in order) and "Other/CasualMode-DefaultSong.txt"
// ("Group/Song" lines, the song the first visit opens on) narrow the choice; a file that is
// missing, unreadable or empty counts as having no lines.

#include <optional>
#include <string>
#include <vector>

#include "platform/songs.hpp"

namespace qlv {

class System;

// The screen's grid, measured once from the screen's size: three columns whose width leaves a
// margin (54 units at 640 of width, 72 at 854, linear), and five rows whose height leaves a
// 30-unit margin three times (130 on a 480-unit-high screen).
struct CasualGrid {
  double col_w = 0;
  double row_h = 0;
  static constexpr int kColumns = 3;
  static constexpr int kRows = 5;
};
CasualGrid CasualGridFor(double width, double height);

// Where the pieces around the wheels stand. On a wide screen they follow the grid. On an
// upright one the chosen song's block fills the height between the header and the footer: its
// picture large across the middle with its facts under it, then the option rows' box with the
// rows and the Start button under them; the header's band is as low as on a wide screen, and
// the songs' arrows and lines stand on the songs' band.
struct CasualPlaces {
  double header_h = 0;  // the header's band while the songs show
  double band_y = 0;    // the songs' arrows and lines, about their band's middle
  double info_y = 0, info_h = 0;
  double options_y = 0, options_h = 0, divider_h = 0;
  double rows_y = 0;  // the option rows' frames
  // The chosen song's picture (its middle, in the song wheel's frame) and its side.
  double picture_x = 0, picture_y = 0, picture_size = 0;
  // The chosen song's facts: their left edge and middle line, in the song band's frame.
  double facts_x = 0, facts_y = 0, facts_zoom = 0;
  double join_y = 0;  // the prompts to join late
  double start_y = 0;
};
CasualPlaces CasualPlacesFor(double width, double height, const CasualGrid& grid);

// A value that runs from `at640` at 640 units of screen width to `at854` at 854, on one straight
// line (not held between them).
double ByScreenWidth(double width, double at640, double at854);

// The lines of a theme file ("Other/CasualMode-Groups.txt"), split on CR and LF, empty lines
// dropped, nothing trimmed. A file that is missing, unreadable or empty gives no lines and one
// warning in the log; the file is never written.
std::vector<std::string> ReadThemeLines(System& sys, const std::string& name);

// The song test for one steps type, with the cutoff and the meter limit read from the engine's
// and the theme's preferences.
struct CasualSongTest {
  std::string steps_type;
  double long_cutoff = 150;
  int max_meter = 10;
  bool offers(const SongLibrary& songs, const Song& song) const;
};
CasualSongTest CasualSongTestFor(const System& sys, std::string steps_type);

// A group's offered songs in the library's order, and the 1-based index of the current song in
// that list: its place when it is offered; when it belongs to the group but is not offered, the
// place of the last offered song before it (0 when none is); 1 when it is of another group.
struct GroupSongs {
  std::vector<const Song*> songs;
  int index = 1;
};
GroupSongs PruneSongsFromGroup(const System& sys, const CasualSongTest& test,
                               const std::string& group);

// Every group of the library, in the library's order (the order of each group's first song).
std::vector<std::string> LibraryGroups(const SongLibrary& songs);

// The offered groups: the groups file's existing groups (or every group when it names none),
// kept when they hold an offered song; every group of the library that does when none is left.
// A group listed twice is offered twice.
std::vector<std::string> OfferedGroups(System& sys, const CasualSongTest& test);

// The song the first visit opens on: the default-song file's lines that name a song of an
// offered group (one of them at random when several), else the first offered song of the first
// offered group; without the file, the first song of the first offered group.
const Song* GetDefaultSong(System& sys, const CasualSongTest& test,
                           const std::vector<std::string>& groups);

// What the setup decides, once as the screen's layer loads.
struct CasualSetup {
  CasualSongTest test;
  std::vector<std::string> Groups;
  int group_index = 1;  // the current song's group among Groups; 1 when it is not there
  CasualGrid grid;
  CasualPlaces places;
};
// Sets the engine's play mode to the regular one; keeps the engine's current song or makes the
// default song current; nothing when no group can be offered.
std::optional<CasualSetup> Setup(System& sys);

// A song's length as the song panel shows it: minutes and seconds with every leading zero
// removed (95 s: "1:35", 45 s: ":45").
std::string CasualLengthText(double seconds);

}  // namespace qlv
