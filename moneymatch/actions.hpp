#pragma once
// What a player here asks of the service about money matches: their options (currencies with
// their balance, friends, song counts, scorings, modes and the match clocks' lengths), a new
// challenge or a rematch, and the answers to a match (accept, decline, withdraw, forfeit). Each
// request carries the acting player's sign-in; each answer that carries a match is kept as that
// player's view. The service's refusals are put in words here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "moneymatch/context.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/views.hpp"
#include "platform/api_envelope.hpp"

namespace qlv::moneymatch {

struct MoneyMatchFriend {
  std::string username;
  bool online = false;
  bool can_challenge = false;
  std::string why_not;  // a reason code when they can't be challenged
};

// The options answer.
struct MoneyMatchOptions {
  std::vector<OfferedCurrency> currencies;
  std::vector<MoneyMatchFriend> friends;
  std::vector<MatchMode> modes;
  std::vector<int> songs;
  std::vector<MatchScoring> scorings;
  std::optional<double> pick_seconds, ready_seconds, rejoin_seconds;
};
// Nothing unless the answer's data is an object; entries of the wrong kind are left out.
std::optional<MoneyMatchOptions> ReadOptions(const nlohmann::json& data);

// The body of a challenge.
struct MoneyMatchTerms {
  std::string opponent;
  std::string currency;  // its code
  std::int64_t stake_minor = 0;
  MatchScoring scoring = MatchScoring::Itg;
  int songs = 1;
  MatchMode mode = MatchMode::Local;
};
nlohmann::json TermsBody(const MoneyMatchTerms& terms);

// The last terms sent since the game started (the terms page offers them again).
struct LastChoice {
  std::string currency;
  std::int64_t stake_minor = 0;
  MatchScoring scoring = MatchScoring::Itg;
  int songs = 1;
};
std::optional<LastChoice>& ChoiceOf(const MoneyMatchContext& cx);

// done(ok, the options or none, the error, the whole seconds of a rate-limit wait if one runs).
using OptionsDone =
    std::function<void(bool ok, const MoneyMatchOptions* options,
                       const std::optional<ApiError>& error, std::optional<int> wait)>;
// Reads a player's options; while a rate-limit wait runs nothing is sent, and the last options
// read (or the refusal) answer at once.
void Options(const MoneyMatchContext& cx, const PlayerHere& player, OptionsDone done = {});
// Drops every player's stored options and waits, as a re-run of the scripts does.
void ForgetOptions(const MoneyMatchContext& cx);
// The whole seconds (rounded up) until that player's options may be asked again; nothing when
// they may be now.
std::optional<int> OptionsWait(const MoneyMatchContext& cx, std::string_view username);

// done(a match came, the match as kept, the error).
using MatchDone =
    std::function<void(bool ok, const MoneyMatchView* match, const std::optional<ApiError>& error)>;
void Challenge(const MoneyMatchContext& cx, const PlayerHere& player, const MoneyMatchTerms& terms,
               MatchDone done = {});
// The player here who can send a rematch of a played-out match, or nothing; `pn` is the side
// whose control asked, when one did.
const PlayerHere* RematchBy(const MoneyMatchContext& cx, const MoneyMatchView& match,
                            std::optional<PlayerNumber> pn = std::nullopt);
// A new challenge on the same terms to the other player.
void Rematch(const MoneyMatchContext& cx, const MoneyMatchView& match, const PlayerHere& player,
             MatchDone done = {});

enum class MatchVerb { Accept, Decline, Withdraw, Forfeit, Pick };
inline constexpr EngineNames<MatchVerb, 5> kMatchVerbNames{{{
    {MatchVerb::Accept, "accept"},
    {MatchVerb::Decline, "decline"},
    {MatchVerb::Withdraw, "withdraw"},
    {MatchVerb::Forfeit, "forfeit"},
    {MatchVerb::Pick, "pick"},
}}};
// The per-match request the actions and the pick share: body none sends no body at all.
void Answer(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
            MatchVerb verb, std::optional<nlohmann::json> body, MatchDone done = {});
// {token} when a token is held here for the match, else no body.
std::optional<nlohmann::json> TokenBody(const MoneyMatchContext& cx, std::string_view id);
void Accept(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
            MatchDone done = {});
void Decline(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
             MatchDone done = {});
void Withdraw(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
              MatchDone done = {});
void Forfeit(const MoneyMatchContext& cx, const PlayerHere& player, const std::string& id,
             MatchDone done = {});

// What a refusal is worded with.
struct ErrorContext {
  std::string opponent;                          // username
  const MoneyMatchCurrency* currency = nullptr;  // amounts are written in it
  std::string player;  // the answering player, where two players read the card
  bool pick = false;
  bool forfeit = false;
};
// A refusal in words (language strings of section QLVMoneyMatch); no error is WhyUnknown.
std::string ErrorText(const MoneyMatchContext& cx, const ApiError* error,
                      const ErrorContext& context = {});
// Why a friend can't be challenged.
std::string WhyNot(const MoneyMatchContext& cx, const MoneyMatchFriend& friend_);
// The ledger's refusal code in words.
std::string Refusal(const MoneyMatchContext& cx, std::string_view code);

// Whose stake a refused match can't hold.
struct RefusedStake {
  std::string username;
  bool own = false;                   // the refused player is here
  std::optional<std::string> reason;  // in words, only when they are the match's one player here
};
std::optional<RefusedStake> Refused(const MoneyMatchContext& cx, const MoneyMatchView& match);

// Whether this game was told by a match's room that it is too old for money matches (the
// online room's piece says so; false until it does).
bool& TooOld(const MoneyMatchContext& cx);

}  // namespace qlv::moneymatch
