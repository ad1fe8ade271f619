#pragma once
// The host's Battle: the tug of war between the two sides, each side's attack meter and the
// attacks it launches at the other. Each judgment of a side pulls the tug its way (or lets it
// go) and fills its meter; as the meter passes a whole level, an attack of that level lands on
// the other side for a few seconds, and a full meter (3) empties again.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/stages.hpp"

namespace qlv::host {

class BattleState {
 public:
  // A new stage: the tug at half, the meters empty, no attacks.
  void begin();
  double tug_p1() const { return tug_p1_; }
  double level(PlayerNumber pn) const { return level_[idx(pn)] / 100.0; }
  const std::vector<ActiveAttack>& attacks(PlayerNumber pn) const { return attacks_[idx(pn)]; }

  // An attack launched: on `target`, by `attacker`, from `level`.
  struct Launch {
    PlayerNumber target = PlayerNumber::P1, attacker = PlayerNumber::P1;
    const char* modifiers = "";
    int level = 1;
  };
  // A judgment of the side: the tug and the meter move; an attack when the meter passes a level.
  std::optional<Launch> judged(PlayerNumber pn, const JudgmentEvent& e);
  // How the stage came out for the side as it stands: the side holding more of the tug wins;
  // a tug back at half (the pulls of equal judgments cancelling) is a draw.
  StageResult result(PlayerNumber pn) const;
  // The attacks' seconds run down; one more than a second past its end is no longer listed.
  void advance(double dt);
  // Counts the changes of the attacks in force on the side: one landing, one running out.
  int attack_changes(PlayerNumber pn) const { return changes_[idx(pn)]; }
  // The side's options under the attacks in force on it: `base` with each one's modifiers
  // over it, the oldest first.
  PlayerOptions attacked(PlayerNumber pn, const PlayerOptions& base) const;
  // Reads an attack's modifiers ("1.5x, drunk") over the options: its speed, and each other
  // word as the modifier of that name ("drunk" is Drunk, not a noteskin).
  static void ApplyAttack(std::string_view modifiers, PlayerOptions& o);

  // What a judgment pulls the tug toward its side (below 0: away) and adds to the meter (in
  // hundredths of a level, so that whole levels are reached exactly).
  static double Pull(const JudgmentEvent& e);
  static int Fill(const JudgmentEvent& e);
  // The modifiers of the n-th attack (from 0) of a level, and how long attacks of it last.
  static const char* AttackOf(int level, int n);
  static double SecondsOf(int level);

 private:
  static std::size_t idx(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  double tug_p1_ = 0.5;
  std::array<int, 2> level_{0, 0};  // hundredths
  std::array<int, 2> launched_{0, 0};
  std::array<int, 2> changes_{0, 0};
  std::array<std::vector<ActiveAttack>, 2> attacks_;
};

}  // namespace qlv::host
