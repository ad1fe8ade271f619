/*
 * Turns the session's stage into plain facts for the waiting text and passes the scoreboard read
 * straight on to the session.
 */
#include "together/stage_facts.hpp"

#include "platform/multiplayer.hpp"

namespace qlv::together {

bool ControlsStage(const Multiplayer& session) {
  // An answer of false counts as an answer: leadership decides just when the optional is empty.
  if (const std::optional<bool> controls = session.IsController()) return *controls;
  return session.IsLeader();
}

WaitingFacts WaitingFactsOf(const Multiplayer& session, bool money_room) {
  const MultiplayerStage stage = session.GetStage();
  WaitingFacts facts;
  facts.ready = stage.Ready;
  facts.expected = stage.Expected;
  facts.controls = ControlsStage(session);
  facts.money_room = money_room;
  facts.managed = stage.Managed;
  facts.controller = stage.ControllerName;
  return facts;
}

void ReadScoreboard(const Multiplayer& session, std::vector<MultiplayerStanding>& into) {
  session.ReadScoreboard(into);
}

}  // namespace qlv::together
