#pragma once
// The per-play score file: with the theme preference WriteCustomScores on, each finished song or
// course leaves one JSON record a player in the player's profile folder, under "TL-Scores/",
// named by the play's high-score date and time without its colons. Guests and players under
// autoplay get no file.

#include <string>
#include <string_view>

#include "platform/json.hpp"
#include "platform/types.hpp"

namespace qlv {
struct ResultsContext;
class FileSystem;
}  // namespace qlv

namespace qlv::Results {

// What every record of one writing shares.
struct ScoreFileTop {
  std::string theme, theme_version, product_id, product_version, machine_guid, game_mode;
};
ScoreFileTop ScoreFileTopOf(const ResultsContext& cx);

// The player's record: the top level, "Score", and "Song" and "Steps" or, in course mode,
// "Course" and "Trail". `guid` is the record's own "Score.Guid".
Json CustomScoreRecord(const ResultsContext& cx, PlayerNumber pn, const ScoreFileTop& top,
                       const std::string& guid);

// A random version-4 UUID from the platform's random numbers.
std::string RandomUuid(const ResultsContext& cx);

// "<folder>TL-Scores/<date without colons>.json"; when a file of that name is already there (a
// second play kept under the same date text), "-2", "-3", ... before ".json", so an earlier
// record is never replaced.
std::string ScoreFilePath(const FileSystem& files, std::string_view profile_dir,
                          std::string_view date_text);

// Writes each human player's record (a kept profile, a joined side, a human controller); a file
// that cannot be written is logged and the other player's is still written.
void WriteScores(const ResultsContext& cx);

}  // namespace qlv::Results
