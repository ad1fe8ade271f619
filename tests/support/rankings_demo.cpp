/*
 * Fills a LocalService's rankings with fixed data through the setters of RankingsService. Board
 * makes a catalog record, Rows a standings list and Shared one compared chart, and the two Serve
 * functions join them. A board's id in the catalog must equal the one its standings are set under,
 * since requests find the standings by that id. ServeBigBoard replaces the catalog and the level
 * standings but leaves whatever else was set before it.
 */
#include "tests/support/rankings_demo.hpp"

#include <string>
#include <utility>
#include <vector>

#include "tests/support/rankings_service.hpp"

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

// `count` players best first, values falling by 10: anna at `anna_at` (0: nowhere) and her
// rival bo just above her, the others by number.
std::vector<RankingsService::Row> Rows(int count, int anna_at) {
  std::vector<RankingsService::Row> rows;
  for (int rank = 1; rank <= count; ++rank) {
    RankingsService::Row row;
    row.username = "player" + std::to_string(rank);
    row.display_name = "Player " + std::to_string(rank);
    if (rank == anna_at) row.username = "anna", row.display_name = "Anna";
    // Bo needs a place above anna, so `anna_at` 1 gives a list without bo, and 0 matches no rank
    // for either, as ranks start at 1.
    if (rank == anna_at - 1) row.username = "bo", row.display_name = "";
    row.country = "NL";
    // Keeps value order and list order the same: of 250 rows the first has 2500, bo at 149 has
    // 1020, anna at 150 has 1010 and the last has 10.
    row.value = (count - rank + 1) * 10.0;
    row.charts = 40;
    row.level = 12;
    row.tier = rank <= 3 ? "#" + std::to_string(rank) : "Top 5%";
    rows.push_back(std::move(row));
  }
  return rows;
}

RankingsService::SharedChart Shared(const char* hash, const char* title, double left,
                                    double right) {
  RankingsService::SharedChart c;
  c.chart = {{"chart_hash", hash},
             {"song_title", title},
             {"difficulty", "Hard"},
             {"meter", 9},
             {"pack_title", "Quorlavine Demo"},
             {"steps_type", "dance-single"}};
  c.left_ex = left;
  c.right_ex = right;
  // The right ITG score stays unset, so a comparison sends it as null and counts the left as ahead
  // in ITG.
  c.left_itg = left;
  return c;
}

}  // namespace

void ServeDemoRankings(LocalService& service) {
  RankingsService& r = service.rankings();
  r.set_boards(json::array(
      {Board("level", "Level", "XP from every ranked pass.", "points", "XP", "", false, {"all"}),
       Board("ex", "EX", "The EX scores of ranked charts, added up.", "percent", "EX total",
             "Charts", true, {"all", "pads"})}));
  r.set_standings("level", "", Rows(250, 150));
  r.set_standings("ex", "", Rows(3, 0));
  RankingsService::Pack pack;
  pack.record = {{"slug", "demo"},
                 {"title", "Quorlavine Demo"},
                 {"origin", "official"},
                 {"ranked", true},
                 {"song_count", 5}};
  pack.folder = "Quorlavine Demo";
  pack.rows = Rows(2, 0);
  pack.charts = 12;
  r.add_pack(std::move(pack));
  r.set_areas("anna", json::array({{{"code", "NL"}, {"name", "Netherlands"}}}));
  r.add_rival("anna", "bo");
  // One chart for each EX outcome: the right leads c1 by 24, the left leads c2 by 10 and c3 is
  // tied. The closest list is therefore c2, then c1, without c3.
  r.set_shared("anna", "bo",
               {Shared("c1", "Night Drive", 9876, 9900), Shared("c2", "Paper Lanterns", 9950, 9940),
                Shared("c3", "Long Way Home", 9800, 9800)});
}

void ServeBigBoard(LocalService& service, int players) {
  RankingsService& r = service.rankings();
  r.set_boards(json::array({Board("level", "Level", "XP from every ranked pass.", "points", "XP",
                                  "Charts", false, {"all"})}));
  r.fill_standings("level", "", players);
}

}  // namespace qlv::tests
