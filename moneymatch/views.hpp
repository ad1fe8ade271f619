#pragma once
// One money match as the service shows it to one player (`MoneyMatchView`), read once from the
// service's untrusted JSON into typed fields, and the questions about a match that need nothing
// but the view itself. A view is stored as received; the model changes it only where a play's
// answer or a decision says so.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "look/money_words.hpp"
#include "platform/engine_names.hpp"

namespace qlv::moneymatch {

// The nine states a match passes through; `Unknown` for a view whose state is missing or not
// one of them (neither over nor busy).
enum class MatchState {
  Unknown,
  Challenged,  // the challenge is out; the opponent answers
  Approving,   // accepted; each player approves their own stake
  Open,        // both approved, the stakes held; it goes live by itself
  Live,        // being played
  Settling,    // decided with a winner; the ledger pays out
  Cancelling,  // called off or drawn; the ledger returns both stakes
  Settled,
  Cancelled,
  Declined,
};
inline constexpr EngineNames<MatchState, 9> kMatchStateNames{{{
    {MatchState::Challenged, "challenged"},
    {MatchState::Approving, "approving"},
    {MatchState::Open, "open"},
    {MatchState::Live, "live"},
    {MatchState::Settling, "settling"},
    {MatchState::Cancelling, "cancelling"},
    {MatchState::Settled, "settled"},
    {MatchState::Cancelled, "cancelled"},
    {MatchState::Declined, "declined"},
}}};

// What a match needs of its viewer now, in the order the screens put them first; `Other` for a
// value the game does not know.
enum class MatchNeeds { None, Answer, Approve, Pick, Play, Other };
inline constexpr EngineNames<MatchNeeds, 4> kMatchNeedsNames{{{
    {MatchNeeds::Answer, "answer"},
    {MatchNeeds::Approve, "approve"},
    {MatchNeeds::Pick, "pick"},
    {MatchNeeds::Play, "play"},
}}};
// "answer" 1, "approve" 2, "pick" 3, "play" 4, anything else 5.
int NeedsRank(MatchNeeds needs);

// "local": side by side on this machine; anything else plays online, in the match's room.
enum class MatchMode { Local, Online };
inline constexpr EngineNames<MatchMode, 2> kMatchModeNames{{{
    {MatchMode::Local, "local"},
    {MatchMode::Online, "online"},
}}};

// Which score decides: "ex", else "itg".
enum class MatchScoring { Itg, Ex };
inline constexpr EngineNames<MatchScoring, 2> kMatchScoringNames{{{
    {MatchScoring::Itg, "itg"},
    {MatchScoring::Ex, "ex"},
}}};

// How a match ended; `None` before that, `Other` for a word the game does not know.
enum class MatchOutcome {
  None,
  Won,
  Draw,
  Forfeit,
  Declined,
  Withdrawn,
  Unapproved,
  Unanswered,
  Expired,
  Refused,
  NoShow,
  NoSongs,
  Other,
};
inline constexpr EngineNames<MatchOutcome, 11> kMatchOutcomeNames{{{
    {MatchOutcome::Won, "won"},
    {MatchOutcome::Draw, "draw"},
    {MatchOutcome::Forfeit, "forfeit"},
    {MatchOutcome::Declined, "declined"},
    {MatchOutcome::Withdrawn, "withdrawn"},
    {MatchOutcome::Unapproved, "unapproved"},
    {MatchOutcome::Unanswered, "unanswered"},
    {MatchOutcome::Expired, "expired"},
    {MatchOutcome::Refused, "refused"},
    {MatchOutcome::NoShow, "no_show"},
    {MatchOutcome::NoSongs, "no_songs"},
}}};

// The viewer's side: which of the two side fields is theirs.
enum class MatchRole { Challenger, Opponent };

// `code`, `name`, `symbol`, `scale` and `decimals`, as the look writes amounts in it.
using MoneyMatchCurrency = MoneyMatch::Currency;

struct MoneyMatchSide {
  std::string username;  // empty once the account was deleted
  bool approved = false;
  bool update_game = false;  // their last play was refused: their game is too old
  std::string rejoin_by;     // online: back in the room by then, or forfeit
};

struct MoneyMatchPlayedSong {
  int number = 0;
  std::string title;
  // Username to the play's deciding score, in hundredths of a percent; empty: no counted play.
  std::map<std::string, double> scores;
};

struct MoneyMatchTotal {
  double score = 0;  // the deciding total, hundredths of a percent
  double other = 0;  // the other scoring's total, the tie-break
};

// The time fields of a view, ISO 8601 texts on the service's clock (empty when absent).
struct MoneyMatchTimes {
  std::string created_at, agreed_at, live_at, ended_at;
  std::string challenge_expires_at, approval_expires_at;
  std::string start_by, pick_by, decide_at, expires_at;
};

struct MoneyMatchView {
  std::string id;
  MatchState state = MatchState::Unknown;
  MatchMode mode = MatchMode::Online;
  MatchRole you = MatchRole::Challenger;
  MatchNeeds needs = MatchNeeds::None;
  std::string approve_url;  // this viewer's approval page (carries its code: never logged)
  std::string refusal;      // the ledger's code for this viewer's own refused stake
  MoneyMatchSide challenger, opponent;
  MoneyMatchCurrency currency;
  std::int64_t stake_minor = 0;
  std::optional<std::int64_t> payout_minor;  // absent: the stake
  MatchScoring scoring = MatchScoring::Itg;
  int songs = 1;
  std::optional<int> song;  // online: the song being played or next
  std::string picker;       // online: whose pick; empty when the service picks
  std::string winner;       // a username (the service may send an object with one)
  MatchOutcome outcome = MatchOutcome::None;
  bool unpaid = false;  // decided, but both stakes went back
  std::vector<MoneyMatchPlayedSong> played;
  // Keyed as the service spells the username, or in lower case: readers try both (`TotalOf`).
  std::map<std::string, MoneyMatchTotal> totals;
  std::string room_url;
  MoneyMatchTimes times;

  // The viewer's own side, and the other.
  const MoneyMatchSide& own() const { return you == MatchRole::Opponent ? opponent : challenger; }
  const MoneyMatchSide& other() const { return you == MatchRole::Opponent ? challenger : opponent; }
};

// A view from the service's JSON (an answer's or the socket's): nothing unless it is an object
// with a text `id`. Fields of the wrong kind read as absent.
std::optional<MoneyMatchView> ReadView(const nlohmann::json& data);
// A currency from its JSON object (an answer's or the options'); fields of the wrong kind read
// as absent.
MoneyMatchCurrency ReadCurrency(const nlohmann::json& data);
// A whole number of minor units from a number or a decimal text; nothing otherwise.
std::optional<std::int64_t> ReadMinor(const nlohmann::json& value);

// "settling", "settled", "cancelling", "cancelled" or "declined"; false for no view.
bool Over(const MoneyMatchView* match);
// "approving", "open", "live", "settling" or "cancelling": the service lets neither player
// send or accept another challenge meanwhile.
bool BusyState(MatchState state);
bool Unpaid(const MoneyMatchView* match);
// A username without regard to letter case (ASCII), as the model keys its stores.
std::string Lower(std::string_view text);
bool SameName(std::string_view a, std::string_view b);
// A player's running total: by the username as given, then in lower case.
const MoneyMatchTotal* TotalOf(const MoneyMatchView& match, std::string_view username);

// For each player (challenger, then opponent) missing a counted play of a song that has at
// least one score: the songs they miss, in the match's order. Players missing none are left
// out.
struct MissedSong {
  int number = 0;
  std::string title;
};
struct MissedSongs {
  std::string username;
  std::vector<MissedSong> songs;
};
std::vector<MissedSongs> Missed(const MoneyMatchView& match);

}  // namespace qlv::moneymatch
