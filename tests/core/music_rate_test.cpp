// The one music rate: the state table reads and writes the engine's song options.

#include <gtest/gtest.h>

#include "core/state_table.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv {
namespace {

struct MusicRateTest : ::testing::Test {
  void SetUp() override { sys.load(); }
  double engine(ModsLevel level) const { return host.game.song_options(level).music_rate; }
  host::Host host;
  System sys{host.services()};
};

constexpr ModsLevel kLevels[] = {ModsLevel::Preferred, ModsLevel::Stage, ModsLevel::Song,
                                 ModsLevel::Current};

TEST_F(MusicRateTest, TheTableWritesTheEnginesRateAtEveryLevel) {
  SongOptions hasty;
  hasty.haste = 0.5;
  host.game.set_song_options(ModsLevel::Preferred, hasty);
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  for (ModsLevel level : kLevels) {
    EXPECT_EQ(engine(level), 1.5);
    EXPECT_EQ(host.game.song_options(level).haste, 0.5);  // the other song options stay
  }
}

TEST_F(MusicRateTest, TheTableReadsWhatTheEngineSetsForTheSong) {
  SongOptions o;
  o.music_rate = 1.2;
  host.game.set_song_options(ModsLevel::Preferred, o);
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1.2);
  o.music_rate = 0.8;
  host.game.set_song_options(ModsLevel::Song, o);
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 0.8);
  o.music_rate = 2;
  host.game.set_song_options(ModsLevel::Current, o);  // a live change leaves the song's rate
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 0.8);
}

TEST_F(MusicRateTest, TheResetTheDumpAndAReloadGoThroughTheEngine) {
  sys.global().ActiveModifiers.SetMusicRate(1.5);
  EXPECT_EQ(ToJson(sys.tl())["Global"]["ActiveModifiers"]["MusicRate"], 1.5);
  sys.reload();
  EXPECT_EQ(sys.global().ActiveModifiers.MusicRate(), 1.5);
  sys.global().ActiveModifiers.SetMusicRate(1.25);
  EXPECT_EQ(engine(ModsLevel::Current), 1.25);  // the reloaded table is still the engine's

  Json dumped = ToJson(sys.tl());
  dumped["Global"]["ActiveModifiers"]["MusicRate"] = 0.75;
  FromJson(dumped, sys.tl());
  EXPECT_EQ(engine(ModsLevel::Song), 0.75);

  InitializeTessaline(sys);  // a new game cycle
  for (ModsLevel level : kLevels) EXPECT_EQ(engine(level), 1);
}

}  // namespace
}  // namespace qlv
