/*
 * Keeps rankings data in memory and answers the test service's GET routes from it. The setters and
 * the route handlers meet in one Impl under one mutex: a setter stores data and, for publicly
 * served data, takes a new version, and a handler looks the data up and passes that version to
 * `tagged`, which answers 304 or builds the body. Rivals and comparisons skip `tagged`, check the
 * session first and go out through NeverKept. Usernames are lower-cased before they serve as map
 * keys, so setters and requests agree whatever their case.
 */
#include "tests/support/rankings_service.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>

#include "tests/support/local_service.hpp"

namespace qlv::tests {
namespace {

using json = nlohmann::json;
using Answer = LocalService::Answer;
using Request = LocalService::Request;

constexpr int kCatalogSeconds = 300;
constexpr int kStandingsSeconds = 60;

// Reads a whole number from the query and holds it within 1 to `most`: with `most` 100, "0" gives
// 1 and "500" gives 100. A missing, empty or non-digit value such as "-3" gives the fallback,
// which is not clamped.
int Number(const std::string& query, const std::string& key, int fallback, int most) {
  const std::optional<std::string> v = LocalService::QueryParam(query, key);
  // Nine digits at most, since 999999999 still fits an int and std::stoi would throw on a number
  // that does not.
  if (!v || v->empty() || v->size() > 9 ||
      !std::all_of(v->begin(), v->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fallback;
  return std::clamp(std::stoi(*v), 1, most);
}

// Changes ASCII letters only, and leaves the bytes of other characters as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The rank comes from the caller, as a Row does not know its place. An empty tier or time is left
// out of the record, not sent as an empty string.
json RowJson(const RankingsService::Row& r, std::size_t rank) {
  json row = {
      {"rank", rank},
      {"player",
       {{"username", r.username}, {"display_name", r.display_name}, {"country", r.country}}},
      {"value", r.value},
      {"charts", r.charts},
      {"level", r.level}};
  if (!r.tier.empty()) row["tier_label"] = r.tier;
  if (!r.reached_at.empty()) row["reached_at"] = r.reached_at;
  return row;
}

// Whether an If-None-Match holds the tag (weak comparison: W/ is not minded; "*" holds any).
bool Matches(const std::string& header, const std::string& tag) {
  const auto opaque = [](std::string t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(0, 1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    if (t.starts_with("W/")) t.erase(0, 2);
    return t;
  };
  std::size_t at = 0;
  // Each pass takes the piece up to the next comma or the end. Splitting at commas is enough
  // because the tags made here hold only a number in quotes. For the tag W/"9", the header "7",
  // W/"9" fails on its first piece and matches on its second.
  while (at <= header.size()) {
    std::size_t end = header.find(',', at);
    if (end == std::string::npos) end = header.size();
    const std::string one = opaque(header.substr(at, end - at));
    if (one == "*" || one == opaque(tag)) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

// The state behind the routes. Its methods take no lock themselves, so the caller must hold
// `mutex` for the whole call, including the time they use references and pointers into the maps.
struct RankingsService::Impl {
  mutable std::mutex mutex;
  // One counter for all the data, so a number is not given out twice: after set_boards takes 2,
  // the next set_standings takes 3, whichever board it is for.
  long version = 1;  // every change takes the next
  json boards = json::array();
  long boards_version = 1;
  struct Standings {
    std::vector<Row> rows;
    long version = 1;
  };
  std::map<std::pair<std::string, std::string>, Standings> standings;  // (board, key)
  std::map<std::string, Pack> packs;                                   // slug -> pack
  // The order in which slugs were first added, which the map, sorted by slug, does not keep.
  std::vector<std::string> pack_order;
  std::map<std::string, long> pack_versions;
  std::map<std::string, json> areas;  // lower-case username -> areas
  std::map<std::string, long> profile_versions;
  // Runs one way: an entry for anna naming bo does not make anna a rival of bo.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> rivals;
  // Keyed by (account, rival) in that order, so the same two players the other way round are a
  // separate entry.
  std::map<std::pair<std::string, std::string>, std::vector<SharedChart>> shared;
  int not_modified = 0;
  std::map<std::string, std::string> if_none_match;

  // A public answer with its tag and time, or 304 when the request holds the tag.
  Answer tagged(const Request& r, long tag_version, int seconds, bool is_private,
                const std::function<Answer()>& make) {
    const std::string tag = "W/\"" + std::to_string(tag_version) + "\"";
    const std::string asked = r.header("If-None-Match");
    // Noted before the comparison, and as an empty string when the header is absent, so the entry
    // describes the latest request to reach this point. The query is not part of the key: requests
    // for different boards share "leaderboards/global".
    if_none_match[r.path] = asked;
    const std::string control =
        std::string(is_private ? "private" : "public") + ", max-age=" + std::to_string(seconds);
    // `make` runs only when no tag matches, so a 304 costs no page building.
    if (!asked.empty() && Matches(asked, tag)) {
      ++not_modified;
      Answer a;
      a.status = 304;
      a.headers = {{"ETag", tag}, {"Cache-Control", control}};
      return a;
    }
    Answer a = make();
    a.headers = {{"ETag", tag}, {"Cache-Control", control}};
    return a;
  }

  // Cuts one page from the list and fills `meta`. `per_page` must be at least 1, as it divides;
  // Number sees to that for values from a query.
  static json Paged(const std::vector<json>& all, int page, int per_page, json& meta) {
    const auto total = static_cast<int>(all.size());
    // Rounds up: 250 entries at 100 a page make 3 pages, and an empty list makes 0.
    const int pages = (total + per_page - 1) / per_page;
    meta = {{"page", page}, {"per_page", per_page}, {"total", total}, {"total_pages", pages}};
    json out = json::array();
    // A page past the end starts beyond the bound, so it gives an empty array and not an error.
    for (int i = (page - 1) * per_page; i < std::min(total, page * per_page); ++i)
      out.push_back(all[static_cast<std::size_t>(i)]);
    return out;
  }

  // The rows of a list of players, within an area when one is asked, ranked again there.
  static std::vector<const Row*> Within(const std::vector<Row>& rows, const std::string& area) {
    // Points into the caller's rows instead of copying them, so the result holds only while the
    // lock is held and the rows stay unchanged.
    std::vector<const Row*> out;
    for (const Row& row : rows)
      if (area.empty() || row.country == area) out.push_back(&row);
    return out;
  }

  // Ranks come from the place in the given list, not in the full standings. If only players 5, 10
  // and 15 are within an area, they get ranks 1, 2 and 3. Page 3 of 250 rows at 100 a page holds
  // ranks 201 to 250.
  static json RowsPage(const std::vector<const Row*>& rows, int page, int per_page, json& meta) {
    const auto total = static_cast<int>(rows.size());
    const int pages = (total + per_page - 1) / per_page;
    meta = {{"page", page}, {"per_page", per_page}, {"total", total}, {"total_pages", pages}};
    json out = json::array();
    for (int i = (page - 1) * per_page; i < std::min(total, page * per_page); ++i)
      out.push_back(RowJson(*rows[static_cast<std::size_t>(i)], static_cast<std::size_t>(i) + 1));
    return out;
  }

  Answer global(const Request& r) {
    const std::string board = LocalService::QueryParam(r.query, "board").value_or("");
    std::string key;
    // A catalog record may name the query parameter that picks among the board's standings;
    // without that parameter in the request its default key is used. A board with no string
    // `key_param` keeps the empty key.
    for (const json& b : boards)
      if (b.value("board", "") == board && b.contains("key_param") && b["key_param"].is_string())
        key = LocalService::QueryParam(r.query, b["key_param"].get<std::string>())
                  .value_or(b.value("default_key", ""));
    // Standings decide whether a board exists here: one that is in the catalog but has no
    // standings under this key is answered 404.
    auto it = standings.find({board, key});
    if (it == standings.end()) return LocalService::Fail(404, "NOT_FOUND", "No such board.");
    const Standings& s = it->second;
    return tagged(r, s.version, kStandingsSeconds, false, [&] {
      json meta;
      const std::vector<const Row*> rows =
          Within(s.rows, LocalService::QueryParam(r.query, "area").value_or(""));
      json data = RowsPage(rows, Number(r.query, "page", 1, 1 << 20),
                           Number(r.query, "per_page", 100, 100), meta);
      return LocalService::Ok(std::move(data), std::move(meta));
    });
  }

  Answer pack_board(const Request& r) {
    const std::string slug =
        LocalService::Unescape(r.path.substr(std::string_view("leaderboards/packs/").size()));
    auto it = packs.find(slug);
    if (it == packs.end()) return LocalService::Fail(404, "NOT_FOUND", "No such pack.");
    const Pack& p = it->second;
    // With a session the answer carries the account's own row: it is kept for that account.
    const bool mine = r.username.has_value();
    // Doubling keeps the two forms of the answer apart: version 5 gives tag 10 without a session
    // and 11 with one, so a copy fetched signed out does not match once signed in, and version 6
    // starts at 12.
    const long tag = pack_versions[slug] * 2 + (mine ? 1 : 0);
    return tagged(r, tag, kStandingsSeconds, mine, [&] {
      json meta;
      const std::vector<const Row*> rows =
          Within(p.rows, LocalService::QueryParam(r.query, "area").value_or(""));
      json entries = RowsPage(rows, Number(r.query, "page", 1, 1 << 20),
                              Number(r.query, "per_page", 100, 100), meta);
      json me = nullptr;
      // Looks through the whole filtered list, not just the page, so the account finds its own row
      // even when that lies on another page. Its rank is the one within the area, and `me` stays
      // null when the account has no row there.
      if (mine)
        for (std::size_t i = 0; i < rows.size(); ++i)
          if (Lower(rows[i]->username) == Lower(*r.username)) me = RowJson(*rows[i], i + 1);
      json data = {{"entries", std::move(entries)},
                   {"pack", p.record},
                   {"game", p.game},
                   {"charts", p.charts},
                   {"me", std::move(me)}};
      return LocalService::Ok(std::move(data), std::move(meta));
    });
  }

  Answer pack_list(const Request& r) {
    const int per_page = Number(r.query, "per_page", 100, 100);
    const std::optional<std::string> folder = LocalService::QueryParam(r.query, "folder");
    const std::optional<std::string> player = LocalService::QueryParam(r.query, "player");
    std::vector<json> rows;
    for (const std::string& slug : pack_order) {
      const Pack& p = packs[slug];
      // The filters exclude each other, and `folder` wins over `player`. A folder finds unranked
      // packs too, a player finds the packs with a row of theirs and their value as points, and
      // without either only ranked packs are listed.
      if (folder) {
        if (p.folder == *folder) rows.push_back({{"pack", p.record}, {"points", nullptr}});
      } else if (player) {
        for (const Row& row : p.rows)
          if (Lower(row.username) == Lower(*player))
            rows.push_back({{"pack", p.record}, {"points", row.value}});
      } else if (p.record.value("ranked", false)) {
        rows.push_back({{"pack", p.record}, {"points", nullptr}});
      }
    }
    // The list draws on all the packs, so its tag is the overall counter. A change elsewhere, such
    // as set_areas, gives it a new tag too.
    return tagged(r, version, kStandingsSeconds, false, [&] {
      json meta;
      json data = Paged(rows, 1, per_page, meta);
      return LocalService::Ok(std::move(data), std::move(meta));
    });
  }

  Answer player(const Request& r) {
    const std::string rest = r.path.substr(std::string_view("players/").size());
    // The route's wildcard takes in both profiles and comparisons, told apart here. The split
    // comes before unescaping, so an escaped slash inside a name is not taken for the separator.
    // For "anna/vs/bo" the separator is at 4 and the rival starts at 8.
    const std::size_t vs = rest.find("/vs/");
    if (vs != std::string::npos)
      return versus(r, LocalService::Unescape(rest.substr(0, vs)),
                    LocalService::Unescape(rest.substr(vs + 4)));
    const std::string username = Lower(LocalService::Unescape(rest));
    // An unknown player is no error but gets an empty list of areas. The version lookup then
    // yields 0, which set_areas never gives, so the first areas set change the tag.
    auto it = areas.find(username);
    const json list = it == areas.end() ? json::array() : it->second;
    return tagged(r, profile_versions[username], kCatalogSeconds, false, [&] {
      return LocalService::Ok({{"username", username}, {"areas", list}});
    });
  }

  // For requests without a username: a missing token and a token that led to no account get
  // different error codes, both with 401.
  Answer with_session(const Request& r) {
    if (!r.token) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
    return LocalService::Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
  }

  // Replaces the headers with one that forbids keeping the answer. No ETag goes out, so these
  // answers take no part in the 304 handling.
  static Answer NeverKept(Answer a) {
    a.headers = {{"Cache-Control", "private, no-store"}};
    return a;
  }

  Answer rivals_of(const Request& r) {
    if (!r.username) return with_session(r);
    json list = json::array();
    for (const auto& [name, display] : rivals[Lower(*r.username)])
      list.push_back({{"username", name}, {"display_name", display}});
    return NeverKept(LocalService::Ok(std::move(list)));
  }

  Answer versus(const Request& r, const std::string& left, const std::string& right) {
    if (!r.username) return with_session(r);
    // Ownership is checked before the rival list, so asking for another player's comparison gives
    // 403 whether or not those two are rivals.
    if (Lower(*r.username) != Lower(left))
      return LocalService::Fail(403, "FORBIDDEN", "Only your own comparisons.");
    const auto& mine = rivals[Lower(left)];
    const bool rival = std::any_of(mine.begin(), mine.end(),
                                   [&](const auto& p) { return Lower(p.first) == Lower(right); });
    if (!rival) return LocalService::Fail(404, "NOT_FOUND", "Not one of your rivals.");
    const std::string game = LocalService::QueryParam(r.query, "game").value_or("");
    json tallies = {{"ex", {{"left", 0}, {"right", 0}, {"tied", 0}}},
                    {"itg", {{"left", 0}, {"right", 0}, {"tied", 0}}}};
    std::vector<json> charts;
    std::vector<std::pair<double, json>> close;
    const auto ahead = [](std::optional<double> l, std::optional<double> rr) {
      // A missing score counts as -1, so a score of 0 still beats none, and two missing scores are
      // tied.
      const double a = l.value_or(-1), b = rr.value_or(-1);
      return a > b ? "left" : a < b ? "right" : "tied";
    };
    for (const SharedChart& c : shared[{Lower(left), Lower(right)}]) {
      const std::string steps = c.chart.value("steps_type", "");
      // The game is the part of the steps type before the first dash: "dance-single" belongs to
      // "dance". Charts of other games are skipped before the tallies, so they count nowhere in
      // the answer.
      if (!game.empty() && steps.substr(0, steps.find('-')) != game) continue;
      const std::string ex = ahead(c.left_ex, c.right_ex);
      const std::string itg = ahead(c.left_itg, c.right_itg);
      // Tallied over every chart of the game, not only those on the page asked for.
      tallies["ex"][ex] = tallies["ex"][ex].get<int>() + 1;
      tallies["itg"][itg] = tallies["itg"][itg].get<int>() + 1;
      json e = {{"chart", c.chart},       {"left_ex", c.left_ex},
                {"right_ex", c.right_ex}, {"left_itg", nullptr},
                {"right_itg", nullptr},   {"ex_ahead", ex},
                {"itg_ahead", itg},       {"ex_margin", std::fabs(c.left_ex - c.right_ex)}};
      if (c.left_itg) e["left_itg"] = *c.left_itg;
      if (c.right_itg) e["right_itg"] = *c.right_itg;
      // Ties in EX are kept out of the closest list. The entry is copied here and must be, because
      // the next line moves it away.
      if (c.left_ex != c.right_ex) close.emplace_back(std::fabs(c.left_ex - c.right_ex), e);
      charts.push_back(std::move(e));
    }
    // Smallest EX margin first; charts with equal margins keep the order in which they were set.
    std::stable_sort(close.begin(), close.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    json closest = json::array();
    for (std::size_t i = 0; i < close.size() && i < 10; ++i) closest.push_back(close[i].second);
    json meta;
    json page = Paged(charts, Number(r.query, "page", 1, 1 << 20),
                      Number(r.query, "per_page", 20, 50), meta);
    std::string display;
    for (const auto& [name, d] : rivals[Lower(left)])
      if (Lower(name) == Lower(right)) display = d;
    json data = {{"left", {{"username", left}, {"display_name", ""}}},
                 {"right", {{"username", right}, {"display_name", display}}},
                 {"ex", tallies["ex"]},
                 {"itg", tallies["itg"]},
                 {"closest", std::move(closest)},
                 {"charts", std::move(page)}};
    return NeverKept(LocalService::Ok(std::move(data), std::move(meta)));
  }
};

RankingsService::RankingsService(LocalService& service) : impl_(std::make_shared<Impl>()) {
  // The handlers share ownership of the state, so it stays alive for as long as the service holds
  // them, even after this object is gone.
  const std::shared_ptr<Impl> impl = impl_;
  // Turns an Impl method into a route handler that holds the mutex until the answer is complete.
  // The mutex is not recursive, so such a method must not call the public setters, which lock it
  // again.
  const auto locked = [impl](Answer (Impl::*member)(const Request&)) {
    return [impl, member](const Request& r) {
      std::lock_guard lock(impl->mutex);
      return (impl.get()->*member)(r);
    };
  };
  service.route("GET", "leaderboards/boards", [impl](const Request& r) {
    std::lock_guard lock(impl->mutex);
    // Tagged by the catalog's own version, so new standings leave a kept catalog valid.
    return impl->tagged(r, impl->boards_version, kCatalogSeconds, false,
                        [&] { return LocalService::Ok(impl->boards); });
  });
  service.route("GET", "leaderboards/global", locked(&Impl::global));
  service.route("GET", "leaderboards/packs", locked(&Impl::pack_list));
  service.route("GET", "leaderboards/packs/*", locked(&Impl::pack_board));
  service.route("GET", "players/*", locked(&Impl::player));
  service.route("GET", "rivals", locked(&Impl::rivals_of));
}

RankingsService::~RankingsService() = default;

void RankingsService::set_boards(json boards) {
  std::lock_guard lock(impl_->mutex);
  impl_->boards = std::move(boards);
  impl_->boards_version = ++impl_->version;
}

void RankingsService::set_standings(const std::string& board, const std::string& key,
                                    std::vector<Row> rows) {
  std::lock_guard lock(impl_->mutex);
  Impl::Standings& s = impl_->standings[{board, key}];
  s.rows = std::move(rows);
  s.version = ++impl_->version;
}

void RankingsService::fill_standings(const std::string& board, const std::string& key, int count) {
  std::vector<Row> rows;
  // A negative count reserves nothing and skips the loop, which leaves a board that exists but has
  // no players.
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  static const char* const kCountries[] = {"US", "JP", "DE", "BR", "KR"};
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%06d", i);
    Row row;
    row.username = name;
    row.display_name = "Player " + std::to_string(i);
    // Spreads the players evenly for area queries: player 1 is in JP and 5, 10 and 15 are in US,
    // which is index 0.
    row.country = kCountries[i % 5];
    row.value = static_cast<double>((count - i + 1) * 10);
    row.charts = 100 + i % 50;
    row.level = 1 + i % 30;
    row.reached_at = "2026-11-09T00:00:00Z";
    rows.push_back(std::move(row));
  }
  // No lock is held up to here, as set_standings takes it itself.
  set_standings(board, key, std::move(rows));
}

void RankingsService::add_pack(Pack pack) {
  std::lock_guard lock(impl_->mutex);
  // Read before the pack is moved into the map, which would leave the record without its slug.
  const std::string slug = pack.record.value("slug", "");
  // Adding a slug again replaces the pack but keeps its first place in the list.
  if (!impl_->packs.count(slug)) impl_->pack_order.push_back(slug);
  impl_->packs[slug] = std::move(pack);
  impl_->pack_versions[slug] = ++impl_->version;
}

void RankingsService::set_areas(const std::string& username, json areas) {
  std::lock_guard lock(impl_->mutex);
  impl_->areas[Lower(username)] = std::move(areas);
  impl_->profile_versions[Lower(username)] = ++impl_->version;
}

void RankingsService::add_rival(const std::string& username, const std::string& rival,
                                std::string display) {
  std::lock_guard lock(impl_->mutex);
  // Takes no new version, since the rivals are served without a tag. The name keeps its case for
  // display, and lookups lower it when they compare.
  impl_->rivals[Lower(username)].emplace_back(rival, std::move(display));
}

void RankingsService::set_shared(const std::string& username, const std::string& rival,
                                 std::vector<SharedChart> charts) {
  std::lock_guard lock(impl_->mutex);
  impl_->shared[{Lower(username), Lower(rival)}] = std::move(charts);
}

int RankingsService::not_modified() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->not_modified;
}

std::string RankingsService::last_if_none_match(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->if_none_match.find(path);
  return it == impl_->if_none_match.end() ? std::string() : it->second;
}

}  // namespace qlv::tests
