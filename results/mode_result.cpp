/*
 * Builds the strip that sums up a Battle or a Survival course on the results. The play mode picks
 * the lines, the mode and the number of lines pick the size, and the frame is filled from both;
 * with no lines it is returned empty, before a panel or a command is added. The two text makers
 * and the sizing work from their arguments alone, while the rest reads the current stage's stats,
 * the course and the theme's strings through the context. The first line's colour also colours the
 * panel, so the order of the lines matters.
 */
#include "results/mode_result.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/later_subsystems.hpp"
#include "core/notefield.hpp"
#include "look/glass.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/gameplay.hpp"
#include "platform/players.hpp"
#include "platform/song_selection.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/results_screen.hpp"
#include "results/song_block.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr double kPortraitScale = 1.3;
constexpr double kBannerWidth = SongBlock::Width * SongBlock::Zoom;

// A string the theme lacks falls back to its key, so the strip still reads "Wins" or "Draw".
std::string LangString(const ResultsContext& cx, const char* section, const char* key) {
  const ThemeResources& theme = cx.theme;
  return theme.has_string(section, key) ? theme.get_string(section, key) : key;
}

// P1 or P2 for a human player, CPU for the computer.
std::string Tag(const ResultsContext& cx, PlayerNumber pn) {
  return cx.players.is_human_player(pn) ? std::string(ShortName(pn)) : "CPU";
}

// Each share is rounded by itself, so the two sides can add up to 101: 0.125 gives 12.5 and so 13,
// its counterpart 0.875 gives 87.5 and so 88.
int WholePercent(double share) {
  return static_cast<int>(std::floor(share * 100 + 0.5));
}

bool Battle(const ResultsContext& cx) {
  return cx.functions.call(fn::PlayModes::IsBattle);
}
bool Survival(const ResultsContext& cx) {
  return cx.functions.call(fn::PlayModes::IsSurvival);
}

}  // namespace

std::string BattleLineText(StageResult p1_result, std::optional<double> tug_p1,
                           const std::string& p1_tag, const std::string& p2_tag,
                           const std::string& wins, const std::string& draw) {
  // A result that is neither Win nor Lose reads as a draw.
  std::string text = p1_result == StageResult::Win    ? p1_tag + " " + wins
                     : p1_result == StageResult::Lose ? p2_tag + " " + wins
                                                      : draw;
  if (tug_p1) {
    const double share = std::clamp(*tug_p1, 0.0, 1.0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "   %d%% \u2013 %d%%", WholePercent(share),
                  WholePercent(1 - share));
    text += buf;
  }
  return text;
}

std::string SurvivalLineText(const std::string& tag, const std::string& time_survived,
                             double alive_seconds, const std::string& songs_cleared, int passed,
                             int total) {
  // Rounded to the hundredth first, so that 59.999 s reads 1:00.00 and not 0:60.00.
  const double hundredths = std::round(std::max(0.0, alive_seconds) * 100);
  // Counted in hundredths: 83.456 s becomes 8346, which is 1 minute and 2346 hundredths, shown as
  // 1:23.46.
  const long long minutes = static_cast<long long>(hundredths / 6000);
  const double seconds = (hundredths - static_cast<double>(minutes) * 6000) / 100;
  char clock[48];
  // The width of 5 counts the point and the decimals, so 5.2 s is padded to 05.20.
  std::snprintf(clock, sizeof clock, "%lld:%05.2f", minutes, seconds);
  char count[32];
  std::snprintf(count, sizeof count, "%d / %d", passed, total);
  return tag + "   " + time_survived + " " + clock + "   " + songs_cleared + " " + count;
}

std::vector<ModeResultLine> ModeResultLines(const ResultsContext& cx) {
  std::vector<ModeResultLine> lines;
  const Stages& stages = cx.stages;
  if (Battle(cx)) {
    // Only player 1's result is read; a Lose there stands for player 2's win, in the text and in
    // the colour.
    const StageResult result = stages.current_stage_stats(PlayerNumber::P1).stage_result;
    std::optional<double> tug;
    // Without a tug of war to ask, the line ends after the result.
    if (cx.gameplay && cx.gameplay->has_tug_life()) tug = cx.gameplay->tug_life_percent_p1();
    ModeResultLine line;
    line.text =
        BattleLineText(result, tug, Tag(cx, PlayerNumber::P1), Tag(cx, PlayerNumber::P2),
                       LangString(cx, "QLVBattle", "Wins"), LangString(cx, "QLVBattle", "Draw"));
    line.color = result == StageResult::Win    ? Look::PlayerColor(PlayerNumber::P1)
                 : result == StageResult::Lose ? Look::PlayerColor(PlayerNumber::P2)
                                               : Look::Colors.Text;
    lines.push_back(std::move(line));
    return lines;
  }
  if (!Survival(cx)) return lines;
  // The master player's trail gives the number of songs. With no trail, or an empty one, the
  // course's estimate does, and without a course either the line ends in "/ 0".
  int total = 0;
  if (const Trail* trail = cx.selection.current_trail(cx.players.master_player()))
    total = static_cast<int>(trail->entries.size());
  if (total == 0)
    if (const Course* course = cx.selection.current_course()) total = course->estimated_stages;
  const std::string time = LangString(cx, "QLVSurvival", "TimeSurvived");
  const std::string songs = LangString(cx, "QLVSurvival", "SongsCleared");
  for (PlayerNumber pn : HumanPlayers(cx)) {
    const PlayerStageStats& s = stages.current_stage_stats(pn);
    lines.push_back(
        {SurvivalLineText(Tag(cx, pn), time, s.alive_seconds, songs, s.songs_passed, total),
         Look::PlayerColor(pn)});
  }
  return lines;
}

ModeResultSize SizeModeResult(bool battle, bool portrait, double screen_width, std::size_t lines) {
  ModeResultSize s;
  const double scale = portrait ? kPortraitScale : 1;
  s.zoom = (battle ? 0.8 : 0.62) * scale;
  s.line_height = (battle ? 30 : 22) * scale;
  // The panel is drawn 24 wider than this, so on a narrow portrait screen 8 units stay free at
  // each side.
  s.width = portrait ? std::min(screen_width - 40, kBannerWidth * kPortraitScale) : kBannerWidth;
  s.height = 12 + s.line_height * static_cast<double>(lines);
  return s;
}

std::unique_ptr<scene::Frame> ModeResult(const ResultsContext& cx) {
  auto root = std::make_unique<scene::Frame>(scene::Frame::make().name("QLVModeResult"));
  const std::vector<ModeResultLine> lines = ModeResultLines(cx);
  if (lines.empty()) return root;
  const bool battle = Battle(cx);
  const double w = cx.display.width();
  const ModeResultSize size = SizeModeResult(battle, IsPortraitScreen(cx.system), w, lines.size());
  const double foot = BannerFootY(cx.global().GameMode);
  // The frame is placed by its middle: half its height and 2 more above the foot, so at full size
  // its lower edge ends 2 above the banner's.
  root->xy(w / 2, foot - size.height / 2 - 2).zoom(1.4).diffusealpha(0);
  root->on("On", [](scene::Actor& a) { a.sleep(1.6).decelerate(0.3).zoom(1).diffusealpha(1); });
  // Drops an entrance that still waits or runs, which would otherwise bring the strip back after
  // the fade.
  root->on("Off", [](scene::Actor& a) { a.stoptweening().linear(0.2).diffusealpha(0); });
  Look::PanelParams panel;
  panel.w = size.width + 24;
  panel.h = size.height;
  panel.color = lines.front().color;
  panel.glow = true;
  panel.fill = 0.9;
  panel.Name = "Panel";
  root->add(Look::Panel(cx.system, panel));
  // Spreads the lines evenly around the middle: two Survival lines of 22 stand at -11 and 11, a
  // single line at 0.
  const double first = -size.line_height * static_cast<double>(lines.size() - 1) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Look::GlowTextParams t;
    t.font = battle ? Look::Fonts.Display32 : Look::Fonts.Wide16;
    t.text = lines[i].text;
    t.color = Look::Colors.Text;
    t.glow = lines[i].color;
    t.zoom = size.zoom;
    t.maxwidth = size.width;
    t.Name = "Line" + std::to_string(i + 1);
    root->add(Look::GlowText(t)).y(first + size.line_height * static_cast<double>(i));
  }
  return root;
}

// The strip belongs to both sides, so the player handed to the maker is ignored. The maker keeps a
// reference to the context, which must outlive it.
void DefineModeResult(const ResultsContext& cx) {
  DefinePiece(cx, Piece::ModeResult, [&cx](std::optional<PlayerNumber>) { return ModeResult(cx); });
}

}  // namespace qlv::Results
