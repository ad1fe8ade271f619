/*
 * Asks the service for rival lists, head-to-head comparisons and pack lists, and turns the JSON of
 * the answers into plain structs. Requests go out through Get, and its callback checks and reads
 * the answer before handing the result to the caller's done. Absent details mostly become empty
 * text or zero, while a pack without a slug or a comparison without one of its blocks is dropped
 * whole. Nothing is kept here between calls: what an answer needs travels in its callback.
 */
#include "rankings/rivals.hpp"

#include <memory>
#include <utility>

#include "moneymatch/views.hpp"
#include "rankings/reads.hpp"

namespace qlv::rankings {
namespace {

using moneymatch::Lower;
using nlohmann::json;

// A null value used as the data of a failed answer. It isn't an array, so the loops over rivals
// skip it without a failure branch of their own.
const json kNothing;

// Limits on how much of one answer is kept; entries past them are dropped silently. The chart
// limit holds for each list by itself, so a comparison can carry 200 charts and 200 closest ones.
constexpr std::size_t kMostRivals = 500;
constexpr std::size_t kMostCharts = 200;
constexpr std::size_t kMostPacks = 500;

VersusPlayer ReadPlayer(const json& p) {
  return {TextOr(p, "username"), TextOr(p, "display_name")};
}

VersusTally ReadTally(const json& t) {
  return {NumberField(t, "left").value_or(0), NumberField(t, "right").value_or(0),
          NumberField(t, "tied").value_or(0)};
}

VersusChart ReadChart(const json& c) {
  static const json kNone = json::object();
  // An entry without a chart object is still kept, with its chart fields blank. The empty object
  // is static because ch may refer to it until the function returns.
  const json* chart = FieldOf(c, "chart");
  const json& ch = chart && chart->is_object() ? *chart : kNone;
  VersusChart out;
  out.chart_hash = TextOr(ch, "chart_hash");
  out.song_title = TextOr(ch, "song_title");
  out.difficulty = TextOr(ch, "difficulty");
  out.meter = NumberField(ch, "meter").value_or(0);
  out.pack_title = TextOr(ch, "pack_title");
  out.steps_type = TextOr(ch, "steps_type");
  out.left_ex = NumberField(c, "left_ex").value_or(0);
  out.right_ex = NumberField(c, "right_ex").value_or(0);
  // The ITG scores stay optional where the EX ones fall back to 0, so that a missing best can be
  // told from a score of 0 when ComparePercent words it.
  out.left_itg = NumberField(c, "left_itg");
  out.right_itg = NumberField(c, "right_itg");
  out.ex_ahead = TextOr(c, "ex_ahead");
  out.itg_ahead = TextOr(c, "itg_ahead");
  out.ex_margin = NumberField(c, "ex_margin").value_or(0);
  return out;
}

std::vector<VersusChart> ReadCharts(const json& list) {
  std::vector<VersusChart> out;
  for (const json& c : list) {
    if (out.size() >= kMostCharts) break;
    out.push_back(ReadChart(c));
  }
  return out;
}

// The rival list of one account, asked with its own token, kept for it alone.
GetArgs RivalArgs(const online::Record& account, double fresh) {
  GetArgs args;
  // The account is dereferenced here, so a caller has to rule out null first.
  args.token = account->token;
  args.fresh = fresh;
  args.is_private = true;
  args.sensitive = true;
  return args;
}

// The success flag is ignored: data that isn't an array gives an empty list, and done also gets
// the answer itself to tell a failure from a list with no packs.
void PackList(const RankingsContext& cx, const std::string& path,
              const std::optional<std::string>& token, PacksDone done) {
  GetArgs args;
  args.token = token;
  Get(cx, path, args, [done = std::move(done)](bool, const RankingsAnswer& answer) {
    if (done) done(PacksOf(*DataOf(answer)), answer);
  });
}

}  // namespace

std::optional<RivalComparison> ReadComparison(const json& data) {
  if (!data.is_object()) return std::nullopt;
  const json* parts[6];
  const char* names[6] = {"ex", "itg", "charts", "closest", "left", "right"};
  // One absent or scalar block refuses the whole comparison. The order of names fixes the indexes
  // used below, so both must change together.
  for (int i = 0; i < 6; ++i) {
    parts[i] = FieldOf(data, names[i]);
    if (!parts[i] || !(parts[i]->is_object() || parts[i]->is_array())) return std::nullopt;
  }
  RivalComparison out;
  out.ex = ReadTally(*parts[0]);
  out.itg = ReadTally(*parts[1]);
  // A list block sent as an object passes the check above but reads as no charts: "charts": {}
  // leaves the list empty, while "charts": null has already returned nothing.
  if (parts[2]->is_array()) out.charts = ReadCharts(*parts[2]);
  if (parts[3]->is_array()) out.closest = ReadCharts(*parts[3]);
  out.left = ReadPlayer(*parts[4]);
  out.right = ReadPlayer(*parts[5]);
  return out;
}

void Rivals(const RankingsContext& cx, const std::vector<online::Record>& accounts,
            RivalsDone done) {
  // The callbacks share this set, which lives until the last of them is gone. Every answer adds to
  // it and then calls done with the union so far, so with two usable accounts the first call may
  // hold only one account's rivals.
  auto rivals = std::make_shared<Usernames>();
  for (const online::Record& account : accounts) {
    // Accounts without a token send no request, and if none has one, done is never called.
    if (!account || account->token.empty()) continue;
    Get(cx, "rivals", RivalArgs(account, kFresh),
        [rivals, done](bool ok, const RankingsAnswer& answer) {
          const AnswerData kept = DataOf(answer);
          const json& data = ok ? *kept : kNothing;
          if (data.is_array()) {
            std::size_t read = 0;
            for (const json& r : data) {
              // Counts entries read, including those without a username; RivalChoices counts the
              // ones it keeps.
              if (read++ >= kMostRivals) break;
              if (std::optional<std::string> name = TextField(r, "username"))
                rivals->insert(Lower(*name));
            }
          }
          if (done) done(*rivals);
        });
  }
}

void RivalChoices(const RankingsContext& cx, const online::Record& account, ChoicesDone done) {
  // Without a usable account done runs at once, before this returns, with an empty list and no
  // error.
  if (!account || account->token.empty()) {
    if (done) done({}, std::nullopt);
    return;
  }
  Get(cx, "rivals", RivalArgs(account, 0),
      [done = std::move(done)](bool ok, const RankingsAnswer& answer) {
        std::vector<RivalChoice> choices;
        const AnswerData kept = DataOf(answer);
        const json& data = ok ? *kept : kNothing;
        if (data.is_array())
          for (const json& r : data) {
            if (choices.size() >= kMostRivals) break;
            const std::string username = TextOr(r, "username");
            if (!r.is_object() || username.empty()) continue;
            const std::string display = TextOr(r, "display_name");
            choices.push_back({username, display.empty() ? username : display});
          }
        // An empty list with no error means no rivals could be read from a successful answer; a
        // failed one passes its error along.
        if (done) done(choices, ok ? std::nullopt : answer.err);
      });
}

// For "ann", "bob", "all" and page 2 this gives players/ann/vs/bob?page=2&per_page=20. Names are
// escaped so that their characters can't break the path.
std::string VersusPath(std::string_view username, std::string_view rival, std::string_view game,
                       int page) {
  std::string path = "players/" + Escape(username) + "/vs/" + Escape(rival) +
                     "?page=" + std::to_string(page) +
                     "&per_page=" + std::to_string(kVersusPerPage);
  // Both an empty game and "all" mean no filter, so the parameter is left out.
  if (!game.empty() && game != "all") path += "&game=" + Escape(game);
  return path;
}

void Versus(const RankingsContext& cx, const online::Record& account, const std::string& rival,
            const std::string& game, int page, VersusDone done) {
  if (!account) {
    if (done) done(std::nullopt, {}, ApiError{"UNKNOWN_ERROR", "Something went wrong.", {}});
    return;
  }
  Get(cx, VersusPath(account->player.username, rival, game, page), RivalArgs(account, 0),
      [done = std::move(done)](bool ok, const RankingsAnswer& answer) {
        // Read before the success check because done gets the totals on failure too, as zeros when
        // the answer has no meta.
        const json meta = answer.meta.value_or(json::object());
        const VersusMeta m{NumberField(meta, "total").value_or(0),
                           NumberField(meta, "total_pages").value_or(0)};
        if (!ok) {
          if (done) done(std::nullopt, m, answer.err);
          return;
        }
        std::optional<RivalComparison> comparison = ReadComparison(*DataOf(answer));
        std::optional<ApiError> err;
        // A successful answer that can't be read becomes an error here, so after a success done
        // gets either a comparison or an error, never both or neither.
        if (!comparison)
          err = ApiError{kBadResponse, "Comparison unavailable in this server's answer.", {}};
        if (done) done(comparison, m, err);
      });
}

std::string ComparePercent(std::optional<double> value) {
  if (!value) return "no ITG best";
  return Value("percent", *value) + "%";
}

// The slug is the pack's identity, serving as board key and for removing duplicates, so a record
// without one is refused. A missing title falls back to it.
std::optional<LeaderboardPack> PackOf(const json& record) {
  const std::optional<std::string> slug = TextField(record, "slug");
  if (!slug || slug->empty()) return std::nullopt;
  LeaderboardPack p;
  p.slug = *slug;
  p.title = TextOr(record, "title", *slug);
  p.origin = TextOr(record, "origin");
  p.owner = TextOr(record, "owner");
  const json* ranked = FieldOf(record, "ranked");
  // Only a JSON true counts as ranked; a number or text in that field reads as false.
  p.ranked = ranked && ranked->is_boolean() && ranked->get<bool>();
  p.songs = NumberField(record, "song_count").value_or(0);
  return p;
}

std::string PackAbout(const LeaderboardPack& pack) {
  // Tested before ranked, so a community pack gets this wording even if its ranked flag is set.
  if (pack.origin == "community") {
    std::string out = "A community pack";
    if (!pack.owner.empty()) out += " by " + pack.owner;
    return out + ": its charts count only here.";
  }
  if (pack.ranked) return "An official pack: its charts count toward the other boards too.";
  return "An official pack whose charts count only here.";
}

RankingsBoard PackBoard(const std::vector<LeaderboardPack>& packs) {
  RankingsBoard b;
  b.board = kPackBoardId;
  b.name = "Pack";
  b.explanation = kPackExplanation;
  b.unit = "points";
  b.value_label = "Points";
  b.charts_label = "Charts";
  b.per_game = true;
  b.inputs = {"all", "pads"};
  b.key_param = "pack";
  // The first pack given is the default choice, so the caller's order matters. With no packs the
  // board has no keys and an empty default.
  b.default_key = packs.empty() ? std::string() : packs.front().slug;
  for (const LeaderboardPack& p : packs) {
    BoardKey k;
    k.key = p.slug;
    k.name = p.title;
    k.pack = p;
    b.keys.push_back(std::move(k));
  }
  return b;
}

std::vector<LeaderboardPack> PacksOf(const json& data) {
  std::vector<LeaderboardPack> out;
  if (!data.is_array()) return out;
  for (const json& row : data) {
    if (out.size() >= kMostPacks) break;
    const json* pack = FieldOf(row, "pack");
    if (!pack) continue;
    std::optional<LeaderboardPack> p = PackOf(*pack);
    if (!p) continue;
    // Points belong to the row, not to the pack record inside it, so PackOf can't fill them.
    p->points = NumberField(row, "points");
    out.push_back(std::move(*p));
  }
  return out;
}

void PackInFolder(const RankingsContext& cx, const std::string& folder,
                  const std::optional<std::string>& token, PackDone done) {
  PackList(cx, "leaderboards/packs?folder=" + Escape(folder) + "&per_page=5", token,
           [done = std::move(done)](const std::vector<LeaderboardPack>& packs,
                                    const RankingsAnswer& answer) {
             // Stays empty both when the folder matches no pack and when the read fails; the
             // answer passed on tells which.
             std::optional<LeaderboardPack> first;
             if (!packs.empty()) first = packs.front();
             if (done) done(first, answer);
           });
}

void PlayedPacks(const RankingsContext& cx, const online::Record& account, const std::string& game,
                 PacksDone done) {
  // With no account nothing is asked and done isn't called.
  if (!account) return;
  PackList(cx,
           "leaderboards/packs?player=" + Escape(account->player.username) +
               "&game=" + Escape(game) + "&per_page=" + std::to_string(kPerPage),
           account->token, std::move(done));
}

void RankedPacks(const RankingsContext& cx, const std::optional<std::string>& token,
                 PacksDone done) {
  // The query names no player, folder or ranked filter, and asks for a single page.
  PackList(cx, "leaderboards/packs?per_page=" + std::to_string(kPerPage), token, std::move(done));
}

std::vector<LeaderboardPack> PackChoices(const std::vector<std::vector<LeaderboardPack>>& lists) {
  std::vector<LeaderboardPack> out;
  // The first pack seen with a slug wins, along with its points: lists {a, b} and {b, c} give a,
  // b, c with b taken from the first list.
  std::set<std::string, std::less<>> seen;
  for (const auto& list : lists)
    for (const LeaderboardPack& p : list)
      if (seen.insert(p.slug).second) out.push_back(p);
  return out;
}

}  // namespace qlv::rankings
