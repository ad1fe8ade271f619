#pragma once
// The local test service: the online service's API as the game uses it, served over HTTP and
// WebSocket, plain or over TLS, on 127.0.0.1 only, on a port chosen as it starts, from a thread of
// its own. Its store is in memory, or in a folder. Tests and scenarios start it in-process, point
// the service address at `url()` and play the phone's part through `approve`, `deny` and `expire`.
// docs/local-service.md lists its endpoints.
//
// Every answer is the API's envelope {success, data, meta, error {code, message, details}}.
// Endpoints are routes by method and path under "/api/v1/"; later subsystems add theirs with
// `route`.
//
// A test tool: its library (qlv_local_service) is linked by the tests, the benchmarks and the
// scenario runner; the host's library carries no server.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qlv::tests {

class AccountPagesService;
class OutsideEventService;
class MoneyMatchService;
class RankingsService;
class RemoteProfileService;
class RemoteProfileUploads;

class LocalService {
 public:
  struct Request {
    std::string method;
    std::string path;   // after "/api/v1/", without the query
    std::string query;  // after "?", as sent
    std::string body;
    std::optional<std::string> token;     // from "Authorization: Bearer ..."
    std::optional<std::string> username;  // the token's account, when the token is valid
    bool tls = false;                     // it came over TLS
    std::string header(const std::string& name) const;
    // A parameter of the query as sent ("" when it is not there).
    std::string param(const std::string& key) const;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  struct Answer {
    int status = 200;
    nlohmann::json body;  // the envelope
    // Bytes sent as they are, with their content type, in place of the envelope (a file).
    std::optional<std::string> raw{};
    std::string content_type{};
    // Headers added to the answer (ETag, Cache-Control); a 304 is sent with no body at all.
    std::vector<std::pair<std::string, std::string>> headers{};
    // The connection is closed with no answer at all, after the handler did its part.
    bool hang_up = false;
    // A raw body's whole length is announced, but the connection closes after this many of its
    // bytes: a download cut short.
    std::optional<std::size_t> cut_after{};
  };
  // A route's handler runs on the service's thread with the store locked.
  using Handler = std::function<Answer(const Request& request)>;

  // An account of the service.
  struct Account {
    std::string username;
    std::string display_name;
    nlohmann::json features = nlohmann::json::object();  // key -> true
  };

  // How the next answers on a path misbehave, for tests of untrusted answers.
  struct Fault {
    double delay_seconds = 0;
    std::optional<std::string> raw_body{};  // sent in place of the envelope
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers{};  // added to the answer
    // The answer is held back until `release` lets it go: a scenario pictures the game while
    // it waits, whatever the real clock does meanwhile.
    bool held = false;
    // With `held`: the request itself waits, not yet handled, so nothing it would change at the
    // service (a room's stage, the news on the sockets) has happened until it is let go.
    bool unread = false;
    std::string method{};  // the requests it is for ("POST"); empty: every method
  };

  // Starts serving on 127.0.0.1 at a free port. With a folder, the store (accounts and their
  // features, sessions, the configuration's features, sign-in passes) is read from its
  // "store.json" and written there after every change, so a second run finds the sessions of the
  // first; a store file that does not read is left as it is and the store stays in memory.
  // The codes and tokens it makes are random, or, with a seed, the same on every run; with a
  // port, it serves there when that port is free (a scenario's pictures show its sign-in codes
  // and the approval page's address).
  explicit LocalService(std::filesystem::path folder = {},
                        std::optional<std::uint64_t> seed = std::nullopt, unsigned short port = 0);
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  // "http://127.0.0.1:<port>" (the service address a client is given).
  std::string url() const;
  // "https://127.0.0.1:<port>": the same port over TLS, whose answers name "https://" and
  // "wss://" addresses. Its certificate (PEM), made as the service started, is trusted by a
  // client only when handed it (`Host::trust_certificate`).
  std::string tls_url() const;
  const std::string& certificate() const;
  unsigned short port() const;

  // ---- the store (each call safe from any thread)
  void add_account(Account account);
  void set_feature(const std::string& username, const std::string& key, bool on);
  // The service's configuration's features (multiplayer_lan, ...).
  void set_config_feature(const std::string& key, bool on);
  // The phone's part: approve a pending code as that account, deny it, or let it expire.
  // False when no such code is pending.
  bool approve(const std::string& user_code, const std::string& username);
  bool deny(const std::string& user_code);
  bool expire(const std::string& user_code);
  // The user codes waiting for approval, oldest first.
  std::vector<std::string> pending_codes() const;
  // The service's clock, for every answer's Date and every time the service writes: the real
  // clock, or (`FixClock` with a time) one that stands still there, so that a run's countdowns
  // read the same every time it runs. For the whole process, as the service's threads read it.
  static void FixClock(std::optional<std::time_t> at);
  static std::time_t ClockNow();
  // Seconds a new code lives (600 by default).
  void set_code_lifetime(double seconds);
  // A session of the account as though a code had been approved for it; its token.
  std::string sign_in(const std::string& username, bool keep = false);
  // Ends every session of the token (its next request gets SESSION_INVALID).
  void invalidate(const std::string& token);
  // The tokens of the account's live sessions.
  std::vector<std::string> sessions_of(const std::string& username) const;
  // More than `count` requests of one client within `seconds` get RATE_LIMITED; 0: no limit.
  void set_rate_limit(int count, double seconds);
  void set_fault(const std::string& path, Fault fault);
  // Sends the answers held back on the path and takes its fault away; `clear_faults` sends
  // every answer held back.
  void release(const std::string& path);
  void clear_faults();
  // Answers held back now, on the path (empty: on every path).
  int held(const std::string& path = {}) const;
  // The oldest game version served ("2.0.0"; empty: every version): a request whose
  // "X-Client-Version" is older, or that names none, gets UPDATE_REQUIRED (426).
  void set_min_version(const std::string& version);
  // The plays the account submitted ("scores"), as sent, oldest first.
  std::vector<nlohmann::json> plays_of(const std::string& username) const;
  // Requests answered so far, by path.
  int requests_to(const std::string& path) const;
  // Takes the service down (its port refuses every connection, and a connection kept open is
  // closed at its next request) or brings it back on the same port; returns once done.
  void set_down(bool down);

  // ---- the realtime socket ("realtime?token=...")
  // Sends an event {type, data} on every realtime socket of the account.
  void push(const std::string& username, const std::string& type, nlohmann::json data);
  // The frames the account's sockets sent, as JSON texts, oldest first.
  std::vector<std::string> frames_from(const std::string& username) const;
  // Open realtime sockets of the account.
  int sockets_of(const std::string& username) const;
  // Ends every realtime socket of the account abruptly (no close frame), as a broken network.
  void drop_sockets(const std::string& username);
  // Closes them with a close code.
  void close_sockets(const std::string& username, int code);

  // ---- Match rooms ("rooms/<id>?token=...", WebSocket): as a game joins, every game in the
  // room hears "room:lobby" {devices [{name: username}]}.
  // Sends an event {type, data} to every game in the room.
  void room_push(const std::string& room, const std::string& type, nlohmann::json data);
  // Closes every connection to the room with a close code.
  void close_room(const std::string& room, int code);
  // Open connections to the room.
  int room_sockets(const std::string& room) const;
  // What a played song did for a money match: the "money_match" of the play's answer, null
  // for a play of no match (the money matches set it; it runs with the store locked).
  void on_money_play(
      std::function<nlohmann::json(const std::string& username, const nlohmann::json& play)>
          answer);
  // What a played song did at the outside services: members added to the play's answer (the
  // outside event sets them; it runs with the store locked). An object, or null for nothing.
  void on_outside_play(
      std::function<nlohmann::json(const std::string& username, const nlohmann::json& play)>
          answer);
  // A member of the configuration ("config") besides its address and features, or none again
  // for null.
  void set_config(const std::string& key, nlohmann::json value);

  // ---- Online play-together rooms ("play/rooms"): a device the room has not heard this long
  // is dropped from it (10 s by default), for the rooms opened from now on; the lines the rooms
  // logged (frames dropped and why, devices dropped), oldest first.
  void set_play_room_silent_ms(double ms);
  std::vector<std::string> play_room_log() const;
  // How the rooms misbehave from now on: `Refuse`, opening a room gets no answer at all (the
  // connection closes); `Gone`, the rooms stay listed but each room's socket is NOT_FOUND, as a
  // room the service closed after the list was read.
  enum class PlayRoomsFault { None, Refuse, Gone };
  void set_play_rooms_fault(PlayRoomsFault fault);

  // ---- play links: what a link "/s/<id>" names ("play/links/<id>"), its song's archive
  // ("play/songs/<id>/archive") and a sign-in pass redeemed for a pending code
  // ("play/passes/redeem").
  struct PlayLink {
    std::string id;
    std::string title, subtitle, artist, pack;
    std::string folder;  // the song's folder in its pack
    std::string steps_type = "dance-single";
    std::string difficulty = "Hard";
    int meter = 9;
    bool chosen = false;  // the named chart is gone; this one was taken
    std::string style = "single";
    std::string game = "dance";
    bool players_only = false;  // only signed-in players may follow it
    std::string min_version{};  // the oldest game version that may play it
    std::string archive{};      // the song's ZIP archive
    std::string song_url{};
  };
  void add_play_link(PlayLink link);
  // A pass that signs its account in once.
  void add_pass(const std::string& pass, const std::string& username);

  // Adds or replaces the route of a method and path ("me", "auth/device"); a path ending in
  // "/*" serves every path under it.
  void route(const std::string& method, const std::string& path, Handler handler);

  // Envelopes.
  // A query's text unescaped ("%2F", "+"); the value of a key of a query, unescaped, nothing
  // when it isn't there.
  static std::string Unescape(const std::string& text);
  static std::optional<std::string> QueryParam(const std::string& query, const std::string& key);
  static Answer Ok(nlohmann::json data, std::optional<nlohmann::json> meta = std::nullopt);
  static Answer Fail(int status, const std::string& code, const std::string& message,
                     std::optional<nlohmann::json> details = std::nullopt);

  // The money matches it serves (tests/support/money_match_service.hpp).
  MoneyMatchService& money_matches();
  // The rankings it serves (tests/support/rankings_service.hpp).
  RankingsService& rankings();
  // The profiles it keeps for accounts (tests/support/remote_profile_service.hpp).
  RemoteProfileService& remote_profiles();
  // Their upload (tests/support/remote_profile_uploads.hpp).
  RemoteProfileUploads& remote_uploads();
  // The account pages' pairing and outside links (tests/support/account_pages_service.hpp).
  AccountPagesService& account_pages();
  // The outside event, its score service's replies and the outside boards
  // (tests/support/outside_event_service.hpp).
  OutsideEventService& outside_event();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<MoneyMatchService> money_;
  std::unique_ptr<RankingsService> rankings_;
  std::unique_ptr<RemoteProfileService> remote_;
  std::unique_ptr<RemoteProfileUploads> uploads_;
  std::unique_ptr<AccountPagesService> pages_;
  std::unique_ptr<OutsideEventService> outside_;
};

}  // namespace qlv::tests
