// The host's online-service client against the local service: the tokens it takes, and the
// kept sign-ins file as it reads and writes it.

#include "host/net/host_online_client.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/files/atomic_file.hpp"
#include "host/host.hpp"
#include "platform/json.hpp"
#include "platform/judgment.hpp"
#include "platform/messages.hpp"
#include "tests/network_wait.hpp"
#include "tests/player_numbers.hpp"
#include "tests/screen_harness.hpp"
#include "tests/support/account_pages_service.hpp"
#include "tests/support/local_service.hpp"
#include "tests/support/outside_event_service.hpp"

namespace qlv::host {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs a real client in a host of its own against a service on this machine. The client is not
// made in SetUp() but by start(), so that a test can first prepare the kept sign-ins file, the
// preferences or the service's answers that a starting client meets.
struct OnlineClient : ::testing::Test {
  Host host;
  tests::LocalService service;
  std::unique_ptr<HostOnlineClient> client;

  void SetUp() override {
    service.add_account({"anna", "Anna", json::object()});
    host.prefs.set(kServerPreference, Value(service.url()));
  }
  // A client as the game makes one at its start, reading what the save folder holds then.
  HostOnlineClient& start() {
    // Calling start() again stands for starting the game anew: the new client is built before the
    // old one is destroyed, and a reference returned by an earlier call is no longer valid after
    // it.
    client = std::make_unique<HostOnlineClient>(HostOnlineClient::Deps{
        host.http, host.prefs, host.engine, host.files, host.messages, host.game, &host.cards,
        &host.profiles, &host.game,
        [this](const std::string& name) { return host.profiles.create(name); }, &host.game});
    client->set_log(&host.log);
    client->start();
    return *client;
  }
  // Nothing arrives unless frames run, so each wait goes through here: one host frame, then a
  // sixtieth of a second for the client, until done() holds. Callers assert the result, since
  // false means that it did not come to hold.
  bool pump(const std::function<bool()>& done) {
    return tests::PumpUntil(
        [&] {
          host.frame();
          client->advance(1.0 / 60);
        },
        done);
  }
  fs::path kept_file() const { return *host.files.real_path(kKeptSignInsFile); }
  // The folder is made first because a fresh host may not have one yet. ASSERT_TRUE needs a
  // function that returns nothing, so a failure here is recorded but does not stop the calling
  // test.
  void write_kept(const std::string& text) {
    fs::create_directories(kept_file().parent_path());
    ASSERT_TRUE(WriteFileAtomically(kept_file(), text));
  }
  // Signs player 1 in as anna through a code the phone approves.
  bool sign_in(bool keep) {
    // The code has to arrive before it can be approved, hence two waits. The second ends on any
    // state but Waiting, so a true result says the sign-in was settled; tests that depend on its
    // outcome look at the token or the state as well.
    client->StartSignIn(P1, keep);
    if (!pump([&] { return !client->GetAccount(P1).Code.empty(); })) return false;
    if (!service.approve(client->GetAccount(P1).Code, "anna")) return false;
    return pump([&] { return client->GetAccount(P1).State != SignInState::Waiting; });
  }
  bool logged(const std::string& words) const {
    for (const auto& line : host.log.lines())
      if (line.text.find(words) != std::string::npos) return true;
    return false;
  }
  // Player 1 on a local profile that keeps anna's sign-in, its outside links read.
  std::string kept_profile() {
    // The sign-in is made on the side first and then handed to the profile by KeepSignIn(), which
    // answers with the id of the profile it was kept on. An empty result means one of these steps
    // failed. Only then does player 1 take the profile, and RefreshProfiles() asks for its outside
    // links.
    const std::optional<ProfileInfo> made = host.profiles.create("Anna");
    if (!made || !sign_in(true) || client->KeepSignIn(P1, "", made->id) != made->id) return {};
    host.game.set_profile(P1, *made);
    client->RefreshProfiles();
    pump([&] { return client->GetArrowCloud(P1).has_value(); });
    return made->id;
  }
  // Player 1's chart, known by its hash.
  const Steps& chart(const char* hash) {
    Song song;
    song.dir = "ITL Online 2026/Night Drive";
    song.group = "ITL Online 2026";
    song.title = "Night Drive";
    Steps steps;
    steps.hash = hash;
    song.steps.push_back(steps);
    // The game is given pointers to the song and chart, so they must be the library's own that
    // add_song() returns, not the local ones, which are moved from and end with this function.
    const Song& added = host.songs.add_song(std::move(song));
    host.game.set_current_song(&added);
    host.game.set_current_steps(P1, &added.steps.front());
    return added.steps.front();
  }
  std::string profile_error(const std::string& id) const {
    for (const AccountState& p : client->GetProfiles())
      if (p.Id == id) return p.Error;
    // A profile the client does not list gives "-", which differs from the empty text of a listed
    // profile without an error.
    return "-";
  }
};

TEST(OnlinePreferences, TheServiceAndItsSiteAreEnginePreferences) {
  Host host;
  EXPECT_EQ(host.prefs.get("QuorlavineSite"), Value("http://127.0.0.1:8080"));
  EXPECT_EQ(host.prefs.get(kServerPreference), Value(""));
  EXPECT_TRUE(host.prefs.set("QuorlavineSite", Value("http://127.0.0.1:9000")));
  EXPECT_EQ(host.prefs.get("QuorlavineSite"), Value("http://127.0.0.1:9000"));
}

// A service that serves only newer builds: the client says an update is needed from the first
// answer that refuses it, the sign-in fails in the service's words, and a service that serves
// it again takes that back.
TEST_F(OnlineClient, AServiceThatRefusesThisBuildAsTooOldMakesAnUpdateRequired) {
  // The build's own number is one of the cases, which shows that the least version is inclusive: a
  // build exactly at it is served. An empty least version sets no limit.
  const std::string mine = VersionNumber(host.engine.version_text().value_or(""));
  const struct {
    std::string least;
    bool too_old;
  } cases[] = {{"99.0.0", true}, {mine, false}, {"0.0.1", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.least);
    // Set before start(), so that the new client's first answer already carries it.
    service.set_min_version(c.least);
    HostOnlineClient& qlv = start();
    ASSERT_TRUE(pump([&] { return qlv.IsOnline(); }));
    EXPECT_EQ(qlv.IsUpdateRequired(), c.too_old);
  }

  service.set_min_version("99.0.0");
  HostOnlineClient& qlv = start();
  qlv.StartSignIn(P1, false);
  ASSERT_TRUE(pump([&] { return qlv.GetAccount(P1).State == SignInState::Failed; }));
  EXPECT_EQ(qlv.GetAccount(P1).Error,
            "This version of Quorlavine is too old to play online. Update it first.");
  EXPECT_TRUE(qlv.IsUpdateRequired());
  service.set_min_version("");
  // The same client asks again here without a restart, so the flag has to be cleared by an answer
  // and not just by a new client.
  qlv.RefreshConfig();
  EXPECT_TRUE(pump([&] { return !qlv.IsUpdateRequired(); }));
}

TEST_F(OnlineClient, ATokenThatIsNotPlainIsRefused) {
  start();
  // The %s is replaced by each case's token, which lands inside a JSON string. The cases therefore
  // write a line break as a backslash and a letter, and it becomes a real one only when the client
  // parses the answer.
  const std::string answer =
      R"({"success":true,"data":{"status":"approved","token":"%s","player":{"username":"anna"}}})";
  // Tokens are sent in an Authorization header, where a line break would end the line and make
  // "X-Added: 1" a header of its own. Padding may follow other characters, as in the plain case,
  // but does not make a token by itself.
  const struct {
    const char* name;
    std::string token;
    bool taken;
  } cases[] = {
      {"plain", "abc-._~+/09XZ==", true},          {"line break", "abc\\r\\nX-Added: 1", false},
      {"line feed", "abc\\nX-Added: 1", false},    {"blank", "abc def", false},
      {"control byte", "abc\\u0001", false},       {"only padding", "==", false},
      {"too long", std::string(5000, 'a'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the sign-in of the case before, so that its token cannot be taken for this one's.
    client->SignOut(P1);
    client->StartSignIn(P1, false);
    ASSERT_TRUE(pump([&] { return !client->GetAccount(P1).Code.empty(); }));
    std::string body = answer;
    body.replace(body.find("%s"), 2, c.token);
    // The made-up answer is set only once the code is there, so just the wait for approval is met
    // by it. It needs no approval at the service, as its status already says approved.
    service.set_fault("auth/device/token", {.raw_body = body});
    ASSERT_TRUE(pump([&] { return client->GetAccount(P1).State != SignInState::Waiting; }));
    service.clear_faults();
    EXPECT_EQ(client->GetAccount(P1).State, c.taken ? SignInState::SignedIn : SignInState::Failed);
    EXPECT_EQ(client->GetSessionToken(P1).has_value(), c.taken);
  }
}

TEST_F(OnlineClient, AKeptSignInWithATokenThatIsNotPlainIsNotTaken) {
  const auto a = host.profiles.create("A");
  const auto b = host.profiles.create("B");
  ASSERT_TRUE(a && b);
  // dump() escapes the line break, so the file is sound JSON and only the token's content is at
  // fault. A is listed beside B to show that one refused entry does not cost the others theirs.
  write_kept(json{{"profiles",
                   {{a->id, {{"token", "good-token"}, {"username", "anna"}}},
                    {b->id, {{"token", "bad\r\nX-Added: 1"}, {"username", "anna"}}}}}}
                 .dump());
  start();
  EXPECT_EQ(client->GetProfileSessionToken(a->id), "good-token");
  EXPECT_EQ(client->GetProfileSessionToken(b->id), std::nullopt);
}

TEST_F(OnlineClient, AKeptSignInThatCannotBeSavedLastsForTheSessionAndSaysSo) {
  const auto a = host.profiles.create("A");
  ASSERT_TRUE(a);
  start();
  // A file where the kept sign-ins' folder would be.
  const fs::path folder = kept_file().parent_path();
  // The client has already started with a usable folder, so what fails here is the saving and not
  // the first read. With a plain file at the folder's path, neither the folder nor a file in it
  // can be made.
  fs::remove_all(folder);
  ASSERT_TRUE(WriteFileAtomically(folder, "in the way"));
  ASSERT_TRUE(sign_in(true));
  const std::optional<std::string> token = client->GetSessionToken(P1);
  ASSERT_TRUE(token);
  // The sign-in is still kept on the profile and its token can be used; the failure shows only in
  // the profile's error and the log.
  EXPECT_EQ(client->KeepSignIn(P1, "", a->id), a->id);
  EXPECT_EQ(client->GetProfileSessionToken(a->id), token);
  EXPECT_EQ(profile_error(a->id), kKeptForTheSession);
  EXPECT_TRUE(logged("Kept sign-ins not saved to"));
  // The log tells of the failure without giving away the token.
  EXPECT_FALSE(logged(*token));
}

TEST_F(OnlineClient, AKeptSignInsFileThatDoesNotReadIsSetAsideAndANewOneIsMade) {
  const auto a = host.profiles.create("A");
  ASSERT_TRUE(a);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool set_aside;
  } cases[] = {
      {"not JSON", [](const fs::path& f) { WriteFileAtomically(f, "{\"profiles\": "); }, true},
      {"not kept sign-ins", [](const fs::path& f) { WriteFileAtomically(f, "[1, 2]"); }, true},
      {"too large",
       [](const fs::path& f) {
         // The padding alone is as long as the limit, so the whole text is over it. The JSON is
         // otherwise well formed, which leaves the size as the reason for refusing it.
         WriteFileAtomically(
             f, json{{"profiles", json::object()}, {"pad", std::string(kKeptSignInsLimit, 'x')}}
                    .dump());
       },
       true},
      {"a named pipe", [](const fs::path& f) { mkfifo(f.c_str(), 0600); }, true},
      {"a folder that cannot be set aside",
       [](const fs::path& f) {
         // The kept file's path is a folder, and the name it would be moved to is taken by a
         // folder that is not empty, which a rename cannot replace.
         fs::create_directories(f);
         fs::path aside = f;
         aside += kSetAsideSuffix;
         fs::create_directories(aside / "full");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = kept_file();
    fs::path aside = file;
    aside += kSetAsideSuffix;
    // Both names are cleared, with whatever kind of file the case before left there, so that what
    // is found afterwards comes from this case.
    fs::remove_all(file);
    fs::remove_all(aside);
    fs::create_directories(file.parent_path());
    c.make(file);
    host.log.clear();
    start();  // a pipe does not hold it
    // True in the last case as well, since there the case itself made the folder of that name.
    EXPECT_EQ(fs::exists(aside), true);
    EXPECT_EQ(fs::exists(file), !c.set_aside);
    EXPECT_TRUE(
        logged(c.set_aside ? "set aside as KeptSignIns.json.unreadable" : "cannot be set aside"));
    // Player 1 may still be signed in from an earlier case, so the side is cleared before a fresh
    // sign-in is kept.
    client->SignOut(P1);
    ASSERT_TRUE(sign_in(true));
    const std::optional<std::string> token = client->GetSessionToken(P1);
    EXPECT_EQ(client->KeepSignIn(P1, "", a->id), a->id);
    EXPECT_EQ(profile_error(a->id), c.set_aside ? "" : kKeptForTheSession);
    // The next start finds the sign-in kept in a new file, or, where the file stayed, nothing.
    start();
    EXPECT_EQ(client->GetProfileSessionToken(a->id),
              c.set_aside ? token : std::optional<std::string>());
  }
}

TEST_F(OnlineClient, ASignedInSidesPlayIsSubmittedAndItsAnswerIsItsLastSong) {
  service.add_account({"bo", "", json::object()});
  // Without a maker the client has nothing to draw the replay's QR code with; the check of "qr"
  // below relies on it.
  start().set_qr_maker([this](const std::string& text) { return host.qr_codes.QRCode(text); });
  tests::MessageSpy spy(host.messages);
  // The players told submitted, in order.
  auto heard = [&spy] {
    std::vector<std::string> players;
    for (const Value& p : spy.all(kQuorlavineSongSubmitted))
      players.push_back(p.get("Player").to_plain_text());
    return players;
  };
  auto play = [](double percent, bool disqualified = false) {
    return json{{"chart", {{"hash", "abc123"}, {"title", "Night Drive"}}},
                {"score", {{"percent", percent}}},
                {"disqualified", disqualified}};
  };
  // Not signed in: nothing is sent and there is no last song.
  client->submit_play(P1, play(0.5));
  // With nobody signed in the entry is nil, which is different from "skipped", the state of a
  // signed-in player's disqualified play.
  EXPECT_TRUE(client->GetLastSong(P1).get("Quorlavine").is_nil());
  ASSERT_TRUE(sign_in(false));
  const std::string bo = service.sign_in("bo");
  const struct {
    const char* name;
    json play;
    std::optional<double> bo_best;
    std::string state;
    int rank;
    bool improved;
  } cases[] = {
      {"first", play(0.8), std::nullopt, "sent", 1, true},
      {"lower", play(0.7), std::nullopt, "sent", 1, false},
      {"beaten", play(0.9), 0.95, "sent", 2, true},
      {"disqualified", play(1.0, true), std::nullopt, "skipped", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spy.clear();
    // Counted before the play, so that the checks below see exactly one more, or none for a
    // skipped one.
    const std::size_t sent = service.plays_of("anna").size();
    if (c.bo_best) {
      // Bo's better play of the chart, sent as another game would.
      bool done = false;
      auto t = host.http.send({.method = "POST",
                               .url = service.url() + "/api/v1/scores",
                               .headers = {{"Authorization", "Bearer " + bo}},
                               .body = play(*c.bo_best).dump()},
                              [&](const HttpOutcome&) { done = true; });
      ASSERT_TRUE(pump([&] { return done; }));
    }
    client->submit_play(P1, c.play);
    // A disqualified play is settled inside submit_play(), with no answer to wait for.
    if (c.state == "skipped") {
      EXPECT_EQ(client->GetLastSong(P1).get("Quorlavine").to_plain_text(), "skipped");
      EXPECT_EQ(service.plays_of("anna").size(), sent);
      continue;
    }
    // Read before any frame has run: the state is "sending" as soon as submit_play() returns.
    EXPECT_EQ(client->GetLastSong(P1).get("Quorlavine").to_plain_text(), "sending");
    ASSERT_TRUE(pump([&] { return !heard().empty(); }));
    EXPECT_EQ(heard(), std::vector<std::string>{"PlayerNumber_P1"});
    const Value last = client->GetLastSong(P1);
    EXPECT_EQ(last.get("Quorlavine").to_plain_text(), c.state);
    const Value result = last.get("Result");
    EXPECT_EQ(result.get("itg_rank").to_plain_text(), std::to_string(c.rank));
    // A result without the field counts as not improved; is_bool() is asked first so that
    // as_bool() is called only on a boolean.
    EXPECT_EQ(result.get("improved_itg").is_bool() && result.get("improved_itg").as_bool(),
              c.improved);
    const std::string url = result.get("replay").get("url").to_plain_text();
    EXPECT_TRUE(url.starts_with(service.url() + "/replays/")) << url;
    EXPECT_TRUE(result.get("replay").get("qr").is_table());
    ASSERT_EQ(service.plays_of("anna").size(), sent + 1);
    EXPECT_EQ(service.plays_of("anna").back()["chart"]["hash"], "abc123");
  }
}

// A profile that keeps its sign-in plays signed in: its plays go to the service as its account's.
TEST_F(OnlineClient, APlayOnAProfileThatKeepsASignInIsSubmittedAsItsAccount) {
  start();
  ASSERT_FALSE(kept_profile().empty());
  // The side itself holds no token once the profile keeps the sign-in, so the play below can only
  // go out under the profile's.
  ASSERT_FALSE(client->GetSessionToken(P1));
  tests::MessageSpy spy(host.messages);
  client->submit_play(P1, json{{"chart", {{"hash", "abc123"}}}, {"score", {{"percent", 0.8}}}});
  ASSERT_TRUE(pump([&] { return !spy.all(kQuorlavineSongSubmitted).empty(); }));
  EXPECT_EQ(client->GetLastSong(P1).get("Quorlavine").to_plain_text(), "sent");
  ASSERT_EQ(service.plays_of("anna").size(), 1u);
  EXPECT_EQ(service.plays_of("anna").back()["chart"]["hash"], "abc123");
}

TEST_F(OnlineClient, ASubmissionTheServiceRefusesIsToldAsFailedWithWhy) {
  start();
  ASSERT_TRUE(sign_in(false));
  const tests::MessageSpy spy(host.messages);
  // The answer has the service's usual error form, and its message, not the 503, is what the
  // player is told.
  service.set_fault("scores", {.raw_body = R"({"success":false,"error":{"code":"DOWN",)"
                                           R"("message":"The boards are resting."}})",
                               .status = 503});
  client->submit_play(P1, json{{"score", {{"percent", 0.5}}}});
  ASSERT_TRUE(pump([&] { return spy.heard(kQuorlavineSongSubmitted); }));
  const Value last = client->GetLastSong(P1);
  EXPECT_EQ(last.get("Quorlavine").to_plain_text(), "failed");
  EXPECT_EQ(last.get("Error").to_plain_text(), "The boards are resting.");
}

TEST_F(OnlineClient, TheServiceIsSpokenToOverTlsOnceItsCertificateIsTrusted) {
  host.prefs.set(kServerPreference, Value(service.tls_url()));
  // Not trusted: nothing is reached.
  start();
  // No success can be waited for here, so the test waits until no request is pending and then
  // looks at what the client has.
  ASSERT_TRUE(pump([&] { return host.http.pending() == 0; }));
  EXPECT_FALSE(client->IsOnline());
  EXPECT_FALSE(client->GetConfig().is_table());

  // A new client is started after the certificate is trusted, so its first request already goes
  // through.
  host.trust_certificate(service.certificate());
  start();
  ASSERT_TRUE(pump([&] { return client->GetConfig().is_table(); }));
  EXPECT_TRUE(client->IsOnline());
  const std::string realtime = client->GetConfig().get("realtime_url").to_plain_text();
  // The address follows the way the service is reached: over TLS it is wss, on the same port.
  EXPECT_EQ(realtime, "wss://127.0.0.1:" + std::to_string(service.port()) + "/api/v1/realtime");
  client->StartSignIn(P1, false);
  ASSERT_TRUE(pump([&] { return !client->GetAccount(P1).Code.empty(); }));
  EXPECT_EQ(client->GetAccount(P1).Url.rfind("https://127.0.0.1:", 0), 0u);
  ASSERT_TRUE(service.approve(client->GetAccount(P1).Code, "anna"));
  ASSERT_TRUE(pump([&] { return client->GetAccount(P1).State == SignInState::SignedIn; }));

  // The realtime socket over TLS opens and carries what the service sends.
  std::vector<SocketItem> items;
  auto socket = host.websockets.open({.url = realtime + "?token=" + *client->GetSessionToken(P1)},
                                     [&](const SocketItem& i) { items.push_back(i); });
  // The opening is itself an item, and the service's ready message is the second.
  ASSERT_TRUE(pump([&] { return items.size() >= 2; }));
  EXPECT_EQ(items[0].kind, SocketItemKind::Open);
  EXPECT_NE(items[1].text.find("realtime:connection:ready"), std::string::npos);
  EXPECT_TRUE(socket->connected());
}

}  // namespace
}  // namespace qlv::host

namespace qlv::host {
namespace {

TEST_F(OnlineClient, AChartsOutsideBoardsComeWithTheAccountsOwnAndItsRivalsRowsMarked) {
  start();
  chart("c0ffee");
  // The third entry is a plain string and not a row; it must be dropped without losing the two
  // rows before it.
  service.outside_event().set_boards("c0ffee", json::parse(R"({"HardEx": {"total": 2, "rows": [
          {"rank": 1, "name": "Cat", "score": 9912, "date": "2026-12-01", "username": "cat"},
          {"rank": 2, "name": "Anna", "score": 9500, "date": "2026-12-02", "username": "anna"},
          "not a row"]},
        "Itg": {"total": 40, "rows": []}})"));
  service.outside_event().set_rivals("anna", {"cat"});
  tests::MessageSpy spy(host.messages);
  // Nobody here: the profile is not linked, and nothing is asked.
  client->RequestArrowCloudBoard(P1);
  EXPECT_EQ(client->GetArrowCloudBoard(P1).State, "off");
  ASSERT_FALSE(kept_profile().empty());
  client->RequestArrowCloudBoard(P1);
  // The profile has its sign-in now, but no link to the outside service yet, so the board stays
  // off and no request is made.
  EXPECT_EQ(client->GetArrowCloudBoard(P1).State, "off");
  EXPECT_EQ(service.outside_event().board_requests(), 0);

  service.account_pages().link("anna", "arrowcloud", "anna_ac");
  client->RefreshProfiles();
  ASSERT_TRUE(pump([&] { return client->GetArrowCloud(P1)->Linked; }));
  client->RequestArrowCloudBoard(P1);
  EXPECT_EQ(client->GetArrowCloudBoard(P1).State, "loading");
  ASSERT_TRUE(pump([&] { return !spy.all(kQuorlavineArrowCloudBoardChanged).empty(); }));
  EXPECT_EQ(spy.all(kQuorlavineArrowCloudBoardChanged).front().get("Player").to_plain_text(),
            "PlayerNumber_P1");
  const ArrowCloudBoardState board = client->GetArrowCloudBoard(P1);
  EXPECT_EQ(board.State, "ready");
  // The service named two boards, yet three are listed: Ex is there too, without rows.
  ASSERT_EQ(board.Boards.size(), 3u);
  const ArrowCloudBoardList& hard = board.Boards.at("HardEx");
  EXPECT_EQ(hard.Total, 2);
  ASSERT_EQ(hard.Rows.size(), 2u);
  EXPECT_EQ(hard.Rows[0].Name, "Cat");
  EXPECT_TRUE(hard.Rows[0].Rival);
  EXPECT_FALSE(hard.Rows[0].Self);
  EXPECT_EQ(hard.Rows[1].Score, 9500);
  EXPECT_EQ(hard.Rows[1].Date, "2026-12-02");
  EXPECT_TRUE(hard.Rows[1].Self);
  // The total is the service's own number and is not counted from the rows, of which this board
  // has none.
  EXPECT_EQ(board.Boards.at("Itg").Total, 40);
  EXPECT_TRUE(board.Boards.at("Ex").Rows.empty());

  // The service does not answer: failed; the link gone at the service: off.
  service.set_fault("arrowcloud/boards", {.raw_body = "unavailable", .status = 503});
  client->RequestArrowCloudBoard(P1);
  ASSERT_TRUE(pump([&] { return client->GetArrowCloudBoard(P1).State != "loading"; }));
  EXPECT_EQ(client->GetArrowCloudBoard(P1).State, "failed");
  // The rows read before are dropped, so old ones are not shown beside a failure.
  EXPECT_TRUE(client->GetArrowCloudBoard(P1).Boards.empty());
}

TEST_F(OnlineClient, APlayCarriesTheEventsJudgmentsAndBringsBackGrooveStatsReply) {
  start();
  const Steps& steps = chart("c0ffee");
  service.outside_event().set_chart("c0ffee", 488, 735);
  service.account_pages().link("anna", "groovestats", "AnnaGS");
  service.outside_event().complete_quest("anna", "First steps", {"Secret A", "Secret B"});
  ASSERT_TRUE(sign_in(false));
  // The stage's judgments: two Fantastics inside the FA+ window, one outside it, one Great.
  client->stage_begins();
  // All three are W1 to the game; only the offset, early or late alike, tells them apart. 4 and 15
  // ms count as W0, 20 ms stays W1.
  for (const double offset : {0.004, -0.015, 0.02}) {
    JudgmentEvent e;
    e.player = P1;
    e.tap = TapResult::W1;
    e.offset = offset;
    host.messages.broadcast("Judgment", Value::table(true), Payload::Of(e));
  }
  // The score knows just three W1 and one W3. The split of the W1 comes from the judgments heard
  // above, while the W3, for which no judgment was sent, comes from here.
  const json play{{"chart", {{"hash", std::string(steps.hash)}}},
                  {"score",
                   {{"percent", 0.9},
                    {"judgments", {{"W1", 3}, {"W3", 1}}},
                    {"holds", {{"held", 1}, {"total", 1}}},
                    {"rolls", {{"held", 0}, {"total", 0}}},
                    {"mines", {{"hit", 0}, {"total", 2}}}}}};
  tests::MessageSpy spy(host.messages);
  client->submit_play(P1, play);
  // The judgments are the last song's at once: (2 x 3.5 + 3 + 1 + 1) / (4 x 3.5 + 1).
  const json judged = ToJson(client->GetLastSong(P1).get("Judgments"));
  EXPECT_EQ(judged["ChartHash"], "c0ffee");
  EXPECT_EQ(judged["W0"], 2);
  EXPECT_EQ(judged["W1"], 1);
  EXPECT_EQ(judged["W3"], 1);
  EXPECT_EQ(judged["totalSteps"], 4);
  EXPECT_EQ(judged["totalMines"], 2);
  EXPECT_EQ(judged["Ex"], 8000);
  ASSERT_TRUE(pump([&] { return !spy.all(kQuorlavineSongSubmitted).empty(); }));
  // What the service received is the very table shown for the last song.
  EXPECT_EQ(service.plays_of("anna").back()["itl_judgments"], judged);
  const json last = ToJson(client->GetLastSong(P1));
  EXPECT_EQ(last["GrooveStats"], "sent");
  EXPECT_EQ(
      last["GrooveStatsReply"]["itl"]["progress"]["questsCompleted"][0]["songDownloadFolders"],
      json::array({"Secret A", "Secret B"}));
  // The service's own event board: the chart's points at 80 % and their total.
  EXPECT_EQ(last["Result"]["itl"]["points"], 604);
  EXPECT_EQ(last["Result"]["itl"]["ex_score"], 8000);
  // This is the account's only play of the event so far, so the chart's points are the whole
  // total.
  EXPECT_EQ(last["Result"]["itl"]["totals"]["ranking_points"], last["Result"]["itl"]["points"]);

  // The quests are handed out once; a profile that is not a pad player's gets no reply.
  spy.clear();
  client->submit_play(P1, play);
  ASSERT_TRUE(pump([&] { return !spy.all(kQuorlavineSongSubmitted).empty(); }));
  EXPECT_TRUE(
      ToJson(client->GetLastSong(P1))["GrooveStatsReply"]["itl"]["progress"]["questsCompleted"]
          .empty());
  service.account_pages().set_pad_player("anna", false);
  spy.clear();
  client->submit_play(P1, play);
  ASSERT_TRUE(pump([&] { return !spy.all(kQuorlavineSongSubmitted).empty(); }));
  // The entry is missing altogether here, unlike above, where a reply came with an empty list of
  // quests.
  EXPECT_FALSE(ToJson(client->GetLastSong(P1)).contains("GrooveStats"));
}

}  // namespace
}  // namespace qlv::host
