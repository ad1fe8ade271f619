#pragma once
// The overlay of ScreenGameOver: GAME OVER in large glowing letters, a column per side with what
// the game counted for its player (the profile's name, avatar, calories today and songs played
// for a kept profile; for everyone the songs, notes hit and time of this game), and a card asking
// for feedback with the QR code of the service's feedback page.

#include <map>
#include <string>

#include "core/state_table.hpp"

namespace qlv {
struct ResultsContext;
}

namespace qlv::Results {

// What a player's stage records of this game add up to: every record counts, whatever its
// stage number (gaps of a late join are skipped).
struct GameTotals {
  int songs = 0;
  long long notes_hit = 0;  // W0 to W5 over every column of the records that have them
  double seconds = 0;       // the records' durations, 0 where absent
};
GameTotals TotalsOf(const std::map<int, PlayerStageRecord>& stats);

// The time spent, in whole seconds (half a second and more goes up): minutes, the minutes word,
// a space, seconds and the seconds word, with hours, the hours word and a space first when there
// are hours ("1h 2m 5s", "1m 0s").
std::string TimeSpentText(double seconds, const std::string& hours, const std::string& minutes,
                          const std::string& seconds_word);

// The feedback page: the service's site address followed by "/feedback", and the same without
// its scheme for showing.
std::string FeedbackAddress(const ResultsContext& cx);
std::string WithoutScheme(const std::string& address);

void InstallGameOver(const ResultsContext& cx);

}  // namespace qlv::Results
