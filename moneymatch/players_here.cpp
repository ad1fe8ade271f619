/*
 * Works out who is here to play money matches and what this game can offer them. Here gathers
 * accounts from the client's records through Consider, which drops unusable and duplicate ones,
 * and keeps the result in the context; the lookups by name and by side walk that list and return
 * pointers into it. The side-by-side checks build on those lookups, the play mode and what the
 * engine supports, while Stakes works from a currency's limits alone.
 */
#include "moneymatch/players_here.hpp"

#include <algorithm>

#include "core/later_subsystems.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "look/look.hpp"
#include "moneymatch/model.hpp"
#include "online/context.hpp"
#include "platform/display.hpp"
#include "platform/multiplayer.hpp"
#include "platform/online_client.hpp"
#include "platform/play_style.hpp"
#include "platform/players.hpp"
#include "platform/theme.hpp"
#include "players/offline_client.hpp"

namespace qlv::moneymatch {
namespace {

constexpr const char* kFeature = "money_matches";

// The list handed out and the one being built; the two swap contents, so their storage is reused
// from call to call.
struct HereList {
  std::vector<PlayerHere> players, building;
};

void Consider(std::vector<PlayerHere>& list, const online::Record& r,
              std::optional<PlayerNumber> pn) {
  // The list therefore never holds an empty username, and PlayerHere's accessors can read the
  // account without a check.
  if (!r || r->token.empty() || r->player.username.empty()) return;
  if (!online::AccountFeature(r.get(), kFeature)) return;
  // The first entry for a username wins. With one account joined on both sides only the P1 entry
  // stays, so OnSide finds nobody on P2 and side by side is refused.
  for (const PlayerHere& p : list)
    if (SameName(p.username(), r->player.username)) return;
  list.push_back({r, pn});
}

// Folds only A to Z, whatever the locale; other bytes compare as they are.
bool LessByLowerName(const PlayerHere& a, const PlayerHere& b) {
  const std::string& x = a.username();
  const std::string& y = b.username();
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
    if (p >= 'A' && p <= 'Z') p = static_cast<char>(p - 'A' + 'a');
    if (q >= 'A' && q <= 'Z') q = static_cast<char>(q - 'A' + 'a');
    return p < q;
  });
}

// No course, the regular play mode, no workout, tutorial or play-together session.
bool PlainPlay(const MoneyMatchContext& cx) {
  return !cx.style.is_course_mode() && cx.style.play_mode() == PlayMode::Regular &&
         !cx.functions.call(fn::Workout::On) && !cx.functions.call(fn::Tutorial::On) &&
         !cx.functions.call(fn::Together::InMultiplayerSession);
}

}  // namespace

const std::vector<PlayerHere>& Here(const MoneyMatchContext& cx) {
  HereList& kept = cx.part<HereList>();
  // Built into a second list and taken only when it differs, so that the kept list (and every
  // pointer into it) stays as it is while the records do.
  std::vector<PlayerHere>& list = kept.building;
  list.clear();
  if (Quorlavine(cx.system).IsOnline()) {
    const online::Accounts& accounts = online::AccountsOf(cx);
    // Null when no account is recorded under that side.
    const auto side = [&](PlayerNumber pn) -> const online::Record* {
      auto it = accounts.players.find(pn == PlayerNumber::P2 ? "P2" : "P1");
      return it == accounts.players.end() ? nullptr : &it->second;
    };
    // Joined players go in first, so an account that is also on a side not playing keeps the side
    // it plays on.
    for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2})
      if (const online::Record* r = side(pn); r && cx.players.is_human_player(pn))
        Consider(list, *r, pn);
    for (PlayerNumber pn : {PlayerNumber::P1, PlayerNumber::P2})
      if (const online::Record* r = side(pn); r && !cx.players.is_human_player(pn))
        Consider(list, *r, std::nullopt);
    // Linked profiles count only when neither side gave a player. They are sorted by name because
    // the map yields them by its own key.
    if (list.empty()) {
      for (const auto& [dir, r] : accounts.profiles) Consider(list, r, std::nullopt);
      std::sort(list.begin(), list.end(), LessByLowerName);
    }
  }
  // Both ends are passed, so lists of different length compare as different rather than being read
  // past the end.
  const bool same = std::equal(list.begin(), list.end(), kept.players.begin(), kept.players.end(),
                               [](const PlayerHere& a, const PlayerHere& b) {
                                 return a.account == b.account && a.pn == b.pn;
                               });
  // After a swap the former list sits in the building slot and is cleared by the next call, which
  // is when old pointers into it go bad.
  if (!same) std::swap(list, kept.players);
  return kept.players;
}

bool Available(const MoneyMatchContext& cx) {
  return !Here(cx).empty();
}

const PlayerHere* Player(const MoneyMatchContext& cx, std::string_view username) {
  for (const PlayerHere& p : Here(cx))
    if (SameName(p.username(), username)) return &p;
  return nullptr;
}

const PlayerHere* Player(const MoneyMatchContext& cx, const MoneyMatchSide& side) {
  return Player(cx, side.username);
}

const PlayerHere* OnSide(const MoneyMatchContext& cx, PlayerNumber pn) {
  for (const PlayerHere& p : Here(cx))
    if (p.pn == pn) return &p;
  return nullptr;
}

std::string NameOf(const MoneyMatchContext& cx, std::string_view username) {
  // A side with no username is a deleted account, so it gets the theme's words before any lookup.
  if (username.empty()) return cx.theme.get_string("QLVMoneyMatch", "DeletedPlayer");
  if (const PlayerHere* p = Player(cx, username)) return p->name();
  return std::string(username);
}

std::string NameOf(const MoneyMatchContext& cx, const MoneyMatchSide& side) {
  return NameOf(cx, side.username);
}

bool EngineCan(const MoneyMatchContext& cx, MatchMode mode) {
  if (mode == MatchMode::Local) return Quorlavine(cx.system).CarriesMoneyMatches();
  // The room, and picking in it: a build without them answers nothing and false.
  return cx.multiplayer && cx.multiplayer->OffersManagedRooms();
}

bool SideBySideHere(const MoneyMatchContext& cx) {
  // Only tested for null: each OnSide call runs Here again, so neither pointer is meant to be
  // kept.
  const PlayerHere* one = OnSide(cx, PlayerNumber::P1);
  const PlayerHere* two = OnSide(cx, PlayerNumber::P2);
  if (!one || !two || !PlainPlay(cx)) return false;
  const Style* style = cx.style.current_style();
  return style && style->type == StyleType::TwoPlayersTwoSides;
}

bool SideBySide(const MoneyMatchContext& cx) {
  return EngineCan(cx, MatchMode::Local) && SideBySideHere(cx);
}

bool SideBySidePossible(const MoneyMatchContext& cx) {
  // Leaves out who has joined and the current style, which can still change, and rules out
  // touch-first looks.
  return EngineCan(cx, MatchMode::Local) && !Look::TouchFirst(cx.system) && PlainPlay(cx);
}

// With a minimum of 300, a maximum of 2500 and a balance of 1200, the top is 1200 and the result
// is 300, 500, 1000.
std::vector<std::int64_t> Stakes(const OfferedCurrency& currency) {
  const std::int64_t low = currency.min_stake_minor.value_or(0);
  // A missing maximum or balance counts as 0, which leaves the top at 0 and the list empty.
  const std::int64_t high =
      std::min(currency.max_stake_minor.value_or(0), currency.available_minor.value_or(0));
  std::vector<std::int64_t> out;
  if (low <= 0 || high < low) return out;
  out.push_back(low);
  for (std::int64_t power = 1; power <= high && power <= high / 1 && power > 0; power *= 10) {
    for (std::int64_t step : {1, 2, 5}) {
      const std::int64_t amount = power * step;
      // Strictly above the minimum, since that is already in the list: a minimum of 500 is not
      // offered twice.
      if (amount > low && amount <= high) out.push_back(amount);
    }
    // Stops before the multiplication could pass the top, which also keeps power from overflowing.
    if (power > high / 10) break;
  }
  return out;
}

}  // namespace qlv::moneymatch
