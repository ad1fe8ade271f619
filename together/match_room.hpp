#pragma once
// The room of an online money match on the Play Together screen: which song of how many, the
// totals, the two players and whether each is in the room, whose pick it is with its time, the
// way to the songs, and leaving, which forfeits the match and is asked first on the matches
// screen. While this game is out of the room and on its way back, the same screen shows the
// match waiting. Each turn sends the players on to song selection once (the forward key).
// Everything is read afresh from the money-match model and the session service on each call.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "platform/multiplayer.hpp"

namespace qlv::moneymatch {
struct MoneyMatchView;
}

namespace qlv::together {

struct TogetherContext;

// This game is out of the online match's room: the match played here is online, was dropped from
// its room, and is either being read (the room said goodbye or closed) or on its way back in.
bool OutOfMatchRoom(const TogetherContext& cx);
// A money match's room: this game is joining or in the online match's room, or out of it as
// above.
bool InMatchRoom(const TogetherContext& cx);
// The room is lost for good: the match played here is online (when `online_only`), its room was
// dropped, this game is not out of it as above, and the session service has no role.
bool MatchRoomLost(const TogetherContext& cx, bool online_only);

// A turn's forward key: the song number (or "-"), then "picked" while a chosen song waits, else
// the pick time (or "-"), then the songs the room called off, joined by "|".
std::string ForwardKey(const moneymatch::MoneyMatchView& match, bool chosen_waiting, int aborts);
// The key to send the players on to song selection with now, or none: the screen is not
// leaving, this game is in the room of a live match, a pick or a chosen song is due, the screen
// before this one was not song selection, players are set up, and the key differs from the last
// one forwarded.
std::optional<std::string> ForwardDue(const TogetherContext& cx);

// What the match's rows do beyond the model: go to a screen (nothing: the screen that sets up
// players), and ask to leave the match.
struct MatchRoomHooks {
  std::function<void(const std::optional<std::string>&)> go;
  std::function<void()> leave;
};
// The match's rows: the song and totals, the two players, the turn, the way to the songs and
// leaving; out of the room only the waiting line.
std::vector<Look::ListRow> MatchRoomRows(const TogetherContext& cx, const Multiplayer& session,
                                         const MatchRoomHooks& hooks);

// The heading of a money match's room: the title (the two players' names, or the joining
// line), the terms under it, the how-to lines, and whether the match is known (until it is,
// the room's own title and line stand, with these how-to lines).
struct MatchHeading {
  std::string title, terms, hints, touch;
  bool known = false;
};
MatchHeading MatchRoomHeading(const TogetherContext& cx, const Multiplayer& session);

// Where the matches screen's way back leads once the match is off the room: song selection when
// players are set up, else the title menu.
std::string AfterMatchRoom(const TogetherContext& cx);

}  // namespace qlv::together
