#pragma once
// The attract loop's small screens, shown outside home coin mode while nobody plays: the
// machine's best scores per song ("ScreenRankingSingle" and "ScreenRankingDouble", one underlay
// and one row graphic), the memory-card notice ("ScreenMemoryCard") and the rainbow screen's
// leaving ("ScreenRainbow").

#include <memory>
#include <string>
#include <vector>

namespace qlv {
class System;
struct Song;
struct Steps;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Attract {

inline constexpr double kNoticeSeconds = 9.75;  // the memory-card notice, all three parts gone
inline constexpr double kRainbowOutSeconds = 1;

// The ranking rows' difficulty columns, by short name ("Beginner", "Easy", ...): the
// configuration's "NumColumns" and "ColumnDifficulty<n>" of "ScreenRankingSingle", whichever
// screen shows them.
std::vector<std::string> RankingColumns(const System& sys);

// The first column's text x and the banner's and title's left edges, for the screen's width
// (4:3 to 16:9, on the same line beyond).
struct RowPlaces {
  double column_x, banner_x, title_x;
};
RowPlaces RowPlacesFor(double screen_width);

// The underlay of both ranking screens: the players' colour bands behind the score columns, the
// masks over and under the visible stretch and its two grey lines.
std::unique_ptr<scene::Frame> RankingUnderlay(System& sys);

// One row of the ranking list, centred on its place.
std::unique_ptr<scene::Frame> RankingRow(System& sys);
// Sets a row with a song and, per column, the song's chart of that difficulty (or null): each
// column with a machine score shows the best one's name and percent, any other shows nothing.
// A row set without a song is left as it is.
void SetRankingRow(System& sys, scene::Frame& row, const Song* song,
                   const std::vector<const Steps*>& entries);
// The song's chart of each ranking column of that steps type (null where it has none).
std::vector<const Steps*> RankingEntries(const System& sys, const Song& song,
                                         const std::string& steps_type);

// The memory-card notice: the card picture, then the two lines, all gone by kNoticeSeconds.
std::unique_ptr<scene::Frame> MemoryCardOverlay(System& sys);

// Hangs the layers on their screens, and the rows of the ranking screens over their underlay
// (the songs in the library's order, as many as the configuration's "NumRows" of the screen,
// 8 without one: the list's top fills the visible stretch, then it rises until its end shows). A
// load step of the front end's, run once.
void InstallAttract(System& sys);

}  // namespace qlv::Attract
