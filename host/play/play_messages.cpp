#include "host/play/play_messages.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "host/gameplay.hpp"
#include "host/message_bus.hpp"
#include "platform/engine_names.hpp"

namespace qlv::host {
namespace {

constexpr EngineNames<HealthState, 4> kHealthStates{{{
    {HealthState::Hot, "HealthState_Hot"},
    {HealthState::Alive, "HealthState_Alive"},
    {HealthState::Danger, "HealthState_Danger"},
    {HealthState::Dead, "HealthState_Dead"},
}}};

enum Kind : std::uint8_t { kJudgment, kLife, kHealth, kCombo };

constexpr std::array<std::string_view, 4> kFullCombo{"FullComboW1", "FullComboW2", "FullComboW3",
                                                     "FullComboW4"};

// Whether a kept table is ours alone: neither it nor a table in it is held elsewhere.
bool Unshared(const Value& v) {
  if (!v.is_table()) return true;
  if (v.table_ptr().use_count() > 1) return false;
  const Table& t = v.as_table();
  return std::all_of(t.array.begin(), t.array.end(), Unshared) &&
         std::all_of(t.fields.begin(), t.fields.end(),
                     [](const auto& field) { return Unshared(field.second); });
}

// The messages' names, made once.
struct Names {
  std::string judgment{GameplayMessages::Judgment}, life{GameplayMessages::LifeChanged},
      health{GameplayMessages::HealthStateChanged};
};
const Names& MessageNames() {
  static const Names names;
  return names;
}

}  // namespace

PlayMessages::PlayMessages(HostGameplay& gameplay, MessageBus& messages)
    : gameplay_(gameplay),
      messages_(messages),
      host_bus_(dynamic_cast<HostMessageBus*>(&messages)) {
  if (host_bus_)
    for (const std::string* name :
         {&MessageNames().judgment, &MessageNames().life, &MessageNames().health})
      host_bus_->keep_name(*name);
}

void PlayMessages::send(const std::string& message, const Value& params, Payload payload) {
  if (host_bus_)
    host_bus_->broadcast_lent(message, params, payload);
  else
    messages_.broadcast(message, params, payload);
}

Value PlayMessages::table(std::uint8_t kind, std::uint64_t shape) {
  auto it = std::find_if(kept_.begin(), kept_.end(),
                         [&](const Kept& k) { return k.kind == kind && k.shape == shape; });
  if (it == kept_.end()) it = kept_.insert(kept_.end(), Kept{kind, shape, {}, 0});
  Kept& k = *it;
  if (!k.tables.empty() && Unshared(k.tables[k.oldest])) {
    const Value& table = k.tables[k.oldest];
    k.oldest = (k.oldest + 1) % k.tables.size();
    return table;
  }
  // Every one is held (the oldest longest): the new one is the newest, just before it.
  const auto at =
      k.tables.insert(k.tables.begin() + static_cast<std::ptrdiff_t>(k.oldest), Value::table());
  k.oldest = (k.oldest + 1) % k.tables.size();
  return *at;
}

Value PlayMessages::judgment_params(const JudgmentEvent& e) {
  const Value params = table(kJudgment, JudgmentShape(e));
  WriteJudgmentParams(e, params.as_table(), &spare_notes_);
  return params;
}

Value PlayMessages::life_params(PlayerNumber pn, double life, bool timed, double seconds,
                                const JudgmentEvent* cause) {
  // The shape: a time meter's fields, and which of the judgment's scores.
  const bool hold = timed && cause && cause->hold;
  const bool tap = timed && cause && !cause->hold;
  const std::uint64_t shape = static_cast<std::uint64_t>(timed) |
                              static_cast<std::uint64_t>(tap) << 1 |
                              static_cast<std::uint64_t>(hold) << 2;
  const Value params = table(kLife, shape);
  Table& t = params.as_table();
  t.set_text("Player", qlv::EngineName(pn));
  t.set("Life", life);
  if (timed) t.set("Difference", seconds);
  if (tap) t.set_text("TapNoteScore", qlv::EngineName(cause->tap));
  if (hold) t.set_text("HoldNoteScore", qlv::EngineName(*cause->hold));
  return params;
}

Value PlayMessages::health_params(PlayerNumber pn, HealthState health) {
  const Value params = table(kHealth, 0);
  params.as_table().set_text("PlayerNumber", qlv::EngineName(pn));
  params.as_table().set_text("HealthState", kHealthStates.name(health));
  return params;
}

Value PlayMessages::combo_params(PlayerNumber pn, const ScoreKeeper::Combo& c) {
  // The shape: which of the counts, and from which grade the full-combo fields.
  const int full_from = c.full ? std::max(1, c.worst) : 5;
  const std::uint64_t shape = static_cast<std::uint64_t>(c.combo > 0) |
                              static_cast<std::uint64_t>(c.misses > 0) << 1 |
                              static_cast<std::uint64_t>(full_from) << 2;
  const Value params = table(kCombo, shape);
  Table& t = params.as_table();
  t.set_text("Player", qlv::EngineName(pn));
  if (c.combo > 0) t.set("Combo", c.combo);
  if (c.misses > 0) t.set("Misses", c.misses);
  for (int k = full_from; k <= 4; ++k) t.set(kFullCombo[static_cast<std::size_t>(k - 1)], true);
  return params;
}

void PlayMessages::judged(const JudgmentEvent& e, const ScoreKeeper::Counted& counted,
                          const ScoreKeeper& score, scene::Actor* combo_graphic) {
  const PlayerNumber pn = e.player.value_or(PlayerNumber::P1);
  if (counted.drained.life || counted.drained.health) life(pn, score, counted.drained);
  if (counted.combo && combo_graphic) combo(pn, *counted.combo, *combo_graphic);
  // The one place a judgment becomes the engine's message: the event itself for the system's
  // listeners, and the engine's named table beside it for a script that reads the message.
  send(MessageNames().judgment, judgment_params(e), Payload::Of(e));
  life(pn, score, counted.life, &e);
}

void PlayMessages::life(PlayerNumber pn, const ScoreKeeper& score, ScoreKeeper::LifeChange changed,
                        const JudgmentEvent* cause) {
  gameplay_.set_life(pn, score.life());
  if (changed.life)
    send(MessageNames().life, life_params(pn, score.life(), score.timed(), changed.seconds, cause));
  if (!changed.health) return;
  gameplay_.set_health(pn, score.health());
  send(MessageNames().health, health_params(pn, score.health()));
}

void PlayMessages::combo(PlayerNumber pn, const ScoreKeeper::Combo& c, scene::Actor& graphic) {
  graphic.playcommand(GameplayMessages::Combo, combo_params(pn, c));
  if (c.combo > 0 && c.combo / 1000 > c.before / 1000)
    graphic.playcommand(GameplayMessages::ThousandMilestone);
  else if (c.combo > 0 && c.combo / 100 > c.before / 100)
    graphic.playcommand(GameplayMessages::HundredMilestone);
}

std::size_t PlayMessages::kept_tables() const {
  std::size_t n = 0;
  for (const Kept& k : kept_) n += k.tables.size();
  return n;
}

void PlayMessages::prepare(int columns) {
  // Every judgment the judge makes: a row, a hold's or roll's end, a mine; each written with the
  // longest names its fields take (a text keeps its room), then with the other notes' names.
  const auto count =
      static_cast<std::size_t>(std::clamp(columns, 1, static_cast<int>(kMaxJudgedNotes)));
  auto on_every_column = [count](JudgmentEvent e, NoteType type, bool roll) {
    for (std::size_t c = 0; c < count; ++c)
      e.add_note({static_cast<int>(c) + 1, type, TapResult::CheckpointMiss, false, roll});
    return e;
  };
  JudgmentEvent row;
  row.player = PlayerNumber::P1;
  row.tap = TapResult::CheckpointMiss;
  row.first_track = 0;
  JudgmentEvent missed_row = row;  // a miss may come without an offset
  row.offset = 0;
  JudgmentEvent hold_end = row;
  hold_end.offset.reset();
  hold_end.hold = HoldResult::MissedHold;
  for (const JudgmentEvent& e : {row, missed_row, hold_end})
    for (NoteType type : {NoteType::HoldHead, NoteType::Tap, NoteType::Mine})
      for (bool roll : {false, true}) judgment_params(on_every_column(e, type, roll));
  // Room among the spares for the notes' tables of every judgment's table.
  spare_notes_.reserve(3 * count);
  // The life meter's, on a meter of life and on one of time (with a tap's or a hold's score).
  for (bool timed : {false, true}) {
    life_params(PlayerNumber::P1, 0, timed, 0, nullptr);
    life_params(PlayerNumber::P1, 0, timed, 0, &row);
    life_params(PlayerNumber::P1, 0, timed, 0, &hold_end);
  }
  for (HealthState health : {HealthState::Danger, HealthState::Hot})
    health_params(PlayerNumber::P1, health);
  // The combo's: a combo full from each grade or not, a run of misses, neither.
  for (int worst = 1; worst <= 5; ++worst) {
    combo_params(PlayerNumber::P1, {1, 0, 0, worst, true});
    combo_params(PlayerNumber::P1, {0, 0, 0, worst, true});
  }
  combo_params(PlayerNumber::P1, {1, 0, 0, 1, false});
  combo_params(PlayerNumber::P1, {0, 0, 1, 1, false});
  combo_params(PlayerNumber::P1, {0, 0, 0, 1, false});
}

}  // namespace qlv::host
