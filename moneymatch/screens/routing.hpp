#pragma once
// Where the screen flow goes into and out of the matches screen: from the title menu, from any
// screen that opens a match, out of a song or of song selection during a live side-by-side
// match, and after the results of a match's last song. The hand-off values are set just before
// the matches screen opens; it reads and clears them.

#include <optional>
#include <string>
#include <string_view>

#include "core/overridable.hpp"
#include "moneymatch/context.hpp"
#include "platform/types.hpp"

namespace qlv::moneymatch {

inline constexpr const char* kMatchesScreen = "ScreenQuorlavineMoneyMatches";
inline constexpr const char* kRoomScreen = "ScreenMultiplayer";

// How the matches screen opens on the match handed over.
enum class OpenMode { None, Result, Leave };

struct MoneyMatchHandOff {
  std::optional<std::string> back;     // where the screen's way back leads
  std::optional<std::string> open_id;  // the match to open on
  OpenMode open_mode = OpenMode::None;
  std::optional<std::string> after;       // where the flow goes once a live match is left or its
                                          // result seen
  std::optional<PlayerNumber> leaving;    // the side whose Back asked to leave the live match
  std::optional<std::string> leave_from;  // where the question was asked from ("card")
  // Where the way back leads once an online match whose leaving was asked in its room is
  // forfeited (the room is gone then); the title menu when not set.
  std::optional<std::string> after_room;
};
MoneyMatchHandOff& HandOffOf(const MoneyMatchContext& cx);

// What the matches screen needs of the live match's pieces, by their names; each has the least
// stock behaviour where nothing defines it.
namespace seam {
// A result is due: the match played here is played out and its result not shown yet.
inline constexpr Overridable<bool()> ResultDue{"QLV.MoneyMatch.ResultDue"};
// This game is in the room of the online match played here.
inline constexpr Overridable<bool()> InRoom{"QLV.MoneyMatch.InRoom"};
// Finished with the match played here: its room left, its result marked shown.
inline constexpr Overridable<void()> Done{"QLV.MoneyMatch.Done"};
// Joins the online match's room as that player: empty once the join is on its way, else why not
// in a whole sentence.
inline constexpr Overridable<std::string(const std::string& id, const std::string& username)>
    JoinRoom{"QLV.MoneyMatch.JoinRoom"};
// A game in the match's room is sent back to it from the card: its next turn sends the players
// on to song selection again.
inline constexpr Overridable<void()> BackToRoom{"QLV.MoneyMatch.BackToRoom"};
// The machine's settings keep plays from counting: "Judging", "Life" or "Pad".
inline constexpr Overridable<std::optional<std::string>()> MachineProblem{
    "QLV.MoneyMatch.MachineProblem"};
}  // namespace seam
bool ResultDue(const MoneyMatchContext& cx);
bool LocalLive(const MoneyMatchContext& cx);
bool InRoom(const MoneyMatchContext& cx);
std::optional<std::string> MachineProblem(const MoneyMatchContext& cx);

// From the top screen to the matches screen, its Back leading to `back`.
void Open(const MoneyMatchContext& cx, const std::string& back,
          const std::optional<std::string>& id = std::nullopt, OpenMode mode = OpenMode::None);
// The title menu's Money Matches card: Back leads to the title menu.
void FromTitle(const MoneyMatchContext& cx);
// The matches screen's way back: `back` when set, else the title menu.
std::string PrevScreen(const MoneyMatchContext& cx);
// Gameplay's way back: to the matches screen (then `fallback`) while a result is due or a
// side-by-side match is live here, else `fallback`.
std::string BackFromGameplay(const MoneyMatchContext& cx, const std::string& fallback);

// Defines the entry points and wraps song selection's way out, the step after a song's results
// and gameplay's way back (a load step).
void InstallRouting(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
