#pragma once
// The engine's judgment message as the play sends it, for tests that stand in for the judge:
// the judge's event itself, with the engine's named table beside it.

#include <string>

#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "platform/messages.hpp"

namespace qlv::tests {

inline void BroadcastJudgment(MessageBus& bus, const JudgmentEvent& e) {
  bus.broadcast(std::string(GameplayMessages::Judgment), JudgmentParams(e), Payload::Of(e));
}

}  // namespace qlv::tests
