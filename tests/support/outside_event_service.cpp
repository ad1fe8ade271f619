/*
 * Scores plays and marks board rows for the local test service, out of one record of chart worths,
 * best scores, waiting quests, boards and rivals. The constructor hooks two handlers into the
 * service: one measures a play against the account's best and hands out its quests, the other
 * answers with a chart's stored boards. The setters fill the record beforehand, except the event
 * itself, which goes straight into the service's configuration. A single mutex guards the record.
 */
#include "tests/support/outside_event_service.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "tests/support/account_pages_service.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;
using Answer = LocalService::Answer;
using Request = LocalService::Request;

namespace {

constexpr const char* kBoards[] = {"HardEx", "Ex", "Itg"};

// Rounds to six decimals, halves up. Both callers floor a product of the result, so a full score
// computed as 0.9999999999 would otherwise give 999 points out of 1000.
double Millionths(double v) {
  return std::floor(v * 1e6 + 0.5) / 1e6;
}

// The event board's points of a score (EX times 100) on a chart of that worth, on the event's
// published curve, and the EX points of a best score.
long long Points(long long passing, long long scoring, double ex) {
  // The curve runs from 0 to 100 and climbs steeply at the end. On a chart worth 100 passing and
  // 1000 scoring points, an ex of 5000 gives 100 + 9 = 109, 9000 gives 100 + 397 = 497 and 10000
  // gives all 1100.
  const double x = std::max(0.0, ex / 100);
  const double curve = (std::pow(40.0, x / 40) - 1) * 100 / (std::pow(40.0, 2.5) - 1);
  return passing + static_cast<long long>(std::floor(scoring * Millionths(curve / 100)));
}
long long ExPoints(double ex) {
  // Nothing up to 85 percent, 1000 at 100 percent. At 9250 the exponent is 7.5 / 15 = 0.5, so (10
  // - 1) / 99 = 0.090909 and the result is 90.
  const double x = ex / 100;
  const double v =
      Millionths((std::pow(100.0, std::max(0.0, x - 85) / 15) - 1) * (100.0 / 99) / 100);
  return static_cast<long long>(std::floor(v * 1000));
}

}  // namespace

struct OutsideEventService::Impl {
  mutable std::mutex mutex;
  struct Worth {
    long long passing = 0, scoring = 0;
  };
  std::map<std::string, Worth> charts;                        // by hash
  std::map<std::string, std::map<std::string, double>> best;  // username → hash → EX
  std::map<std::string, json> quests;                         // username → quests waiting
  std::map<std::string, json> boards;                         // hash → boards
  std::map<std::string, std::set<std::string>> rivals;
  int board_requests = 0;

  // Uses the worths of the moment, so a later set_chart also changes what old bests count for.
  // Takes no lock: the caller must already hold the mutex, which one thread cannot lock twice.
  long long total(const std::string& username) const {
    long long sum = 0;
    const auto it = best.find(username);
    if (it == best.end()) return 0;
    for (const auto& [hash, ex] : it->second)
      if (const auto worth = charts.find(hash); worth != charts.end())
        sum += Points(worth->second.passing, worth->second.scoring, ex);
    return sum;
  }
};

OutsideEventService::OutsideEventService(LocalService& service, AccountPagesService& pages)
    : impl_(std::make_shared<Impl>()), service_(service) {
  // The handlers hold their own shared pointer, so the record outlives this object if the service
  // still calls them. `pages` is held by reference and has to live as long as they can be called.
  const std::shared_ptr<Impl> impl = impl_;
  service.on_outside_play([impl, &pages](const std::string& username, const json& play) {
    std::lock_guard lock(impl->mutex);
    const json* chart =
        play.contains("chart") && play["chart"].is_object() ? &play["chart"] : nullptr;
    const json* judged = play.contains("itl_judgments") && play["itl_judgments"].is_object()
                             ? &play["itl_judgments"]
                             : nullptr;
    const std::string hash =
        chart && chart->contains("hash") && (*chart)["hash"].is_string() ? (*chart)["hash"] : "";
    const double ex = judged && judged->contains("Ex") && (*judged)["Ex"].is_number()
                          ? std::clamp((*judged)["Ex"].get<double>(), 0.0, 10000.0)
                          : 0.0;
    json out = json::object();
    if (hash.empty() || !judged) return out;
    const bool failed = play.contains("score") && play["score"].is_object() &&
                        play["score"].value("failed", false) == true;
    const auto worth = impl->charts.find(hash);
    std::map<std::string, double>& bests = impl->best[username];
    const auto before = bests.find(hash);
    // An equal score is no improvement, and a failed play never is. No best is stored for a chart
    // without a worth, so every passed play of one counts as improved.
    const bool improved = !failed && (before == bests.end() || ex > before->second);
    if (worth != impl->charts.end()) {
      // The old best and the old total have to be read before the new best is written: `before`
      // points at the entry that is overwritten, and total() reads the same map. With a best of
      // 9700, a play of 9650 leaves `now` at 9700, so points and previous_points are equal.
      const double was = before == bests.end() ? -1 : before->second;
      const long long total_before = impl->total(username);
      if (improved) bests[hash] = ex;
      // A failed play with no earlier best leaves none, so the answer gives 0 points, not even the
      // passing ones.
      const double now = bests.count(hash) ? bests[hash] : 0;
      const Impl::Worth w = worth->second;
      out["result"]["itl"] = {{"points", bests.count(hash) ? Points(w.passing, w.scoring, now) : 0},
                              {"previous_points", was < 0 ? 0 : Points(w.passing, w.scoring, was)},
                              {"ex_score", now},
                              {"ex_points", ExPoints(now)},
                              {"totals", {{"ranking_points", impl->total(username)}}},
                              {"previous", {{"ranking_points", total_before}}}};
    }
    if (pages.linked(username, "groovestats") && pages.pad_player(username)) {
      // Quests are handed out once: they leave the record with the first answer that has this
      // part, failed play or not. With none waiting, this is null and goes out as an empty array.
      json quests = impl->quests[username];
      impl->quests.erase(username);
      out["groovestats"] = {
          {"result", improved ? "improved" : "score-not-improved"},
          {"gsLeaderboard",
           json::array({{{"rank", 1}, {"name", username}, {"score", ex}, {"isSelf", true}}})},
          {"itl",
           {{"progress", {{"questsCompleted", quests.is_array() ? quests : json::array()}}}}}};
    }
    return out;
  });
  service.route("GET", "arrowcloud/boards", [impl, &pages](const Request& r) {
    if (!r.token) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
    if (!r.username) return LocalService::Fail(401, "SESSION_INVALID", "Sign in again.");
    std::lock_guard lock(impl->mutex);
    // Counted after the sign-in checks and before the link check: a 409 counts as a request, a 401
    // does not.
    ++impl->board_requests;
    if (!pages.linked(*r.username, "arrowcloud"))
      return LocalService::Fail(409, "NOT_LINKED", "Link this profile to ArrowCloud first.");
    const std::string hash = LocalService::QueryParam(r.query, "chart").value_or("");
    const auto found = impl->boards.find(hash);
    const json given = found == impl->boards.end() ? json::object() : found->second;
    const std::set<std::string>& rivals = impl->rivals[*r.username];
    json boards = json::object();
    for (const char* key : kBoards) {
      const json* board = given.contains(key) && given[key].is_object() ? &given[key] : nullptr;
      json rows = json::array();
      if (board && board->contains("rows") && (*board)["rows"].is_array())
        for (json row : (*board)["rows"]) {
          if (!row.is_object()) continue;
          // The username only serves the two flags and is not sent. On the demo boards anna gets
          // rank 6 as her own and rank 3 as a rival's; a row without a username is nobody's own.
          const std::string who = row.value("username", "");
          row.erase("username");
          row["self"] = !who.empty() && who == *r.username;
          row["rival"] = rivals.count(who) > 0;
          rows.push_back(std::move(row));
        }
      boards[key] = {{"total", board ? board->value("total", 0) : 0}, {"rows", std::move(rows)}};
    }
    return LocalService::Ok(json{{"boards", std::move(boards)}});
  });
}

OutsideEventService::~OutsideEventService() = default;

void OutsideEventService::set_event(int year, const std::string& name,
                                    const std::vector<std::string>& packs) {
  service_.set_config("itl", {{"year", year}, {"name", name}, {"packs", packs}});
}

void OutsideEventService::set_chart(const std::string& hash, long long passing, long long scoring) {
  std::lock_guard lock(impl_->mutex);
  impl_->charts[hash] = {passing, scoring};
}

void OutsideEventService::complete_quest(const std::string& username, const std::string& title,
                                         const std::vector<std::string>& folders) {
  std::lock_guard lock(impl_->mutex);
  json& quests = impl_->quests[username];
  if (!quests.is_array()) quests = json::array();
  quests.push_back({{"title", title}, {"songDownloadFolders", folders}});
}

void OutsideEventService::set_boards(const std::string& hash, json boards) {
  std::lock_guard lock(impl_->mutex);
  impl_->boards[hash] = std::move(boards);
}

void OutsideEventService::set_rivals(const std::string& username,
                                     const std::vector<std::string>& rivals) {
  std::lock_guard lock(impl_->mutex);
  impl_->rivals[username] = {rivals.begin(), rivals.end()};
}

// Takes no lock: set_boards and set_rivals each lock the mutex themselves, and holding it here
// would block them.
void OutsideEventService::set_demo_boards(const std::string& hash) {
  static const char* const kNames[] = {"Marisol", "Teodor", "", "Quill", "Ines", "", "Rook"};
  json hard = json::array();
  for (int rank = 1; rank <= 40; ++rank) {
    // Scores fall from 9913 to 8470. The day is rank % 28 + 1 with two digits: rank 8 gives 09,
    // rank 9 gives 10, and rank 28 starts over at 01.
    json row{{"rank", rank},
             {"score", 9950 - rank * 37},
             {"date",
              "2026-12-" + std::string(rank % 28 < 9 ? "0" : "") + std::to_string(rank % 28 + 1)}};
    if (rank == 3) {
      row["name"] = "bo";
      row["username"] = "bo";
    } else if (rank == 6) {
      row["name"] = "Anna Star";
      row["username"] = "anna";
    } else {
      // Ranks that leave 2 or 5 when divided by 7 (2, 5, 9, 12 and so on) get an empty name.
      const char* name = kNames[rank % 7];
      row["name"] = *name ? std::string(name) + " " + std::to_string(rank) : "";
    }
    hard.push_back(std::move(row));
  }
  set_boards(hash, {{"HardEx", {{"total", 40}, {"rows", std::move(hard)}}},
                    {"Ex",
                     {{"total", 1},
                      {"rows", json::array({{{"rank", 1},
                                             {"name", "Anna Star"},
                                             {"score", 9731},
                                             {"date", "2026-12-20"},
                                             {"username", "anna"}}})}}},
                    {"Itg", {{"total", 0}, {"rows", json::array()}}}});
  set_rivals("anna", {"bo"});
}

int OutsideEventService::board_requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->board_requests;
}

}  // namespace qlv::tests
