#pragma once
// What the look and the front end use of later subsystems, as overridable functions with the
// least stock behaviour (`QLV.MoneyMatch.Live` is `fn::MoneyMatch::Live`). The subsystem that owns
// each defines it over the stock one when it is built.
//
// Money matches: until that subsystem exists no match is ever live or due, none is current,
// none needs anyone, nobody picked a song, and the corners keep their usual texts. The library:
// until it exists no online library is open, the player's own songs cannot be added, no other
// game's songs wait to be read, and the title menu's hooks change nothing.

#include <functional>
#include <optional>
#include <string>

#include "core/overridable.hpp"
#include "core/screen_names.hpp"
#include "look/money_words.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;
namespace scene {
class Sprite;
}

namespace Banners {
// A pack banner: a sprite, hidden at first, that on its "SetBanner" command asks `get_url()`: a
// path beginning "/" is shown directly, an address is asked of the library's banners and shown
// when it comes only if `get_url()` still gives it; nothing shown hides it. What is shown
// covers `width` x `height` and is cropped to it. `on_init` receives the sprite as it is made.
scene::Sprite Actor(System& sys, std::function<std::string()> get_url,
                    const std::function<void(scene::Sprite&)>& on_init, double width,
                    double height);
}  // namespace Banners

namespace fn::MoneyMatch {
// A match is being played here.
inline constexpr Overridable<bool()> Live{"QLV.MoneyMatch.Live"};
// Live, side by side.
inline constexpr Overridable<bool()> LocalLive{"QLV.MoneyMatch.LocalLive"};
// A screen being built shows the standing of a match: live, or a result is due.
inline constexpr Overridable<bool()> Showing{"QLV.MoneyMatch.Showing"};
// How many matches need something from a player here.
inline constexpr Overridable<int()> NeedsCount{"QLV.MoneyMatch.NeedsCount"};
// Called as the title menu opens the matches screen: its Back returns to the title menu.
inline constexpr Overridable<void()> FromTitle{"QLV.MoneyMatch.FromTitle"};
// What the footer's corner shows under a side in place of its credit text, or nothing.
inline constexpr Overridable<std::optional<std::string>(PlayerNumber)> FooterName{
    "QLV.MoneyMatch.FooterName"};
// The text for the all-capitals fonts: upper case, every middle dot a bullet.
inline constexpr Overridable<std::string(const std::optional<std::string>&)> Caps{
    "QLV.MoneyMatch.Caps"};
// The match played here, when there is one.
inline constexpr Overridable<std::optional<qlv::MoneyMatch::Match>()> Current{
    "QLV.MoneyMatch.Current"};
// The song of the match being played or next, never above its count of songs.
inline constexpr Overridable<qlv::MoneyMatch::SongCount(const qlv::MoneyMatch::Match&)> SongNumber{
    "QLV.MoneyMatch.SongNumber"};
// Who picked the song of an online match, in words (the server's word when the server picked).
inline constexpr Overridable<std::optional<std::string>(const qlv::MoneyMatch::Match&)> PickerName{
    "QLV.MoneyMatch.PickerName"};
// The side whose player picked the song being played in a match side by side.
inline constexpr Overridable<std::optional<PlayerNumber>()> PickedSide{"QLV.MoneyMatch.PickedSide"};
// The name of the player joined on a side, when someone is.
inline constexpr Overridable<std::optional<std::string>(PlayerNumber)> OnSide{
    "QLV.MoneyMatch.OnSide"};
}  // namespace fn::MoneyMatch

namespace fn::Banners {
// Asks for the picture of a banner address; `done` is called once with the file's path, or with
// nothing when there is none (a failed download). The library keeps the cache and makes one
// request per address; until it exists there is never a picture.
using BannerDone = std::function<void(const std::optional<std::string>& path)>;
inline constexpr Overridable<void(const std::string& address, BannerDone done)> Request{
    "QLV.Banners.Request"};
}  // namespace fn::Banners

namespace fn::AddSongs {
// The device has no songs at all.
inline constexpr Overridable<bool()> None{"QLV.AddSongs.None"};
// The player's own songs can be added here.
inline constexpr Overridable<bool()> Possible{"QLV.AddSongs.Possible"};
// Where the title menu's PLAY and EDIT lead instead of their own targets, or nothing.
inline constexpr Overridable<std::optional<std::string>()> PlayScreen{"QLV.AddSongs.PlayScreen"};
inline constexpr Overridable<std::optional<std::string>()> EditScreen{"QLV.AddSongs.EditScreen"};
// Called as PLAY and EDIT are chosen, so that the song-adding screen comes back to them.
inline constexpr Overridable<void()> FromPlay{"QLV.AddSongs.FromPlay"};
inline constexpr Overridable<void()> FromEdit{"QLV.AddSongs.FromEdit"};
}  // namespace fn::AddSongs
namespace fn {
// Called as the title menu opens the library: its way back is the title menu.
inline constexpr Overridable<void()> LibraryFromTitle{"QLV.LibraryFromTitle"};
}  // namespace fn
namespace fn::Library {
// An online library is open on this device.
inline constexpr Overridable<bool()> Open{"QLV.Library.Open"};
}  // namespace fn::Library
namespace fn::OtherGames {
// A yes to another dance game's songs put songs in place that have not been read yet.
inline constexpr Overridable<bool()> ToRead{"QLV.OtherGames.ToRead"};
// A play link is in progress, or waits to be offered from the menu.
inline constexpr Overridable<bool()> LinkUnderWay{"QLV.OtherGames.LinkUnderWay"};
// Puts another game's question over the title menu when one waits.
inline constexpr Overridable<void()> AskOnMenu{"QLV.OtherGames.AskOnMenu"};
// Any other installed dance game's songs are read here.
inline constexpr Overridable<bool()> SongsOn{"QLV.OtherGames.SongsOn"};
// Gives every other game found the answer on (from the next start).
inline constexpr Overridable<void(bool on)> SetSongsOn{"QLV.OtherGames.SetSongsOn"};
}  // namespace fn::OtherGames

// The screen that adds songs to a device without any.
inline constexpr const char* kAddSongsScreen = kScreenQuorlavineAddSongs;

// The messages of the money matches.
inline constexpr const char* kMoneyMatchChanged = "QLVMoneyMatchChanged";
inline constexpr const char* kNoticeOverHeader = "QLVNoticeOverHeader";

// Defines the stock money-match functions (a load step of the look's).
void InstallMoneyMatchServices(System& sys);
// Defines the stock library functions and the modules both subsystems hand the system layer,
// "_modules/Quorlavine Downloads" and "_modules/QLV MoneyMatch Notice", which stay hidden until
// their subsystems exist (a load step of the look's).
void InstallLibraryServices(System& sys);

}  // namespace qlv
