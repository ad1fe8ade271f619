#include "host/play/play_messages.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "host/gameplay.hpp"
#include "platform/engine_names.hpp"

namespace qlv::host {
namespace {

constexpr EngineNames<HealthState, 4> kHealthStates{{{
    {HealthState::Hot, "HealthState_Hot"},
    {HealthState::Alive, "HealthState_Alive"},
    {HealthState::Danger, "HealthState_Danger"},
    {HealthState::Dead, "HealthState_Dead"},
}}};

}  // namespace

void PlayMessages::judged(const JudgmentEvent& e, const ScoreKeeper::Counted& counted,
                          const ScoreKeeper& score, scene::Actor* combo_graphic) {
  const PlayerNumber pn = e.player.value_or(PlayerNumber::P1);
  if (counted.drained.life || counted.drained.health) life(pn, score, counted.drained);
  if (counted.combo && combo_graphic) combo(pn, *counted.combo, *combo_graphic);
  // The one place a judgment becomes the engine's message.
  messages_.broadcast(std::string(GameplayMessages::Judgment), JudgmentParams(e));
  life(pn, score, counted.life);
}

void PlayMessages::life(PlayerNumber pn, const ScoreKeeper& score,
                        ScoreKeeper::LifeChange changed) {
  gameplay_.set_life(pn, score.life());
  if (changed.life) {
    Value params = Value::table();
    params.as_table().set("Player", qlv::EngineName(pn));
    params.as_table().set("Life", score.life());
    messages_.broadcast(std::string(GameplayMessages::LifeChanged), params);
  }
  if (!changed.health) return;
  gameplay_.set_health(pn, score.health());
  Value params = Value::table();
  params.as_table().set("PlayerNumber", qlv::EngineName(pn));
  params.as_table().set("HealthState", kHealthStates.name(score.health()));
  messages_.broadcast(std::string(GameplayMessages::HealthStateChanged), params);
}

void PlayMessages::combo(PlayerNumber pn, const ScoreKeeper::Combo& c, scene::Actor& graphic) {
  Value params = Value::table();
  Table& t = params.as_table();
  t.set("Player", qlv::EngineName(pn));
  if (c.combo > 0) t.set("Combo", c.combo);
  if (c.misses > 0) t.set("Misses", c.misses);
  if (c.full)
    for (int k = std::max(1, c.worst); k <= 4; ++k) t.set("FullComboW" + std::to_string(k), true);
  graphic.playcommand(GameplayMessages::Combo, params);
  if (c.combo > 0 && c.combo / 1000 > c.before / 1000)
    graphic.playcommand(GameplayMessages::ThousandMilestone);
  else if (c.combo > 0 && c.combo / 100 > c.before / 100)
    graphic.playcommand(GameplayMessages::HundredMilestone);
}

}  // namespace qlv::host
