/*
 * Plays the money-match side of a local test server: it keeps matches in memory, answers the
 * game's HTTP requests about them and pushes news of changes to both players. Requests come
 * through the routes set up in the constructor, submitted plays through the `on_money_play` hook,
 * and the remaining steps through the public methods a test calls. These three ways in lead to the
 * same `Impl`, whose one mutex guards the matches, friends, balances, currency and clocks. A match
 * goes from challenged to approving, open, live and settling to settled; a draw or a cancel goes
 * through cancelling to cancelled, while a decline or a withdrawal ends it at once.
 */
#include "tests/support/money_match_service.hpp"

#include <chrono>
#include <ctime>

#include "platform/json.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {
namespace {

using nlohmann::json;
using Answer = LocalService::Answer;

// An ISO 8601 time on the service's clock, `ahead` seconds from now.
std::string Iso(double ahead = 0) {
  // The offset is cast to whole milliseconds because a duration counted in doubles would not give
  // a time point that `to_time_t` accepts; 1.5 seconds becomes 1500 ms.
  const auto now = std::chrono::system_clock::from_time_t(LocalService::ClockNow()) +
                   std::chrono::milliseconds(static_cast<long long>(ahead * 1000));
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // `gmtime_r` fills the caller's own buffer, so threads formatting times together do not
  // overwrite each other as they could with `gmtime`.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Undoes percent-encoding in one path segment: "mm%2D1" becomes "mm-1". A percent sign without two
// hex digits after it is kept as it stands, and a plus sign is not turned into a space.
std::string Decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string hex = text.substr(i + 1, 2);
      char* end = nullptr;
      const long c = std::strtol(hex.c_str(), &end, 16);
      // `strtol` stops at the first character it can't use, so the end pointer shows whether both
      // characters were read; "%4z" stops after the 4 and stays literal.
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(c);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Rule refusals share one status and code, so a caller tells them apart by `details.reason`. Extra
// details, such as the stake limits, go beside the reason.
Answer Refuse(const std::string& reason, const std::string& message,
              json details = json::object()) {
  details["reason"] = reason;
  return LocalService::Fail(409, "MATCH_REFUSED", message, details);
}

}  // namespace

struct MoneyMatchService::Impl {
  struct Side {
    std::string username;
    bool approved = false;
  };
  struct Match {
    std::string id;
    // The other methods test this text to decide whether a step is allowed, so a new state has to
    // be weighed in `busy`, `view` and `cancel` too.
    std::string state = "challenged";
    std::string mode = "local";
    Side challenger, opponent;
    std::string currency;
    // Counted in the currency's minor units: with a scale of 2, 500 stands for 5.00.
    std::int64_t stake = 0;
    std::string scoring = "itg";
    int songs = 1;
    std::string outcome, winner;
    std::string token;   // side by side only
    std::string secret;  // in the approval pages' addresses
    // One entry for each song, with its number, title and a `scores` object keyed by username; a
    // player missing from `scores` has not played that song yet.
    json played = json::array();
    json totals = json::object();
    // Each time stays empty until its step happens, and `view` sends the empty text as it is.
    std::string created_at, agreed_at, live_at, ended_at;
    std::string challenge_expires_at, approval_expires_at, expires_at;
    std::vector<std::string> bodies;
    // Online: the song being picked or played, whose pick it is (empty: the service picks),
    // until when, and whether the room has chosen the song.
    int song = 1;
    std::string picker;
    std::string pick_by;
    bool chosen = false;
    std::string chosen_title;
    // The reason the next plays are refused with, first first.
    std::vector<std::string> refusals;
  };

  LocalService& service;
  // The methods of `Impl` don't lock; their callers already hold this mutex. It is not recursive,
  // so a method here that locked it again, or called back into a public locking method, would
  // hang.
  mutable std::mutex mutex;
  Currency currency;
  // A player with no entry counts as having 0. Balances only limit the stake of a challenge;
  // approving, settling and cancelling leave them unchanged.
  std::map<std::string, std::int64_t> balances;
  // Friendship is stored as two ordered pairs, one each way, so a lookup needs only the (asker,
  // other) pair.
  std::set<std::pair<std::string, std::string>> friends;
  // The three keys must stay present even when a clock is unset, in which case the value is null:
  // `pick_seconds` reads its key through a const reference, which can't add a missing one.
  json clocks = json{{"pick_seconds", 120}, {"ready_seconds", 90}, {"rejoin_seconds", 60}};
  std::map<std::string, Match> matches;
  // Creation order has to be kept apart from the map, which sorts ids as text and would put
  // "mm-10-..." before "mm-2-...".
  std::vector<std::string> order;
  int made = 0;

  explicit Impl(LocalService& s) : service(s) {}

  // A match counts from the moment it is accepted until it is settled or cancelled. An unanswered
  // challenge does not, so a player may have several of those open at once.
  bool busy(const std::string& username) const {
    for (const auto& [id, m] : matches)
      if ((m.challenger.username == username || m.opponent.username == username) &&
          (m.state == "approving" || m.state == "open" || m.state == "live" ||
           m.state == "settling" || m.state == "cancelling"))
        return true;
    return false;
  }

  // Builds the match as one player sees it, and null for anyone else. Callers use that null as the
  // membership test, so it must stay the answer for strangers.
  json view(const Match& m, const std::string& viewer) const {
    const bool challenger = m.challenger.username == viewer;
    if (!challenger && m.opponent.username != viewer) return nullptr;
    const Side& own = challenger ? m.challenger : m.opponent;
    json v{
        {"id", m.id},
        {"state", m.state},
        {"mode", m.mode},
        {"you", challenger ? "challenger" : "opponent"},
        {"challenger", {{"username", m.challenger.username}, {"approved", m.challenger.approved}}},
        {"opponent", {{"username", m.opponent.username}, {"approved", m.opponent.approved}}},
        {"currency",
         {{"code", currency.code},
          {"name", currency.name},
          {"symbol", currency.symbol},
          {"scale", currency.scale}}},
        {"stake_minor", std::to_string(m.stake)},
        {"scoring", m.scoring},
        {"songs", m.songs},
        {"played", m.played},
        {"totals", m.totals},
        {"created_at", m.created_at},
        {"agreed_at", m.agreed_at},
        {"live_at", m.live_at},
        {"ended_at", m.ended_at},
        {"challenge_expires_at", m.challenge_expires_at},
        {"approval_expires_at", m.approval_expires_at},
        {"expires_at", m.expires_at}};
    if (m.state == "challenged" && !challenger) v["needs"] = "answer";
    if (m.state == "approving" && !own.approved) v["needs"] = "approve";
    if (m.state == "live") v["needs"] = "play";
    // The general "play" set just before is replaced by "pick" for the player whose turn it is,
    // until the song is chosen; the other player keeps "play".
    if (m.state == "live" && m.mode == "online") {
      v["song"] = m.song;
      if (!m.picker.empty()) v["picker"] = m.picker;
      if (!m.pick_by.empty()) v["pick_by"] = m.pick_by;
      if (!m.chosen && m.picker == viewer) v["needs"] = "pick";
    }
    // The link carries the viewer's own name after the match's secret, so the two players get
    // different links. It disappears once both have approved or the match has ended.
    if (m.state == "challenged" || m.state == "approving")
      v["approve_url"] = service.url() + "/approve/" + m.id + "?code=" + m.secret + "-" + viewer;
    if (!m.outcome.empty()) v["outcome"] = m.outcome;
    if (!m.winner.empty()) v["winner"] = m.winner;
    if (m.mode == "online") v["room"] = {{"url", room_url(m.id)}};
    return v;
  }

  // The match's room, on the service's own host.
  std::string room_url(const std::string& id) const {
    std::string url = service.url() + "/api/v1/rooms/" + id;
    return url.replace(0, 4, "ws");
  }

  // Falls back to 120 when the clock was unset with a null, so an online match still gets a pick
  // deadline.
  double pick_seconds() const {
    const json& p = clocks["pick_seconds"];
    return p.is_number() ? p.get<double>() : 120;
  }

  // Song `song` of an online match comes up: the challenger picks the odd songs, the opponent
  // the even ones, within the pick time.
  void next_pick(Match& m, int song) {
    m.song = song;
    m.picker = song % 2 == 1 ? m.challenger.username : m.opponent.username;
    m.pick_by = Iso(pick_seconds());
    m.chosen = false;
    m.chosen_title.clear();
  }

  // The room's stage, told to every game in it; both games go through the options for the song.
  void stage(const Match& m, const std::string& phase) {
    service.room_push(m.id, "room:stage",
                      {{"phase", phase},
                       {"title", m.chosen_title},
                       {"song_match", "found"},
                       {"options_flow", true}});
  }

  // Counts songs, not points. `heard_play` takes this count plus one as the number of the player's
  // next song, which relies on scores being filled in from song 1 without gaps.
  int scored(const Match& m, const std::string& username) const {
    int n = 0;
    for (const json& p : m.played)
      if (p["scores"].contains(username)) ++n;
    return n;
  }

  // Songs are found by number, so the second player's score joins the entry made by the first.
  // Scores of 9650 and 9800 leave a total of 19450 under "score" and half of that, 9725, under
  // "other".
  void add_score(Match& m, const std::string& username, int song, double score) {
    json* entry = nullptr;
    for (json& p : m.played)
      if (p["number"] == song) entry = &p;
    if (!entry) {
      m.played.push_back(
          {{"number", song},
           {"title", m.chosen_title.empty() ? "Song " + std::to_string(song) : m.chosen_title},
           {"scores", json::object()}});
      // The address is taken only after the append, since growing the array may move its elements.
      entry = &m.played.back();
    }
    (*entry)["scores"][username] = {{"score", score}};
    json& total = m.totals[username];
    // A player's first score finds a null here, and `value` throws on anything but an object.
    if (!total.is_object()) total = json::object();
    total["score"] = total.value("score", 0.0) + score;
    total["other"] = total.value("other", 0.0) + score / 2;
  }

  // Every song has both players' scores: the higher total wins, equal totals draw.
  void decide(Match& m) {
    // One player short of the full number of songs is enough to leave the match live. With three
    // songs, a player who has finished waits for the other's third score.
    for (const Side* s : {&m.challenger, &m.opponent})
      if (scored(m, s->username) < m.songs) return;
    const double a = m.totals[m.challenger.username].value("score", 0.0);
    const double b = m.totals[m.opponent.username].value("score", 0.0);
    m.ended_at = Iso();
    // A draw names no winner and takes the cancelling path, so `finish` ends it as "cancelled",
    // not "settled".
    if (a == b) {
      m.state = "cancelling";
      m.outcome = "draw";
      return;
    }
    m.state = "settling";
    m.outcome = "won";
    m.winner = a > b ? m.challenger.username : m.opponent.username;
  }

  // What a submitted play does for the player's match: the one it carries (side by side, with
  // its token), else the player's live online match; null for a play of no match.
  json heard_play(const std::string& username, const json& play) {
    std::string id;
    const json* carried = play.contains("money_match") ? &play["money_match"] : nullptr;
    if (carried && carried->is_object()) {
      id = carried->value("id", "");
    } else {
      for (const auto& [mid, m] : matches)
        if (m.mode == "online" && m.state == "live" &&
            (m.challenger.username == username || m.opponent.username == username))
          id = mid;
    }
    if (id.empty()) return nullptr;
    json answer{{"match", id}, {"linked", false}};
    auto it = matches.find(id);
    // An unknown id and a match between other players get the same reason, so the answer does not
    // show which it was.
    if (it == matches.end() || view(it->second, username).is_null()) {
      answer["reason"] = "not_in_match";
      return answer;
    }
    Match& m = it->second;
    answer["state"] = m.state;
    if (m.state != "live") {
      answer["reason"] = "not_live";
      return answer;
    }
    if (m.mode == "local" && (!carried || carried->value("token", "") != m.token)) {
      answer["reason"] = "token_mismatch";
      return answer;
    }
    const json* problems = play.contains("problems") ? &play["problems"] : nullptr;
    std::string reason;
    // A queued refusal goes before the play's own problems and is used up by one play. Plays
    // turned away by the earlier checks leave the queue as it was.
    if (!m.refusals.empty()) {
      reason = m.refusals.front();
      m.refusals.erase(m.refusals.begin());
    } else if (play.value("disqualified", false) ||
               (problems && problems->is_array() && !problems->empty())) {
      reason = "ranked_rules";
    }
    // In a match of three songs, a player with three scores would be at song 4 and is refused,
    // even while the match stays live for the other player.
    const int song = scored(m, username) + 1;
    if (reason.empty() && song > m.songs) reason = "no_song";
    if (!reason.empty()) {
      answer["reason"] = reason;
      answer["totals"] = m.totals;
      return answer;
    }
    const json& score = play["score"];
    // Scores are kept in hundredths of a percent, so 96.5 is stored as 9650; a missing percent
    // counts as 0.
    add_score(m, username, song, score.value("percent", 0.0) * 100);
    const std::string other =
        m.challenger.username == username ? m.opponent.username : m.challenger.username;
    // This player has just reached `song`, so the round is over once the other has as many scores.
    // The results must go out before `next_pick`, which clears the title they carry.
    if (m.mode == "online" && scored(m, other) >= song) {
      stage(m, "results");
      if (song < m.songs) next_pick(m, song + 1);
    }
    decide(m);
    answer["linked"] = true;
    answer["song"] = song;
    answer["totals"] = m.totals;
    answer["state"] = m.state;
    if (!m.winner.empty()) answer["winner"] = m.winner;
    // Sent last, so both views already show the new totals, the next pick and a possible winner.
    tell(m);
    return answer;
  }

  // The picker's pick: the room chooses the song and both games hear it.
  Answer pick(Match& m, const std::string& username, const std::optional<json>& body) {
    if (m.state != "live" || m.mode != "online") return Refuse("not_live", "Not live.");
    if (m.picker != username || m.chosen) return Refuse("not_your_pick", "Not your pick.");
    if (!body || !(*body)["song"].is_string() || !(*body)["steps_type"].is_string() ||
        !(*body)["difficulty"].is_string())
      return LocalService::Fail(400, "BAD_REQUEST", "A pick names its song and chart.");
    m.chosen = true;
    // With the deadline cleared, `view` stops sending `pick_by`, and `chosen` makes a second pick
    // of the same song fail.
    m.pick_by.clear();
    m.chosen_title = "Song " + std::to_string(m.song);
    stage(m, "selected");
    return LocalService::Ok(json{{"match", view(m, username)}});
  }

  // Both players hear the change on their realtime sockets.
  void tell(const Match& m) {
    for (const std::string& who : {m.challenger.username, m.opponent.username})
      service.push(who, "money_matches:match:update", view(m, who));
  }

  // Stores a new match without checking friendship, stake or whether the players are busy; that is
  // left to the caller. A mode other than "local" becomes "online", and a scoring other than "ex"
  // becomes "itg".
  Match& make(const std::string& challenger, const std::string& opponent, const std::string& mode,
              std::int64_t stake, const std::string& scoring, int songs) {
    Match m;
    m.id = "mm-" + std::to_string(++made) + "-" + challenger + "-" + opponent;
    m.mode = mode == "local" ? "local" : "online";
    m.challenger.username = challenger;
    m.opponent.username = opponent;
    m.currency = currency.code;
    m.stake = stake;
    m.scoring = scoring == "ex" ? "ex" : "itg";
    m.songs = songs;
    m.secret = "s" + std::to_string(made * 7919);
    if (m.mode == "local") m.token = "mt-" + std::to_string(made * 104729) + "-side-by-side";
    m.created_at = Iso();
    m.challenge_expires_at = Iso(600);
    order.push_back(m.id);
    // The id is still whole when it serves as the key, because the move happens only in the
    // assignment that follows. The reference stays valid as more matches are added, since a map
    // does not move its elements.
    return matches[m.id] = std::move(m);
  }

  Answer options(const LocalService::Request& r) {
    json friends = json::array();
    // `this->` is needed because the local JSON array hides the member of the same name.
    for (const auto& [a, b] : this->friends) {
      if (a != *r.username) continue;
      const bool is_busy = busy(b);
      json f{{"username", b}, {"online", true}, {"can_challenge", !is_busy}};
      if (is_busy) f["why_not"] = "busy";
      friends.push_back(f);
    }
    auto balance = balances.find(*r.username);
    json data{
        {"currencies",
         json::array({{{"code", currency.code},
                       {"name", currency.name},
                       {"symbol", currency.symbol},
                       {"scale", currency.scale},
                       {"min_stake_minor", currency.min_stake_minor},
                       {"max_stake_minor", currency.max_stake_minor},
                       {"available_minor", balance == balances.end() ? 0 : balance->second}}})},
        {"friends", friends},
        {"modes", json::array({"local", "online"})},
        {"songs", json::array({1, 3})},
        {"scorings", json::array({"itg", "ex"})}};
    // An unset clock is left out of the answer altogether and not sent as null.
    for (const auto& [key, value] : clocks.items())
      if (!value.is_null()) data[key] = value;
    return LocalService::Ok(data);
  }

  Answer challenge(const LocalService::Request& r) {
    const json terms = ParseOutsideJson(r.body);
    if (!terms.is_object())
      return LocalService::Fail(400, "BAD_REQUEST", "A challenge needs terms.");
    const std::string opponent = terms.value("opponent", "");
    const std::string code = terms.value("currency", "");
    const json stake_text = terms.value("stake_minor", json());
    std::int64_t stake = 0;
    // A stake sent as a number is not read and stays 0, which falls below the default minimum of
    // 100; `view` likewise writes the stake as text.
    if (stake_text.is_string())
      stake = std::strtoll(stake_text.get<std::string>().c_str(), nullptr, 10);
    if (!friends.contains({*r.username, opponent}))
      return Refuse(opponent.empty() ? "no_player" : "not_friends", "You are not friends.");
    if (code != currency.code) return Refuse("currency_off", "That currency is off.");
    auto balance = balances.find(*r.username);
    // The upper limit is the smaller of the currency's maximum and the player's balance: with 2000
    // and 1500, stakes up to 1500 pass. The refusal reports this personal limit, not the
    // currency's.
    const std::int64_t most =
        std::min(currency.max_stake_minor, balance == balances.end() ? 0 : balance->second);
    if (stake < currency.min_stake_minor || stake > most)
      return Refuse("stake_out_of_range", "That stake is out of range.",
                    {{"min_stake_minor", currency.min_stake_minor}, {"max_stake_minor", most}});
    if (busy(*r.username)) return Refuse("busy", "You are in a match.", {{"player", *r.username}});
    if (busy(opponent)) return Refuse("busy", "They are in a match.", {{"player", opponent}});
    Match& m = make(*r.username, opponent, terms.value("mode", "online"), stake,
                    terms.value("scoring", "itg"), terms.value("songs", 1));
    tell(m);
    json match = view(m, *r.username);
    // This reply hands the challenger the token that side-by-side plays must carry, as `view`
    // never includes it. An online challenge gets the bare match instead of one wrapped in
    // "match".
    if (m.mode == "local") return LocalService::Ok(json{{"match", match}, {"token", m.token}});
    return LocalService::Ok(match);
  }

  // "money-matches/<id>" and "money-matches/<id>/<verb>".
  Answer per_match(const LocalService::Request& r) {
    std::string rest = r.path.substr(std::string("money-matches/").size());
    std::string verb;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
      verb = rest.substr(slash + 1);
      rest = rest.substr(0, slash);
    }
    // The path is split before decoding, so an encoded slash inside an id can't be taken for the
    // start of the verb. "mm-1-ann-bob/accept" gives the id "mm-1-ann-bob" and the verb "accept".
    auto it = matches.find(Decode(rest));
    if (it == matches.end() || view(it->second, *r.username).is_null())
      return LocalService::Fail(404, "NOT_FOUND", "No such match.");
    Match& m = it->second;
    if (r.method == "GET" && verb.empty()) return LocalService::Ok(view(m, *r.username));
    if (r.method != "POST") return LocalService::Fail(404, "NOT_FOUND", "No such endpoint.");
    // Recorded before the body or verb is checked, so `bodies_to` also shows requests that are
    // then refused.
    m.bodies.push_back(r.body);
    // A request with nothing to send sends no body at all.
    std::optional<json> body;
    if (!r.body.empty()) {
      body = ParseOutsideJson(r.body);
      if (!body->is_object() || body->empty())
        return LocalService::Fail(400, "BAD_REQUEST", "An empty body is not a body.");
    }
    const bool is_challenger = m.challenger.username == *r.username;
    if (verb == "accept") {
      if (is_challenger || m.state != "challenged")
        return Refuse("not_challenged", "Nothing to accept.");
      // The match being accepted is still "challenged", so it does not count as busy itself.
      if (busy(*r.username))
        return Refuse("busy", "You are in a match.", {{"player", *r.username}});
      m.state = "approving";
      m.agreed_at = Iso();
      m.approval_expires_at = Iso(900);
    } else if (verb == "decline") {
      if (body) return LocalService::Fail(400, "BAD_REQUEST", "Decline takes no body.");
      if (is_challenger || m.state != "challenged") return Refuse("not_challenged", "Too late.");
      m.state = "declined";
      m.outcome = "declined";
      m.ended_at = Iso();
    } else if (verb == "withdraw") {
      if (body) return LocalService::Fail(400, "BAD_REQUEST", "Withdraw takes no body.");
      // The challenger can still withdraw after one approval, but not once both have approved and
      // the match is "open". It ends as "cancelled" directly, without waiting for `finish`.
      if (!is_challenger || (m.state != "challenged" && m.state != "approving"))
        return Refuse("stakes_held", "Too late to withdraw.");
      m.state = "cancelled";
      m.outcome = "withdrawn";
      m.ended_at = Iso();
    } else if (verb == "pick") {
      Answer a = pick(m, *r.username, body);
      // A refused pick has changed nothing, so only a successful one is told to the players.
      if (a.status == 200) tell(m);
      return a;
    } else if (verb == "forfeit") {
      if (m.state != "live") return Refuse("not_live", "The match is not live.");
      m.state = "settling";
      m.outcome = "forfeit";
      m.winner = is_challenger ? m.opponent.username : m.challenger.username;
      m.ended_at = Iso();
    } else {
      return LocalService::Fail(404, "NOT_FOUND", "No such endpoint.");
    }
    tell(m);
    return LocalService::Ok(json{{"match", view(m, *r.username)}});
  }
};

MoneyMatchService::MoneyMatchService(LocalService& service)
    : impl_(std::make_shared<Impl>(service)) {
  Impl* impl = impl_.get();
  // Wraps a handler with the sign-in checks and the lock. Handlers may read `*r.username` without
  // testing it only because they run behind this wrapper.
  auto session = [impl](auto handler) {
    return [impl, handler](const LocalService::Request& r) {
      if (!r.token) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
      if (!r.username)
        return LocalService::Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
      // Held until the handler returns, so a request and a test's call can't change a match at the
      // same time.
      std::lock_guard lock(impl->mutex);
      return handler(r);
    };
  };
  // `order` only holds ids that `make` also stored, so the lookup by index adds no empty match.
  service.route("GET", "money-matches", session([impl](const LocalService::Request& r) {
                  json items = json::array();
                  for (const std::string& id : impl->order) {
                    json v = impl->view(impl->matches[id], *r.username);
                    if (!v.is_null()) items.push_back(std::move(v));
                  }
                  return LocalService::Ok(json{{"items", items}});
                }));
  service.route("GET", "money-matches/options",
                session([impl](const LocalService::Request& r) { return impl->options(r); }));
  service.route("POST", "money-matches",
                session([impl](const LocalService::Request& r) { return impl->challenge(r); }));
  auto per_match = session([impl](const LocalService::Request& r) { return impl->per_match(r); });
  // Plays don't pass through `session`, so this hook takes the lock itself. Like the routes it
  // keeps a plain pointer, so this object must outlive the plays and requests the service still
  // hands over.
  service.on_money_play([impl](const std::string& username, const json& play) {
    std::lock_guard lock(impl->mutex);
    return impl->heard_play(username, play);
  });
  service.route("GET", "money-matches/*", per_match);
  service.route("POST", "money-matches/*", per_match);
}

void MoneyMatchService::set_currency(Currency currency) {
  std::lock_guard lock(impl_->mutex);
  // Matches already made show the new currency too, because `view` reads it from here.
  impl_->currency = std::move(currency);
}

void MoneyMatchService::set_balance(const std::string& username, std::int64_t minor) {
  std::lock_guard lock(impl_->mutex);
  impl_->balances[username] = minor;
}

void MoneyMatchService::befriend(const std::string& a, const std::string& b) {
  std::lock_guard lock(impl_->mutex);
  impl_->friends.insert({a, b});
  impl_->friends.insert({b, a});
}

void MoneyMatchService::set_clocks(std::optional<double> pick, std::optional<double> ready,
                                   std::optional<double> rejoin) {
  std::lock_guard lock(impl_->mutex);
  // An absent time becomes null and not a missing key, which `options` and `pick_seconds` both
  // rely on.
  auto put = [](std::optional<double> v) { return v ? json(*v) : json(); };
  impl_->clocks = json{
      {"pick_seconds", put(pick)}, {"ready_seconds", put(ready)}, {"rejoin_seconds", put(rejoin)}};
}

namespace {
// Runs one change under the lock and tells both players if it took effect. The function given must
// return false only when it left the match untouched, since no news is sent then, and it must not
// call a public method that locks.
template <typename F>
bool Change(MoneyMatchService::Impl& impl, const std::string& id, F f) {
  std::lock_guard lock(impl.mutex);
  auto it = impl.matches.find(id);
  if (it == impl.matches.end() || !f(it->second)) return false;
  impl.tell(it->second);
  return true;
}
}  // namespace

bool MoneyMatchService::approve_stake(const std::string& id, const std::string& username) {
  return Change(*impl_, id, [&](Impl::Match& m) {
    if (m.state != "approving") return false;
    Impl::Side* side = m.challenger.username == username ? &m.challenger
                       : m.opponent.username == username ? &m.opponent
                                                         : nullptr;
    if (!side) return false;
    side->approved = true;
    // The second approval opens the match, whichever player gives it. Approving twice as the same
    // player returns true but does not open it.
    if (m.challenger.approved && m.opponent.approved) m.state = "open";
    return true;
  });
}

bool MoneyMatchService::accept(const std::string& id) {
  // Takes the same step as the game's "accept" request, but without asking whether the opponent is
  // busy in another match.
  return Change(*impl_, id, [](Impl::Match& m) {
    if (m.state != "challenged") return false;
    m.state = "approving";
    m.agreed_at = Iso();
    m.approval_expires_at = Iso(900);
    return true;
  });
}

bool MoneyMatchService::take_live(const std::string& id) {
  return Change(*impl_, id, [this](Impl::Match& m) {
    if (m.state != "open") return false;
    m.state = "live";
    m.live_at = Iso();
    m.expires_at = Iso(3600);
    // Song 1 is the challenger's pick. It is set up before the news goes out, so the first live
    // view already names the picker and the deadline.
    if (m.mode == "online") impl_->next_pick(m, 1);
    return true;
  });
}

bool MoneyMatchService::play(const std::string& id, const std::string& username, int song,
                             double score) {
  // The caller names the song, and queued refusals are not consulted. The winner is not worked out
  // here either: the match stays live after the last score until `settle` or `cancel`.
  return Change(*impl_, id, [&](Impl::Match& m) {
    if (m.state != "live") return false;
    impl_->add_score(m, username, song, score);
    // Online, both scores of the current song close its stage and the next song is picked, as
    // the plays sent to the service do.
    const std::string other =
        m.challenger.username == username ? m.opponent.username : m.challenger.username;
    // Only the current song can close the round, so a late score for an earlier song does not move
    // the pick on again.
    if (m.mode == "online" && m.song == song && impl_->scored(m, other) >= song &&
        impl_->scored(m, username) >= song) {
      impl_->stage(m, "results");
      if (song < m.songs) impl_->next_pick(m, song + 1);
    }
    return true;
  });
}

void MoneyMatchService::refuse_next_play(const std::string& id, const std::string& reason) {
  std::lock_guard lock(impl_->mutex);
  // Reasons queue up, one for each later play that reaches `heard_play`. No news is pushed, and an
  // unknown id is ignored.
  if (auto it = impl_->matches.find(id); it != impl_->matches.end())
    it->second.refusals.push_back(reason);
}

bool MoneyMatchService::room_stage(const std::string& id, const std::string& phase) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->matches.find(id);
  if (it == impl_->matches.end()) return false;
  // Only sends the message; the match's state, pick and scores stay as they were.
  impl_->stage(it->second, phase);
  return true;
}

void MoneyMatchService::room_goodbye(const std::string& id, const std::string& reason, int code) {
  // The goodbye has to go out before the room is closed, or its reason would have no connection
  // left to travel on. No lock is taken, as none of the guarded data is read.
  impl_->service.room_push(id, "room:bye", {{"reason", reason}});
  impl_->service.close_room(id, code);
}

bool MoneyMatchService::settle(const std::string& id, const std::string& winner) {
  return Change(*impl_, id, [&](Impl::Match& m) {
    if (m.state != "live") return false;
    m.state = "settling";
    m.outcome = "won";
    m.winner = winner;
    m.ended_at = Iso();
    return true;
  });
}

bool MoneyMatchService::cancel(const std::string& id, const std::string& outcome) {
  return Change(*impl_, id, [&](Impl::Match& m) {
    // Only the three final states refuse. A match that is still a challenge can be called off too,
    // and passes through "cancelling" like the rest.
    if (m.state == "settled" || m.state == "cancelled" || m.state == "declined") return false;
    m.state = "cancelling";
    m.outcome = outcome;
    m.ended_at = Iso();
    return true;
  });
}

bool MoneyMatchService::finish(const std::string& id) {
  // Ends whichever of the two closing states the match is in and keeps the outcome and winner set
  // earlier. In other states it returns false, so a second call does nothing.
  return Change(*impl_, id, [](Impl::Match& m) {
    if (m.state == "settling")
      m.state = "settled";
    else if (m.state == "cancelling")
      m.state = "cancelled";
    else
      return false;
    return true;
  });
}

// Skips the checks a game's challenge goes through, so the players need no friendship or balance.
// The stake is the currency's minimum, for one song with "itg" scoring.
std::string MoneyMatchService::challenge(const std::string& challenger, const std::string& opponent,
                                         const std::string& mode) {
  std::lock_guard lock(impl_->mutex);
  Impl::Match& m =
      impl_->make(challenger, opponent, mode, impl_->currency.min_stake_minor, "itg", 1);
  impl_->tell(m);
  return m.id;
}

nlohmann::json MoneyMatchService::view(const std::string& id, const std::string& username) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->matches.find(id);
  return it == impl_->matches.end() ? json() : impl_->view(it->second, username);
}

// Gives empty text for an unknown id, which no real state uses.
std::string MoneyMatchService::state_of(const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->matches.find(id);
  return it == impl_->matches.end() ? std::string() : it->second.state;
}

std::vector<std::string> MoneyMatchService::ids() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->order;
}

// Empty for an online match as well as for an unknown id, since only side-by-side matches are
// given a token.
std::string MoneyMatchService::token_of(const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->matches.find(id);
  return it == impl_->matches.end() ? std::string() : it->second.token;
}

std::vector<std::string> MoneyMatchService::bodies_to(const std::string& id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->matches.find(id);
  // Returns a copy made under the lock, so the test can read it while more requests arrive.
  return it == impl_->matches.end() ? std::vector<std::string>{} : it->second.bodies;
}

}  // namespace qlv::tests
