/*
 * Drives HostMusic from a hand-ticked TickClock, so the expected positions follow exactly from the
 * ticks given. Each test builds the clock first, hands it to the music, starts a piece, ticks, and
 * then reads the position, the engine's timing or the light cues. Starting another piece puts the
 * position back to zero and drops the timing and cues of the one before.
 */
#include "host/media/music.hpp"

#include <gtest/gtest.h>

#include "host/clock.hpp"

namespace qlv::host {
namespace {

constexpr std::int64_t kSecond = TickClock::kTicksPerSecond;

TEST(HostMusic, PositionRunsOnTheClock) {
  TickClock clock;
  HostMusic music(clock);
  EXPECT_EQ(music.path(), "");
  EXPECT_EQ(music.seconds(), 0);
  // Time before the first piece does not count: 90 ticks after play() the position is 1.5.
  clock.tick(5 * kSecond);
  music.play("/Themes/Quorlavine/Sounds/a.ogg");
  EXPECT_EQ(music.path(), "/Themes/Quorlavine/Sounds/a.ogg");
  clock.tick(90);
  EXPECT_DOUBLE_EQ(music.seconds(), 1.5);
  EXPECT_FALSE(music.timing());
}

TEST(HostMusic, HeldResumedSeekedAndStopped) {
  TickClock clock;
  HostMusic music(clock);
  music.play("a.ogg");
  clock.tick(2 * kSecond);
  music.hold();
  clock.tick(3 * kSecond);
  EXPECT_DOUBLE_EQ(music.seconds(), 2);
  music.resume();
  clock.tick(kSecond);
  EXPECT_DOUBLE_EQ(music.seconds(), 3);
  music.seek(0.5);
  clock.tick(kSecond);
  EXPECT_DOUBLE_EQ(music.seconds(), 1.5);
  // Stopped music leaves its position where it was.
  music.stop();
  clock.tick(4 * kSecond);
  EXPECT_EQ(music.path(), "");
  EXPECT_DOUBLE_EQ(music.seconds(), 1.5);
  music.play("b.ogg");
  clock.tick(15);
  EXPECT_DOUBLE_EQ(music.seconds(), 0.25);
}

TEST(HostMusic, EngineTimingUntilTheNextPiece) {
  TickClock clock;
  HostMusic music(clock);
  music.play("song.ogg");
  // The function is given the position, so at 3 seconds the beat is 2 x 3 - 1 = 5.
  music.set_timing([](double s) { return MusicTiming{2 * s - 1, 2}; });
  clock.tick(3 * kSecond);
  ASSERT_TRUE(music.timing());
  EXPECT_DOUBLE_EQ(music.timing()->beat, 5);
  music.play("other.ogg");
  EXPECT_FALSE(music.timing());
}

}  // namespace
}  // namespace qlv::host

namespace qlv::host {
namespace {

TEST(HostMusic, ASongIsHeardAfterItsFirstSecondsAndForgottenWithTheNextMusic) {
  TickClock clock;
  HostMusic music(clock);
  LightCueTrack cues;
  cues.kick = "9000";
  // 150 beats a minute, from its lead-in.
  const SongTiming timing(0, {{0, 150}});
  music.play_song("/Songs/G/S/song.ini", &timing, cues, -1);
  EXPECT_EQ(music.heard_cues(), nullptr);
  ASSERT_TRUE(music.timing());
  EXPECT_DOUBLE_EQ(music.timing()->beat, -2.5);
  EXPECT_DOUBLE_EQ(music.timing()->beats_per_second, 2.5);
  // The song starts at -1, so the cues are due after 1 + kHeardAfter seconds of ticks; stopping
  // one tick short shows they come exactly then.
  clock.tick(static_cast<std::int64_t>((1 + HostMusic::kHeardAfter) * kSecond) - 1);
  EXPECT_EQ(music.heard_cues(), nullptr);
  clock.tick(1);
  ASSERT_NE(music.heard_cues(), nullptr);
  EXPECT_EQ(music.heard_cues()->kick, "9000");
  music.play("/Themes/Quorlavine/Sounds/a.ogg");
  clock.tick(10 * kSecond);
  EXPECT_EQ(music.heard_cues(), nullptr);
}

}  // namespace
}  // namespace qlv::host
