/*
 * Turns the score service's catalogue and standings answers into records, keeps one view per query
 * in the context's store, and fetches a view's pages one after another. QueryFor settles the
 * choices for a board, Path makes the request from them, and View uses that same path with page 0
 * as the view's id. Load asks for a page and Page files the answer, then calls Load again until
 * the wanted pages are in and the players looked for are found, or the search ends. A view's
 * loading flag keeps it to one read at a time.
 */
#include "rankings/boards.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "moneymatch/views.hpp"
#include "platform/clock.hpp"
#include "platform/machine.hpp"
#include "platform/play_style.hpp"
#include "platform/value.hpp"
#include "rankings/dates.hpp"
#include "rankings/reads.hpp"
#include "rankings/rivals.hpp"

namespace qlv::rankings {
namespace {

using moneymatch::Lower;
using nlohmann::json;

// What one answer may hold at most; the rest is not read.
constexpr std::size_t kMostBoards = 64;
// Also the limit for the plain text lists that TextsOf reads, such as a board's inputs.
constexpr std::size_t kMostKeys = 256;
// Counts the rows of one answer, not of a whole view, which grows by page.
constexpr std::size_t kMostRows = 1000;
constexpr std::size_t kMostAreas = 32;

// A missing field or one that is not a list gives an empty result, and items that are not text are
// passed over.
std::vector<std::string> TextsOf(const json& record, std::string_view key) {
  std::vector<std::string> out;
  const json* list = FieldOf(record, key);
  if (!list || !list->is_array()) return out;
  for (const json& v : *list) {
    if (out.size() >= kMostKeys) break;
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

// Only the key itself is required; a name that is missing becomes the key. A season is kept even
// when one of its times is absent, so its users must test both ends.
std::optional<BoardKey> ReadKey(const json& k) {
  std::optional<std::string> key = TextField(k, "key");
  if (!key) return std::nullopt;
  BoardKey out;
  out.key = *key;
  out.name = TextOr(k, "name", *key);
  out.explanation = TextOr(k, "explanation");
  out.value_label = TextOr(k, "value_label");
  if (const json* season = FieldOf(k, "season"); season && season->is_object()) {
    SeasonTimes t;
    if (auto s = TextField(*season, "starts_at")) t.starts_at = ParseTime(*s);
    if (auto e = TextField(*season, "ends_at")) t.ends_at = ParseTime(*e);
    out.season = t;
  }
  return out;
}

// The rows of a standings answer: its `entries` when it has them, else the list itself; none
// when it can't be read.
const json* RowsOf(const json& data) {
  if (data.is_array()) return &data;
  if (!data.is_object()) return nullptr;
  const json* entries = FieldOf(data, "entries");
  if (!entries) {
    // An object without `entries` is an empty ranking, not a bad answer, while `entries` of
    // another type gives null and becomes an error in Page. The list is static because its address
    // is returned.
    static const json kNoRows = json::array();
    return &kNoRows;
  }
  return entries->is_array() ? entries : nullptr;
}

// Rounds to a whole number, with 0 for infinity and NaN. The sign is added after the digits are
// grouped, and since -0.3 rounds to a zero that is not below 0, it gives "0" without a minus. The
// buffer has room for the 309 digits of the largest double.
std::string Digits(double n) {
  const double r = std::isfinite(n) ? std::nearbyint(n) : 0;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
  return (r < 0 ? "-" : "") + GroupedDigits(buf);
}

// Declared ahead because Load and Page call each other.
void Page(const RankingsContext& cx, const std::string& id, int page, const LoadArgs& args, bool ok,
          const RankingsAnswer& answer);

}  // namespace

// Nothing means the catalogue was not a list; an empty result means it was one without usable
// boards. A board without an id is skipped and does not count towards the limit.
std::optional<std::vector<RankingsBoard>> ReadBoards(const json& data) {
  if (!data.is_array()) return std::nullopt;
  std::vector<RankingsBoard> out;
  for (const json& b : data) {
    if (out.size() >= kMostBoards) break;
    std::optional<std::string> id = TextField(b, "board");
    if (!id) continue;
    RankingsBoard board;
    board.board = *id;
    board.name = TextOr(b, "name", *id);
    board.explanation = TextOr(b, "explanation");
    board.unit = TextOr(b, "unit");
    board.value_label = TextOr(b, "value_label");
    board.charts_label = TextOr(b, "charts_label");
    const json* per_game = FieldOf(b, "per_game");
    board.per_game = per_game && per_game->is_boolean() && per_game->get<bool>();
    board.inputs = TextsOf(b, "inputs");
    board.key_param = TextOr(b, "key_param");
    board.default_key = TextOr(b, "default_key");
    if (const json* keys = FieldOf(b, "keys"); keys && keys->is_array())
      for (const json& k : *keys) {
        if (board.keys.size() >= kMostKeys) break;
        if (std::optional<BoardKey> key = ReadKey(k)) board.keys.push_back(std::move(*key));
      }
    out.push_back(std::move(board));
  }
  return out;
}

// Does not fail: each missing field gets a default, with rank 0 for no rank, which BoardRows
// treats as outside the rows shown.
RankingsEntry ReadEntry(const json& row) {
  static const json kNone = json::object();
  const json* p = FieldOf(row, "player");
  const json& player = p && p->is_object() ? *p : kNone;
  RankingsEntry e;
  e.rank = NumberField(row, "rank").value_or(0);
  e.username = TextOr(player, "username");
  const std::string display = TextOr(player, "display_name");
  e.name = !display.empty() ? display : !e.username.empty() ? e.username : "?";
  e.country = TextOr(player, "country");
  // The figure comes as `value` or as `points`, and the charts below likewise under two names. The
  // second is used only when the first is absent; a first field that is there but can't be read as
  // a number gives 0.
  e.value = FieldOf(row, "value") ? NumberField(row, "value").value_or(0)
                                  : NumberField(row, "points").value_or(0);
  e.charts = FieldOf(row, "charts") ? NumberField(row, "charts").value_or(0)
                                    : NumberField(row, "ranked_charts").value_or(0);
  e.level = NumberField(row, "level").value_or(0);
  e.tier = TextOr(row, "tier_label");
  if (auto at = TextField(row, "reached_at")) e.reached = ParseTime(*at);
  return e;
}

ViewStore& ViewsOf(const RankingsContext& cx) {
  return cx.part<ViewStore>();
}

// A game that kGames does not list, or no game at all, counts as "dance", so a query does not
// carry a game unknown to the list.
std::string CurrentGame(const RankingsContext& cx) {
  const std::string game = Lower(cx.style.current_game().value_or(""));
  for (const GameName& g : kGames)
    if (game == g.key) return game;
  return "dance";
}

std::string GameNameOf(std::string_view key) {
  for (const GameName& g : kGames)
    if (key == g.key) return g.name;
  if (key == "techno") return "Techno";
  return std::string(key);
}

bool AwayFromHome(const RankingsContext& cx) {
  return cx.machine.coin_mode() != CoinMode::Home || online::ArcadeMode(cx.online);
}

void Catalog(const RankingsContext& cx, const std::optional<std::string>& token, CatalogDone done) {
  GetArgs args;
  args.token = token;
  args.fresh = kCatalogFresh;
  Get(cx, "leaderboards/boards", args,
      [done = std::move(done)](bool, const RankingsAnswer& answer) {
        std::optional<std::vector<RankingsBoard>> boards;
        // Looks at the data and not at the success flag, so a failed answer that still carries a
        // catalogue gives its boards, and `done` gets the answer with its error beside them.
        if (answer.data) boards = ReadBoards(*DataOf(answer));
        if (done) done(boards, answer);
      });
}

const BoardKey* KeyNamed(const RankingsBoard& board, std::string_view key) {
  for (const BoardKey& k : board.keys)
    if (k.key == key) return &k;
  return nullptr;
}

// Fits the player's choices to what this board takes, so choices made on one board can be carried
// to the next. An unknown key becomes the default, "pads" becomes "all" where the board does not
// offer it, and the game stays empty unless the board is per game.
RankingsQuery QueryFor(const RankingsBoard& board, const QueryChoices& q,
                       std::string_view current_game) {
  RankingsQuery out;
  out.board = board.board;
  if (!board.key_param.empty()) {
    if (q.key && KeyNamed(board, *q.key))
      out.key = *q.key;
    else
      out.key = board.default_key;
  }
  const bool pads =
      std::find(board.inputs.begin(), board.inputs.end(), "pads") != board.inputs.end();
  out.inputs = q.inputs == "pads" && pads ? "pads" : "all";
  if (board.per_game) out.game = q.game ? *q.game : std::string(current_game);
  out.area = q.area.value_or("");
  return out;
}

RankingsQuery Query(const RankingsContext& cx, const RankingsBoard& board, const QueryChoices& q) {
  // The game being played is looked up only when no game was chosen; QueryFor does not read it
  // otherwise.
  const std::string game = q.game ? std::string() : CurrentGame(cx);
  return QueryFor(board, q, game);
}

// Builds the request, and with page 0 the id of a view, so anything that changes the answer has to
// appear here or two queries would share one view. Values left at their default are omitted, and
// the order is fixed: "skill" for dance, page 2, gives board=skill&game=dance&page=2 and the page
// size. A pack's key goes into the path instead.
std::string Path(const RankingsBoard& board, const RankingsQuery& q, int page) {
  const bool pack = board.board == kPackBoardId;
  std::string pieces;
  const auto add = [&pieces](std::string_view name, std::string_view value) {
    if (!pieces.empty()) pieces += '&';
    pieces += name;
    pieces += '=';
    pieces += Escape(value);
  };
  if (!pack) {
    add("board", board.board);
    if (!board.key_param.empty() && !q.key.empty()) add(board.key_param, q.key);
  }
  if (!q.game.empty()) add("game", q.game);
  if (q.inputs != "all") add("inputs", q.inputs);
  if (!q.area.empty()) add("area", q.area);
  add("page", std::to_string(page));
  add("per_page", std::to_string(kPerPage));
  return (pack ? "leaderboards/packs/" + Escape(q.key) + "?"
               : std::string("leaderboards/global?")) +
         pieces;
}

std::string Title(const RankingsBoard& board, const RankingsQuery& q) {
  const BoardKey* k = q.key.empty() ? nullptr : KeyNamed(board, q.key);
  return k ? board.name + " · " + k->name : board.name;
}

std::string Explanation(const RankingsBoard& board, const RankingsQuery& q) {
  const BoardKey* k = q.key.empty() ? nullptr : KeyNamed(board, q.key);
  if (!k || k->explanation.empty()) return board.explanation;
  return board.explanation + " " + k->name + ": " + k->explanation;
}

std::string ValueLabel(const RankingsBoard& board, const RankingsQuery& q) {
  const BoardKey* k = q.key.empty() ? nullptr : KeyNamed(board, q.key);
  return k && !k->value_label.empty() ? k->value_label : board.value_label;
}

// Finds the query's view or makes an empty one; nothing is fetched here. Load counts pages from 1,
// so page 0 in the id can't be mistaken for a request.
RankingsView& View(const RankingsContext& cx, const RankingsBoard& board, const RankingsQuery& q) {
  const std::string id = Path(board, q, 0);
  auto& views = ViewsOf(cx).views;
  auto it = views.find(id);
  if (it == views.end()) {
    RankingsView v;
    v.id = id;
    v.q = q;
    it = views.emplace(id, std::move(v)).first;
  }
  // Renewed on each call, so that the labels and keys follow the latest catalogue while the rows
  // already read stay.
  it->second.board = board;
  return it->second;
}

// True when looking further is pointless: the last page is read, kFindPages is reached, or each
// username has turned up. With no usernames it is true at once.
bool Searched(const RankingsView& view, const Usernames& usernames) {
  if (view.pages >= view.pages_total || view.pages >= kFindPages) return true;
  Usernames missing = usernames;
  for (const RankingsEntry& row : view.rows) {
    if (missing.empty()) break;
    missing.erase(Lower(row.username));
  }
  return missing.empty();
}

// Asks for the next page the view needs, if any. A view that is stale, too old or still empty
// starts again at page 1, and its old rows stay until that answer comes. A fresh one goes on past
// the wanted pages while a player here is still to be found: with 1 page wanted and read out of
// 12, it reads page 2.
void Load(const RankingsContext& cx, RankingsView& view, const LoadArgs& args) {
  if (view.loading || !Readable(view)) return;
  const double now = cx.clock.seconds();
  const bool fresh = !view.stale && view.pages > 0 && view.at && now - *view.at < kFresh;
  int page = 1;
  if (fresh) {
    if (view.pages >= view.pages_total ||
        (view.pages >= view.want && Searched(view, args.usernames)))
      return;
    page = view.pages + 1;
  }
  view.loading = true;
  GetArgs get;
  get.token = args.token;
  get.is_private = view.board.board == kPackBoardId && args.token.has_value();
  // The callback takes the id and not the view, which may have left the store by the time the
  // answer comes. The context is captured by reference and must outlive the request.
  const std::string id = view.id;
  Get(cx, Path(view.board, view.q, page), get,
      [&cx, id, page, args](bool ok, const RankingsAnswer& answer) {
        Page(cx, id, page, args, ok, answer);
      });
}

namespace {

void Page(const RankingsContext& cx, const std::string& id, int page, const LoadArgs& args, bool ok,
          const RankingsAnswer& answer) {
  auto it = ViewsOf(cx).views.find(id);
  if (it == ViewsOf(cx).views.end()) return;
  RankingsView& view = it->second;
  // Cleared before any return, since Load does nothing while it is set and the view could
  // otherwise never be read again.
  view.loading = false;
  const auto told = [&] {
    if (args.changed) args.changed(view);
  };
  // Held for the whole call, because `data` and `rows` refer into it.
  const AnswerData kept = DataOf(answer);
  const json& data = *kept;
  const json* rows = answer.data ? RowsOf(data) : nullptr;
  if (!ok) {
    view.err = answer.err;
    // A failed answer may still carry rows. They are used only for a first page with nothing read
    // before; otherwise the view keeps the rows it has and just gains the error. When they are
    // used the error stays set as well, so BoardRows shows them under a warning.
    if (!(page == 1 && view.pages == 0 && rows)) {
      told();
      return;
    }
  } else if (!rows) {
    view.err = ApiError{kBadResponse, Site(cx) + " sent an answer the game did not understand.",
                        std::nullopt};
    told();
    return;
  } else {
    view.err.reset();
  }
  // The first page replaces everything, and later ones add to it. The pack, the game and the
  // player's own entry are therefore taken from page 1 alone.
  if (page == 1) {
    view.rows.clear();
    view.pages = 0;
    view.stale = false;
    view.at = answer.at;
    view.date = answer.date;
    view.pack.reset();
    view.game.reset();
    view.charts.reset();
    view.me.reset();
    if (data.is_object()) {
      if (const json* pack = FieldOf(data, "pack"); pack && pack->is_object())
        view.pack = PackOf(*pack);
      view.game = TextField(data, "game");
      view.charts = NumberField(data, "charts");
      if (const json* me = FieldOf(data, "me"); me && me->is_object()) view.me = ReadEntry(*me);
    }
  }
  std::size_t read = 0;
  for (const json& row : *rows) {
    if (read++ >= kMostRows) break;
    view.rows.push_back(ReadEntry(row));
  }
  // Set from the page asked for rather than counted up, so the next Load asks for the one after
  // it.
  view.pages = page;
  const json meta = answer.meta.value_or(json::object());
  const std::optional<double> total = NumberField(meta, "total");
  const std::optional<double> pages = NumberField(meta, "total_pages");
  view.total = total ? *total : static_cast<double>(view.rows.size());
  // Without a page count, this page is taken as the last and reading stops. The clamp comes before
  // the cast, as a double too large for an int can't be converted.
  view.pages_total = pages ? static_cast<int>(std::clamp(*pages, 0.0, 1e6)) : page;
  told();
  // Runs after the caller was told, so each page can be drawn before the next is asked for. After
  // a failure it does not run, or a failing service would be asked again at once.
  if (ok) Load(cx, view, args);
}

}  // namespace

void More(const RankingsContext& cx, RankingsView& view, const LoadArgs& args) {
  // One page more, but not beyond the last: 1 of 3 becomes 2, and 3 stays 3. If the search has
  // read that page already, Shown grows without another request.
  view.want = std::min(view.want + 1, std::max(view.pages_total, 1));
  Load(cx, view, args);
}

// Rows that were read only to find a player stay hidden: with 1 page wanted and 300 rows read, 100
// are shown at a hundred a page, and a board of 40 shows 40.
int Shown(const RankingsView& view) {
  return static_cast<int>(
      std::min<std::size_t>(view.rows.size(), static_cast<std::size_t>(view.want) * kPerPage));
}

// The Pack board's request is made from its key, so without one there is nothing to ask for.
bool Readable(const RankingsView& view) {
  return view.board.board != kPackBoardId || !view.q.key.empty();
}

// Entries come in the view's order. On the Pack board the answer's own `me` is added at the end
// when its row is not among those read, and only if that user is among the usernames given.
std::vector<RankingsEntry> Mine(const RankingsView& view, const Usernames& usernames) {
  std::vector<RankingsEntry> out;
  for (const RankingsEntry& row : view.rows)
    if (usernames.count(Lower(row.username))) out.push_back(row);
  if (view.board.board == kPackBoardId && view.me && usernames.count(Lower(view.me->username))) {
    const std::string me = Lower(view.me->username);
    const bool found = std::any_of(
        out.begin(), out.end(), [&me](const RankingsEntry& r) { return Lower(r.username) == me; });
    if (!found) out.push_back(*view.me);
  }
  return out;
}

// What the player still lacks to overtake the next one. Rank 5 looks for rank 4 at index 3 and
// gives nothing if that row is unread or carries another rank. The 1 is added because an equal
// value does not pass: 1480 against 1500 needs 21.
std::optional<double> ToPass(const RankingsView& view, const RankingsEntry& row) {
  if (row.rank <= 1) return std::nullopt;
  const double above = row.rank - 1;
  if (above - 1 >= static_cast<double>(view.rows.size())) return std::nullopt;
  const RankingsEntry& up = view.rows[static_cast<std::size_t>(above - 1)];
  if (up.rank != above) return std::nullopt;
  return up.value - row.value + 1;
}

// Leaves out accounts without a token or a username and keeps the first of those whose names
// differ only in case, so the order of the candidates decides which record stays.
std::vector<online::Record> AccountsOf(const std::vector<online::Record>& candidates) {
  std::vector<online::Record> out;
  Usernames seen;
  for (const online::Record& r : candidates) {
    if (!r || r->token.empty() || r->player.username.empty()) continue;
    if (!seen.insert(Lower(r->player.username)).second) continue;
    out.push_back(r);
  }
  return out;
}

std::vector<online::Record> Accounts(const RankingsContext& cx,
                                     const std::vector<online::LinkedProfileEntry>& profiles) {
  std::vector<online::Record> candidates;
  // The joined players go in before the linked profiles, so their records win when both name the
  // same account.
  const auto& players = online::AccountsOf(cx.online).players;
  for (const char* pn : {"P1", "P2"})
    if (auto it = players.find(pn); it != players.end()) candidates.push_back(it->second);
  for (const online::LinkedProfileEntry& p : profiles) candidates.push_back(p.account(cx.online));
  return AccountsOf(candidates);
}

Usernames UsernamesOf(const std::vector<online::Record>& accounts) {
  Usernames out;
  for (const online::Record& r : accounts)
    if (r) out.insert(Lower(r->player.username));
  return out;
}

// Sends one request per account and calls `done` after each answer with the areas gathered so far,
// so it may run several times, and not at all without accounts. The callbacks share one Found,
// which lives until the last of them is gone; its codes keep an area common to two players from
// being listed twice.
void Areas(const RankingsContext& cx, const std::vector<online::Record>& accounts, AreasDone done) {
  struct Found {
    std::vector<Area> areas;
    std::set<std::string, std::less<>> codes;
  };
  auto found = std::make_shared<Found>();
  for (const online::Record& account : accounts) {
    if (!account) continue;
    GetArgs args;
    args.token = account->token;
    args.fresh = kCatalogFresh;
    Get(cx, "players/" + Escape(account->player.username), args,
        [found, done](bool, const RankingsAnswer& answer) {
          const AnswerData data = DataOf(answer);
          if (const json* list = FieldOf(*data, "areas"); list && list->is_array())
            for (const json& a : *list) {
              if (found->areas.size() >= kMostAreas) break;
              std::optional<std::string> code = TextField(a, "code");
              if (!code || !found->codes.insert(*code).second) continue;
              found->areas.push_back(
                  {*code, TextOr(a, "name", *code), TextOr(a, "level", "country")});
            }
          if (done) done(found->areas);
        });
  }
}

std::string Thousands(double n) {
  return Digits(n);
}

std::string Rank(double n) {
  return "#" + Thousands(n);
}

// A percent arrives in hundredths: 9876 splits into 98 and 76 and reads "98.76". Other units are
// plain whole numbers.
std::string Value(std::string_view unit, double value) {
  if (unit != "percent") return Thousands(value);
  // The service sends whole hundredths, never below 0; anything else is rounded to them first.
  const double v = std::isfinite(value) ? std::nearbyint(value) : 0;
  // Handled as a positive number with a sign in front, because floor rounds down: -5 taken
  // directly would split into -1 and 95 instead of giving "-0.05".
  if (v < 0) return "-" + Value(unit, -v);
  const double whole = std::floor(v / 100);
  const auto cents = static_cast<int>(v - whole * 100);
  // Two digits and the closing null; the cents are from 0 to 99 because negative values have
  // already been turned round.
  char two[3];
  std::snprintf(two, sizeof two, "%02d", cents);
  return Thousands(whole) + "." + two;
}

}  // namespace qlv::rankings
