/*
 * Draws a graph of the player's score against a target and a personal best, shows a running lead
 * or deficit, and can fail the player or restart the stage once the target is out of reach. The
 * constructor settles the grade tiers and the target, and Build then places and creates the parts
 * that the options ask for. Each judgment runs Judged, which reads the stage's totals, resizes the
 * bars, rewrites the pace text and broadcasts a miss. Missed hears that broadcast and acts on it.
 * The placement and scoring functions work from their arguments alone, so they can be followed
 * without a running stage.
 */
#include "gameplay/aids/target_score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/colors.hpp"
#include "core/notefield.hpp"
#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "gameplay/combo.hpp"
#include "gameplay/hud.hpp"
#include "gameplay/keyboard_restart.hpp"
#include "gameplay/sync_overlay_layer.hpp"
#include "look/later_subsystems.hpp"
#include "look/look.hpp"
#include "platform/gameplay.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

namespace {

// The message's name made once: a broadcast on every judgment once the target is out of reach
// makes no text of its own.
const std::string kTargetGradeMissed = "TargetGradeMissed";

constexpr double kGraphHeight = 350;
constexpr Color kYou{0, 0xae / 255.0, 0xef / 255.0, 1};
constexpr Color kBest{0x39 / 255.0, 0xb5 / 255.0, 0x4a / 255.0, 1};
constexpr Color kTarget{0xed / 255.0, 0x1c / 255.0, 0x24 / 255.0, 1};
// Fallback thresholds in falling order, which the search in TierOf relies on. The closing 0.0 is
// the floor of the lowest tier.
constexpr double kStockTiers[17] = {1.00, 0.99, 0.98, 0.96, 0.94, 0.92, 0.89, 0.86, 0.83,
                                    0.80, 0.76, 0.72, 0.68, 0.64, 0.60, 0.55, 0.0};
// The labelled tiers and their labels.
constexpr int kLabelledTiers[7] = {2, 3, 4, 7, 10, 13, 16};
// Entry k names the tier in kLabelledTiers[k], so both arrays must keep the same order. The first
// three are drawn smaller than the rest.
constexpr const char* kTierLabels[7] = {"☆☆☆", "☆☆", "☆", "S", "A", "B", "C"};

// Gives a at a width of 640 and b at 854, and runs on past both ends without clamping. For 250 and
// 300, a width of 747 gives 275.
double Linear(double W, double a, double b) {
  return a + (b - a) * (W - 640) / (854 - 640);
}

}  // namespace

// A value under PlayerStageStats wins over one under Common, which wins over the stock number.
// Keys count from 01 while the array counts from 0.
GradeTiers GradeTiersOf(const System& sys) {
  GradeTiers tiers{};
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "GradePercentTier%02zu", i + 1);
    const double common = MetricNumber(sys, "Common", key, kStockTiers[i]);
    tiers[i] = MetricNumber(sys, "PlayerStageStats", key, common);
  }
  return tiers;
}

// Tiers count from 1, and 0 stands for a failed player. The small slack lets a share that rounding
// left just under a threshold still reach it. With the stock tiers 0.96 gives 4, and anything
// under 0.55 gives 17 without a test of the last threshold.
int TierOf(double share, bool failed, const GradeTiers& tiers) {
  if (failed) return 0;
  for (std::size_t i = 0; i + 1 < tiers.size(); ++i)
    if (share + 1e-9 >= tiers[i]) return static_cast<int>(i) + 1;
  return 17;
}

// The option runs opposite to the tiers: 16 picks tiers[0], the highest, and 1 picks tiers[15].
double TargetShare(int value, const GradeTiers& tiers, double machine, double personal) {
  double target = 0;
  if (value >= 1 && value <= 16)
    target = tiers[static_cast<std::size_t>(17 - value - 1)];
  else if (value == 17)
    target = machine;
  else if (value == 18)
    target = personal;
  // A missing score arrives as 0 and would make a target that is met from the start, so it is
  // replaced by the sixth tier, 0.92 in the stock table.
  if (!(target > 0) || !std::isfinite(target)) target = tiers[5];
  return target;
}

// An exponential scale that gives the high shares most of the room. At a height of 350, a share of
// 1 stands 350 tall, 0.5 stands 35 and 0 still stands 3.5.
double ShareHeight(double share, double H) {
  return H * std::pow(100.0, std::clamp(share, 0.0, 1.0) - 1);
}

// Measures the lead over the target at this point of the chart, as a share of the whole chart.
// With 1000 possible, 100 so far, 80 earned and a target of 0.75, the lead is (80 - 75) / 1000,
// shown as "+0.50".
Pace PaceOf(double actual, double so_far, double possible, double target) {
  Pace pace;
  if (!(possible > 0)) {
    pace.text = "+0.00";
    return pace;
  }
  // The deficit is held at the target itself, so a target of 0.75 never reads below "-75.00".
  const double difference = std::max((actual - target * so_far) / possible, -target);
  int places = 2;
  // A small difference gets more decimals when the chart has enough points to give them meaning: a
  // third below 0.001995 with at least 20000 possible, a fourth below 0.0001995 with at least
  // 200000.
  while (std::fabs(difference) < 0.1995 / std::pow(10.0, places) &&
         possible >= 2 * std::pow(10.0, places + 2) && places < 4)
    ++places;
  char text[32];
  std::snprintf(text, sizeof text, "%+.*f", places, difference * 100);
  pace.text = text;
  // Missed once the points lost exceed what the target leaves to lose. With 1000 possible and a
  // target of 0.75, losing 250 is still within reach and 251 is not.
  pace.missed = (so_far - actual) > possible * (1 - target);
  return pace;
}

namespace {

constexpr double kLeastHeight = 120;
// The room kept between the graph's outline or labels and a box it keeps clear of.
constexpr double kClearGap = 2;

// What the graph draws outside its box: the outline around it, and the full graph's labels
// under it.
double Around(const TargetGraphPlace& g) {
  return g.outline + 1;
}
double Below(const TargetGraphPlace& g) {
  // The small graph has no names under its bars, so it needs room for its outline alone.
  return g.small ? Around(g) : 30;
}

// The tallest graph at x, w wide, from the table's top down to the screen's foot between the
// boxes there: its bottom (the table's where it can) and height, none under the least height.
std::optional<std::pair<double, double>> TallestAt(const TargetPlaceFacts& f,
                                                   const TargetGraphPlace& g, double x, double w,
                                                   double top) {
  const double pad = Around(g), below = Below(g);
  // The spans are used vertically here: x0 is a box's top and x1 its bottom.
  std::vector<Hud::Span> taken;  // across the screen's height here
  for (const TargetKeepClear& k : f.keep_clear)
    if (k.x0 < x + w + pad && k.x1 > x - pad)
      taken.push_back({k.top - kClearGap, k.bottom + kClearGap});
  // The sweep below walks down the screen and needs the boxes ordered by their tops.
  std::sort(taken.begin(), taken.end(),
            [](const Hud::Span& a, const Hud::Span& b) { return a.x0 < b.x0; });
  std::optional<std::pair<double, double>> best;
  const auto gap = [&](double from, double to) {
    const double height = std::min(kGraphHeight, to - from - pad - below);
    // A later gap must be strictly taller to win, so the upper of two equal gaps is kept.
    if (height < kLeastHeight || (best && best->second >= height)) return;
    // Keeps the table's bottom where the gap allows it and otherwise moves it just far enough. The
    // height was already cut to fit the gap, so the lower clamp limit can't pass the upper one.
    best = {std::clamp(g.bottom, from + pad + height, to - below), height};
  };
  double from = top - pad;
  for (const Hud::Span& t : taken) {
    if (t.x0 > from) gap(from, t.x0);
    // Boxes may overlap, and a short one inside a taller one must not pull the sweep back up.
    from = std::max(from, t.x1);
  }
  gap(from, f.H - 2);
  return best;
}

// The bars' widths and spacing follow the graph's width.
TargetGraphPlace WithBars(TargetGraphPlace g, bool wide) {
  // A full graph 300 wide gets bars of 75, a spacing of 18.75 and an offset of 6.25, so its third
  // bar ends at 287.5, inside the box.
  g.bar = g.width * 0.25;
  g.spacing = g.bar / 4;
  g.offset = g.small ? g.spacing * (wide ? 1 : 1.5) : g.spacing / 3;
  return g;
}

}  // namespace

// Works out a fixed table position first, then looks for the tallest spot clear of the boxes. The
// table position is returned unchanged when no spot is high and wide enough.
TargetGraphPlace PlaceTargetGraph(const TargetPlaceFacts& f, PlayerNumber pn) {
  TargetGraphPlace g;
  g.small = f.two_players || f.centred;
  const double centre = f.W / 2;
  if (g.small) {
    g.width = TL_WideScale(f.W, 25, 70);
    g.bottom = 429;
    const double gap = f.wide ? 5 : 0;
    if (f.centred) {
      const double right = f.field_x + f.field_width / 2 + 20;
      // From 854 up the graph stands 20 right of the field. Narrower screens blend that towards W
      // - 60, which is reached at 640.
      g.x = f.W >= 854 ? right : (f.W - 60) + (right - (f.W - 60)) * (f.W - 640) / 214;
    } else {
      g.x = pn == PlayerNumber::P1 ? centre - g.width - gap : centre + gap;
    }
    g.outline = 1;
  } else {
    g.width = Linear(f.W, 250, 300);
    g.bottom = 432;
    // P1's graph goes to the right part of the screen and P2's to the left.
    g.x = pn == PlayerNumber::P1 ? 500 * f.W / 854 : 40 * f.W / 854;
    g.outline = 2;
  }
  g.height = kGraphHeight;
  const TargetGraphPlace table = WithBars(g, f.wide);
  const double top = g.bottom - g.height, pad = Around(g);
  // With no stretches given, any x is accepted. The search beside the boxes then has nothing to go
  // through, so the table's own x is the sole candidate.
  const auto in_stretch = [&](double x, double w) {
    return f.stretches.empty() ||
           std::any_of(f.stretches.begin(), f.stretches.end(),
                       [&](const Hud::Span& s) { return x - pad >= s.x0 && x + w + pad <= s.x1; });
  };
  const auto at = [&](double x, double w, std::pair<double, double> spot) {
    TargetGraphPlace p = g;
    p.x = x;
    p.width = w;
    p.bottom = spot.first;
    p.height = spot.second;
    return WithBars(p, f.wide);
  };
  // The tallest place clear of the boxes, its own x first, then beside the boxes in each
  // stretch; the nearest of equals.
  std::optional<TargetGraphPlace> best;
  // Height decides first, and distance from the table's x settles ties. An exact tie in both keeps
  // the earlier candidate, which favours the table's own place.
  const auto consider = [&](double x, double w) {
    const auto spot = TallestAt(f, g, x, w, top);
    if (!spot) return;
    const bool taller = !best || spot->second > best->height;
    const bool nearer =
        best && spot->second == best->height && std::fabs(x - g.x) < std::fabs(best->x - g.x);
    if (taller || nearer) best = at(x, w, *spot);
  };
  if (in_stretch(g.x, g.width)) consider(g.x, g.width);
  // Beside the boxes: each window across a stretch between its ends and the boxes' edges,
  // the graph narrowed to a window narrower than it.
  const double least_width = g.small ? 25 : 200;
  for (const Hud::Span& s : f.stretches) {
    // Every left edge is paired with every right edge, so a window may also span a box. TallestAt
    // then finds the vertical gap above or below that box.
    std::vector<double> lefts{s.x0 + pad}, rights{s.x1 - pad};
    for (const TargetKeepClear& k : f.keep_clear) {
      lefts.push_back(k.x1 + kClearGap + pad);
      rights.push_back(k.x0 - kClearGap - pad);
    }
    for (double left : lefts)
      for (double right : rights) {
        if (left < s.x0 + pad || right > s.x1 - pad) continue;
        const double room = right - left;
        // A window too narrow for the full width leaves 2 free on each side: a window of 260 gives
        // a full graph 256 wide. Edges paired the wrong way round give a negative width, which the
        // next test rejects.
        const double w = room >= g.width ? g.width : room - 4;
        if (w < least_width) continue;
        // In a wide enough window the graph stays at the table's x if it can, or moves to the
        // nearest x that fits.
        consider(room >= g.width ? std::clamp(g.x, left, right - w) : left + 2, w);
      }
  }
  return best ? *best : table;
}

// The tests run in order, so two players or a centred field matter only when the density graph is
// at the top. The offsets mirror each other: P1 at x1 = 200 without a top graph stands at 264, and
// P2 at x2 = 600 stands at 536.
PacePlace PlacePacemaker(PlayerNumber pn, double x1, double x2, bool two, bool top, bool centred) {
  const bool p1 = pn == PlayerNumber::P1;
  if (!top) return {p1 ? x1 + 64 : x2 - 64, 56};
  if (two) return {p1 ? x1 - 128 : x2 + 128, 84};
  if (!centred) return {p1 ? x2 - 64 : x1 + 64, 56};
  return {p1 ? x1 + 146 : x2 - 146, 56};
}

namespace {

// Where the graph may stand as the screen has it: the stretches no notes, panes or versus
// column cover, and the tallies and the song card in them.
void TargetRoom(const System& sys, TargetPlaceFacts& f) {
  const SyncRoom room = SyncRoomOf(sys);
  f.stretches = FreeStretches(room);
  for (const std::optional<Hud::TallyPlace>& t : room.tallies)
    if (t) f.keep_clear.push_back({t->x - t->w / 2, t->top, t->x + t->w / 2, t->top + t->h});
  if (const std::optional<Hud::CardPlace>& c = room.card; c && c->layout != "bar")
    f.keep_clear.push_back({c->cx - c->w / 2, c->top, c->cx + c->w / 2, c->top + c->h});
}

bool BothPlayers(const System& sys) {
  return sys.svc.players.is_player_enabled(PlayerNumber::P1) &&
         sys.svc.players.is_player_enabled(PlayerNumber::P2);
}

}  // namespace

std::unique_ptr<scene::Frame> TargetScore::Make(System& sys, PlayerNumber pn) {
  if (sys.global().GameMode == "Casual") return nullptr;
  const ActiveModifiers& o = sys.player(pn).ActiveModifiers;
  const bool event_mode = EnginePrefBool(sys, "EventMode");
  // Failing and restarting need event mode, while the pace text and the graph don't. With none of
  // the four wanted, no widget is made.
  const Wants wants{.pace = o.Pacemaker,
                    .graph = o.DataVisualizations == "Target Score Graph",
                    .fail = event_mode && o.ActionOnMissedTarget == "Fail",
                    .restart = event_mode && o.ActionOnMissedTarget == "Restart"};
  if (!wants.any()) return nullptr;
  return Look::Widget::Mount<TargetScore>(sys, "TargetScore" + std::string(ShortName(pn)), pn,
                                          wants)
      .first;
}

TargetScore::TargetScore(System& sys, PlayerNumber pn, Wants wants)
    : Widget(sys), pn_(pn), wants_(wants), tiers_(GradeTiersOf(sys)) {
  // Stays 0 in a course, or without a song, steps or saved scores. A target set to the machine's
  // score then falls back to a tier in TargetShare.
  double machine = 0;
  const Song* song = sys.svc.selection.current_song();
  const Steps* steps = sys.svc.selection.current_steps(pn);
  if (sys.svc.high_scores && song && steps && !sys.svc.style.is_course_mode()) {
    const auto m = sys.svc.high_scores->machine_scores(*song, *steps);
    if (!m.empty()) machine = m.front().percent_dp;
    const auto p = sys.svc.high_scores->profile_scores(pn, *song, *steps);
    if (!p.empty()) best_ = p.front().percent_dp;
  }
  // Must follow the score lookup, since the option may name the personal best.
  target_ = TargetShare(sys.player(pn).ActiveModifiers.TargetScore, tiers_, machine, best_);
  // The message's payload is built once, because Judged sends it again on each judgment after the
  // miss.
  missed_.as_table().set("Player", std::string(EngineName(pn)));
}

void TargetScore::Build() {
  System& sys = this->sys();
  const ActiveModifiers& o = sys.player(pn_).ActiveModifiers;
  if (wants_.graph) {
    const AidsShape shape = AidsShapeOf(sys);
    const bool two = BothPlayers(sys);
    TargetPlaceFacts f;
    f.W = shape.W;
    f.H = shape.H;
    f.wide = shape.wide();
    f.two_players = two;
    f.centred = FieldCentred(sys, pn_);
    f.field_x = GetNotefieldX(sys, pn_).value_or(shape.W / 2);
    const Value fw = GetNotefieldWidth(sys);
    f.field_width = fw.is_number() ? fw.as_number() : 256;
    TargetRoom(sys, f);
    place_ = PlaceTargetGraph(f, pn_);
    const bool both_graphs =
        sys.player(OtherPlayer(pn_)).ActiveModifiers.DataVisualizations == "Target Score Graph" &&
        two;
    // Two graphs on a screen that isn't wide have little room between them: P2's goes without tier
    // labels, and neither player's labels grow.
    const bool crowded = both_graphs && !shape.wide();
    grow_labels_ = !crowded;
    AddGraph(!(crowded && pn_ == PlayerNumber::P2), !o.HideComboExplosions);
  }
  // The pace text is also made, though hidden, when just failing or restarting is wanted, because
  // Judged looks for a miss only where pace_ exists.
  if (wants_.pace || wants_.fail || wants_.restart) AddPacemaker();
  on(root(), GameplayMessages::Judgment, [this] { Judged(); });
  // Records the tier held at the start, so the first judgment doesn't celebrate a tier the player
  // already had.
  on(root(), "On", [this] {
    const PlayerStageStats& s = this->sys().svc.stages.current_stage_stats(pn_);
    last_tier_ = TierOf(s.percent_dp, s.failed, tiers_);
  });
  if (wants_.fail || wants_.restart)
    on(root(), "TargetGradeMissed", [this](scene::Actor&, const Value& params) { Missed(params); });
}

void TargetScore::AddGraph(bool with_labels, bool bursts) {
  const TargetGraphPlace& g = place_;
  // The frame's origin is the graph's bottom left corner, so heights inside it are negative y.
  const Part<scene::Frame> graph = add(scene::Frame::make().name("Graph").xy(g.x, g.bottom));
  graph->add(scene::Quad::make()
                 .name("Back")
                 .size(g.width, g.height)
                 .align(0, 1)
                 .diffuse(Color{0, 0, 0, 1}));
  AddBands(graph, with_labels);
  const double b = g.bar;
  // The bars are aligned by their bottom edge, so Judged grows them upwards by setting the height
  // alone.
  const auto bar = [&](const char* name, double x, const Color& c) {
    return add(graph, scene::Quad::make().name(name).size(b, 1).align(0, 1).x(x).diffuse(c));
  };
  you_ = bar("You", g.offset + g.spacing, kYou);
  // The small graph returns early with two bars. personal_ and burst_ stay unset there, which is
  // why later code tests them before use.
  if (g.small) {
    const double tx = g.offset + 2 * g.spacing + b;
    target_bar_ = bar("Target", tx, kTarget);
    AddOutline(graph, tx + b / 2, b + 2 * g.outline, target_);
    return;
  }
  const double bx = g.offset + 2 * g.spacing + b, tx = g.offset + 3 * g.spacing + 2 * b;
  personal_ = bar("Personal", bx, kBest);
  target_bar_ = bar("Target", tx, kTarget);
  AddOutline(graph, bx + b / 2, b + 4, best_);
  AddOutline(graph, tx + b / 2, b + 4, target_);
  AddOutline(graph, g.width / 2, g.width + 4, 1.0);  // around the whole graph, H + 4 tall
  AddBarLabels(graph, {g.offset + g.spacing + b / 2, bx + b / 2, tx + b / 2});
  if (bursts) AddBurst(graph);
}

// The tiers' bands, alternately lighter and darker, and the labelled tiers' lines.
void TargetScore::AddBands(Part<scene::Frame> graph, bool with_labels) {
  const double H = place_.height, width = place_.width;
  // Band i fills the space between the threshold of tier i + 1 and that of tier i. The lowest
  // starts at the height of a share of 0, slightly above the graph's foot.
  for (int i = 1; i <= 16; ++i) {
    const double lo = ShareHeight(tiers_[static_cast<std::size_t>(i)], H);
    const double hi = ShareHeight(tiers_[static_cast<std::size_t>(i - 1)], H);
    graph->add(
        scene::Quad::make()
            .size(width, std::max(0.0, hi - lo))
            .align(0, 1)
            .y(-lo)
            .diffuse(i % 2 == 1 ? Color{1, 1, 1, 0x10 / 255.0} : Color{0, 0, 0, 0x07 / 255.0}));
  }
  for (std::size_t k = 0; k < 7; ++k) {
    const double y = -ShareHeight(tiers_[static_cast<std::size_t>(kLabelledTiers[k] - 1)], H);
    graph->add(scene::Quad::make()
                   .size(width, 0.9)
                   .align(0, 0.5)
                   .y(y)
                   .diffuse(Color{1, 1, 1, 0x4F / 255.0}));
    // An unlabelled tier still gets its line. Its labels_ entry stays unset, and Reached checks
    // for that.
    if (!with_labels) continue;
    labels_[k] = add(graph, scene::Text::make("Common Normal")
                                .name(std::string("Label") + kTierLabels[k])
                                .settext(kTierLabels[k])
                                .align(0, 1)
                                .xy(1, y - 1)
                                .zoom(k < 3 ? 0.75 * 0.5 : 0.5)
                                .reservetweens(1));  // it grows as its tier is reached
  }
}

// The outline of a bar's final height (or of the whole graph), `w` wide.
void TargetScore::AddOutline(Part<scene::Frame> graph, double x, double w, double share) {
  // The outline is 3 taller than the bar's final height. The frame sits at the middle of that
  // height, so 1.5 stands out at each end.
  const double h = ShareHeight(share, place_.height) + 3, t = place_.outline;
  scene::Frame& f = graph->add(scene::Frame::make().name("Outline").xy(x, -(h - 3) / 2));
  f.add(scene::Quad::make().size(w, t).y(-h / 2 + t / 2));
  f.add(scene::Quad::make().size(w, t).y(h / 2 - t / 2));
  f.add(scene::Quad::make().size(t, h).x(-w / 2 + t / 2));
  f.add(scene::Quad::make().size(t, h).x(w / 2 - t / 2));
}

// The names under the three bars.
void TargetScore::AddBarLabels(Part<scene::Frame> graph, const double (&xs)[3]) {
  // Each key serves as both the part's name and the theme's string key. The order must match the
  // positions passed in: you, personal, target.
  const char* keys[] = {"You", "Personal", "Target"};
  for (int i = 0; i < 3; ++i)
    graph->add(scene::Text::make("Common Normal")
                   .name(std::string(keys[i]) + "Label")
                   .settext(sys().svc.theme.get_string("TargetScoreGraph", keys[i]))
                   .xy(xs[i], 20)
                   .zoom(0.5)
                   .shadowlength(1));
}

// Each part moves in one segment a burst (Burst).
void TargetScore::AddBurst(Part<scene::Frame> graph) {
  System& sys = this->sys();
  // Stays hidden until Burst shows it. The sparks start at zoom 0 with their tint already set, so
  // a burst changes just their motion and alpha.
  burst_ = add(graph, scene::Frame::make().name("Burst").visible(false).reservetweens(1));
  const Color tint = sys.functions.call(fn::GetCurrentColor);
  const char* arts[] = {"Combo 100milestone splode.png", "Combo 100milestone splode.png",
                        "Combo 100milestone minisplode.png"};
  for (std::size_t i = 0; i < sparks_.size(); ++i)
    sparks_[i] = add(
        burst_,
        scene::Sprite::make(VisualStyleArt(sys, arts[i])).diffuse(tint).zoom(0).reservetweens(1));
}

void TargetScore::AddPacemaker() {
  System& sys = this->sys();
  const AidsShape shape = AidsShapeOf(sys);
  const bool two = BothPlayers(sys);
  // Without a note field for a player, the quarter points of the screen stand in for its position.
  const double x1 = GetNotefieldX(sys, PlayerNumber::P1).value_or(shape.W / 4);
  const double x2 = GetNotefieldX(sys, PlayerNumber::P2).value_or(shape.W * 3 / 4);
  const PacePlace at = PlacePacemaker(
      pn_, x1, x2, two, sys.player(pn_).ActiveModifiers.NPSGraphAtTop, FieldCentred(sys, pn_));
  pace_ = add(scene::Text::make("Common Bold")
                  .name("Pacemaker" + std::string(ShortName(pn_)))
                  .settext("+0.00")
                  .zoom(0.4)
                  .xy(at.x, at.y)
                  .visible(wants_.pace));
}

void TargetScore::Judged() {
  const PlayerStageStats& s = sys().svc.stages.current_stage_stats(pn_);
  if (you_) {
    const int tier = TierOf(s.percent_dp, s.failed, tiers_);
    // A failed player's tier 0 is recorded but sets off no burst.
    if (tier != last_tier_) {
      last_tier_ = tier;
      if (tier != 0) Reached(tier);
    }
    // The share of the chart's points offered so far. It scales the personal and target bars to
    // where they would be by now: a target of 1.0 halfway through is drawn for a share of 0.5, a
    // tenth of the full height.
    const double progress = !(s.possible_dance_points > 0) ? 0
                            : s.current_possible_dance_points == s.possible_dance_points
                                ? 1
                                : s.current_possible_dance_points / s.possible_dance_points;
    const double H = place_.height;
    you_->setheight(ShareHeight(s.percent_dp, H));
    if (personal_) personal_->setheight(ShareHeight(best_ * progress, H));
    if (target_bar_) target_bar_->setheight(ShareHeight(target_ * progress, H));
  }
  if (pace_) {
    const Pace pace = PaceOf(s.actual_dance_points, s.current_possible_dance_points,
                             s.possible_dance_points, target_);
    pace_->settext(pace.text);
    // Stays true on later judgments, so the message goes out repeatedly and its handler must cope
    // with repeats.
    if (pace.missed) {
      pace_->diffusealpha(0.65);
      sys().svc.messages.broadcast(kTargetGradeMissed, missed_);
    }
  }
}

// A new tier reached: the burst at its line, its label grown.
void TargetScore::Reached(int tier) {
  // A tier's line lies above the origin, hence the minus. Tiers without a label still burst.
  if (burst_) Burst(-ShareHeight(tiers_[static_cast<std::size_t>(tier - 1)], place_.height));
  for (std::size_t k = 0; k < 7 && grow_labels_; ++k)
    if (kLabelledTiers[k] == tier && labels_[k])
      labels_[k]->decelerate(0.5).zoom(k < 3 ? 0.75 * 0.75 : 0.75);
}

void TargetScore::Burst(double y) {
  // Stopping the running tweens lets a new tier restart a burst that hasn't ended. The 0.8 seconds
  // shown match the longest spark, so none is cut off.
  burst_->stoptweening().y(y).visible(true).sleep(0.8).visible(false);
  sparks_[0]
      ->stoptweening()
      .rotationz(10)
      .zoom(0)
      .diffusealpha(0.9)
      .linear(0.6)
      .rotationz(0)
      .zoom(0.5)
      .diffusealpha(0);
  sparks_[1]
      ->stoptweening()
      .rotationy(180)
      .rotationz(-10)
      .zoom(0.2)
      .diffusealpha(0.8)
      .decelerate(0.6)
      .rotationz(0)
      .zoom(0.7)
      .diffusealpha(0);
  sparks_[2]
      ->stoptweening()
      .rotationz(10)
      .zoom(0)
      .diffusealpha(1)
      .decelerate(0.8)
      .rotationz(0)
      .zoom(0.4)
      .diffusealpha(0);
}

// The target out of reach: in event mode the player fails (and the screen gives up once every
// human player has), or the stage restarts.
void TargetScore::Missed(const Value& params) {
  // The message is broadcast, so the other player's widget hears it too.
  if (PlayerField(params) != pn_) return;
  System& sys = this->sys();
  if (wants_.fail) {
    Gameplay* gameplay = sys.svc.gameplay;
    if (!gameplay) return;
    gameplay->fail_player(pn_);
    // Stays true when no other human plays, so a lone player's miss gives up the screen at once.
    bool others_failed = true;
    for (PlayerNumber other : kPlayers)
      if (other != pn_ && sys.svc.players.is_human_player(other) &&
          !sys.svc.stages.current_stage_stats(other).failed)
        others_failed = false;
    // The miss is announced on each further judgment, and a next screen already set means the
    // stage is on its way out, so it isn't given up again.
    if (!others_failed || !sys.svc.screens.next_screen_name().empty()) return;
    if (PlayingScreen* screen = sys.svc.screens.top<PlayingScreen>()) screen->GiveUp();
    return;
  }
  // A restart never cuts a money match short.
  if (sys.functions.call(fn::MoneyMatch::Live)) return;
  RestartStage(sys);
}

}  // namespace qlv
