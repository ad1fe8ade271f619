// Match options and actions against the running local service: options read sparingly, with
// their rate-limit waits; a challenge's token kept; the actions' bodies; a match moved through
// all nine states by the game's requests and the service; every refusal in words.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "look/later_subsystems.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/tokens.hpp"
#include "platform/json.hpp"
#include "tests/moneymatch/fixture.hpp"

namespace qlv {
namespace {

using moneymatch::MatchMode;
using moneymatch::MoneyMatchView;
using nlohmann::json;

struct MoneyMatchActions : tests::MoneyMatchTest {
  void SetUp() override {
    MoneyMatchTest::SetUp();
    sign_in_both();
  }
  // Runs an action and waits for its answer.
  struct Result {
    bool done = false, ok = false;
    std::string id;
    std::optional<ApiError> error;
  };
  moneymatch::MatchDone into(Result& r) {
    return [&r](bool ok, const MoneyMatchView* match, const std::optional<ApiError>& error) {
      r = {true, ok, match ? match->id : std::string(), error};
    };
  }
  Result wait(Result& r) {
    EXPECT_TRUE(pump([&] { return r.done; }));
    return r;
  }
  Result challenge(const std::string& from, const std::string& to, MatchMode mode,
                   std::int64_t stake = 200) {
    moneymatch::MoneyMatchTerms terms;
    terms.opponent = to;
    terms.currency = "USD";
    terms.stake_minor = stake;
    terms.mode = mode;
    Result r;
    moneymatch::Challenge(cx(), here(from), terms, into(r));
    return wait(r);
  }
  using Action = void (*)(const moneymatch::MoneyMatchContext&, const moneymatch::PlayerHere&,
                          const std::string&, moneymatch::MatchDone);
  Result act(Action action, const std::string& who, const std::string& id) {
    Result r;
    action(cx(), here(who), id, into(r));
    return wait(r);
  }
  // The service's and the model's view agree on the state.
  void both_see(const std::string& id, const std::string& s) {
    EXPECT_TRUE(pump([&] { return state(id, "anna") == s && state(id, "bo") == s; }))
        << "waiting for " << s << ", service says " << mm().state_of(id);
  }
};

TEST_F(MoneyMatchActions, ASideBySideMatchGoesThroughItsStatesWithItsToken) {
  const Result sent = challenge("anna", "bo", MatchMode::Local);
  ASSERT_TRUE(sent.ok);
  both_see(sent.id, "challenged");
  // The menus hear that a match needs a player here (bo's answer).
  EXPECT_EQ(sys.functions.call(fn::MoneyMatch::NeedsCount), 1);
  // The token is held and kept in the file; the terms are offered again.
  ASSERT_TRUE(moneymatch::TokenOf(cx(), sent.id));
  EXPECT_EQ(*moneymatch::TokenOf(cx(), sent.id), mm().token_of(sent.id));
  EXPECT_NE(cx().files.read(moneymatch::kTokenFile)->find(sent.id), std::string::npos);
  ASSERT_TRUE(moneymatch::ChoiceOf(cx()));
  EXPECT_EQ(moneymatch::ChoiceOf(cx())->stake_minor, 200);
  // Accept sends the token held here.
  ASSERT_TRUE(act(moneymatch::Accept, "bo", sent.id).ok);
  EXPECT_EQ(mm().bodies_to(sent.id).back(), json({{"token", mm().token_of(sent.id)}}).dump());
  both_see(sent.id, "approving");
  EXPECT_TRUE(moneymatch::Busy(cx(), "anna"));
  ASSERT_TRUE(mm().approve_stake(sent.id, "anna"));
  ASSERT_TRUE(mm().approve_stake(sent.id, "bo"));
  both_see(sent.id, "open");
  EXPECT_EQ(sys.functions.call(fn::MoneyMatch::NeedsCount), 0);
  ASSERT_TRUE(mm().take_live(sent.id));
  both_see(sent.id, "live");
  EXPECT_FALSE(moneymatch::TokenGone(cx(), *moneymatch::View(cx(), sent.id, "anna")));
  ASSERT_TRUE(mm().play(sent.id, "anna", 1, 9512));
  ASSERT_TRUE(pump([&] {
    const MoneyMatchView* v = moneymatch::View(cx(), sent.id, "bo");
    return v && moneymatch::TotalOf(*v, "anna");
  }));
  // A forfeit sends the token too; the match is over and its token given up.
  ASSERT_TRUE(act(moneymatch::Forfeit, "bo", sent.id).ok);
  EXPECT_EQ(mm().bodies_to(sent.id).back(), json({{"token", mm().token_of(sent.id)}}).dump());
  both_see(sent.id, "settling");
  EXPECT_EQ(moneymatch::View(cx(), sent.id, "anna")->winner, "anna");
  EXPECT_FALSE(moneymatch::TokenOf(cx(), sent.id));
  EXPECT_EQ(cx().files.read(moneymatch::kTokenFile)->find(sent.id), std::string::npos);
  ASSERT_TRUE(mm().finish(sent.id));
  both_see(sent.id, "settled");
}

// What a match carries that only its players may see (the match's token, each approval page's
// address with its code, the players' session tokens) reaches neither the log nor any message
// sent, however the match goes.
TEST_F(MoneyMatchActions, NoTokenNorApprovalAddressIsLoggedOrTold) {
  host.log.clear();
  host.messages.clear_history();
  const Result sent = challenge("anna", "bo", MatchMode::Local);
  ASSERT_TRUE(sent.ok);
  ASSERT_TRUE(act(moneymatch::Accept, "bo", sent.id).ok);
  both_see(sent.id, "approving");
  std::vector<std::string> secrets{mm().token_of(sent.id), here("anna").account->token,
                                   here("bo").account->token};
  for (const char* who : {"anna", "bo"}) {
    const MoneyMatchView* v = moneymatch::View(cx(), sent.id, who);
    ASSERT_TRUE(v && !v->approve_url.empty());
    secrets.push_back(v->approve_url.substr(v->approve_url.find("code=")));
  }
  // A refusal's words come from the service's message, never from what was sent.
  Result refused;
  moneymatch::Answer(cx(), here("bo"), sent.id, moneymatch::MatchVerb::Accept,
                     moneymatch::TokenBody(cx(), sent.id), into(refused));
  EXPECT_FALSE(wait(refused).ok);
  ASSERT_TRUE(mm().approve_stake(sent.id, "anna"));
  ASSERT_TRUE(mm().approve_stake(sent.id, "bo"));
  ASSERT_TRUE(mm().take_live(sent.id));
  both_see(sent.id, "live");
  ASSERT_TRUE(act(moneymatch::Forfeit, "anna", sent.id).ok);
  both_see(sent.id, "settling");
  ASSERT_FALSE(host.messages.history().empty());
  for (const std::string& secret : secrets) {
    ASSERT_FALSE(secret.empty());
    for (const auto& line : host.log.lines())
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    for (const auto& [name, params] : host.messages.history())
      EXPECT_EQ(ToJson(params).dump().find(secret), std::string::npos) << name;
  }
}

TEST_F(MoneyMatchActions, TheOtherWaysAMatchEnds) {
  // Declined by the opponent, withdrawn by the challenger, drawn and handed back.
  const Result declined = challenge("anna", "bo", MatchMode::Online);
  ASSERT_TRUE(declined.ok);
  EXPECT_FALSE(moneymatch::TokenOf(cx(), declined.id));  // only side by side has one
  ASSERT_TRUE(act(moneymatch::Decline, "bo", declined.id).ok);
  both_see(declined.id, "declined");
  EXPECT_EQ(moneymatch::View(cx(), declined.id, "bo")->outcome, moneymatch::MatchOutcome::Declined);

  const Result withdrawn = challenge("anna", "bo", MatchMode::Online);
  ASSERT_TRUE(act(moneymatch::Withdraw, "anna", withdrawn.id).ok);
  both_see(withdrawn.id, "cancelled");
  // Decline and withdraw send no body at all.
  EXPECT_EQ(mm().bodies_to(declined.id), std::vector<std::string>{""});
  EXPECT_EQ(mm().bodies_to(withdrawn.id), std::vector<std::string>{""});

  // A match challenged elsewhere: accept sends no body.
  const std::string elsewhere = mm().challenge("anna", "bo", "local");
  both_see(elsewhere, "challenged");
  ASSERT_TRUE(act(moneymatch::Accept, "bo", elsewhere).ok);
  EXPECT_EQ(mm().bodies_to(elsewhere), std::vector<std::string>{""});
  ASSERT_TRUE(mm().approve_stake(elsewhere, "anna"));
  ASSERT_TRUE(mm().approve_stake(elsewhere, "bo"));
  ASSERT_TRUE(mm().take_live(elsewhere));
  both_see(elsewhere, "live");
  // Its token is on another machine: it needs nothing of the players here and ranks 5.
  EXPECT_TRUE(moneymatch::TokenGone(cx(), *moneymatch::View(cx(), elsewhere, "anna")));
  EXPECT_TRUE(moneymatch::NeedsHere(cx(), elsewhere).empty());
  for (const auto& e : moneymatch::Entries(cx()))
    if (e.id == elsewhere) {
      EXPECT_EQ(e.rank, 5);
    }
  ASSERT_TRUE(mm().cancel(elsewhere, "draw"));
  both_see(elsewhere, "cancelling");
  ASSERT_TRUE(mm().finish(elsewhere));
  both_see(elsewhere, "cancelled");
}

TEST_F(MoneyMatchActions, RefusalsLeaveTheViewsAndComeInWords) {
  const struct {
    const char* name;
    std::string to;
    std::int64_t stake;
    const char* words;
  } cases[] = {
      {"a stake above the balance", "bo", 1600, "The stake must be from $1.00 to $15.00."},
      {"no friend", "carl", 200, "You are not friends with carl."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = challenge("anna", c.to, MatchMode::Online, c.stake);
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(r.error);
    moneymatch::MoneyMatchCurrency usd{"USD", "US dollar", "$", 2, std::nullopt};
    moneymatch::ErrorContext context;
    context.opponent = c.to;
    context.currency = &usd;
    EXPECT_EQ(moneymatch::ErrorText(cx(), &*r.error, context), c.words);
  }
  // Forfeit of a match that is not live.
  const Result sent = challenge("anna", "bo", MatchMode::Online);
  const Result late = act(moneymatch::Forfeit, "anna", sent.id);
  EXPECT_FALSE(late.ok);
  moneymatch::ErrorContext forfeit;
  forfeit.forfeit = true;
  EXPECT_EQ(moneymatch::ErrorText(cx(), &*late.error, forfeit), "The match was already over.");
  EXPECT_EQ(state(sent.id, "anna"), "challenged");
  // An unknown match, and its id sent percent-encoded.
  const Result gone = act(moneymatch::Decline, "bo", "no such/match");
  ASSERT_TRUE(gone.error);
  EXPECT_EQ(gone.error->code, "NOT_FOUND");
  EXPECT_EQ(service.requests_to("money-matches/no%20such%2Fmatch/decline"), 1);
}

TEST_F(MoneyMatchActions, OptionsAreReadSparinglyWithTheirWaits) {
  struct Got {
    bool done = false, ok = false;
    std::optional<int> wait;
    std::optional<std::string> code;
    std::size_t friends = 0;
  };
  const auto read = [&](const char* who) {
    Got g;
    moneymatch::Options(cx(), here(who),
                        [&g](bool ok, const moneymatch::MoneyMatchOptions* o,
                             const std::optional<ApiError>& e, std::optional<int> wait) {
                          g = {true, ok, wait, e ? std::optional(e->code) : std::nullopt,
                               o ? o->friends.size() : 0};
                        });
    EXPECT_TRUE(pump([&] { return g.done; }));
    return g;
  };
  mm().set_clocks(45, std::nullopt, 0);
  Got first = read("anna");
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.friends, 1u);
  EXPECT_EQ(moneymatch::ClockSeconds(cx(), moneymatch::MatchClock::Pick), 45);
  EXPECT_EQ(moneymatch::ClockSeconds(cx(), moneymatch::MatchClock::Ready), 90);
  EXPECT_EQ(moneymatch::ClockSeconds(cx(), moneymatch::MatchClock::Rejoin), 60);

  const struct {
    const char* retry_after;
    int wait;
  } waits[] = {{"0", 1}, {"300", 60}, {"null", 60}, {"\"soon\"", 60}, {"7", 7}};
  for (const auto& w : waits) {
    SCOPED_TRACE(w.retry_after);
    const std::string body =
        std::string(R"({"success":false,"error":{"code":"RATE_LIMITED","message":"Slow down",)") +
        R"("details":{"retry_after":)" + w.retry_after + "}}}";
    // A re-run of the scripts starts with no options stored and no waits.
    moneymatch::ForgetOptions(cx());
    ASSERT_TRUE(read("anna").ok);
    service.set_fault("money-matches/options", {.raw_body = body, .status = 429});
    // anna has options stored: they are served with the wait; bo has none: the refusal.
    const Got anna = read("anna");
    EXPECT_TRUE(anna.ok);
    EXPECT_EQ(anna.code, "RATE_LIMITED");
    EXPECT_EQ(anna.wait, w.wait);
    // What is left of the wait: the seconds since the answer came are gone from it (two at
    // most, on a loaded machine).
    EXPECT_LE(moneymatch::OptionsWait(cx(), "anna"), w.wait);
    EXPECT_GE(moneymatch::OptionsWait(cx(), "anna"), w.wait - 2);
    // Sends nothing during the wait (a wait of a second may be over by the time the frames
    // that brought the answer have run).
    if (w.wait > 1) {
      const int asked = service.requests_to("money-matches/options");
      const Got again = read("anna");
      EXPECT_EQ(service.requests_to("money-matches/options"), asked);
      EXPECT_TRUE(again.ok);
      EXPECT_FALSE(again.code);
    }
    const Got bo = read("bo");
    EXPECT_FALSE(bo.ok);
    EXPECT_EQ(bo.code, "RATE_LIMITED");
    service.clear_faults();
  }
}

TEST_F(MoneyMatchActions, ErrorsInWords) {
  const moneymatch::MoneyMatchCurrency usd{"USD", "US dollar", "$", 2, std::nullopt};
  const auto context = [](std::string opponent, std::string player = "",
                          const moneymatch::MoneyMatchCurrency* currency = nullptr,
                          bool pick = false) {
    moneymatch::ErrorContext c;
    c.opponent = std::move(opponent);
    c.player = std::move(player);
    c.currency = currency;
    c.pick = pick;
    return c;
  };
  const auto error = [](std::string code, json details, std::string message = "") {
    return ApiError{std::move(code), std::move(message), std::move(details)};
  };
  const struct {
    const char* name;
    std::optional<ApiError> error;
    moneymatch::ErrorContext context;
    std::string words;
  } cases[] = {
      {"no error", std::nullopt, {}, "Something went wrong. Try again."},
      {"busy, named",
       error("X", {{"reason", "busy"}, {"player", "bo"}}),
       {},
       "bo is in another match."},
      {"busy, the opponent", error("X", {{"reason", "busy"}}), context("carl"),
       "carl is in another match."},
      {"not friends, two here", error("X", {{"reason", "not_friends"}}), context("bo", "anna"),
       "Anna and bo are not friends."},
      {"currency off", error("X", {{"reason", "currency_off"}}), context("", "", &usd),
       "Matches in US dollar are off for now."},
      {"not live", error("X", {{"reason", "not_live"}}), {}, "The match is not live."},
      {"a reason with no words", error("Q", {{"reason", "odd"}}, "Odd."), {}, "Odd."},
      {"rate limited",
       error("RATE_LIMITED", {{"retry_after", 75}}),
       {},
       "Too many requests. Try again in 1:15."},
      {"rate limited, no clock",
       error("RATE_LIMITED", json::object()),
       {},
       "Too many requests. Try again in a moment."},
      {"unavailable",
       error("UNAVAILABLE", nullptr),
       {},
       "Money matches are not available right now."},
      {"session", error("SESSION_INVALID", nullptr), {}, "Your sign-in has ended. Sign in again."},
      {"not found", error("NOT_FOUND", nullptr), {}, "That match is gone."},
      {"feature",
       error("FEATURE_DISABLED", nullptr),
       {},
       "Money matches are off for this account."},
      {"anything else", error("TEAPOT", nullptr, ""), {}, "Something went wrong. Try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(moneymatch::ErrorText(cx(), c.error ? &*c.error : nullptr, c.context), c.words);
  }
  // A game told that it is too old hears that it must update.
  moneymatch::TooOld(cx()) = true;
  const ApiError off = error("FEATURE_DISABLED", nullptr);
  EXPECT_EQ(moneymatch::ErrorText(cx(), &off), "Update the game to play money matches.");
  EXPECT_EQ(moneymatch::ErrorText(cx(), &off, context("", "", nullptr, true)),
            "Update the game to pick songs in money matches.");
  moneymatch::TooOld(cx()) = false;

  EXPECT_EQ(moneymatch::Refusal(cx(), "insufficient_funds"), "the balance is too low");
  EXPECT_EQ(moneymatch::Refusal(cx(), "card_blocked_today"), "card blocked today");
  EXPECT_EQ(moneymatch::Refusal(cx(), ""), "Something went wrong. Try again.");
  EXPECT_EQ(moneymatch::WhyNot(cx(), {"bo", true, false, ""}), "They can't be challenged now.");
  EXPECT_EQ(moneymatch::WhyNot(cx(), {"bo", true, false, "busy"}), "In another match");
  EXPECT_EQ(moneymatch::WhyNot(cx(), {"bo", true, false, "already_challenged"}),
            "You have already challenged bo.");
}

TEST_F(MoneyMatchActions, WhoseStakeWasRefusedAndWhoMaySendARematch) {
  const auto kept = [&](const char* who, json extra) {
    json data{{"id", "m-r"},
              {"state", "cancelled"},
              {"mode", "online"},
              {"challenger", {{"username", "anna"}}},
              {"opponent", {{"username", "bo"}}}};
    data.update(extra);
    moneymatch::Keep(cx(), who, *moneymatch::ReadView(data));
    return *moneymatch::View(cx(), "m-r", who);
  };
  kept("anna", {{"outcome", "refused"}});
  const MoneyMatchView bo = kept("bo", {{"outcome", "refused"}, {"refusal", "limit_reached"}});
  // Both here: the refused player, with no reason (two players read the screen).
  std::optional<moneymatch::RefusedStake> refused = moneymatch::Refused(cx(), bo);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->username, "bo");
  EXPECT_TRUE(refused->own);
  EXPECT_FALSE(refused->reason);

  // An expired match is never offered a rematch; nor one with a deleted account.
  EXPECT_FALSE(moneymatch::RematchBy(cx(), kept("anna", {{"outcome", "expired"}})));
  EXPECT_FALSE(moneymatch::RematchBy(
      cx(), kept("anna", {{"outcome", "won"}, {"opponent", {{"username", ""}}}})));
}

}  // namespace
}  // namespace qlv
