#pragma once
// What the play tells the system: each judgment once, as the engine's judgment message (after
// the tap's combo command to the player's combo graphic), and the life meter's and health's
// changes, as the engine's gameplay keeps and sends them.

#include "host/play/score_keeper.hpp"
#include "platform/judgment.hpp"
#include "platform/messages.hpp"
#include "scene/actor.hpp"

namespace qlv::host {

class HostGameplay;

class PlayMessages {
 public:
  PlayMessages(HostGameplay& gameplay, MessageBus& messages)
      : gameplay_(gameplay), messages_(messages) {}

  // A judgment and what it came to: the meter's draining, the combo command (a tap's, when the
  // player has a combo graphic), the judgment message, then the life meter's changes.
  void judged(const JudgmentEvent& e, const ScoreKeeper::Counted& counted, const ScoreKeeper& score,
              scene::Actor* combo_graphic);
  // The life meter and the health as the keeper has them, with the messages of what changed.
  void life(PlayerNumber pn, const ScoreKeeper& score, ScoreKeeper::LifeChange changed);

 private:
  void combo(PlayerNumber pn, const ScoreKeeper::Combo& c, scene::Actor& graphic);

  HostGameplay& gameplay_;
  MessageBus& messages_;
};

}  // namespace qlv::host
