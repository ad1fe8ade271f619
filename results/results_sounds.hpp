#pragma once
// The results' custom sound: one sound a results screen, a world record's, else a personal
// best's, else a pass's or a fail's, chosen once the online services have answered (or at the
// latest 3.3 s after the results come on).

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// One human player's part in the choice.
struct SoundFacts {
  PlayerNumber player = PlayerNumber::P1;
  bool failed = false;
  bool waiting = false;         // a submission still "sending"
  bool first_on_chart = false;  // first on the service's or the outside service's board
  bool improved = false;        // the player's best there improved
  bool personal_first = false;  // the play took the first place of the player's own list
};
// The same facts of the online client's record of a player's last song (any field may be
// missing; an empty record gives none of them).
SoundFacts SoundFactsOf(PlayerNumber pn, const Value& last_song, bool failed, int personal_place);

struct SoundChoice {
  bool wait = false;  // decide on a later try
  std::optional<PlayerNumber> record, best;
  bool passed = false;
};
// The players in the engine's order; the last try decides whatever is still sending.
SoundChoice ChooseResultsSound(const std::vector<SoundFacts>& players, bool last_try);

// Plays the choice: "Evaluation WR" for the record player, else "Evaluation PB" for the best
// player, else "Evaluation Pass" or "Evaluation Fail" for the master player; each folder that
// holds no sound falls through to the next. Answers the folder played from; empty for none.
std::string PlayResultsSound(const ResultsContext& cx, const SoundChoice& choice);

void DefineResultsSounds(const ResultsContext& cx);

}  // namespace qlv::Results
