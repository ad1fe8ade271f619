/*
 * Builds the first results pane: a box with the percentage, EX and radar figures on one side and
 * the six judgment counts on the other, or the calorie pane when the Workout is on. ScoreNumbers
 * first turns the engine's statistics into plain values and texts, and ScorePane::Make then lays
 * them out through Facts, which holds those values and the side's geometry. AddJudgments creates
 * the "Labels" and "Numbers" frames and hands them to AddRadar, so it has to come first. The
 * counts start at 0 and roll up after the On command; the texts around them are fixed when the
 * pane is built.
 */
#include "results/score_pane.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/ex_score.hpp"
#include "core/typed_reads.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/display.hpp"
#include "platform/play_style.hpp"
#include "platform/stages.hpp"
#include "platform/theme.hpp"
#include "results/context.hpp"
#include "results/later_subsystems.hpp"
#include "results/results_screen.hpp"
#include "scene/all.hpp"

namespace qlv::Results {
namespace {

constexpr Color kOffWindow = Look::Rgb(0x2a3566);
constexpr Color kDimmedTotal = Look::Rgb(0x3a4680);
constexpr double kRowPitch = 28;
constexpr double kFirstJudgmentRow = -40;  // from the screen's centre
constexpr double kFirstRadarRow = 17;
// The pane's measures are offsets from its centre line, so the mirrored side needs only another
// sign or another end.
constexpr double kPaneEnd = 150;   // the pane's ends, from its centre line
constexpr double kBoxInner = 8.5;  // the score box reaches past the centre line by this much
constexpr double kNumbersZoom = 0.42;
constexpr double kLabelColumn = 56;  // the labels end this far in from the numbers' end

// Fields in order: name, least number of digits, seconds the roll takes, colour of the leading
// zeros, and whether that colour is used for the whole number. The entries have static storage,
// and RollingNumber relies on that.
constexpr RollingGroup kGroups[] = {
    {"RollingNumbersEvaluationA", 4, 1.0, Look::Rgb(0x3a4680)},
    {"RollingNumbersEvaluationB", 3, 1.0, Look::Rgb(0x3a4680)},
    {"RollingNumbersEvaluationNoDecentsWayOffs", 4, 1.0, Look::Rgb(0x2a3566), true},
};

// Counts decimal digits of a number that is not negative; 0 has one digit.
int Digits(long long n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// The Workout's variant: the calories of the song, the session, the time played and the goal.
std::unique_ptr<scene::Frame> WorkoutPane(const ResultsContext& cx, PlayerNumber pn) {
  const double cy = cx.display.height() / 2;
  auto pane = std::make_unique<scene::Frame>();
  const double top = cy - 26;
  pane->add(scene::Quad::make().size(290, 60).xy(0, top).diffuse(Look::Colors.Night));
  const bool course = cx.style.is_course_mode();
  AddPaneText(*pane, Look::Fonts.Wide16, StringOrKey(cx, "QLVWorkout", "Calories"), -137, top - 9,
              1, Look::Colors.Green, 0);
  AddPaneText(*pane, Look::Fonts.Body16,
              StringOrKey(cx, "QLVWorkout", course ? "ThisCourse" : "ThisSong"), -137, top + 12,
              0.8, Look::Colors.Dim, 0);
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", cx.functions.call(fn::Workout::StageCalories, pn));
  AddPaneText(*pane, Look::Fonts.Count, number, 137, top, 0.6, Look::Colors.Text);
  // The buffer can be used again because the calories above were turned into a string when passed
  // on. A long translated unit is cut so that the line fits 31 characters.
  std::snprintf(number, sizeof number, "%.1f %s",
                cx.functions.call(fn::Workout::SessionCalories, pn, false),
                StringOrKey(cx, "QLVWorkout", "Cal").c_str());
  const std::string lines[3][2] = {
      {"Session", number},
      {"PlayTime", WorkoutClock(cx.functions.call(fn::Workout::SessionSeconds, false))},
      {"FitnessGoal", cx.functions.call(fn::Workout::GoalText, pn)}};
  double y = top + 46;
  for (const auto& line : lines) {
    AddPaneText(*pane, Look::Fonts.Body16, StringOrKey(cx, "QLVWorkout", line[0]), -137, y, 0.9,
                Look::Colors.Dim, 0);
    AddPaneText(*pane, Look::Fonts.Body16, line[1], 137, y, 0.9, Look::Colors.Text);
    y += 24;
  }
  // Takes back the step after the last line, so y is that line's own height again: from top + 46
  // the loop leaves top + 118, and this gives top + 94. The bar and the status are placed from
  // there.
  y -= 24;
  // Empty when there is no progress to show; the bar and the percentage are then left out.
  const std::optional<double> p = cx.functions.call(fn::Workout::Progress, pn);
  const bool complete = p && *p >= 1;
  if (p) {
    const double bar_y = y + 22;
    pane->add(
        scene::Quad::make().size(266, 6).xy(0, bar_y).diffuse(Look::Colors.Dim).diffusealpha(0.25));
    // The fill is its share of the bar wide from the start and grows out of the bar's left end
    // by its zoom, from nothing.
    const double width = 266 * std::clamp(*p, 0.0, 1.0);
    // Anchored at its left edge on -133, half of the bar's 266, so the zoom makes it grow to the
    // right only.
    pane->add(scene::Quad::make()
                  .name("Progress")
                  .halign(0)
                  .size(width, 6)
                  .zoomx(0)
                  .xy(-133, bar_y)
                  .diffuse(complete ? Look::Colors.Gold : Look::PlayerColor(pn))
                  .on("On", [](scene::Actor& a) { a.sleep(0.4).decelerate(0.8).zoomx(1); }));
    y = bar_y;
  }
  Look::GlowTextParams status;
  status.font = Look::Fonts.Display22;
  status.zoom = 0.8;
  status.maxwidth = 266;
  status.Name = "Status";
  if (complete) {
    status.text = StringOrKey(cx, "QLVWorkout", "GoalComplete");
    status.glow = Look::Colors.Gold;
  } else {
    status.text = StringOrKey(cx, "QLVWorkout", "KeepGoing");
    status.glow = Look::Colors.Green;
    // Rounded down, so the text cannot read 100% before the goal is reached: 0.996 shows 99%.
    if (p) status.text += "  " + std::to_string(static_cast<int>(std::floor(*p * 100))) + "%";
  }
  scene::Frame& line = pane->add(Look::GlowText(status));
  line.y(y + (p ? 22 : 4));
  if (complete) {
    line.effectcolor1(Color{1, 1, 1, 1}).effectcolor2(Color{1, 0.85, 0.4, 1}).diffuseshift();
  }
  return pane;
}

}  // namespace

// A text missing from the theme shows up as its bare key, so a label is not blank for want of a
// translation.
std::string StringOrKey(const ResultsContext& cx, const std::string& section,
                        const std::string& key) {
  const ThemeResources& theme = cx.theme;
  return theme.has_string(section, key) ? theme.get_string(section, key) : key;
}

// The index counts from 0 for W1. An empty table name means the current game mode, a mode without
// colours of its own borrows those of "ITG", and an index past the end of the list gives the plain
// text colour.
Color JudgmentColorOf(const ResultsContext& cx, std::size_t i, const std::string& table) {
  const auto& colors = cx.tl().JudgmentColors;
  auto it = colors.find(table.empty() ? cx.global().GameMode : table);
  if (it == colors.end()) it = colors.find("ITG");
  if (it == colors.end() || i >= it->second.size()) return Look::Colors.Text;
  return ColorFromHex(it->second[i]);
}

// No current style counts as not routine.
bool RoutineStyle(const ResultsContext& cx) {
  const Style* style = cx.style.current_style();
  return style && style->type == StyleType::TwoPlayersSharedSides;
}

// The frame owns the text; the reference returned is for setting the name, width or visibility in
// the same statement.
scene::Text& AddPaneText(scene::Frame& f, std::string_view font, const std::string& text, double x,
                         double y, double zoom, Color color, double align) {
  return f.add(
      scene::Text::make(font).settext(text).xy(x, y).zoom(zoom).diffuse(color).halign(align));
}

// An unknown name gives the first group. The reference returned points into the static table, so
// it stays valid.
const RollingGroup& RollingNumbers(std::string_view group) {
  for (const RollingGroup& g : kGroups)
    if (group == g.name) return g;
  return kGroups[0];
}

// Pads to the group's digits and tells how many zeros were added, so that they can be coloured
// apart. With 4 digits, 37 gives "0037" and 2; 0 gives "0000" and 3, leaving the last zero bright;
// 12345 is shown whole with 0. Negative values count as 0.
RolledText RollText(const RollingGroup& group, int value) {
  value = std::max(0, value);
  std::string digits = std::to_string(value);
  const int pad = std::max(0, group.digits - static_cast<int>(digits.size()));
  return {std::string(static_cast<std::size_t>(pad), '0') + digits, pad};
}

// The group is kept by reference inside the update function, which runs long after this returns.
// Pass an entry of the static table, as RollingNumbers gives, and not a temporary.
std::unique_ptr<scene::Frame> RollingNumber(const RollingGroup& group, int value, Color color) {
  auto frame = std::make_unique<scene::Frame>();
  scene::Text& text = frame->add(scene::Text::make(Look::Fonts.Count)
                                     .halign(1)
                                     .diffuse(group.dim_whole ? group.leading_zeros : color));
  auto show = [&group](scene::Text& t, int shown) {
    const RolledText rolled = RollText(group, shown);
    // The old colouring has to go first: as the number grows from 9 to 10, it has one leading zero
    // less.
    t.settext(rolled.text).clear_attributes();
    if (rolled.leading > 0 && !group.dim_whole)
      t.add_attribute({0, rolled.leading, group.leading_zeros});
  };
  show(text, 0);
  // Counts from 0 once the screen is on: the time since On, over the group's seconds.
  auto since = std::make_shared<std::optional<scene::Stopwatch>>();
  frame->on("On", [since](scene::Actor&) { since->emplace(); });
  text.set_update_function(
      [since, show, value, seconds = group.seconds](scene::Actor& a, double dt) {
        // Tested before the clock moves on, so the update that passes the end still draws. With
        // 0.99 s gone of 1 s and a step of 0.02 s, the share is capped at 1 and the exact value is
        // shown; the next update returns here.
        if (!*since || (*since)->seconds() > seconds) return;
        (*since)->advance(dt);
        const double f = std::min(1.0, (*since)->seconds() / seconds);
        show(static_cast<scene::Text&>(a), static_cast<int>(std::lround(value * f)));
      });
  return frame;
}

// Drops the percent sign and padding spaces, so the figure lines up by its last digit.
std::string PercentText(double percent_dp) {
  std::string text = PercentScoreText(percent_dp);
  std::erase_if(text, [](char c) { return c == '%' || c == ' '; });
  return text;
}

RolledText PossibleText(double possible) {
  // Limited before the conversion, because turning a double outside the range of int into an int
  // is undefined. Infinite, NaN and negative values become 0, and larger values stop at 999, which
  // keeps the text at four characters.
  const int n = std::isfinite(possible) ? static_cast<int>(std::clamp(possible, 0.0, 999.0)) : 0;
  char text[8];
  std::snprintf(text, sizeof text, "/%03d", n);
  // The leading part to dim includes the slash: 25 gives "/025" with 2 dimmed, 250 gives "/250"
  // with 1, and 0 gives "/000" with 3, so one zero stays bright.
  return {text, 4 - (n == 0 ? 1 : Digits(n))};
}

// Counts of five digits or more reach further into the label column, so the labels move away and
// shrink. 12345 has one digit too many and gives a shift of 11 and a zoom of 0.733; six digits
// give 22 and 0.633.
LabelFit FitLabels(int largest_count) {
  const int m = std::max(1, largest_count);
  if (m <= 9999) return {};
  const int extra = Digits(m) - 4;
  return {11.0 * extra, 0.833 - 0.1 * extra};
}

ScorePaneNumbers ScoreNumbers(const ResultsContext& cx, PlayerNumber player) {
  ScorePaneNumbers n;
  const PlayerStageStats& stats = cx.stages.current_stage_stats(player);
  const ActiveModifiers& mods = cx.player(player).ActiveModifiers;
  n.percent = PercentText(stats.percent_dp);
  char text[32];
  std::snprintf(text, sizeof text, "EX %.2f", CalculateExScore(cx.system, player).score);
  n.ex = text;
  std::snprintf(text, sizeof text, "H.EX %.2f", CalculateHardExScore(cx.system, player));
  n.hard_ex = text;
  n.show_hard_ex = mods.ShowHardExScore;
  static constexpr const char* kKeys[] = {"W1", "W2", "W3", "W4", "W5", "Miss"};
  // Starts at 1 and takes in the counts of switched-off windows too, since their numbers are drawn
  // and need room as well.
  int largest = 1;
  for (std::size_t i = 0; i < 6; ++i) {
    ScorePaneNumbers::Judgment& j = n.judgments[i];
    j.key = kKeys[i];
    j.count = stats.tap_count(kTapGrades[i]);
    // A miss has no timing window and is always on. Testing the index first also means that
    // TimingWindows is read only at 0 to 4.
    j.window_on = i == 5 || mods.TimingWindows[i];
    j.color = j.window_on ? JudgmentColorOf(cx, i) : kOffWindow;
    largest = std::max(largest, j.count);
  }
  n.labels = FitLabels(largest);
  // The achieved values are cut to whole numbers here, while the possible ones stay doubles
  // because PossibleText does its own limiting. AddRadar draws the rows in this order.
  n.radar = {{{"Hands", static_cast<int>(stats.radar_actual_hands), stats.radar_possible_hands},
              {"Holds", static_cast<int>(stats.radar_actual_holds), stats.radar_possible_holds},
              {"Mines", static_cast<int>(stats.radar_actual_mines), stats.radar_possible_mines},
              {"Rolls", static_cast<int>(stats.radar_actual_rolls), stats.radar_possible_rolls}}};
  return n;
}

// What the pane's parts are built from, read once.
struct ScorePane::Facts {
  // Both references are borrowed from Make's arguments, so a Facts must not outlive that call.
  const ResultsContext& cx;
  const PaneArgs& args;
  ScorePaneNumbers n;
  double cy = 0;
  // Side P1: box on the left, judgments on the right; side P2 the mirror image.
  double outward = 1;
  bool routine = false;
  double box_left = 0, box_right = 0;

  // Members are initialised in the order they are declared, and the box's ends are worked out from
  // outward, so outward must stay declared before them. For P1 the box runs from -150 to 8.5, for
  // P2 from -8.5 to 150.
  Facts(const ResultsContext& cx, const PaneArgs& args)
      : cx(cx),
        args(args),
        n(ScoreNumbers(cx, args.player)),
        cy(cx.display.height() / 2),
        outward(args.side == PlayerNumber::P1 ? -1 : 1),
        routine(RoutineStyle(cx)),
        box_left(std::min(outward * kPaneEnd, -outward * kBoxInner)),
        box_right(std::max(outward * kPaneEnd, -outward * kBoxInner)) {}
};

std::unique_ptr<scene::Frame> ScorePane::Make(const ResultsContext& cx, const PaneArgs& args) {
  // Comes before Facts is built, so no score is calculated when the Workout's pane takes this
  // one's place.
  if (cx.functions.call(fn::Workout::On)) return WorkoutPane(cx, args.player);
  const Facts f(cx, args);
  auto pane = std::make_unique<scene::Frame>();
  AddBox(*pane, f);
  const Columns columns = AddJudgments(*pane, f);
  AddRadar(columns, f);
  return pane;
}

void ScorePane::AddBox(scene::Frame& pane, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const bool routine = f.routine;
  const double box_left = f.box_left, box_right = f.box_right;
  // The routine box grows downward only: 60 high around cy - 26 and 88 high around cy - 12 both
  // have their top at cy - 56.
  const double box_h = routine ? 88 : 60;
  const double box_y = f.cy - 26 + (routine ? 14 : 0);
  scene::Frame& box = pane.add(
      scene::Frame::make().name("PercentageContainer" + std::string(ShortName(f.args.player))));
  box.add(scene::Quad::make()
              .name("Box")
              .size(box_right - box_left, box_h)
              .xy((box_left + box_right) / 2, box_y)
              .diffuse(Look::Colors.Night)
              .diffusealpha(ThemePrefText(cx.system, "VisualStyle") == "Rarovovaz" ? 0.5 : 1));
  std::string percent = f.n.percent;
  // The routine's share of the dance points, as the engine keeps it for both players together.
  if (routine)
    if (const PlayerStageStats* stats = cx.stages.routine_stage_stats())
      percent = PercentText(stats->percent_dp);
  const double text_right = box_right - 6;
  AddPaneText(box, Look::Fonts.Count, percent, text_right, box_y - 8, 0.7, Look::Colors.Text)
      .name("Percent");
  // The EX text takes the colour of the first judgment. It is created in the routine style as well
  // but hidden, so the actor exists under its name in both cases.
  scene::Text& ex = AddPaneText(box, Look::Fonts.Count, f.n.ex, text_right, box_y + 19, 0.3,
                                JudgmentColorOf(cx, 0));
  ex.name("Ex").visible(!routine);
  AddPaneText(box, Look::Fonts.Count, f.n.hard_ex, text_right - 78, box_y + 19, 0.3, HardExColor)
      .name("HardEx")
      .visible(!routine && f.n.show_hard_ex);
}

ScorePane::Columns ScorePane::AddJudgments(scene::Frame& pane, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const ScorePaneNumbers& n = f.n;
  // The right end of the count column. For P2 it lies at -22, clear of the box that begins at
  // -8.5.
  const double numbers_end = f.args.side == PlayerNumber::P1 ? kPaneEnd : -22;
  // Other game modes have their own names for the judgments: the mode "Casual" reads the section
  // "TapNoteScoreCasual".
  const std::string section = cx.global().GameMode == "ITG" ? std::string("TapNoteScore")
                                                            : "TapNoteScore" + cx.global().GameMode;
  scene::Frame& labels = pane.add(scene::Frame::make().name("Labels"));
  scene::Frame& numbers = pane.add(scene::Frame::make().name("Numbers"));
  for (std::size_t i = 0; i < n.judgments.size(); ++i) {
    const ScorePaneNumbers::Judgment& j = n.judgments[i];
    const double y = f.cy + kFirstJudgmentRow + kRowPitch * static_cast<double>(i);
    // A switched-off window loses its label but keeps its row and its count, which the group
    // chosen below draws dim as a whole, leading zeros and digits alike.
    if (j.window_on)
      AddPaneText(labels, Look::Fonts.Body16, Look::Capitals(StringOrKey(cx, section, j.key)),
                  numbers_end - kLabelColumn - n.labels.shift, y, n.labels.zoom, j.color)
          .maxwidth(76)
          .name(j.key);
    const RollingGroup& group = RollingNumbers(
        j.window_on ? "RollingNumbersEvaluationA" : "RollingNumbersEvaluationNoDecentsWayOffs");
    numbers.add(RollingNumber(group, j.count, j.color))
        .name(j.key)
        .xy(numbers_end, y)
        .zoom(kNumbersZoom);
  }
  // Plain pointers to frames that the pane owns; they serve only while the pane is being put
  // together.
  return {&labels, &numbers};
}

void ScorePane::AddRadar(const Columns& columns, const Facts& f) {
  const ResultsContext& cx = f.cx;
  const bool routine = f.routine;
  scene::Frame& labels = *columns.labels;
  scene::Frame& numbers = *columns.numbers;
  // Right to left from the box's inner end: the possible value, the achieved value, the name.
  const double possible_end = f.box_right - 6, achieved_end = f.box_right - 49;
  const double radar_name = f.box_right - 84;
  for (std::size_t i = 0; i < f.n.radar.size(); ++i) {
    const ScorePaneNumbers::Radar& r = f.n.radar[i];
    // Starting at 17 with the same pitch, the four rows fall one unit below the judgment rows W3,
    // W4, W5 and Miss, which begin at 16. The routine style moves them down by 14.
    const double y =
        f.cy + kFirstRadarRow + kRowPitch * static_cast<double>(i) + (routine ? 14 : 0);
    // In the routine style the box shows the shared percentage, so the row for hands gives way to
    // this side's own percentage under a P1 or P2 tag. The other rows keep their places, as the
    // index still counts this one.
    if (routine && r.key == "Hands") {
      const bool left = f.args.side == PlayerNumber::P1;
      const Color tag = left ? Look::Rgb(0x00aeef) : Look::Rgb(0xed1c24);
      AddPaneText(labels, Look::Fonts.Wide16, left ? "P1" : "P2", radar_name, y, 0.9, tag)
          .name("Side");
      AddPaneText(numbers, Look::Fonts.Count,
                  PercentText(cx.stages.current_stage_stats(f.args.player).percent_dp),
                  possible_end, y, 0.36, tag)
          .name("OwnPercent");
      continue;
    }
    AddPaneText(labels, Look::Fonts.Body16, StringOrKey(cx, "ScreenEvaluation", r.key), radar_name,
                y, 0.8, Look::Colors.Dim)
        .name(r.key);
    numbers
        .add(RollingNumber(RollingNumbers("RollingNumbersEvaluationB"), r.achieved,
                           Look::Colors.Text))
        .name(r.key)
        .xy(achieved_end, y)
        .zoom(0.36);
    // Set at once and not rolled; only the achieved value beside it counts up. Its name has a
    // suffix because the achieved value already uses the key in the same frame.
    const RolledText possible = PossibleText(r.possible);
    AddPaneText(numbers, Look::Fonts.Count, possible.text, possible_end, y, 0.36, Look::Colors.Text)
        .add_attribute({0, possible.leading, kDimmedTotal})
        .name(r.key + "Possible");
  }
}

void DefineScorePane(const ResultsContext& cx) {
  // The factory keeps cx by reference, so cx must live as long as panes can be built from this
  // definition.
  DefinePane(cx, 1, [&cx](const PaneArgs& args) { return ScorePane::Make(cx, args); });
}

}  // namespace qlv::Results
