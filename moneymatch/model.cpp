/*
 * Answers the screens' questions about matches from one store kept in the context, without
 * changing that store. Lookups go through lower-case usernames and then match ids, and hand back
 * pointers into the store's maps, null when nothing is found. Entries builds the ranked list: for
 * each match of a player here it asks Any for the view to show and NeedsHere for who has to act,
 * and NeedsHere leaves out matches that TokenGone rules out.
 */
#include "moneymatch/model.hpp"

#include <algorithm>

namespace qlv::moneymatch {
namespace {

// The pointer leads into a map node, so it stays good while other usernames are added and dies
// when this one's entry is erased.
const ViewsById* ViewsOf(const MoneyMatchStore& store, std::string_view username) {
  auto it = store.views.find(Lower(username));
  return it == store.views.end() ? nullptr : &it->second;
}

// Takes null for a player with no views, so callers can chain it straight onto ViewsOf.
const MoneyMatchView* Find(const ViewsById* views, std::string_view id) {
  if (!views) return nullptr;
  auto it = views->find(id);
  return it == views->end() ? nullptr : &it->second;
}

}  // namespace

MoneyMatchStore& StoreOf(const MoneyMatchContext& cx) {
  return cx.part<MoneyMatchStore>();
}

const MoneyMatchView* View(const MoneyMatchContext& cx, std::string_view id,
                           std::string_view username) {
  return Find(ViewsOf(StoreOf(cx), username), id);
}

const MoneyMatchView* Any(const MoneyMatchContext& cx, std::string_view id) {
  const MoneyMatchStore& store = StoreOf(cx);
  const MoneyMatchView* taken = nullptr;
  for (const PlayerHere& p : Here(cx)) {
    const MoneyMatchView* v = Find(ViewsOf(store, p.username()), id);
    if (!v) continue;
    // With P1's view needing nothing and P2's needing something, P2's is taken; once a view that
    // needs something is taken, no later one replaces it.
    if (!taken || (taken->needs == MatchNeeds::None && v->needs != MatchNeeds::None)) taken = v;
  }
  if (taken) return taken;
  for (const auto& [username, views] : store.views)
    if (const MoneyMatchView* v = Find(&views, id)) return v;
  return nullptr;
}

std::array<SideView, 2> Sides(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  std::array<SideView, 2> out;
  const MoneyMatchSide* sides[] = {&match.challenger, &match.opponent};
  for (int i = 0; i < 2; ++i) {
    SideView& s = out[static_cast<std::size_t>(i)];
    s.role = i == 0 ? MatchRole::Challenger : MatchRole::Opponent;
    s.username = sides[i]->username;
    s.approved = sides[i]->approved;
    s.update_game = sides[i]->update_game;
    // An empty username skips the lookup and leaves the side with nobody here.
    s.here = s.username.empty() ? nullptr : Player(cx, s.username);
  }
  return out;
}

bool Busy(const MoneyMatchContext& cx, std::string_view username) {
  const ViewsById* views = ViewsOf(StoreOf(cx), username);
  if (!views) return false;
  return std::any_of(views->begin(), views->end(),
                     [](const auto& entry) { return BusyState(entry.second.state); });
}

bool TokenGone(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  const MoneyMatchStore& store = StoreOf(cx);
  // The match played here is exempt even without a token in the store, so it can still need
  // something of its players.
  return match.mode == MatchMode::Local && match.state == MatchState::Live &&
         !store.tokens.contains(match.id) && store.current != match.id;
}

std::vector<NeedHere> NeedsHere(const MoneyMatchContext& cx, std::string_view id) {
  std::vector<NeedHere> out;
  const MoneyMatchStore& store = StoreOf(cx);
  for (const PlayerHere& p : Here(cx)) {
    const MoneyMatchView* v = Find(ViewsOf(store, p.username()), id);
    if (v && v->needs != MatchNeeds::None && !TokenGone(cx, *v)) out.push_back({&p, v->needs, v});
  }
  return out;
}

std::vector<MoneyMatchEntry> Entries(const MoneyMatchContext& cx) {
  std::vector<MoneyMatchEntry> out;
  const MoneyMatchStore& store = StoreOf(cx);
  const std::vector<PlayerHere>& here = Here(cx);
  for (const PlayerHere& p : here) {
    const ViewsById* views = ViewsOf(store, p.username());
    if (!views) continue;
    for (const auto& [id, view] : *views) {
      const std::string& match_id = id;  // clang 14 captures no structured binding
      // Two players here can hold views of the same match; the first makes the entry, which
      // already covers both through Any and NeedsHere.
      if (std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.id == match_id; }))
        continue;
      MoneyMatchEntry e;
      e.id = id;
      // Never null here: the view being walked belongs to a player here, so Any finds at least
      // that one.
      e.match = Any(cx, id);
      e.needs = NeedsHere(cx, id);
      // The first player here with a need sets the rank, even if a later one's need would rank
      // differently.
      if (!e.needs.empty())
        e.rank = NeedsRank(e.needs.front().needs);
      else if (e.match->state == MatchState::Live || e.match->state == MatchState::Open)
        e.rank = 5;
      else if (!Over(e.match))
        e.rank = 6;
      else
        e.rank = 7;
      const std::string& when =
          e.match->times.ended_at.empty() ? e.match->times.created_at : e.match->times.ended_at;
      // A time that can't be parsed counts as 0 and so sorts last within its rank.
      e.when = ParseTime(when).value_or(0);
      out.push_back(std::move(e));
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const MoneyMatchEntry& a, const MoneyMatchEntry& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.when > b.when;
  });
  return out;
}

int NeedsCount(const MoneyMatchContext& cx) {
  int n = 0;
  for (const MoneyMatchEntry& e : Entries(cx))
    if (!e.needs.empty()) ++n;
  return n;
}

}  // namespace qlv::moneymatch
