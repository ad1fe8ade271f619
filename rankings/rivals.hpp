#pragma once
// The rivals of the accounts here and their head-to-head comparisons (read-only, each the
// account's own: asked with its token, kept for it alone, never shown after a refusal), and the
// Pack board: one pack's players ranked by the chart points of all its charts, read by the same
// views as the service's boards.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/accounts.hpp"
#include "rankings/boards.hpp"
#include "rankings/cache.hpp"
#include "rankings/context.hpp"

namespace qlv::rankings {

inline constexpr const char* kPackExplanation =
    "Every pack, official or community, ranked or not, ranks the players who've played it: the "
    "chart points of all of its charts you've passed, added up with no limit. It adds to no other "
    "board.";
inline constexpr int kVersusPerPage = 20;

struct RivalChoice {
  std::string username, name;
};

struct VersusPlayer {
  std::string username, display_name;
};
struct VersusTally {
  double left = 0, right = 0, tied = 0;
};
struct VersusChart {
  std::string chart_hash, song_title, difficulty, pack_title, steps_type;
  double meter = 0;
  double left_ex = 0, right_ex = 0;
  std::optional<double> left_itg, right_itg;
  std::string ex_ahead, itg_ahead;  // "left", "right" or "tied"
  double ex_margin = 0;
};
struct RivalComparison {
  VersusPlayer left, right;
  VersusTally ex, itg;
  std::vector<VersusChart> closest, charts;
};
struct VersusMeta {
  double total = 0, total_pages = 0;
};
// The comparison of an answer's data, or nothing when a part is missing or of the wrong kind.
std::optional<RivalComparison> ReadComparison(const nlohmann::json& data);

using RivalsDone = std::function<void(const Usernames& rivals)>;
void Rivals(const RankingsContext& cx, const std::vector<online::Record>& accounts,
            RivalsDone done);
using ChoicesDone = std::function<void(const std::vector<RivalChoice>& choices,
                                       const std::optional<ApiError>& err)>;
void RivalChoices(const RankingsContext& cx, const online::Record& account, ChoicesDone done);
using VersusDone = std::function<void(const std::optional<RivalComparison>& comparison,
                                      const VersusMeta& meta, const std::optional<ApiError>& err)>;
std::string VersusPath(std::string_view username, std::string_view rival, std::string_view game,
                       int page);
void Versus(const RankingsContext& cx, const online::Record& account, const std::string& rival,
            const std::string& game, int page, VersusDone done);
// A comparison score as shown ("100.00%"); nothing is "no ITG best".
std::string ComparePercent(std::optional<double> value);

std::optional<LeaderboardPack> PackOf(const nlohmann::json& record);
std::string PackAbout(const LeaderboardPack& pack);
RankingsBoard PackBoard(const std::vector<LeaderboardPack>& packs);
// The packs of a pack list answer's data, each with its row's points.
std::vector<LeaderboardPack> PacksOf(const nlohmann::json& data);

using PackDone =
    std::function<void(const std::optional<LeaderboardPack>& pack, const RankingsAnswer& answer)>;
using PacksDone =
    std::function<void(const std::vector<LeaderboardPack>& packs, const RankingsAnswer& answer)>;
void PackInFolder(const RankingsContext& cx, const std::string& folder,
                  const std::optional<std::string>& token, PackDone done);
void PlayedPacks(const RankingsContext& cx, const online::Record& account, const std::string& game,
                 PacksDone done);
void RankedPacks(const RankingsContext& cx, const std::optional<std::string>& token,
                 PacksDone done);
std::vector<LeaderboardPack> PackChoices(const std::vector<std::vector<LeaderboardPack>>& lists);

}  // namespace qlv::rankings
