#pragma once
// A money-match test against the running local service: two accounts with the money-match
// feature who are friends, anna with a balance, both signed in (anna on side 1, bo on side 2)
// and their lists read once.

#include <optional>
#include <string>

#include "core/system.hpp"
#include "host/message_bus.hpp"
#include "host/net/multiplayer.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/players_here.hpp"
#include "moneymatch/reading.hpp"
#include "online/realtime.hpp"
#include "tests/online/service_fixture.hpp"
#include "tests/support/money_match_service.hpp"

namespace qlv::tests {

struct MoneyMatchTest : OnlineTest {
  explicit MoneyMatchTest(ScreenShape shape = kLandscape, bool rooms = false)
      : OnlineTest(shape, rooms) {
    for (const char* who : {"anna", "bo"}) service.set_feature(who, "money_matches", true);
    mm().befriend("anna", "bo");
    mm().set_balance("anna", 1500);
    mm().set_balance("bo", 5000);
  }
  MoneyMatchService& mm() { return service.money_matches(); }
  const moneymatch::MoneyMatchContext& cx() { return sys.context<moneymatch::MoneyMatchContext>(); }
  // Joins both sides, signs both in and waits until each one's list was read and their sockets are
  // ready.
  void sign_in_both() {
    join({PlayerNumber::P1, PlayerNumber::P2});
    ASSERT_TRUE(sign_in(PlayerNumber::P1, "anna"));
    ASSERT_TRUE(sign_in(PlayerNumber::P2, "bo"));
    ASSERT_TRUE(pump([&] {
      const auto& loaded = moneymatch::ReadingOf(cx()).loaded;
      return loaded.contains("anna") && loaded.contains("bo");
    }));
    ASSERT_TRUE(pump([&] {
      for (const char* who : {"anna", "bo"}) {
        const moneymatch::PlayerHere* p = moneymatch::Player(cx(), who);
        if (!p || !online::SocketReady(cx().online, p->account.get())) return false;
      }
      return true;
    }));
  }
  // anna challenges bo; bo accepts; both approve; the service takes it live; both here see it.
  std::string live_match(moneymatch::MatchMode mode, int songs) {
    moneymatch::MoneyMatchTerms terms;
    terms.opponent = "bo";
    terms.currency = "USD";
    terms.stake_minor = 200;
    terms.mode = mode;
    terms.songs = songs;
    std::string id;
    bool done = false;
    moneymatch::Challenge(
        cx(), here("anna"), terms,
        [&](bool ok, const moneymatch::MoneyMatchView* m, const std::optional<ApiError>&) {
          done = true;
          if (ok && m) id = m->id;
        });
    EXPECT_TRUE(pump([&] { return done; }));
    if (id.empty()) return id;
    done = false;
    moneymatch::Accept(cx(), here("bo"), id,
                       [&](bool, const moneymatch::MoneyMatchView*,
                           const std::optional<ApiError>&) { done = true; });
    EXPECT_TRUE(pump([&] { return done; }));
    EXPECT_TRUE(mm().approve_stake(id, "anna"));
    EXPECT_TRUE(mm().approve_stake(id, "bo"));
    EXPECT_TRUE(mm().take_live(id));
    EXPECT_TRUE(pump([&] { return state(id, "anna") == "live" && state(id, "bo") == "live"; }));
    return id;
  }
  // Both signed in, anna's side-by-side match of three songs live here and both joined on the
  // demo's chart; the match's id.
  std::string local_match_on_demo_chart() {
    sign_in_both();
    const std::string id = live_match(moneymatch::MatchMode::Local, 3);
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(pump([&] { return moneymatch::LocalLive(cx()); }));
    join_on_demo_chart({PlayerNumber::P1, PlayerNumber::P2});
    return id;
  }
  const moneymatch::PlayerHere& here(const std::string& username) {
    const moneymatch::PlayerHere* p = moneymatch::Player(cx(), username);
    if (!p) StopTest(username + " is not here", CallSite::Here());
    return *p;
  }
  // The state of the player's view of the match, "" for none.
  std::string state(const std::string& id, const std::string& username) {
    const moneymatch::MoneyMatchView* v = moneymatch::View(cx(), id, username);
    return v ? std::string(moneymatch::kMatchStateNames.name(v->state)) : std::string();
  }
};

// The other player's game: a second session service in the same test, signed in as bo.
struct OtherGame {
  host::HostMessageBus bus;  // its own game's messages
  host::HostMultiplayer session;
  explicit OtherGame(host::Host& h, LocalService& service)
      : session(h.websockets, bus, Options(service)) {}
  static host::HostMultiplayerOptions Options(LocalService& service) {
    host::HostMultiplayerOptions o;
    o.service_url = [&service] { return service.url(); };
    o.device_name = "Bo's game";
    return o;
  }
};

}  // namespace qlv::tests
