/*
 * Builds the statistics pane beside a player's note field: a dark background, the song's banner,
 * judgment counts, holds, mines and rolls, a clock and a density graph. StepStatistics::Make
 * gathers facts about screen, style and options, lets PlacePane turn them into a place or refuse
 * the pane, and hands the result to one Add method per part. Those methods only choose positions;
 * the live parts are widgets that keep their own counts or time and redraw on judgment, reset,
 * song and health messages. Layout choices, padding and time formatting sit in free functions,
 * which the widgets call with plain values.
 */
#include "gameplay/aids/step_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/colors.hpp"
#include "core/ex_score.hpp"
#include "core/notefield.hpp"
#include "core/play_helpers.hpp"
#include "core/system.hpp"
#include "core/timing.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/aids/density_pane_graph.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/hud_backdrop.hpp"
#include "gameplay/judgment_tally.hpp"
#include "look/glow_text.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

// The pane's root stands this far below the screen's middle. PlacePane adds it and
// AddDarkBackground takes it off again, so both must use the same value for the background to meet
// the screen's edges.
constexpr double kHeader = 80;
constexpr Color kDoneGrey{0x5A / 255.0, 0x61 / 255.0, 0x66 / 255.0, 1};
constexpr Color kDeadRed{1, 0x30 / 255.0, 0x30 / 255.0, 1};

// Zero has one digit, which is what keeps the last 0 of a padded "0000" out of the dimmed part.
int Digits(long long n) {
  int d = 1;
  for (n = n < 0 ? -n : n; n >= 10; n /= 10) ++d;
  return d;
}

// The colour brought to HSV value v, its hue and saturation kept.
Color AtValue(Color c, double v) {
  // Scaling the three channels by one factor keeps their ratios: (1, 0.5, 0) at 0.35 becomes
  // (0.35, 0.175, 0). Black has no ratio to keep and would divide by zero, so it becomes a plain
  // grey of value v.
  const double top = std::max({c.r, c.g, c.b});
  if (top <= 0) return Color{v, v, v, c.a};
  const double k = v / top;
  return Color{c.r * k, c.g * k, c.b * k, c.a};
}

bool IsOneOf(const std::string& s, std::initializer_list<const char*> list) {
  return std::any_of(list.begin(), list.end(), [&s](const char* x) { return s == x; });
}

}  // namespace

// ---- Placement -----------------------------------------------------------------------------

std::optional<PanePlace> PlacePane(const PaneFacts& f, PlayerNumber pn) {
  const bool p1 = pn == PlayerNumber::P1;
  if (!f.step_statistics || f.multiplayer) return std::nullopt;
  if (!f.ultrawide && f.style == "versus") return std::nullopt;
  if (f.tournament_hides || f.casual) return std::nullopt;
  // Written as a negated test so that a NaN width is refused along with zero and negative ones.
  if (!(f.field_width > 0)) return std::nullopt;
  if (f.field_width > f.W / 2 && f.style != "double") return std::nullopt;
  if (f.centred && !f.wide) return std::nullopt;
  if (!f.ultrawide && !IsOneOf(f.style, {"single", "double"})) return std::nullopt;
  if (f.ultrawide && !IsOneOf(f.style, {"single", "versus"})) return std::nullopt;
  PanePlace p;
  p.y = f.H / 2 + kHeader;
  p.width = f.W / 2;
  // The pane goes to the half opposite the player's own side: player 1's is centred at three
  // quarters of the width, player 2's at one quarter.
  p.cx = p1 ? f.W * 3 / 4 : f.W / 4;
  if (!f.ultrawide && f.centred && f.wide) {
    p.kind = f.style == "double" ? PanePlace::Kind::Double : PanePlace::Kind::Centred;
    // Beside a centred field the pane takes what is left on one side. With W = 854 and a field of
    // 256, the width is 299 and player 1's centre is 427 + 128 + 149.5 = 704.5, so the pane runs
    // from the field's edge to the screen's. In the double style the root stays in the middle,
    // since its content lies on both sides of the field.
    p.width = (f.W - f.field_width) / 2;
    p.cx = f.style == "double" ? f.W / 2
           : p1                ? f.W / 2 + f.field_width / 2 + p.width / 2
                               : f.W / 2 - f.field_width / 2 - p.width / 2;
    const double aspect = f.W / f.H;
    // The zoom runs in a straight line through 0.825 at an aspect of 16:10 and 0.925 at 16:9.
    // Nothing clamps it, so other aspects carry on along the same line.
    p.zoom = 0.825 + (aspect - 1.6) / (16.0 / 9.0 - 1.6) * 0.1;
  } else if (f.ultrawide && f.human_players == 2) {
    // With two players on an ultrawide screen, each pane is a fifth of the width at the outer edge
    // of its player's own side. That is the reverse of the usual sides, which is why the Add
    // methods mirror their positions for this kind.
    p.kind = PanePlace::Kind::UltrawideTwo;
    p.width = f.W / 5;
    p.cx = p1 ? p.width / 2 : f.W - p.width / 2;
    p.zoom = 0.725;
    p.raise = 55;
  }
  return p;
}

PaneFacts PaneFactsOf(const System& sys, PlayerNumber pn) {
  PaneFacts f;
  const AidsShape shape = AidsShapeOf(sys);
  f.W = shape.W;
  f.H = shape.H;
  f.wide = shape.wide();
  f.ultrawide = shape.ultrawide();
  const Style* style = sys.svc.style.current_style();
  f.style = style ? style->name : std::string();
  f.centred = FieldCentred(sys, pn);
  const Value width = GetNotefieldWidth(sys);
  // A width that is not a number becomes 0, which PlacePane answers with no pane.
  f.field_width = width.is_number() ? width.as_number() : 0;
  for (PlayerNumber p : kPlayers) f.human_players += sys.svc.players.is_human_player(p) ? 1 : 0;
  f.human_players -= 1;
  f.step_statistics = sys.player(pn).ActiveModifiers.DataVisualizations == "Step Statistics";
  f.multiplayer = InMultiplayerSession(sys);
  f.tournament_hides =
      ThemePrefBool(sys, "EnableTournamentMode") && ThemePrefText(sys, "StepStats") == "Hide";
  f.casual = sys.global().GameMode == "Casual";
  return f;
}

// ---- Counts --------------------------------------------------------------------------------

int CountWidth(int total) {
  // The width never drops below four digits and grows with the chart's total: 850 gives 4 and
  // 12345 gives 5.
  return total <= 0 ? 4 : std::max(4, Digits(total));
}

// PadCount(37, 4) gives "0037" with dim 2, the number of leading zeros to draw darker. A count
// longer than the width is written whole with dim 0, and a negative one is shown as zero. The
// clamp to 12 keeps the text within the buffer.
PaddedCount PadCount(int count, int width) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%0*d", std::clamp(width, 1, 12), std::max(0, count));
  PaddedCount p{digits, 0};
  p.dim = std::max(0, static_cast<int>(p.text.size()) - Digits(std::max(0, count)));
  return p;
}

int HoldsWidth(int holds, int mines, int rolls) {
  const int most = std::max({holds, mines, rolls});
  return most < 0 ? 3 : std::clamp(Digits(most), 3, 4);
}

DoneText DoneOutOf(int done, int possible, int width) {
  std::string possible_text;
  int possible_dim = 0;
  if (possible == -1) {
    possible_text = "???";
    possible_dim = 3;
  } else if (possible > 9999) {
    possible_text = "10k+";
  } else {
    const PaddedCount p = PadCount(possible, width);
    possible_text = p.text;
    possible_dim = p.dim;
  }
  const PaddedCount d = PadCount(done, width);
  DoneText out;
  out.text = d.text + "/" + possible_text;
  out.dim_done = Digits(std::max(0, done)) > width ? 0 : d.dim;
  out.slash = static_cast<int>(d.text.size());
  out.dim_from_slash = possible_dim + 1;
  return out;
}

std::vector<TapRow> TapRowsOf(const System& sys, PlayerNumber pn) {
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  const std::string& mode = sys.global().GameMode;
  const bool split = o.ShowFaPlusWindow && mode == "ITG";
  const auto& colors = sys.tl().JudgmentColors;
  auto color_of = [&colors](const std::string& m, std::size_t i) {
    const auto it = colors.find(m);
    return it == colors.end() ? Look::Colors.Text : ColorFromHex(it->second[i]);
  };
  const ThemeResources& theme = sys.svc.theme;
  std::vector<TapRow> rows;
  if (split) {
    // The split gives W1 two rows, this one for the w0 hits and the next for the rest, and both
    // follow the first timing window. TapRowOf and TapNoteJudgments know a split list by the w0
    // mark on its first row, so this row must stay first.
    rows.push_back({TapResult::W1, true, o.TimingWindows[0], color_of("FA+", 0),
                    theme.get_string("TapNoteScoreFA+", "W1")});
    for (std::size_t i = 0; i < kTapGrades.size(); ++i) {
      const TapResult r = kTapGrades[i];
      const bool on = i < 5 ? o.TimingWindows[i] : true;
      if (r == TapResult::W5)
        rows.push_back({r, false, on, color_of("ITG", 4), theme.get_string("TapNoteScore", "W5")});
      else if (r == TapResult::Miss)
        rows.push_back(
            {r, false, on, color_of("FA+", 5), theme.get_string("TapNoteScoreFA+", "Miss")});
      else
        rows.push_back(
            {r, false, on, color_of("FA+", i + 1),
             theme.get_string("TapNoteScoreFA+", std::string(ShortName(kTapGrades[i + 1])))});
    }
  } else {
    const std::string section = TallyLabelSection(mode);
    for (std::size_t i = 0; i < kTapGrades.size(); ++i) {
      const TapResult r = kTapGrades[i];
      rows.push_back({r, false, i < 5 ? o.TimingWindows[i] : true, color_of(mode, i),
                      theme.get_string(section, std::string(ShortName(r)))});
    }
  }
  return rows;
}

std::optional<std::size_t> TapRowOf(const std::vector<TapRow>& rows, const JudgmentEvent& e,
                                    bool w0) {
  if (e.hold) return std::nullopt;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TapRow& r = rows[i];
    if (r.result != e.tap) continue;
    // Two rows carry W1 in a split list, and w0 picks between them: with w0 false the first is
    // passed over and the second returned. In an unsplit list the front row has no w0 mark, so the
    // flag is ignored and the single W1 row matches.
    if (e.tap == TapResult::W1 && r.w0 != w0 && rows.front().w0) continue;
    return i;
  }
  return std::nullopt;
}

// ---- Time ----------------------------------------------------------------------------------

TimeFormat TimeFormatFor(double total) {
  // The format follows the total, not the time left, so a clock keeps its shape as it runs down: a
  // total of 754 seconds is MMSS, and its last nine seconds still read "00:09".
  if (total < 600) return TimeFormat::MSS;
  if (total < 3600) return TimeFormat::MMSS;
  if (total < 36000) return TimeFormat::HMMSS;
  return TimeFormat::HHMMSS;
}

// Fractions are cut off, not rounded. Negative, infinite and NaN input all give zero, which also
// keeps the conversion to an integer defined. The two formats without hours let the minutes run
// past 59, so 3725 seconds in MSS is "62:05".
void FormatTime(double seconds, TimeFormat format, char (&out)[32]) {
  // Up to 99:59:59.
  const long long s = std::isfinite(seconds) && seconds > 0
                          ? static_cast<long long>(std::min(seconds, 359999.0))
                          : 0;
  const long long h = s / 3600, m = (s / 60) % 60, sec = s % 60;
  switch (format) {
    case TimeFormat::MSS:
      std::snprintf(out, sizeof out, "%lld:%02lld", s / 60, sec);
      break;
    case TimeFormat::MMSS:
      std::snprintf(out, sizeof out, "%02lld:%02lld", s / 60, sec);
      break;
    case TimeFormat::HMMSS:
      std::snprintf(out, sizeof out, "%lld:%02lld:%02lld", h, m, sec);
      break;
    case TimeFormat::HHMMSS:
      std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", h % 100, m, sec);
      break;
  }
}

// The total and the offset are already in played time, while the position is in music time and is
// divided by the rate here. With a total of 300, an offset of 100, a position of 30 and a rate of
// 1.5, 20 seconds are played and 180 are left. A position before the music's start counts as 0, so
// the clock waits at its full value.
double RemainingSeconds(double total, double offset, double position, double rate) {
  const double played = position < 0 || !(rate > 0) ? 0 : position / rate;
  const double left = total - offset - played;
  return std::isfinite(left) ? std::clamp(left, 0.0, std::max(0.0, total)) : 0;
}

// ---- The tap judgment counts ---------------------------------------------------------------

std::unique_ptr<scene::Frame> TapNoteJudgments::Make(System& sys, PlayerNumber pn, bool labels,
                                                     bool left) {
  return Look::Widget::Mount<TapNoteJudgments>(sys, "TapNoteJudgments", pn, labels, left).first;
}

TapNoteJudgments::TapNoteJudgments(System& sys, PlayerNumber pn, bool labels, bool left)
    : Widget(sys), pn_(pn), labels_(labels), left_(left), rows_(TapRowsOf(sys, pn)) {
  split_ = !rows_.empty() && rows_.front().w0;
  const RadarValues totals = ExChartTotals(sys, pn);  // the course's trail in a course
  width_ = CountWidth(static_cast<int>(totals.taps_and_holds));
}

void TapNoteJudgments::Build() {
  // The tighter spacing makes up for the split's extra row: seven rows at 29 span 174, about the
  // 175 that six rows span at 35.
  const double spacing = split_ ? 29 : 35;
  const Color grey = AtValue(Color{1, 1, 1, 1}, 0.25);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TapRow& row = rows_[i];
    const double y = -280 + spacing * static_cast<double>(i);
    // texts_ and counts_ grow in step with rows_, and Redraw uses one index for all three, so a
    // row with a closed window still needs its text and its count.
    texts_.push_back(add(scene::Text::make(Look::Fonts.Count)
                             .name("Count" + std::to_string(i + 1))
                             .halign(left_ ? 0 : 1)
                             .xy(0, y)
                             .zoom(0.66)
                             .diffuse(row.window_on ? row.color : grey)));
    counts_.push_back(0);
    if (labels_ && row.window_on) {
      // Each digit beyond the fourth moves the label 16 further out, so a five-digit width puts it
      // at 96 instead of 80 and the number does not run into it.
      const double at = 80 + 16 * (width_ - 4);
      add(scene::Text::make("Common Normal")
              .name("Label" + std::to_string(i + 1))
              .settext(Look::Capitals(row.label))
              .halign(left_ ? 0 : 1)
              .xy(left_ ? at : -at, y)
              .zoom(0.833)
              .maxwidth(72 / 0.833)
              .diffuse(row.color));
    }
  }
  for (std::size_t i = 0; i < texts_.size(); ++i) Redraw(i);
  on(root(), GameplayMessages::Judgment, [this] { Judged(); });
  on(root(), GameplayMessages::ReplayReset, [this] {
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      counts_[i] = 0;
      Redraw(i);
    }
  });
}

void TapNoteJudgments::Judged() {
  const System& sys = this->sys();
  const JudgmentEvent* event = EngineJudgment(sys);
  if (!event || event->player != pn_ || IsAutoplay(sys, pn_)) return;
  // The w0 question is asked only when the rows are split, as an unsplit list has no row for the
  // answer.
  const bool w0 = split_ && IsW0Judgment(sys, *event, pn_);
  const std::optional<std::size_t> row = TapRowOf(rows_, *event, w0);
  if (!row) return;
  ++counts_[*row];
  Redraw(*row);
}

void TapNoteJudgments::Redraw(std::size_t i) {
  scene::Text& t = *texts_[i];
  const PaddedCount p = PadCount(counts_[i], width_);
  t.settext(p.text);
  // The old range has to go before the new one is set, because the dimmed part shrinks as the
  // count grows: from "0009" to "0010" it falls from three digits to two. A row with a closed
  // window gets no range and stays in its one grey.
  t.clear_attributes();
  if (rows_[i].window_on && p.dim > 0) t.add_attribute({0, p.dim, AtValue(rows_[i].color, 0.35)});
}

// ---- The pane ------------------------------------------------------------------------------

void AddSongBanner(System& sys, scene::Frame& to, double x, double y, double zoom) {
  scene::Sprite& banner = to.add(scene::Sprite::make().name("Banner").xy(x, y));
  auto load = [&sys, zoom](scene::Actor& a) {
    const Song* song = sys.svc.selection.current_song();
    scene::Sprite& s = static_cast<scene::Sprite&>(a);
    s.load(song && !song->banner.empty() ? song->banner.str()
                                         : sys.functions.call(fn::GetFallbackBanner));
    // The size is set after every load, so banners of any native size fill the same box. A zoom of
    // 0.4 makes it 167.2 by 65.6.
    s.zoomto(418 * zoom, 164 * zoom);
  };
  banner.on("On", load).on(GameplayMessages::CurrentSongChanged, load);
}

namespace {

// The holds, mines and rolls done out of the chart's ("HoldsMinesRolls"): a widget that keeps
// the counts and their texts, and follows the player's judgments.
class HoldsMinesRolls final : public Look::Widget {
 public:
  HoldsMinesRolls(System& sys, PlayerNumber pn, double value_x)
      : Widget(sys), pn_(pn), value_x_(value_x) {
    const RadarValues totals = ExChartTotals(sys, pn);  // the course's trail in a course
    possible_ = {static_cast<int>(totals.holds), static_cast<int>(totals.mines),
                 static_cast<int>(totals.rolls)};
    // A course whose songs are chosen during play has a trail entry without a chart.
    bool course_unknown = false;
    if (sys.svc.style.is_course_mode())
      if (const Trail* trail = sys.svc.selection.current_trail(pn))
        for (const TrailEntry& e : trail->entries) course_unknown |= e.steps == nullptr;
    if (course_unknown) possible_ = {-1, -1, -1};
    width_ = HoldsWidth(possible_[0], possible_[1], possible_[2]);
  }

 private:
  void Build() override {
    // The order here is fixed by possible_ and by the indices in Judged: 0 for holds, 1 for mines,
    // 2 for rolls.
    const char* keys[] = {"Holds", "Mines", "Rolls"};
    for (std::size_t i = 0; i < 3; ++i) {
      const double row_y = 28.0 * static_cast<double>(i);
      values_[i] = add(scene::Text::make(Look::Fonts.Count)
                           .name(keys[i])
                           .halign(1)
                           .xy(value_x_, row_y)
                           .zoom(0.53));
      labels_[i] = add(scene::Text::make("Common Normal")
                           .name(std::string(keys[i]) + "Label")
                           .settext(sys().svc.theme.get_string("ScreenEvaluation", keys[i]))
                           .halign(1)
                           .y(row_y)
                           .zoom(0.833));
      Redraw(i);
    }
    on(root(), GameplayMessages::Judgment, [this] { Judged(); });
    on(root(), GameplayMessages::ReplayReset, [this] {
      done_ = {};
      for (std::size_t i = 0; i < 3; ++i) Redraw(i);
    });
  }

  void Judged() {
    const JudgmentEvent* event = EngineJudgment(sys());
    if (!event || event->player != pn_) return;
    const JudgmentEvent& e = *event;
    std::optional<std::size_t> which;
    if (e.tap == TapResult::AvoidMine && !e.hold) which = 1;
    // Only a hold kept to its end counts. The note count is tested first because the first note is
    // read to tell a roll from a hold.
    if (e.hold && *e.hold == HoldResult::Held && e.note_count > 0) {
      // A roll's result is told by its note's subtype.
      which = e.notes[0].roll ? 2 : 0;
    }
    if (!which) return;
    ++done_[*which];
    Redraw(*which);
  }

  void Redraw(std::size_t i) {
    scene::Text& t = *values_[i];
    const DoneText d = DoneOutOf(done_[i], possible_[i], width_);
    t.settext(d.text);
    t.clear_attributes();
    if (d.dim_done > 0) t.add_attribute({0, d.dim_done, kDoneGrey});
    t.add_attribute({d.slash, d.dim_from_slash, kDoneGrey});
    // The number is right-aligned at value_x_ and its width changes with its digits, so the label
    // is moved after each new text to end 10 short of the number's left edge.
    labels_[i]->x(value_x_ - t.zoomed_width() - 10);
  }

  PlayerNumber pn_;
  double value_x_;
  std::array<int, 3> possible_{}, done_{};
  int width_ = 3;
  std::array<Part<scene::Text>, 3> values_, labels_;
};

// The time left and the song's (or the course's) total ("Time"): a widget that counts the time
// left down every frame until the player's health is dead.
class PaneTime final : public Look::Widget {
 public:
  PaneTime(System& sys, PlayerNumber pn, bool left) : Widget(sys), pn_(pn), left_(left) {
    const double rate = sys.global().ActiveModifiers.MusicRate();
    course_ = sys.svc.style.is_course_mode();
    if (course_) {
      if (const Trail* trail = sys.svc.selection.current_trail(pn)) {
        for (const TrailEntry& e : trail->entries) {
          // The sum is stored before the song is added, so running_ holds the time that passes
          // before each song: lengths of 100, 120 and 90 give {0, 100, 220} and a total of 310. An
          // entry without a song adds nothing but keeps its place, so that the index still matches
          // the course's.
          running_.push_back(total_);
          total_ += e.song ? std::max(0.0, e.song->music_length) : 0.0;
        }
      }
    } else if (const Song* song = sys.svc.selection.current_song()) {
      total_ = std::max(0.0, song->last_second);
    }
    // A rate that is zero, negative or not finite counts as 1, so the divisions below always give
    // usable lengths.
    const double r = rate > 0 && std::isfinite(rate) ? rate : 1;
    total_ /= r;
    for (double& v : running_) v /= r;
    format_ = TimeFormatFor(total_);
  }

 private:
  void Build() override {
    System& sys = this->sys();
    char text[32];
    FormatTime(total_, format_, text);
    const Part<scene::Text> total = add(scene::Text::make("Common Normal")
                                            .name("Total")
                                            .settext(text)
                                            .halign(left_ ? 0 : 1)
                                            .valign(1)
                                            .y(20));
    remaining_ = add(scene::Text::make("Common Normal")
                         .name("Remaining")
                         .settext(text)
                         .halign(left_ ? 0 : 1)
                         .valign(1));
    const std::string section = sys.branch.ask("GameplayScreen");
    // A label's trailing blank parts it from a number it follows on the left; after a number,
    // the label stands one blank further off so that the two never touch.
    constexpr double kLabelZoom = 0.833;
    const double blank = scene::Text::make("Common Normal").settext(" ").width() * kLabelZoom;
    // The label's distance follows the width of the total's text: 28 wide puts it at 32, and 44
    // wide at 48. The total is the longest time the clock shows, so the same distance serves both
    // rows.
    const double at = 32 + (total->width() - 28) + (left_ ? blank : 0);
    for (auto [key, row] :
         {std::pair{"Remaining", 0.0}, std::pair{course_ ? "Course" : "Song", 20.0}})
      add(scene::Text::make("Common Normal")
              .name(std::string(key) + "Label")
              .settext(sys.svc.theme.get_string(section, key) + " ")
              .halign(left_ ? 0 : 1)
              .valign(1)
              .xy(left_ ? at : -at, row)
              .zoom(kLabelZoom));
    on(*remaining_, GameplayMessages::CurrentSongChanged, [this] {
      // An index below zero is read as the first song. Outside a course running_ is empty, and the
      // offset stays 0.
      const auto i =
          static_cast<std::size_t>(std::max(0, this->sys().svc.selection.course_entry_index()));
      offset_ = i < running_.size() ? running_[i] : 0;
    });
    on(*remaining_, GameplayMessages::HealthStateChanged,
       [this](scene::Actor&, const Value& params) {
         if (PlayerField(params, "PlayerNumber") != pn_) return;
         if (TextField(params, "HealthState") != "HealthState_Dead") return;
         // Nothing sets this back, so the clock stays red at the time of death for the rest of the
         // widget's life.
         dead_ = true;
         remaining_->diffuse(kDeadRed);
       });
    every_frame(*remaining_, [this](scene::Actor&, double) {
      if (dead_) return;
      const System& sys = this->sys();
      char buffer[32];
      FormatTime(RemainingSeconds(total_, offset_, sys.svc.position.music_seconds(),
                                  sys.global().ActiveModifiers.MusicRate()),
                 format_, buffer);
      remaining_->settext(buffer);
    });
  }

  PlayerNumber pn_;
  bool left_;
  bool course_ = false;
  std::vector<double> running_;  // the course's lengths before each song
  double total_ = 0, offset_ = 0;
  TimeFormat format_ = TimeFormat::MSS;
  bool dead_ = false;
  Part<scene::Text> remaining_;
};

}  // namespace

struct StepStatistics::Facts {
  System& sys;
  PlayerNumber pn;
  PanePlace place;
  bool p1;
  bool centred;
  // Only the two-player ultrawide kind is mirrored, because its panes stand on their players' own
  // sides.
  double field_width;
  // +1 where the player 1 layout stands, -1 mirrored.
  double side() const { return place.kind == PanePlace::Kind::UltrawideTwo ? -1 : 1; }
};

void StepStatistics::AddDarkBackground(scene::Frame& root, const Facts& p) {
  const double alpha =
      FilterOpacity(p.sys.player(p.pn).ActiveModifiers.BackgroundFilter, 0.25, 0.9);
  Color c = Look::Colors.Night;
  c.a = alpha;
  // For a height of 480 the root is at 320, so top is -320 and bottom is 160, which are the
  // screen's 0 and 480.
  const double H = p.sys.svc.display.height();
  // The root stands at the screen's middle less the header.
  const double top = -H / 2 - kHeader, bottom = H / 2 - kHeader;
  const std::optional<GlassWindow> window = StageGlassWindow(p.sys, p.place.y, kPaneWindowShare);
  scene::Frame& bg = root.add(scene::Frame::make().name("DarkBackground"));
  if (p.place.kind == PanePlace::Kind::Double) {
    for (double s : {-1.0, 1.0}) {
      // Each panel is 200 wide and its centre lies 100 beyond the field's edge, so its inner side
      // touches the field without covering it.
      scene::Frame& side = bg.add(scene::Frame::make().x(s * (p.field_width / 2 + 100)));
      AddTallGlass(side, "Glass", 200, top, bottom, c, c, window);
    }
  } else {
    AddTallGlass(bg, "Glass", p.place.width, top, bottom, c, c, window);
  }
}

void StepStatistics::AddBanner(scene::Frame& data, const Facts& p) {
  double x = p.p1 ? 70 : -70;
  if (p.centred) x = p.p1 ? 72 : -72;
  x *= p.side();
  // The double layout sets its own x last, replacing the player's side and the mirroring chosen
  // above. The other Add methods follow the same order, with the most special kind overriding at
  // the end.
  if (p.place.kind == PanePlace::Kind::Double) x = p.field_width - 140;
  AddSongBanner(p.sys, data, x, -200, 0.4);
}

void StepStatistics::AddTapCounts(scene::Frame& data, const Facts& p) {
  const bool double_style = p.place.kind == PanePlace::Kind::Double;
  bool left = p.p1;
  double x = p.centred ? 156 : TL_WideScale(p.sys, 152, 204);
  x = p.p1 ? -x : x;
  if (p.place.kind == PanePlace::Kind::UltrawideTwo) {
    x = p.p1 ? 154 : -154;
    left = !left;
  }
  double y = 0;
  if (double_style) {
    x = -p.field_width + 75;
    // The first count sits at -280 in the group's own space and is drawn at zoom 0.8, so adding
    // 280 * 0.8 brings that row to 40.
    y = 40 + 280 * 0.8;
    left = true;
  }
  std::unique_ptr<scene::Frame> counts = TapNoteJudgments::Make(p.sys, p.pn, true, left);
  counts->xy(x, y).zoom(0.8);
  data.add(std::move(counts));
}

void StepStatistics::AddHoldsMinesRolls(scene::Frame& data, const Facts& p) {
  double x = p.p1 ? 155 : (p.centred ? -88 : -85);
  // Player 2's numbers end at 100 inside the group, where player 1's end at 0, and Redraw sets the
  // labels from this value. The ultrawide branch moves only the group and keeps it.
  double value_x = p.p1 ? 0 : 100;
  double y = -140;
  if (p.place.kind == PanePlace::Kind::UltrawideTwo) x = p.p1 ? 14 : 50;
  if (p.place.kind == PanePlace::Kind::Double) {
    x = -p.field_width + 212;
    value_x = 0;
    y = -10;
  }
  std::unique_ptr<scene::Frame> group =
      Look::Widget::Mount<HoldsMinesRolls>(p.sys, "HoldsMinesRolls", p.pn, value_x).first;
  group->xy(x, y).zoom(p.place.kind == PanePlace::Kind::Double ? 0.8 : 1);
  data.add(std::move(group));
}

void StepStatistics::AddTime(scene::Frame& data, const Facts& p) {
  double x = p.centred ? 154 : TL_WideScale(p.sys, 150, 202);
  x = p.p1 ? -x : x;
  bool left = p.p1;
  if (p.place.kind == PanePlace::Kind::UltrawideTwo) {
    // The mirrored group is also drawn 50 towards the other side: for player 1 an x of -202
    // becomes 202 - 50 = 152.
    x = -x + (p.p1 ? -50 : 50);
    left = !left;
  }
  double y = -40;
  if (p.place.kind == PanePlace::Kind::Double) {
    x = -p.field_width + 150;
    y = 75;
    left = true;
  }
  std::unique_ptr<scene::Frame> group =
      Look::Widget::Mount<PaneTime>(p.sys, "Time", p.pn, left).first;
  group->xy(x, y);
  data.add(std::move(group));
}

std::unique_ptr<scene::Frame> StepStatistics::Make(System& sys, PlayerNumber pn) {
  const std::optional<PanePlace> place = PlacePane(PaneFactsOf(sys, pn), pn);
  // The null result is passed on to the caller, who must be ready for a player without a pane.
  if (!place) return nullptr;
  const Value width = GetNotefieldWidth(sys);
  const Facts p{sys,
                pn,
                *place,
                pn == PlayerNumber::P1,
                FieldCentred(sys, pn),
                width.is_number() ? width.as_number() : 256};
  auto root = std::make_unique<scene::Frame>(scene::Frame::make()
                                                 .name("StepStatsPane" + std::string(ShortName(pn)))
                                                 .xy(place->cx, place->y));
  AddDarkBackground(*root, p);
  // The zoom and the raise apply to this inner frame alone. The background hangs on the root
  // because its edges are worked out in unscaled screen units, and the density graph also goes on
  // the root and is given the place itself.
  scene::Frame& data =
      root->add(scene::Frame::make().name("BannerAndData").zoom(place->zoom).y(-place->raise));
  AddBanner(data, p);
  AddTapCounts(data, p);
  AddHoldsMinesRolls(data, p);
  AddTime(data, p);
  root->add(PaneDensityGraph::Make(sys, pn, *place));
  return root;
}

}  // namespace qlv
