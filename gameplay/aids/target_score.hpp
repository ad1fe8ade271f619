#pragma once
// The race against a target: a grade, the machine's best or the player's own best. The target
// score graph (the player's score against the target and the personal best on a scale that
// spreads the top grades), the pacemaker (how far ahead of or behind the target's pace), and
// in event mode what happens once the target can no longer be reached (fail, or restart).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/hud.hpp"
#include "look/widget.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"
#include "scene/frame.hpp"
#include "scene/quad.hpp"
#include "scene/sprite.hpp"
#include "scene/text.hpp"

namespace qlv {

class System;

// The lowest shares of tiers 1 to 17 (index 0 is tier 1).
using GradeTiers = std::array<double, 17>;
GradeTiers GradeTiersOf(const System& sys);
// The tier (1 to 17) a share reaches; 0 stands for failed.
int TierOf(double share, bool failed, const GradeTiers& tiers);

// The target's share for the option's value: 1 to 16 a grade tier (17 - value), 17 the machine's
// best, 18 the personal best; a target of 0 (no score yet), or a value outside 1 to 18, is tier
// 6.
double TargetShare(int value, const GradeTiers& tiers, double machine_best, double personal_best);
// A share's height on a graph H tall: H x 100^(p - 1).
double ShareHeight(double share, double H);

// The pacemaker's text (a signed percent, two to four decimals) and whether the target is out
// of reach. No possible dance points: "+0.00", never out of reach.
struct Pace {
  std::string text;
  bool missed = false;
  friend bool operator==(const Pace&, const Pace&) = default;
};
Pace PaceOf(double actual, double possible_so_far, double possible, double target);

// Where a graph stands and how it is drawn.
struct TargetGraphPlace {
  bool small = false;
  double x = 0, bottom = 0, width = 0, height = 350;
  double bar = 0, spacing = 0, offset = 0, outline = 1;
  friend bool operator==(const TargetGraphPlace&, const TargetGraphPlace&) = default;
};
// A box on the screen the graph keeps clear of: a tally, the song card, the versus column.
struct TargetKeepClear {
  double x0 = 0, top = 0, x1 = 0, bottom = 0;
};
struct TargetPlaceFacts {
  double W = 854, H = 480;
  bool wide = true;
  bool two_players = false;
  bool centred = false;
  double field_x = 427, field_width = 256;
  // The stretches across that no notes cover (none known: anywhere), and what else stands
  // there.
  std::vector<Hud::Span> stretches;
  std::vector<TargetKeepClear> keep_clear;
};
// The table's place when it lies in a stretch and clear of every box; else the same x with the
// graph shortened between the boxes, else the tallest place in a stretch that clears them
// (the nearest of equals; a small graph narrowed to fit), never above the table's top; with
// no such place, the table's.
TargetGraphPlace PlaceTargetGraph(const TargetPlaceFacts& f, PlayerNumber pn);

// The pacemaker's place: x and y.
struct PacePlace {
  double x = 0, y = 56;
  friend bool operator==(const PacePlace&, const PacePlace&) = default;
};
PacePlace PlacePacemaker(PlayerNumber pn, double x1, double x2, bool two_players, bool graph_at_top,
                         bool centred);

struct PlayerStageStats;

// The player's race against the target: a widget (look/widget.hpp) that keeps the graph's bars,
// its tier labels and burst, the pacemaker, the tier last reached, and follows each judgment.
class TargetScore final : public Look::Widget {
 public:
  // What the player's options ask of the race.
  struct Wants {
    bool pace = false, graph = false, fail = false, restart = false;
    bool any() const { return pace || graph || fail || restart; }
  };
  // "TargetScore<P1|P2>", or nothing when neither graph, pacemaker nor action is wanted.
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);
  TargetScore(System& sys, PlayerNumber pn, Wants wants);

 private:
  void Build() override;
  // The graph: its back, the tiers' bands and lines (and labels), the bars and their outlines.
  void AddGraph(bool with_labels, bool bursts);
  void AddBands(Part<scene::Frame> graph, bool with_labels);
  void AddOutline(Part<scene::Frame> graph, double x, double w, double share);
  void AddBarLabels(Part<scene::Frame> graph, const double (&xs)[3]);
  void AddBurst(Part<scene::Frame> graph);
  void AddPacemaker();
  // Every judgment: the bars' heights, a tier reached, the pacemaker and a missed target.
  void Judged();
  void Reached(int tier);
  void Burst(double y);
  void Missed(const Value& params);

  PlayerNumber pn_;
  Wants wants_;
  GradeTiers tiers_{};
  double target_ = 0, best_ = 0;
  TargetGraphPlace place_;
  bool grow_labels_ = true;
  int last_tier_ = -1;
  Value missed_ = Value::table();  // TargetGradeMissed's parameters, made once
  Part<scene::Quad> you_, personal_, target_bar_;
  std::array<Part<scene::Text>, 7> labels_;
  Part<scene::Frame> burst_;
  std::array<Part<scene::Sprite>, 3> sparks_;
  Part<scene::Text> pace_;
};

}  // namespace qlv
