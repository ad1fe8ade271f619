/*
 * Keeps one tug value shared by both sides and, for each side, a meter and a list of attacks. A
 * judgment enters through judged(), which moves the tug, fills the judging side's meter and, when
 * a level is crossed, puts an attack on the other side's list. advance() runs the attacks' time
 * down, and attacked() lays those still running over a side's base options. begin() resets all of
 * this but the change counts, which run on from stage to stage.
 */
#include "host/play/battle.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "host/game_state.hpp"

namespace qlv::host {
namespace {

// Each level's attacks, taken in turn.
constexpr const char* kLevel1[] = {"drunk", "sudden", "dizzy"};
constexpr const char* kLevel2[] = {"1.5x, tipsy", "hidden", "tornado"};
constexpr const char* kLevel3[] = {"2x, boost, drunk", "flip", "wave, dark"};

}  // namespace

void BattleState::begin() {
  tug_p1_ = 0.5;
  level_ = {0, 0};
  launched_ = {0, 0};
  for (auto& list : attacks_) {
    list.clear();
    list.reserve(8);
  }
}

double BattleState::Pull(const JudgmentEvent& e) {
  if (e.hold) return *e.hold == HoldResult::Held ? 0.004 : -0.01;
  switch (e.tap) {
    case TapResult::W1:
      return 0.012;
    case TapResult::W2:
      return 0.008;
    case TapResult::W3:
      return 0.003;
    case TapResult::W4:
      return -0.004;
    case TapResult::W5:
      return -0.01;
    case TapResult::Miss:
      return -0.02;
    case TapResult::HitMine:
      return -0.02;
    default:
      return 0;
  }
}

int BattleState::Fill(const JudgmentEvent& e) {
  if (e.hold) return *e.hold == HoldResult::Held ? 2 : 0;
  switch (e.tap) {
    case TapResult::W1:
      return 5;
    case TapResult::W2:
      return 3;
    case TapResult::W3:
      return 1;
    default:
      return 0;
  }
}

const char* BattleState::AttackOf(int level, int n) {
  // Wraps round the three entries, a negative n counting as 0: n = 4 gives entry 1.
  const std::size_t i = static_cast<std::size_t>(std::max(0, n)) % 3;
  return level >= 3 ? kLevel3[i] : level == 2 ? kLevel2[i] : kLevel1[i];
}

double BattleState::SecondsOf(int level) {
  return 3 + 2 * std::clamp(level, 1, 3);
}

std::optional<BattleState::Launch> BattleState::judged(PlayerNumber pn, const JudgmentEvent& e) {
  const double pull = Pull(e);
  tug_p1_ = std::clamp(tug_p1_ + (pn == PlayerNumber::P1 ? pull : -pull), 0.0, 1.0);
  int& level = level_[idx(pn)];
  const int before = level;
  level = std::min(300, level + Fill(e));
  const int passed = level / 100;
  // A launch needs the whole level to rise: from 98 a W1 gives 103, which passes level 1; after
  // that nothing launches until 200.
  if (passed <= before / 100) return std::nullopt;
  const PlayerNumber target = OtherPlayer(pn);
  Launch launch{target, pn, AttackOf(passed, launched_[idx(pn)]++), passed};
  std::vector<ActiveAttack>& on = attacks_[idx(target)];
  // The newest goes in front, which is why attacked() walks the list backwards: a later attack is
  // then applied over an earlier one.
  on.insert(on.begin(), ActiveAttack{launch.modifiers, SecondsOf(passed)});
  ++changes_[idx(target)];
  if (level >= 300) level = 0;
  return launch;
}

StageResult BattleState::result(PlayerNumber pn) const {
  // Equal pulls one way and the other may leave a rounding's trace.
  constexpr double kEven = 1e-9;
  const double lead = pn == PlayerNumber::P1 ? tug_p1_ - 0.5 : 0.5 - tug_p1_;
  return lead > kEven ? StageResult::Win : lead < -kEven ? StageResult::Lose : StageResult::Draw;
}

void BattleState::advance(double dt) {
  for (PlayerNumber pn : kPlayers) {
    std::vector<ActiveAttack>& list = attacks_[idx(pn)];
    for (ActiveAttack& a : list) {
      const bool was_on = a.seconds_left > 0;
      a.seconds_left -= dt;
      // Counted once, in the step that crosses zero; was_on keeps the second it stays listed
      // afterwards from counting again.
      if (was_on && a.seconds_left <= 0) ++changes_[idx(pn)];
    }
    std::erase_if(list, [](const ActiveAttack& a) { return a.seconds_left < -1; });
  }
}

PlayerOptions BattleState::attacked(PlayerNumber pn, const PlayerOptions& base) const {
  PlayerOptions o = base;
  const std::vector<ActiveAttack>& list = attacks_[idx(pn)];
  // Spent attacks can still be in the list for up to a second, so they are passed over here.
  for (auto a = list.rbegin(); a != list.rend(); ++a)
    if (a->seconds_left > 0) ApplyAttack(a->modifiers, o);
  return o;
}

void BattleState::ApplyAttack(std::string_view modifiers, PlayerOptions& o) {
  // Each word's first letter in capitals, as the options words name a modifier; a speed
  // ("1.5x") begins with a digit and stays as it is.
  std::string words(modifiers);
  bool starts = true;
  for (char& c : words) {
    if (starts && c != ' ') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The space after a comma keeps the flag up, so "1.5x, tipsy" becomes "1.5x, Tipsy".
    starts = c == ',' || (starts && c == ' ');
  }
  HostGameState::ReadOptionsWords(words, o);
}

}  // namespace qlv::host
