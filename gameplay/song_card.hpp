#pragma once
// The song's card in the widest stretch of the gameplay screen that no notes cover: the song's
// picture, its title and artist, a line with its BPM, its length and the master player's chart,
// and how far through the song play is, as a bar over the chart's density drawn like a
// waveform and lit as far as the song has played. A narrow room puts the picture above the
// words, a narrower one keeps only the title and artist, and one too narrow keeps only the bar.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/chart_words.hpp"
#include "gameplay/hud.hpp"
#include "platform/songs.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The card's picture: the song's jacket, else its banner, else its background, else the
// product's fallback banner.
std::string SongCardPicture(const System& sys, const Song* song);
// The song's length for the bar: its music's seconds, never under 1; 1 without a song.
double SongCardLength(const Song* song);
// Whole seconds, floored and never below 0, as "m:ss".
std::string SongCardClock(double seconds);
// The displayed BPM: one rounded number when the range's ends differ by less than 1, else the
// two ends rounded and joined by "-".
std::string SongCardBpm(double low, double high);
// "BPM 150  ·  1:35  ·  MEDIUM 6"; the chart's fields empty without a chart, the whole line empty
// without a song.
std::string SongCardInfo(const Song* song, const std::optional<ChartWords>& chart);
// How far through the song play is, 0 to 1.
double SongCardDone(double now, double total);

// The progress bar's place in the card: its width, its line's y from the card's top, the
// density's height (0: none) and, across from the card's middle, the bar's middle. The wide
// card's bar runs beside its picture, under the words.
struct CardBar {
  double width = 0, line_y = 0, density_h = 0, x = 0;
};
CardBar CardBarOf(const Hud::CardPlace& place);

// One bar of the density, across from the bar's middle; it rises from 3 above the bar line.
struct DensityBar {
  double x = 0, w = 0, h = 0;
};
// One bar per measure, or per group of measures at the group's highest value when there are
// more measures than the bar has room for at 4 units each; none without a measure above 0.
std::vector<DensityBar> DensityBarsOf(const std::vector<double>& nps, const CardBar& bar);
// Bar i (from 1) of `count` is lit once the song is past its middle.
bool DensityLit(int i, int count, double done);

// "SongCard" at the card's place: "Jacket" (the picture in its frame), "Title", "Artist",
// "Info", "Now" and "Total" where the layout has them, "Density" (a mesh of the bars) when the
// chart has any, and "Fill" and "Diamond" on the bar's "Track".
class SongCard {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys);
  // The card at a place of the HUD layout's.
  static std::unique_ptr<scene::Frame> Make(System& sys, const Hud::CardPlace& place);

 private:
  struct Facts;
  struct Live;
  // The dark glass with its line along the top.
  static void AddBackdrop(scene::Frame& root, const Facts& f);
  // The picture in its frame.
  static void AddJacket(scene::Frame& root, const Facts& f);
  // The title, the artist and the info line.
  static void AddWords(scene::Frame& root, const Facts& f);
  // The density bars, the track, the fill, the diamond and the two times.
  static void AddProgress(scene::Frame& root, const Facts& f, Live& live);
  // The texts and the picture set for the current song.
  static void SetSong(System& sys, scene::Frame& root, const Hud::CardPlace& place);
  // The tick every 0.1 s, the next song of a course and the Tutorial's pointing out.
  static void Follow(scene::Frame& root, const Facts& f, std::shared_ptr<Live> live);
};

}  // namespace qlv
