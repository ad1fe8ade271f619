#pragma once
// Other dance games' songs: the question offering a game's songs once (`OtherGames` of QLV, the
// card screen `ScreenQuorlavineOtherGames` over the title menu, drawn with the play-link card),
// the reading screen `ScreenQuorlavineOtherGamesLoad`, and the operator menu's answers. The
// native other-games service (platform/other_games.hpp) finds the games and keeps the answers;
// nothing here is kept between screens.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/other_games.hpp"
#include "playlinks/card_content.hpp"
#include "playlinks/context.hpp"

namespace qlv::playlinks {

inline constexpr const char* kOtherGamesSection = "QLVOtherGames";
inline constexpr double kOtherGamesHoldSeconds = 1.5;

// A count in thousands form: 3214 gives "3,214", 41 gives "41".
std::string ThousandsOf(std::int64_t count);

// Nothing without the service or in arcade mode; else the service's next question.
std::optional<OtherGamesQuestion> OtherGamesQuestionOf(const PlayLinksContext& cx);
std::string OtherGamesSentence(const PlayLinksContext& cx, const OtherGamesQuestion& q);
PlayLinkCardContent OtherGamesSpec(const PlayLinksContext& cx, const OtherGamesQuestion& q);
// A play link is under way, or kept to be offered on the menu.
bool OtherGamesLinkUnderWay(const PlayLinksContext& cx);
bool OtherGamesToRead(const PlayLinksContext& cx);
bool OtherGamesHasSongs(const PlayLinksContext& cx);
bool OtherGamesSongsOn(const PlayLinksContext& cx);
void OtherGamesSetSongsOn(const PlayLinksContext& cx, bool on);

// Defines the functions of OtherGames (a load step of the definitions).
void DefineOtherGames(const PlayLinksContext& cx);
// The card screen's layer and behaviour (a load step of the screens).
void InstallOtherGamesScreens(const PlayLinksContext& cx);

}  // namespace qlv::playlinks
