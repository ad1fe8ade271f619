#pragma once
// The outside event's side on this device: which event runs, which songs are its, what a chart
// is worth and what a score earns on it, and each player's event file ("ITL<year>.json" in the
// profile folder), brought up to date after each counting song. The event's site and other
// programs read and write that file, so every member keeps its name, type and meaning; members
// this game does not know are kept as they are.
//
// The functions here work on plain data; `itl_record.*` reads the platform for them.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"

namespace qlv::rankings::itl {

// The event as the service's configuration names it, worked out anew at each call.
struct ItlEventInfo {
  int year = 2026;
  std::string name;       // "ITL Online 2026" unless the configuration names it
  std::string file;       // "ITL2026.json"
  std::string pack;       // the name in lower case: a group whose name holds it is the event's
  std::string short_tag;  // "itl 2026": likewise
  std::string unlocks;    // "<name> unlocks": the pack of the songs quests unlock
  std::set<std::string> folders;  // the configuration's packs, in lower case
};

// From the whole service configuration (its "itl" member); a missing one counts as empty.
ItlEventInfo EventOf(const Json& config);

// A chart's worth as its name carries it ("488 (P) + 735 (S)").
struct ChartWorth {
  long long passing = 0, scoring = 0;
  friend bool operator==(const ChartWorth&, const ChartWorth&) = default;
};
std::optional<ChartWorth> ChartPoints(std::string_view chart_name);

// The points a score earns on a chart; `ex` is the EX score times 100 (9876 for 98.76 %).
long long SongPoints(long long passing, long long scoring, double ex);
// The EX points of a best score; `ex` as above.
long long ExPoints(double ex);
// The song's display subtitle marks it a No CMOD song.
bool IsNoCmod(std::string_view subtitle);

// A song as the event looks at it: its group, its folder as the engine gives it (ending in "/").
struct ItlSong {
  std::string_view group;
  std::string_view folder;
};
// The song is the event's: its group is one of the event's folders or names the event, or the
// loaded event file (when given) already maps its folder.
bool IsSong(const ItlEventInfo& event, const ItlSong& song, const Json* data = nullptr);

// The 14 counts of a play, in the file's order.
inline constexpr std::array<const char*, 14> kCountNames{
    "W0",         "W1",    "W2",         "W3",    "W4",         "W5",    "Miss",
    "totalSteps", "Holds", "totalHolds", "Mines", "totalMines", "Rolls", "totalRolls"};
// The counts compared, in order, when two plays have the same EX score.
inline constexpr std::size_t kComparedCounts = 7;

// 1 (a hold or roll dropped, or a Miss, Way Off or Decent) to 5 (every step a W0).
int ClearType(const Json& judgments);

// What a reason keeps a play out of the event; each names its line of the QLVITL strings,
// but the service's own, which is its text.
enum class ItlProblem { Service, Rate, NoMines, TimingWindows, CmodOnNoCmod };
struct ItlPlayConditions {
  std::string service_problems;  // the outside service's own reasons, empty when none
  double music_rate = 1;
  bool no_mines = false;
  std::array<bool, 5> timing_windows{true, true, true, true, true};
  bool no_cmod_song = false;
  bool cmod = false;
};
std::vector<ItlProblem> ProblemsOf(const ItlPlayConditions& play);

// A play to record: the client's judgments of the last song (its counts, "Ex", "ChartHash").
struct ItlPlay {
  const Json* judgments = nullptr;
  std::optional<ChartWorth> worth;  // from the chart's name
  bool used_cmod = false;
  bool no_cmod = false;
  std::string date;  // "2026-12-29"
};

// The event file's data as read: an object with the three maps always there. A text that is
// not a JSON object reads as nothing (the caller decides what becomes of the file).
std::optional<Json> ReadEventFile(std::string_view text);
// An empty event file's data.
Json EmptyEventFile();

// The new play into the data (best entry kept, its clear never lowered, the folder mapped to
// the chart); false when the play carries no chart hash, so nothing changed.
bool RecordPlay(Json& data, std::string_view folder, const ItlPlay& play);
// The folders the completed quests of the outside service's reply unlock, into the data; false
// when the reply completes none.
bool TakeUnlocksFrom(Json& data, const Json& reply);
// The EX score times 100 recorded for the song's folder.
std::optional<double> SavedExOf(const Json& data, std::string_view folder);
// A song of the unlocks pack whose folder no quest has unlocked.
bool IsLockedIn(const ItlEventInfo& event, const Json& data, std::string_view folder);

}  // namespace qlv::rankings::itl
