// The online account against the running local service: sign-in by code, records and
// features, requests and their failures, the realtime socket and presence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/system.hpp"
#include "online/accounts.hpp"
#include "online/later_subsystems.hpp"
#include "online/realtime.hpp"
#include "online/requests.hpp"
#include "online/sign_in.hpp"
#include "online/ticker.hpp"
#include "platform/multiplayer.hpp"
#include "players/offline_client.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/player_numbers.hpp"
#include "tests/support/local_service.hpp"

namespace qlv {
namespace {

using nlohmann::json;
using online::AccountsOf;

using Online = tests::OnlineTest;

TEST_F(Online, ACodeIsApprovedDeniedOrLetExpire) {
  const struct {
    const char* name;
    bool (*phone)(tests::LocalService&, const std::string& code);
    std::optional<std::string> failed;
  } cases[] = {
      {"approve", [](tests::LocalService& s, const std::string& c) { return s.approve(c, "anna"); },
       std::nullopt},
      {"deny", [](tests::LocalService& s, const std::string& c) { return s.deny(c); },
       "The sign-in was declined."},
      {"expire", [](tests::LocalService& s, const std::string& c) { return s.expire(c); },
       "The code expired. Try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Quorlavine(sys).SignOut(P1);
    Outcome out;
    auto attempt = start(P1, false, out);
    ASSERT_TRUE(pump([&] { return out.link.has_value(); }));
    EXPECT_EQ(out.link->verify_url, service.url() + "/link?code=" + out.link->code);
    EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::Waiting);
    ASSERT_TRUE(c.phone(service, out.link->code));
    ASSERT_TRUE(pump([&] { return out.calls > 1; }));
    EXPECT_EQ(out.calls, 2);  // shown once, then the outcome
    EXPECT_EQ(out.failed, c.failed);
    if (!c.failed) {
      ASSERT_TRUE(out.approved);
      EXPECT_EQ(out.approved->display_name, "Anna");
      const online::Record r =
          AccountsOf(sys.context<qlv::online::OnlineContext>()).players.at("P1");
      EXPECT_EQ(std::vector<std::string>{r->token}, service.sessions_of("anna"));
      EXPECT_EQ(online::AccountName(r.get()), "Anna");
      EXPECT_TRUE(r->credit);
    } else {
      EXPECT_FALSE(AccountsOf(sys.context<qlv::online::OnlineContext>()).players.contains("P1"));
    }
    // The attempt left the list as it ended.
    EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 0u);
  }
}

// The code and the approval reach the attempt as the client hears them, on the frame the
// answer comes: no ticker asks the client how the sign-in stands.
TEST_F(Online, ASignInHearsTheClientsNewsWithoutATicker) {
  // What the ticker calls does nothing here.
  sys.functions.define(fn::OnlineTick, [] {});
  Outcome out;
  auto attempt = start(P1, false, out);
  ASSERT_TRUE(pump([&] { return out.link.has_value(); }));
  EXPECT_EQ(out.link->code, Quorlavine(sys).GetAccount(P1).Code);
  ASSERT_TRUE(service.approve(out.link->code, "anna"));
  ASSERT_TRUE(pump([&] { return out.approved.has_value(); }));
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::SignedIn);
  EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 0u);
  EXPECT_EQ(out.calls, 2);
}

// Asked for a sign-in of a side signed in already, the client first signs the side out and
// says so: that is the asking, not the new sign-in ending, and the attempt asks only once.
TEST_F(Online, WhatTheClientSaysWhileItIsAskedIsNoNewsOfTheAttempt) {
  struct Asked : OfflineClient {
    Asked(System& sys, MessageBus& messages) : OfflineClient(sys), messages(messages) {}
    void StartSignIn(PlayerNumber pn, bool) override {
      ++asked;
      for (SignInState state : {SignInState::SignedOut, SignInState::Starting}) {
        AccountState account;
        account.State = state;
        const AccountNews news{pn, account};
        messages.broadcast(kQuorlavineAccountChanged, Value::table(true), Payload::Of(news));
      }
    }
    MessageBus& messages;
    int asked = 0;
  };
  auto client = std::make_shared<Asked>(sys, host.messages);
  InstallOnlineClient(sys, client);
  Outcome out;
  auto attempt = start(P1, false, out);
  EXPECT_EQ(client->asked, 1);
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(online::AttemptCount(sys.context<online::OnlineContext>()), 1u);
  attempt->Cancel();
  InstallOnlineClient(sys, nullptr);
}

TEST_F(Online, TheCodesSecondsLeftAreTheFramesSinceItCameInWholeTicks) {
  Outcome out;
  auto attempt = start(P1, false, out);
  ASSERT_TRUE(pump([&] { return out.link.has_value(); }));
  const double at_first = Quorlavine(sys).GetAccount(P1).SecondsLeft;
  const double expires = std::round(at_first);  // the service's whole seconds
  // Frames counted since the code came, and each frame's seconds left derived from the count.
  const long long came = std::llround((expires - at_first) * 60);
  for (long long frame = 1; frame <= 60 * 60; ++frame) {
    run_frames(1);
    const double left = Quorlavine(sys).GetAccount(P1).SecondsLeft;
    ASSERT_EQ(left, std::max(0.0, expires - static_cast<double>(came + frame) / 60)) << frame;
  }
}

TEST_F(Online, ASecondStartGivesANewCodeAndCancelStopsTheAttempt) {
  Outcome first, second;
  auto a = start(P1, true, first);
  ASSERT_TRUE(pump([&] { return first.link.has_value(); }));
  a->Cancel();
  a->Cancel();
  EXPECT_EQ(Quorlavine(sys).GetAccount(P1).State, SignInState::SignedOut);
  auto b = start(P1, true, second);
  ASSERT_TRUE(pump([&] { return second.link.has_value(); }));
  EXPECT_NE(first.link->code, second.link->code);
  // Approving the cancelled code signs nobody in.
  EXPECT_TRUE(service.approve(first.link->code, "bo"));
  ASSERT_TRUE(service.approve(second.link->code, "anna"));
  ASSERT_TRUE(pump([&] { return second.approved.has_value(); }));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.approved->username, "anna");
  EXPECT_EQ(service.sessions_of("bo").size(), 0u);
}

TEST_F(Online, KeptAndCreditOnlySignInsWithTheirFeatures) {
  const online::Record kept = sign_in(P1, "anna", true);
  const online::Record credit = sign_in(P2, "bo", false);
  ASSERT_TRUE(kept && credit);
  EXPECT_FALSE(kept->credit);
  EXPECT_TRUE(credit->credit);
  EXPECT_EQ(online::AccountName(credit.get()), "bo");  // no display name: the username
  // The features arrive with the account.
  ASSERT_TRUE(pump(
      [&] { return online::Feature(sys.context<online::OnlineContext>(), "score_submit", "P1"); }));
  EXPECT_FALSE(online::Feature(sys.context<online::OnlineContext>(), "score_submit", "P2"));
  EXPECT_TRUE(online::Feature(sys.context<online::OnlineContext>(), "score_submit"));
  online::Sync(sys.context<online::OnlineContext>());
  EXPECT_TRUE(online::AccountFeature(
      AccountsOf(sys.context<qlv::online::OnlineContext>()).players.at("P1").get(),
      "score_submit"));
  EXPECT_FALSE(online::AccountFeature(
      AccountsOf(sys.context<qlv::online::OnlineContext>()).players.at("P2").get(),
      "score_submit"));
  // A feature turned off on the service is off once the account is read again.
  service.set_feature("anna", "score_submit", false);
  Quorlavine(sys).StartSignIn(P1, true);  // signs out and asks again
  EXPECT_FALSE(online::Feature(sys.context<online::OnlineContext>(), "score_submit", "P1"));
  // The tokens never reach the log.
  for (const auto& line : host.log.lines()) {
    EXPECT_EQ(line.text.find(kept->token), std::string::npos);
    EXPECT_EQ(line.text.find(credit->token), std::string::npos);
  }
}

TEST_F(Online, ALinkedProfileIsListedNamedAndMakesTheProfileChoiceAppear) {
  const auto profile = host.profiles.find_or_create("Ana");
  ASSERT_TRUE(profile);
  const std::string dir = online::ProfileDir(profile->id);
  EXPECT_EQ(online::LinkedName(sys.context<online::OnlineContext>(), dir), std::nullopt);
  EXPECT_EQ(sys.branch.ask("AllowScreenSelectProfile"), sys.branch.ask("AfterSelectProfile"));
  // Nobody signed in: the downloads screens get no token.
  EXPECT_EQ(sys.functions.call(fn::PackagesToken), std::nullopt);

  Outcome out;
  SignInHandlers h;
  h.shown = [&out](const SignInLink& l) { out.link = l; };
  h.approved = [&out](const OnlineAccount& a) { out.approved = a; };
  auto attempt = sys.functions.call(fn::StartSignIn, SignInTarget{P1, false, dir}, std::move(h));
  ASSERT_TRUE(pump([&] { return out.link.has_value(); }));
  ASSERT_TRUE(service.approve(out.link->code, "anna"));
  ASSERT_TRUE(pump([&] { return out.approved.has_value(); }));

  const std::vector<online::LinkedProfileEntry> entries =
      online::ScanProfiles(sys.context<online::OnlineContext>());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Ana");
  EXPECT_EQ(entries[0].dir, dir);
  ASSERT_TRUE(entries[0].account(sys.context<qlv::online::OnlineContext>()));
  EXPECT_EQ(online::LinkedName(sys.context<online::OnlineContext>(), dir), "Anna");
  // A linked profile is the player's sign-in at home: profile selection comes first.
  EXPECT_EQ(sys.branch.ask("AllowScreenSelectProfile"), "ScreenSelectProfile");
  // The downloads screens get the linked profile's token; once a side signs in, the side's.
  EXPECT_EQ(sys.functions.call(fn::PackagesToken),
            entries[0].account(sys.context<qlv::online::OnlineContext>())->token);
  const online::Record side = sign_in(P2, "bo");
  ASSERT_TRUE(side);
  EXPECT_EQ(sys.functions.call(fn::PackagesToken), side->token);

  // An entry made once sees the link end.
  online::Forget(sys.context<online::OnlineContext>(),
                 entries[0].account(sys.context<qlv::online::OnlineContext>()));
  EXPECT_EQ(entries[0].account(sys.context<qlv::online::OnlineContext>()), nullptr);
  EXPECT_EQ(online::LinkedName(sys.context<online::OnlineContext>(), dir), std::nullopt);
}

TEST_F(Online, TheTitleMenuLosesWhatNeitherThisMachineNorItsAccountsCanUse) {
  // Choice5 plays together, Choice4 exits, Choice7 opens the library, Choice9 money matches.
  const std::string all = "1,2,3,4,5,6,7,8,9";
  const struct {
    const char* platform;
    CoinMode coins;
    const char* want;
  } cases[] = {
      // No session service in this build and no money-match model: neither card.
      {"linux", CoinMode::Home, "1,2,3,4,6,7,8"},       {"Web", CoinMode::Home, "1,2,3,6,8"},
      {"Android phone", CoinMode::Home, "1,2,3,6,7,8"}, {"iOS 18", CoinMode::Home, "1,2,3,6,7,8"},
      {"linux", CoinMode::Pay, "1,2,3,6,7,8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    host.display.set_platform(c.platform);
    host.prefs.set("CoinMode", std::string(EngineName(c.coins)));
    EXPECT_EQ(sys.functions.call(fn::TitleChoices, all), c.want);
  }
}

TEST_F(Online, AnInvalidSessionSignsOutOnlyTheAccountWhoseTokenWasSent) {
  const online::Record anna = sign_in(P1, "anna");
  const online::Record bo = sign_in(P2, "bo");
  ASSERT_TRUE(anna && bo);
  const std::string token = anna->token;
  service.invalidate(token);
  auto request = [&](online::RequestArgs args) {
    std::optional<std::string> code;
    bool called = false;
    args.path = "me";
    args.done = [&](bool ok, const json&, const std::optional<ApiError>& err, int,
                    const HttpHeaders&, const std::optional<json>&) {
      called = true;
      EXPECT_FALSE(ok);
      if (err) code = err->code;
    };
    online::Request(sys.context<online::OnlineContext>(), std::move(args));
    EXPECT_TRUE(pump([&] { return called; }));
    return code;
  };
  // With the token alone nobody is signed out.
  EXPECT_EQ(request({.token = token}), "SESSION_INVALID");
  ASSERT_TRUE(AccountsOf(sys.context<qlv::online::OnlineContext>()).players.contains("P1"));
  const online::Record current =
      AccountsOf(sys.context<qlv::online::OnlineContext>()).players.at("P1");
  EXPECT_EQ(request({.player = "P1"}), "SESSION_INVALID");
  EXPECT_FALSE(AccountsOf(sys.context<qlv::online::OnlineContext>()).players.contains("P1"));
  EXPECT_TRUE(current->token.empty());
  EXPECT_FALSE(Quorlavine(sys).IsSignedIn(P1));
  EXPECT_TRUE(AccountsOf(sys.context<qlv::online::OnlineContext>()).players.contains("P2"));
  EXPECT_TRUE(Quorlavine(sys).IsSignedIn(P2));
}

TEST_F(Online, RequestsReportEachFailureByItsCode) {
  unsigned short closed = 0;
  {
    tests::LocalService gone;
    closed = gone.port();
  }
  service.set_fault("slow", {.delay_seconds = 3});
  service.set_fault("text", {.raw_body = "<html>hello</html>"});
  service.set_fault("list", {.raw_body = "[1,2]"});
  service.set_fault("empty", {.raw_body = ""});
  service.set_fault(
      "nocode", {.raw_body = R"({"success":false,"error":{"message":"Nope."}})", .status = 400});
  service.set_fault("oddok", {.raw_body = R"({"success":true,"data":7})", .status = 500});
  const struct {
    std::string server, path;
    double timeout;
    std::optional<std::string> code, message;
    int status;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(closed), "me", 30, "CannotConnect", std::nullopt, 0},
      {"", "slow", 0.3, "Timeout", std::nullopt, 0},
      {"http//127.0.0.1", "me", 30, "UrlMalformed", std::nullopt, 0},
      {"https://online.quorlavine.example", "me", 30, "Blocked", std::nullopt, 0},
      {"", "text", 30, "BAD_RESPONSE", "Quorlavine sent an answer the game did not understand.",
       200},
      {"", "list", 30, "BAD_RESPONSE", std::nullopt, 200},
      {"", "empty", 30, "BAD_RESPONSE", std::nullopt, 200},
      {"", "nocode", 30, "UNKNOWN_ERROR", "Nope.", 400},
      {"", "nothing", 30, "NOT_FOUND", std::nullopt, 404},
      {"", "oddok", 30, std::nullopt, std::nullopt, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " at " + c.server);
    host.prefs.set("QuorlavineServer", c.server.empty() ? service.url() : c.server);
    bool called = false, ok = false;
    std::optional<ApiError> error;
    int status = -1;
    online::Request(sys.context<online::OnlineContext>(),
                    {.path = c.path,
                     .timeout = c.timeout,
                     .done = [&](bool o, const json&, const std::optional<ApiError>& e, int s,
                                 const HttpHeaders&, const std::optional<json>&) {
                       called = true;
                       ok = o;
                       error = e;
                       status = s;
                     }});
    ASSERT_TRUE(pump([&] { return called; }));
    EXPECT_EQ(ok, !c.code);
    EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, c.code);
    if (c.message) {
      EXPECT_EQ(error->message, *c.message);
    }
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(Online, TheRealtimeSocketCarriesNewsAndPresenceAndReconnects) {
  const online::Record anna = sign_in(P1, "anna");
  ASSERT_TRUE(anna && anna->realtime_url);
  EXPECT_EQ(online::OpenSockets(sys.context<online::OnlineContext>()), 1u);
  ASSERT_TRUE(
      pump([&] { return online::SocketReady(sys.context<online::OnlineContext>(), anna.get()); }));
  // Ready: presence is sent at once, and once.
  ASSERT_TRUE(pump([&] { return !service.frames_from("anna").empty(); }));
  pump([] { return false; }, 0.1);
  EXPECT_EQ(service.frames_from("anna").size(), 1u);
  auto last = [&] { return json::parse(service.frames_from("anna").back()); };
  EXPECT_EQ(last()["type"], "presence:status:set");
  EXPECT_EQ(last()["data"]["status"], "in_menus");
  EXPECT_EQ(last()["ref"], "presence-1");

  // Another status sends once; screens of the same status send nothing new, whether the first
  // send is still on its way (no frame between them) or done.
  online::ScreenPresence(sys.context<online::OnlineContext>(), "ScreenSelectMusic");
  online::ScreenPresence(sys.context<online::OnlineContext>(), "ScreenSelectCourse");
  ASSERT_TRUE(pump([&] { return service.frames_from("anna").size() >= 2; }));
  EXPECT_EQ(last()["data"]["status"], "selecting_music");
  online::ScreenPresence(sys.context<online::OnlineContext>(), "ScreenSelectMusicCasual");
  pump([] { return false; }, 0.3);
  EXPECT_EQ(service.frames_from("anna").size(), 2u);

  // News: the configuration is read again, the library's change is told, a match's update goes
  // to the money matches with the account it came for.
  std::optional<std::pair<std::string, json>> match;
  sys.functions.define(fn::MoneyMatch::Heard, [&match](const std::string& user, const json& m) {
    match.emplace(user, m);
  });
  const int configs = service.requests_to("config");
  auto spy = this->spy();
  service.push("anna", "money_matches:match:update", {{"id", "m1"}, {"state", "live"}});
  service.push("anna", "client:config:changed", json::object());
  service.push("anna", "library:contents:changed", json::object());
  service.push("anna", "something:else", json::object());
  ASSERT_TRUE(pump([&] { return spy.heard(online::kLibraryChanged); }));
  EXPECT_EQ(spy.last(online::kLibraryChanged).get("Username").as_text(), "anna");
  ASSERT_TRUE(pump([&] { return service.requests_to("config") > configs; }));
  ASSERT_TRUE(match);
  EXPECT_EQ(match->first, "anna");
  EXPECT_EQ(match->second["id"], "m1");

  // A dropped socket connects again; ready again, the presence goes out afresh.
  service.drop_sockets("anna");
  ASSERT_TRUE(
      pump([&] { return !online::SocketReady(sys.context<online::OnlineContext>(), anna.get()); }));
  ASSERT_TRUE(pump(
      [&] { return online::SocketReady(sys.context<online::OnlineContext>(), anna.get()); }, 10));
  ASSERT_TRUE(pump([&] { return service.frames_from("anna").size() >= 3; }));
  EXPECT_EQ(service.frames_from("anna").size(), 3u);
  EXPECT_EQ(last()["data"]["status"], "selecting_music");

  // Signing out closes the socket.
  online::Forget(sys.context<online::OnlineContext>(), anna);
  EXPECT_EQ(online::OpenSockets(sys.context<online::OnlineContext>()), 0u);
  ASSERT_TRUE(pump([&] { return service.sockets_of("anna") == 0; }));
}

// Without the platform's client, the offline one says at once that the service can't be reached.
struct Offline : tests::ScreenTest {};

TEST_F(Offline, TheTickerPassesRoomNewsAndMatchAnswersToTheMoneyMatches) {
  std::vector<std::string> calls;
  const struct {
    Overridable<void()> step;
    const char* name;
  } steps[] = {{fn::MoneyMatch::RoomChanged, "RoomChanged"},
               {fn::MoneyMatch::UpdatePicker, "UpdatePicker"},
               {fn::MoneyMatch::StageAborted, "StageAborted"},
               {fn::MoneyMatch::SongSelected, "SongSelected"},
               {fn::MoneyMatch::StagePlayed, "StagePlayed"}};
  for (const auto& s : steps)
    sys.functions.define(s.step, [&calls, name = s.name] { calls.emplace_back(name); });
  sys.functions.define(fn::MoneyMatch::HeardPlay, [&calls](const std::string& p, const Value&) {
    calls.push_back("HeardPlay " + p);
  });
  // The system layer's ticker hears them, whatever screen is up.
  for (const char* m :
       {kMultiplayerStateChanged, kMultiplayerLobbyChanged, kMultiplayerStageAborted,
        kMultiplayerSongSelected, kMultiplayerStageStarted, kMultiplayerResults})
    host.messages.broadcast(m);
  Value played = Value::table(true);
  played.as_table().set("Player", "P2");
  host.messages.broadcast("QuorlavineSongSubmitted", played);  // no match: nothing
  played.as_table().set("MoneyMatch", Value::table(true));
  host.messages.broadcast("QuorlavineSongSubmitted", played);
  EXPECT_EQ(calls, (std::vector<std::string>{"RoomChanged", "UpdatePicker", "StageAborted",
                                             "SongSelected", "StagePlayed", "StagePlayed",
                                             "UpdatePicker", "HeardPlay P2"}));
}

TEST_F(Offline, ASignInFailsOnTheNextTick) {
  std::optional<std::string> failed;
  SignInHandlers h;
  h.failed = [&](const std::string& m) { failed = m; };
  auto attempt = sys.functions.call(fn::StartSignIn, SignInTarget{P1, false}, std::move(h));
  EXPECT_FALSE(failed);
  sys.functions.call(fn::OnlineTick);
  EXPECT_EQ(failed, kOfflineSignIn);
  EXPECT_EQ(online::OpenSockets(sys.context<online::OnlineContext>()), 0u);
  EXPECT_FALSE(sys.functions.call(fn::Online));
}

// Profile selection has a ticker of its own for the offline stand-in; with the online account
// loaded, only the system layer's ticker comes by, once a tick.
TEST_F(Offline, OnProfileSelectionTheServiceTicksOnceATick) {
  int ticks = 0;
  sys.functions.define(fn::OnlineTick, [&ticks] { ++ticks; });
  for (const char* screen : {"ScreenTitleMenu", "ScreenSelectProfile"}) {
    host.screens.set_new_screen(screen);
    run_for(0.1);
    ticks = 0;
    run_for(10 * online::kTickSeconds);
    EXPECT_NEAR(ticks, 10, 1) << screen;
  }
}

TEST(ShortUrl, KeepsThePathWithoutSchemeOrQuery) {
  EXPECT_EQ(online::ShortUrl("https://q.example/link?code=AB"), "q.example/link");
  EXPECT_EQ(online::ShortUrl("http://127.0.0.1:80/link"), "127.0.0.1:80/link");
  EXPECT_EQ(online::ShortUrl(""), "");
}

TEST(PresenceStatus, FollowsTheScreensName) {
  const std::pair<const char*, const char*> cases[] = {{"ScreenGameplay", "playing"},
                                                       {"ScreenGameplayShared", "playing"},
                                                       {"ScreenEvaluationStage", "viewing_results"},
                                                       {"ScreenSelectMusic", "selecting_music"},
                                                       {"ScreenSelectCourse", "selecting_music"},
                                                       {"ScreenTitleMenu", "in_menus"},
                                                       {"", "in_menus"}};
  for (const auto& [screen, status] : cases) EXPECT_EQ(online::PresenceStatus(screen), status);
}

}  // namespace
}  // namespace qlv
