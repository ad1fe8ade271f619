#pragma once
// A money match in play against the running local service: anna and bo signed in on sides 1 and
// 2, a match between them taken live by the service (`live_match`), their plays as the host
// sends them, and, online, the match's room with the other player's game as a second session
// service.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/message_bus.hpp"
#include "host/net/multiplayer.hpp"
#include "moneymatch/actions.hpp"
#include "moneymatch/live.hpp"
#include "platform/game_options.hpp"
#include "tests/moneymatch/fixture.hpp"

namespace qlv::tests {

struct LiveMatch : MoneyMatchTest {
  explicit LiveMatch(ScreenShape shape = kLandscape) : MoneyMatchTest(shape, true) {}
  void SetUp() override {
    MoneyMatchTest::SetUp();
    sign_in_both();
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
  // A side's play of the current song, as the host sends it when gameplay ends.
  void plays(PlayerNumber pn, double percent) {
    nlohmann::json play{{"chart", {{"title", "Night Drive"}, {"steps_type", "dance-single"}}},
                        {"score", {{"percent", percent}, {"failed", false}}},
                        {"disqualified", false}};
    host.quorlavine.submit_play(pn, std::move(play));
  }
  // Waits until the side's last play was answered.
  bool answered(PlayerNumber pn) {
    return pump([&] {
      const Value last = host.quorlavine.GetLastSong(pn);
      return last.is_table() && last.get("Quorlavine").is_text() &&
             last.get("Quorlavine").as_text() != "sending";
    });
  }
  void set_rate(double rate) {
    for (ModsLevel level :
         {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song, ModsLevel::Current}) {
      SongOptions o = host.game.song_options(level);
      o.music_rate = rate;
      host.game.set_song_options(level, o);
    }
  }
  void advance(double seconds) {
    host.clock.tick(static_cast<std::int64_t>(seconds * host::TickClock::kTicksPerSecond));
    run_frames(1);
  }
  const moneymatch::LiveState& live() { return moneymatch::LiveOf(cx()); }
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

struct OnlineMatch : LiveMatch {
  std::string id;
  void SetUp() override {
    LiveMatch::SetUp();
    id = live_match(moneymatch::MatchMode::Online, 3);
    ASSERT_FALSE(id.empty());
  }
  // anna's game joins the room and is in its lobby.
  void join() {
    const moneymatch::PlayResult r = moneymatch::Play(cx(), id, "anna");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(
        pump([&] { return moneymatch::InRoom(cx()) && host.multiplayer.GetState() == "lobby"; }));
  }
  const moneymatch::CurrentMatch& current() { return *live().current; }
};

}  // namespace qlv::tests
