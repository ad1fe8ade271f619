#pragma once
// The players here: the accounts signed in at this game that may play money matches, in the
// order the screens list them, their names, whether this engine can play each mode of match and
// side by side, and the stakes a player may put up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moneymatch/context.hpp"
#include "moneymatch/views.hpp"
#include "online/accounts.hpp"
#include "platform/types.hpp"

namespace qlv::moneymatch {

// One player here: the account every request of theirs carries, and the side they are joined
// on as a human player (none for a signed-in side not playing and for a linked profile).
struct PlayerHere {
  online::Record account;
  std::optional<PlayerNumber> pn;

  const std::string& username() const { return account->player.username; }
  // The display name, else the username.
  const std::string& name() const {
    return account->player.display_name.empty() ? account->player.username
                                                : account->player.display_name;
  }
};

// Built afresh from the client's records on every call (a sign-in or sign-out shows at once),
// into a list the model keeps, so that a steady frame makes nothing: the list stays good until
// the next call.
const std::vector<PlayerHere>& Here(const MoneyMatchContext& cx);
bool Available(const MoneyMatchContext& cx);
// The player here with that username, compared in lower case; or nothing.
const PlayerHere* Player(const MoneyMatchContext& cx, std::string_view username);
const PlayerHere* Player(const MoneyMatchContext& cx, const MoneyMatchSide& side);
// The player here joined on that side.
const PlayerHere* OnSide(const MoneyMatchContext& cx, PlayerNumber pn);
// How players read a username: empty text is a deleted account (the string `DeletedPlayer`), a
// player here reads as their name, any other as the username.
std::string NameOf(const MoneyMatchContext& cx, std::string_view username);
std::string NameOf(const MoneyMatchContext& cx, const MoneyMatchSide& side);

// Whether this engine can play a mode of match: side by side when the client's plays can carry
// a match; online when the session service offers the match's room and picking in it.
bool EngineCan(const MoneyMatchContext& cx, MatchMode mode);
// Both sides joined by players here, a two-player style on two sides, no course, the regular
// play mode, no workout, tutorial or play-together session.
bool SideBySideHere(const MoneyMatchContext& cx);
bool SideBySide(const MoneyMatchContext& cx);
// A side-by-side match could be played here if a second player signed in.
bool SideBySidePossible(const MoneyMatchContext& cx);

// What a currency offers a player, from the options answer.
struct OfferedCurrency {
  MoneyMatchCurrency currency;
  std::optional<std::int64_t> min_stake_minor, max_stake_minor, available_minor;
};
// The stakes offered in a currency, in minor units, ascending: the minimum, then each amount of
// 1, 2 and 5 times a power of ten above it and at most the smaller of the maximum and the
// balance.
std::vector<std::int64_t> Stakes(const OfferedCurrency& currency);

}  // namespace qlv::moneymatch
