#pragma once
// The online library screen `ScreenQuorlavineLibrary`: one page for each kind of thing the
// product offers this device, with tabs across the top. The frame works out whose library is
// shown, keeps the page list, the two lists (the whole-width list with a banner on every row,
// and the browser list beside, or on a tall screen under, its preview box), the rows every page
// shares (Show, the game update, Library of, Back), and what the pages build on (the message,
// an open item's page, a question asked twice, the token), and it leaves to the way back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/online_library/page.hpp"
#include "online/accounts.hpp"

namespace qlv::library {

struct LibraryContext;

inline constexpr const char* kLibraryScreen = "ScreenQuorlavineLibrary";

// The accounts whose library can be shown: in credit mode the joined players' (player 1's, then
// player 2's) with the online library; otherwise the scanned profiles' accounts with it in the
// client's order, then the joined players' with it whose username is not listed yet.
std::vector<online::Record> LibraryAccounts(bool credit,
                                            const std::vector<online::Record>& profiles,
                                            const online::Record& p1, const online::Record& p2);

// The page or account `d` steps from `index` among `count`, wrapping around (0 without any).
std::size_t WrapIndex(std::size_t index, int d, std::size_t count);

// Where the tabs stand: each label's left edge, and the gap between them. The gap (`gap`, narrowed
// so the row fits between `left` and `right`, never below 12) separates labels of `widths`;
// the row is centred on `screen_width`, moved left to end at `right` and then right to start at
// `left` where it would pass them.
struct TabPlaces {
  std::vector<double> left;
  double gap = 0;
};
TabPlaces PlaceTabs(const std::vector<double>& widths, double screen_width, double gap, double left,
                    double right);

// The way back: the song-selection step in credit mode, else the screen handed over, else the
// title menu.
std::string LibraryWayBack(bool credit, const std::optional<std::string>& handed,
                           const std::string& song_selection);

// The screen (a load step).
void InstallLibraryScreen(const LibraryContext& cx);

}  // namespace qlv::library
