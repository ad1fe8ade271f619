#pragma once
// The rankings screen against the running local service: anna and bo are accounts, bo is
// anna's rival, and the service answers with two boards (Level, every game, 250 players with
// anna at rank 150; EX, per game with pads, 3 players), one ranked pack ("demo", the pack of
// the demo songs' folder) with its standings, and a head-to-head of anna and bo.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/system.hpp"
#include "look/rows_list.hpp"
#include "look/screen_form.hpp"
#include "rankings/context.hpp"
#include "rankings/rankings_screen.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"

namespace qlv::tests {

using nlohmann::json;

inline json ScreenBoardsCatalog() {
  return json::array({{{"board", "level"},
                       {"name", "Level"},
                       {"explanation", "XP from every ranked pass."},
                       {"unit", "points"},
                       {"value_label", "XP"},
                       {"charts_label", ""},
                       {"per_game", false},
                       {"inputs", {"all"}},
                       {"key_param", ""},
                       {"default_key", ""},
                       {"keys", json::array()}},
                      {{"board", "ex"},
                       {"name", "EX"},
                       {"explanation", "The EX scores of ranked charts, added up."},
                       {"unit", "percent"},
                       {"value_label", "EX total"},
                       {"charts_label", "Charts"},
                       {"per_game", true},
                       {"inputs", {"all", "pads"}},
                       {"key_param", ""},
                       {"default_key", ""},
                       {"keys", json::array()}}});
}

// A player row of a board: anna at `anna_at`, bo just above her, others by number.
inline json ScreenBoardRow(int rank, int anna_at, double value) {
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

inline LocalService::Answer ScreenBoardPage(const LocalService::Request& r) {
  const bool level = r.query.find("board=level") != std::string::npos;
  const int total = level ? 250 : 3;
  const int anna_at = level ? 150 : 0;
  int page = 1;
  if (auto at = r.query.find("&page="); at != std::string::npos)
    page = std::atoi(r.query.c_str() + at + 6);
  json rows = json::array();
  for (int rank = (page - 1) * 100 + 1; rank <= std::min(total, page * 100); ++rank)
    rows.push_back(ScreenBoardRow(rank, anna_at, (total - rank + 1) * 10.0));
  const int pages = (total + 99) / 100;
  return LocalService::Ok(
      rows, json{{"page", page}, {"per_page", 100}, {"total", total}, {"total_pages", pages}});
}

inline json ScreenPack() {
  return {{"slug", "demo"},
          {"title", "Quorlavine Demo"},
          {"origin", "official"},
          {"ranked", true},
          {"song_count", 5}};
}

inline json ScreenVersusChart(const std::string& hash, const std::string& title, double left,
                              double right) {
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

struct RankingsScreenTest : OnlineTest {
  explicit RankingsScreenTest(ScreenShape shape = kLandscape) : OnlineTest(shape) {
    service.route("GET", "leaderboards/boards", [](const LocalService::Request&) {
      return LocalService::Ok(ScreenBoardsCatalog());
    });
    service.route("GET", "leaderboards/global", ScreenBoardPage);
    service.route("GET", "leaderboards/packs", [](const LocalService::Request&) {
      return LocalService::Ok(json::array({{{"pack", ScreenPack()}, {"points", 120}}}));
    });
    service.route("GET", "leaderboards/packs/*", [](const LocalService::Request&) {
      json entries = json::array({ScreenBoardRow(1, 0, 900), ScreenBoardRow(2, 0, 850)});
      return LocalService::Ok(
          {{"entries", entries}, {"pack", ScreenPack()}, {"game", "dance"}, {"charts", 12}},
          json{{"page", 1}, {"total", 2}, {"total_pages", 1}});
    });
    service.route("GET", "players/*", [](const LocalService::Request& r) {
      if (r.path.find("/vs/") != std::string::npos)
        return LocalService::Ok(
            {{"left", {{"username", "anna"}, {"display_name", "Anna"}}},
             {"right", {{"username", "bo"}, {"display_name", ""}}},
             {"ex", {{"left", 1}, {"right", 1}, {"tied", 1}}},
             {"itg", {{"left", 2}, {"right", 0}, {"tied", 1}}},
             {"closest", json::array({ScreenVersusChart("c1", "Night Drive", 9876, 9900),
                                      ScreenVersusChart("c2", "Paper Lanterns", 9950, 9940)})},
             {"charts", json::array({ScreenVersusChart("c1", "Night Drive", 9876, 9900),
                                     ScreenVersusChart("c2", "Paper Lanterns", 9950, 9940),
                                     ScreenVersusChart("c3", "Long Way Home", 9800, 9800)})}},
            json{{"page", 1}, {"total", 3}, {"total_pages", 1}});
      return LocalService::Ok(
          {{"username", "anna"},
           {"areas", json::array({{{"code", "NL"}, {"name", "Netherlands"}}})}});
    });
    service.route("GET", "rivals", [](const LocalService::Request& r) {
      if (r.username != "anna") return LocalService::Ok(json::array());
      return LocalService::Ok(json::array({{{"username", "bo"}, {"display_name", ""}}}));
    });
  }

  const rankings::RankingsContext& cx() { return sys.context<rankings::RankingsContext>(); }
  rankings::RankingsScreen* screen() {
    return cx().part<Look::ScreenSlot<rankings::RankingsScreen>>().screen.get();
  }
  void open(std::optional<std::string> pack = std::nullopt,
            std::optional<std::string> back = std::nullopt) {
    cx().rankings_pack = std::move(pack);
    cx().rankings_back = std::move(back);
    host.screens.set_new_screen(rankings::kRankingsScreen);
    run_frames(2);
  }
  Look::RowsList& list() {
    auto lists = Look::LiveRowsLists(sys);
    if (lists.empty()) StopTest("no rows list", CallSite::Here());
    return *lists.back();
  }
  const Look::ListRow* row(const std::string& key) {
    for (const Look::ListRow& r : list().rows())
      if (Look::Identity(r) == key) return &r;
    return nullptr;
  }
  std::string value(const std::string& key) {
    const Look::ListRow* r = row(key);
    return r ? r->value : "(no row " + key + ")";
  }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const Look::ListRow& r : list().rows()) out.push_back(Look::Identity(r));
    return out;
  }
  std::string at_cursor() {
    const int c = list().cursor();
    const auto& rows = list().rows();
    return c >= 1 && c <= int(rows.size()) ? Look::Identity(rows[c - 1]) : std::string();
  }
  void press(const std::string& button) {
    host.screens.press(P1, button);
    run_frames(2);
  }
  // Presses Down until the cursor is on the row.
  bool move_to(const std::string& key, const char* button = "MenuDown") {
    for (int i = 0; i < 400 && at_cursor() != key; ++i) press(button);
    return at_cursor() == key;
  }
  bool boards_read() {
    return pump([&] { return row("board level") && value("board level") != "…"; });
  }
};

}  // namespace qlv::tests
