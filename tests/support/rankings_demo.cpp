#include "tests/support/rankings_demo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qlv::tests {
namespace {

using nlohmann::json;

json Board(const char* id, const char* name, const char* explanation, const char* unit,
           const char* value_label, const char* charts_label, bool per_game, json inputs) {
  return {{"board", id},
          {"name", name},
          {"explanation", explanation},
          {"unit", unit},
          {"value_label", value_label},
          {"charts_label", charts_label},
          {"per_game", per_game},
          {"inputs", std::move(inputs)},
          {"key_param", ""},
          {"default_key", ""},
          {"keys", json::array()}};
}

json Catalog() {
  return json::array(
      {Board("level", "Level", "XP from every ranked pass.", "points", "XP", "", false, {"all"}),
       Board("ex", "EX", "The EX scores of ranked charts, added up.", "percent", "EX total",
             "Charts", true, {"all", "pads"})});
}

// A player row: anna at `anna_at`, bo just above her, the others by number.
json Row(int rank, int anna_at, double value) {
  std::string username = "player" + std::to_string(rank);
  std::string name = "Player " + std::to_string(rank);
  if (rank == anna_at) username = "anna", name = "Anna";
  if (rank == anna_at - 1) username = "bo", name = "";
  return {{"rank", rank},
          {"player", {{"username", username}, {"display_name", name}, {"country", "NL"}}},
          {"value", value},
          {"charts", 40},
          {"level", 12},
          {"tier_label", rank <= 3 ? "#" + std::to_string(rank) : "Top 5%"}};
}

int PageOf(const LocalService::Request& r) {
  const auto at = r.query.find("&page=");
  return at == std::string::npos ? 1 : std::max(1, std::atoi(r.query.c_str() + at + 6));
}

LocalService::Answer Page(int page, int total, int anna_at) {
  json rows = json::array();
  for (int rank = (page - 1) * 100 + 1; rank <= std::min(total, page * 100); ++rank)
    rows.push_back(Row(rank, anna_at, (total - rank + 1) * 10.0));
  return LocalService::Ok(rows, json{{"page", page},
                                     {"per_page", 100},
                                     {"total", total},
                                     {"total_pages", (total + 99) / 100}});
}

json Pack() {
  return {{"slug", "demo"},
          {"title", "Quorlavine Demo"},
          {"origin", "official"},
          {"ranked", true},
          {"song_count", 5}};
}

json VersusChart(const std::string& hash, const std::string& title, double left, double right) {
  const std::string ahead = left > right ? "left" : left < right ? "right" : "tied";
  return {{"chart",
           {{"chart_hash", hash},
            {"song_title", title},
            {"difficulty", "Hard"},
            {"meter", 9},
            {"pack_title", "Quorlavine Demo"},
            {"steps_type", "dance-single"}}},
          {"left_ex", left},
          {"right_ex", right},
          {"left_itg", left},
          {"right_itg", nullptr},
          {"ex_ahead", ahead},
          {"itg_ahead", "left"},
          {"ex_margin", std::abs(left - right)}};
}

json Versus() {
  return {{"left", {{"username", "anna"}, {"display_name", "Anna"}}},
          {"right", {{"username", "bo"}, {"display_name", ""}}},
          {"ex", {{"left", 1}, {"right", 1}, {"tied", 1}}},
          {"itg", {{"left", 2}, {"right", 0}, {"tied", 1}}},
          {"closest", json::array({VersusChart("c1", "Night Drive", 9876, 9900),
                                   VersusChart("c2", "Paper Lanterns", 9950, 9940)})},
          {"charts", json::array({VersusChart("c1", "Night Drive", 9876, 9900),
                                  VersusChart("c2", "Paper Lanterns", 9950, 9940),
                                  VersusChart("c3", "Long Way Home", 9800, 9800)})}};
}

}  // namespace

void ServeDemoRankings(LocalService& service) {
  service.route("GET", "leaderboards/boards",
                [](const LocalService::Request&) { return LocalService::Ok(Catalog()); });
  service.route("GET", "leaderboards/global", [](const LocalService::Request& r) {
    const bool level = r.query.find("board=level") != std::string::npos;
    return Page(PageOf(r), level ? 250 : 3, level ? 150 : 0);
  });
  service.route("GET", "leaderboards/packs", [](const LocalService::Request&) {
    return LocalService::Ok(json::array({{{"pack", Pack()}, {"points", 120}}}));
  });
  service.route("GET", "leaderboards/packs/*", [](const LocalService::Request&) {
    return LocalService::Ok({{"entries", json::array({Row(1, 0, 900), Row(2, 0, 850)})},
                             {"pack", Pack()},
                             {"game", "dance"},
                             {"charts", 12}},
                            json{{"page", 1}, {"total", 2}, {"total_pages", 1}});
  });
  service.route("GET", "players/*", [](const LocalService::Request& r) {
    if (r.path.find("/vs/") != std::string::npos)
      return LocalService::Ok(Versus(), json{{"page", 1}, {"total", 3}, {"total_pages", 1}});
    return LocalService::Ok({{"username", "anna"},
                             {"areas", json::array({{{"code", "NL"}, {"name", "Netherlands"}}})}});
  });
  service.route("GET", "rivals", [](const LocalService::Request& r) {
    if (r.username != "anna") return LocalService::Ok(json::array());
    return LocalService::Ok(json::array({{{"username", "bo"}, {"display_name", ""}}}));
  });
}

void ServeBigBoard(LocalService& service, int players) {
  service.route("GET", "leaderboards/boards", [](const LocalService::Request&) {
    return LocalService::Ok(json::array({Board("level", "Level", "XP from every ranked pass.",
                                               "points", "XP", "Charts", false, {"all"})}));
  });
  service.route("GET", "leaderboards/global",
                [players](const LocalService::Request& r) { return Page(PageOf(r), players, 0); });
}

}  // namespace qlv::tests
