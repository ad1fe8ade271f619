#pragma once
// A rankings test against the running local service: the service's rankings with a small
// catalog (a world board, a Lamps board with choices, a season), sessions for anna and bo made
// on the service, and the answers of the rankings' reads gathered as they come.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/accounts.hpp"
#include "platform/clock.hpp"
#include "rankings/boards.hpp"
#include "rankings/cache.hpp"
#include "rankings/context.hpp"
#include "rankings/rivals.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/support/rankings_service.hpp"

namespace qlv::tests {

struct RankingsTest : OnlineTest {
  RankingsTest() {
    rk().set_boards(nlohmann::json::parse(R"([
      {"board": "level", "name": "Level", "explanation": "Levels reached.", "unit": "points",
       "value_label": "Level", "charts_label": "", "per_game": false, "inputs": ["all"]},
      {"board": "skill", "name": "Skill", "explanation": "Best scores added up.",
       "unit": "percent", "value_label": "Skill", "charts_label": "Charts", "per_game": true,
       "inputs": ["all", "pads"]},
      {"board": "lamps", "name": "Lamps", "explanation": "Charts lit.", "unit": "points",
       "value_label": "Charts", "per_game": true, "inputs": ["all"], "key_param": "lamp",
       "default_key": "fc", "keys": [{"key": "fc", "name": "FC", "explanation": "Full combos."},
                                     {"key": "pfc", "name": "PFC", "explanation": ""}]}
    ])"));
  }
  RankingsService& rk() { return service.rankings(); }
  const rankings::RankingsContext& cx() { return sys.context<rankings::RankingsContext>(); }
  double now() { return cx().clock.seconds(); }
  // Moves the game clock on (the running clock the answers are aged by).
  void later(double seconds) {
    host.clock.tick(static_cast<std::int64_t>(seconds * host::TickClock::kTicksPerSecond));
  }
  // An account record with a live session of the service's account.
  online::Record account(const std::string& username) {
    auto r = std::make_shared<online::AccountRecord>();
    r->token = service.sign_in(username);
    r->player.username = username;
    return r;
  }
  rankings::RankingsBoard board(const std::string& id) {
    std::optional<std::vector<rankings::RankingsBoard>> boards;
    rankings::Catalog(cx(), std::nullopt,
                      [&](const auto& b, const rankings::RankingsAnswer&) { boards = b; });
    EXPECT_TRUE(pump([&] { return boards.has_value(); }));
    for (const rankings::RankingsBoard& b : boards.value_or(std::vector<rankings::RankingsBoard>{}))
      if (b.board == id) return b;
    ADD_FAILURE() << "no board " << id;
    return {};
  }
  // Reads the view until it stops reading; how often it told a change.
  int load(rankings::RankingsView& view, rankings::LoadArgs args = {}) {
    int told = 0;
    args.changed = [&told](const rankings::RankingsView&) { ++told; };
    rankings::Load(cx(), view, args);
    EXPECT_TRUE(pump([&] { return !view.loading; }));
    return told;
  }
  int standings_requests() { return service.requests_to("leaderboards/global"); }
};

// One Get's outcome as its caller heard it.
struct GetHeard {
  int calls = 0;
  bool ok = false;
  std::optional<std::string> data;
  std::optional<double> at;
  std::optional<ApiError> err;
  rankings::AnswerDone done() {
    return [this](bool good, const rankings::RankingsAnswer& a) {
      ++calls;
      ok = good;
      data = a.data;
      at = a.at;
      err = a.err;
    };
  }
};

}  // namespace qlv::tests
