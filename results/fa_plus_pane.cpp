/*
 * Works out the EX view of a result and draws it as pane 2. FaPlusCounts gathers the judgments,
 * window states, both scores and the holds, mines and rolls into one FaPlusNumbers and draws
 * nothing; FaPlusPane lays that record out as a score box, a judgment column and three lower
 * lines. The game mode and the pane's option are checked in FaPlusPane alone, so the column pane
 * can take its rows from FaPlusCounts under its own conditions.
 */
#include "results/fa_plus_pane.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/ex_score.hpp"
#include "core/typed_reads.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/stages.hpp"
#include "results/context.hpp"
#include "results/panes.hpp"
#include "results/score_pane.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr Color kOffWindow = Look::Rgb(0x2a3566);
constexpr Color kDimmedTotal = Look::Rgb(0x3a4680);
constexpr double kPaneEnd = 150, kBoxInner = 8.5;
constexpr double kBoxWidth = 158.5, kBoxHeight = 88, kBoxAbove = 12;
constexpr double kRowPitch = 26, kFirstRow = -44;  // the judgment rows, from the screen's centre
constexpr double kLowerPitch = 28, kLowerGap = 31;
constexpr double kLabelColumn = 56;
constexpr double kNumbersZoom = 0.42;

std::string Fixed2(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::unique_ptr<scene::Frame> FaPlusPane(const ResultsContext& cx, const PaneArgs& args) {
  if (cx.global().GameMode != "ITG" || !cx.player(args.player).ActiveModifiers.ShowFaPlusPane)
    return nullptr;
  const FaPlusNumbers n = FaPlusCounts(cx, args.player);
  const double cy = cx.display.height() / 2;
  const double outward = args.side == PlayerNumber::P1 ? -1 : 1;
  // The box runs from 150 on the outer side to 8.5 past the centre: -150 to 8.5 for P1, -8.5 to
  // 150 for P2. min picks the left end for either side.
  const double box_left = std::min(outward * kPaneEnd, -outward * kBoxInner);
  const double box_right = box_left + kBoxWidth;
  const double box_y = cy - kBoxAbove;
  const bool routine = RoutineStyle(cx);
  const Color ex_color = JudgmentColorOf(cx, 0);
  auto pane = std::make_unique<scene::Frame>();

  // The score box: the large score over the other one.
  scene::Frame& box = pane->add(
      scene::Frame::make().name("PercentageContainer" + std::string(ShortName(args.player))));
  box.add(scene::Quad::make()
              .name("Box")
              .size(kBoxWidth, kBoxHeight)
              .xy((box_left + box_right) / 2, box_y)
              .diffuse(Look::Colors.Night)
              .diffusealpha(ThemePrefText(cx.system, "VisualStyle") == "Rarovovaz" ? 0.5 : 1));
  const double text_right = box_right - 6;
  AddPaneText(box, Look::Fonts.Count, Fixed2(n.ex_large ? n.ex : n.percent), text_right, box_y - 14,
              0.7, n.ex_large ? ex_color : Look::Colors.Text)
      .name("Percent");

  scene::Frame& labels = pane->add(scene::Frame::make().name("Labels"));
  scene::Frame& numbers = pane->add(scene::Frame::make().name("Numbers"));
  const double other_y = box_y + 25;
  // The routine has the EX score large whatever ShowExScore says, so its small line is the
  // percent, tagged and coloured by side.
  if (routine) {
    const bool left = args.side == PlayerNumber::P1;
    const Color tag = left ? Look::Rgb(0x00aeef) : Look::Rgb(0xed1c24);
    AddPaneText(labels, Look::Fonts.Wide16, left ? "P1" : "P2", box_left + 8, other_y, 0.9, tag, 0)
        .name("Side");
    AddPaneText(numbers, Look::Fonts.Count, n.percent_text, text_right, other_y, 0.36, tag)
        .name("Percent");
  } else {
    // The small score is the one the box does not show large: ShowExScore on makes EX large and
    // the ITG percent small, off the reverse.
    const bool itg = cx.player(args.player).ActiveModifiers.ShowExScore;
    AddPaneText(labels, "Common Bold", itg ? "ITG" : "EX", box_left + 8, other_y, 0.5,
                itg ? Look::Colors.Text : ex_color, 0)
        .name("OtherScore");
    AddPaneText(numbers, Look::Fonts.Count, Fixed2(itg ? n.percent : n.ex), text_right, other_y,
                0.36, itg ? Look::Colors.Text : ex_color)
        .name("Percent");
  }

  // The judgment column at the other end.
  const double numbers_end = args.side == PlayerNumber::P1 ? kPaneEnd : -22;
  // Starting at 1 keeps FitLabels from getting 0 when nothing was hit. One fit serves all the
  // labels, so they share a zoom and an edge.
  int largest = 1;
  for (const FaPlusRow& r : n.rows) largest = std::max(largest, r.count);
  const LabelFit fit = FitLabels(largest);
  for (std::size_t i = 0; i < n.rows.size(); ++i) {
    const FaPlusRow& r = n.rows[i];
    // With cy 240 the rows run from 196 to 352. A row whose window is off loses its label but
    // keeps its place and its number.
    const double y = cy + kFirstRow + kRowPitch * static_cast<double>(i);
    if (r.window_on)
      AddPaneText(labels, Look::Fonts.Body16,
                  Look::Capitals(StringOrKey(cx, r.section, r.string_key)),
                  numbers_end - kLabelColumn - fit.shift, y, fit.zoom, r.color)
          .maxwidth(76)
          .name(r.key);
    const RollingGroup& group = RollingNumbers(
        r.window_on ? "RollingNumbersEvaluationA" : "RollingNumbersEvaluationNoDecentsWayOffs");
    numbers.add(RollingNumber(group, r.count, r.color))
        .name(r.key)
        .xy(numbers_end, y)
        .zoom(kNumbersZoom);
  }

  // Holds, mines avoided and rolls under the box.
  static constexpr const char* kLower[] = {"Holds", "Mines", "Rolls"};
  const double possible_end = box_right - 6, achieved_end = box_right - 49;
  for (std::size_t i = 0; i < n.radar.size(); ++i) {
    // With cy 240, other_y is 253 and the three lines stand at 284, 312 and 340.
    const double y = other_y + kLowerGap + kLowerPitch * static_cast<double>(i);
    AddPaneText(labels, Look::Fonts.Body16, StringOrKey(cx, "ScreenEvaluation", kLower[i]),
                box_right - 84, y, 0.8, Look::Colors.Dim)
        .name(kLower[i]);
    numbers
        .add(RollingNumber(RollingNumbers("RollingNumbersEvaluationB"), n.radar[i].first,
                           Look::Colors.Text))
        .name(kLower[i])
        .xy(achieved_end, y)
        .zoom(0.36);
    const RolledText possible = PossibleText(n.radar[i].second);
    // Only the first possible.leading characters take the dimmer colour.
    AddPaneText(numbers, Look::Fonts.Count, possible.text, possible_end, y, 0.36, Look::Colors.Text)
        .add_attribute({0, possible.leading, kDimmedTotal})
        .name(std::string(kLower[i]) + "Possible");
  }
  return pane;
}

}  // namespace

FaPlusNumbers FaPlusCounts(const ResultsContext& cx, PlayerNumber pn) {
  FaPlusNumbers n;
  const ExJudgmentCounts c = GetExJudgmentCounts(cx.system, pn);
  const std::array<bool, 5>& windows = cx.player(pn).ActiveModifiers.TimingWindows;
  // One line of the table below. count refers into c, so the table is good only while c lives;
  // table and color are handed to JudgmentColorOf, while section and string_key name the row.
  struct Row {
    const char* key;
    const char* section;
    const char* string_key;
    const std::optional<int>& count;
    int window;  // from 0; -1 for always
    const char* table;
    std::size_t color;
  };
  // W0 and W1 both hang on window 0, and W1 takes its name and colour from FA+'s second judgment
  // to stand apart from W0. The order fills n.rows by index, and the column pane uses the same
  // index for its counts.
  const Row rows[] = {
      {"W0", "TapNoteScore", "W1", c.W0, 0, "ITG", 0},
      {"W1", "TapNoteScoreFA+", "W2", c.W1, 0, "FA+", 1},
      {"W2", "TapNoteScore", "W2", c.W2, 1, "ITG", 1},
      {"W3", "TapNoteScore", "W3", c.W3, 2, "ITG", 2},
      {"W4", "TapNoteScore", "W4", c.W4, 3, "ITG", 3},
      {"W5", "TapNoteScore", "W5", c.W5, 4, "ITG", 4},
      {"Miss", "TapNoteScore", "Miss", c.Miss, -1, "ITG", 5},
  };
  for (std::size_t i = 0; i < n.rows.size(); ++i) {
    const Row& r = rows[i];
    FaPlusRow& out = n.rows[i];
    out.key = r.key;
    out.section = r.section;
    out.string_key = r.string_key;
    // A judgment without a count shows as 0.
    out.count = r.count.value_or(0);
    // The test for a negative window comes first, so Miss's -1 is never used as an index.
    out.window_on = r.window < 0 || windows[static_cast<std::size_t>(r.window)];
    out.color = out.window_on ? JudgmentColorOf(cx, r.color, r.table) : kOffWindow;
  }
  const PlayerStageStats& stats = cx.stages.current_stage_stats(pn);
  n.percent_text = PercentText(stats.percent_dp);
  // Read back from the text, so the number carries the same rounding as the text.
  n.percent = std::atof(n.percent_text.c_str());
  n.ex = CalculateExScore(cx.system, pn).score;
  n.ex_large = RoutineStyle(cx) || cx.player(pn).ActiveModifiers.ShowExScore;
  // c.Mines is taken from the total to get those avoided: 2 of 10 leaves 8. The order must match
  // kLower in FaPlusPane.
  n.radar = {
      {{c.Holds, c.totalHolds}, {c.totalMines - c.Mines, c.totalMines}, {c.Rolls, c.totalRolls}}};
  return n;
}

void DefineFaPlusPane(const ResultsContext& cx) {
  // cx is captured by reference and must still be alive whenever the pane is built.
  DefinePane(cx, 2, [&cx](const PaneArgs& args) { return FaPlusPane(cx, args); });
}

}  // namespace qlv::Results
