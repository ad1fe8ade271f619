#pragma once
// The summary of a set ("ScreenEvaluationSummary", and "ScreenEvaluationSummarySet" opened from
// song selection's menu in the middle of one): one row for each stage played this game, in the
// order played, four to a page. A row shows the song's banner, title and tempo and, for each
// side that has a record of the stage, the score, the EX score where it was kept, the grade,
// the chart and the judgment counts. It reads what the results stored and changes nothing.
//
// The layer's root takes the screen's codes: the page codes turn the pages (never past the
// first or the last) and "Screenshot" saves a picture for the player who entered it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state_table.hpp"
#include "platform/color.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
namespace scene {
class Actor;
class Frame;
}  // namespace scene

// The distinct profile names of the player's stage records, in stage order from stage 1,
// stopping at the first stage without a record (or without a name), the first of each kept.
std::vector<std::string> uniqueProfilesUsedForPlayer(const ResultsContext& cx, PlayerNumber pn);

}  // namespace qlv

namespace qlv::Results {

inline constexpr int kSummaryRowsPerPage = 4;

// ceiling(stages / 4); at least 1.
int SummaryPageCount(int stages);
// The stage the row at place p (1 to 4) of a page shows.
int SummaryStageAt(int page, int place);
// The page a code turns to: -1, +1 or nothing for a code that turns no page. The page codes
// are the menu buttons, and with `dedicated_menu_buttons` off the pad's arrows as well.
std::optional<int> SummaryPageStep(std::string_view code, bool dedicated_menu_buttons);
// The page after a step: nothing when there is one page or the step leaves the pages.
std::optional<int> TurnedPage(int page, int pages, int step);

// Whether either player's records name more than one profile.
bool ShowProfileNames(const ResultsContext& cx);

// The chart type as a word key: "StepsType_Dance_Single" gives "Single".
std::string ChartTypeKey(std::string_view steps_type);
// The grade a record shows: five stars for an EX score of exactly 100 with the FA+ counts kept,
// else its own; nothing without one.
std::optional<std::string> SummaryGrade(const PlayerStageRecord& r);

// One line of the judgment counts (W0, W1 .. W5, Miss from the top).
struct JudgmentLine {
  std::string key;
  int count = 0;
  Color color;
  bool shown = false;
  double y = 0;  // from the block's middle
};
std::array<JudgmentLine, 7> SummaryJudgmentLines(const TL& tl, const PlayerStageRecord& r);

// The layer: the page text, the hidden stock of grades and four rows.
std::unique_ptr<scene::Frame> SetSummary(const ResultsContext& cx);

// The summary's header: the plain header and, right-aligned at its top right, the game mode's
// name "GameModeText" (clear of the menu timer while that runs).
std::unique_ptr<scene::Actor> SummaryHeader(const ResultsContext& cx);

// The summary screens' overlay and header.
void InstallSetSummary(const ResultsContext& cx);

}  // namespace qlv::Results
