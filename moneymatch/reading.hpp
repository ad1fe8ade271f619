#pragma once
// How the model learns of each player's matches: the realtime socket's news, the answers to
// what the game asks, and each player's whole list read now and then (polled by the service
// ticker four times a second). Every request of the model goes through `ModelRequest`, which
// takes a sample of the service's clock from each answer's Date header.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "moneymatch/context.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/views.hpp"
#include "platform/api_envelope.hpp"

namespace qlv {
class HttpTransfer;
}

namespace qlv::moneymatch {

// Messages the model sends.
inline constexpr const char* kMoneyMatchChanged = "QLVMoneyMatchChanged";  // after every kept view
inline constexpr const char* kMoneyMatchNotice = "QLVMoneyMatchNotice";    // {Kind, Username, Id}

// What a notice carries beside its parameters.
enum class NoticeKind { Challenge, Approve, Ready };
inline constexpr EngineNames<NoticeKind, 3> kNoticeKindNames{{{
    {NoticeKind::Challenge, "Challenge"},
    {NoticeKind::Approve, "Approve"},
    {NoticeKind::Ready, "Ready"},
}}};
struct MoneyMatchNotice {
  NoticeKind kind = NoticeKind::Challenge;
  std::string username;
  std::string id;
};

// What the reads keep (all of it outlasts a re-run of the scripts).
struct ReadingState {
  // Username in lower case to match id to the game clock at which the socket last told of it.
  std::map<std::string, std::map<std::string, double, std::less<>>, std::less<>> told;
  std::map<std::string, double, std::less<>> polled;  // username in lower case: last list asked
  std::set<std::string, std::less<>> loaded;          // usernames read once successfully
  std::set<std::string, std::less<>> noticed;         // "id|username|needs|song" said
  bool busy_polling = false;                          // a read started by Poll is on its way
  bool watching = false;                              // the matches screen's card asks fast reads
  std::optional<bool> said_live;                      // the client's live switch as last set
  // The poll read under way: its transfer, the token it carries and its number.
  std::shared_ptr<HttpTransfer> poll_transfer;
  std::string poll_token;
  long poll_serial = 0;
};
ReadingState& ReadingOf(const MoneyMatchContext& cx);

// A path part with every byte but the unreserved ones percent-encoded.
std::string PathPart(std::string_view text);

// done(ok, data, error, status).
using ModelDone = std::function<void(bool ok, const nlohmann::json& data,
                                     const std::optional<ApiError>& error, int status)>;
// Sends one request with the player's sign-in (body none sends no body at all); the Date of an
// answer that carries one gives a clock sample. `cancelled` is told when the platform cancels.
std::shared_ptr<HttpTransfer> ModelRequest(const MoneyMatchContext& cx, const PlayerHere& player,
                                           const std::string& method, const std::string& path,
                                           std::optional<nlohmann::json> body, ModelDone done,
                                           std::function<void()> cancelled = {});

// The match an answer carries: `data.match` when that is an object, else `data` with an id.
std::optional<MoneyMatchView> MatchIn(const nlohmann::json& data);

// Stores one view for a player; `asked` is the game clock at which the answer was asked for,
// none for the socket's news. An answer older than the socket's news of the match (while the
// player's socket is ready) is left out.
void Keep(const MoneyMatchContext& cx, std::string_view username, MoneyMatchView match,
          std::optional<double> asked = std::nullopt);
// The socket's news of one match for an account (its data as it came).
void Heard(const MoneyMatchContext& cx, const std::string& username, const nlohmann::json& data);

using ReadDone = std::function<void(bool ok, const std::optional<ApiError>& error)>;
// Reads a player's list.
void Load(const MoneyMatchContext& cx, const PlayerHere& player, ReadDone done = {});
// Load for every player here; done(none failed, the first error) once all have answered.
void LoadAll(const MoneyMatchContext& cx, ReadDone done = {});
// Reads one match as the player sees it; done(found, error).
void Read(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
          ReadDone done = {});
// Read for every player here with a view of the match; done(true) once all answered,
// done(false) at once when nobody here has one.
void ReadAll(const MoneyMatchContext& cx, const std::string& id, ReadDone done = {});

// Whether any match is live here: the match played here, or any stored view of a player here.
bool AnyLive(const MoneyMatchContext& cx);
// The seconds between two reads of a player's list, by the socket and the screen.
double PollInterval(bool socket_ready, bool matches_screen, bool watching, bool loaded);
// Called every 0.25 s by the service ticker.
void Poll(const MoneyMatchContext& cx);
// The matches screen's card waits on a change (fast reads), or no longer does.
void SetWatching(const MoneyMatchContext& cx, bool watching);

// The model's listeners: a sign-out ends the poll read it carried.
void InstallReading(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
