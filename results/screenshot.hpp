#pragma once
// Screenshots of the results: where they go and the keeper that takes them.
//
// A month's screenshots collect in one folder, "Tessaline/<year>/<MM>-<month's name>/"; the
// results add the song's title part and "_" to that, the summary nothing. Only ASCII letters
// and digits of the title (and of the month's name, a language text) reach the name: every
// other byte becomes "_", so no title can name a folder of its own or leave the screenshots'.
//
// The keeper (the results' ScreenshotHandler piece, outside the casual game mode) answers the
// codes "Screenshot" (a picture for the player who entered it, then "ScreenshotCurrentScreen"
// is broadcast when it was written), "Favorite1" and "Favorite2" (the current song in or out of
// that player's favourites). On "AnimateScreenshot" its picture of the screen
// (TL.Global.ScreenshotTexture) pops up in the middle and flies to the player's bottom corner,
// or, for a player without a kept profile, drops out of the bottom after the system message
// "MachineProfileScreenshot".

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Frame;
}
}  // namespace qlv

namespace qlv::Results {

// Every byte that is not an ASCII letter or digit replaced by "_".
std::string SafeNamePart(std::string_view text);
// The first ten characters (not bytes) of a title, made safe.
std::string ScreenshotTitlePart(std::string_view title);
// "Tessaline/<yyyy>/<mm>-<month's name, made safe>/".
std::string ScreenshotFolder(int year, int month, std::string_view month_name);

// The month's name: the language string "Months" "Month<n>".
std::string MonthName(const ResultsContext& cx, int month);
// The results' prefix for today and the current song: the folder, the title part, "_".
std::string ResultsScreenshotPrefix(const ResultsContext& cx);
// The summary's prefix for today: the folder alone.
std::string SummaryScreenshotPrefix(const ResultsContext& cx);

// Asks the platform for a lossless, unsigned picture for the player; false when the build
// takes no screenshots or none was written.
bool SaveScreenshot(const ResultsContext& cx, PlayerNumber pn, const std::string& prefix);

// The keeper: its code handling and its animation's picture.
std::unique_ptr<scene::Frame> ScreenshotHandler(const ResultsContext& cx);

}  // namespace qlv::Results
