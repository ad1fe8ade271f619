#pragma once
// A money match in play against the running local service: anna and bo signed in on sides 1 and
// 2, a match between them taken live by the service (the fixture's `live_match`), their plays as
// the host sends them, and, online, the match's room with the other player's game as a second
// session service (the fixture's `OtherGame`).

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
