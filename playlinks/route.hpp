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

namespace qlv {
class System;
struct Song;
struct Steps;
}  // namespace qlv

namespace qlv::playlinks {

namespace fn {
// Whether a money match's result is still to be shown; money matches define it.
inline constexpr Overridable<bool()> MoneyMatchResultDue{"QLV.MoneyMatch.ResultDue"};
}  // namespace fn

std::vector<PlayerNumber> HumanPlayers(const System& sys);
// Whether the side is signed in to the online service.
bool SideSignedIn(const System& sys, PlayerNumber pn);

// Why a link must wait now, or nothing.
std::optional<std::string> PlayLinkBusy(System& sys);
// The local profile id the side plays with.
std::optional<std::string> ProfileOf(const System& sys, PlayerNumber pn);
bool Continues(const System& sys, const PlayLinkState& st);

// The card's entry points; each answers the next screen.
std::string Start(System& sys, const PlayLinkState& st, const Song* song, const Steps* steps,
                  const std::string& go);
std::string StartSignIn(System& sys);
std::string StartPass(System& sys);
std::string AfterSave(System& sys);
std::string AfterLoad(System& sys);
std::string OptionsAgain(System& sys);
std::string LeaveSaving(System& sys);
std::string Leave(System& sys);
std::string BackFromGameplay(System& sys, const std::string& screen);
bool Ready(const System& sys);
std::string BackFromOptions(System& sys, const std::string& screen);
std::string OptionsCodes(const System& sys);
bool BackOutOfOptions(System& sys);
void TakeOptions(System& sys);
void OptionsOpened(System& sys);
bool OptionsNextChosen(System& sys, const std::string& value);
void OptionsWords(System& sys);

// Defines the route's functions and steps and wraps the profile save's step (a load step).
void InstallRoute(System& sys);

}  // namespace qlv::playlinks
