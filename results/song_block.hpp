#pragma once
// The song block at the top middle of the results: the title bar on the banner, and under the
// banner the features line (tempo, length, artist); and the casual game mode's Start hint.
//
// Other pieces stand on the banner's foot and take its width, so its place is fixed here.

#include <memory>
#include <string>
#include <string_view>

namespace qlv {
struct ResultsContext;
struct Song;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

namespace SongBlock {
inline constexpr double Zoom = 0.7;
inline constexpr double Width = 418;  // before the zoom: 292.6 on screen
inline constexpr double TitleY = 46;  // the title bar's centre
inline constexpr double TitleBarHeight = 25;
inline constexpr double BannerGap = 66;  // from the title bar's centre to the banner's
inline constexpr double BannerHeight = 164;
inline constexpr double FeaturesY = 175;  // the features line's centre (not in casual)
inline constexpr double FeaturesBarHeight = 16;
inline constexpr double CasualShift = 4;  // the block stands lower in the casual game mode
}  // namespace SongBlock

// The title bar's centre in the game mode ("Casual" stands lower).
double SongTitleY(std::string_view game_mode);
// The banner's foot, where the pieces under it start.
double BannerFootY(std::string_view game_mode);

// The features line's texts. The tempo: "<bpm> bpm", or at another rate than 1
// "<bpm> bpm (<rate>x <rate word>)" with the rate in its shortest form.
std::string FeaturesTempoText(std::string_view bpm, double rate, std::string_view rate_word);
// A length (or the time left at a fail): H:MM:SS over an hour, else M:SS; nothing for a
// length that is not a number.
std::string FeaturesLengthText(double seconds);

// The pieces TitleAndBanner, SongFeatures (null in the casual game mode) and CasualHelpText
// (null outside it).
std::unique_ptr<scene::Frame> TitleAndBanner(const ResultsContext& cx);
std::unique_ptr<scene::Frame> SongFeatures(const ResultsContext& cx);
std::unique_ptr<scene::Frame> CasualHelpText(const ResultsContext& cx);

// What the results are of: the course's full display title in course mode, else the current
// song's (empty without either).
std::string StageTitle(const ResultsContext& cx);

// The song's banner, or the look's own for a song without one (or no song).
std::string BannerPath(const ResultsContext& cx, const Song* song);

}  // namespace qlv::Results
