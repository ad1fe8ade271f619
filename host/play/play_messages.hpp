#pragma once
// What the play tells the system: each judgment once, as the engine's judgment message carrying
// the judge's typed event (after the tap's combo command to the player's combo graphic), and the
// life meter's and health's changes, as the engine's gameplay keeps and sends them. The messages'
// parameter tables are kept and written over for a later message of the same fields once nobody
// else holds them (a listener that keeps one keeps it as it was): tables are taken oldest first,
// and a new one is made only when every table of those fields is still held. On the host's bus they
// are lent (HostMessageBus::broadcast_lent: its log keeps the names only). Before the song starts,
// `prepare` writes a table of every shape the play can send once, with the longest texts of its
// fields, so that no judgment, combo, life or health message of the song allocates.

#include <cstdint>
#include <vector>

#include "host/play/score_keeper.hpp"
#include "platform/judgment.hpp"
#include "platform/messages.hpp"
#include "scene/actor.hpp"

namespace qlv::host {

class HostGameplay;
class HostMessageBus;

class PlayMessages {
 public:
  PlayMessages(HostGameplay& gameplay, MessageBus& messages);

  // A judgment and what it came to: the meter's draining, the combo command (a tap's, when the
  // player has a combo graphic), the judgment message, then the life meter's changes.
  void judged(const JudgmentEvent& e, const ScoreKeeper::Counted& counted, const ScoreKeeper& score,
              scene::Actor* combo_graphic);
  // The life meter and the health as the keeper has them, with the messages of what changed; on
  // a time life meter the life message carries the seconds and the judgment that made the
  // change (`cause`, when one did).
  void life(PlayerNumber pn, const ScoreKeeper& score, ScoreKeeper::LifeChange changed,
            const JudgmentEvent* cause = nullptr);
  // Makes the tables of every message the play may send, for notes on up to `columns` columns,
  // each text with room for the longest it may hold. Sends nothing.
  void prepare(int columns);
  // How many message tables it keeps, of every kind and shape.
  std::size_t kept_tables() const;

 private:
  void combo(PlayerNumber pn, const ScoreKeeper::Combo& c, scene::Actor& graphic);
  // Each message's parameters, written over the table of their shape.
  Value judgment_params(const JudgmentEvent& e);
  Value life_params(PlayerNumber pn, double life, bool timed, double seconds,
                    const JudgmentEvent* cause);
  Value health_params(PlayerNumber pn, HealthState health);
  Value combo_params(PlayerNumber pn, const ScoreKeeper::Combo& c);
  void send(const std::string& message, const Value& params, Payload payload = {});
  // A table for a message of a kind and a shape (which fields it has): the oldest kept one of
  // them that nobody else holds, its fields as last written; else a new, empty one, kept too.
  Value table(std::uint8_t kind, std::uint64_t shape);

  HostGameplay& gameplay_;
  MessageBus& messages_;
  HostMessageBus* host_bus_;  // the same bus when it is the host's
  struct Kept {
    std::uint8_t kind = 0;
    std::uint64_t shape = 0;
    std::vector<Value> tables;  // from `oldest` on, then from the start: oldest use first
    std::size_t oldest = 0;
  };
  std::vector<Kept> kept_;
  std::vector<Value> spare_notes_;  // the judgments' notes' tables not in use
};

}  // namespace qlv::host
