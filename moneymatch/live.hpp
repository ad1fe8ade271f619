#pragma once
// The match played here: at most one money match is played on this game at a time. A
// side-by-side match becomes it when it goes live with its token on this machine (the
// online-service client then carries it with every play); an online match when this game joins
// the match's room. This file keeps that match and everything that follows from it: which view
// is current, whether it is live here, the ranked game mode and the settings that keep plays
// from counting, the plays the service counted or refused, the side-by-side turns and the
// ranked rules, and the online room with its picks and its rejoining.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "moneymatch/context.hpp"
#include "moneymatch/standing.hpp"
#include "moneymatch/views.hpp"

#include "platform/songs.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv::moneymatch {

// Messages the live match sends (beside QLVMoneyMatchChanged and QLVMoneyMatchNotice).
inline constexpr const char* kMoneyMatchDropped = "QLVMoneyMatchDropped";
inline constexpr const char* kMoneyMatchRejoined = "QLVMoneyMatchRejoined";
inline constexpr const char* kGameModeChanged = "TLGameModeChanged";

// The match played here.
struct CurrentMatch {
  std::string id;
  MatchMode mode = MatchMode::Local;
  // Online only: the player this game plays the match as, and the room link.
  std::string username;
  bool joined = false;     // this game asked to be in the room and has neither left nor lost it
  bool dropped = false;    // out of the room since it was lost, until back in its lobby
  double dropped_at = 0;   // the game clock at the first loss
  int tries = 0;           // joins tried since
  bool checking = false;   // the match is read to learn what a goodbye or close meant
  bool taken = false;      // closed with 4002 or 4004, or the build tells no close codes
  bool elsewhere = false;  // the player's other device has the room
  std::optional<double> retry_at;  // the game clock of the next join; 0 for at once
  std::optional<double> read_at;   // the game clock of the next read
  bool reading = false;            // a read after a drop is on its way
  bool together = false;           // both games were in the room when last seen from inside
  long serial = 0;                 // which record this is, for answers that come later
};

// Why a player's last play did not count.
struct UncountedReason {
  std::string why;  // said of them by name
  std::string own;  // said to them
  long news = 0;
};

// One song the room chose.
struct RoomStage {
  std::string title;
  bool missing = false;  // this game hasn't the song
  bool mine = false;     // this game's pick
  bool started = false;
};
struct RoomPicking {
  std::string title, difficulty;
  int meter = 0;
};
struct CalledOff {
  std::string title;
  bool mine = false;
};
struct SignedOutMatch {
  std::string id, username;
  std::optional<double> back_by;  // the game clock by which the player may be back
};

// What the live match keeps while the game runs (a re-run of the scripts keeps it).
struct LiveState {
  std::optional<CurrentMatch> current;
  long serials = 0;
  std::optional<MoneyMatchView> result;  // the decided match to show
  bool result_shown = false;
  // Counted plays: song number to the usernames (lower case) whose play heard here counted.
  std::map<int, std::set<std::string>> linked;
  std::optional<int> counted_song;
  std::map<std::string, UncountedReason, std::less<>> uncounted;  // username in lower case
  long news_count = 0;
  int songs_over = 0;
  bool update_heard = false;
  // Song selection's strip: the news it said and the turns its reasons take.
  StripSaid strip_said;
  StripTurns strip_turns;
  long strips = 0;  // every strip loaded has an identity of its own
  // Side-by-side turns.
  struct Turn {
    std::string id;
    int song = 0;
    double since = 0;
  };
  std::optional<Turn> turn;
  struct Picked {
    double at = 0;
    PlayerNumber side = PlayerNumber::P1;
  };
  std::optional<Picked> picked;
  bool applying = false;
  // The online room.
  bool needs_update = false;
  std::optional<RoomStage> stage;
  std::optional<RoomPicking> picking;
  std::optional<CalledOff> called_off;
  int aborts = 0;
  // The last turn the Play Together screen sent the players on to song selection for; a new
  // join of the match, and the card sending a game back to the room, clear it.
  std::string forwarded;
  std::optional<SignedOutMatch> signed_out;
  std::string screen, previous_screen;
  // The name of the song selection that keeps a side's Start from the game, while it is up.
  std::string keeps_free;
};
LiveState& LiveOf(const MoneyMatchContext& cx);

// What the script holds, afresh after a re-run: the ranked problems as last asked, and whether
// the options were asked for the clocks.
struct LiveScript {
  std::vector<std::string> problems;
  std::optional<double> problems_at;
  bool options_asked = false;
};
LiveScript& LiveScriptOf(const MoneyMatchContext& cx);
void ForgetLiveScript(const MoneyMatchContext& cx);

// ---- The match played here
const MoneyMatchView* Current(const MoneyMatchContext& cx);
bool InRoom(const MoneyMatchContext& cx);
bool Live(const MoneyMatchContext& cx);
// An online match whose room this game is out of while its view is still live.
bool OutOfRoom(const MoneyMatchContext& cx);
// What the footer's corner says under a side: a name, empty text, or nothing (its own name).
std::optional<std::string> FooterName(const MoneyMatchContext& cx, PlayerNumber pn);
// "Judging", "Life" or "Pad" when a machine setting keeps every play here from counting.
std::optional<std::string> MachineProblem(const MoneyMatchContext& cx);
const std::vector<std::string>& RankedProblems(const MoneyMatchContext& cx);
std::optional<std::string> PlayProblem(const MoneyMatchContext& cx);
// What a stored view means here; called for every stored view.
void Follow(const MoneyMatchContext& cx, const MoneyMatchView& match);
void Finish(const MoneyMatchContext& cx, const MoneyMatchView& match);
void Done(const MoneyMatchContext& cx);
// How many songs both players have played (the current view when none is given).
int SongsPlayed(const MoneyMatchContext& cx, const MoneyMatchView* match = nullptr);
void RankedMode(const MoneyMatchContext& cx);

// ---- Counted plays and results
// One play's answer as the client passed it on (untrusted), for the side that played.
void HeardPlay(const MoneyMatchContext& cx, const std::string& player, const Value& answer);
void SongOver(const MoneyMatchContext& cx);
void SeeSkipped(const MoneyMatchContext& cx);

struct UncountedEntry {
  std::string username, name, why, own;
  bool mine = false;
  long news = 0;
};
std::vector<UncountedEntry> Uncounted(const MoneyMatchContext& cx, const MoneyMatchView* match);
// The standing box's line, or nothing.
std::optional<std::string> Note(const MoneyMatchContext& cx, const MoneyMatchView* match);

struct StripItem {
  std::string key;  // the username, or "both"
  long news = 0;
  std::optional<std::string> name;
  // The item's words with the name given (the strip may shorten it).
  std::function<std::string(std::string_view name)> text;
};
std::vector<StripItem> StripWhy(const MoneyMatchContext& cx);

int SongsScored(const MoneyMatchContext& cx, const MoneyMatchView* match);
struct SongAndCount {
  int song = 1, songs = 1;
};
SongAndCount SongNumber(const MoneyMatchContext& cx, const MoneyMatchView* match);
bool PlaysOnTheirWay(const MoneyMatchContext& cx);
bool ResultsWaiting(const MoneyMatchContext& cx, const MoneyMatchView* match);
bool ResultDue(const MoneyMatchContext& cx);
bool Showing(const MoneyMatchContext& cx);

// ---- Side-by-side turns and ranked rules
bool LocalLive(const MoneyMatchContext& cx);
std::optional<int> LocalSong(const MoneyMatchContext& cx, const MoneyMatchView* match = nullptr);
struct LocalTurnInfo {
  int song = 1, songs = 1;
  std::optional<PlayerNumber> side;
  std::string username;
  double left = 0;
};
std::optional<LocalTurnInfo> LocalTurn(const MoneyMatchContext& cx);
void Picked(const MoneyMatchContext& cx);
std::optional<double> ReadyLeft(const MoneyMatchContext& cx);
PlayerNumber ChartSide(const MoneyMatchContext& cx);
std::optional<double> KeepRankedRules(const MoneyMatchContext& cx, bool song);
std::optional<double> ApplyRules(const MoneyMatchContext& cx, bool song = false);
bool ConfirmsOnSongSelect(const MoneyMatchContext& cx);
// The shared ranked option rules (moneymatch/ranked_options.*) on the match's options; the
// speed moved is remembered with the system's keeps, so the results put it back.
void KeepNotes(const MoneyMatchContext& cx, PlayerNumber pn);
std::optional<double> PlayOnMMod(const MoneyMatchContext& cx, PlayerNumber pn);

// ---- The online room
struct PlayResult {
  bool ok = false;
  std::string error;  // a whole sentence
};
PlayResult Play(const MoneyMatchContext& cx, const std::string& id, const std::string& username);
void RoomChanged(const MoneyMatchContext& cx);
void RejoinTick(const MoneyMatchContext& cx);
bool RejoinNow(const MoneyMatchContext& cx);
bool Rejoining(const MoneyMatchContext& cx);
bool Checking(const MoneyMatchContext& cx);
bool Elsewhere(const MoneyMatchContext& cx);
bool NeedsUpdate(const MoneyMatchContext& cx);
bool RoomTooOld(const MoneyMatchContext& cx);
std::optional<double> SignedOutLeft(const MoneyMatchContext& cx, std::string_view id,
                                    std::string_view username);
bool ServerPicks(const MoneyMatchView& match);
std::string PickerName(const MoneyMatchContext& cx, const MoneyMatchView& match);
bool PickTurn(const MoneyMatchContext& cx);
bool PickNext(const MoneyMatchContext& cx);
bool ScoresComing(const MoneyMatchContext& cx);
std::optional<std::string> MissingPick(const MoneyMatchContext& cx);
std::optional<int> NotSharedLeft(const MoneyMatchContext& cx);
void UpdatePicker(const MoneyMatchContext& cx);
bool PicksOnSongSelect(const MoneyMatchContext& cx);
bool ControlsElsewhere(const std::vector<PlayerNumber>& held,
                       const std::vector<PlayerNumber>& ours);

// The body of a pick: the song's file digest, the chart's steps type and difficulty, and its
// hash where the song has more than one chart of that kind.
struct MoneyMatchPick {
  std::string song, steps_type, difficulty;
  std::optional<std::string> chart;
  nlohmann::json Body() const;
};
std::optional<MoneyMatchPick> PickOf(const MoneyMatchContext& cx, const Song* song,
                                     const Steps* chart);
using PickDone = std::function<void(bool ok, const MoneyMatchView* match, std::string error)>;
void Pick(const MoneyMatchContext& cx, const Song* song, const Steps* chart, PickDone done);
void SongSelected(const MoneyMatchContext& cx);
void StagePlayed(const MoneyMatchContext& cx);
void StageAborted(const MoneyMatchContext& cx);
void ScreenChanged(const MoneyMatchContext& cx, const std::string& name);

// Defines what the results, gameplay, song selection and the options ask of the match played
// here (a load step's piece).
void DefineLiveSeams(const MoneyMatchContext& cx);

// Keeps the store's own record of the match played here in step (its id, and whether it is
// live here) after every change of it.
void SyncStore(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
