/*
 * Sends a player's money match requests to the server and puts refusals into words. Challenge and
 * the answers to a match go through Request, which stores the returned match in the model before
 * it tells the caller. Options takes its own way, with the last reading and a rate-limit wait kept
 * per user. Challenge also keeps a token, when one comes, which Accept and Forfeit send back
 * through TokenBody. What outlives a call is held in parts of the context, so callbacks that
 * arrive later reach the same state.
 */
#include "moneymatch/actions.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "moneymatch/clock.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/tokens.hpp"
#include "moneymatch/words.hpp"
#include "platform/clock.hpp"
#include "platform/theme.hpp"
#include "platform/value.hpp"

namespace qlv::moneymatch {
namespace {

using nlohmann::json;

constexpr const char* kSection = "QLVMoneyMatch";

// Per player (username in lower case): the last options read and the game-clock time until which
// none is asked for. Held by the script: empty after a re-run.
struct OptionsKept {
  std::map<std::string, MoneyMatchOptions, std::less<>> options;
  std::map<std::string, double, std::less<>> wait_until;
};
OptionsKept& OptionsOf(const MoneyMatchContext& cx) {
  return cx.part<OptionsKept>();
}

// Starts false and is written through the reference TooOld returns; ErrorText reads it to choose
// the words for FEATURE_DISABLED.
struct RoomWord {
  bool too_old = false;
};

// A missing key and a value of another type both read as empty, so callers need only one test.
std::string Text(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
std::optional<double> Number(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return std::nullopt;
  const double d = it->get<double>();
  return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}
std::optional<std::int64_t> Minor(const json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? std::nullopt : ReadMinor(*it);
}

// Points into the error itself, so it may not be used after the error is gone. Details that are
// not an object count as none.
const json* Details(const ApiError& e) {
  return e.details && e.details->is_object() ? &*e.details : nullptr;
}
std::string DetailText(const ApiError& e, const char* key) {
  const json* d = Details(e);
  return d ? Text(*d, key) : std::string();
}

std::string Say(const MoneyMatchContext& cx, const std::string& key,
                const std::vector<Value>& fill = {}) {
  const std::string format = cx.theme.get_string(kSection, key);
  // Without values the string is returned as it stands, so a percent sign in it is not taken for a
  // format.
  return fill.empty() ? format : FormatPrintf(format, fill);
}

// An amount in minor units in the refusal's currency, when it names one.
std::string MoneyText(std::int64_t minor, const MoneyMatchCurrency* currency) {
  return Money(minor, currency ? *currency : MoneyMatchCurrency{});
}

// The shared path of the requests that answer with a match. On success the order is fixed: first
// sees the match as received, Keep stores it, and done gets the stored view.
void Request(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& path,
             std::optional<json> body, MatchDone done,
             std::function<void(const MoneyMatchView&, const json& data)> first = {}) {
  // Taken before sending, so that Keep is told when the answer was asked for and not when it
  // arrived.
  const double asked = cx.clock.seconds();
  const std::string username = player.username();
  ModelRequest(cx, player, "POST", path, std::move(body),
               [&cx, asked, username, done = std::move(done), first = std::move(first)](
                   bool ok, const json& data, const std::optional<ApiError>& error, int) {
                 // A successful answer with no readable match in it is reported as a failure,
                 // possibly with no error to go with it.
                 std::optional<MoneyMatchView> match = ok ? MatchIn(data) : std::nullopt;
                 if (!match) {
                   if (done) done(false, nullptr, error);
                   return;
                 }
                 // Copied now, because the match is moved into Keep before the id is needed for
                 // View.
                 const std::string id = match->id;
                 if (first) first(*match, data);
                 Keep(cx, username, std::move(*match), asked);
                 if (done) done(true, View(cx, id, username), std::nullopt);
               });
}

}  // namespace

// Only data that is not an object fails. A missing list stays empty, and an entry of the wrong
// type is skipped without losing the others.
std::optional<MoneyMatchOptions> ReadOptions(const json& data) {
  if (!data.is_object()) return std::nullopt;
  MoneyMatchOptions o;
  if (auto c = data.find("currencies"); c != data.end() && c->is_array())
    for (const json& entry : *c) {
      if (!entry.is_object()) continue;
      OfferedCurrency offered;
      offered.currency = ReadCurrency(entry);
      offered.min_stake_minor = Minor(entry, "min_stake_minor");
      offered.max_stake_minor = Minor(entry, "max_stake_minor");
      offered.available_minor = Minor(entry, "available_minor");
      o.currencies.push_back(std::move(offered));
    }
  if (auto f = data.find("friends"); f != data.end() && f->is_array())
    for (const json& entry : *f) {
      if (!entry.is_object()) continue;
      // Only a JSON true counts; a missing flag, null or the number 1 reads as false.
      o.friends.push_back({Text(entry, "username"), entry.value("online", json()) == true,
                           entry.value("can_challenge", json()) == true, Text(entry, "why_not")});
    }
  // Any string other than "local" is read as Online; entries that are not strings are dropped.
  if (auto m = data.find("modes"); m != data.end() && m->is_array())
    for (const json& mode : *m)
      if (mode.is_string())
        o.modes.push_back(mode == "local" ? MatchMode::Local : MatchMode::Online);
  // Keeps whole numbers from 1 to 999, so the narrowing to int cannot overflow.
  if (auto s = data.find("songs"); s != data.end() && s->is_array())
    for (const json& n : *s)
      if (n.is_number_integer() && n.get<std::int64_t>() > 0 && n.get<std::int64_t>() < 1000)
        o.songs.push_back(n.get<int>());
  // Likewise, any string other than "ex" is read as Itg.
  if (auto s = data.find("scorings"); s != data.end() && s->is_array())
    for (const json& scoring : *s)
      if (scoring.is_string())
        o.scorings.push_back(scoring == "ex" ? MatchScoring::Ex : MatchScoring::Itg);
  o.pick_seconds = Number(data, "pick_seconds");
  o.ready_seconds = Number(data, "ready_seconds");
  o.rejoin_seconds = Number(data, "rejoin_seconds");
  return o;
}

// The stake goes out as a decimal string, 1500 as "1500", so no digits are lost where JSON numbers
// are read as doubles. Scoring and mode go by their names in the name tables.
json TermsBody(const MoneyMatchTerms& t) {
  return json{{"opponent", t.opponent},
              {"currency", t.currency},
              {"stake_minor", std::to_string(t.stake_minor)},
              {"scoring", std::string(kMatchScoringNames.name(t.scoring))},
              {"songs", t.songs},
              {"mode", std::string(kMatchModeNames.name(t.mode))}};
}

// Empty until a challenge has succeeded; Challenge then writes the terms here.
std::optional<LastChoice>& ChoiceOf(const MoneyMatchContext& cx) {
  return cx.part<std::optional<LastChoice>>();
}

// Clears the waits along with the options, so the next call to Options sends a request at once.
// Pointers to options handed out before are invalid after this.
void ForgetOptions(const MoneyMatchContext& cx) {
  OptionsOf(cx) = {};
}

std::optional<int> OptionsWait(const MoneyMatchContext& cx, std::string_view username) {
  const OptionsKept& kept = OptionsOf(cx);
  auto it = kept.wait_until.find(Lower(username));
  if (it == kept.wait_until.end()) return std::nullopt;
  // Example: 12.3 s left gives 13, while 12.0000004 s gives 12 and not 13. A wait that has run out
  // gives nothing, though its entry stays in the map.
  const double left = it->second - cx.clock.seconds();
  // The wait's end less now, rounded up; less than a microsecond over a whole second is the
  // arithmetic's, not the wait's.
  if (left <= 1e-6) return std::nullopt;
  return static_cast<int>(std::ceil(left - 1e-6));
}

// Answers at once, without a request, while a wait runs; otherwise asks the server. The pointer
// given to done leads into the kept options, so it holds until ForgetOptions, and a later reading
// changes what it shows.
void Options(const MoneyMatchContext& cx, const PlayerHere& player, OptionsDone done) {
  const std::string user = Lower(player.username());
  // While a wait runs: the last options, else the refusal, with the wait.
  const auto waiting = [&cx, user](const OptionsDone& done, const std::optional<ApiError>& error) {
    // Worked out at the time of the answer, so a wait set just before is already in it.
    const std::optional<int> wait = OptionsWait(cx, user);
    const OptionsKept& kept = OptionsOf(cx);
    auto stored = kept.options.find(user);
    if (!done) return;
    if (stored != kept.options.end())
      done(true, &stored->second, error, wait);
    else
      done(false, nullptr, error, wait);
  };
  if (const std::optional<int> wait = OptionsWait(cx, user)) {
    // A refusal made here in the server's form, so that ErrorText can word it with the time left.
    // It is used only when no earlier options can be shown.
    ApiError limited{"RATE_LIMITED", "", json{{"retry_after", *wait}}};
    const OptionsKept& kept = OptionsOf(cx);
    waiting(done, kept.options.contains(user) ? std::nullopt : std::optional<ApiError>(limited));
    return;
  }
  ModelRequest(cx, player, "GET", "money-matches/options", std::nullopt,
               [&cx, user, waiting, done = std::move(done)](
                   bool ok, const json& data, const std::optional<ApiError>& error, int) {
                 std::optional<MoneyMatchOptions> options = ok ? ReadOptions(data) : std::nullopt;
                 if (options) {
                   // Replaced by each good reading, so a length the server leaves out becomes
                   // empty and does not keep its old value.
                   ClockLengthsOf(cx) = {options->pick_seconds, options->ready_seconds,
                                         options->rejoin_seconds};
                   // Entries of a std::map do not move when others are added, so the pointer stays
                   // good while other users' options come in.
                   MoneyMatchOptions& kept = OptionsOf(cx).options[user] = std::move(*options);
                   if (done) done(true, &kept, std::nullopt, std::nullopt);
                   return;
                 }
                 if (error && error->code == "RATE_LIMITED") {
                   const json* d = Details(*error);
                   std::optional<double> after = d ? Number(*d, "retry_after") : std::nullopt;
                   // Held between 1 and 60 s: no retry_after gives 60, 0.2 gives 1 and 300 gives
                   // 60.
                   const double wait = std::clamp(after.value_or(60), 1.0, 60.0);
                   // Must be set before waiting is called, which reads it back. Unlike the early
                   // return above, the server's error is passed on here even with kept options.
                   OptionsOf(cx).wait_until[user] = cx.clock.seconds() + wait;
                   waiting(done, error);
                   return;
                 }
                 if (done) done(false, nullptr, error, std::nullopt);
               });
}

// The terms are copied into the callback, since the answer may come after the caller's own are
// gone. The token is kept before done runs, so done can already accept or forfeit with it.
void Challenge(const MoneyMatchContext& cx, const PlayerHere& player, const MoneyMatchTerms& terms,
               MatchDone done) {
  Request(
      cx, player, "money-matches", TermsBody(terms), std::move(done),
      [&cx, terms](const MoneyMatchView& match, const json& data) {
        // Only side-by-side matches come with a token.
        if (data.is_object())
          if (auto token = data.find("token"); token != data.end() && token->is_string())
            KeepToken(cx, match.id, token->get<std::string>());
        // Reached only when the server returned a match, so a refused challenge leaves the former
        // choice in place.
        ChoiceOf(cx) = LastChoice{terms.currency, terms.stake_minor, terms.scoring, terms.songs};
      });
}

// Who could ask for a rematch from this machine, or null. The match must have ended as won, drawn
// or forfeited, its mode must be playable and both usernames must be known.
const PlayerHere* RematchBy(const MoneyMatchContext& cx, const MoneyMatchView& match,
                            std::optional<PlayerNumber> pn) {
  if (match.outcome != MatchOutcome::Won && match.outcome != MatchOutcome::Draw &&
      match.outcome != MatchOutcome::Forfeit)
    return nullptr;
  if (!EngineCan(cx, match.mode) || match.challenger.username.empty() ||
      match.opponent.username.empty())
    return nullptr;
  // Filled from the front, challenger first, leaving out players who are not here or are busy.
  // With only the opponent free, the opponent stands at 0.
  const PlayerHere* candidates[2] = {nullptr, nullptr};
  int count = 0;
  for (const MoneyMatchSide* side : {&match.challenger, &match.opponent})
    if (const PlayerHere* p = Player(cx, *side); p && !Busy(cx, p->username()))
      candidates[count++] = p;
  // Online one free player is enough; with none the first place is still null.
  if (match.mode == MatchMode::Online) return candidates[0];
  // A local match needs both players here and free. If pn belongs to neither, the first candidate
  // is given.
  if (count < 2 || !SideBySide(cx)) return nullptr;
  if (pn)
    for (const PlayerHere* p : candidates)
      if (p->pn == pn) return p;
  return candidates[0];  // the player who challenged last time
}

void Rematch(const MoneyMatchContext& cx, const MoneyMatchView& match, const PlayerHere& player,
             MatchDone done) {
  MoneyMatchTerms terms;
  // The opponent is the other side as seen from the player asking, so whoever asks becomes the
  // challenger of the new match.
  terms.opponent = OtherOf(match, player.username()).username;
  terms.currency = match.currency.code;
  terms.stake_minor = match.stake_minor;
  terms.scoring = match.scoring;
  terms.songs = match.songs;
  terms.mode = match.mode;
  Challenge(cx, player, terms, std::move(done));
}

// Without a kept token there is no body at all, not one with an empty token.
std::optional<json> TokenBody(const MoneyMatchContext& cx, std::string_view id) {
  if (const std::string* token = TokenOf(cx, id)) return json{{"token", *token}};
  return std::nullopt;
}

// Posts to money-matches/<id>/<verb>, the id passed through PathPart so that it fits as one part
// of the path.
void Answer(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
            MatchVerb verb, std::optional<json> body, MatchDone done) {
  Request(cx, player,
          "money-matches/" + PathPart(id) + "/" + std::string(kMatchVerbNames.name(verb)),
          std::move(body), std::move(done));
}

void Accept(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
            MatchDone done) {
  Answer(cx, player, id, MatchVerb::Accept, TokenBody(cx, id), std::move(done));
}

void Decline(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
             MatchDone done) {
  Answer(cx, player, id, MatchVerb::Decline, std::nullopt, std::move(done));
}

void Withdraw(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
              MatchDone done) {
  Answer(cx, player, id, MatchVerb::Withdraw, std::nullopt, std::move(done));
}

void Forfeit(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
             MatchDone done) {
  Answer(cx, player, id, MatchVerb::Forfeit, TokenBody(cx, id), std::move(done));
}

// Goes from the most exact words to the least: the reason in the details, then the error code,
// then the server's own message, then WhyUnknown. A reason without words of its own falls through
// to the code.
std::string ErrorText(const MoneyMatchContext& cx, const ApiError* error,
                      const ErrorContext& context) {
  if (!error) return Say(cx, "WhyUnknown");
  const std::string reason = DetailText(*error, "reason");
  const auto name = [&cx](std::string_view username) { return Value(NameOf(cx, username)); };
  if (reason == "stake_out_of_range") {
    const json* d = Details(*error);
    // A bound that is missing or cannot be read is shown as 0.
    const std::int64_t low = d ? Minor(*d, "min_stake_minor").value_or(0) : 0;
    const std::int64_t high = d ? Minor(*d, "max_stake_minor").value_or(0) : 0;
    return Say(cx, "Why_stake_out_of_range",
               {Value(MoneyText(low, context.currency)), Value(MoneyText(high, context.currency))});
  }
  // The refusal may name the busy player; if it does not, the opponent is meant.
  if (reason == "busy") {
    const std::string player = DetailText(*error, "player");
    return Say(cx, "Why_busy", {name(player.empty() ? context.opponent : player)});
  }
  // Both names are given only when the context has the player; otherwise the next test words it
  // with the opponent alone.
  if (reason == "not_friends" && !context.player.empty())
    return Say(cx, "Why_not_friends_both", {name(context.player), name(context.opponent)});
  if (reason == "no_player" || reason == "opponent_off" || reason == "not_friends" ||
      reason == "already_challenged")
    return Say(cx, "Why_" + reason, {name(context.opponent)});
  if (reason == "currency_off") {
    const MoneyMatchCurrency* c = context.currency;
    // The currency's name, else its code, else an empty text when the context has no currency.
    return Say(cx, "Why_currency_off",
               {Value(!c                 ? std::string()
                      : !c->name.empty() ? c->name
                                         : c->code)});
  }
  // Must stand before the general lookup, which would give a forfeit the same words as any other
  // action.
  if (reason == "not_live" && context.forfeit) return Say(cx, "Why_not_live_forfeit");
  // The string is looked for first, so a reason unknown to the theme does not end as a missing
  // text.
  if (!reason.empty() && cx.theme.has_string(kSection, "Why_" + reason))
    return Say(cx, "Why_" + reason);
  const std::string& code = error->code;
  if (code == "RATE_LIMITED") {
    const json* d = Details(*error);
    // Without a usable time the words must do without a clock.
    const std::optional<double> after = d ? Number(*d, "retry_after") : std::nullopt;
    if (!after) return Say(cx, "WhyRateLimitedNoClock");
    return Say(cx, "WhyRateLimited", {Value(Clock(cx.theme, *after))});
  }
  if (code == "UNAVAILABLE") return Say(cx, "WhyUnavailable");
  if (code == "SESSION_INVALID") return Say(cx, "WhySession");
  if (code == "NOT_FOUND") return Say(cx, "WhyNotFound");
  if (code == "FEATURE_DISABLED") {
    if (TooOld(cx)) return Say(cx, context.pick ? "WhyUpdateGamePick" : "WhyUpdateGame");
    return Say(cx, "WhyFeature");
  }
  return error->message.empty() ? Say(cx, "WhyUnknown") : error->message;
}

// Looks for the friend list's own words first, then borrows those of a refusal for the same
// reason.
std::string WhyNot(const MoneyMatchContext& cx, const MoneyMatchFriend& friend_) {
  if (friend_.why_not.empty()) return Say(cx, "WhyNotUnknown");
  if (cx.theme.has_string(kSection, "Not_" + friend_.why_not))
    return Say(cx, "Not_" + friend_.why_not);
  // Carries the friend's name as the player too, so busy names them. With code and message empty,
  // a reason without any words ends as WhyUnknown.
  const ApiError as_refusal{"", "",
                            json{{"reason", friend_.why_not}, {"player", friend_.username}}};
  ErrorContext context;
  context.opponent = friend_.username;
  return ErrorText(cx, &as_refusal, context);
}

// A code without a string is shown as plain words, for example some_code as "some code".
std::string Refusal(const MoneyMatchContext& cx, std::string_view code) {
  if (code.empty()) return Say(cx, "WhyUnknown");
  const std::string key = "Refusal_" + std::string(code);
  if (cx.theme.has_string(kSection, key)) return Say(cx, key);
  std::string words(code);
  std::replace(words.begin(), words.end(), '_', ' ');
  return words;
}

// Finds whose stake was refused, for a match already known to have ended that way. Each player
// here is asked through their own view of the match, since the refusal is read from there.
std::optional<RefusedStake> Refused(const MoneyMatchContext& cx, const MoneyMatchView& match) {
  const PlayerHere* here[2] = {Player(cx, match.challenger), Player(cx, match.opponent)};
  const int count = (here[0] ? 1 : 0) + (here[1] ? 1 : 0);
  for (const PlayerHere* p : here) {
    if (!p) continue;
    const MoneyMatchView* own = View(cx, match.id, p->username());
    if (!own || own->refusal.empty()) continue;
    RefusedStake out{p->username(), true, std::nullopt};
    // The reason is given only when one of the two is here; with both here it is left empty.
    if (count == 1) out.reason = Refusal(cx, own->refusal);
    return out;
  }
  // The one player here has no refusal, so it must be the other side's; it is marked as not here
  // and has no reason. With both or neither here and no refusal found, the answer is nothing.
  if (count == 1)
    return RefusedStake{here[0] ? match.opponent.username : match.challenger.username, false,
                        std::nullopt};
  return std::nullopt;
}

// Returns a reference, so the same call serves to read the flag and to set it.
bool& TooOld(const MoneyMatchContext& cx) {
  return cx.part<RoomWord>().too_old;
}

}  // namespace qlv::moneymatch
