#pragma once
// The money-match model's store and its questions about matches: the views of each player here
// (username in lower case, then match id), the side-by-side tokens held here, and what every
// money-match screen asks of them. The store is kept by the system, so a re-run of the scripts
// keeps it.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "moneymatch/clock.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/views.hpp"

namespace qlv::moneymatch {

// Match id to view; username in lower case to those.
using ViewsById = std::map<std::string, MoneyMatchView, std::less<>>;

struct MoneyMatchStore {
  std::map<std::string, ViewsById, std::less<>> views;
  std::map<std::string, std::string, std::less<>> tokens;  // match id -> token, never logged
  // The match played here (set by the live match's piece), empty when none.
  std::string current;
  bool live = false;  // a match is live here
};
MoneyMatchStore& StoreOf(const MoneyMatchContext& cx);

// The view stored for that player (username in lower case), or nothing.
const MoneyMatchView* View(const MoneyMatchContext& cx, std::string_view id,
                           std::string_view username);
// The match as a player here sees it: the first player's view, replaced by a later player's
// only when that one needs something and the first does not; with nobody here holding one, any
// stored view of the id.
const MoneyMatchView* Any(const MoneyMatchContext& cx, std::string_view id);

// A side as the screens read it.
struct SideView {
  MatchRole role = MatchRole::Challenger;
  std::string_view username;  // into the view
  bool approved = false;
  const PlayerHere* here = nullptr;  // the player here, valid until the next Here()
  bool update_game = false;
};
// The challenger's side, then the opponent's.
std::array<SideView, 2> Sides(const MoneyMatchContext& cx, const MoneyMatchView& match);

// Any view stored for that player is approving, open, live, settling or cancelling.
bool Busy(const MoneyMatchContext& cx, std::string_view username);
// A side-by-side match live while no token is held here for it and it is not the match played
// here: plays on this machine can't carry it.
bool TokenGone(const MoneyMatchContext& cx, const MoneyMatchView& match);

struct NeedHere {
  const PlayerHere* player = nullptr;
  MatchNeeds needs = MatchNeeds::None;
  const MoneyMatchView* view = nullptr;
};
// For each player here, in order, whose view of the match needs something and is not
// TokenGone.
std::vector<NeedHere> NeedsHere(const MoneyMatchContext& cx, std::string_view id);

struct MoneyMatchEntry {
  std::string id;
  const MoneyMatchView* match = nullptr;
  std::vector<NeedHere> needs;
  int rank = 7;     // 1 to 7
  double when = 0;  // ended_at, else created_at, in seconds since 1970
};
// Every match of the players here once, ranked: by what it needs, then live or open, then not
// over, then over; newest first within a rank.
std::vector<MoneyMatchEntry> Entries(const MoneyMatchContext& cx);
// How many entries need something of a player here.
int NeedsCount(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
