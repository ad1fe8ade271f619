#pragma once
// The way a play link's song travels through the game's screens: what a link waits for, how
// the game is set up for the link's song (one more song of the game under way, or a fresh game
// after the old one's profiles are saved), where the game goes after the song, after a Cancel
// and after backing out of the song or the options, and how the card's own sign-in and a
// link's pass leave the game under way.

#include <optional>
#include <string>
#include <vector>

#include "core/overridable.hpp"
#include "platform/play_links.hpp"
#include "playlinks/context.hpp"

namespace qlv {
struct Song;
struct Steps;
}  // namespace qlv

namespace qlv::playlinks {

namespace fn {
// Whether a money match's result is still to be shown; money matches define it.
inline constexpr Overridable<bool()> MoneyMatchResultDue{"QLV.MoneyMatch.ResultDue"};
}  // namespace fn

std::vector<PlayerNumber> HumanPlayers(const PlayLinksContext& cx);
// Whether the side is signed in to the online service.
bool SideSignedIn(const PlayLinksContext& cx, PlayerNumber pn);

// Why a link must wait now, or nothing.
std::optional<std::string> PlayLinkBusy(const PlayLinksContext& cx);
// The local profile id the side plays with.
std::optional<std::string> ProfileOf(const PlayLinksContext& cx, PlayerNumber pn);
bool Continues(const PlayLinksContext& cx, const PlayLinkState& st);

// The card's entry points; each answers the next screen.
std::string Start(const PlayLinksContext& cx, const PlayLinkState& st, const Song* song,
                  const Steps* steps, const std::string& go);
std::string StartSignIn(const PlayLinksContext& cx);
std::string StartPass(const PlayLinksContext& cx);
std::string AfterSave(const PlayLinksContext& cx);
std::string AfterLoad(const PlayLinksContext& cx);
std::string OptionsAgain(const PlayLinksContext& cx);
std::string LeaveSaving(const PlayLinksContext& cx);
std::string Leave(const PlayLinksContext& cx);
std::string BackFromGameplay(const PlayLinksContext& cx, const std::string& screen);
bool Ready(const PlayLinksContext& cx);
std::string BackFromOptions(const PlayLinksContext& cx, const std::string& screen);
std::string OptionsCodes(const PlayLinksContext& cx);
bool BackOutOfOptions(const PlayLinksContext& cx);
void TakeOptions(const PlayLinksContext& cx);
void OptionsOpened(const PlayLinksContext& cx);
bool OptionsNextChosen(const PlayLinksContext& cx, const std::string& value);
void OptionsWords(const PlayLinksContext& cx);

// Defines the route's functions and steps and wraps the profile save's step (a load step).
void InstallRoute(const PlayLinksContext& cx);

}  // namespace qlv::playlinks
