#pragma once
// The service's boards and how one is read: the catalog of boards, the query of the screen's
// choices, a board's standings read a page of 100 players at a time (and on, up to the first
// 1,000, while a player here is not found yet), the players here and their rows, what each needs
// to pass the player above, and the numbers the rankings show.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/accounts.hpp"
#include "rankings/cache.hpp"
#include "rankings/context.hpp"

namespace qlv::rankings {

inline constexpr int kPerPage = 100;
inline constexpr int kFindPages = 10;
// The games that rank apart, by the service's key, with the name shown.
struct GameName {
  const char* key;
  const char* name;
};
inline constexpr GameName kGames[] = {{"dance", "Dance"}, {"pump", "Pump"}, {"vpx", "VPX"}};

inline constexpr const char* kPackBoardId = "pack";

// A pack as the rankings read it (rankings/rivals.hpp makes it).
struct LeaderboardPack {
  std::string slug, title, origin, owner;
  bool ranked = false;
  double songs = 0;
  std::optional<double> points;
};

struct SeasonTimes {
  std::optional<double> starts_at, ends_at;  // seconds since 1970
};
struct BoardKey {
  std::string key, name, explanation, value_label;
  std::optional<SeasonTimes> season;
  std::optional<LeaderboardPack> pack;
};
struct RankingsBoard {
  std::string board, name, explanation, unit, value_label, charts_label;
  bool per_game = false;
  std::vector<std::string> inputs;
  std::string key_param, default_key;
  std::vector<BoardKey> keys;
};
// The catalog's boards read from the answer's data (a list of records; anything else reads as
// none). Records without a text id are left out.
std::optional<std::vector<RankingsBoard>> ReadBoards(const nlohmann::json& data);

// The screen's choices, each maybe missing, and what a standings request reads.
struct QueryChoices {
  std::optional<std::string> key{}, game{}, area{}, inputs{};
};
struct RankingsQuery {
  std::string board{}, key{}, game{}, inputs = "all", area{};
};

struct RankingsEntry {
  double rank = 0;
  std::string username, name = "?", country;
  double value = 0, charts = 0, level = 0;
  std::string tier;
  std::optional<double> reached;
};
RankingsEntry ReadEntry(const nlohmann::json& row);

struct RankingsView {
  std::string id;
  RankingsBoard board;
  RankingsQuery q;
  // Row i is the player at rank i + 1 (a deque: a board paged far never moves what it read).
  std::deque<RankingsEntry> rows;
  double total = 0;
  int pages = 0, pages_total = 0, want = 1;
  bool loading = false;
  std::optional<ApiError> err;
  std::optional<double> at, date;
  bool stale = false;
  // The Pack board's own parts.
  std::optional<LeaderboardPack> pack;
  std::optional<std::string> game;
  std::optional<double> charts;
  std::optional<RankingsEntry> me;
};

// Lower-case usernames.
using Usernames = std::set<std::string, std::less<>>;

struct LoadArgs {
  std::optional<std::string> token{};
  Usernames usernames{};
  std::function<void(const RankingsView& view)> changed{};
};

// Every view by id; kept by the system for the whole run.
struct ViewStore {
  std::map<std::string, RankingsView, std::less<>> views;
};
ViewStore& ViewsOf(const RankingsContext& cx);

std::string CurrentGame(const RankingsContext& cx);
std::string GameNameOf(std::string_view key);
bool AwayFromHome(const RankingsContext& cx);

using CatalogDone = std::function<void(const std::optional<std::vector<RankingsBoard>>& boards,
                                       const RankingsAnswer& answer)>;
void Catalog(const RankingsContext& cx, const std::optional<std::string>& token, CatalogDone done);

const BoardKey* KeyNamed(const RankingsBoard& board, std::string_view key);
// The game missing from the choices is the current game's.
RankingsQuery Query(const RankingsContext& cx, const RankingsBoard& board, const QueryChoices& q);
RankingsQuery QueryFor(const RankingsBoard& board, const QueryChoices& q,
                       std::string_view current_game);
std::string Path(const RankingsBoard& board, const RankingsQuery& q, int page);
std::string Title(const RankingsBoard& board, const RankingsQuery& q);
std::string Explanation(const RankingsBoard& board, const RankingsQuery& q);
std::string ValueLabel(const RankingsBoard& board, const RankingsQuery& q);

// The query's view, made on first use; its board set to the record given.
RankingsView& View(const RankingsContext& cx, const RankingsBoard& board, const RankingsQuery& q);
void Load(const RankingsContext& cx, RankingsView& view, const LoadArgs& args);
void More(const RankingsContext& cx, RankingsView& view, const LoadArgs& args);
// Whether to stop looking for the players here.
bool Searched(const RankingsView& view, const Usernames& usernames);
int Shown(const RankingsView& view);
bool Readable(const RankingsView& view);
std::vector<RankingsEntry> Mine(const RankingsView& view, const Usernames& usernames);
std::optional<double> ToPass(const RankingsView& view, const RankingsEntry& row);

// The accounts here: the joined players' (P1, P2), then each profile's linked account; only
// those with a token and a username, each username once (compared in lower case).
std::vector<online::Record> Accounts(const RankingsContext& cx,
                                     const std::vector<online::LinkedProfileEntry>& profiles);
std::vector<online::Record> AccountsOf(const std::vector<online::Record>& candidates);
Usernames UsernamesOf(const std::vector<online::Record>& accounts);

struct Area {
  std::string code, name, level = "country";
};
using AreasDone = std::function<void(const std::vector<Area>& areas)>;
void Areas(const RankingsContext& cx, const std::vector<online::Record>& accounts, AreasDone done);

std::string Thousands(double n);
std::string Rank(double n);
std::string Value(std::string_view unit, double value);

}  // namespace qlv::rankings
