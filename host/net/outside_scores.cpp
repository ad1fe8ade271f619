/*
 * Tallies each side's close Fantastics, turns a play's JSON into the outside event's judgments
 * with their EX score, and reads the board service's answer into bounded lists. The two JSON
 * functions take their fields through helpers that put a default in the place of an absent one and
 * raise a negative count to zero, so a partial document still gives a result. The only state kept
 * between calls is the counter's pair of totals.
 */
#include "host/net/outside_scores.hpp"

#include <algorithm>
#include <cmath>

#include "host/net/json_fields.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;

// The outside event's EX weights: a Fantastic inside the FA+ window, the other judgments, a
// hold or roll held, a mine hit.
constexpr double kW0 = 3.5, kW1 = 3, kW2 = 2, kW3 = 1, kHeld = 1, kHitMine = -1;

int Count(const json& j, const char* key) {
  return std::max(0, JsonWhole<int>(j, key, 0));
}

const json& ObjectOr(const json& j, const char* key) {
  // One static empty object outlives every call, so the returned reference stays valid and lookups
  // can be chained: without "score", each group under it reads as empty.
  static const json kNone = json::object();
  const json* found = JsonObject(j, key);
  return found ? *found : kNone;
}

}  // namespace

void FaPlusCounter::hear(const JudgmentEvent& e) {
  // The offset is tested here because the next line dereferences it.
  if (!e.player || e.hold || e.tap != TapResult::W1 || !e.offset || e.seeking) return;
  if (std::abs(*e.offset) <= kFaPlusWindow) ++w0_[*e.player == PlayerNumber::P2 ? 1 : 0];
}

json OutsideJudgments(const json& play, int w0) {
  const json& chart = ObjectOr(play, "chart");
  const json& score = ObjectOr(play, "score");
  const json& taps = ObjectOr(score, "judgments");
  const json& holds = ObjectOr(score, "holds");
  const json& rolls = ObjectOr(score, "rolls");
  const json& mines = ObjectOr(score, "mines");
  const int fantastics = Count(taps, "W1");
  // w0 is counted apart from the play's own W1, so it is held to that total: 12 against 10
  // Fantastics gives W0 10 and W1 0, never -2.
  const int inside = std::clamp(w0, 0, fantastics);
  json out = json::object();
  out["ChartHash"] = JsonText(chart, "hash");
  out["W0"] = inside;
  out["W1"] = fantastics - inside;
  int steps = fantastics;
  for (const char* grade : {"W2", "W3", "W4", "W5", "Miss"}) {
    out[grade] = Count(taps, grade);
    steps += Count(taps, grade);
  }
  out["totalSteps"] = steps;
  out["Holds"] = Count(holds, "held");
  out["totalHolds"] = Count(holds, "total");
  out["Mines"] = Count(mines, "hit");
  out["totalMines"] = Count(mines, "total");
  out["Rolls"] = Count(rolls, "held");
  out["totalRolls"] = Count(rolls, "total");
  // Ten steps with 6 inside, 2 other Fantastics, one W2 and one Miss score 29 of 35, kept as 8285.
  // Mines can pull the points below zero, which is kept as 0.
  const double possible =
      steps * kW0 + (out["totalHolds"].get<int>() + out["totalRolls"].get<int>()) * kHeld;
  const double points = inside * kW0 + out["W1"].get<int>() * kW1 + Count(taps, "W2") * kW2 +
                        Count(taps, "W3") * kW3 +
                        (out["Holds"].get<int>() + out["Rolls"].get<int>()) * kHeld +
                        out["Mines"].get<int>() * kHitMine;
  out["Ex"] = possible > 0 ? std::max(0.0, std::floor(points / possible * 10000)) : 0.0;
  return out;
}

std::optional<std::map<std::string, ArrowCloudBoardList, std::less<>>> ReadArrowCloudBoards(
    const json& data) {
  const json* boards = JsonObject(data, "boards");
  if (!boards) return std::nullopt;
  std::map<std::string, ArrowCloudBoardList, std::less<>> out;
  for (const char* key : kArrowCloudBoards) {
    const json* board = JsonObject(*boards, key);
    if (!board) continue;
    ArrowCloudBoardList list;
    list.Total = Count(*board, "total");
    const json* rows = JsonField(*board, "rows");
    if (rows && rows->is_array())
      for (const json& row : *rows) {
        if (list.Rows.size() == kBoardRowsLimit) break;
        if (!row.is_object()) continue;
        ArrowCloudBoardRow r;
        r.Rank = Count(row, "rank");
        r.Name = JsonText(row, "name");
        const double score = JsonNumber(row, "score", 0);
        // The finite test comes first because clamp would let a NaN through.
        r.Score = std::isfinite(score) ? std::clamp(score, 0.0, 10000.0) : 0.0;
        r.Date = JsonText(row, "date");
        r.Self = JsonTrue(row, "self");
        r.Rival = JsonTrue(row, "rival");
        list.Rows.push_back(std::move(r));
      }
    out.emplace(key, std::move(list));
  }
  return out;
}

}  // namespace qlv::host
