// The money-match model against the running local service: lists read and polled, the socket's
// news kept, answers older than the news left out, notices, the poll cadence, a read to catch up
// once the socket is back, the poll read's flag cleared however the read ends, and the token
// file kept across a restart, damaged or unwritable.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "core/later_subsystems.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "moneymatch/clock.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/tokens.hpp"
#include "online/accounts.hpp"
#include "online/later_subsystems.hpp"
#include "platform/files.hpp"
#include "platform/http.hpp"
#include "players/offline_client.hpp"
#include "songselect/wheel_menu.hpp"
#include "tests/moneymatch/fixture.hpp"

namespace qlv {
namespace {

using moneymatch::MatchState;
using moneymatch::ReadingOf;
using moneymatch::StoreOf;
using nlohmann::json;

struct MoneyMatchModel : tests::MoneyMatchTest {};

TEST_F(MoneyMatchModel, TheSocketsNewsFollowsAMatchTheServiceMoves) {
  sign_in_both();
  EXPECT_EQ(moneymatch::Here(cx()).size(), 2u);
  EXPECT_EQ(moneymatch::OnSide(cx(), PlayerNumber::P2)->username(), "bo");
  auto spy = this->spy();
  const std::string id = mm().challenge("anna", "bo");
  ASSERT_TRUE(pump([&] { return state(id, "bo") == "challenged"; }));
  EXPECT_EQ(state(id, "anna"), "challenged");
  EXPECT_TRUE(spy.heard(moneymatch::kMoneyMatchChanged));
  // Both players are here: a challenge between them is answered where it was sent, no notice.
  EXPECT_FALSE(spy.heard(moneymatch::kMoneyMatchNotice));
  const moneymatch::MoneyMatchView* bo = moneymatch::View(cx(), id, "BO");
  ASSERT_TRUE(bo);
  EXPECT_EQ(bo->needs, moneymatch::MatchNeeds::Answer);
  // The entry is the view that needs something of a player here.
  const auto entries = moneymatch::Entries(cx());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].match, bo);
  EXPECT_EQ(entries[0].rank, 1);
  EXPECT_EQ(moneymatch::NeedsCount(cx()), 1);

  ASSERT_TRUE(mm().cancel(id, "expired"));
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "cancelling"; }));
  EXPECT_TRUE(moneymatch::Over(moneymatch::View(cx(), id, "anna")));
  EXPECT_TRUE(moneymatch::Busy(cx(), "anna"));
  ASSERT_TRUE(mm().finish(id));
  ASSERT_TRUE(pump([&] { return state(id, "bo") == "cancelled"; }));
  EXPECT_FALSE(moneymatch::Busy(cx(), "bo"));
  EXPECT_EQ(moneymatch::Entries(cx())[0].rank, 7);
  // The answers' Date headers set the service's clock.
  ASSERT_TRUE(moneymatch::Now(cx()));
  EXPECT_NEAR(*moneymatch::Now(cx()), static_cast<double>(std::time(nullptr)), 3);
}

TEST_F(MoneyMatchModel, AnAnswerOlderThanTheSocketsNewsIsLeftOutWhileTheSocketIsReady) {
  sign_in_both();
  const std::string id = mm().challenge("anna", "bo");
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "challenged"; }));
  const double told = ReadingOf(cx()).told.at("anna").at(id);
  auto view = *moneymatch::View(cx(), id, "anna");
  view.state = MatchState::Live;
  // Asked before the news: left out, with its log line.
  moneymatch::Keep(cx(), "anna", view, told - 1);
  EXPECT_EQ(state(id, "anna"), "challenged");
  EXPECT_TRUE(host.log.contains("is older than the socket's news of " + id.substr(0, 8)));
  // Asked after it: kept. Socket news (no asked time) is never left out.
  moneymatch::Keep(cx(), "anna", view, told + 1);
  EXPECT_EQ(state(id, "anna"), "live");
  view.state = MatchState::Open;
  moneymatch::Keep(cx(), "anna", view);
  EXPECT_EQ(state(id, "anna"), "open");
  // Without a ready socket nothing is left out.
  service.close_sockets("anna", 1000);
  ASSERT_TRUE(pump([&] { return !online::SocketReady(cx().online, here("anna").account.get()); }));
  view.state = MatchState::Approving;
  moneymatch::Keep(cx(), "anna", view, told - 1);
  EXPECT_EQ(state(id, "anna"), "approving");
}

TEST_F(MoneyMatchModel, NewsThatNeedsAPlayerHereIsNoticedOnce) {
  sign_in_both();
  auto spy = this->spy();
  const auto kept = [&](const char* needs, std::optional<int> song = std::nullopt) {
    json data{{"id", "m-n"},
              {"state", "approving"},
              {"challenger", {{"username", "anna"}}},
              {"opponent", {{"username", "carl"}}}};
    if (needs) data["needs"] = needs;
    if (song) data["song"] = *song;
    moneymatch::Keep(cx(), "anna", *moneymatch::ReadView(data));
  };
  const auto notices = [&] { return spy.count(moneymatch::kMoneyMatchNotice); };
  kept("approve");
  ASSERT_EQ(notices(), 1);
  EXPECT_EQ(spy.last(moneymatch::kMoneyMatchNotice).get("Kind").as_text(), "Approve");
  EXPECT_EQ(spy.last(moneymatch::kMoneyMatchNotice).get("Id").as_text(), "m-n");
  kept("approve");  // the same view again
  EXPECT_EQ(notices(), 1);
  kept("play");
  EXPECT_EQ(notices(), 2);
  EXPECT_EQ(spy.last(moneymatch::kMoneyMatchNotice).get("Kind").as_text(), "Ready");
  kept("play", 2);  // a new song of an online match
  EXPECT_EQ(notices(), 3);
  kept(nullptr);
  kept("dance");
  EXPECT_EQ(notices(), 3);
}

TEST(MoneyMatchPoll, TheIntervalBySocketAndScreen) {
  const struct {
    bool ready, screen, watching, loaded;
    double seconds;
  } cases[] = {
      {true, false, false, true, 120}, {false, false, false, true, 20},
      {true, true, false, true, 30},   {false, true, false, true, 6},
      {true, true, true, true, 15},    {false, false, true, true, 3},
      {true, true, true, false, 0},    {false, false, false, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(moneymatch::PollInterval(c.ready, c.screen, c.watching, c.loaded), c.seconds);
}

// The ticker's polls are stopped so that each poll here is the test's own.
struct MoneyMatchPolls : tests::MoneyMatchTest {
  void SetUp() override {
    MoneyMatchTest::SetUp();
    sign_in_both();
    sys.functions.define(fn::MoneyMatch::Poll, [] {});
  }
  void poll() { moneymatch::Poll(cx()); }
  moneymatch::ReadingState& reading() { return ReadingOf(cx()); }
};

TEST_F(MoneyMatchPolls, OneReadAtATimeAndTheFlagClearedHoweverItEnds) {
  const struct {
    const char* name;
    std::function<void(MoneyMatchPolls&)> before, during;
    bool loaded;
  } cases[] = {
      {"an answer", [](MoneyMatchPolls&) {}, [](MoneyMatchPolls&) {}, true},
      {"a failure",
       [](MoneyMatchPolls& t) {
         t.service.set_fault("money-matches", {.raw_body = "not an envelope", .status = 500});
       },
       [](MoneyMatchPolls&) {}, false},
      {"a sign-out",
       [](MoneyMatchPolls& t) { t.service.set_fault("money-matches", {.delay_seconds = 2}); },
       [](MoneyMatchPolls& t) {
         online::Forget(t.cx().online, online::AccountsOf(t.cx()).players.at("P1"));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reading().loaded.clear();
    c.before(*this);
    poll();
    ASSERT_TRUE(reading().busy_polling);
    const double first = reading().polled.at("anna");
    poll();  // only one read started by polling is ever on its way
    EXPECT_EQ(reading().polled.at("bo") < first, true);
    c.during(*this);
    ASSERT_TRUE(pump([&] { return !reading().busy_polling; }));
    EXPECT_EQ(reading().loaded.contains("anna"), c.loaded);
    service.clear_faults();
    if (!moneymatch::Player(cx(), "anna")) {
      ASSERT_TRUE(sign_in(PlayerNumber::P1, "anna"));
    }
  }
}

TEST_F(MoneyMatchPolls, APlayerIsDueByTheirIntervalAndTheUnreadFirst) {
  run_for(0.5);
  // Every read set here by hand comes after the sockets became ready, more than 121 s ago.
  host.clock.tick(130 * host::TickClock::kTicksPerSecond);
  const double now = cx().clock.seconds();
  reading().polled["anna"] = now;
  reading().polled["bo"] = now - 21;
  // bo's socket is ready: 120 s; not yet due.
  poll();
  EXPECT_FALSE(reading().busy_polling);
  reading().polled["bo"] = now - 121;
  poll();
  EXPECT_TRUE(reading().busy_polling);
  EXPECT_GE(reading().polled.at("bo"), now);
  ASSERT_TRUE(pump([&] { return !reading().busy_polling; }));
  // An unread player is due at once.
  reading().loaded.erase("anna");
  poll();
  EXPECT_TRUE(reading().busy_polling);
  ASSERT_TRUE(pump([&] { return !reading().busy_polling; }));
  EXPECT_TRUE(reading().loaded.contains("anna"));
}

TEST_F(MoneyMatchModel, NewsSentWhileTheSocketWasAwayIsReadOnceItIsReadyAgain) {
  sign_in_both();
  auto since = [&] {
    const moneymatch::PlayerHere* anna = moneymatch::Player(cx(), "anna");
    return online::SocketReadySince(cx().online, anna ? anna->account.get() : nullptr);
  };
  auto ready = [&] { return since().has_value(); };
  // A list asked before the socket was ready is read again, once.
  ASSERT_TRUE(pump([&] {
    const moneymatch::ReadingState& r = ReadingOf(cx());
    return !r.busy_polling && since() && r.polled.at("anna") > *since();
  }));
  // The socket drops before the challenge: its news goes to no socket of anna's. The list was
  // read a moment ago, so with the socket back the next read by the clock is 120 s away.
  service.drop_sockets("anna");
  const std::string id = mm().challenge("bo", "anna", "online");
  ASSERT_TRUE(pump([&] { return !ready(); }));
  EXPECT_EQ(state(id, "anna"), "");
  ASSERT_TRUE(pump(ready, 10));
  ASSERT_TRUE(pump([&] { return state(id, "anna") == "challenged"; }));
  // Caught up, the clock's cadence holds again: no further read of anna's list.
  const double read = ReadingOf(cx()).polled.at("anna");
  run_for(1);
  EXPECT_EQ(ReadingOf(cx()).polled.at("anna"), read);
}

TEST_F(MoneyMatchModel, TheTokenFileIsPrivateKeptAcrossARestartAndNeverLogged) {
  const moneymatch::MoneyMatchContext& c = cx();
  moneymatch::KeepToken(c, "m-1", "secret-token-1");
  const std::filesystem::path file =
      std::filesystem::path(host.save_dir()) / "Quorlavine/money-matches.json";
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  // Each write is a new file put in the old one's place, never the old one written over: a
  // write cut short leaves the last whole file. Nothing else is left in the folder.
  moneymatch::KeepToken(c, "m-0", "secret-token-0");
  struct stat again {};
  ASSERT_EQ(stat(file.c_str(), &again), 0);
  EXPECT_NE(again.st_ino, st.st_ino);
  EXPECT_EQ(again.st_mode & 0777, 0600);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
  moneymatch::ForgetToken(c, "m-0");
  // A restart: the store starts empty and the file is read as the model loads; a token held in
  // memory wins over the file's.
  StoreOf(c).tokens.clear();
  StoreOf(c).tokens["m-2"] = "memory";
  c.files.write_private(moneymatch::kTokenFile, R"({"m-1":"secret-token-1","m-2":"file"})");
  moneymatch::LoadTokens(c);
  ASSERT_TRUE(moneymatch::TokenOf(c, "m-1"));
  EXPECT_EQ(*moneymatch::TokenOf(c, "m-1"), "secret-token-1");
  EXPECT_EQ(*moneymatch::TokenOf(c, "m-2"), "memory");
  // Forgetting one not held writes nothing.
  const int writes = host.files.write_count();
  moneymatch::ForgetToken(c, "m-9");
  EXPECT_EQ(host.files.write_count(), writes);
  moneymatch::ForgetToken(c, "m-1");
  EXPECT_EQ(*c.files.read(moneymatch::kTokenFile), R"({"m-2":"memory"})");
  for (const auto& line : host.log.lines()) {
    EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("memory"), std::string::npos) << line.text;
  }
}

TEST_F(MoneyMatchModel, ADamagedTokenFileIsKeptAsideBeforeANewOneIsWritten) {
  const moneymatch::MoneyMatchContext& c = cx();
  for (const char* damaged : {"{\"m-1\":", "[\"m-1\"]", "\"text\""}) {
    SCOPED_TRACE(damaged);
    StoreOf(c).tokens.clear();
    c.files.write(moneymatch::kTokenFile, damaged);
    moneymatch::LoadTokens(c);
    EXPECT_TRUE(StoreOf(c).tokens.empty());
    EXPECT_FALSE(c.files.exists(moneymatch::kTokenFile));
    EXPECT_EQ(c.files.read(moneymatch::kTokenFileAside), damaged);
    EXPECT_TRUE(host.log.contains("the token file did not read; kept aside"));
    moneymatch::KeepToken(c, "m-3", "t3");
    EXPECT_EQ(c.files.read(moneymatch::kTokenFileAside), damaged);
    EXPECT_EQ(*c.files.read(moneymatch::kTokenFile), R"({"m-3":"t3"})");
  }
}

// A token file left read-only (copied from elsewhere, or by hand) still reads as the model
// loads, and the next change replaces it whole, readable by the game's user alone.
TEST_F(MoneyMatchModel, AReadOnlyTokenFileIsReadAndReplacedPrivately) {
  const moneymatch::MoneyMatchContext& c = cx();
  const std::filesystem::path file =
      std::filesystem::path(host.save_dir()) / "Quorlavine/money-matches.json";
  c.files.write(moneymatch::kTokenFile, R"({"m-5":"t5"})");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  StoreOf(c).tokens.clear();
  moneymatch::LoadTokens(c);
  ASSERT_TRUE(moneymatch::TokenOf(c, "m-5"));
  moneymatch::KeepToken(c, "m-6", "t6");
  EXPECT_EQ(*c.files.read(moneymatch::kTokenFile), R"({"m-5":"t5","m-6":"t6"})");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(MoneyMatchModel, AnUnwritableTokenFileIsLoggedWithoutTheToken) {
  const moneymatch::MoneyMatchContext& c = cx();
  // A folder where the file would go: no write can replace it.
  std::filesystem::create_directories(std::filesystem::path(host.save_dir()) /
                                      "Quorlavine/money-matches.json/inside");
  host.log.clear();
  moneymatch::KeepToken(c, "m-4", "secret-token-4");
  EXPECT_TRUE(host.log.contains("the token file could not be written"));
  ASSERT_TRUE(moneymatch::TokenOf(c, "m-4"));  // still in force for this run
  for (const auto& line : host.log.lines())
    EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// An HTTP client that holds each transfer's callback for the test to answer.
struct HeldHttp : HttpClient {
  std::vector<HttpDone> held;
  std::shared_ptr<HttpTransfer> send(HttpRequest, HttpDone done) override {
    held.push_back(std::move(done));
    return nullptr;
  }
};
struct HttpHolder {
  HeldHttp http;
};
struct MoneyMatchCancelledRead : HttpHolder, tests::ScreenTest {
  MoneyMatchCancelledRead()
      : ScreenTest({.services = [this](tests::ServiceSwaps& s) { s.http = &http; }}) {}
};

// The platform may cancel a transfer, and then no answer comes: the poll read's flag is
// cleared all the same, so polling goes on.
TEST_F(MoneyMatchCancelledRead, ThePlatformsCancelOfAPollReadClearsItsFlag) {
  struct Reached : OfflineClient {
    using OfflineClient::OfflineClient;
    bool IsOnline() const override { return true; }
  };
  InstallOnlineClient(sys, std::make_shared<Reached>(sys));
  const auto& cx = sys.context<moneymatch::MoneyMatchContext>();
  auto record = std::make_shared<online::AccountRecord>();
  record->token = "t";
  record->player.username = "anna";
  record->features["money_matches"] = true;
  online::AccountsOf(cx).profiles["/Save/LocalProfiles/00000001/"] = record;
  moneymatch::Poll(cx);
  ASSERT_TRUE(ReadingOf(cx).busy_polling);
  ASSERT_EQ(http.held.size(), 1u);
  http.held[0](HttpOutcome{HttpFailure{http_failure::kCancelled, "Cancelled."}, 0, {}, {}});
  EXPECT_FALSE(ReadingOf(cx).busy_polling);
  moneymatch::Poll(cx);
  EXPECT_TRUE(ReadingOf(cx).busy_polling);
  EXPECT_EQ(http.held.size(), 2u);
}

}  // namespace
}  // namespace qlv

namespace qlv {
namespace {

// The players here, from records put in place of the client's, with a client that says it is
// online (or not).
struct MoneyMatchPlayersHere : tests::ScreenTest {
  struct Reached : OfflineClient {
    using OfflineClient::OfflineClient;
    bool online = true;
    std::vector<bool> told;  // the live switch as set
    bool IsOnline() const override { return online; }
    bool CarriesMoneyMatches() const override { return true; }
    bool HearsMoneyMatchLive() const override { return true; }
    bool SetMoneyMatchLive(bool live) override {
      told.push_back(live);
      return true;
    }
  };
  std::shared_ptr<Reached> client;
  void SetUp() override {
    ScreenTest::SetUp();
    client = std::make_shared<Reached>(sys);
    InstallOnlineClient(sys, client);
  }
  const moneymatch::MoneyMatchContext& cx() { return sys.context<moneymatch::MoneyMatchContext>(); }
  online::Record record(const std::string& username, bool feature = true) {
    auto r = std::make_shared<online::AccountRecord>();
    r->token = "t-" + username;
    r->player.username = username;
    r->player.display_name = username == "anna" ? "Anna" : "";
    if (feature) r->features["money_matches"] = true;
    return r;
  }
  std::string here() {
    std::string out;
    for (const moneymatch::PlayerHere& p : moneymatch::Here(cx())) {
      out += (out.empty() ? "" : " ") + p.username();
      if (p.pn) out += *p.pn == PlayerNumber::P1 ? "@1" : "@2";
    }
    return out;
  }
};

TEST_F(MoneyMatchPlayersHere, WhoIsHereAndUnderWhichName) {
  online::Accounts& accounts = online::AccountsOf(cx());
  accounts.profiles["/Save/LocalProfiles/00000002/"] = record("Zed");
  accounts.profiles["/Save/LocalProfiles/00000001/"] = record("carl");
  // Nobody signed in on a side: the linked profiles, by name in lower case.
  EXPECT_EQ(here(), "carl Zed");
  // A side without the feature gives nobody: the profiles still.
  accounts.players["P1"] = record("dora", false);
  EXPECT_EQ(here(), "carl Zed");
  // Signed-in sides win; a side not joined is here without a side; one account is listed once.
  accounts.players["P1"] = record("anna");
  accounts.players["P2"] = accounts.players["P1"];
  EXPECT_EQ(here(), "anna");
  join({PlayerNumber::P2});
  accounts.players["P2"] = record("bo");
  EXPECT_EQ(here(), "bo@2 anna");
  EXPECT_EQ(moneymatch::OnSide(cx(), PlayerNumber::P2)->username(), "bo");
  EXPECT_FALSE(moneymatch::OnSide(cx(), PlayerNumber::P1));
  EXPECT_FALSE(moneymatch::SideBySideHere(cx()));  // one side joined
  // Names: a player here by their name, whatever the case asked; a deleted account.
  EXPECT_EQ(moneymatch::Player(cx(), "ANNA")->username(), "anna");
  EXPECT_EQ(moneymatch::NameOf(cx(), "Anna"), "Anna");
  EXPECT_EQ(moneymatch::NameOf(cx(), "bo"), "bo");
  EXPECT_EQ(moneymatch::NameOf(cx(), "stranger"), "stranger");
  EXPECT_EQ(moneymatch::NameOf(cx(), ""), "Deleted player");
  EXPECT_TRUE(moneymatch::Available(cx()));
  EXPECT_TRUE(sys.functions.call(fn::MoneyMatch::Available));  // the menus' question
  // Offline, nobody is here and every name is the service's username.
  client->online = false;
  EXPECT_EQ(here(), "");
  EXPECT_FALSE(moneymatch::Available(cx()));
  EXPECT_FALSE(sys.functions.call(fn::MoneyMatch::Available));
  EXPECT_EQ(moneymatch::NameOf(cx(), "anna"), "anna");
}

// Side by side takes both sides joined by players here in a two-player style of plain play; a
// phone or tablet, with no second side, could never play one.
TEST_F(MoneyMatchPlayersHere, SideBySideTakesBothSidesInPlainPlay) {
  online::Accounts& accounts = online::AccountsOf(cx());
  join({PlayerNumber::P1, PlayerNumber::P2});
  accounts.players["P1"] = record("anna");
  accounts.players["P2"] = record("bo");
  ASSERT_TRUE(host.game.set_style("versus"));
  EXPECT_TRUE(moneymatch::SideBySideHere(cx()));
  EXPECT_TRUE(moneymatch::SideBySide(cx()));
  EXPECT_TRUE(moneymatch::SideBySidePossible(cx()));
  const auto on = [this](const Overridable<bool()>& f, bool value) {
    sys.functions.define(f, [value] { return value; });
  };
  const struct {
    const char* what;
    std::function<void(bool)> set;
    bool side_by_side;  // played here now
    bool possible;      // could be played with a second player signed in
  } cases[] = {
      {"a course", [this](bool v) { host.game.set_course_mode(v); }, false, false},
      {"a workout", [&](bool v) { on(fn::Workout::On, v); }, false, false},
      {"the tutorial", [&](bool v) { on(fn::Tutorial::On, v); }, false, false},
      {"a play-together session", [&](bool v) { on(fn::Together::InMultiplayerSession, v); }, false,
       false},
      {"the same account on both sides",
       [&](bool v) { accounts.players["P2"] = record(v ? "anna" : "bo"); }, false, true},
      // A phone's sides may both be joined: only the possibility is off.
      {"a phone", [this](bool v) { host.display.set_platform(v ? "iOS 17" : "linux"); }, true,
       false},
      {"a tablet", [this](bool v) { host.display.set_platform(v ? "Android 14" : "linux"); }, true,
       false},
  };
  for (const auto& c : cases) {
    c.set(true);
    EXPECT_EQ(moneymatch::SideBySide(cx()), c.side_by_side) << c.what;
    EXPECT_EQ(moneymatch::SideBySidePossible(cx()), c.possible) << c.what;
    c.set(false);
    EXPECT_TRUE(moneymatch::SideBySide(cx())) << c.what;
    EXPECT_TRUE(moneymatch::SideBySidePossible(cx())) << c.what;
  }
}

// The client's live switch follows whether a match is live here: set at the first poll, then
// only as it changes, also while the client is offline.
TEST_F(MoneyMatchPlayersHere, TheLiveSwitchIsSetAsItChanges) {
  sys.functions.define(fn::MoneyMatch::Poll, [] {});  // the polls here are the test's own
  online::AccountsOf(cx()).players["P1"] = record("anna");
  moneymatch::Poll(cx());
  moneymatch::Poll(cx());
  EXPECT_EQ(client->told, std::vector<bool>{false});
  const auto keep = [&](const char* state) {
    moneymatch::Keep(cx(), "anna",
                     *moneymatch::ReadView({{"id", "m-l"},
                                            {"state", state},
                                            {"challenger", {{"username", "anna"}}},
                                            {"opponent", {{"username", "bo"}}}}));
  };
  keep("live");
  moneymatch::Poll(cx());
  EXPECT_EQ(client->told, (std::vector<bool>{false, true}));
  client->online = false;
  keep("settled");
  moneymatch::Poll(cx());
  EXPECT_EQ(client->told, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace qlv
