#pragma once
// The high-score list: a ranked list of one chart's kept scores, the machine's or one player's
// own, a fixed number of places, each row with place, name, percent and date. Told which played
// stage to compare with, it finds that stage's score in the list, slides the window of places so
// the score is in view and makes its row pulse in the player's colour. Results pane 4 and name
// entry draw their lists with it.
//
// The tree: a frame "HighScoreList" with one frame a shown place, "HighScoreEntry<k>" (k from 1
// for the first shown row), each holding the texts "Rank", "Name", "Score" and "Date". Missing
// data (no song, no chart, no list) gives the frame with no rows. The list is read once, as it
// is built; the pulse is all that moves.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/high_scores.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
struct Song;
struct Steps;
namespace scene {
class Frame;
class ActorRef;
}  // namespace scene
}  // namespace qlv

namespace qlv::Results {

struct HighScoreListArgs {
  std::optional<PlayerNumber> player{};  // compared and coloured; nothing: the master player
  int num_high_scores = 5;
  // Whose list: nothing for the machine's, else the profile in that player's slot.
  std::optional<PlayerNumber> profile_of{};
  // The song; unless `song_given`, nothing stands for the current song (none in course mode).
  const Song* song = nullptr;
  bool song_given = false;
  const Steps* steps = nullptr;  // nothing: the player's current chart, for the latest stage only
  // A course's list instead: the course and the trail; in course mode, unless `song_given`,
  // nothing stands for the current course and the player's current trail (the latest stage).
  const Course* course = nullptr;
  const Trail* trail = nullptr;
  std::string font{"Common Normal"};
  double row_height = 22;
  std::optional<int> rounds_ago{};  // 1 the latest stage, 2 the one before; nothing: no compare
  bool hide_scores = false;
  // When given, set to the name text of the row of the score played `rounds_ago` while that
  // score has no name yet, so that the name being entered can be written in.
  scene::ActorRef* played_name = nullptr;
};

// The machine's list of what the player just played: the current chart's, or in course mode the
// current course's for the player's trail; empty without one (or without high scores).
std::vector<HighScore> MachineListOfLatestStage(const ResultsContext& cx, PlayerNumber pn);

// What a played stage's score is found again by in a list.
struct PlayedScore {
  int score = 0;                                // the high score's Score field
  std::string date;                             // its date text
  std::string name;                             // the name it was kept under
  std::optional<std::string> last_used_name{};  // the profile's; nothing for none
  bool one_human = true;
  std::optional<int> other_score{};  // the other player's Score in the same stage, when known
};

// The first entry, best first, with the played score and date whose name is the profile's last
// used one, or "EVNT" with one human player, or whose score differs from the other player's;
// -1 for none.
int FindPlayedEntry(const std::vector<HighScore>& list, const PlayedScore& played);

// The first place (from 1) of a window of n places that keeps place p (from 1; 0 or less for
// none) in view: 1 unless p is beyond n, else p - n + 1.
int FirstShownPlace(int n, int p);

// The date column's text: "<month name> <day>, <year>" from the first three groups of digits
// of a kept score's date text (the day as written); empty when the text has fewer groups.
std::string ScoreDateText(std::string_view date, const std::vector<std::string>& month_names);

std::unique_ptr<scene::Frame> HighScoreList(const ResultsContext& cx,
                                            const HighScoreListArgs& args);

}  // namespace qlv::Results
